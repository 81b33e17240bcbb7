/*
 * Checks international bank details and returns each fault as a French message, where an empty
 * string means no fault. The IBAN groups are joined and compacted, then DefautIban checks the
 * characters, the prefix shape, the country's length from a fixed table and the modulo 97
 * remainder. A French IBAN is compared with the RIB boxes only once it passes. The BIC is checked
 * on its own and, when the IBAN's country is known, against that country. AvertissementIbanImprime
 * reuses the IBAN half of the same check for printed documents.
 */
#include "main/accounts/ControleIban.h"

#include <QHash>

namespace Comptes {

namespace {

// Only unaccented capitals A to Z count as letters; lowercase fails, which is why input is
// compacted first.
bool estLettre(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool alphanumerique(const QString& texte)
{
    for (QChar c : texte) {
        if (!estLettre(c) && !estChiffre(c))
            return false;
    }
    return true;
}

bool queDesLettres(const QString& texte)
{
    for (QChar c : texte) {
        if (!estLettre(c))
            return false;
    }
    return true;
}

// Drops every whitespace character, inner ones included, and uppercases the rest, e.g. "fr76 3000"
// gives "FR763000".
QString compact(const QString& texte)
{
    QString sortie;
    for (QChar c : texte) {
        if (!c.isSpace())
            sortie += c.toUpper();
    }
    return sortie;
}

// Reste modulo 97 de l'IBAN, ses quatre premiers caractères mis à la fin et chaque lettre
// remplacée par son nombre (A = 10 ... Z = 35), calculé de proche en proche.
int resteModulo97(const QString& iban)
{
    // Moving the first four characters to the end puts the country and check digits last, as the
    // remainder test requires.
    const QString tourne = iban.mid(4) + iban.left(4);
    int reste = 0;
    // The remainder stays below 97, so it never overflows however long the IBAN; a letter stands
    // for two digits, hence the shift by 100. E.g. "A1": A gives 10, then (10*10+1) mod 97 = 4.
    // Input must hold only digits and A to Z.
    for (QChar c : tourne) {
        if (estChiffre(c))
            reste = (reste * 10 + (c.unicode() - u'0')) % 97;
        else
            reste = (reste * 100 + (c.unicode() - u'A' + 10)) % 97;
    }
    return reste;
}

// Registre des IBAN : longueur par pays.
const QHash<QString, int>& longueurs()
{
    // Built once on first use; a code absent here reads as length 0 through LongueurIbanPays.
    static const QHash<QString, int> table = [] {
        const std::pair<const char*, int> pays[] = {
            {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
            {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
            {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
            {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27},
            {"GT", 28}, {"HN", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26},
            {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20},
            {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20},
            {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24},
            {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24},
            {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25},
            {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
            {"YE", 30},
        };
        QHash<QString, int> t;
        for (const auto& [code, longueur] : pays)
            t.insert(QLatin1String(code), longueur);
        return t;
    }();
    return table;
}

} // namespace

QString IbanCompact(const QStringList& groupes)
{
    return compact(groupes.join(QString()));
}

int LongueurIbanPays(const QString& pays)
{
    // The lookup is case-sensitive, so "fr" gives 0.
    return longueurs().value(pays, 0);
}

QString DefautIban(const QString& iban)
{
    // Expects compact input: lowercase letters or spaces fail the next check instead of being
    // converted.
    if (iban.isEmpty())
        return QStringLiteral("L'IBAN n'est pas saisi.");
    if (!alphanumerique(iban))
        return QStringLiteral("L'IBAN ne peut contenir que des lettres et des chiffres.");
    // The checks run in order and only the first failure is reported; the size test comes first so
    // that iban[0] to iban[3] stay in range.
    if (iban.size() < 4 || !estLettre(iban[0]) || !estLettre(iban[1]) || !estChiffre(iban[2]) ||
        !estChiffre(iban[3]))
        return QStringLiteral("Un IBAN commence par les deux lettres de son pays, suivies de deux chiffres "
                              "de contrôle.");
    const QString pays = iban.left(2);
    const int attendue = LongueurIbanPays(pays);
    if (attendue == 0)
        return QStringLiteral("« ") + pays +
               QStringLiteral(" » n'est pas le code d'un pays qui emploie l'IBAN.");
    // E.g. "FR76" passes the prefix test, but the length message then compares the country's
    // expected count with 4.
    if (iban.size() != attendue)
        return QStringLiteral("Un IBAN de ce pays (") + pays + QStringLiteral(") compte ") +
               QString::number(attendue) + QStringLiteral(" caractères ; celui-ci en compte ") +
               QString::number(iban.size()) + QStringLiteral(".");
    // A valid IBAN leaves remainder 1.
    if (resteModulo97(iban) != 1)
        return QStringLiteral(
            "Les chiffres de contrôle de l'IBAN ne correspondent pas : un caractère est mal "
            "recopié ou deux sont inversés.");
    return {};
}

QString DefautBic(const QString& bicSaisi, const QString& paysIban)
{
    // Unlike DefautIban, this function compacts the BIC itself, so typed spaces and lowercase
    // letters are accepted.
    const QString bic = compact(bicSaisi);
    if (bic.isEmpty())
        return QStringLiteral("Le BIC n'est pas saisi.");
    if (bic.size() != 8 && bic.size() != 11)
        return QStringLiteral("Un BIC compte 8 ou 11 caractères ; celui-ci en compte ") +
               QString::number(bic.size()) + QStringLiteral(".");
    // The size check above guarantees that mid(4, 2), the country letters, has two characters.
    if (!alphanumerique(bic) || !queDesLettres(bic.mid(4, 2)))
        return QStringLiteral("Un BIC s'écrit avec 4 caractères pour la banque, les 2 lettres du pays, 2 "
                              "caractères pour la ville et, au besoin, 3 pour l'agence.");
    const QString pays = bic.mid(4, 2);
    if (!paysIban.isEmpty() && pays != paysIban)
        return QStringLiteral("Le BIC est d'un autre pays (") + pays + QStringLiteral(") que l'IBAN (") +
               paysIban + QStringLiteral(").");
    return {};
}

QString DefautRibDansIban(const QString& iban, const QString& etablissement, const QString& guichet,
                          const QString& numeroCompte, const QString& cle)
{
    // Only a French IBAN of exactly the French length is compared; any other gives no fault. The
    // IBAN is used as given while the boxes are compacted, so it must already be compact.
    if (!iban.startsWith(QLatin1String("FR")) || iban.size() != LongueurIbanPays(QStringLiteral("FR")))
        return {};
    // The offsets skip the country and check digits: 5 bank, 5 branch, 11 account and 2 key
    // characters, ending at character 27.
    const std::pair<QString, QString> parties[] = {
        {iban.mid(4, 5), QStringLiteral("le code banque")},
        {iban.mid(9, 5), QStringLiteral("le code guichet")},
        {iban.mid(14, 11), QStringLiteral("le numéro de compte")},
        {iban.mid(25, 2), QStringLiteral("la clé")},
    };
    const QString saisis[] = {compact(etablissement), compact(guichet), compact(numeroCompte), compact(cle)};
    QStringList differents;
    for (int i = 0; i < 4; ++i) {
        // The comparison is exact, so letters in the account number are not mapped to digits;
        // every differing part is listed, e.g. "le code banque, la clé diffère."
        if (parties[i].first != saisis[i])
            differents << parties[i].second;
    }
    if (differents.isEmpty())
        return {};
    return QStringLiteral("L'IBAN ne reprend pas le RIB saisi : ") + differents.join(QStringLiteral(", ")) +
           QStringLiteral(" diffère.");
}

ControleCompte ControleCompteInternational(const QStringList& groupesIban, const QString& bic,
                                           const QString& etablissement, const QString& guichet,
                                           const QString& numeroCompte, const QString& cle)
{
    const QString iban = IbanCompact(groupesIban);
    ControleCompte controle;
    controle.iban = DefautIban(iban);
    // The RIB comparison runs only when the IBAN itself is sound, so at most one IBAN message is
    // returned.
    if (controle.iban.isEmpty())
        controle.iban = DefautRibDansIban(iban, etablissement, guichet, numeroCompte, cle);
    // Le pays de l'IBAN n'est comparé que s'il en est bien un.
    const QString pays = LongueurIbanPays(iban.left(2)) > 0 ? iban.left(2) : QString();
    controle.bic = DefautBic(bic, pays);
    return controle;
}

QString AvertissementIbanImprime(const QStringList& groupesIban, const QString& etablissement,
                                 const QString& guichet, const QString& numeroCompte, const QString& cle)
{
    // The BIC fault for the empty BIC is discarded, since only .iban is read; with no groups at
    // all, the warning still appears and reports the IBAN as not entered.
    const QString defaut =
        ControleCompteInternational(groupesIban, QString(), etablissement, guichet, numeroCompte, cle).iban;
    if (defaut.isEmpty())
        return {};
    return QStringLiteral("Attention : l'IBAN de ce compte n'est pas valide. ") + defaut;
}

} // namespace Comptes
