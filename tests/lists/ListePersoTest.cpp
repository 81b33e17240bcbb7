/*
 * Tests saving and reading back the user's column choice, and two list outputs built from
 * tableliste: a spreadsheet made by ClasseurListe and a text document made by DocumentListe. The
 * fixture opens the test tables and the list table, then adds three products that differ in shelf,
 * price and proof wording. This lets each test compare how missing values and proof text come out.
 * kJour is passed to both outputs and appears in their title, and each product's limit date is
 * kJour plus ten days.
 */
#include "main/lists/ListePerso.h"

#include "main/shell/CatalogueTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Listes;

namespace {

const QDate kJour(2024, 6, 20);
// Site address passed to the spreadsheet; it appears twice in the first row.
const QString kAdresse = QStringLiteral("http://site.exemple");

// Cases cochées par leur numéro de ligne dans le fichier (0 : le nom).
ChoixColonnes choix(std::initializer_list<int> cochees)
{
    // c{} value-initialises the array, so every column not listed stays false.
    ChoixColonnes c{};
    for (int i : cochees)
        c[size_t(i)] = true;
    return c;
}
// Positions in ChoixColonnes, which are also line numbers in the selection file; index 10 is not
// used by these tests.
constexpr int kNom = 0, kType = 1, kPreuve = 2, kDateFiche = 3, kRayon = 4, kEnseigne = 5, kPrix = 6,
              kNote = 7, kReste = 8, kDateLimite = 9, kGencod1 = 11;

class ListePersoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tables = ouvreTables(dossier);
        ouvreTableListe(*tables);
        ajoute(QStringLiteral("Café"), QStringLiteral("Rayon café"), 3.5,
               QStringLiteral("Aucune preuve d'achat spécifique n'est réclamée."));
        // Dentifrice has no shelf and a null price, to exercise empty cells.
        ajoute(QStringLiteral("Dentifrice"), QString(), QVariant(),
               QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire."));
        ajoute(QStringLiteral("Eau"), QStringLiteral("Rayon boissons"), 0.99, QStringLiteral("Ticket"));
    }
    void ajoute(const QString& nom, const QString& rayon, const QVariant& prix, const QString& preuve)
    {
        ajouteEnregistrement(tables->tableliste, {{Champs::NomProduit, nom},
                                                  {Champs::Rayon, rayon},
                                                  {Champs::PrixEuro, prix},
                                                  {Champs::Preuve, preuve},
                                                  {Champs::TyOffre, QStringLiteral("ODR")},
                                                  {Champs::Cree, QStringLiteral("01/06/2024")},
                                                  {Champs::Enseigne, QStringLiteral("Carrefour")},
                                                  {Champs::Interet, 7},
                                                  {Champs::Reste, 2},
                                                  {Champs::DateLimite, kJour.addDays(10)},
                                                  {Champs::Gencod1, QStringLiteral("3 017 620 422 003")}});
    }

    TestAppFolder dossier;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
};

TEST_F(ListePersoTest, LeChoixEnregistreSeRelitTelQuel)
{
    EXPECT_FALSE(LisSelection(dossier.path()).has_value());
    const ChoixColonnes c = choix({kDateFiche, kDateLimite});
    EcritSelection(dossier.path(), c);
    EXPECT_EQ(LisSelection(dossier.path()), c);
    EXPECT_EQ(
        contenu(dossier.path(kFichierSelection)),
        QByteArray(
            "non\r\nnon\r\nnon\r\noui\r\nnon\r\nnon\r\nnon\r\nnon\r\nnon\r\noui\r\nnon\r\nnon\r\nnon\r\n"
            "non\r\nnon\r\n"));
}

// For each choice, writes the spreadsheet and reads it back. There must be six rows: a title row
// with the date and site address, and three product rows from the fourth row on.
TEST_F(ListePersoTest, ClasseurAvecLesColonnesChoisies)
{
    struct Cas
    {
        ChoixColonnes choix;
        QList<QVariantList> lignes; // à partir de la quatrième
    };
    // Prices use a decimal comma, and a null price gives "0 €". Choosing only the shelf leaves
    // Dentifrice's row empty. Columns do not follow index order: the note 7 comes after the
    // gencod.
    const Cas cas[] = {
        {choix({kNom, kRayon, kPrix}),
         {{QStringLiteral("Café"), QStringLiteral("Rayon café"), QStringLiteral("3,50")},
          {QStringLiteral("Dentifrice"), QVariant(), QStringLiteral("0 €")},
          {QStringLiteral("Eau"), QStringLiteral("Rayon boissons"), QStringLiteral("0,99")}}},
        {choix({kRayon}),
         {{QVariant(), QStringLiteral("Rayon café")}, {}, {QVariant(), QStringLiteral("Rayon boissons")}}},
        {choix({kPreuve, kNote, kGencod1}),
         {{QVariant(), QStringLiteral("Aucune preuve d'achat spécifique n'est réclamée."),
           QStringLiteral("3 017 620 422 003"), QStringLiteral("7")},
          {QVariant(), QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire."),
           QStringLiteral("3 017 620 422 003"), QStringLiteral("7")},
          {QVariant(), QStringLiteral("Ticket"), QStringLiteral("3 017 620 422 003"), QStringLiteral("7")}}},
    };
    for (const Cas& c : cas) {
        const QString chemin = dossier.path(kClasseurListe);
        Classeurs::EnregistreXls(ClasseurListe(tables->tableliste, c.choix, kJour, kAdresse), chemin);
        const QList<Classeurs::Ligne> lignes = Classeurs::LitXls(chemin).feuilles.first().lignes;
        ASSERT_EQ(lignes.size(), 6);
        EXPECT_EQ(lignes.at(0),
                  (QVariantList{QStringLiteral("Ma liste du  20/06/2024"), kAdresse, kAdresse}));
        EXPECT_EQ(lignes.mid(3), c.lignes);
    }
}

// Each product gives a line starting with two spaces, followed by a line of just two spaces.
// Fields are joined by two spaces, and a missing shelf leaves an empty field. The price gets "€"
// but stays empty when null. The proof text becomes preuve=NON, OUI or "à vérifier".
TEST_F(ListePersoTest, ListeTexteDansLOrdreDeSortie)
{
    QTextDocument document;
    DocumentListe(document, tables->tableliste,
                  choix({kNom, kType, kPreuve, kRayon, kPrix, kEnseigne, kNote, kReste, kDateLimite}), kJour);
    QStringList p;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        p << b.text();
    const QString b2 = QStringLiteral("  ");
    // Common tail of each line: shop, interest, remaining count, and limit date (kJour plus ten
    // days).
    const QString fin = b2 + QStringLiteral("Carrefour") + b2 + QStringLiteral("7") + b2 +
                        QStringLiteral("2") + b2 + QStringLiteral("30/06/2024");
    const QStringList attendu{QStringLiteral("Ma liste du  20/06/2024"),
                              b2,
                              b2 + QStringLiteral("Café  Rayon café  ODR  preuve=NON  3,50€") + fin,
                              b2,
                              b2 + QStringLiteral("Dentifrice    ODR  preuve=OUI  ") + fin,
                              b2,
                              b2 + QStringLiteral("Eau  Rayon boissons  ODR  preuve=à vérifier  0,99€") + fin,
                              b2};
    // Joining with '|' shows the whole text on failure.
    EXPECT_EQ(p.join(QLatin1Char('|')).toStdString(), attendu.join(QLatin1Char('|')).toStdString());
    // Only the title is bold, and its block has a text indent and right margin of 10.
    EXPECT_EQ(document.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_NE(document.begin().next().next().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(document.begin().blockFormat().textIndent(), 10);
    EXPECT_EQ(document.begin().blockFormat().rightMargin(), 10);
}

} // namespace
