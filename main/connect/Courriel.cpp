/*
 * Builds an outgoing email as raw bytes for the SMTP module. It checks addresses, formats the Date
 * and Message-ID values, and encodes every header text and file name so that no CR or LF ends up
 * inside a header. ComposeMessage assembles the headers and then either a single base64 UTF-8 text
 * part or a multipart/mixed body holding the text and one attachment. LisPieceJointe supplies that
 * attachment; the caller chooses the date and identifier.
 */
#include "main/connect/Courriel.h"

#include "common/ErreurMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimeZone>

namespace Courriels {

namespace {

// Line terminator required by SMTP and MIME; every header and base64 line ends with it.
const QByteArray kFin = QByteArrayLiteral("\r\n");

// Un retour à la ligne dans un en-tête en ouvrirait un autre : il devient un blanc.
QString surUneLigne(QString texte)
{
    texte.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texte.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texte.trimmed();
}

// Also rejects control characters below 0x20, so a tab or stray CR forces the encoded-word form.
bool estAscii(const QString& texte)
{
    for (QChar c : texte)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Texte d'en-tête : tel quel en ASCII, sinon en mot codé RFC 2047 (UTF-8, base64).
QByteArray texteEnTete(const QString& texte)
{
    const QString ligne = surUneLigne(texte);
    if (estAscii(ligne))
        return ligne.toLatin1();
    // A subject such as "Café" is not ASCII, so the whole line becomes one =?UTF-8?B?...?= word.
    return QByteArrayLiteral("=?UTF-8?B?") + ligne.toUtf8().toBase64() + QByteArrayLiteral("?=");
}

// Base64 en lignes de 76 caractères au plus (RFC 2045).
QByteArray base64EnLignes(const QByteArray& octets)
{
    // 76 characters of base64 carry 57 input bytes; empty input gives an empty result with no
    // trailing CR LF.
    const QByteArray code = octets.toBase64();
    QByteArray lignes;
    for (qsizetype i = 0; i < code.size(); i += 76)
        lignes += code.mid(i, 76) + kFin;
    return lignes;
}

QByteArray aleatoireHex(int octets)
{
    QByteArray brut(octets, Qt::Uninitialized);
    // Fills whole 32-bit words only, so callers pass multiples of 4 (16 and 12 here); the hex
    // result has twice as many characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(brut.data()), octets / 4);
    return brut.toHex();
}

QByteArray typeDuFichier(const QString& nom)
{
    if (nom.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        return QByteArrayLiteral("application/rtf");
    return QByteArrayLiteral("application/octet-stream");
}

// Nom de fichier d'un en-tête MIME : entre guillemets en ASCII, sinon selon la RFC 2231.
QByteArray parametreNom(const QByteArray& cle, const QString& nom)
{
    QString simple = surUneLigne(nom);
    // Quotes and backslashes would need escaping inside a quoted string, so they also force the
    // RFC 2231 form: "été.rtf" becomes filename*=UTF-8''%C3%A9t%C3%A9.rtf.
    if (estAscii(simple) && !simple.contains(QLatin1Char('"')) && !simple.contains(QLatin1Char('\\')))
        return cle + QByteArrayLiteral("=\"") + simple.toLatin1() + QByteArrayLiteral("\"");
    return cle + QByteArrayLiteral("*=UTF-8''") + simple.toUtf8().toPercentEncoding();
}

QByteArray partieTexte(const QString& corps)
{
    QString texte = corps;
    // Collapsing CR LF to LF first keeps a body with mixed endings from getting CR CR LF; a lone
    // CR is left as it is.
    texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texte.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // The blank line after these headers ends either the message header block or the part header
    // block.
    return QByteArrayLiteral("Content-Type: text/plain; charset=UTF-8") + kFin +
           QByteArrayLiteral("Content-Transfer-Encoding: base64") + kFin + kFin +
           base64EnLignes(texte.toUtf8());
}

} // namespace

bool AdresseMailAcceptee(const QString& adresse)
{
    return adresse.contains(QLatin1Char('@')) && adresse.contains(QLatin1Char('.')) && adresse.size() > 6;
}

QByteArray DateCourriel(const QDateTime& date)
{
    static const char* const jours[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const mois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate jour = date.date();
    const QTime heure = date.time();
    // offsetFromUtc is in seconds. +3600 gives 60 minutes and prints "+0100"; -16200 gives -270
    // and prints "-0430".
    const int decalage = date.offsetFromUtc() / 60;
    const int absolu = decalage < 0 ? -decalage : decalage;
    // dayOfWeek counts from 1 for Monday, hence the -1 into the table.
    return QByteArray(jours[jour.dayOfWeek() - 1]) + ", " + QByteArray::number(jour.day()) + ' ' +
           mois[jour.month() - 1] + ' ' + QByteArray::number(jour.year()) + ' ' +
           heure.toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' ' + (decalage < 0 ? '-' : '+') +
           QByteArray::number(absolu / 60).rightJustified(2, '0') +
           QByteArray::number(absolu % 60).rightJustified(2, '0');
}

QByteArray NouvelIdentifiant(const QString& expediteur)
{
    QString domaine = expediteur.contains(QLatin1Char('@'))
                          ? expediteur.section(QLatin1Char('@'), -1).trimmed()
                          : QString();
    domaine.removeIf([](QChar c) { return !(c.isLetterOrNumber() || c == u'.' || c == u'-'); });
    // isLetterOrNumber also accepts accented letters, so the ASCII check is still needed before
    // toLatin1.
    if (domaine.isEmpty() || !estAscii(domaine))
        domaine = QStringLiteral("kalvo.invalid");
    // 32 random hex characters plus the current millisecond count make the local part.
    return '<' + aleatoireHex(16) + '.' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '@' +
           domaine.toLatin1() + '>';
}

QByteArray ComposeMessage(const Courriel& courriel, const std::optional<PieceJointe>& piece,
                          const QDateTime& date, const QByteArray& identifiant)
{
    QByteArray message;
    message += QByteArrayLiteral("Date: ") + DateCourriel(date) + kFin;
    message += QByteArrayLiteral("From: ") + texteEnTete(courriel.expediteur) + kFin;
    // Reply-To repeats the sender.
    message += QByteArrayLiteral("Reply-To: ") + texteEnTete(courriel.expediteur) + kFin;
    message += QByteArrayLiteral("To: ") + texteEnTete(courriel.destinataire) + kFin;
    message += QByteArrayLiteral("Subject: ") + texteEnTete(courriel.sujet) + kFin;
    message += QByteArrayLiteral("Message-ID: ") + identifiant + kFin;
    message += QByteArrayLiteral("MIME-Version: 1.0") + kFin;
    if (!piece) {
        message += partieTexte(courriel.corps);
        return message;
    }
    // '_' is not in the base64 alphabet, so the boundary cannot appear inside the encoded bodies.
    const QByteArray frontiere = QByteArrayLiteral("=_kalvo_") + aleatoireHex(12);
    message +=
        QByteArrayLiteral("Content-Type: multipart/mixed; boundary=\"") + frontiere + '"' + kFin + kFin;
    message += "--" + frontiere + kFin + partieTexte(courriel.corps);
    message += "--" + frontiere + kFin;
    message += QByteArrayLiteral("Content-Type: ") + typeDuFichier(piece->nom) + "; " +
               parametreNom(QByteArrayLiteral("name"), piece->nom) + kFin;
    message += QByteArrayLiteral("Content-Transfer-Encoding: base64") + kFin;
    message += QByteArrayLiteral("Content-Disposition: attachment; ") +
               parametreNom(QByteArrayLiteral("filename"), piece->nom) + kFin + kFin;
    message += base64EnLignes(piece->octets);
    // The trailing "--" closes the multipart body.
    message += "--" + frontiere + "--" + kFin;
    return message;
}

std::optional<PieceJointe> LisPieceJointe(const QString& chemin)
{
    // An empty path means no attachment, not an error.
    if (chemin.isEmpty())
        return std::nullopt;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw ErreurMessage(chemin + QStringLiteral(" : ") + fichier.errorString());
    // Only the base name goes into the MIME headers; the directory part of the path is dropped.
    return PieceJointe{QFileInfo(chemin).fileName(), fichier.readAll()};
}

} // namespace Courriels
