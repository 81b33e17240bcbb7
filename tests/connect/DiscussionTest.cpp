/*
 * Checks the chat-connection helpers: parsing of the server's member-list reply, pseudo and
 * department rules, saved member fields, message formatting and error texts. triresultat is
 * checked twice, first on hand-written replies and then on 3000 random damaged ones, against one
 * invariant: members and IPs stay paired. The last test opens 200 simultaneous TCP connections to
 * an EcouteDiscussion and checks that valid messages arrive, that oversize input is cut to
 * kLongueurMessage, and that every connection ends closed. The waits run the event loop through
 * attendQue.
 */
#include "main/connect/Discussion.h"

#include "main/connect/IdentiteMembre.h"
#include "support/AttenteBoucle.h"
#include "support/TestAppFolder.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Connexion;

namespace {

struct CasReponse
{
    const char* reponse;
    // std::nullopt means the first line was not read as a count.
    std::optional<const char*> nombre;
    QStringList membres;
    QStringList ips;
};

TEST(Discussion, TriresultatLitLeNombreEtLesMembres)
{
    // A reply is a count line followed by groups of four lines (pseudo, department, mail, IP). The
    // first three join with spaces into a member entry, and the IP goes to the parallel list. In
    // the third case, " 007 " becomes "7", and the six following lines make one group with two
    // lines left over. In "3\nseul", the announced count is not checked against the lines: one
    // line makes no group.
    const CasReponse cas[] = {
        {"2\r\nalice\r\n75\r\nalice-mail\r\n10.0.0.5\r\nbob\r\n13\r\nno mail\r\n10.0.0.7",
         "2",
         {QStringLiteral("alice 75 alice-mail"), QStringLiteral("bob 13 no mail")},
         {QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.7")}},
        {"1\nzoe\n01\nz@x\n127.0.0.1", "1", {QStringLiteral("zoe 01 z@x")}, {QStringLiteral("127.0.0.1")}},
        // Reste de une à trois lignes ignoré ; nombre normalisé.
        {" 007 \nzoe\n01\nz@x\n127.0.0.1\nbob\n13",
         "7",
         {QStringLiteral("zoe 01 z@x")},
         {QStringLiteral("127.0.0.1")}},
        // Première ligne qui n'est pas un nombre : elle compte parmi les lignes des membres.
        {"zoe\n01\nz@x\n127.0.0.1",
         std::nullopt,
         {QStringLiteral("zoe 01 z@x")},
         {QStringLiteral("127.0.0.1")}},
        {"", std::nullopt, {}, {}},
        {"0", "0", {}, {}},
        {"3\nseul", "3", {}, {}},
    };
    for (const CasReponse& c : cas) {
        const ResultatConnexion r = triresultat(QString::fromUtf8(c.reponse));
        EXPECT_EQ(r.nombre, c.nombre ? std::optional<QString>(QString::fromUtf8(*c.nombre)) : std::nullopt)
            << c.reponse;
        EXPECT_EQ(r.membres, c.membres) << c.reponse;
        EXPECT_EQ(r.ips, c.ips) << c.reponse;
    }
}

// Réponses tirées au hasard (graine fixe) : nombres faux, lignes manquantes, lignes vides, octets
// quelconques. Les deux listes vont toujours de pair et suivent le nombre de lignes.
TEST(Discussion, TriresultatResisteAuxReponsesAbimees)
{
    // A fixed seed makes each run replay the same 3000 replies, so a failure is reproducible.
    QRandomGenerator alea(20261217);
    const QString morceaux[] = {
        QStringLiteral("2"),  QStringLiteral("-1"),       QStringLiteral("99999999999"),
        QStringLiteral(""),   QStringLiteral(" "),        QStringLiteral("alice"),
        QStringLiteral("75"), QStringLiteral("10.0.0.5"), QStringLiteral("a b c"),
        QStringLiteral("\t"), QStringLiteral("<b>x</b>")};
    for (int essai = 0; essai < 3000; ++essai) {
        QStringList lignes;
        const int n = alea.bounded(14);
        for (int i = 0; i < n; ++i) {
            if (alea.bounded(5) == 0) {
                QString bruit;
                for (int k = alea.bounded(6); k > 0; --k)
                    bruit += QChar(static_cast<char16_t>(alea.bounded(1, 0xD7FF)));
                lignes << bruit;
            } else {
                lignes << morceaux[alea.bounded(int(std::size(morceaux)))];
            }
        }
        const QString reponse = lignes.join(alea.bounded(2) ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        const ResultatConnexion r = triresultat(reponse);
        const QStringList relues = reponse.split(u'\n');
        // Splitting on '\n' counts the lines. The count line is subtracted when it was recognised,
        // and an empty reply splits into one empty string that counts as no line. For example,
        // "2\na\nb\nc\nd" gives 5 - 1 = 4 lines, so one member.
        const qsizetype restantes = relues.size() - (r.nombre ? 1 : 0) - (reponse.isEmpty() ? 1 : 0);
        ASSERT_EQ(r.membres.size(), r.ips.size()) << reponse.toStdString();
        ASSERT_EQ(r.membres.size(), restantes / 4) << reponse.toStdString();
        if (r.nombre) {
            bool ok = false;
            // Whenever a count is reported it must parse as an int, so an entry such as
            // "99999999999", which overflows int, must not be reported as a count.
            r.nombre->toInt(&ok);
            ASSERT_TRUE(ok);
        }
    }
}

TEST(Discussion, PseudoEtDepartement)
{
    // Length must be 3 to 20 ("abc" and 20 letters pass, "ab" and 21 letters fail), and the empty
    // pseudo gets the too-short message. Letters, digits, '-' and apostrophe pass; a space or an
    // accented letter is refused. An empty string means accepted.
    const std::pair<const char*, const char*> pseudos[] = {
        {"ab", "Votre pseudo doit contenir au moins 3 lettres !"},
        {"", "Votre pseudo doit contenir au moins 3 lettres !"},
        {"abcdefghijklmnopqrstu", "Votre pseudo doit être de 20 caractères maximum !"},
        {"jean dupont", "Votre pseudo contient des caractères invalides !"},
        {"jérôme", "Votre pseudo contient des caractères invalides !"},
        {"jean-d'Arc9", ""},
        {"abc", ""},
        {"abcdefghijklmnopqrst", ""},
    };
    for (const auto& [pseudo, refus] : pseudos)
        EXPECT_EQ(refusPseudo(QString::fromUtf8(pseudo)), QString::fromUtf8(refus)) << pseudo;
    // After trimming, a single digit gets a leading zero ("7" becomes "07", " 9 " becomes "09").
    // "0", two-character values and non-numeric input such as "a" or "2A" are returned unchanged.
    const std::pair<const char*, const char*> depts[] = {
        {"7", "07"}, {" 9 ", "09"}, {"0", "0"}, {"75", "75"}, {"", ""}, {"a", "a"}, {"2A", "2A"}};
    for (const auto& [dept, complet] : depts)
        EXPECT_EQ(completeDept(QString::fromUtf8(dept)), QString::fromUtf8(complet)) << dept;
}

// Le dossier installé porte les fichiers du membre, vides : ce que le membre saisit y est gardé
// d'un lancement à l'autre (un fichier absent n'est jamais créé).
TEST(Discussion, LeMembreSaisiEstGardeDansLeDossierInstalle)
{
    // TestAppFolder supplies a fresh application folder whose member files exist but are empty.
    TestAppFolder dossier;
    for (const auto& [lis, enregistre, valeur] :
         {std::tuple{&Connexion::LisPseudo, &Connexion::EnregistrePseudo, "Testeur"},
          std::tuple{&Connexion::LisDept, &Connexion::EnregistreDept, "13"},
          std::tuple{&Connexion::LisMail, &Connexion::EnregistreMail, "membre@exemple.fr"}}) {
        // The "<absent>" default separates a missing file (nullopt) from a present empty one, so
        // this requires the file to exist and be empty before the first save.
        EXPECT_EQ(lis(dossier.path()).value_or(QStringLiteral("<absent>")), QString()) << valeur;
        enregistre(dossier.path(), QString::fromUtf8(valeur));
        EXPECT_EQ(lis(dossier.path()), std::optional<QString>(QString::fromUtf8(valeur)));
    }
}

TEST(Discussion, TexteDesMessagesEtDesErreurs)
{
    // The format is "HH:mm pseudo > text" with zero-padded time. The result is Latin-1 bytes, so
    // "été" becomes \xE9 t \xE9.
    EXPECT_EQ(composeMessage(QTime(14, 5), QStringLiteral("alice"), QStringLiteral("bonjour")),
              QByteArray("14:05 alice > bonjour"));
    EXPECT_EQ(composeMessage(QTime(9, 0), QStringLiteral("bob"), QStringLiteral("été")),
              QByteArray("09:00 bob > \xE9t\xE9"));
    // A 3000-character text is cut so the whole composed line is exactly kLongueurMessage bytes.
    EXPECT_EQ(composeMessage(QTime(9, 0), QStringLiteral("bob"), QString(3000, u'x')).size(),
              kLongueurMessage);
    // Incoming bytes are cut to kLongueurMessage and decoded as Latin-1. Each control byte (\x01,
    // \r, \n) becomes one space, so three spaces appear, while markup such as <b> is kept.
    EXPECT_EQ(texteRecu(QByteArray(5000, 'y')).size(), kLongueurMessage);
    EXPECT_EQ(texteRecu("<b>gras</b>\x01\r\n\xE9"), QStringLiteral("<b>gras</b>   é"));
    // The first word is the pseudo, the last word is the email, and everything between goes to the
    // department. So "bob 13 no mail" gives dept "13 no".
    EXPECT_EQ(decoupeMembre(QStringLiteral("bob 13 no mail")).pseudo, QStringLiteral("bob"));
    EXPECT_EQ(decoupeMembre(QStringLiteral("bob 13 no mail")).dept, QStringLiteral("13 no"));
    EXPECT_EQ(decoupeMembre(QStringLiteral("bob 13 no mail")).email, QStringLiteral("mail"));
    // Known codes get a fixed French or English text, and 10061 names the peer. An unknown code
    // such as 0 gets the generic text.
    const std::pair<int, const char*> erreurs[] = {
        {10013, "Socket Error n°10013 : Permission Refusée."},
        {10061, "Socket Error n°10061 : La connexion avec bob a échoué."},
        {11004, "Socket Error n°11004 : Valid name, no data record of requested type."},
        {0, "Socket Error n°0 : Unknown socket error."},
    };
    for (const auto& [code, texte] : erreurs)
        EXPECT_EQ(texteErreurSocket(code, QStringLiteral("bob")), QString::fromUtf8(texte));
}

// 200 connexions ouvertes d'un coup : messages valides, octets quelconques, rien du tout, ou plus
// que la limite. Chaque message valide est montré, toutes les connexions finissent fermées.
TEST(Discussion, EcouteDeuxCentsConnexionsALaFois)
{
    // A connection that stays silent for 300 ms is closed by the listener. Port 0 lets the system
    // choose a free port, read back with port().
    EcouteDiscussion ecoute;
    ecoute.setDelaiSilence(300);
    ASSERT_TRUE(ecoute.ecoute(0)) << ecoute.erreur().toStdString();
    QStringList recus;
    QObject::connect(&ecoute, &EcouteDiscussion::messageRecu, [&](const QString& t) { recus << t; });

    // i % 4 cycles the kinds, so each of the 200 connections falls into one kind and each kind has
    // exactly 50.
    enum Sorte { Valide, Bruit, Rien, Trop };
    std::vector<std::unique_ptr<QTcpSocket>> pairs;
    std::vector<Sorte> sortes;
    QStringList attendus;
    QRandomGenerator alea(42);
    int connectes = 0;
    for (int i = 0; i < 200; ++i) {
        pairs.push_back(std::make_unique<QTcpSocket>());
        sortes.push_back(static_cast<Sorte>(i % 4));
        if (sortes.back() == Valide)
            attendus << QStringLiteral("12:00 p%1 > salut").arg(i);
    }
    // Chaque pair écrit dès que sa connexion est établie ; toutes sont demandées avant la première.
    for (int i = 0; i < 200; ++i) {
        QTcpSocket* s = pairs[i].get();
        // s and i are captured by value for each connection. The counters, kinds and generator are
        // shared by reference and outlive the loop.
        QObject::connect(s, &QTcpSocket::connected, [&, s, i] {
            ++connectes;
            switch (sortes[i]) {
            case Valide:
                s->write(composeMessage(QTime(12, 0), QStringLiteral("p%1").arg(i), QStringLiteral("salut")));
                s->disconnectFromHost();
                break;
            case Bruit: {
                QByteArray bruit(64, '\0');
                for (char& c : bruit)
                    c = static_cast<char>(alea.bounded(256));
                s->write(bruit); // reste ouverte : le délai de silence la ferme
                break;
            }
            case Rien:
                break;
            case Trop:
                // Three times the limit, left open. The listener must deliver exactly one message
                // of kLongueurMessage 'z' per such connection, hence 50 in all.
                s->write(QByteArray(3 * kLongueurMessage, 'z'));
                break;
            }
        });
        s->connectToHost(QHostAddress::LocalHost, ecoute.port());
    }
    // All 200 must reach the connected state before delivery is checked.
    ASSERT_TRUE(attendQue([&] { return connectes == 200; }, 30000)) << connectes;
    // Les connexions établies par le système attendent parfois encore d'être acceptées.
    const auto tousRecus = [&] {
        return std::all_of(attendus.begin(), attendus.end(),
                           [&](const QString& m) { return recus.contains(m); }) &&
               recus.count(QString(kLongueurMessage, u'z')) == 50 && ecoute.connexionsOuvertes() == 0;
    };
    ASSERT_TRUE(attendQue(tousRecus, 30000)) << ecoute.connexionsOuvertes();
    for (const QString& m : attendus)
        EXPECT_TRUE(recus.contains(m)) << m.toStdString();
    // "Bruit" connections may yield messages too, but none may exceed the limit.
    for (const QString& t : recus)
        EXPECT_LE(t.size(), kLongueurMessage);
    EXPECT_EQ(recus.count(QString(kLongueurMessage, u'z')), 50);
    // Les pairs voient leur connexion fermée par l'écoute.
    EXPECT_TRUE(attendQue(
        [&] {
            return std::all_of(pairs.begin(), pairs.end(),
                               [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
        },
        20000));
    // L'écoute reste disponible.
    QTcpSocket dernier;
    // A raw "fin" not built by composeMessage is still delivered as is, which shows the listener
    // accepts new connections after the 200.
    dernier.connectToHost(QHostAddress::LocalHost, ecoute.port());
    ASSERT_TRUE(dernier.waitForConnected(5000));
    dernier.write("fin");
    dernier.disconnectFromHost();
    EXPECT_TRUE(attendQue([&] { return recus.contains(QStringLiteral("fin")); }, 10000));
}

} // namespace
