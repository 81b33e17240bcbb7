/*
 * Checks the list helpers in Listes: the pure functions that count pages, build the count texts,
 * normalise a typed rayon and build a filter expression, then the table-backed steps on real test
 * tables. For the table tests, the fixture opens the catalogue tables and the list table in a
 * fresh folder. Products are added to TableProduits, then QueryFiches3 is opened so it sees them.
 * After that, lisCandidates reads the candidate columns, genereListe copies the checked rows into
 * tableliste, and filtreListe or gardeEnseigne narrows that table.
 */
#include "main/lists/MiniFiches.h"

#include "main/shell/ChampsTables.h"
#include "main/shell/Table.h"
#include "support/AjoutEnregistrement.h"
#include "support/TablesDeTest.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

// The cases pin the page rule at seven fiches a page: 7 gives 1 page, 8 gives 2, 14 gives 2 and 15
// gives 3, while 0 gives 0. The expected texts must match exactly, including the singular "page"
// and the trailing space after "pages".
TEST(MiniFiches, ComptesEtPagesDeLaListe)
{
    // One case: n is the fiche count, pages the expected page count and miniFiches the exact
    // expected count line.
    const struct
    {
        int n;
        int pages;
        const char* miniFiches;
    } cas[] = {
        {0, 0, "Nb produits :   0          0 page"},     {1, 1, "Nb produits :   1          1 page"},
        {7, 1, "Nb produits :   7          1 page"},     {8, 2, "Nb produits :   8          2 pages "},
        {9, 2, "Nb produits :   9          2 pages "},   {14, 2, "Nb produits :   14          2 pages "},
        {15, 3, "Nb produits :   15          3 pages "},
    };
    for (const auto& c : cas) {
        // Streaming c.n into each expectation names the failing count in the test output.
        EXPECT_EQ(Listes::pagesListe(c.n), c.pages) << c.n;
        EXPECT_EQ(Listes::texteCompteMiniFiches(c.n), QString::fromUtf8(c.miniFiches)) << c.n;
        // The personal list text carries no page part, only the count appended after the label.
        EXPECT_EQ(Listes::texteCompteListePerso(c.n),
                  QStringLiteral("Nb produits : ") + QString::number(c.n));
    }
}

// The head word "rayon" is dropped in any case and the rest is lower-cased, so "RAYON Frais" gives
// "frais" and a bare "rayon" gives an empty string. The cases with words that merely contain the
// head word fix the exact matching rule.
TEST(MiniFiches, RayonTapeAvecOuSansSonMotDeTete)
{
    const std::pair<const char*, const char*> cas[] = {
        {"Frais", "frais"}, {"rayon frais", "frais"}, {"RAYON Frais", "frais"}, {"rayon", ""},
        {"Rayons", ""},     {"crayons", "s"},         {"épicerie", "épicerie"}, {"Rayon d'été", "d'été"},
    };
    for (const auto& [saisie, attendu] : cas)
        EXPECT_EQ(Listes::normaliseRayon(QString::fromUtf8(saisie)), QString::fromUtf8(attendu)) << saisie;
}

// The expected strings fix the filter syntax: conditions come in the order date, note, rayon and
// are joined by " and ". The date is written dd/MM/yyyy, a note needs both the box checked and a
// value, and the rayon is normalised, rewritten as "Rayon <name>*" and has its apostrophes
// doubled.
TEST(MiniFiches, ExpressionDuFiltre)
{
    using C = Listes::CriteresListe;
    // Worked example: QDate(2027, 1, 5) becomes '05/01/2027', and "l'été" becomes 'Rayon l''été*'.
    const std::pair<C, const char*> cas[] = {
        {C{}, ""},
        {C{.dateLimiteAvant = QDate(2027, 1, 5)}, "DateLimite < '05/01/2027'"},
        {C{.noteCochee = true, .noteSuperieureA = QStringLiteral("3")}, "Interet > '3'"},
        // Case cochée sans note : aucune condition.
        {C{.noteCochee = true}, ""},
        {C{.noteSuperieureA = QStringLiteral("3")}, ""},
        {C{.rayon = QStringLiteral("rayon Frais")}, "Rayon = 'Rayon frais*'"},
        {C{.rayon = QStringLiteral("FRAIS")}, "Rayon = 'Rayon frais*'"},
        {C{.rayon = QStringLiteral("l'été")}, "Rayon = 'Rayon l''été*'"},
        {C{.dateLimiteAvant = QDate(2027, 1, 5),
           .noteCochee = true,
           .noteSuperieureA = QStringLiteral("2"),
           .rayon = QStringLiteral("Bio")},
         "DateLimite < '05/01/2027' and Interet > '2' and Rayon = 'Rayon bio*'"},
    };
    for (const auto& [criteres, attendu] : cas)
        EXPECT_EQ(Listes::filtreListe(criteres), QString::fromUtf8(attendu)) << attendu;
}

// Members are destroyed in reverse order, so tables is released before dossier, and the table
// files live in dossier.
class ListeDeFiches : public ::testing::Test
{
protected:
    // The catalogue and list tables must both be open before ajoute or genereListe can write to
    // them.
    void SetUp() override
    {
        tables = ouvreTables(dossier);
        ouvreTableListe(*tables);
    }
    // Every product gets the same date limit, price and gencod, so the tests can check how these
    // fields are converted when copied to the list. Rayon, enseigne and note are left empty unless
    // given.
    void ajoute(const QString& nom, const QString& offre, const QString& rayon = {},
                const QString& enseigne = {}, const QVariant& note = {})
    {
        ajouteEnregistrement(tables->TableProduits,
                             {{Champs::NomProduit, nom},
                              {Champs::Offre1, offre},
                              {Champs::Rayon, rayon},
                              {Champs::Enseigne, enseigne},
                              {Champs::Interet, note},
                              {Champs::DateLimite, QStringLiteral("31/01/2027")},
                              {Champs::PrixFranc, QStringLiteral("13,12")},
                              {Champs::GencodDefaut, QStringLiteral("3 017 620 422 003")}});
    }
    // Walks the table from first to eof under its current filter, so the cursor ends past the last
    // row.
    QStringList noms(Table& t)
    {
        QStringList n;
        for (t.first(); !t.eof(); t.next())
            n << t.text(Champs::NomProduit);
        return n;
    }

    TestAppFolder dossier;
    // Owned here so each test gets its own set of tables, opened in SetUp.
    std::unique_ptr<Catalogue::CatalogueTables> tables;
};

// An offer mentioning "bon plan" is left out of the candidates; the other rows keep insertion
// order. Missing optional fields read back as empty strings, and note 4 reads as "4".
TEST_F(ListeDeFiches, LesBonsPlansNeSontJamaisCandidats)
{
    ajoute(QStringLiteral("Café"), QStringLiteral("Offre de remboursement"), QStringLiteral("Rayon épicerie"),
           QStringLiteral("Carrefour"), 4);
    ajoute(QStringLiteral("Bière"), QStringLiteral("Offre bon plan"));
    ajoute(QStringLiteral("Savon"), QStringLiteral("Offre satisfait ou remboursé"));
    // Opened only after the inserts, so the query includes them.
    tables->OuvreQueryFiches3();
    const Listes::LignesCandidates l = Listes::lisCandidates(tables->QueryFiches3);
    EXPECT_EQ(l.noms, strings({"Café", "Savon"}));
    EXPECT_EQ(l.rayons, strings({"Rayon épicerie", ""}));
    EXPECT_EQ(l.datesLimites, strings({"31/01/2027", "31/01/2027"}));
    EXPECT_EQ(l.interets, strings({"4", ""}));
    EXPECT_EQ(l.enseignes, strings({"Carrefour", ""}));
}

// The pre-existing row "Ancienne" must be gone afterwards, which shows genereListe replaces the
// list content rather than appending to it. Its return value is the number of rows copied.
TEST_F(ListeDeFiches, SeptCocheesSurDixDansLOrdreDeLaRequete)
{
    for (int i = 0; i < 10; ++i)
        ajoute(QStringLiteral("Produit %1").arg(i), QStringLiteral("ODR"));
    tables->OuvreQueryFiches3();
    QList<bool> cochees(10, true);
    // Unchecking indexes 1, 4 and 9 of the ten leaves seven rows.
    cochees[1] = cochees[4] = cochees[9] = false;
    ajouteEnregistrement(tables->tableliste, {{Champs::NomProduit, QStringLiteral("Ancienne")}});
    EXPECT_EQ(Listes::genereListe(tables->QueryFiches3, tables->tableliste, cochees), 7);
    EXPECT_EQ(noms(tables->tableliste), strings({"Produit 0", "Produit 2", "Produit 3", "Produit 5",
                                                 "Produit 6", "Produit 7", "Produit 8"}));
    Table& liste = tables->tableliste;
    liste.first();
    // Conversions on copy: the text "13,12" with a comma becomes 13.12, the spaces are removed
    // from the gencod, and the date limit text is kept as is.
    EXPECT_EQ(liste.value(Champs::PrixFranc).toDouble(), 13.12);
    EXPECT_EQ(liste.text(Champs::GencodDefaut), QStringLiteral("3017620422003"));
    EXPECT_EQ(liste.text(Champs::DateLimite), QStringLiteral("31/01/2027"));
    // Seven rows fit on one page.
    EXPECT_EQ(Listes::pagesListe(liste.recordCount()), 1);
}

// The rayon filter is a case-insensitive prefix match on "Rayon <name>", so "RAYON FRAIS et
// surgelés" matches but a bare "Frais" does not. The note comparison is strict, so note 5 is
// excluded by "> 5". All dates are 31/01/2027, and "before 01/02/2027" keeps all four, so the
// comparison is made on dates: as text, '31/01/2027' would sort after '01/02/2027'.
TEST_F(ListeDeFiches, FiltresSurLaListe)
{
    ajoute(QStringLiteral("A"), QStringLiteral("ODR"), QStringLiteral("Rayon Frais"), {}, 2);
    ajoute(QStringLiteral("B"), QStringLiteral("ODR"), QStringLiteral("RAYON FRAIS et surgelés"), {}, 5);
    ajoute(QStringLiteral("C"), QStringLiteral("ODR"), QStringLiteral("Rayon épicerie"), {}, 8);
    ajoute(QStringLiteral("D"), QStringLiteral("ODR"), QStringLiteral("Frais"), {}, 9);
    tables->OuvreQueryFiches3();
    Table& liste = tables->tableliste;
    // All four rows are checked, so the list holds A to D before any filter is applied.
    Listes::genereListe(tables->QueryFiches3, liste, QList<bool>(4, true));
    using C = Listes::CriteresListe;
    const std::pair<C, QStringList> cas[] = {
        {C{.rayon = QStringLiteral("frais")}, strings({"A", "B"})},
        {C{.rayon = QStringLiteral("Rayon FRAIS")}, strings({"A", "B"})},
        {C{.noteCochee = true, .noteSuperieureA = QStringLiteral("5")}, strings({"C", "D"})},
        {C{.noteCochee = true, .rayon = QStringLiteral("frais")}, strings({"A", "B"})},
        {C{.dateLimiteAvant = QDate(2027, 1, 31)}, {}},
        {C{.dateLimiteAvant = QDate(2027, 2, 1)}, strings({"A", "B", "C", "D"})},
    };
    for (const auto& [criteres, attendu] : cas) {
        // Each case replaces the previous filter; setFiltered(true) makes it take effect before
        // noms reads the rows.
        liste.setFilter(Listes::filtreListe(criteres));
        liste.setFiltered(true);
        EXPECT_EQ(noms(liste), attendu) << Listes::filtreListe(criteres).toStdString();
    }
}

// gardeEnseigne deletes every row whose enseigne does not contain the text, ignoring case, and
// returns the number deleted. An empty text keeps everything, including D, which has no enseigne.
TEST_F(ListeDeFiches, SelectionParEnseigneSupprimeLesAutres)
{
    ajoute(QStringLiteral("A"), QStringLiteral("ODR"), {}, QStringLiteral("Carrefour, Auchan"));
    ajoute(QStringLiteral("B"), QStringLiteral("ODR"), {}, QStringLiteral("Leclerc"));
    ajoute(QStringLiteral("C"), QStringLiteral("ODR"), {}, QStringLiteral("carrefour market"));
    ajoute(QStringLiteral("D"), QStringLiteral("ODR"));
    tables->OuvreQueryFiches3();
    const std::pair<const char*, QStringList> cas[] = {
        {"", strings({"A", "B", "C", "D"})},
        {"CARREfour", strings({"A", "C"})},
        {"auchan", strings({"A"})},
        {"Intermarché", {}},
    };
    for (const auto& [texte, attendu] : cas) {
        // The list is rebuilt for each case because the deletions of the previous case are
        // permanent.
        Listes::genereListe(tables->QueryFiches3, tables->tableliste, QList<bool>(4, true));
        // With four rows in the list, the deleted count is 4 minus the number kept.
        EXPECT_EQ(Listes::gardeEnseigne(tables->tableliste, QString::fromUtf8(texte)), 4 - attendu.size());
        EXPECT_EQ(noms(tables->tableliste), attendu) << texte;
        // Les suppressions sont réelles : le fichier ne garde que les fiches retenues.
        Table fichier(QStringLiteral("tables/tableliste"));
        fichier.open();
        EXPECT_EQ(fichier.recordCount(), attendu.size());
    }
}

} // namespace
