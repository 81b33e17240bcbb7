/*
 * Text helpers for an offer record, plus three that write to the current row of a Table. Prices
 * keep digits and commas up to the first euro sign, barcodes are regrouped as 1+3+3+3+3 digits,
 * the proof-of-purchase text is matched by keyword to a coloured banner, and the Interet note is
 * held within 1…20. AppliqueTypeOffre and AppliquePreuve only set values: the caller must put the
 * table in edit or insert mode and post.
 */
#include "main/sheets/ValeursFiche.h"

#include "main/shell/Table.h"

#include <algorithm>

namespace Fiches {

namespace {

// Only ASCII 0–9 counts, unlike QChar::isDigit, which also accepts other scripts' digits.
bool chiffre(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Le caractère 128 de la page Windows-1252 : U+20AC une fois décodé, U+0080 s'il ne l'a pas été.
bool signeEuro(QChar c)
{
    return c == QChar(0x20AC) || c == QChar(0x0080);
}

// Shared by ChoixTypeOffre and AppliqueTypeOffre, which compares the chosen text exactly.
const QString kSatisfait = QStringLiteral("Satisfait ou remboursé");
const QString kPremierAchat = QStringLiteral("1er achat remboursé");
const QString kPartiel = QStringLiteral("Offre partiellement remboursée");

} // namespace

// The first and third texts trigger bandeauPreuve rules (red, orange); the second matches none.
QStringList ChoixPreuve()
{
    return {QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire."),
            QStringLiteral("Aucune preuve d'achat spécifique n'est réclamée."),
            QStringLiteral("Attention ! Modalités non vérifiées par nos soins. Contrôlez les modalités dans "
                           "votre magasin !")};
}

QStringList ChoixTypeOffre()
{
    return {kPremierAchat, kSatisfait, kPartiel, QStringLiteral("Bon plan")};
}

// "12.50 €" keeps "12,50€" and is cut at the euro sign to "12,50"; a text that begins with a euro
// sign gives an empty price, and one with no euro sign is kept whole.
QString CalculePrix(const QString& texte)
{
    QString garde;
    for (const QChar c : texte) {
        if (chiffre(c))
            garde += c;
        else if (c == QLatin1Char('.'))
            garde += QLatin1Char(',');
        else if (signeEuro(c))
            garde += c;
    }
    const auto euro = std::find_if(garde.cbegin(), garde.cend(), signeEuro);
    return garde.left(int(euro - garde.cbegin()));
}

QString FormateFranc(const QString& texte)
{
    const int virgule = texte.indexOf(QLatin1Char(','));
    // At most two digits follow the first comma: "80,3636" gives "80,36"; left() returns a shorter
    // string whole.
    return virgule < 0 ? texte : texte.left(virgule + 3);
}

QString CalculeNumeroFiche(const QString& texte)
{
    QString chiffres;
    for (const QChar c : texte)
        if (chiffre(c))
            chiffres += c;
    // "N° 12-3" gives "123"; a text with no digit gives "0".
    return chiffres.isEmpty() ? QStringLiteral("0") : chiffres;
}

QString EpureChaine(const QString& texte)
{
    QString code;
    // Texts of 11 characters or fewer always get the all-zero code.
    if (texte.size() > 11) {
        int autres = 0; // caractères non numériques depuis le dernier chiffre
        for (const QChar c : texte) {
            if (chiffre(c)) {
                code += c;
                autres = 0;
                if (code.size() == 13)
                    break;
            } else if (++autres >= 3) {
                code.clear();
            }
        }
    }
    if (code.size() != 13)
        code = QStringLiteral("0000000000000");
    const QChar blanc = QLatin1Char(' ');
    return code.left(1) + blanc + code.mid(1, 3) + blanc + code.mid(4, 3) + blanc + code.mid(7, 3) + blanc +
           code.mid(10, 3);
}

QString PrixFrancDepuisEuro(double prixEuro)
{
    // 2.5 € gives 16.4, written "16,4".
    const double francs = prixEuro * 6.56;
    if (francs == 0.0)
        return QStringLiteral("0");
    // Conversion générale : 15 chiffres significatifs, sans zéros inutiles, virgule décimale.
    QString texte = QString::number(francs, 'g', 15);
    texte.replace(QLatin1Char('.'), QLatin1Char(','));
    return FormateFranc(texte);
}

std::optional<BandeauPreuve> bandeauPreuve(const QString& preuve)
{
    const auto contient = [&](const char* mots) { return preuve.contains(QString::fromUtf8(mots)); };
    // Order matters: this sentence also contains "non vérifiées", so it must be tested before the
    // orange rule.
    if (contient("magasin ! Il semble"))
        return BandeauPreuve{
            QStringLiteral("Attention ! Modalités non vérifiées par nos soins. Contrôlez les "
                           "modalités dans votre magasin ! Il semble qu'une preuve d'achat "
                           "spécifique soit nécessaire. "),
            kRougePreuve};
    // These texts are shown as typed, in red.
    if (contient("Votre achat doit obligatoirement mentionner") || contient("Produit non porteur de l'offre"))
        return BandeauPreuve{preuve, kRougePreuve};
    if (contient("non vérifiées"))
        return BandeauPreuve{
            QStringLiteral("Attention ! Modalités non vérifiées par nos soins. Contrôlez les "
                           "modalités dans votre magasin !"),
            kOrangePreuve};
    if (contient("spécifique nécessaire"))
        return BandeauPreuve{QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire. "),
                             kRougePreuve};
    if (contient("Preuve d'achat spécifique non nécessaire"))
        return BandeauPreuve{QStringLiteral("Preuve d'achat spécifique non nécessaire"), kVertPreuve};
    if (contient("Preuve d'achat spécifique indispensable"))
        return BandeauPreuve{QStringLiteral("Preuve d'achat spécifique indispensable"), kRougePreuve};
    return std::nullopt;
}

int BorneNote(int note)
{
    // 0 becomes 1 and 25 becomes 20.
    return std::clamp(note, 1, 20);
}

void borneNoteFiche(Table& fiches)
{
    // Sur une table vide, edit() commencerait une insertion : une fiche vide serait créée.
    if (fiches.isEmpty())
        return;
    fiches.edit();
    const QString champ = QStringLiteral("Interet");
    const int note = fiches.value(champ).toInt();
    // The note is written only when out of range or null; post runs either way, closing the edit
    // opened above.
    if (BorneNote(note) != note || fiches.isNull(champ))
        fiches.setValue(champ, BorneNote(note));
    fiches.post();
}

void AppliqueTypeOffre(Table& fiches, const QString& choix)
{
    // Offre1 always takes the choice; the other fields depend on which of the four texts it is.
    fiches.setValue(QStringLiteral("Offre1"), choix);
    if (choix == kSatisfait) {
        fiches.setValue(QStringLiteral("Offre2"), QStringLiteral("Donnez vos motifs en :"));
        fiches.setValue(QStringLiteral("TyOffre"), QStringLiteral("SOR"));
    } else if (choix == kPremierAchat) {
        fiches.setValue(QStringLiteral("TyOffre"), QStringLiteral("ODR"));
    } else if (choix == kPartiel) {
        fiches.setValue(QStringLiteral("TyOffre"), QStringLiteral("PAR"));
    } else {
        // « Bon plan » : seules les conditions sont vidées, le code d'offre reste.
        fiches.clearValue(QStringLiteral("Offre2"));
    }
}

void AppliquePreuve(Table& fiches, const QString& choix)
{
    fiches.setValue(QStringLiteral("Preuve"), choix);
}

} // namespace Fiches
