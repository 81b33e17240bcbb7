/*
 * Unit tests that pin the text and value rules of the Fiches helpers: price and franc formatting,
 * sheet-number and barcode clean-up, note clamping, the proof banner and the choice lists. The
 * pure string functions run through one table-driven helper, where each case is an input and its
 * expected output. The last tests build a fresh products table with one posted record. They call
 * the helpers that write to a Table in the state each test sets up: borneNoteFiche after post(),
 * and AppliqueTypeOffre and AppliquePreuve between edit() and post().
 */
#include "main/sheets/ValeursFiche.h"

#include "main/shell/Table.h"
#include "main/shell/TableSchemas.h"
#include "support/TestAppFolder.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

// Decodes the UTF-8 literals, which carry accents and the euro sign, so they compare equal to what
// the helpers return.
QString u(const char* texte)
{
    return QString::fromUtf8(texte);
}

struct CasTexte
{
    const char* entree;
    const char* attendu;
};

// Feeds each case through operation and streams the raw input on failure, so a failing row names
// itself.
void verifie(QString (*operation)(const QString&), std::initializer_list<CasTexte> cas)
{
    for (const CasTexte& c : cas)
        EXPECT_EQ(operation(u(c.entree)), u(c.attendu)) << c.entree;
}

} // namespace

TEST(ValeursFiche, CalculePrix)
{
    // Only the first price counts ("1.20 € puis 3.40 €" gives 1,20) and a dot becomes a comma.
    // Text with no digits, even a lone euro sign, gives an empty string.
    verifie(Fiches::CalculePrix, {
                                     {"Prix indicatif : 2.99 € le lot", "2,99"},
                                     {"12,50 €", "1250"},
                                     {"12.50 €", "12,50"},
                                     {"€", ""},
                                     {"3.5", "3,5"},
                                     {"1.20 € puis 3.40 €", "1,20"},
                                     {"sans prix", ""},
                                 });
    // Le caractère 128 resté non décodé compte aussi comme signe euro.
    EXPECT_EQ(Fiches::CalculePrix(QStringLiteral("4.10") + QChar(0x80) + QStringLiteral(" 9")),
              QStringLiteral("4,10"));
}

TEST(ValeursFiche, FormateFranc)
{
    // At most two digits survive after the comma, so 19,6144 gives 19,61. Nothing is padded or
    // added: 8,2 stays 8,2 and 7, keeps its trailing comma.
    verifie(Fiches::FormateFranc,
            {{"19,6144", "19,61"}, {"164", "164"}, {"8,2", "8,2"}, {"22,8944", "22,89"}, {"7,", "7,"}});
}

TEST(ValeursFiche, CalculeNumeroFiche)
{
    // Only digits are kept, in order, so "Fiche n° 12-34" gives 1234. Leading zeros stay, and an
    // input without digits yields "0".
    verifie(Fiches::CalculeNumeroFiche,
            {{"pas de chiffre", "0"}, {"", "0"}, {"Fiche n° 12-34", "1234"}, {"007", "007"}});
}

TEST(ValeursFiche, EpureChaine)
{
    // In every case the output is 13 digits grouped 1 + 4×3. Fewer than 13 collected digits give
    // all zeros, and digits past the 13th are dropped. In "12abc3456789012345" the run abc
    // discards 12, leaving exactly 13 digits. In "12ab34567890123" the pair ab does not, so 12
    // joins the 11 that follow.
    verifie(Fiches::EpureChaine, {
                                     {"EAN : 3 245 678 90 12 34", "3 245 678 901 234"},
                                     {"Code 12345", "0 000 000 000 000"},
                                     {"12345678901", "0 000 000 000 000"},
                                     {"1234567890123456", "1 234 567 890 123"},
                                     // trois non-chiffres de suite effacent les chiffres déjà pris
                                     {"12abc3456789012345", "3 456 789 012 345"},
                                     // deux ne suffisent pas
                                     {"12ab34567890123", "1 234 567 890 123"},
                                     {"douze chiffres : 123456789012", "0 000 000 000 000"},
                                 });
}

TEST(ValeursFiche, PrixFrancAuTauxFixe)
{
    const struct
    {
        double euros;
        const char* francs;
    } cas[] = {{3.49, "22,89"}, {0.0, "0"}, {2.5, "16,4"}, {25.0, "164"}, {2.99, "19,61"}, {1.0, "6,56"}};
    for (const auto& c : cas)
        EXPECT_EQ(Fiches::PrixFrancDepuisEuro(c.euros), u(c.francs)) << c.euros;
}

TEST(ValeursFiche, BandeauDePreuve)
{
    // Used both as input and as expected text, because this notice comes back unchanged with the
    // orange colour.
    const char* const modalites =
        "Attention ! Modalités non vérifiées par nos soins. Contrôlez les modalités dans votre magasin !";
    // Each case pairs a proof text with the banner text and colour expected: red for a required
    // proof or a warning, orange for the unchecked-terms notice, and green when the proof is said
    // not to be needed. Extra words around a known fragment still match a rule, and some texts
    // come back rewritten with a trailing space.
    const struct
    {
        const char* preuve;
        const char* texte;
        QColor couleur;
    } cas[] = {
        {"Contrôlez dans votre magasin ! Il semble que non vérifiées",
         "Attention ! Modalités non vérifiées par nos soins. Contrôlez les modalités dans votre magasin ! Il "
         "semble qu'une preuve d'achat spécifique soit nécessaire. ",
         QColor(255, 0, 0)},
        {"Votre achat doit obligatoirement mentionner la marque",
         "Votre achat doit obligatoirement mentionner la marque", QColor(255, 0, 0)},
        {"Produit non porteur de l'offre accepté", "Produit non porteur de l'offre accepté",
         QColor(255, 0, 0)},
        {modalites, modalites, QColor(255, 119, 0)},
        {"Attention ! Preuve d'achat spécifique nécessaire.",
         "Attention ! Preuve d'achat spécifique nécessaire. ", QColor(255, 0, 0)},
        {"Ici : Preuve d'achat spécifique non nécessaire.", "Preuve d'achat spécifique non nécessaire",
         QColor(0, 128, 0)},
        {"Preuve d'achat spécifique indispensable !", "Preuve d'achat spécifique indispensable",
         QColor(255, 0, 0)},
    };
    for (const auto& c : cas) {
        const auto bandeau = Fiches::bandeauPreuve(u(c.preuve));
        // ASSERT ends this test at the first unmatched text, because dereferencing an empty
        // optional below would be undefined.
        ASSERT_TRUE(bandeau.has_value()) << c.preuve;
        EXPECT_EQ(bandeau->texte, u(c.texte)) << c.preuve;
        EXPECT_EQ(bandeau->couleur, c.couleur) << c.preuve;
    }
    // Aucune règle : le bandeau garde ce qu'il montrait (la recherche tient compte de la casse).
    for (const char* preuve :
         {"Aucune preuve d'achat spécifique n'est réclamée.", "", "SPÉCIFIQUE NÉCESSAIRE"})
        EXPECT_FALSE(Fiches::bandeauPreuve(u(preuve)).has_value()) << preuve;
}

TEST(ValeursFiche, ListesDeChoix)
{
    // Order matters here, because later tests pick ChoixPreuve().at(1), the entry saying no
    // specific proof is requested.
    EXPECT_EQ(Fiches::ChoixPreuve(),
              strings({"Attention ! Preuve d'achat spécifique nécessaire.",
                       "Aucune preuve d'achat spécifique n'est réclamée.",
                       "Attention ! Modalités non vérifiées par nos soins. Contrôlez les modalités "
                       "dans votre magasin !"}));
    EXPECT_EQ(Fiches::ChoixTypeOffre(), strings({"1er achat remboursé", "Satisfait ou remboursé",
                                                 "Offre partiellement remboursée", "Bon plan"}));
}

TEST(ValeursFiche, BorneNote)
{
    // Notes are clamped into 1..20: 25 becomes 20, 0 and -3 become 1, and values inside the range
    // are kept.
    const std::pair<int, int> cas[] = {{25, 20}, {0, 1}, {-3, 1}, {20, 20}, {19, 19}, {1, 1}, {10, 10}};
    for (const auto& [note, attendue] : cas)
        EXPECT_EQ(Fiches::BorneNote(note), attendue) << note;
}

namespace {

// Une table de fiches neuve, avec une fiche courante.
struct TableFiches
{
    // Declared first, so it is constructed before the table and destroyed after it.
    TestAppFolder dossier;
    Table fiches{QStringLiteral("produits")};

    // Creates the produits table from its schema and posts one record, leaving a current record in
    // Browse state for the tests to edit.
    TableFiches()
    {
        const TableSchema s = TableSchemas::produits();
        fiches.createTable(s.fields, s.indexes);
        fiches.open();
        fiches.append();
        fiches.setValue(QStringLiteral("NomProduit"), QStringLiteral("Yaourt"));
        fiches.post();
    }
};

} // namespace

TEST(ValeursFiche, NoteBorneeDansLaFiche)
{
    TableFiches t;
    // Values are written into the stored Interet field, so the clamping is checked on the record
    // and not only through BorneNote.
    const std::pair<QVariant, int> cas[] = {{25, 20}, {0, 1}, {-3, 1}, {20, 20}, {7, 7}};
    for (const auto& [note, attendue] : cas) {
        t.fiches.edit();
        t.fiches.setValue(QStringLiteral("Interet"), note);
        t.fiches.post();
        Fiches::borneNoteFiche(t.fiches);
        // After each call the table must be back in Browse, with no edit left pending.
        EXPECT_EQ(t.fiches.state(), Table::State::Browse);
        EXPECT_EQ(t.fiches.value(QStringLiteral("Interet")).toInt(), attendue) << note.toInt();
    }
}

TEST(ValeursFiche, NoteSurTableVideNeCreeRien)
{
    TableFiches t;
    // Deletes the only record, so the call finds no current record and must not append one.
    t.fiches.remove();
    Fiches::borneNoteFiche(t.fiches);
    EXPECT_EQ(t.fiches.recordCount(), 0);
}

TEST(ValeursFiche, TypeOffre)
{
    TableFiches t;
    const struct
    {
        const char* choix;
        const char* tyOffre;
        const char* offre2;
    } cas[] = {
        // chaque choix part d'une fiche « PAR » aux conditions « Conditions »
        {"Satisfait ou remboursé", "SOR", "Donnez vos motifs en :"},
        {"1er achat remboursé", "ODR", "Conditions"},
        {"Offre partiellement remboursée", "PAR", "Conditions"},
        {"Bon plan", "PAR", ""},
    };
    // Each round resets TyOffre and Offre2 inside the same edit, so every choice starts from PAR
    // with Conditions. The choice text lands in Offre1. TyOffre becomes SOR, ODR or PAR, Offre2 is
    // replaced only for the SOR choice, and Bon plan clears Offre2 and leaves TyOffre as it found
    // it.
    for (const auto& c : cas) {
        t.fiches.edit();
        t.fiches.setValue(QStringLiteral("TyOffre"), QStringLiteral("PAR"));
        t.fiches.setValue(QStringLiteral("Offre2"), QStringLiteral("Conditions"));
        Fiches::AppliqueTypeOffre(t.fiches, u(c.choix));
        t.fiches.post();
        EXPECT_EQ(t.fiches.text(QStringLiteral("Offre1")), u(c.choix));
        EXPECT_EQ(t.fiches.text(QStringLiteral("TyOffre")), u(c.tyOffre)) << c.choix;
        EXPECT_EQ(t.fiches.text(QStringLiteral("Offre2")), u(c.offre2)) << c.choix;
    }
}

TEST(ValeursFiche, BonPlanApresSatisfaitGardeSOR)
{
    TableFiches t;
    t.fiches.edit();
    // Both choices are applied in one edit session before a single post, so Bon plan sees the SOR
    // set by the first call.
    Fiches::AppliqueTypeOffre(t.fiches, QStringLiteral("Satisfait ou remboursé"));
    Fiches::AppliqueTypeOffre(t.fiches, QStringLiteral("Bon plan"));
    // Stored as is in Preuve, as checked below.
    Fiches::AppliquePreuve(t.fiches, Fiches::ChoixPreuve().at(1));
    t.fiches.post();
    EXPECT_EQ(t.fiches.text(QStringLiteral("TyOffre")), QStringLiteral("SOR"));
    EXPECT_EQ(t.fiches.text(QStringLiteral("Offre2")), QString());
    EXPECT_EQ(t.fiches.text(QStringLiteral("Offre1")), QStringLiteral("Bon plan"));
    EXPECT_EQ(t.fiches.text(QStringLiteral("Preuve")), Fiches::ChoixPreuve().at(1));
}
