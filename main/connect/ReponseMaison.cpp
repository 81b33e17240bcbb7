/*
 * Encodes form fields for the home server and decodes its replies, always through Windows-1252.
 * Outgoing values are trimmed, converted, then percent-encoded except for ASCII letters and
 * digits. Replies are decoded, cut to the text between the first two markers, stripped of tags
 * while keeping line breaks, and tested for the leading success bullet. reponseReussie and
 * reponseRefus build the server side of the same format, and lisReponse reads it back.
 */
#include "main/connect/ReponseMaison.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Connexion {

QByteArray versWindows1252(const QString& texte)
{
    QStringEncoder encodeur("windows-1252");
    return encodeur.encode(texte);
}

QString depuisWindows1252(const QByteArray& octets)
{
    QStringDecoder decodeur("windows-1252");
    return decodeur.decode(octets);
}

QByteArray encodeValeur(const QString& valeur)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray octets = versWindows1252(valeur.trimmed());
    QByteArray sortie;
    sortie.reserve(octets.size() * 3);
    for (const char c : octets) {
        const auto o = static_cast<unsigned char>(c);
        // Only ASCII letters and digits pass through unchanged. Example: "a b" gives "a%20b".
        if ((o >= '0' && o <= '9') || (o >= 'A' && o <= 'Z') || (o >= 'a' && o <= 'z')) {
            sortie += c;
        } else {
            sortie += '%';
            sortie += kHex[o >> 4];
            sortie += kHex[o & 0x0F];
        }
    }
    return sortie;
}

QByteArray paireFormulaire(const QString& nom, const QString& valeur)
{
    const QString n = nom.trimmed();
    if (n.isEmpty())
        return {};
    return versWindows1252(n) + '=' + encodeValeur(valeur);
}

QString decodeValeur(const QByteArray& encodee)
{
    QByteArray octets;
    octets.reserve(encodee.size());
    for (qsizetype i = 0; i < encodee.size(); ++i) {
        const char c = encodee[i];
        if (c == '+') {
            octets += ' ';
        } else if (c == '%' && i + 2 < encodee.size()) {
            bool ok = false;
            const int o = encodee.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                octets += static_cast<char>(o);
                i += 2;
            } else {
                octets += c;
            }
        } else {
            octets += c;
        }
    }
    return depuisWindows1252(octets);
}

QString htmlVersTexte(const QString& html)
{
    QString texte;
    texte.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c != u'<') {
            texte += c;
            ++i;
            continue;
        }
        const qsizetype fin = html.indexOf(u'>', i + 1);
        // Une balise jamais refermée (réponse coupée) emporte la fin du texte.
        if (fin < 0)
            break;
        const QString nom = html.mid(i + 1, fin - i - 1).toUpper();
        // Only BR names produce a line break; every other tag, closing tags included, is dropped.
        // Example: "a<br>b</p>" gives "a\r\nb".
        if (nom == u"BR" || nom == u"BR/" || nom == u"BR /")
            texte += u"\r\n";
        i = fin + 1;
    }
    return texte;
}

QByteArray entreMarqueurs(const QByteArray& corps)
{
    const qsizetype debut = corps.indexOf(kMarqueur);
    if (debut < 0)
        return corps;
    // The 3 is the length of the marker. With no second marker, everything after the first one is
    // kept.
    const qsizetype apres = debut + 3;
    const qsizetype fin = corps.indexOf(kMarqueur, apres);
    return fin < 0 ? corps.mid(apres) : corps.mid(apres, fin - apres);
}

Reponse lisReponse(const QByteArray& corps)
{
    const QString texte = htmlVersTexte(depuisWindows1252(entreMarqueurs(corps)));
    // reponseReussie writes the bullet followed by a space. After decoding, those two characters
    // mark success and are removed from the text.
    if (texte.size() >= 2 && texte[0] == QChar(0x2022) && texte[1] == u' ')
        return {true, texte.mid(2)};
    return {false, texte};
}

QByteArray reponseReussie(const QString& texte)
{
    QString html = texte;
    // CR LF is replaced before the lone LF so that each pair becomes one <br> and no stray CR is
    // left behind.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(u'\n', QStringLiteral("<br>"));
    return QByteArray("<html><body>") + kMarqueur + kPuce + ' ' + versWindows1252(html) + kMarqueur +
           "</body></html>\r\n";
}

QByteArray reponseRefus(const QString& message)
{
    return QByteArray("<html><body>") + kMarqueur + versWindows1252(message) + kMarqueur +
           "</body></html>\r\n";
}

} // namespace Connexion
