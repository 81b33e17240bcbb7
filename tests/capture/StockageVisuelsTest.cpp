/*
 * Checks how product visuals are stored in the catalogue's visual table and how a product record
 * is found and made current. The fixture opens the catalogue tables in a test app folder.
 * ajouteVisuel inserts raw rows, and visuels reads every row back as name, number and bytes, so
 * each test can compare the whole table after RangeVisuel. A last test checks that a pasted QImage
 * becomes JPEG bytes that decode back to the same size and colour.
 */
#include "main/capture/StockageVisuels.h"

#include "ImagesDeTest.h"
#include "main/shell/ChampsTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Capture;

namespace {

class StockageVisuelsTest : public ::testing::Test
{
protected:
    // Inserts a row directly, without RangeVisuel, to set up the state a test starts from.
    void ajouteVisuel(const QString& nom, const QString& numero, const QByteArray& image)
    {
        ajouteEnregistrement(
            tables->TableVisuels,
            {{Champs::NomProduit, nom}, {Champs::NumProduit, numero}, {Champs::VisuelProduit, image}});
    }
    // Les visuels du fichier : nom, numéro, octets.
    QList<QVariantList> visuels()
    {
        Table& t = tables->TableVisuels;
        QList<QVariantList> lignes;
        // Walks the table from first to eof, so expected lists must follow the table's own row
        // order.
        for (t.first(); !t.eof(); t.next())
            lignes << QVariantList{t.text(QStringLiteral("NomProduit")), t.text(QStringLiteral("NumProduit")),
                                   t.value(QStringLiteral("VisuelProduit")).toByteArray()};
        return lignes;
    }

    TestAppFolder dossier;
    // Members initialise in declaration order, so dossier exists before ouvreTables uses it.
    std::unique_ptr<Catalogue::CatalogueTables> tables = ouvreTables(dossier);
};

} // namespace

TEST_F(StockageVisuelsTest, UnVisuelParNomDeProduitSansEgardALaCasse)
{
    ajouteVisuel(QStringLiteral("YAOURT NATURE"), QStringLiteral("111"), "ancien");
    ajouteVisuel(QStringLiteral("Café"), QStringLiteral("222"), "autre");
    // The stored name differs only in case, so that row is replaced: name, number and image are
    // all the new ones, and the Café row is untouched.
    RangeVisuel(*tables, {QStringLiteral("Yaourt nature"), QStringLiteral("4321")}, "nouveau");
    const QList<QVariantList> attendus = {
        {QStringLiteral("Café"), QStringLiteral("222"), QByteArray("autre")},
        {QStringLiteral("Yaourt nature"), QStringLiteral("4321"), QByteArray("nouveau")},
    };
    EXPECT_EQ(visuels(), attendus);
}

TEST_F(StockageVisuelsTest, UnVisuelSansNomNEstRetireQuALaDemande)
{
    ajouteVisuel(QString(), QStringLiteral("9"), "orphelin");
    ajouteVisuel(QStringLiteral("Café"), QStringLiteral("222"), "autre");
    // Without the fourth argument the unnamed row survives, so three rows remain.
    RangeVisuel(*tables, {QStringLiteral("Thé"), QStringLiteral("1")}, "the");
    EXPECT_EQ(visuels().size(), 3);
    // With true, the unnamed row is removed as the new visual is stored.
    RangeVisuel(*tables, {QStringLiteral("Sucre"), QStringLiteral("2")}, "sucre", true);
    const QList<QVariantList> attendus = {
        {QStringLiteral("Café"), QStringLiteral("222"), QByteArray("autre")},
        {QStringLiteral("Sucre"), QStringLiteral("2"), QByteArray("sucre")},
        {QStringLiteral("Thé"), QStringLiteral("1"), QByteArray("the")},
    };
    EXPECT_EQ(visuels(), attendus);
}

TEST_F(StockageVisuelsTest, UnRangementRefuseLaisseLAncienVisuel)
{
    ajouteVisuel(QStringLiteral("Yaourt"), QStringLiteral("111"), "ancien");
    // The table is closed before a raw SQLite handle adds a trigger on donnees that aborts every
    // insert.
    tables->TableVisuels.close();
    // Le fichier refuse tout nouvel enregistrement, comme un disque qui n'en veut plus.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(tables->TableVisuels.filePath().toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db, "CREATE TRIGGER refus BEFORE INSERT ON donnees BEGIN SELECT RAISE(ABORT, 'refus'); END",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // RangeVisuel must throw EngineError, and the same-name row it would have replaced is still
    // there, so its removal is not kept when the insert fails.
    EXPECT_THROW(RangeVisuel(*tables, {QStringLiteral("yaourt"), QStringLiteral("9")}, "nouveau"),
                 EngineError);
    const QList<QVariantList> attendus = {
        {QStringLiteral("Yaourt"), QStringLiteral("111"), QByteArray("ancien")}};
    EXPECT_EQ(visuels(), attendus);
}

TEST_F(StockageVisuelsTest, IdentiteDeLaFicheCouranteEtRechercheDUneFiche)
{
    // An empty products table yields an empty identity.
    EXPECT_EQ(IdentiteFicheCourante(*tables).nom, QString());
    ajouteEnregistrement(tables->TableProduits, {{Champs::NomProduit, QStringLiteral("Biscuits")},
                                                 {Champs::NumProduit, QStringLiteral("77")}});
    ajouteEnregistrement(tables->TableProduits, {{Champs::NomProduit, QStringLiteral("Confiture")},
                                                 {Champs::NumProduit, QStringLiteral("88")}});
    // TrouveFiche matches the whole name whatever its case and makes that record current, which
    // IdentiteFicheCourante then reads.
    ASSERT_TRUE(TrouveFiche(*tables, QStringLiteral("BISCUITS")));
    const IdentiteFiche fiche = IdentiteFicheCourante(*tables);
    EXPECT_EQ(fiche.nom, QStringLiteral("Biscuits"));
    EXPECT_EQ(fiche.numero, QStringLiteral("77"));
    // A prefix of a name does not match, and neither does an empty name.
    EXPECT_FALSE(TrouveFiche(*tables, QStringLiteral("Biscuit")));
    EXPECT_FALSE(TrouveFiche(*tables, QString()));
}

TEST(OctetsVisuelTest, UneImageColleeSeRangeEnJpegRelisible)
{
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    const QByteArray octets = OctetsVisuel(image);
    // FF D8 is the JPEG start-of-image marker; the colour is compared with procheDe because JPEG
    // compression is lossy.
    EXPECT_TRUE(octets.startsWith("\xFF\xD8"));
    QImage relue;
    ASSERT_TRUE(relue.loadFromData(octets));
    EXPECT_EQ(relue.size(), QSize(30, 20));
    EXPECT_TRUE(procheDe(milieu(relue), QColor(200, 40, 40)));
    // A null image gives empty bytes.
    EXPECT_TRUE(OctetsVisuel(QImage()).isEmpty());
}
