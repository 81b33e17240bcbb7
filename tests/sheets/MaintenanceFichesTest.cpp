/*
 * Exercises the sheet-maintenance functions of Fiches against real catalogue tables opened in a
 * test application folder. The areas covered are: deleting and restoring a sheet through the
 * one-sheet buffer tables TableProduits2 and TableVisuels2, archiving, purging expired sheets,
 * finishing a killed purge, manual sheets, and literal search. CatalogueDeTest opens the tables
 * for one test and offers helpers to insert rows, move the cursor, and install an SQLite trigger
 * that refuses one archive insert. noms reads a table's NomProduit column in its current order,
 * and most assertions compare against it. The interrupted-purge test runs a separate helper
 * process, kills it with SIGKILL and inspects the files over direct SQLite connections.
 */
#include "main/sheets/MaintenanceFiches.h"

#include "main/sheets/ValeursFiche.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/TableModel.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A fixed reference day, so expiry comparisons never depend on the real clock. The manual sheet's
// "Cree" text shows this same day.
const QDate kAujourdhui(2024, 3, 15);

// Members are destroyed in reverse order, so tables closes its files before dossier is destroyed.
struct CatalogueDeTest
{
    TestAppFolder dossier;
    // Held by unique_ptr so the interrupted-purge test can close every table with reset() and
    // reopen them later with ouvreTables.
    std::unique_ptr<Catalogue::CatalogueTables> tables;

    CatalogueDeTest() { tables = ouvreTables(dossier); }
    Catalogue::CatalogueTables& t() { return *tables; }

    // The defaults insert a sheet with no expiry date. PurgeDeTroisFichesPerimees shows that such
    // a sheet is never purged.
    void ajouteFiche(const QString& nom, QDate limite = {}, const QString& numero = {},
                     const QString& remarques = {})
    {
        ajouteEnregistrement(t().TableProduits, {{Champs::NomProduit, nom},
                                                 {Champs::DateLimite, limite},
                                                 {Champs::NumProduit, numero},
                                                 {Champs::Remarques, remarques}});
    }

    void ajouteVisuel(const QString& nom, const QString& numero, const QByteArray& image)
    {
        ajouteEnregistrement(
            t().TableVisuels,
            {{Champs::NomProduit, nom}, {Champs::NumProduit, numero}, {Champs::VisuelProduit, image}});
    }

    // A failed ASSERT inside this void helper returns only from the helper, so the calling test
    // keeps running after reporting the failure.
    void vaSur(const QString& nom)
    {
        ASSERT_TRUE(t().TableProduits.locate(QStringLiteral("NomProduit"), nom)) << nom.toStdString();
    }

    // Déclencheur qui refuse dans archives l'ajout d'une fiche de ce nom.
    void refuseDansArchives(const char* nom)
    {
        // The archive table is closed so that a separate connection can add the trigger, then
        // reopened so later inserts run against the new schema. The name is pasted between single
        // quotes, so it must not itself contain one.
        t().TableArchives.close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(t().TableArchives.filePath().toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql =
            QByteArray("CREATE TRIGGER refus BEFORE INSERT ON donnees WHEN NEW.NomProduit = '") + nom +
            "' BEGIN SELECT RAISE(ABORT, 'refus'); END";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        t().TableArchives.open();
    }
};

// Reads by row index in the table's current order, so a changed index changes the order of the
// returned list.
QStringList noms(Table& table)
{
    QStringList result;
    for (int i = 0; i < table.recordCount(); ++i)
        result << table.valueAt(i, table.fieldIndex(QStringLiteral("NomProduit"))).toString();
    return result;
}

} // namespace

// ------------------------------------------------------------------- visuels

TEST(MaintenanceFiches, SupprimeVisuelSansEgardALaCasse)
{
    // The visual named "yaourt" belongs to the sheet "YAOURT" because names are compared
    // case-insensitively. It moves into TableVisuels2 with its image bytes, and "Lait" stays.
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("YAOURT"));
    c.ajouteVisuel(QStringLiteral("yaourt"), QStringLiteral("12"), "image du yaourt");
    c.ajouteVisuel(QStringLiteral("Lait"), QStringLiteral("13"), "image du lait");
    c.vaSur(QStringLiteral("YAOURT"));

    // Returns true when a visual was moved. The second call below finds none, returns false and
    // leaves the buffer as it was.
    EXPECT_TRUE(Fiches::SupprimeVisuel(c.t()));
    EXPECT_EQ(noms(c.t().TableVisuels), strings({"Lait"}));
    EXPECT_EQ(noms(c.t().TableVisuels2), strings({"yaourt"}));
    EXPECT_EQ(c.t().TableVisuels2.value(QStringLiteral("VisuelProduit")).toByteArray(), "image du yaourt");

    // Une fiche sans visuel ne touche pas au tampon.
    EXPECT_FALSE(Fiches::SupprimeVisuel(c.t()));
    EXPECT_EQ(noms(c.t().TableVisuels2), strings({"yaourt"}));
}

TEST(MaintenanceFiches, VisuelDeLaFicheParSonNumero)
{
    CatalogueDeTest c;
    // Visuals are found by product number, ignoring case ("fm3" matches "FM3") and ignoring the
    // name. Pain's number 77 has no visual, so the result is an empty byte array.
    c.ajouteFiche(QStringLiteral("Lait"), {}, QStringLiteral("fm3"));
    c.ajouteFiche(QStringLiteral("Pain"), {}, QStringLiteral("77"));
    c.ajouteVisuel(QStringLiteral("Autre nom"), QStringLiteral("FM3"), "image FM3");
    c.vaSur(QStringLiteral("Lait"));
    EXPECT_EQ(Fiches::VisuelFicheCourante(c.t()), "image FM3");
    c.vaSur(QStringLiteral("Pain"));
    EXPECT_TRUE(Fiches::VisuelFicheCourante(c.t()).isEmpty());
}

TEST(MaintenanceFiches, SupprimeVisuelCourant)
{
    CatalogueDeTest c;
    // Fails on an empty visual table. Unlike SupprimeVisuel, deleting the current visual leaves
    // TableVisuels2 empty, so it cannot be restored.
    EXPECT_FALSE(Fiches::SupprimeVisuelCourant(c.t()));
    c.ajouteVisuel(QStringLiteral("Lait"), QStringLiteral("1"), "image");
    EXPECT_TRUE(Fiches::SupprimeVisuelCourant(c.t()));
    EXPECT_EQ(c.t().TableVisuels.recordCount(), 0);
    EXPECT_EQ(c.t().TableVisuels2.recordCount(), 0);
}

// ------------------------------------------------------ suppression, restauration

TEST(MaintenanceFiches, SuppressionArchiveEtPasseALaSuivante)
{
    // Deleting Café removes it from produits, moves the cursor to the following row Lait, and
    // copies the sheet both into archives and into the one-sheet buffer.
    CatalogueDeTest c;
    for (const char* nom : {"Beurre", "Café", "Lait"})
        c.ajouteFiche(QString::fromUtf8(nom));
    c.vaSur(QStringLiteral("Café"));

    EXPECT_TRUE(Fiches::SupprimeFiche(c.t()));
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Beurre", "Lait"}));
    EXPECT_EQ(c.t().TableProduits.text(QStringLiteral("NomProduit")), QStringLiteral("Lait"));
    EXPECT_EQ(noms(c.t().TableArchives), strings({"Café"}));
    EXPECT_EQ(noms(c.t().TableProduits2), strings({"Café"}));
}

// The sheet's visual leaves TableVisuels with it. RestaureFiche then reports both parts restored
// and puts the cursor back on the restored sheet.
TEST(MaintenanceFiches, SuppressionPuisRestaurationRendLeVisuel)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Beurre"), {}, QStringLiteral("1"));
    c.ajouteFiche(QStringLiteral("Lait"), {}, QStringLiteral("2"));
    c.ajouteVisuel(QStringLiteral("Lait"), QStringLiteral("2"), "image du lait");
    c.vaSur(QStringLiteral("Lait"));

    EXPECT_TRUE(Fiches::SupprimeFiche(c.t()));
    EXPECT_EQ(c.t().TableVisuels.recordCount(), 0);

    const Fiches::ResultatRestauration r = Fiches::RestaureFiche(c.t());
    EXPECT_TRUE(r.fiche);
    EXPECT_TRUE(r.visuel);
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Beurre", "Lait"}));
    EXPECT_EQ(c.t().TableProduits.text(QStringLiteral("NomProduit")), QStringLiteral("Lait"));
    EXPECT_EQ(Fiches::VisuelFicheCourante(c.t()), "image du lait");
}

TEST(MaintenanceFiches, SuppressionRemplaceLaFicheArchiveeDeMemeNom)
{
    CatalogueDeTest c;
    // An archive row named Lait already exists. Deleting the live Lait replaces it rather than
    // adding a second row, so the archive then carries the new remarks.
    Table& a = c.t().TableArchives;
    a.append();
    a.setValue(QStringLiteral("NomProduit"), QStringLiteral("Lait"));
    a.setValue(QStringLiteral("Remarques"), QStringLiteral("ancienne"));
    a.post();
    c.ajouteFiche(QStringLiteral("Lait"), {}, {}, QStringLiteral("nouvelle"));

    EXPECT_TRUE(Fiches::SupprimeFiche(c.t()));
    EXPECT_EQ(noms(a), strings({"Lait"}));
    a.first();
    EXPECT_EQ(a.text(QStringLiteral("Remarques")), QStringLiteral("nouvelle"));
    EXPECT_EQ(c.t().TableProduits.recordCount(), 0);
}

// Deleting or purging requires the archive insert to succeed first. With archives read-only,
// SupprimeFiche returns false and the purge counts 0, and the sheet and its visual stay where they
// were.
TEST(MaintenanceFiches, ArchivesEnLectureSeuleLaFicheEtSonVisuelRestent)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Lait"), kAujourdhui.addDays(-3), QStringLiteral("2"));
    c.ajouteVisuel(QStringLiteral("Lait"), QStringLiteral("2"), "image du lait");
    c.t().TableArchives.close();
    c.t().TableArchives.setReadOnly(true);
    c.t().TableArchives.open();

    EXPECT_FALSE(Fiches::SupprimeFiche(c.t()));
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Lait"}));
    EXPECT_EQ(noms(c.t().TableVisuels), strings({"Lait"}));
    EXPECT_EQ(Fiches::PurgeFichesPerimees(c.t(), kAujourdhui), 0);
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Lait"}));
    EXPECT_EQ(Fiches::VisuelFicheCourante(c.t()), "image du lait");
}

TEST(MaintenanceFiches, RecupereFicheVideLeTampon)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Lait"), {}, QStringLiteral("2"));
    c.ajouteVisuel(QStringLiteral("Lait"), QStringLiteral("2"), "image du lait");
    ASSERT_TRUE(Fiches::SupprimeFiche(c.t()));

    // RecupereFiche restores like RestaureFiche and also empties both buffer tables.
    const Fiches::ResultatRestauration r = Fiches::RecupereFiche(c.t());
    EXPECT_TRUE(r.fiche);
    EXPECT_TRUE(r.visuel);
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Lait"}));
    EXPECT_EQ(noms(c.t().TableVisuels), strings({"Lait"}));
    // The buffer tables are opened before counting, so the zero counts come from the files
    // whatever open state recovery leaves them in.
    c.t().TableProduits2.open();
    c.t().TableVisuels2.open();
    EXPECT_EQ(c.t().TableProduits2.recordCount(), 0);
    EXPECT_EQ(c.t().TableVisuels2.recordCount(), 0);
}

TEST(MaintenanceFiches, RecupereFicheRefuseeGardeLeTampon)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Lait"));
    ASSERT_TRUE(Fiches::SupprimeFiche(c.t()));
    // A new Lait now occupies the name, so recovery fails and the buffer still holds the deleted
    // Lait for a later attempt.
    c.ajouteFiche(QStringLiteral("Lait"), {}, {}, QStringLiteral("refaite"));

    EXPECT_FALSE(Fiches::RecupereFiche(c.t()).fiche);
    c.t().TableProduits2.open();
    EXPECT_EQ(noms(c.t().TableProduits2), strings({"Lait"}));
}

// ------------------------------------------------------------------------ purge

TEST(MaintenanceFiches, PurgeDeTroisFichesPerimees)
{
    // Only dates strictly before today expire: A, C, E and G. B (today), D (no date) and F
    // (tomorrow) stay. A's visual is dropped outright, while G, the last one purged, fills both
    // buffers.
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("A périmée"), kAujourdhui.addDays(-1), QStringLiteral("1"));
    c.ajouteFiche(QStringLiteral("B du jour"), kAujourdhui, QStringLiteral("2"));
    c.ajouteFiche(QStringLiteral("C périmée"), kAujourdhui.addDays(-400), QStringLiteral("3"));
    c.ajouteFiche(QStringLiteral("D sans date"), {}, QStringLiteral("4"));
    c.ajouteFiche(QStringLiteral("E périmée"), kAujourdhui.addDays(-10), QStringLiteral("5"));
    c.ajouteFiche(QStringLiteral("F à venir"), kAujourdhui.addDays(1), QStringLiteral("6"));
    c.ajouteFiche(QStringLiteral("G périmée"), kAujourdhui.addDays(-2), QStringLiteral("7"));
    c.ajouteVisuel(QStringLiteral("G périmée"), QStringLiteral("7"), "image G");
    c.ajouteVisuel(QStringLiteral("A périmée"), QStringLiteral("1"), "image A");
    // La purge part de la première fiche, même si le curseur est ailleurs.
    c.vaSur(QStringLiteral("F à venir"));

    // Each call records (examined, total). The last call is (7, 7), so the total counts every
    // sheet examined, not only the expired ones.
    QList<std::pair<int, int>> appels;
    const int n = Fiches::PurgeFichesPerimees(c.t(), kAujourdhui, [&](int fait, int total) {
        appels.append({fait, total});
    });

    EXPECT_EQ(n, 4);
    EXPECT_EQ(noms(c.t().TableProduits), strings({"B du jour", "D sans date", "F à venir"}));
    EXPECT_EQ(noms(c.t().TableArchives), strings({"A périmée", "C périmée", "E périmée", "G périmée"}));
    EXPECT_EQ(noms(c.t().TableProduits2), strings({"G périmée"}));
    EXPECT_EQ(noms(c.t().TableVisuels2), strings({"G périmée"}));
    EXPECT_EQ(c.t().TableVisuels.recordCount(), 0);
    ASSERT_FALSE(appels.isEmpty());
    EXPECT_EQ(appels.last(), std::make_pair(7, 7));

    // Seule la dernière fiche purgée peut revenir, avec son image.
    const Fiches::ResultatRestauration r = Fiches::RestaureFiche(c.t());
    EXPECT_TRUE(r.fiche && r.visuel);
    EXPECT_EQ(noms(c.t().TableProduits), strings({"B du jour", "D sans date", "F à venir", "G périmée"}));
    EXPECT_EQ(Fiches::VisuelFicheCourante(c.t()), "image G");
}

// Pendant la purge, la liste des fiches et les boîtes liées gardent ce qu'elles montraient ; elles
// se relisent une fois, à la fin, sur les fiches restantes.
TEST(MaintenanceFiches, PurgeRafraichitListeEtBoiteLieesUneSeuleFois)
{
    // Even indices expire yesterday and odd ones tomorrow, so sheets 0, 2, 4 and 6 are purged and
    // the odd ones remain.
    CatalogueDeTest c;
    for (int i = 0; i < 8; ++i)
        c.ajouteFiche(QStringLiteral("Fiche %1").arg(i), kAujourdhui.addDays(i % 2 == 0 ? -1 : 1),
                      QString::number(i));
    Table& fiches = c.t().TableProduits;
    DataSource source(&fiches);
    TableModel liste(source);
    fiches.first();
    ASSERT_EQ(liste.rowCount(), 8);
    QSignalSpy resets(&liste, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&liste, &QAbstractItemModel::dataChanged);
    // Les boîtes liées se relisent sur ce signal de la source.
    QSignalSpy courants(&source, &DataSource::currentChanged);

    QList<int> signauxPendant;
    // The callback runs once per examined sheet and snapshots how many model and source signals
    // have fired so far.
    EXPECT_EQ(Fiches::PurgeFichesPerimees(c.t(), kAujourdhui,
                                          [&](int, int) {
                                              signauxPendant
                                                  << int(resets.count() + changes.count() + courants.count());
                                          }),
              4);
    // Eight callbacks, each seeing zero signals: nothing refreshes while the purge runs. After it,
    // exactly one model reset and one currentChanged are expected.
    EXPECT_EQ(signauxPendant, QList<int>(8, 0));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(courants.count(), 1);
    QStringList montrees;
    for (int ligne = 0; ligne < liste.rowCount(); ++ligne)
        montrees
            << liste.data(liste.index(ligne, fiches.fieldIndex(QStringLiteral("NomProduit")))).toString();
    EXPECT_EQ(montrees, strings({"Fiche 1", "Fiche 3", "Fiche 5", "Fiche 7"}));
    // The cursor ends on a surviving sheet, not on an empty or deleted position.
    EXPECT_FALSE(fiches.text(QStringLiteral("NomProduit")).isEmpty());
}

TEST(MaintenanceFiches, PurgeCompteTroisEtSuitLOrdreCourant)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Zèbre"), kAujourdhui.addDays(-1));
    c.ajouteFiche(QStringLiteral("Abricot"), kAujourdhui.addDays(5));
    c.ajouteFiche(QStringLiteral("Miel"), kAujourdhui.addDays(-2));
    c.ajouteFiche(QStringLiteral("Noix"), kAujourdhui.addDays(-3));
    // With the date index active, the purge visits Noix (-3), then Miel (-2), then Zèbre (-1).
    c.t().TableProduits.setIndexName(QStringLiteral("idxDateLimite"));

    EXPECT_EQ(Fiches::PurgeFichesPerimees(c.t(), kAujourdhui), 3);
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Abricot"}));
    // The archive list is alphabetical, so it follows the archive table's own order rather than
    // the purge order.
    EXPECT_EQ(noms(c.t().TableArchives), strings({"Miel", "Noix", "Zèbre"}));
    // Dans l'ordre des dates, la dernière purgée est la plus proche d'aujourd'hui.
    EXPECT_EQ(noms(c.t().TableProduits2), strings({"Zèbre"}));
}

TEST(MaintenanceFiches, PurgeUneArchiveRefuseeLaisseSaFicheEtSonImage)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Bonne"), kAujourdhui.addDays(-1), QStringLiteral("1"));
    c.ajouteFiche(QStringLiteral("Refusée"), kAujourdhui.addDays(-1), QStringLiteral("2"));
    c.ajouteFiche(QStringLiteral("Zèbre"), kAujourdhui.addDays(-1), QStringLiteral("3"));
    c.ajouteVisuel(QStringLiteral("Refusée"), QStringLiteral("2"), "image refusée");
    // The trigger makes the archive insert fail for "Refusée" only. The purge skips that sheet,
    // keeps going, and counts 2 instead of 3.
    c.refuseDansArchives("Refusée");

    EXPECT_EQ(Fiches::PurgeFichesPerimees(c.t(), kAujourdhui), 2);
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Refusée"}));
    EXPECT_EQ(noms(c.t().TableArchives), strings({"Bonne", "Zèbre"}));
    EXPECT_EQ(Fiches::VisuelFicheCourante(c.t()), "image refusée");
}

TEST(MaintenanceFiches, PurgeSurTableVide)
{
    CatalogueDeTest c;
    // With no sheets there is nothing to examine, and the count is 0.
    EXPECT_EQ(Fiches::PurgeFichesPerimees(c.t(), kAujourdhui), 0);
}

// ------------------------------------------------------------ purge interrompue

namespace {

// Première colonne des lignes d'une requête sur un fichier de table, ouvert à part comme le
// moteur l'ouvre (avec sa collation sans casse, que ses index demandent).
QStringList requete(const QString& fichier, const char* sql,
                    sqlitesupport::OpenMode mode = sqlitesupport::OpenMode::ReadOnly)
{
    // A separate connection, closed before returning. The result holds one string per row from
    // column 0, or the single error message when the statement fails to prepare, so a bad query
    // shows up as a mismatched list.
    QStringList lignes;
    sqlite3* db = sqlitesupport::openConnection(fichier, mode);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            lignes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    } else {
        lignes << QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return lignes;
}

// Turns a list into a set, so the checks below ignore order and duplicates.
QSet<QString> ensemble(const QStringList& liste)
{
    return {liste.begin(), liste.end()};
}

} // namespace

// Une purge tuée (SIGKILL) en cours de route ne perd aucune fiche et laisse des tables saines ;
// les fiches qu'elle laisse à la fois dans produits et dans archives quittent produits au
// démarrage suivant (AchevePurgeInterrompue), et la purge suivante va jusqu'au bout.
TEST(MaintenanceFiches, PurgeTueeNePerdRienNiNeLaisseDeDoubles)
{
    // `lecteurSurProduits` : un autre lecteur tient produits, si bien que la validation de produits
    // attend après celle des archives ; la purge est tuée dès que les archives ont reçu des fiches,
    // au pire moment. Sinon elle est tuée après 700 fiches examinées, où qu'elle en soit.
    for (const bool lecteurSurProduits : {true, false}) {
        // Labels each failure with the scenario that produced it.
        SCOPED_TRACE(lecteurSurProduits ? "entre les validations" : "après 700 fiches");
        CatalogueDeTest c;
        QSet<QString> perimees;
        QSet<QString> aVenir;
        {
            Table& f = c.t().TableProduits;
            // Inserts 1500 sheets in a single transaction. Every tenth one (i % 10 == 0) is in the
            // future, which gives 150 to keep and 1350 to purge. Expired dates run from 1 to 400
            // days back (for example, i = 401 gives -2).
            Table::Transaction transaction(f);
            for (int i = 0; i < 1500; ++i) {
                // Zero-padded to four digits, so "Fiche 0007" sorts before "Fiche 0100".
                const QString nom = QStringLiteral("Fiche %1").arg(i, 4, 10, QLatin1Char('0'));
                const bool perimee = i % 10 != 0;
                (perimee ? perimees : aVenir) << nom;
                f.append();
                f.setValue(QStringLiteral("NomProduit"), nom);
                f.setValue(QStringLiteral("DateLimite"), kAujourdhui.addDays(perimee ? -1 - i % 400 : 1 + i));
                f.setValue(QStringLiteral("NumProduit"), QString::number(i));
                f.setValue(QStringLiteral("Remarques"), QStringLiteral("Remarque %1").arg(i));
                f.setValue(QStringLiteral("PrixEuro"), i * 0.25);
                f.post();
            }
            transaction.commit();
        }
        const QString produits = c.t().TableProduits.filePath();
        const QString archives = c.t().TableArchives.filePath();
        const QDir dossierTables = QFileInfo(produits).absoluteDir();
        // Closes every table, so that only the helper process and the raw connections below touch
        // the files.
        c.tables.reset();

        sqlite3* lecteur = nullptr;
        if (lecteurSurProduits) {
            // En journal anticipé, un lecteur ne retarde aucune validation : produits repasse en
            // journal ordinaire, où la validation attend que le lecteur lâche le fichier.
            ASSERT_EQ(requete(produits, "PRAGMA journal_mode = DELETE", sqlitesupport::OpenMode::ReadWrite),
                      QStringList(QStringLiteral("delete")));
            ASSERT_EQ(sqlite3_open_v2(produits.toUtf8().constData(), &lecteur, SQLITE_OPEN_READONLY, nullptr),
                      SQLITE_OK);
            // The open transaction keeps a read lock on produits until the COMMIT after the kill.
            // This is what delays the helper's commit of produits.
            ASSERT_EQ(
                sqlite3_exec(lecteur, "BEGIN; SELECT count(*) FROM donnees;", nullptr, nullptr, nullptr),
                SQLITE_OK);
        }
        QProcess purge;
        // The helper receives the application folder and the reference day in ISO form, so it
        // purges the same data against the same day.
        purge.start(QStringLiteral(KALVO_PURGE_AIDE), {c.dossier.path(), kAujourdhui.toString(Qt::ISODate)});
        ASSERT_TRUE(purge.waitForStarted());
        QElapsedTimer attente;
        attente.start();
        QByteArray sortie;
        // In the reader scenario, the check is whether archives already holds any row. Otherwise
        // it accumulates the helper's output until a line reading 700 appears.
        const auto aTuer = [&] {
            if (lecteurSurProduits)
                return requete(archives, "SELECT count(*) FROM donnees").value(0).toInt() > 0;
            purge.waitForReadyRead(10);
            sortie += purge.readAllStandardOutput();
            return sortie.contains("\n700\n");
        };
        // Polls every millisecond and gives up after 60 seconds. The assertion below makes sure
        // the kill lands while the purge is still running.
        while (purge.state() == QProcess::Running && attente.elapsed() < 60000 && !aTuer())
            QThread::msleep(1);
        ASSERT_EQ(purge.state(), QProcess::Running) << sortie.constData() << purge.readAll().constData();
        ::kill(pid_t(purge.processId()), SIGKILL);
        purge.waitForFinished();
        // SIGKILL cannot be caught, so Qt reports a crash rather than a normal exit.
        EXPECT_EQ(purge.exitStatus(), QProcess::CrashExit);
        // The reader is released only after the kill, so it cannot let the helper finish its
        // commit.
        if (lecteur) {
            sqlite3_exec(lecteur, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(lecteur);
        }

        // Chaque table est saine : ouverte, elle défait ce que la purge n'avait pas validé.
        const QFileInfoList fichiers =
            dossierTables.entryInfoList({QStringLiteral("*.db"), QStringLiteral("*.dbf")}, QDir::Files);
        // An empty list would make the integrity loop pass without checking anything.
        ASSERT_FALSE(fichiers.isEmpty());
        for (const QFileInfo& fichier : fichiers) {
            EXPECT_EQ(
                requete(fichier.filePath(), "PRAGMA integrity_check", sqlitesupport::OpenMode::ReadWrite),
                QStringList(QStringLiteral("ok")))
                << fichier.fileName().toStdString();
        }

        // Aucune fiche perdue ; les fiches à venir sont toutes restées.
        c.tables = ouvreTables(c.dossier);
        // Reopening replays journals and rolls back uncommitted work, so these sets show what
        // actually survived.
        QSet<QString> dansProduits = ensemble(noms(c.t().TableProduits));
        QSet<QString> dansArchives = ensemble(noms(c.t().TableArchives));
        // Every sheet is in at least one table. Future sheets never reached archives.
        EXPECT_EQ(dansProduits | dansArchives, perimees | aVenir);
        EXPECT_TRUE(dansProduits.contains(aVenir));
        EXPECT_FALSE(aVenir.intersects(dansArchives));
        // A kill between the two commits leaves at least one sheet in both tables, which is the
        // state AchevePurgeInterrompue has to repair.
        if (lecteurSurProduits) { // tuée entre les deux validations : le défaut se montre
            EXPECT_TRUE(dansProduits.intersects(dansArchives));
        }

        // Démarrage suivant : plus aucune fiche dans les deux tables, rien de perdu.
        Fiches::AchevePurgeInterrompue(c.t());
        // Repair removes duplicates from produits only: archives must be exactly as before, and
        // the in-progress marker file must be gone.
        const QSet<QString> archiveesAvant = dansArchives;
        dansProduits = ensemble(noms(c.t().TableProduits));
        dansArchives = ensemble(noms(c.t().TableArchives));
        EXPECT_FALSE(dansProduits.intersects(dansArchives));
        EXPECT_EQ(dansProduits | dansArchives, perimees | aVenir);
        EXPECT_EQ(dansArchives, archiveesAvant);
        EXPECT_FALSE(QFileInfo::exists(c.dossier.path(QStringLiteral("params/PurgeEnCours.json"))));

        // La purge suivante finit le travail.
        Fiches::PurgeFichesPerimees(c.t(), kAujourdhui);
        // A full purge afterwards leaves exactly the future sheets in produits and every expired
        // one in archives.
        EXPECT_EQ(ensemble(noms(c.t().TableProduits)), aVenir);
        EXPECT_EQ(ensemble(noms(c.t().TableArchives)), perimees);
    }
}

// Sans purge interrompue, une fiche supprimée puis restaurée, présente à l'identique dans
// produits et dans archives, reste où l'utilisateur l'a remise.
TEST(MaintenanceFiches, FicheRestaureeGardeeHorsPurgeInterrompue)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Lait"), kAujourdhui.addDays(-1), QStringLiteral("2"));
    ASSERT_TRUE(Fiches::SupprimeFiche(c.t()));
    ASSERT_TRUE(Fiches::RestaureFiche(c.t()).fiche);
    ASSERT_EQ(noms(c.t().TableArchives), strings({"Lait"}));

    // With no interrupted purge on record, the sheet present in both tables is left in both.
    Fiches::AchevePurgeInterrompue(c.t());
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Lait"}));
    EXPECT_EQ(noms(c.t().TableArchives), strings({"Lait"}));
}

// -------------------------------------------------------------- fiche manuelle

TEST(MaintenanceFiches, FicheManuelleSurTableVide)
{
    CatalogueDeTest c;
    // Starts an insert with the defaults chosen by the proof choice, offer text, document label,
    // remaining count and day.
    Fiches::CommenceFicheManuelle(c.t(),
                                  {Fiches::ChoixPreuve().at(0), QStringLiteral("Satisfait ou remboursé"),
                                   QStringLiteral("RIP"), 3, kAujourdhui});
    Table& f = c.t().TableProduits;
    EXPECT_EQ(f.state(), Table::State::Insert);
    // nullopt means the sheet was saved. On success the table returns to Browse with the new row.
    EXPECT_EQ(Fiches::ValideFicheManuelle(c.t()), std::nullopt);
    EXPECT_EQ(f.state(), Table::State::Browse);
    ASSERT_EQ(f.recordCount(), 1);

    // Values are compared through text(), so they are the formatted forms: "0,00" for a price and
    // dd/MM/yyyy for dates. Fields left unnamed by the user get placeholder values such as "XXXX".
    const struct
    {
        const char* champ;
        const char* attendu;
    } champs[] = {
        {"NomProduit", "XXXX"},
        {"NumProduit", "FM1"},
        {"Cree", "Fiche créé le : 15/03/2024"},
        {"PrixEuro", "0,00"},
        {"Timbre", "Timbre remboursé : sur demande"},
        {"DateLimite", "11/11/1999"},
        {"Piece1", "- RIP"},
        {"Piece2", "- le ticket, prix entouré"},
        {"Piece3", "- code-barres découpé"},
        {"Rayon", "Rayon "},
        {"Preuve", "Attention ! Preuve d'achat spécifique nécessaire."},
        {"Reste", "3"},
        {"Offre1", "Satisfait ou remboursé"},
        {"Offre2", "Donnez vos motifs en :"},
        {"TyOffre", "SOR"},
        {"Interet", "10"},
    };
    f.first();
    for (const auto& ch : champs)
        EXPECT_EQ(f.text(QLatin1String(ch.champ)), QString::fromUtf8(ch.attendu)) << ch.champ;
}

TEST(MaintenanceFiches, DeuxiemeFicheSansNomRefusee)
{
    CatalogueDeTest c;
    const Fiches::ChoixFicheManuelle choix{Fiches::ChoixPreuve().at(1), QStringLiteral("1er achat remboursé"),
                                           QStringLiteral("RIB"), 1, kAujourdhui};
    Fiches::CommenceFicheManuelle(c.t(), choix);
    ASSERT_EQ(Fiches::ValideFicheManuelle(c.t()), std::nullopt);
    Fiches::CommenceFicheManuelle(c.t(), choix);
    // On a table that already holds one sheet, the new manual sheet is numbered FM2.
    EXPECT_EQ(c.t().TableProduits.text(QStringLiteral("NumProduit")), QStringLiteral("FM2"));
    // Refusée, la fiche reste en saisie telle que tapée (sans nom), avec la raison.
    EXPECT_EQ(Fiches::ValideFicheManuelle(c.t()),
              QStringLiteral("La fiche n'a pas été enregistrée : une fiche porte déjà le nom « XXXX ». "
                             "Changez le nom du produit puis validez à nouveau."));
    Table& f = c.t().TableProduits;
    EXPECT_EQ(f.state(), Table::State::Insert);
    EXPECT_EQ(f.text(QStringLiteral("NomProduit")), QString());
    EXPECT_EQ(f.text(QStringLiteral("NumProduit")), QStringLiteral("FM2"));
    // Renommée, elle passe.
    f.setValue(QStringLiteral("NomProduit"), QStringLiteral("Yaourt"));
    EXPECT_EQ(Fiches::ValideFicheManuelle(c.t()), std::nullopt);
    EXPECT_EQ(noms(f), strings({"XXXX", "Yaourt"}));
    Fiches::CommenceFicheManuelle(c.t(), choix);
    // A third attempt with the same choice clashes with XXXX again and returns a message.
    // Abandoning it then restores Browse without adding a row.
    EXPECT_NE(Fiches::ValideFicheManuelle(c.t()), std::nullopt);
    Fiches::AbandonneFicheManuelle(c.t());
    EXPECT_EQ(f.state(), Table::State::Browse);
    EXPECT_EQ(noms(f), strings({"XXXX", "Yaourt"}));
    // La table reste utilisable.
    f.first();
    // Appending after the refused and abandoned inserts proves that the table left its editing
    // state cleanly.
    c.ajouteFiche(QStringLiteral("Lait"));
    EXPECT_EQ(f.recordCount(), 3);
}

TEST(MaintenanceFiches, FicheManuelleNommeeEtAbandon)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Lait"));
    // Here too, with one existing sheet, the named manual sheet ends up numbered FM2, even though
    // an abandoned start came before it.
    const Fiches::ChoixFicheManuelle choix{Fiches::ChoixPreuve().at(2), QStringLiteral("Bon plan"),
                                           QStringLiteral("RIB"), 0, kAujourdhui};
    Fiches::CommenceFicheManuelle(c.t(), choix);
    Fiches::AbandonneFicheManuelle(c.t());
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Lait"}));

    Fiches::CommenceFicheManuelle(c.t(), choix);
    c.t().TableProduits.setValue(QStringLiteral("NomProduit"), QStringLiteral("Miel"));
    EXPECT_EQ(Fiches::ValideFicheManuelle(c.t()), std::nullopt);
    EXPECT_EQ(noms(c.t().TableProduits), strings({"Lait", "Miel"}));
    c.vaSur(QStringLiteral("Miel"));
    EXPECT_EQ(c.t().TableProduits.text(QStringLiteral("NumProduit")), QStringLiteral("FM2"));
}

// ---------------------------------------------------------------------- recherche

TEST(MaintenanceFiches, RechercheLitterale)
{
    CatalogueDeTest c;
    for (const char* nom : {"L'Oréal \"Elsève\"", "Promo 100% remboursée", "Promo 1000 remboursée",
                            "lait_demi", "laitXdemi", "Autre"})
        c.ajouteFiche(QString::fromUtf8(nom));
    // Quotes, '%' and '_' are matched as plain characters and matching ignores case. So "t_d"
    // finds lait_demi but not laitXdemi, "%" finds only the 100% name, and the quote-laden string
    // matches nothing.
    const struct
    {
        const char* texte;
        QStringList attendus;
    } cas[] = {
        {"\"", strings({"L'Oréal \"Elsève\""})},    {"l'or", strings({"L'Oréal \"Elsève\""})},
        {"0%", strings({"Promo 100% remboursée"})}, {"t_d", strings({"lait_demi"})},
        {"%", strings({"Promo 100% remboursée"})},  {"' OR '1'='1", {}},
    };
    for (const auto& cas1 : cas) {
        c.t().RechercheProduits(QString::fromUtf8(cas1.texte));
        // Results land in Query1, so each case reads that table.
        EXPECT_EQ(noms(c.t().Query1), cas1.attendus) << cas1.texte;
    }
    // Searching never alters the product table itself.
    EXPECT_EQ(c.t().TableProduits.recordCount(), 6);
}

// ---------------------------------------------------------------------- archives

TEST(MaintenanceFiches, RestaurationDepuisLesArchives)
{
    CatalogueDeTest c;
    c.ajouteFiche(QStringLiteral("Lait"), {}, {}, QStringLiteral("en cours"));
    Table& a = c.t().TableArchives;
    a.append();
    a.setValue(QStringLiteral("NomProduit"), QStringLiteral("Lait"));
    a.setValue(QStringLiteral("Remarques"), QStringLiteral("archivée"));
    a.post();

    // The archived Lait replaces the live one, bringing back its remarks, and leaves the archives.
    EXPECT_TRUE(Fiches::RestaureFicheArchivee(c.t()));
    EXPECT_EQ(a.recordCount(), 0);
    Table& f = c.t().TableProduits;
    EXPECT_EQ(noms(f), strings({"Lait"}));
    f.first();
    EXPECT_EQ(f.text(QStringLiteral("Remarques")), QStringLiteral("archivée"));
    // With archives empty there is nothing to restore, and the call returns false.
    EXPECT_FALSE(Fiches::RestaureFicheArchivee(c.t()));
}

TEST(MaintenanceFiches, RestaurationArchiveeRefuseeRienNeBouge)
{
    CatalogueDeTest c;
    Table& a = c.t().TableArchives;
    a.append();
    a.setValue(QStringLiteral("NomProduit"), QStringLiteral("Lait"));
    a.post();
    c.t().TableProduits.close();
    c.t().TableProduits.setReadOnly(true);
    c.t().TableProduits.open();

    // The write into read-only produits fails, so the archive row is kept rather than lost.
    EXPECT_FALSE(Fiches::RestaureFicheArchivee(c.t()));
    EXPECT_EQ(noms(a), strings({"Lait"}));
}

TEST(MaintenanceFiches, SuppressionDansLesArchives)
{
    CatalogueDeTest c;
    // Fails on empty archives. Otherwise it deletes the current archive row, here the first one,
    // Lait.
    EXPECT_FALSE(Fiches::SupprimeFicheArchivee(c.t()));
    Table& a = c.t().TableArchives;
    for (const char* nom : {"Lait", "Miel"}) {
        a.append();
        a.setValue(QStringLiteral("NomProduit"), QLatin1String(nom));
        a.post();
    }
    a.first();
    EXPECT_TRUE(Fiches::SupprimeFicheArchivee(c.t()));
    EXPECT_EQ(noms(a), strings({"Miel"}));
}
