/*
 * Tests Catalogue::CatalogueTables inside a fresh test application folder whose tables subfolder
 * the fixture makes before each test. They cover startup, where OuvreTables creates missing files
 * with their initial rows and older files gain their last field. They also cover the recreation of
 * one deleted table, the unique product-name key, batch copies between tables, searches and
 * totals, and the links table filled from the settings file. Helpers reopen each file through its
 * own Table by path. SHA-256 fingerprints of the folder show when a startup writes nothing.
 */
#include "main/shell/CatalogueTables.h"

#include "common/AppFolder.h"
#include "common/ImplementationSettings.h"
#include "main/shell/TableSchemas.h"
#include "support/AjoutEnregistrement.h"
#include "support/TestAppFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tables du démarrage, avec le nombre de lignes d'une table neuve.
struct TableDemarrage
{
    const char* fichier;
    int lignesInitiales;
};

// Each file startup must create, with its row count when new: liens starts with the two sites from
// the settings, and phrase1 and phrase2 with one sentence each. tableliste.db is absent because
// startup does not create it.
const TableDemarrage kTablesDemarrage[] = {
    {"produits2.db", 0}, {"produits.db", 0},    {"archives.db", 0}, {"memoire.db", 0},   {"liens.dbf", 2},
    {"comptes.db", 0},   {"comptesocas.db", 0}, {"phrase1.db", 1},  {"phrase2.db", 1},   {"visuels3.db", 0},
    {"visuels.db", 0},   {"visuelstemp.db", 0}, {"visuels2.db", 0}, {"rembours3.db", 0},
};

// Builds the path of a catalogue file inside the tables subfolder.
QString chemin(const TestAppFolder& dossier, const char* fichier)
{
    return dossier.path(QStringLiteral("tables/") + QLatin1String(fichier));
}

// Opens its own Table on the file, so the count reflects the file and not the cursor of any
// catalogue instance.
int lignes(const QString& fichier)
{
    Table t(fichier);
    t.open();
    return t.recordCount();
}

// Returns one field's text for each row, in cursor order from first to eof.
QStringList colonne(const QString& fichier, const char* champ)
{
    Table t(fichier);
    t.open();
    QStringList valeurs;
    for (t.first(); !t.eof(); t.next())
        valeurs << t.text(QLatin1String(champ));
    return valeurs;
}

// Empreinte de chaque fichier du dossier tables.
QMap<QString, QByteArray> empreintes(const TestAppFolder& dossier)
{
    QMap<QString, QByteArray> result;
    const QDir tables(dossier.path(QStringLiteral("tables")));
    for (const QString& nom : tables.entryList(QDir::Files)) {
        QFile f(tables.filePath(nom));
        // An unreadable file is reported but still gets the hash of an empty read, so the map
        // keeps one entry per listed file.
        if (!f.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "illisible : " << nom.toStdString();
        result.insert(nom, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return result;
}

// Un démarrage : tables testées, créées au besoin, ouvertes, puis Identif.
void demarre(const TestAppFolder& dossier)
{
    // Same order as a real startup: tables opened or created first, then the three Identif
    // upgrades.
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    c.AjouteChampIdentif();
    c.AjouteChampIdentif2();
    c.AjouteChampIdentif3();
}

void ajouteFiche(Table& t, const QString& nom, const QString& offre = QStringLiteral("Bon plan"))
{
    // Appends a product with only its name and first offer text; the offer defaults to Bon plan.
    ajouteEnregistrement(t, {{Champs::NomProduit, nom}, {Champs::Offre1, offre}});
}

class CatalogueTablesTest : public ::testing::Test
{
protected:
    // OuvreTables writes into tables/, which a fresh test folder does not contain.
    void SetUp() override { QDir().mkpath(dossier.path(QStringLiteral("tables"))); }
    TestAppFolder dossier;
};

} // namespace

TEST_F(CatalogueTablesTest, PremierDemarrageCreeLesTablesVidesSaufLesLignesInitiales)
{
    {
        // Inner scope, so this catalogue is gone before the files are reopened by path below.
        Catalogue::CatalogueTables c(dossier.path());
        c.OuvreTables();
        EXPECT_TRUE(c.TableProduits.isOpen());
        EXPECT_TRUE(c.TableRembours3.isOpen());
        // An empty archives table is left in Insert state, not in Browse.
        EXPECT_EQ(c.TableArchives.state(), Table::State::Insert); // mise en édition d'une table vide
    }

    QStringList attendus;
    for (const TableDemarrage& t : kTablesDemarrage) {
        attendus << QLatin1String(t.fichier);
        EXPECT_EQ(lignes(chemin(dossier, t.fichier)), t.lignesInitiales) << t.fichier;
    }
    // Sorted to match entryList by name; the exact comparison also proves that no other file was
    // created.
    attendus.sort();
    EXPECT_EQ(QDir(dossier.path(QStringLiteral("tables"))).entryList(QDir::Files, QDir::Name), attendus);
    // tableliste.db is made only by CreeTableListe, not by startup.
    EXPECT_FALSE(QFile::exists(dossier.path(QStringLiteral("tables/tableliste.db"))));

    EXPECT_EQ(
        colonne(chemin(dossier, "phrase1.db"), "Phrase1"),
        QStringList{QStringLiteral("Veuillez me rembourser le produit de votre opération promotionnelle :")});
    EXPECT_EQ(colonne(chemin(dossier, "phrase2.db"), "Phrase2"),
              QStringList{QStringLiteral("Ainsi que les frais d'envoi à l'adresse suivante :")});
    const ImplementationSettings reglages(dossier.path());
    // The two links come from the settings in the same folder, names in Libelle and addresses in
    // Lien, site A first.
    EXPECT_EQ(colonne(chemin(dossier, "liens.dbf"), "Libelle"),
              (QStringList{reglages.siteAName(), reglages.siteBName()}));
    EXPECT_EQ(colonne(chemin(dossier, "liens.dbf"), "Lien"),
              (QStringList{reglages.siteAAddress(), reglages.siteBAddress()}));
}

TEST_F(CatalogueTablesTest, StructureLueDansLesFichiersConformeAuCatalogue)
{
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    c.CreeTableListe();
    // CreeTableListe writes under tables/, not at the folder root.
    EXPECT_FALSE(QFile::exists(dossier.path(QStringLiteral("tableliste.db"))));

    const struct
    {
        const char* fichier;
        TableSchema schema;
    } cas[] = {
        {"produits.db", TableSchemas::produits()},   {"archives.db", TableSchemas::archives()},
        {"produits2.db", TableSchemas::produits2()}, {"tableliste.db", TableSchemas::tableliste()},
        {"memoire.db", TableSchemas::memoire()},     {"rembours3.db", TableSchemas::rembours3()},
        {"comptes.db", TableSchemas::comptes()},     {"comptesocas.db", TableSchemas::comptes()},
        {"phrase1.db", TableSchemas::phrase1()},     {"phrase2.db", TableSchemas::phrase2()},
        {"visuels.db", TableSchemas::visuels()},     {"visuels2.db", TableSchemas::visuels()},
        {"visuels3.db", TableSchemas::visuels()},    {"visuelstemp.db", TableSchemas::visuels()},
        {"liens.dbf", TableSchemas::liens()},
    };
    // Each file read back from disk must carry exactly its schema's fields and indexes; the four
    // visuels files share one schema and both comptes files share another.
    for (const auto& [fichier, schema] : cas) {
        const Table t(chemin(dossier, fichier));
        EXPECT_EQ(t.fields(), schema.fields) << fichier;
        EXPECT_EQ(t.indexes(), schema.indexes) << fichier;
    }

    // Quelques points du catalogue, écrits ici en clair.
    const Table produits(chemin(dossier, "produits.db"));
    // Spot checks written out by hand, so a wrong schema cannot pass just by matching itself:
    // produits has 36 fields, with Identif last at index 35.
    const QList<FieldDef> champs = produits.fields();
    ASSERT_EQ(champs.size(), 36);
    EXPECT_EQ(champs[2], (FieldDef{QStringLiteral("NumOrdre"), FieldType::AutoIncrement, 0}));
    EXPECT_EQ(champs[28], (FieldDef{QStringLiteral("GencodDefaut"), FieldType::String, 17}));
    EXPECT_EQ(champs[29], (FieldDef{QStringLiteral("Remarques"), FieldType::Memo, 240}));
    EXPECT_EQ(champs[35], (FieldDef{QStringLiteral("Identif"), FieldType::String, 50}));
    const QStringList champ = {QStringLiteral("NomProduit")};
    EXPECT_EQ(produits.indexes().value(1),
              (IndexDef{QStringLiteral("IdxNomProduit"), champ, false, true, false}));
    const Table liste(chemin(dossier, "tableliste.db"));
    EXPECT_EQ(liste.fields().value(17), (FieldDef{QStringLiteral("PrixFranc"), FieldType::Currency, 0}));
    // Same index name as in produits but with the last flag set, so the two IdxNomProduit
    // definitions differ.
    EXPECT_EQ(liste.indexes().value(1),
              (IndexDef{QStringLiteral("IdxNomProduit"), champ, false, true, true}));
    const Table rembours(chemin(dossier, "rembours3.db"));
    EXPECT_EQ(rembours.indexes().value(3),
              (IndexDef{QStringLiteral("idxCompte"), {QStringLiteral("Nom")}, false, false, true}));
    // produits2 has no index at all.
    EXPECT_TRUE(Table(chemin(dossier, "produits2.db")).indexes().isEmpty());
}

TEST_F(CatalogueTablesTest, TablesAnciennesGagnentIdentifEnDernierEtGardentLeursLignes)
{
    const struct
    {
        const char* fichier;
        TableSchema schema;
    } cas[] = {
        {"produits.db", TableSchemas::produits()},
        {"archives.db", TableSchemas::archives()},
        {"memoire.db", TableSchemas::memoire()},
    };
    for (const auto& [fichier, schema] : cas) {
        Table t(chemin(dossier, fichier));
        // Each old file is the current schema minus its last field, Identif, with the current
        // indexes and two products.
        QList<FieldDef> anciens = schema.fields;
        anciens.removeLast();
        t.createTable(anciens, schema.indexes);
        t.open();
        for (const char* nom : {"Lait", "Café"}) {
            t.append();
            t.setValue(QStringLiteral("NomProduit"), QString::fromUtf8(nom));
            t.post();
        }
    }

    // Startup must add the missing field at the end and keep both rows; the names are sorted
    // because row order is not part of the check.
    demarre(dossier);
    for (const auto& [fichier, schema] : cas) {
        const Table t(chemin(dossier, fichier));
        EXPECT_EQ(t.fields(), schema.fields) << fichier;
        EXPECT_EQ(t.indexes(), schema.indexes) << fichier;
        QStringList noms = colonne(chemin(dossier, fichier), "NomProduit");
        noms.sort();
        EXPECT_EQ(noms, (QStringList{QStringLiteral("Café"), QStringLiteral("Lait")})) << fichier;
    }

    // Un second démarrage trouve tout en place et n'écrit rien.
    const auto avant = empreintes(dossier);
    // The second startup must leave every file byte for byte as it was.
    demarre(dossier);
    EXPECT_EQ(empreintes(dossier), avant);
    EXPECT_EQ(Table(chemin(dossier, "produits.db")).fields().size(), 36);
}

TEST_F(CatalogueTablesTest, UneTableSupprimeeEstRecreeSeuleEtVide)
{
    // Une ligne de plus dans chaque table.
    {
        Catalogue::CatalogueTables c(dossier.path());
        c.OuvreTables();
        // All fourteen catalogue tables, in the same order as kTablesDemarrage.
        Table* tables[] = {&c.TableProduits2, &c.TableProduits, &c.TableArchives,    &c.Memoire,
                           &c.Tableliens,     &c.TableComptes,  &c.TableComptesOcas, &c.TablePhrase1,
                           &c.TablePhrase2,   &c.TableVisuels3, &c.TableVisuels,     &c.TableVisuelsTemp,
                           &c.TableVisuels2,  &c.TableRembours3};
        for (Table* t : tables) {
            t->open();
            const FieldDef premier = t->fields().first();
            t->append();
            // The first field gets 7 if it is an integer and the text x otherwise, so one rule
            // fits every table whatever its field names.
            t->setValue(premier.name,
                        premier.type == FieldType::Integer ? QVariant(7) : QVariant(QStringLiteral("x")));
            t->post();
        }
    }

    // For each table in turn: delete its file and restart. Only that table must come back at its
    // initial rows, while every other table keeps its extra row.
    for (const TableDemarrage& supprimee : kTablesDemarrage) {
        ASSERT_TRUE(QFile::remove(chemin(dossier, supprimee.fichier)));
        demarre(dossier);
        for (const TableDemarrage& t : kTablesDemarrage) {
            // Compares element addresses, not names, to find the table deleted in this round.
            const int attendu = t.lignesInitiales + (&t == &supprimee ? 0 : 1);
            EXPECT_EQ(lignes(chemin(dossier, t.fichier)), attendu)
                << supprimee.fichier << " -> " << t.fichier;
        }
        // Remise de la ligne de plus avant la table suivante.
        Table t(chemin(dossier, supprimee.fichier));
        t.open();
        const FieldDef premier = t.fields().first();
        t.append();
        t.setValue(premier.name,
                   premier.type == FieldType::Integer ? QVariant(7) : QVariant(QStringLiteral("x")));
        t.post();
    }
}

TEST_F(CatalogueTablesTest, LaCleRefuseUnSecondNomProduitSaufDansMemoire)
{
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    c.CreeTableListe();
    // Points the list table at the file made by CreeTableListe, given without extension.
    c.tableliste.setTableName(dossier.path(QStringLiteral("tables/tableliste")));
    c.tableliste.open();

    const struct
    {
        Table* table;
        bool refuse;
    } cas[] = {
        {&c.TableProduits, true},
        {&c.TableArchives, true},
        {&c.tableliste, true},
        {&c.Memoire, false},
    };
    for (const auto& [table, refuse] : cas) {
        // cancel drops any pending insert before appending, such as the one startup leaves on
        // archives.
        table->cancel();
        table->append();
        table->setValue(QStringLiteral("NomProduit"), QStringLiteral("Lait"));
        table->post();
        table->append();
        table->setValue(QStringLiteral("NomProduit"), QStringLiteral("Lait"));
        if (refuse) {
            // The duplicate name is rejected on post with EngineError; cancel then discards the
            // rejected row, leaving one record.
            EXPECT_THROW(table->post(), EngineError) << table->tableName().toStdString();
            table->cancel();
            EXPECT_EQ(table->recordCount(), 1) << table->tableName().toStdString();
        } else {
            // memoire accepts the duplicate name, so both rows are stored.
            table->post();
            EXPECT_EQ(table->recordCount(), 2) << table->tableName().toStdString();
        }
    }
}

TEST_F(CatalogueTablesTest, CopiesGroupeesAjoutEtAjoutRemplacement)
{
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    ajouteFiche(c.TableProduits, QStringLiteral("Café"), QStringLiteral("A"));
    ajouteFiche(c.TableProduits, QStringLiteral("Lait"), QStringLiteral("A"));
    // Locates by name and returns that row's offer, or (absent); a match leaves the table's cursor
    // on the found row.
    const auto offreDe = [](Table& t, const QString& nom) {
        return t.locate(QStringLiteral("NomProduit"), nom) ? t.text(QStringLiteral("Offre1"))
                                                           : QStringLiteral("(absent)");
    };

    // The batch copies act on the current record, so Lait is selected first; each copy returns the
    // number of rows copied.
    ASSERT_TRUE(c.TableProduits.locate(QStringLiteral("NomProduit"), QStringLiteral("Lait")));
    // BatchMove2 copies the current product into produits2 and BatchMove9 copies it into archives,
    // both with offer A.
    EXPECT_EQ(c.BatchMove2(), 1);
    EXPECT_EQ(c.BatchMove9(), 1);
    c.TableProduits.edit();
    c.TableProduits.setValue(QStringLiteral("Offre1"), QStringLiteral("B"));
    c.TableProduits.post();
    EXPECT_EQ(c.BatchMove9(), 1); // la fiche archivée est remplacée
    // Replacing by key keeps archives at one row, now with offer B, while produits2 keeps the copy
    // with A.
    EXPECT_EQ(c.TableArchives.recordCount(), 1);
    EXPECT_EQ(offreDe(c.TableArchives, QStringLiteral("Lait")), QStringLiteral("B"));
    EXPECT_EQ(c.TableProduits2.recordCount(), 1);
    EXPECT_EQ(offreDe(c.TableProduits2, QStringLiteral("Lait")), QStringLiteral("A"));

    // Ajout simple : la clé déjà présente refuse la copie, qui ne laisse rien.
    c.TableProduits2.first();
    // BatchMove3 appends the current produits2 row into produits; Lait already exists there, so
    // the call throws and produits keeps its 2 rows with offer B.
    EXPECT_THROW(c.BatchMove3(), EngineError);
    EXPECT_EQ(c.TableProduits.recordCount(), 2);
    EXPECT_EQ(offreDe(c.TableProduits, QStringLiteral("Lait")), QStringLiteral("B"));

    // offreDe left the cursor on Lait, so this removes it, and the same copy then succeeds with
    // offer A.
    c.TableProduits.remove();
    EXPECT_EQ(c.BatchMove3(), 1);
    EXPECT_EQ(offreDe(c.TableProduits, QStringLiteral("Lait")), QStringLiteral("A"));
    ASSERT_TRUE(c.TableArchives.locate(QStringLiteral("NomProduit"), QStringLiteral("Lait")));
    // BatchMove10 copies the archived Lait back into produits, replacing the row with A by the row
    // with B without adding one.
    EXPECT_EQ(c.BatchMove10(), 1);
    EXPECT_EQ(c.TableProduits.recordCount(), 2);
    EXPECT_EQ(offreDe(c.TableProduits, QStringLiteral("Lait")), QStringLiteral("B"));

    // Visuels : un seul enregistrement vers visuels2, tous vers visuels3.
    for (const char* nom : {"Café", "Lait", "Thé"}) {
        c.TableVisuels.append();
        c.TableVisuels.setValue(QStringLiteral("NomProduit"), QString::fromUtf8(nom));
        c.TableVisuels.post();
    }
    ASSERT_TRUE(c.TableVisuels.locate(QStringLiteral("NomProduit"), QStringLiteral("Thé")));
    // BatchMove5 copies only the current visual, Thé; BatchMove7 copies all three.
    EXPECT_EQ(c.BatchMove5(), 1);
    EXPECT_EQ(colonne(chemin(dossier, "visuels2.db"), "NomProduit"), QStringList{QStringLiteral("Thé")});
    EXPECT_EQ(c.BatchMove7(), 3);
    EXPECT_EQ(lignes(chemin(dossier, "visuels3.db")), 3);
}

TEST_F(CatalogueTablesTest, RecherchesEtTotaux)
{
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    ajouteFiche(c.TableProduits, QStringLiteral("Lait d'amande"), QStringLiteral("Offre bon plan"));
    ajouteFiche(c.TableProduits, QStringLiteral("LAIT entier"));
    ajouteFiche(c.TableProduits, QStringLiteral("Café"));

    // Chaque recherche repart de la première fiche trouvée, où que soit resté le curseur.
    const struct
    {
        const char* texte;
        int trouves;
        const char* premiere;
    } recherches[] = {
        {"", 3, "Café"}, {"lait", 2, "LAIT entier"}, {"d'am", 1, "Lait d'amande"}, {"thé", 0, ""}};
    // Matching ignores case, so lait finds both milk products. last() after each search that finds
    // rows moves the cursor away, and an empty result has recNo -1 and an empty name.
    for (const auto& [texte, trouves, premiere] : recherches) {
        c.RechercheProduits(QString::fromUtf8(texte));
        EXPECT_EQ(c.Query1.recordCount(), trouves) << texte;
        EXPECT_EQ(c.Query1.recNo(), trouves ? 0 : -1) << texte;
        EXPECT_EQ(c.Query1.text(QStringLiteral("NomProduit")), QString::fromUtf8(premiere)) << texte;
        if (trouves)
            c.Query1.last();
    }
    // Archives is empty here, so the search finds nothing.
    c.RechercheArchives(QStringLiteral("lait"));
    EXPECT_EQ(c.Query4.recordCount(), 0);

    // Both Bon plan products are listed, while the one offered as Offre bon plan is left out.
    c.OuvreQueryFiches3();
    QStringList noms;
    for (c.QueryFiches3.first(); !c.QueryFiches3.eof(); c.QueryFiches3.next())
        noms << c.QueryFiches3.text(QStringLiteral("NomProduit"));
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Café"), QStringLiteral("LAIT entier")}));

    // With no repayment rows the total is null, not zero.
    EXPECT_TRUE(c.Query2().isNull());
    Table& r = c.TableRembours3;
    const struct
    {
        const char* nomRembours;
        const char* nom;
        double prevu;
        QVariant reel;
    } rembours[] = {{"R1", "Dupont", 10.5, 10.5}, {"R2", "Martin", 4.25, QVariant()}};
    // Martin's actual amount is a null QVariant, stored as an empty field.
    for (const auto& [nomRembours, nom, prevu, reel] : rembours) {
        r.append();
        r.setValue(QStringLiteral("NomRembours"), QLatin1String(nomRembours));
        r.setValue(QStringLiteral("Nom"), QLatin1String(nom));
        r.setValue(QStringLiteral("MontantPrevu"), prevu);
        r.setValue(QStringLiteral("MontantReel"), reel);
        r.post();
    }
    // Query2 sums MontantPrevu: 10.5 + 4.25 = 14.75. Query3 sums MontantReel, where Martin's empty
    // value adds nothing, giving 10.5.
    EXPECT_DOUBLE_EQ(c.Query2().toDouble(), 14.75);
    EXPECT_DOUBLE_EQ(c.Query3().toDouble(), 10.5);
    // The filter applies to both sums; Martin alone has no actual amount, so Query3 returns null.
    EXPECT_DOUBLE_EQ(c.Query2(QStringLiteral("Nom = 'Martin'")).toDouble(), 4.25);
    EXPECT_TRUE(c.Query3(QStringLiteral("Nom = 'Martin'")).isNull());
}

TEST_F(CatalogueTablesTest, InitialiseliensVideLaTableEtPrendLesSitesDuFichierDeReglages)
{
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    // This extra row must not survive Initialiseliens.
    c.Tableliens.append();
    c.Tableliens.setValue(QStringLiteral("Libelle"), QStringLiteral("Perso"));
    c.Tableliens.post();

    // Fichier écrit sous une autre casse que son nom de catalogue.
    const QString params = AppFolder::findCaseInsensitive(dossier.path(), QStringLiteral("params"));
    QDir().mkpath(params);
    QFile ini(params + QStringLiteral("/KALVO.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Section and key names differ in case between the two sites, and both sites are expected to
    // be read.
    ini.write("[SiteA]\nName=Site un\nAddress=http://127.0.0.1:1/a\n"
              "[siteb]\nname=Site deux\naddress=http://127.0.0.1:1/b\n");
    ini.close();

    // Afterwards the extra row is gone and the table holds exactly the two sites, A then B.
    c.Initialiseliens();
    EXPECT_EQ(colonne(chemin(dossier, "liens.dbf"), "Libelle"),
              (QStringList{QStringLiteral("Site un"), QStringLiteral("Site deux")}));
    EXPECT_EQ(colonne(chemin(dossier, "liens.dbf"), "Lien"),
              (QStringList{QStringLiteral("http://127.0.0.1:1/a"), QStringLiteral("http://127.0.0.1:1/b")}));
}

// Chaque création appelée sur une table qui existe la garde telle quelle, sauf liens, repartie de
// ses liens initiaux ; seules les tables ouvertes après leur création le sont.
TEST_F(CatalogueTablesTest, UneCreationGardeLaTableExistanteSaufLiens)
{
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    // One row per create method: the table it targets, a pointer to the member to call, the row
    // count expected afterwards and whether the table should then be open.
    struct Cas
    {
        const char* nom;
        Table& table;
        void (Catalogue::CatalogueTables::*cree)();
        int lignesApres; // la ligne de plus comprise
        bool ouverte;
    };
    const Cas cas[] = {
        {"produits", c.TableProduits, &Catalogue::CatalogueTables::CreeTableProduits, 1, false},
        {"archives", c.TableArchives, &Catalogue::CatalogueTables::CreeTableArchives, 1, false},
        {"produits2", c.TableProduits2, &Catalogue::CatalogueTables::CreeTableProduits2, 1, false},
        {"memoire", c.Memoire, &Catalogue::CatalogueTables::CreeTableMemoire, 1, false},
        {"comptes", c.TableComptes, &Catalogue::CatalogueTables::CreeTableComptes, 1, false},
        {"comptesocas", c.TableComptesOcas, &Catalogue::CatalogueTables::CreeTableComptesOcas, 1, false},
        {"phrase1", c.TablePhrase1, &Catalogue::CatalogueTables::CreeTablePhrase1, 2, true},
        {"phrase2", c.TablePhrase2, &Catalogue::CatalogueTables::CreeTablePhrase2, 2, true},
        {"rembours3", c.TableRembours3, &Catalogue::CatalogueTables::creetablerembours3, 1, false},
        {"visuels", c.TableVisuels, &Catalogue::CatalogueTables::CreeTableVisuels, 1, true},
        {"visuels2", c.TableVisuels2, &Catalogue::CatalogueTables::CreeTableVisuels2, 1, true},
        {"visuels3", c.TableVisuels3, &Catalogue::CatalogueTables::CreeTableVisuels3, 1, true},
        {"visuelstemp", c.TableVisuelsTemp, &Catalogue::CatalogueTables::CreeTableVisuelsTemp, 1, true},
        {"liens", c.Tableliens, &Catalogue::CatalogueTables::CreeTableLiens, 2, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        // Adds one row the same way as the deletion test, and lignesApres counts it.
        k.table.open();
        const FieldDef premier = k.table.fields().first();
        k.table.append();
        k.table.setValue(premier.name,
                         premier.type == FieldType::Integer ? QVariant(7) : QVariant(QStringLiteral("x")));
        k.table.post();
        const QString fichier = k.table.filePath();

        (c.*k.cree)();
        EXPECT_EQ(k.table.isOpen(), k.ouverte);
        // The table must still point at the same file.
        EXPECT_EQ(k.table.filePath(), fichier);
        EXPECT_EQ(lignes(fichier), k.lignesApres);
    }
    // liens ends with the two sites from the settings and without the extra row.
    const ImplementationSettings reglages(dossier.path());
    EXPECT_EQ(colonne(chemin(dossier, "liens.dbf"), "Libelle"),
              (QStringList{reglages.siteAName(), reglages.siteBName()}));
}

// Un fichier de visuels fait avant l'index par numéro de produit le reçoit à l'ouverture des
// tables, en gardant ses lignes ; le visuel d'une fiche se retrouve par ce numéro.
TEST_F(CatalogueTablesTest, VisuelsAnciensGagnentLIndexParNumeroDeProduit)
{
    const TableSchema schema = TableSchemas::visuels();
    const QString fichier = chemin(dossier, "visuels.db");
    {
        Table t(fichier);
        // Builds an old visuels file with only the first index of the current schema and one
        // product.
        t.createTable(schema.fields, {schema.indexes.first()});
        t.open();
        ajouteEnregistrement(t, {{Champs::NomProduit, QStringLiteral("Thé vert")},
                                 {Champs::NumProduit, QStringLiteral("fm12")}});
        ASSERT_EQ(t.indexes().size(), 1);
    }

    {
        Catalogue::CatalogueTables c(dossier.path());
        c.OuvreTables();
        // Opening the tables adds the missing index while the catalogue is open, and the row is
        // still there.
        EXPECT_EQ(c.TableVisuels.indexes(), schema.indexes);
        // The lookup by product number ignores case: the stored fm12 is found as FM12.
        ASSERT_TRUE(
            c.TableVisuels.locate(Champs::NumProduit, QStringLiteral("FM12"), {.caseInsensitive = true}));
        EXPECT_EQ(c.TableVisuels.text(Champs::NomProduit), QStringLiteral("Thé vert"));
    }
    // Read back after the catalogue is gone, the file itself keeps the full index list and its
    // single row.
    EXPECT_EQ(Table(fichier).indexes(), schema.indexes);
    EXPECT_EQ(lignes(fichier), 1);
}
