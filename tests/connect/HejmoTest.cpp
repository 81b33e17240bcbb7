/*
 * Runs the home server as a separate process and drives it through RequetesMaison and plain HTTP
 * GETs. The tests cover version reporting and update downloads from the relevo folder, the
 * connected-member list kept by Post3 and Post4, expiry of silent members, and the name suggested
 * from product submissions. Requests with a wrong token, an empty pseudo, an HTML tag or a
 * malformed body are checked to leave the server state unchanged. DialoguesScript stands in for
 * the questions the client would ask and records each one shown.
 */
#include "ProcessusHejmo.h"
#include "main/connect/RequetesMaison.h"
#include "support/DialoguesScript.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

using namespace Connexion;

namespace {
// Token sent by every well-behaved client here; the intruder clients use another value and must be
// refused.
const QString kJeton = QStringLiteral("KalvoIdentClient");

// Synchronous GET: a local event loop runs until the reply finishes, then the HTTP status is
// written through the pointer and the body returned.
QByteArray telecharge(const QString& adresse, int* statut)
{
    QNetworkAccessManager reseau;
    QNetworkReply* reponse = reseau.get(QNetworkRequest(QUrl(adresse)));
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    boucle.exec();
    *statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray corps = reponse->readAll();
    // The reply is released through the event loop rather than deleted while it may still be
    // signalling.
    reponse->deleteLater();
    return corps;
}
} // namespace

// One server serves both the version number and the files under relevo, so version, update prompt,
// IP report and downloads are all checked against the same process.
TEST(Hejmo, ServLaVersionEtLesFichiersDeMiseAJour)
{
    // The server is told which version to announce; the client below compares its own number to
    // it.
    ProcessusHejmo hejmo({QStringLiteral("--version"), QStringLiteral("210200")});
    // Whatever is written into relevo inside the server's folder must come back byte for byte over
    // HTTP.
    QFile fichier(hejmo.dossier() + QStringLiteral("/relevo/Kalvo.exe"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("\x7F"
                  "ELF nouvelle version");
    fichier.close();

    RequetesMaison requetes({hejmo.racine(), kJeton});
    // EnvoieVersion returns the announced version as a string, wrapped in an optional.
    EXPECT_EQ(requetes.EnvoieVersion(), std::optional<QString>(QStringLiteral("210200")));

    // The scripted answer "yes" accepts the update question before it is asked.
    DialoguesScript script;
    script.repond(true);
    int installations = 0;
    // Own version 210104 is older than 210200, so the question is shown once, the yes answer runs
    // the install callback once, and the server's version is returned.
    EXPECT_EQ(
        requetes.Verifieversion(QStringLiteral("210104"), QStringLiteral("0"), [&] { ++installations; }),
        QStringLiteral("210200"));
    EXPECT_EQ(installations, 1);
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Message Kalvo"));
    EXPECT_EQ(script.appels()[0].texte,
              QStringLiteral("Une nouvelle version de Kalvo est disponible, voulez-vous l'installer ?"));

    // The machine name is injected so the IP report does not depend on the host running the test.
    requetes.setNomMachine([] { return QStringLiteral("localhost"); });
    requetes.EnvoieIp();
    // After EnvoieIp the client reports no error text and the server's reply is the plain word ok.
    EXPECT_EQ(requetes.CreateHttpPost().ErrorText, QString());
    EXPECT_EQ(requetes.CreateHttpPost().Response, QStringLiteral("ok"));

    int statut = 0;
    EXPECT_EQ(telecharge(hejmo.racine() + QStringLiteral("/relevo/Kalvo.exe"), &statut),
              QByteArray("\x7F"
                         "ELF nouvelle version"));
    EXPECT_EQ(statut, 200);
    // A missing file, a percent-encoded step out of relevo and a page outside relevo must each
    // answer 404.
    for (const char* chemin : {"/relevo/absent.exe", "/relevo/..%2Fhejmo.db", "/ailleurs.php"}) {
        telecharge(hejmo.racine() + QString::fromLatin1(chemin), &statut);
        EXPECT_EQ(statut, 404) << chemin;
    }

    // A page the server does not know: the client turns the failure into "Serveur introuvable :"
    // followed by a carriage return and the full URL.
    auto inconnu = requetes.creeClient(QStringLiteral("/compteur/inconnu.php3"));
    inconnu->PostFields();
    inconnu->attendFin(20);
    EXPECT_EQ(inconnu->ErrorText, QStringLiteral("Serveur introuvable :\r") + inconnu->URL);
}

// versionPlusRecente is true only when both sides read as numbers and the server's is greater;
// surrounding blanks on the server side are tolerated, as " 210105 " shows.
TEST(Hejmo, ComparaisonDesVersions)
{
    // Equal or older server versions, a timeout text and a non-numeric own version all give false.
    const std::tuple<const char*, const char*, bool> cas[] = {
        {"210104", "210200", true},    {"210104", "210104", false}, {"210104", "200000", false},
        {"210104", "TimeOut.", false}, {"abc", "210200", false},    {"210104", " 210105 ", true},
    };
    for (const auto& [propre, serveur, plusRecente] : cas)
        EXPECT_EQ(
            RequetesMaison::versionPlusRecente(QString::fromLatin1(propre), QString::fromLatin1(serveur)),
            plusRecente)
            << propre << " " << serveur;
}

// Post3 answers with the member count, then four CRLF-separated fields per member: pseudo, code,
// mail or "no mail" when empty, and the address seen by the server.
TEST(Hejmo, TientLaListeDesMembresConnectes)
{
    ProcessusHejmo hejmo;
    RequetesMaison requetes({hejmo.racine(), kJeton});
    // First member in: count 1, and the empty mail is reported as "no mail".
    EXPECT_EQ(requetes.Post3(QStringLiteral("alice"), QStringLiteral("75"), QString()),
              QStringLiteral("1\r\nalice\r\n75\r\nno mail\r\n127.0.0.1"));
    EXPECT_EQ(requetes.Post3(QStringLiteral("Bob \u00E9"), QStringLiteral("2A"), QStringLiteral("b@x.fr")),
              QStringLiteral(
                  "2\r\nalice\r\n75\r\nno mail\r\n127.0.0.1\r\nBob \u00E9\r\n2A\r\nb@x.fr\r\n127.0.0.1"));
    // Se reconnecter rafraîchit le membre sans le doubler.
    EXPECT_TRUE(requetes.Post3(QStringLiteral("alice"), QStringLiteral("75"), QString()).startsWith(u'2'));
    // Post4 answers with the count left after removal: alice leaves and Bob remains, so 1.
    EXPECT_EQ(requetes.Post4(QStringLiteral("alice")), QStringLiteral("1"));
    // Removing an unknown pseudo changes nothing and still answers 1.
    EXPECT_EQ(requetes.Post4(QStringLiteral("personne")), QStringLiteral("1"));

    // Refus : mauvais jeton, pseudo vide ou porteur de balise ; la liste n'en garde rien.
    RequetesMaison intrus({hejmo.racine(), QStringLiteral("FauxJeton0000000")});
    // A refused Post3 answers an empty string instead of the list.
    EXPECT_EQ(intrus.Post3(QStringLiteral("mallory"), QStringLiteral("13"), QString()), QString());
    EXPECT_EQ(requetes.Post3(QString(), QStringLiteral("13"), QString()), QString());
    EXPECT_EQ(requetes.Post3(QStringLiteral("<b>x</b>"), QStringLiteral("13"), QString()), QString());
    // Un corps mal formé est refusé sans rien casser.
    auto brut = requetes.creeClient(QStringLiteral("/compteur/connects.php3"));
    // Bad percent escapes, an empty key, a field without "=", a truncated escape and an encoded
    // tag in the pseudo, all in one body.
    brut->Fields = {"%ZZ=%", "=x", "pseudo", "ident=%4", "pseudo=%3Cb%3E"};
    brut->PostFields();
    brut->attendFin(20);
    EXPECT_EQ(brut->ErrorText, QStringLiteral("Identification refusée."));
    // Removing Bob leaves 0, which shows none of the refused requests added anyone.
    EXPECT_EQ(requetes.Post4(QStringLiteral("Bob \u00E9")), QStringLiteral("0"));
}

// With expiry set to zero, a member who never calls Post4 is dropped as soon as another member's
// request arrives.
TEST(Hejmo, OublieLeMembreDisparuSansDeconnexion)
{
    // Échéance nulle : chaque membre quitte la liste à la requête suivante d'un autre.
    ProcessusHejmo hejmo({QStringLiteral("--expiration"), QStringLiteral("0")});
    RequetesMaison requetes({hejmo.racine(), kJeton});
    EXPECT_EQ(requetes.Post3(QStringLiteral("alice"), QStringLiteral("75"), QString()).left(1),
              QStringLiteral("1"));
    // Alice was never disconnected yet is gone: the list holds bob alone.
    EXPECT_EQ(requetes.Post3(QStringLiteral("bob"), QStringLiteral("13"), QString()),
              QStringLiteral("1\r\nbob\r\n13\r\nno mail\r\n127.0.0.1"));
}

// Each submission records a name against an identifier; PostProposeNom returns the name submitted
// most often for that identifier.
TEST(Hejmo, ProposeLeNomLePlusSouventSoumis)
{
    ProcessusHejmo hejmo;
    RequetesMaison requetes({hejmo.racine(), kJeton});
    const QString identif = QStringLiteral("3017620422003|SOGEC|31/12/2026");
    const QString piege = QStringLiteral("x'); DROP TABLE soumissions;--");
    // The name holding quote and SQL text is filed under "autre" so its round trip can be checked
    // on its own.
    for (const QString& nom : {QStringLiteral("Lait demi-\u00E9cr\u00E9m\u00E9"), QStringLiteral("Lait"),
                               QStringLiteral("Lait demi-\u00E9cr\u00E9m\u00E9"), piege})
        requetes.PostEnvoiProduit({nom == piege ? QStringLiteral("autre") : identif, nom,
                                   QStringLiteral("17/12/2026"), QStringLiteral("31/12/2026"),
                                   QStringLiteral("75"), QStringLiteral("ODR")});
    // "Lait demi-écrémé" was sent twice against "Lait" once, so it wins.
    EXPECT_EQ(requetes.PostProposeNom(identif), QStringLiteral("Lait demi-\u00E9cr\u00E9m\u00E9"));
    // The name with quote and SQL text comes back unchanged, so it was stored as plain data.
    EXPECT_EQ(requetes.PostProposeNom(QStringLiteral("autre")), piege);
    // An identifier nobody submitted gives an empty string.
    EXPECT_EQ(requetes.PostProposeNom(QStringLiteral("inconnu")), QString());

    // Un envoi refusé (balise, jeton faux) n'entre pas dans les propositions.
    requetes.PostEnvoiProduit({QStringLiteral("balise"), QStringLiteral("<script>"), {}, {}, {}, {}});
    // A name carrying a tag is refused, so no suggestion exists for its identifier.
    EXPECT_EQ(requetes.PostProposeNom(QStringLiteral("balise")), QString());
    RequetesMaison intrus({hejmo.racine(), QStringLiteral("FauxJeton0000000")});
    intrus.PostEnvoiProduit({QStringLiteral("intrus"), QStringLiteral("Nom"), {}, {}, {}, {}});
    // The wrong-token submission left nothing behind either.
    EXPECT_EQ(requetes.PostProposeNom(QStringLiteral("intrus")), QString());
}
