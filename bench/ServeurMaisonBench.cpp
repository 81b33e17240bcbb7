// Échanges avec le serveur maison sur la boucle locale, contre Hejmo lancé pour de vrai : un
// envoi de formulaire et sa réponse face à l'aller-retour d'une socket brute, puis 1 000
// connexions de membres face à 1 000 demandes de version (même serveur, sans la base).
#include "bench/Durees.h"
#include "main/connect/ReponseMaison.h"
#include "main/connect/RequetesMaison.h"
#include "tests/connect/ProcessusHejmo.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

namespace {

ProcessusHejmo& hejmo()
{
    static ProcessusHejmo processus;
    return processus;
}

const QString kJeton = QStringLiteral("KalvoIdentClient");

// Plancher : la même requête écrite à la main sur une socket, lue jusqu'à la fin du corps.
void allerRetourBrut(const QByteArray& chemin, const QByteArray& corps)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(QUrl(hejmo().racine()).port()));
    socket.waitForConnected(5000);
    socket.write("POST " + chemin +
                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                 "application/x-www-form-urlencoded\r\nContent-Length: " +
                 QByteArray::number(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
    QByteArray recu;
    while (!recu.endsWith("</html>\r\n") && socket.waitForReadyRead(5000))
        recu += socket.readAll();
    if (!recu.contains(Connexion::kMarqueur))
        throw std::runtime_error("réponse brute incomplète");
}

void UnEnvoiEtSaReponse(benchmark::State& state)
{
    Connexion::RequetesMaison requetes({hejmo().racine(), kJeton});
    alterne(
        state,
        [&] {
            auto client = requetes.creeClient(QStringLiteral("/relevo/version.php"));
            client->AddField(QStringLiteral("pseudo"), QStringLiteral("alice"));
            client->PostFields();
            client->attendFin(20);
            if (client->Response.isEmpty())
                state.SkipWithError("pas de réponse");
        },
        [] { allerRetourBrut("/relevo/version.php", "pseudo=alice"); });
}
BENCHMARK(UnEnvoiEtSaReponse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// 1 000 requêtes lancées ensemble, comme des membres qui se connectent en même temps.
void milleRequetes(const QString& chemin, bool connexions)
{
    QNetworkAccessManager reseau;
    int restantes = 1000;
    int refusees = 0;
    QEventLoop boucle;
    for (int i = 0; i < 1000; ++i) {
        QNetworkRequest requete{QUrl(hejmo().racine() + chemin)};
        requete.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded"));
        const QByteArray corps = connexions ? "pseudo=membre" + QByteArray::number(i % 50) +
                                                  "&dept=75&email=no%20mail&ident=" + kJeton.toLatin1()
                                            : QByteArray();
        QNetworkReply* reponse = reseau.post(requete, corps);
        QObject::connect(reponse, &QNetworkReply::finished, &boucle, [&, reponse] {
            if (!reponse->readAll().contains("\x95 "))
                ++refusees;
            reponse->deleteLater();
            if (--restantes == 0)
                boucle.quit();
        });
    }
    boucle.exec();
    if (refusees > 0)
        throw std::runtime_error("requêtes refusées");
}

void MilleConnexionsDeMembres(benchmark::State& state)
{
    alterne(
        state, [] { milleRequetes(QStringLiteral("/compteur/connects.php3"), true); },
        [] { milleRequetes(QStringLiteral("/relevo/version.php"), false); });
}
BENCHMARK(MilleConnexionsDeMembres)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
