/*
 * These tests check THttpPost and RequetesMaison against a ServeurBrut on loopback. Each test sets
 * a canned reply and runs a post. It then compares what the client reports (ErrorText, Response,
 * Cookie, Done) with the raw request the server recorded. poste() is the shared synchronous path:
 * start the post, wait, return the error text. One test also proves that waiting keeps the event
 * loop running.
 */
#include "main/connect/THttpPost.h"

#include "ServeurBrut.h"
#include "main/connect/ReponseMaison.h"
#include "main/connect/RequetesMaison.h"

#include <QPaintEvent>
#include <QRasterWindow>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The replies below wrap the wanted text between two copies of M, and the tests expect only that
// text back.
const QByteArray M = "\xB7\xA4\xB7";

// ErrorText is empty on success, which is why the tests compare the result with QString().
QString poste(THttpPost& client)
{
    client.PostFields();
    client.attendFin(20);
    return client.ErrorText;
}

// Counts paint events, so a test can prove that widgets kept repainting during a blocking post.
class FenetreComptee : public QRasterWindow
{
public:
    int peintures = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++peintures; }
};
} // namespace

TEST(THttpPost, EnvoieLesChampsEncodesEtLitLaReponse)
{
    ServeurBrut serveur;
    serveur.repond(200, "<html>" + M + "\x95 210104" + M + "</html>", "Set-Cookie: s=42; path=/\r\n");
    THttpPost client;
    EXPECT_TRUE(client.Done);
    EXPECT_EQ(client.Timeout, 30000);
    client.URL = serveur.racine() + QStringLiteral("/relevo/version.php");
    // The key " champ " is trimmed to "champ", and é leaves as the single byte %E9. & and = are
    // escaped. The next field, whose key trims to nothing, is dropped from the body.
    client.AddField(QStringLiteral(" champ "), QStringLiteral("\u00E9&="));
    client.AddField(QStringLiteral(" "), QStringLiteral("ignoré"));
    client.AddField(QStringLiteral("date"), QStringLiteral("01/02/2007"));
    EXPECT_EQ(poste(client), QString());
    EXPECT_EQ(client.Response, QStringLiteral("210104"));
    EXPECT_TRUE(client.Done);
    ASSERT_EQ(serveur.requetes().size(), 1);
    EXPECT_EQ(serveur.requetes()[0].corps, QByteArray("champ=%E9%26%3D&date=01%2F02%2F2007"));
    EXPECT_TRUE(serveur.requetes()[0].entetes.startsWith("POST /relevo/version.php "));
    EXPECT_TRUE(
        serveur.requetes()[0].entetes.toLower().contains("content-type: application/x-www-form-urlencoded"));
    // Only the name=value part of Set-Cookie is kept; "path=/" is dropped.
    EXPECT_EQ(client.Cookie, QByteArray("s=42"));

    // Le cookie reçu repart avec la requête suivante du même client.
    client.ClearFields();
    // After ClearFields the body is empty, yet the stored cookie still goes out in the headers.
    EXPECT_EQ(poste(client), QString());
    ASSERT_EQ(serveur.requetes().size(), 2);
    EXPECT_TRUE(serveur.requetes()[1].entetes.contains("Cookie: s=42"));
    EXPECT_EQ(serveur.requetes()[1].corps, QByteArray());
}

TEST(THttpPost, RendLesMessagesDEchec)
{
    ServeurBrut serveur;
    const QString url = serveur.racine() + QStringLiteral("/compteur/connects.php3");
    struct Cas
    {
        int statut;
        QByteArray corps;
        QString erreur;
    };
    // A 404 gives "Serveur introuvable :", a CR, then the URL. Any other non-200 status gives
    // "Requête abandonnée.". A 200 with an empty body gives "Aucune donnée réceptionnée.". Text
    // framed by M becomes the error, and Response stays empty.
    const Cas cas[] = {
        {404, "<html>absent</html>", QStringLiteral("Serveur introuvable :\r") + url},
        {500, "<html>panne</html>", QStringLiteral("Requête abandonnée.")},
        {403, "", QStringLiteral("Requête abandonnée.")},
        {200, "", QStringLiteral("Aucune donnée réceptionnée.")},
        {200, M + "Pseudo inconnu" + M, QStringLiteral("Pseudo inconnu")},
    };
    for (const Cas& c : cas) {
        serveur.repond(c.statut, c.corps);
        // Each case uses a new client, so no cookie or earlier state carries over.
        THttpPost client;
        client.URL = url;
        client.AddField(QStringLiteral("pseudo"), QStringLiteral("alice"));
        EXPECT_EQ(poste(client), c.erreur) << c.statut;
        EXPECT_EQ(client.Response, QString());
    }
}

TEST(THttpPost, RefuseUnCorpsTropLong)
{
    ServeurBrut serveur;
    THttpPost client;
    client.URL = serveur.racine() + QStringLiteral("/produits/nomproduit.php3");
    // With "v=" in front, the body is 8,000,000 bytes. It must be refused before any connection is
    // made, so the server records nothing.
    client.AddField(QStringLiteral("v"), QString(7999998, u'a'));
    client.PostFields();
    EXPECT_EQ(client.ErrorText, QStringLiteral("Erreur : Requête trop longue (8Mo max)."));
    EXPECT_TRUE(client.Done);
    // The client is done at once, so no wait is needed before checking.
    EXPECT_TRUE(client.IsDone());
    EXPECT_TRUE(serveur.requetes().isEmpty());
}

// Le délai compte le silence : un serveur qui envoie ses en-têtes puis se tait donne "TimeOut.",
// et la fenêtre se repeint pendant l'attente.
TEST(THttpPost, SignaleLeSilenceDuServeurSansFigerLaFenetre)
{
    ServeurBrut serveur;
    serveur.setTaitApresEntetes();
    FenetreComptee fenetre;
    fenetre.resize(50, 50);
    fenetre.show();
    QTimer repeint;
    // A repaint is asked for every 10 ms. Within the 400 ms timeout, at least 3 paints show that
    // the wait kept the event loop turning.
    QObject::connect(&repeint, &QTimer::timeout, &fenetre, [&] { fenetre.update(); });
    repeint.start(10);

    THttpPost client;
    client.URL = serveur.racine() + QStringLiteral("/relevo/version.php");
    client.Timeout = 400;
    EXPECT_EQ(poste(client), QStringLiteral("TimeOut."));
    EXPECT_EQ(serveur.requetes().size(), 1);
    EXPECT_GE(fenetre.peintures, 3);

    THttpPost sansDelai;
    // A timeout of 0 makes IsDone report the timeout with no URL set and no post made.
    sansDelai.Timeout = 0;
    EXPECT_TRUE(sansDelai.IsDone());
    EXPECT_EQ(sansDelai.ErrorText, QStringLiteral("TimeOut."));
}

// Chaque requête du programme : son chemin, ses champs dans l'ordre, l'usage de sa réponse.
TEST(RequetesMaison, EnvoieChaqueRequeteAvecSesChamps)
{
    ServeurBrut serveur;
    serveur.repond(200, M + "\x95  r\xE9ponse <br> " + M);
    // The second value is sent as the "ident" field in the bodies below.
    Connexion::RequetesMaison requetes({serveur.racine(), QStringLiteral("KalvoIdentClient")});
    struct Cas
    {
        std::function<QString()> appel;
        QByteArray chemin;
        QByteArray corps;
        QString usage;
    };
    const QString nette = QStringLiteral("r\u00E9ponse");
    // EnvoieVersion keeps the spacing and gives a CRLF where the others return only the trimmed
    // word. An empty email goes out as "no mail". '@' and '.' are escaped as %40 and %2E. Field
    // order is fixed for each request.
    const Cas cas[] = {
        {[&] { return requetes.EnvoieVersion().value_or(QString()); }, "/relevo/version.php", "",
         QStringLiteral(" r\u00E9ponse \r\n ")},
        {[&] { return requetes.Post3(QStringLiteral("alice"), QStringLiteral("75"), QString()); },
         "/compteur/connects.php3", "pseudo=alice&dept=75&email=no%20mail&ident=KalvoIdentClient", nette},
        {[&] {
             return requetes.Post3(QStringLiteral("bob"), QStringLiteral("2A"), QStringLiteral("b@x.fr"));
         },
         "/compteur/connects.php3", "pseudo=bob&dept=2A&email=b%40x%2Efr&ident=KalvoIdentClient", nette},
        {[&] { return requetes.Post4(QStringLiteral("alice")); }, "/compteur/deconnect.php3", "pseudo=alice",
         nette},
        {[&] {
             // PostEnvoiProduit has no result to check, so this case checks only the path and the
             // body.
             requetes.PostEnvoiProduit({QStringLiteral("id1"), QStringLiteral("Lait"),
                                        QStringLiteral("17/12/2026"), QStringLiteral("31/12/2026"),
                                        QStringLiteral("75"), QStringLiteral("ODR")});
             return QString();
         },
         "/produits/nomproduit.php3",
         "ident=KalvoIdentClient&identif=id1&nomproduit=Lait&dateenvoi=17%2F12%2F2026&datelimite=31%2F12%"
         "2F2026&"
         "dept=75&tyoffre=ODR",
         QString()},
        {[&] { return requetes.PostProposeNom(QStringLiteral("id1")); }, "/produits/proposenom.php3",
         "identif=id1&ident=KalvoIdentClient", nette},
    };
    for (const Cas& c : cas) {
        // Recording the count before each call proves that each call sends exactly one request.
        const qsizetype avant = serveur.requetes().size();
        EXPECT_EQ(c.appel(), c.usage) << c.chemin.toStdString();
        ASSERT_EQ(serveur.requetes().size(), avant + 1);
        EXPECT_TRUE(serveur.requetes().last().entetes.startsWith(QByteArray("POST " + c.chemin + " ")))
            << c.chemin.toStdString();
        EXPECT_EQ(serveur.requetes().last().corps, c.corps) << c.chemin.toStdString();
    }

    // Avis de mise à jour : la dernière adresse IPv4 du nom de l'ordinateur, dans le champ "pseudo" ;
    // un nom qui ne se résout pas laisse l'adresse précédente.
    requetes.setNomMachine([] { return QStringLiteral("localhost"); });
    requetes.EnvoieIp();
    EXPECT_EQ(requetes.ip(), QStringLiteral("127.0.0.1"));
    // The 26 bytes cover "POST ", the path, the space, and the "H" that starts the HTTP version.
    EXPECT_EQ(serveur.requetes().last().entetes.left(26), QByteArray("POST /relevo/branche.php H"));
    EXPECT_EQ(serveur.requetes().last().corps, QByteArray("pseudo=127%2E0%2E0%2E1"));
    // A name that does not resolve leaves the address found earlier in place.
    requetes.setNomMachine([] { return QString(); });
    EXPECT_EQ(requetes.RechercheIp(), QStringLiteral("127.0.0.1"));
}
