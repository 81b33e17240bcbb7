/*
 * Sends messages with EnvoieMessage to a local ServeurSmtpTest and reads back, from what the
 * server recorded, JSON objects of kind "auth" and "message". The first test builds a message with
 * an RTF attachment through ComposeMessage and checks the authentication, envelope, headers, body
 * and attachment bytes received over STARTTLS. The other two check that no password or message
 * leaves without encryption, and that a closed, empty or zero-port server setting fails to connect
 * with a single user-facing text.
 */
#include "main/connect/EnvoiSmtp.h"

#include "ServeurSmtpTest.h"
#include "main/connect/Courriel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Courriels;

namespace {

// A short RTF text followed by all 256 byte values, so the attachment holds NUL, CR, LF and high
// bytes that must pass through base64 unchanged.
QByteArray octetsRtf()
{
    QByteArray octets =
        "{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Times New Roman;}}\\f0 Lettre \\'e9t\\'e9\\par}\r\n";
    for (int i = 0; i < 256; ++i)
        octets += char(i);
    return octets;
}

} // namespace

TEST(EnvoiSmtp, MessageAvecPieceJointeRecuParAiosmtpdAvecStarttlsEtAuthLogin)
{
    ServeurSmtpTest serveur(ServeurSmtpTest::Chiffrement::Starttls, QStringLiteral("membre"),
                            QStringLiteral("mot:de passé"));
    QTemporaryDir dossier;
    // The file name has a space and a non-ASCII letter, and must arrive decoded back to "Lettre
    // Noël.rtf".
    const QString chemin = dossier.filePath(QStringLiteral("Lettre Noël.rtf"));
    {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(octetsRtf());
    }
    const Courriel courriel{QStringLiteral("moi@exemple.fr"), QStringLiteral("toi@exemple.org"),
                            QStringLiteral("Offre reçue"),
                            QStringLiteral("Bonjour,\nvoici ma lettre.\n.\nFin"), chemin};
    const QDateTime date(QDate(2026, 12, 17), QTime(22, 48, 1), QTimeZone(3600));
    const QByteArray identifiant = NouvelIdentifiant(courriel.expediteur);
    const QByteArray message = ComposeMessage(courriel, LisPieceJointe(chemin), date, identifiant);

    ServeurSmtp smtp = LisServeurSmtp(QStringLiteral("127.0.0.1:") + QString::number(serveur.port()));
    smtp.login = QStringLiteral("membre");
    smtp.motDePasse = QStringLiteral("mot:de passé");
    // Hands the client the test server's certificate to accept during STARTTLS.
    smtp.certificats = serveur.certificat();
    const ResultatEnvoi resultat = EnvoieMessage(smtp, courriel.expediteur, courriel.destinataire, message);
    EXPECT_EQ(resultat.issue, IssueEnvoi::Envoye) << resultat.message.toStdString();

    // Exactly one authentication is expected, using LOGIN, made after TLS started, and successful.
    const QList<QJsonObject> auths = serveur.arreteEtLis(QStringLiteral("auth"));
    ASSERT_EQ(auths.size(), 1);
    EXPECT_EQ(auths[0][u"mechanism"].toString(), QStringLiteral("LOGIN"));
    EXPECT_TRUE(auths[0][u"tls"].toBool());
    EXPECT_TRUE(auths[0][u"ok"].toBool());
    const QList<QJsonObject> recus = serveur.arreteEtLis(QStringLiteral("message"));
    ASSERT_EQ(recus.size(), 1);
    const QJsonObject recu = recus[0];
    EXPECT_TRUE(recu[u"tls"].toBool());
    EXPECT_TRUE(recu[u"authentifie"].toBool());
    EXPECT_EQ(recu[u"mail_from"].toString(), QStringLiteral("moi@exemple.fr"));
    // Envelope sender and recipients as given to EnvoieMessage, checked separately from the From
    // and To headers.
    EXPECT_EQ(recu[u"rcpt_tos"].toArray(), QJsonArray{QStringLiteral("toi@exemple.org")});
    const QJsonObject entetes = recu[u"entetes"].toObject();
    EXPECT_EQ(entetes[u"From"].toString(), QStringLiteral("moi@exemple.fr"));
    EXPECT_EQ(entetes[u"Reply-To"].toString(), QStringLiteral("moi@exemple.fr"));
    EXPECT_EQ(entetes[u"To"].toString(), QStringLiteral("toi@exemple.org"));
    EXPECT_EQ(entetes[u"Subject"].toString(), QStringLiteral("Offre reçue"));
    EXPECT_EQ(entetes[u"Date"].toString(), QStringLiteral("Thu, 17 Dec 2026 22:48:01 +0100"));
    EXPECT_TRUE(recu[u"date_valide"].toBool());
    EXPECT_EQ(entetes[u"Message-ID"].toString(), QString::fromLatin1(identifiant));
    EXPECT_EQ(recu[u"corps"].toString(), QStringLiteral("Bonjour,\r\nvoici ma lettre.\r\n.\r\nFin"));
    const QJsonArray pieces = recu[u"pieces"].toArray();
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces[0][u"nom"].toString(), QStringLiteral("Lettre Noël.rtf"));
    EXPECT_EQ(pieces[0][u"type"].toString(), QStringLiteral("application/rtf"));
    // The server reports attachment bytes as base64 text. Decoding it must give back every
    // original byte.
    EXPECT_EQ(QByteArray::fromBase64(pieces[0][u"octets"].toString().toLatin1()), octetsRtf());
}

TEST(EnvoiSmtp, SansStarttlsLeMotDePasseNePartPas)
{
    // With no encryption offered, EnvoieMessage must stop with ChiffrementAbsent and the
    // kChiffrementAbsent text. The server records neither an authentication nor a message.
    ServeurSmtpTest serveur(ServeurSmtpTest::Chiffrement::Aucun, QStringLiteral("membre"),
                            QStringLiteral("s3cret"));
    ServeurSmtp smtp = LisServeurSmtp(QStringLiteral("127.0.0.1:") + QString::number(serveur.port()));
    smtp.login = QStringLiteral("membre");
    smtp.motDePasse = QStringLiteral("s3cret");
    const Courriel courriel{QStringLiteral("moi@exemple.fr"),
                            QStringLiteral("toi@exemple.org"),
                            QStringLiteral("Sujet"),
                            QStringLiteral("Corps"),
                            {}};
    const ResultatEnvoi resultat =
        EnvoieMessage(smtp, courriel.expediteur, courriel.destinataire,
                      ComposeMessage(courriel, std::nullopt, QDateTime::currentDateTime(), "<a@b>"));
    EXPECT_EQ(resultat.issue, IssueEnvoi::ChiffrementAbsent);
    EXPECT_EQ(resultat.message, kChiffrementAbsent);
    EXPECT_TRUE(serveur.arreteEtLis(QStringLiteral("auth")).isEmpty());
    EXPECT_TRUE(serveur.arreteEtLis(QStringLiteral("message")).isEmpty());
}

TEST(EnvoiSmtp, ServeurInjoignableOuAbsent)
{
    // Un port qui vient d'être libéré : personne n'y écoute.
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    const QString ferme = QStringLiteral("127.0.0.1:") + QString::number(libre.serverPort());
    libre.close();
    // The three settings are a closed port, an empty setting (empty host, port 25) and port 0.
    // Each must end in ConnexionEchouee with the same text.
    for (const QString& reglage : {ferme, QString(), QStringLiteral("127.0.0.1:0")}) {
        ServeurSmtp smtp = LisServeurSmtp(reglage);
        smtp.login = QStringLiteral("membre");
        smtp.motDePasse = QStringLiteral("s3cret");
        const ResultatEnvoi resultat =
            EnvoieMessage(smtp, QStringLiteral("moi@exemple.fr"), QStringLiteral("toi@exemple.org"),
                          "Subject: x\r\n\r\nx\r\n");
        EXPECT_EQ(resultat.issue, IssueEnvoi::ConnexionEchouee) << reglage.toStdString();
        EXPECT_EQ(resultat.message, QStringLiteral("La connexion a échoué, vérifiez vos paramètres"));
    }
}
