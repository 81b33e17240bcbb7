/*
 * Checks the mail-building helpers one at a time: address acceptance, parsing of the SMTP server
 * setting, the Date header, Message-ID generation and full message composition. ComposeMessage is
 * the point where the others meet: it takes a Courriel, an optional PieceJointe, a date and an
 * identifier and returns the raw bytes to send. The composed message is read back by splitting at
 * the first blank line, with headers compared line by line and the base64 body or attachment
 * decoded and compared with the input.
 */
#include "main/connect/Courriel.h"

#include "main/connect/EnvoiSmtp.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Courriels;

TEST(AdresseMail, ContientArobaseEtPointEtDepasseSixCaracteres)
{
    struct Cas
    {
        const char* adresse;
        bool acceptee;
    };
    for (const Cas& cas : {Cas{"a@b.c", false}, Cas{"ab@c.de", true}, Cas{"abc@de.f", true},
                           Cas{"abcdef@ghi", false}, Cas{"abcdef.ghi", false}, Cas{"a@b.cd", false},
                           Cas{"", false}, Cas{"jean.dupont@exemple.fr", true}})
        EXPECT_EQ(AdresseMailAcceptee(QString::fromUtf8(cas.adresse)), cas.acceptee) << cas.adresse;
}

TEST(ServeurSmtpReglage, HoteSeulOuHoteEtPort)
{
    struct Cas
    {
        const char* reglage;
        const char* hote;
        int port;
    };
    // A missing port gives 25, and surrounding spaces are trimmed. Square brackets around an IPv6
    // host are stripped, both with a port ("[::1]:587") and without one ("[::1]" gives port 25).
    // An empty setting gives an empty host with port 25.
    for (const Cas& cas :
         {Cas{"smtp.exemple.fr", "smtp.exemple.fr", 25}, Cas{"smtp.exemple.fr:587", "smtp.exemple.fr", 587},
          Cas{" smtp.exemple.fr:465 ", "smtp.exemple.fr", 465}, Cas{"127.0.0.1:2525", "127.0.0.1", 2525},
          Cas{"[::1]:587", "::1", 587}, Cas{"[::1]", "::1", 25}, Cas{"", "", 25}}) {
        const ServeurSmtp serveur = LisServeurSmtp(QString::fromUtf8(cas.reglage));
        EXPECT_EQ(serveur.hote, QString::fromUtf8(cas.hote)) << cas.reglage;
        EXPECT_EQ(serveur.port, cas.port) << cas.reglage;
    }
}

TEST(DateCourriel, JourHeureEtDecalageEnAnglais)
{
    struct Cas
    {
        QDateTime date;
        const char* attendue;
    };
    const QDate jour(2026, 12, 17);
    for (const Cas& cas : {
             // QTimeZone takes an offset in seconds. 3600 prints as +0100, and -5*3600-1800 =
             // -19800 prints as -0530. The day of month has no leading zero ("1 Mar"), while
             // hours, minutes and seconds are two digits ("07:05:09").
             Cas{QDateTime(jour, QTime(22, 48, 1), QTimeZone(3600)), "Thu, 17 Dec 2026 22:48:01 +0100"},
             Cas{QDateTime(QDate(2027, 3, 1), QTime(7, 5, 9), QTimeZone(-5 * 3600 - 1800)),
                 "Mon, 1 Mar 2027 07:05:09 -0530"},
             Cas{QDateTime(QDate(2026, 6, 7), QTime(0, 0, 0), QTimeZone::utc()),
                 "Sun, 7 Jun 2026 00:00:00 +0000"},
         })
        EXPECT_EQ(DateCourriel(cas.date), QByteArray(cas.attendue));
}

TEST(IdentifiantCourriel, UniqueEtAuDomaineDeLExpediteur)
{
    const QByteArray a = NouvelIdentifiant(QStringLiteral("moi@exemple.fr"));
    const QByteArray b = NouvelIdentifiant(QStringLiteral("moi@exemple.fr"));
    // Two calls with the same sender must differ. The id is wrapped in angle brackets and uses the
    // part of the address after '@' as its domain.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith('<') && a.endsWith("@exemple.fr>")) << a.constData();
    // An address without '@' has no domain to borrow, so the id ends in @kalvo.invalid instead.
    EXPECT_TRUE(NouvelIdentifiant(QStringLiteral("sans domaine")).endsWith("@kalvo.invalid>"));
}

namespace {

// En-têtes du message (avant la première ligne vide), dépliés.
QList<QByteArray> entetes(const QByteArray& message)
{
    // Splitting on '\n' leaves the '\r' of each CRLF at the end of every header line, which is why
    // the expected lines below end in "\r".
    return message.left(message.indexOf("\r\n\r\n")).split('\n');
}

} // namespace

TEST(ComposeMessage, EnTetesEtCorps)
{
    struct Cas
    {
        QString sujet;
        QByteArray sujetAttendu;
    };
    const QDateTime date(QDate(2026, 12, 17), QTime(9, 30, 0), QTimeZone(3600));
    for (const Cas& cas :
         {Cas{QStringLiteral("Bonjour"), "Subject: Bonjour\r"},
          Cas{QStringLiteral("Offre reçue"),
              "Subject: =?UTF-8?B?" + QStringLiteral("Offre reçue").toUtf8().toBase64() + "?=\r"},
          // Une fin de ligne glissée dans le sujet n'ouvre pas d'en-tête.
          Cas{QStringLiteral("Salut\r\nBcc: x@y.fr"), "Subject: Salut Bcc: x@y.fr\r"}}) {
        const Courriel courriel{QStringLiteral("moi@exemple.fr"),
                                QStringLiteral("toi@exemple.org"),
                                cas.sujet,
                                QStringLiteral("Ligne 1\nLigne 2 é"),
                                {}};
        // std::nullopt means no attachment, so a single-part message is expected. The identifier
        // is passed in and must appear verbatim in Message-ID.
        const QByteArray message = ComposeMessage(courriel, std::nullopt, date, "<id@exemple.fr>");
        const QList<QByteArray> lignes = entetes(message);
        EXPECT_TRUE(lignes.contains("Date: Thu, 17 Dec 2026 09:30:00 +0100\r"));
        EXPECT_TRUE(lignes.contains("From: moi@exemple.fr\r"));
        // Reply-To repeats the sender address.
        EXPECT_TRUE(lignes.contains("Reply-To: moi@exemple.fr\r"));
        EXPECT_TRUE(lignes.contains("To: toi@exemple.org\r"));
        EXPECT_TRUE(lignes.contains(cas.sujetAttendu)) << message.constData();
        EXPECT_TRUE(lignes.contains("Message-ID: <id@exemple.fr>\r"));
        EXPECT_FALSE(message.contains("\nBcc:"));
        // The +4 skips the blank line's "\r\n\r\n". The body is base64 of UTF-8 text whose '\n'
        // line ends were turned into "\r\n" before encoding.
        const QByteArray corps = message.mid(message.indexOf("\r\n\r\n") + 4).trimmed();
        EXPECT_EQ(QByteArray::fromBase64(corps), QStringLiteral("Ligne 1\r\nLigne 2 é").toUtf8());
    }
}

TEST(ComposeMessage, PieceJointeEnBase64)
{
    QByteArray octets;
    // 300 iterations wrap char(i) through every byte value, including NUL, CR and LF, so the
    // attachment cannot survive as text and must be base64.
    for (int i = 0; i < 300; ++i)
        octets += char(i);
    const Courriel courriel{QStringLiteral("moi@exemple.fr"), QStringLiteral("toi@exemple.org"),
                            QStringLiteral("Lettre"), QStringLiteral("Voici"),
                            QStringLiteral("/x/lettre.rtf")};
    // The name comes from the PieceJointe and the bytes are passed in directly, so nothing here
    // reads the "/x/lettre.rtf" path.
    const QByteArray message = ComposeMessage(courriel, PieceJointe{QStringLiteral("lettre.rtf"), octets},
                                              QDateTime::currentDateTime(), "<a@b>");
    ASSERT_TRUE(message.contains("Content-Type: multipart/mixed; boundary=\""));
    EXPECT_TRUE(message.contains("Content-Type: application/rtf; name=\"lettre.rtf\"\r\n"));
    EXPECT_TRUE(message.contains("Content-Disposition: attachment; filename=\"lettre.rtf\"\r\n"));
    // 25 is the length of the marker: filename= (9) plus "lettre.rtf" in quotes (12) plus
    // "\r\n\r\n" (4), so debut points at the first base64 character.
    const qsizetype debut = message.indexOf("filename=\"lettre.rtf\"\r\n\r\n") + 25;
    // The encoded part ends at the CRLF that precedes the next boundary line "--...".
    const qsizetype fin = message.indexOf("\r\n--", debut);
    const QByteArray code = message.mid(debut, fin - debut);
    for (const QByteArray& ligne : code.split('\n'))
        EXPECT_LE(ligne.size(), 77);
    // QByteArray::fromBase64 skips the CRLF line breaks, so the folded text decodes back to the
    // 300 original bytes.
    EXPECT_EQ(QByteArray::fromBase64(code), octets);
}
