/*
 * Computes a text identifier for a postal address and stores it in the Identif field of a product
 * table. The address lines are joined and normalized: lowercase accents are stripped, signs and
 * spaces removed, and ASCII letters uppercased. Six values are then counted: the sum of the digits
 * and the number of letters in each of five fixed letter groups. Each value goes through
 * CodeIdentif, and the six results are concatenated. ChercheAdresse pulls the address lines out of
 * a reply text, and MajProduitsIdentif recomputes every record inside one transaction with
 * progress callbacks.
 */
#include "main/connect/Identifiant.h"

#include "main/shell/ChampsTables.h"
#include "main/shell/Table.h"

#include <array>

namespace Connexion {

namespace {

const QString kGestionnaire = QStringLiteral("Gestionnaire");
const QString kGencod = QStringLiteral("Gencod");

// Comme le Trim du programme d'origine : tout caractère jusqu'au blanc compris, aux deux bouts.
QString recadre(const QString& texte)
{
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    // Everything up to U+0020 counts as blank, so control characters are trimmed too.
    while (debut < fin && texte.at(debut).unicode() <= u' ')
        ++debut;
    while (fin > debut && texte.at(fin - 1).unicode() <= u' ')
        --fin;
    return texte.mid(debut, fin - debut);
}

int compte(const QString& texte, QLatin1StringView lettres)
{
    int n = 0;
    for (const QChar c : texte)
        if (c.unicode() < 128 && lettres.contains(QLatin1Char(char(c.unicode()))))
            ++n;
    return n;
}

// Rang du compte où entre chaque caractère ASCII (1 à 5), 0 pour un chiffre, -1 nulle part.
constexpr std::array<signed char, 128> rangsDesCaracteres()
{
    // Only uppercase letters and digits get a rank; lowercase and punctuation stay -1. The five
    // groups together cover all 26 letters.
    std::array<signed char, 128> rangs{};
    for (auto& r : rangs)
        r = -1;
    for (char c = '0'; c <= '9'; ++c)
        rangs[size_t(c)] = 0;
    const char* groupes[] = {"AIOUY", "E", "BCDGJKQTV", "FHLMNRS", "PWXZ"};
    for (int rang = 0; rang < 5; ++rang)
        for (const char* c = groupes[rang]; *c; ++c)
            rangs[size_t(*c)] = static_cast<signed char>(rang + 1);
    return rangs;
}
constexpr auto kRangs = rangsDesCaracteres();

// Les six comptes en un seul passage : c'est ce que MajProduitsIdentif fait sur chaque fiche.
std::array<int, 6> comptes(const QString& normalise)
{
    std::array<int, 6> n{};
    for (const QChar c : normalise) {
        const char16_t u = c.unicode();
        // Characters outside ASCII or without a rank are skipped.
        if (u >= kRangs.size() || kRangs[u] < 0)
            continue;
        // Digits add their value rather than a count. "12RUE" gives counts [3,1,1,0,1,0].
        if (kRangs[u] == 0)
            n[0] += u - u'0';
        else
            ++n[size_t(kRangs[u])];
    }
    return n;
}

QString identifNormalise(const QString& normalise)
{
    QString identif;
    // For "12RUE" this yields "93" "91" "91" "90" "91" "90", that is "939191909190".
    for (const int n : comptes(normalise))
        identif += CodeIdentif(n);
    return identif;
}

// Un champ illisible (absent de la table) compte pour vide.
QString lit(const Table& table, QLatin1StringView champ)
{
    try {
        // An unknown field throws, and it is treated as an empty line.
        return table.value(champ).toString();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

QString RemplaceVoyelles(const QString& texte)
{
    // Only lowercase accented letters are listed; "É" is left unchanged, and after uppercasing it
    // matches no group.
    static const std::array<std::pair<char16_t, char16_t>, 12> kRemplacements = {{
        {u'é', u'e'},
        {u'è', u'e'},
        {u'ë', u'e'},
        {u'ê', u'e'},
        {u'à', u'a'},
        {u'ù', u'u'},
        {u'û', u'u'},
        {u'ç', u'c'},
        {u'î', u'i'},
        {u'ï', u'i'},
        {u'â', u'a'},
        {u'ô', u'o'},
    }};
    QString resultat = texte;
    for (const auto& [accentuee, lettre] : kRemplacements)
        resultat.replace(QChar(accentuee), QChar(lettre));
    return resultat;
}

QString enlevesignes(const QString& texte)
{
    // Removes hyphen, straight and curly double quotes, slash, backslash, guillemets, apostrophe,
    // degree sign, percent and ampersand.
    static const QString kSignes = QStringLiteral("-\u201D\"/\\«»'°%&");
    QString resultat;
    resultat.reserve(texte.size());
    for (const QChar c : texte)
        if (!kSignes.contains(c))
            resultat += c;
    return resultat;
}

QString SupprimeEspaces(const QString& texte)
{
    QString resultat = texte;
    resultat.remove(QLatin1Char(' '));
    return resultat;
}

QString NormaliseAdresse(const QString& texte)
{
    QString resultat = SupprimeEspaces(enlevesignes(RemplaceVoyelles(texte)));
    // Seules les lettres a à z passent en capitales : une capitale accentuée ne compte nulle part.
    for (QChar& c : resultat)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return resultat;
}

// Sums the digit values and ignores every other character.
int CalculeCodeNombre(const QString& texte)
{
    return comptes(texte)[0];
}

// Counts only uppercase letters, so these counters expect NormaliseAdresse output.
int CalculeCodeVoy1(const QString& texte)
{
    return compte(texte, QLatin1StringView("AIOUY"));
}

int CalculeCodeVoy2(const QString& texte)
{
    return compte(texte, QLatin1StringView("E"));
}

int CalculeCodeCons1(const QString& texte)
{
    return compte(texte, QLatin1StringView("BCDGJKQTV"));
}

int CalculeCodeCons2(const QString& texte)
{
    return compte(texte, QLatin1StringView("FHLMNRS"));
}

int CalculeCodeCons3(const QString& texte)
{
    return compte(texte, QLatin1StringView("PWXZ"));
}

QString CodeIdentif(int compte)
{
    // Values 0 to 9 become 90 to 99, so each is two digits. Values of 10 or more, and negative
    // values, are printed as they are, so the identifier length is not fixed.
    return QString::number(compte >= 0 && compte <= 9 ? compte + 90 : compte);
}

QString IdentifTexte(const QString& adresse)
{
    return identifNormalise(NormaliseAdresse(adresse));
}

QString IdentifAdresse(const QStringList& adresse)
{
    const QString premiere = adresse.value(0);
    // An address without a first line has an empty identifier.
    if (premiere.isEmpty())
        return {};
    QString jointe = premiere;
    for (int i = 1; i < 5; ++i) {
        const QString ligne = adresse.value(i);
        if (i >= 3 && ligne.contains(kGestionnaire))
            continue;
        jointe += ligne;
    }
    return IdentifTexte(recadre(jointe));
}

QString ConstruitIdentif2(const QString& adresseProposee)
{
    // Unlike IdentifAdresse, this does not filter lines or trim.
    return IdentifTexte(adresseProposee);
}

QString ChercheAdresse(const QStringList& lignes)
{
    qsizetype trouvee = -1;
    for (qsizetype i = 1; i < lignes.size() && trouvee < 0; ++i)
        if (lignes.at(i).contains(QStringLiteral("votre demande")))
            trouvee = i;
    if (trouvee < 0)
        return {};
    QStringList adresse;
    for (qsizetype i = 1; i <= 5; ++i)
        adresse << lignes.value(trouvee + i);
    // Ce qui suit un gestionnaire, puis un code-barre, n'est plus l'adresse de l'opération.
    for (const QString& mot : {kGestionnaire, kGencod}) {
        for (qsizetype ligne = 2; ligne < 5; ++ligne) {
            if (adresse.at(ligne).contains(mot)) {
                for (qsizetype j = ligne; j < 5; ++j)
                    adresse[j].clear();
                break;
            }
        }
    }
    return adresse.join(QString());
}

void ConstruitIdentif(Table& produits)
{
    // The record is left in edit state; posting it is left to the caller.
    produits.edit();
    QStringList adresse;
    for (const QLatin1StringView champ :
         {Champs::Adresse1, Champs::Adresse2, Champs::Adresse3, Champs::Adresse4, Champs::Adresse5})
        adresse << lit(produits, champ);
    produits.setValue(Champs::Identif, IdentifAdresse(adresse));
}

int MajProduitsIdentif(Table& produits, const ProgressionIdentif& progression)
{
    const Table::SignalHold retenue(produits);
    Table::Transaction transaction(produits);
    produits.first();
    // The pass is bounded by this count, and the break below stops after the last record without
    // calling next.
    const int total = produits.recordCount();
    // Rien n'est montré pour une table vide.
    const bool montre = progression && total > 0;
    // For 1200 records progression receives (0,1200), (500,1200), (1000,1200) and (1200,1200).
    if (montre)
        progression(0, total);
    int fait = 0;
    while (!produits.eof()) {
        QStringList adresse;
        for (const QLatin1StringView champ :
             {Champs::Adresse1, Champs::Adresse2, Champs::Adresse3, Champs::Adresse4, Champs::Adresse5})
            adresse << lit(produits, champ);
        const QString identif = IdentifAdresse(adresse);
        // Une fiche dont l'identifiant est déjà le bon n'est pas réécrite : le résultat est le même.
        if (produits.value(Champs::Identif).toString() != identif) {
            produits.edit();
            produits.setValue(Champs::Identif, identif);
            produits.post();
        }
        ++fait;
        if (montre && fait % 500 == 0 && fait < total)
            progression(fait, total);
        if (fait == total)
            break;
        produits.next();
    }
    transaction.commit();
    if (montre)
        progression(total, total);
    // Returns the number of records visited, whether or not they were rewritten.
    return fait;
}

} // namespace Connexion
