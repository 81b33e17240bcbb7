/*
 * Tests for Sauvegardes::Sauvegarde. They cover its settings files under params, and the copy of
 * the tables folder into a "sauvetables" folder under the chosen backup path. The copy is rebuilt
 * next to that folder in a ".nouveau" sibling and only replaces the previous one once complete; a
 * leftover ".ancien" sibling is recovered by the next run. Replaced copies are kept in dated
 * subfolders of a ".anciennes" sibling. The fixture puts that backup path on a second temporary
 * folder and calls InitialiseCheminSauvegarde before EnregistreCheminSauvegarde. Helpers build
 * tables through the engine, read their names back, and snapshot a folder to prove a refused or
 * interrupted backup left the last copy byte for byte unchanged.
 */
#include "main/shell/Sauvegarde.h"

#include "main/shell/CatalogueTables.h"
#include "main/shell/Table.h"
#include "main/shell/VerificationTables.h"
#include "support/TablesAbimees.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Names only, hidden ones included, sorted by name, so expected lists can be compared in order.
QStringList fichiers(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Table de fiches à un champ, créée et remplie par le moteur.
void creeTable(const QString& chemin, const QStringList& noms)
{
    Table t(chemin);
    // One text field of width 40 and one index on "Nom"; because rows are later walked in index
    // order, reading back {"Lessive", "Café"} yields "Café" then "Lessive".
    t.createTable({{QStringLiteral("Nom"), FieldType::String, 40}},
                  {{QString(), {QStringLiteral("Nom")}, true, false, false}});
    t.open();
    // The rows are committed together; the table object closes when it goes out of scope.
    Table::Transaction transaction(t);
    for (const QString& nom : noms) {
        t.append();
        t.setValue(QStringLiteral("Nom"), nom);
        t.post();
    }
    transaction.commit();
}

// Walks the table from first to eof, so the names come out in the index order set by creeTable.
QStringList noms(const QString& chemin)
{
    Table t(chemin);
    t.open();
    QStringList result;
    for (t.first(); !t.eof(); t.next())
        result << t.text(QStringLiteral("Nom"));
    return result;
}

// Chaque fichier de la copie, avec son contenu, pour vérifier qu'elle n'a pas bougé.
QMap<QString, QByteArray> instantane(const QString& dossier)
{
    // Maps each file name to its full content, so two snapshots compare equal only if the same
    // files hold the same bytes.
    QMap<QString, QByteArray> result;
    for (const QString& nom : fichiers(dossier))
        result.insert(nom, contenu(dossier + QLatin1Char('/') + nom));
    return result;
}

class SauvegardeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the second temporary folder every test would write its copy into a path that
        // does not exist.
        ASSERT_TRUE(autreDisque.isValid());
        // Backups read from the "tables" folder of the application folder, which TestAppFolder
        // does not create.
        QDir().mkpath(app.path(QStringLiteral("tables")));
        // Reads or creates params/chemsav.txt before the next line overwrites the path, so the
        // object starts from a known setting.
        sauvegarde.InitialiseCheminSauvegarde();
        // The space in "Kalvo sauvegarde" also checks that paths with spaces are handled.
        sauvegarde.EnregistreCheminSauvegarde(autreDisque.path() + QStringLiteral("/Kalvo sauvegarde"));
    }

    QString tables(const QString& nom = {}) const
    {
        // With no name this gives the folder itself, otherwise the file inside it.
        return app.path(QStringLiteral("tables")) + (nom.isEmpty() ? QString() : QLatin1Char('/') + nom);
    }
    QString copie(const QString& nom = {}) const
    {
        // The live copy always sits in "sauvetables" under the path saved in SetUp.
        const QString d = autreDisque.path() + QStringLiteral("/Kalvo sauvegarde/sauvetables");
        return nom.isEmpty() ? d : d + QLatin1Char('/') + nom;
    }

    TestAppFolder app;
    QTemporaryDir autreDisque;
    // Declared after app, so it is built from the folder path once app exists.
    Sauvegardes::Sauvegarde sauvegarde{app.path()};
};

} // namespace

// The path file is read from its first line only, and is written back as the application folder
// whenever it is missing.
TEST(SauvegardeReglages, CheminSupprimeRecreeAvecLeDossierDApplication)
{
    TestAppFolder app;
    const QString fichier = app.path(QStringLiteral("params/chemsav.txt"));
    // A single-byte path followed by an extra line; per the expectation the byte is read as "é"
    // and the second line is ignored.
    ecrit(fichier, "/mnt/cl\xE9\r\nen trop\r\n");
    Sauvegardes::Sauvegarde lu(app.path());
    lu.InitialiseCheminSauvegarde();
    EXPECT_EQ(lu.cheminSauvegarde(), QStringLiteral("/mnt/clé"));
    EXPECT_EQ(lu.dossierSauvetables(), QStringLiteral("/mnt/clé/sauvetables"));

    // Removing the file makes the next object fall back to the application folder and write it
    // back.
    ASSERT_TRUE(QFile::remove(fichier));
    Sauvegardes::Sauvegarde recree(app.path());
    recree.InitialiseCheminSauvegarde();
    EXPECT_EQ(recree.cheminSauvegarde(), app.path());
    // The rewritten file must match what SettingsFile::encode produces for that one line.
    EXPECT_EQ(contenu(fichier), SettingsFile::encode({app.path()}));
    EXPECT_EQ(recree.dossierSauvetables(), app.path(QStringLiteral("sauvetables")));
}

// Each case runs in its own application folder, so one case's save.txt never leaks into the next.
TEST(SauvegardeReglages, ModeLuOuEcritParDefaut)
{
    const struct
    {
        // A null pointer means no save.txt is written before reading.
        const char* fichier; // nullptr : absent
        int mode;
        QByteArray apres;
    } cas[] = {
        {nullptr, 0, "0\r\n"},
        {"1\r\n", 1, "1\r\n"},
        {"0\r\nautre\r\n", 0, "0\r\nautre\r\n"},
        {"oui\r\n", 0, "0\r\n"},
        {"", 0, "0\r\n"},
        // Une autre valeur se lit 0 : case cochée, question à la sortie ; le fichier reste tel quel.
        {"2\r\n", 0, "2\r\n"},
        {"-1\r\n", 0, "-1\r\n"},
    };
    // A missing, empty or non-numeric file is read as 0 and rewritten as "0\r\n"; a number other
    // than 0 or 1 is also read as 0, but the file is left as it was.
    for (const auto& [fichier, mode, apres] : cas) {
        TestAppFolder app;
        const QString chemin = app.path(QStringLiteral("params/save.txt"));
        if (fichier)
            ecrit(chemin, fichier);
        Sauvegardes::Sauvegarde s(app.path());
        s.InitialiseSauvegarde();
        EXPECT_EQ(s.modeSauvegarde(), mode) << (fichier ? fichier : "absent");
        // The box shows as checked exactly when the mode is 0.
        EXPECT_EQ(s.caseCochee(), mode == 0);
        EXPECT_EQ(contenu(chemin), apres) << (fichier ? fichier : "absent");
    }
}

// Before InitialiseSauvegarde, saving only changes the mode in memory and creates no save.txt.
TEST(SauvegardeReglages, CaseCocheeEnregistreeSeulementSiLeFichierExiste)
{
    TestAppFolder app;
    const QString chemin = app.path(QStringLiteral("params/save.txt"));
    Sauvegardes::Sauvegarde s(app.path());
    // Unchecked gives mode 1.
    s.SauveSauvegarde(false);
    EXPECT_EQ(s.modeSauvegarde(), 1);
    EXPECT_FALSE(QFileInfo::exists(chemin));

    // This creates save.txt, so the following saves rewrite it.
    s.InitialiseSauvegarde();
    const struct
    {
        bool cochee;
        int mode;
        QByteArray fichier;
    } cas[] = {{false, 1, "1\r\n"}, {true, 0, "0\r\n"}};
    // Unchecked writes "1\r\n" and checked writes "0\r\n"; a fresh object must read the same mode
    // back.
    for (const auto& [cochee, mode, fichier] : cas) {
        s.SauveSauvegarde(cochee);
        EXPECT_EQ(s.modeSauvegarde(), mode);
        EXPECT_EQ(contenu(chemin), fichier);
        Sauvegardes::Sauvegarde relu(app.path());
        relu.InitialiseSauvegarde();
        EXPECT_EQ(relu.modeSauvegarde(), mode);
    }
}

// Saving a path creates the folder, returns the path kept and rewrites chemsav.txt; an empty path
// falls back to the application folder.
TEST(SauvegardeReglages, EnregistrerLeCheminCreeLeDossierOuLeSignale)
{
    TestAppFolder app;
    Sauvegardes::Sauvegarde s(app.path());
    const QString chemsav = app.path(QStringLiteral("params/chemsav.txt"));

    const QString neuf = app.path(QStringLiteral("copies/à garder"));
    EXPECT_EQ(s.EnregistreCheminSauvegarde(neuf), neuf);
    EXPECT_TRUE(QFileInfo(neuf).isDir());
    EXPECT_EQ(s.cheminSauvegarde(), neuf);
    // The file holds the application path with its "\r\n" removed, then the rest of the new path
    // in single-byte form followed by "\r\n".
    EXPECT_EQ(contenu(chemsav), SettingsFile::encode({app.path()}).chopped(2) + "/copies/\xE0 garder\r\n");

    EXPECT_EQ(s.EnregistreCheminSauvegarde(QString()), app.path());
    EXPECT_EQ(contenu(chemsav), SettingsFile::encode({app.path()}));

    // A regular file where a folder is needed makes creating the path below it impossible.
    ecrit(app.path(QStringLiteral("bloque")), "un fichier");
    const QString impossible = app.path(QStringLiteral("bloque/dessous"));
    // The failure must come as a SettingsError whose message names the path that could not be
    // created.
    try {
        s.EnregistreCheminSauvegarde(impossible);
        ADD_FAILURE() << "aucune erreur";
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Impossible de créer ") + impossible);
    }
}

// Every file of the tables folder is copied whatever its extension, including a table held open in
// the middle of an uncommitted transaction.
TEST_F(SauvegardeTest, CopieChaqueFichierDesTablesMemeOuvertes)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"Lessive", "Café"}));
    creeTable(tables(QStringLiteral("liens.dbf")), strings({"Brivola"}));
    ecrit(tables(QStringLiteral("notes.txt")), "texte libre\r\n");

    // Une table ouverte, au milieu d'une transaction non validée.
    Table ouverte(tables(QStringLiteral("memoire.db")));
    // This table has no index, so its rows read back in insertion order.
    ouverte.createTable({{QStringLiteral("Nom"), FieldType::String, 40}}, {});
    ouverte.open();
    ouverte.append();
    ouverte.setValue(QStringLiteral("Nom"), QStringLiteral("validé"));
    ouverte.post();
    // The second row stays uncommitted, so only "validé" may reach the copy.
    Table::Transaction enCours(ouverte);
    ouverte.append();
    ouverte.setValue(QStringLiteral("Nom"), QStringLiteral("pas encore"));
    ouverte.post();

    QList<std::tuple<int, int, QString>> avancement;
    // The callback gets the count done, the total and the file about to be copied.
    sauvegarde.SauvegardeTables([&](int fait, int total, const QString& fichier) {
        avancement.append({fait, total, fichier});
    });

    // Files are copied in name order, which fixes both the copy listing and the order of progress
    // calls.
    const QStringList attendus = strings({"liens.dbf", "memoire.db", "notes.txt", "produits.db"});
    EXPECT_EQ(fichiers(copie()), attendus);
    EXPECT_EQ(noms(copie(QStringLiteral("produits.db"))), strings({"Café", "Lessive"}));
    EXPECT_EQ(noms(copie(QStringLiteral("liens.dbf"))), strings({"Brivola"}));
    EXPECT_EQ(noms(copie(QStringLiteral("memoire.db"))), strings({"validé"}));
    EXPECT_EQ(contenu(copie(QStringLiteral("notes.txt"))), QByteArray("texte libre\r\n"));
    // After a first backup the parent of the copy holds only "sauvetables": no ".nouveau",
    // ".ancien" or ".anciennes" is left behind.
    EXPECT_EQ(QDir(copie() + QStringLiteral("/..")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("sauvetables")});

    // With four files the calls are 0/4 through 3/4, each naming its file, then a last 4/4 with an
    // empty name once all are copied.
    const QList<std::tuple<int, int, QString>> attendu = {{0, 4, attendus[0]},
                                                          {1, 4, attendus[1]},
                                                          {2, 4, attendus[2]},
                                                          {3, 4, attendus[3]},
                                                          {4, 4, QString()}};
    EXPECT_EQ(avancement, attendu);
    // Committed only after the checks, so the backup ran while the transaction was still open.
    enCours.commit();
}

// A backup replaces the whole folder, so a file removed from the tables does not survive in the
// new copy.
TEST_F(SauvegardeTest, NouvelleCopieRemplaceLAncienneEntierement)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"Lessive"}));
    ecrit(tables(QStringLiteral("ancien.txt")), "a");
    sauvegarde.SauvegardeTables();
    ASSERT_TRUE(QFile::remove(tables(QStringLiteral("ancien.txt"))));
    {
        Table t(tables(QStringLiteral("produits.db")));
        t.open();
        t.append();
        t.setValue(QStringLiteral("Nom"), QStringLiteral("Yaourt"));
        t.post();
    }

    // The second backup must drop "ancien.txt" and carry the added row "Yaourt".
    sauvegarde.SauvegardeTables();
    EXPECT_EQ(fichiers(copie()), QStringList{QStringLiteral("produits.db")});
    EXPECT_EQ(noms(copie(QStringLiteral("produits.db"))), strings({"Lessive", "Yaourt"}));
}

// Each case adds its own failure to the state left by the case before; the copy taken first must
// stay as it was after every failed run.
TEST_F(SauvegardeTest, EchecEnCoursDeCopieGardeLaCopiePrecedente)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"Lessive"}));
    ecrit(tables(QStringLiteral("notes.txt")), "v1");
    sauvegarde.SauvegardeTables();
    const QMap<QString, QByteArray> avant = instantane(copie());
    ASSERT_EQ(avant.size(), 2);

    const struct
    {
        const char* nom;
        std::function<void()> prepare;
    } cas[] = {
        // Copiée après les autres : l'échec survient en cours de route.
        {"table illisible", [&] { ecrit(tables(QStringLiteral("zz.db")), QByteArray(4096, 'x')); }},
        // Sauvegarde interrompue entre ses deux renommages, puis échec de la suivante.
        {"reprise",
         [&] {
             // Leaves the copy under ".ancien" as if a run stopped between its renames; the
             // failing run must put it back as the live copy.
             ASSERT_TRUE(QDir().rename(copie(), copie() + QStringLiteral(".ancien")));
             // A 4096-byte file of 'x' is not a valid table, and "zz.db" sorts last, so it fails
             // after the other files are copied.
             ecrit(tables(QStringLiteral("zz.db")), QByteArray(4096, 'x'));
         }},
        // Un fichier occupe la place du dossier de la nouvelle copie.
        {"place prise",
         [&] {
             // The bad table is removed so that only the blocked ".nouveau" path can make this
             // case fail.
             ASSERT_TRUE(QFile::remove(tables(QStringLiteral("zz.db"))));
             ecrit(copie() + QStringLiteral(".nouveau"), "bloque");
         }},
    };
    for (const auto& [nom, prepare] : cas) {
        SCOPED_TRACE(nom);
        prepare();
        // Changing a source file makes any partly written new copy differ from the snapshot.
        ecrit(tables(QStringLiteral("notes.txt")), "v2");
        try {
            sauvegarde.SauvegardeTables();
            ADD_FAILURE() << "aucune erreur";
        } catch (const Sauvegardes::SauvegardeError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(instantane(copie()), avant);
        // Checks for a folder, not a file: in the last case the blocking file is still there.
        EXPECT_FALSE(QFileInfo(copie() + QStringLiteral(".nouveau")).isDir());
        EXPECT_FALSE(QFileInfo::exists(copie() + QStringLiteral(".ancien")));
    }
}

// Deltree removes read-only files, a read-only folder and a link to a folder, and is a no-op on a
// path that does not exist.
TEST(Deltree, SupprimeUneArborescenceAvecFichiersEnLectureSeule)
{
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    const QString arbre = racine.path() + QStringLiteral("/arbre");
    const QString ailleurs = racine.path() + QStringLiteral("/ailleurs");
    ecrit(arbre + QStringLiteral("/a.db"), "a");
    ecrit(arbre + QStringLiteral("/sous/b.txt"), "b");
    ecrit(arbre + QStringLiteral("/sous/profond/.cache"), "c");
    ecrit(ailleurs + QStringLiteral("/garde.txt"), "g");
    // Read-only for the owner, so plain removal of these files may be refused.
    const QFileDevice::Permissions lectureSeule = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    ASSERT_TRUE(QFile::setPermissions(arbre + QStringLiteral("/a.db"), lectureSeule));
    ASSERT_TRUE(QFile::setPermissions(arbre + QStringLiteral("/sous/b.txt"), lectureSeule));
    // A link to a folder outside the tree; removing it must not empty "ailleurs".
    ASSERT_TRUE(QFile::link(ailleurs, arbre + QStringLiteral("/sous/lien")));
    // Read and execute but no write, so the folder can be listed but its entries cannot be removed
    // until its rights change.
    ASSERT_TRUE(QFile::setPermissions(arbre + QStringLiteral("/sous/profond"),
                                      lectureSeule | QFileDevice::ExeOwner | QFileDevice::ExeUser));

    Sauvegardes::Sauvegarde::Deltree(arbre);
    EXPECT_FALSE(QFileInfo::exists(arbre));
    // Un lien vers un dossier est retiré sans toucher à ce qu'il désigne.
    EXPECT_EQ(contenu(ailleurs + QStringLiteral("/garde.txt")), QByteArray("g"));

    // No exception and no effect when the path is missing.
    Sauvegardes::Sauvegarde::Deltree(racine.path() + QStringLiteral("/absent")); // sans effet ni erreur
    EXPECT_TRUE(QFileInfo(ailleurs).isDir());
}

namespace {

// Abîme un fichier de table comme on en trouve après un disque plein ou une coupure.
QStringList beaucoupDeNoms(int nombre)
{
    // Zero-padded to five digits, so index order matches number order; 3000 of these make a
    // multi-page table file.
    QStringList result;
    for (int i = 0; i < nombre; ++i)
        result << QStringLiteral("Produit numéro %1 avec un nom assez long").arg(i, 5, 10, QLatin1Char('0'));
    return result;
}

} // namespace

// Each kind of damage to a source table makes the backup throw a message naming the table, and the
// previous copy stays.
TEST_F(SauvegardeTest, TableEndommageeRefuseeEtSauvegardePrecedenteGardee)
{
    const struct
    {
        const char* nom;
        Degat dommage;
    } cas[] = {{"coupée à zéro", Degat::CoupeAZero},
               {"coupée en deux", Degat::CoupeEnDeux},
               {"page de déchets", Degat::PagesDuMilieu},
               {"tout en déchets", Degat::ToutEcrase}};
    for (const auto& [nom, dommage] : cas) {
        SCOPED_TRACE(nom);
        // The whole backup parent is removed and recreated, so each case starts from a single copy
        // and no old copies.
        Sauvegardes::Sauvegarde::Deltree(copie() + QStringLiteral("/.."));
        QDir().mkpath(copie() + QStringLiteral("/.."));
        // The old table file is removed so creeTable builds it from scratch.
        QFile::remove(tables(QStringLiteral("produits.db")));
        creeTable(tables(QStringLiteral("produits.db")), beaucoupDeNoms(3000));
        creeTable(tables(QStringLiteral("memoire.db")), strings({"Lessive"}));
        sauvegarde.SauvegardeTables();
        const QMap<QString, QByteArray> avant = instantane(copie());
        // 3000 rows confirm the copy taken before the damage is complete.
        ASSERT_EQ(noms(copie(QStringLiteral("produits.db"))).size(), 3000);

        // Damage is done to the source table, not the copy.
        endommage(tables(QStringLiteral("produits.db")), dommage);
        try {
            sauvegarde.SauvegardeTables();
            ADD_FAILURE() << "sauvegarde acceptée";
        } catch (const Sauvegardes::SauvegardeError& e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("La table produits est endommagée : la sauvegarde précédente est conservée."));
        }
        EXPECT_EQ(instantane(copie()), avant);
        // A refused backup must leave no ".nouveau", ".ancien" or ".anciennes" entry beside the
        // copy.
        EXPECT_EQ(QDir(copie() + QStringLiteral("/..")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("sauvetables")});
    }
}

TEST(SauvegardeDossier, DossierIllisibleOuInexistantRefuseSansCreerDeDossier)
{
    TestAppFolder app;
    QDir().mkpath(app.path(QStringLiteral("tables")));
    creeTable(app.path(QStringLiteral("tables/produits.db")), strings({"Lessive"}));
    // Des octets quelconques à la place du chemin.
    ecrit(app.path(QStringLiteral("params/chemsav.txt")), QByteArray("\x01\x9f\xff/\x02zz\r\n", 8));
    // With unreadable bytes as the path, the folder is reported unusable and a backup throws
    // before creating any folder.
    Sauvegardes::Sauvegarde s(app.path());
    s.InitialiseCheminSauvegarde();
    EXPECT_FALSE(s.dossierSauvegardeUtilisable());
    const QStringList avant = QDir(app.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_THROW(s.SauvegardeTables(), Sauvegardes::SauvegardeError);
    // The listing of the application folder must not change.
    EXPECT_EQ(QDir(app.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), avant);

    // Once a real path is saved, the same object becomes usable and copies into "sauvetables"
    // under it.
    s.EnregistreCheminSauvegarde(app.path());
    EXPECT_TRUE(s.dossierSauvegardeUtilisable());
    s.SauvegardeTables();
    EXPECT_EQ(noms(app.path(QStringLiteral("sauvetables/produits.db"))), strings({"Lessive"}));
}

namespace {

// Date de la copie la plus récente, telle que la lira le rangement dans les anciennes.
void dateLaCopie(const QString& dossier, const QDateTime& date)
{
    // Sets the folder's modification time to now minus the seconds between the date and now; for a
    // date three days back that is now minus 259200 seconds. The name of the replaced copy comes
    // from this time.
    std::filesystem::last_write_time(std::filesystem::path(QFile::encodeName(dossier).toStdString()),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::seconds(date.secsTo(QDateTime::currentDateTime())));
}

QString verifieIntegrite(const QString& chemin)
{
    // The table is first opened through the engine in read-only mode before SQLite reads the same
    // file.
    Table t(chemin);
    t.setReadOnly(true);
    t.open();
    QString resultat;
    // Gives "ok" for a sound file, the first line of the check's report otherwise, "illisible" if
    // SQLite cannot open it, and empty if the check cannot run.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        resultat = QStringLiteral("illisible");
    sqlite3_stmt* st = nullptr;
    if (resultat.isEmpty() &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        resultat = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // Both calls are no-ops on null pointers, so cleanup is the same on every path.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return resultat;
}

} // namespace

// Old copies are kept up to the count in params/nbsauvegardes.txt, newest first, each named after
// the date of the copy it replaced.
TEST_F(SauvegardeTest, LesCopiesRemplaceesSontGardeesDateesJusquAuNombreChoisi)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"v0"}));
    sauvegarde.SauvegardeTables();
    // The first backup writes the default count 5 and has no old copy to keep.
    EXPECT_EQ(contenu(app.path(QStringLiteral("params/nbsauvegardes.txt"))), QByteArray("5\r\n"));
    EXPECT_TRUE(sauvegarde.anciennesSauvegardes().isEmpty());

    // A count of 2 makes the oldest of four replaced copies fall out.
    ecrit(app.path(QStringLiteral("params/nbsauvegardes.txt")), "2\r\n");
    const QDateTime debut(QDate(2026, 12, 1), QTime(18, 42));
    for (int i = 1; i <= 4; ++i) {
        // Before backup i the live copy is dated i-1 days after the start, so the copy holding v0
        // to v(i-1) is stored under that day's name.
        dateLaCopie(copie(), debut.addDays(i - 1));
        Table t(tables(QStringLiteral("produits.db")));
        t.open();
        t.append();
        t.setValue(QStringLiteral("Nom"), QStringLiteral("v%1").arg(i));
        t.post();
        t.close();
        sauvegarde.SauvegardeTables();
    }
    // Quatre copies remplacées (v0 à v3) : les deux plus récentes restent.
    EXPECT_EQ(sauvegarde.anciennesSauvegardes(), strings({"2026-12-04_18-42", "2026-12-03_18-42"}));
    // The old copies sit in a sibling of the live copy named with ".anciennes".
    EXPECT_EQ(sauvegarde.dossierAnciennes(), copie() + QStringLiteral(".anciennes"));
    EXPECT_EQ(noms(copie(QStringLiteral("produits.db"))), strings({"v0", "v1", "v2", "v3", "v4"}));
    // The newest kept copy is the one replaced by the fourth backup, so it lacks only v4.
    EXPECT_EQ(noms(sauvegarde.dossierAnciennes() + QStringLiteral("/2026-12-04_18-42/produits.db")),
              strings({"v0", "v1", "v2", "v3"}));
    EXPECT_EQ(noms(sauvegarde.dossierAnciennes() + QStringLiteral("/2026-12-03_18-42/produits.db")),
              strings({"v0", "v1", "v2"}));

    // Une copie refusée ne pousse aucune ancienne dehors.
    const QMap<QString, QByteArray> anciennes =
        instantane(sauvegarde.dossierAnciennes() + QStringLiteral("/2026-12-03_18-42"));
    // An empty table file is refused, and this must not push out any old copy or change the live
    // copy.
    ecrit(tables(QStringLiteral("produits.db")), QByteArray());
    EXPECT_THROW(sauvegarde.SauvegardeTables(), Sauvegardes::SauvegardeError);
    EXPECT_EQ(sauvegarde.anciennesSauvegardes(), strings({"2026-12-04_18-42", "2026-12-03_18-42"}));
    EXPECT_EQ(instantane(sauvegarde.dossierAnciennes() + QStringLiteral("/2026-12-03_18-42")), anciennes);
    EXPECT_EQ(noms(copie(QStringLiteral("produits.db"))), strings({"v0", "v1", "v2", "v3", "v4"}));
}

// A ".ancien" folder left by an interrupted run is stored among the old copies by the next runs
// instead of being left in place.
TEST_F(SauvegardeTest, RepriseDUneSauvegardeTueeEntreSesRenommages)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"v1"}));
    sauvegarde.SauvegardeTables();
    // La nouvelle copie était en place, l'ancienne pas encore rangée.
    ASSERT_TRUE(QDir().rename(copie(), copie() + QStringLiteral(".ancien")));
    // The first run finds no live copy and rebuilds it; the second then replaces it, so two old
    // copies exist.
    sauvegarde.SauvegardeTables();
    sauvegarde.SauvegardeTables();
    EXPECT_FALSE(QFileInfo::exists(copie() + QStringLiteral(".ancien")));
    // Both old copies hold "v1", since the table never changed.
    ASSERT_EQ(sauvegarde.anciennesSauvegardes().size(), 2);
    for (const QString& ancienne : sauvegarde.anciennesSauvegardes())
        EXPECT_EQ(noms(sauvegarde.dossierAnciennes() + QLatin1Char('/') + ancienne +
                       QStringLiteral("/produits.db")),
                  strings({"v1"}));
}

// Restoring replaces an open table's rows with those of the copy, keeps it open, and leaves no
// extra file in the tables folder.
TEST_F(SauvegardeTest, RestaurerUneTableOuverteLuiRendLesFichesDeLaCopie)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"Lessive", "Café"}));
    sauvegarde.SauvegardeTables();

    Table ouverte(tables(QStringLiteral("produits.db")));
    ouverte.open();
    // Removes "Café", the first row in index order, then adds "Yaourt", so the table differs from
    // the copy before the restore.
    ouverte.first();
    ouverte.remove();
    ouverte.append();
    ouverte.setValue(QStringLiteral("Nom"), QStringLiteral("Yaourt"));
    ouverte.post();
    ouverte.last();

    // Returns true when the table's file is found in the given copy folder.
    EXPECT_TRUE(sauvegarde.RestaureTable(ouverte, copie()));
    EXPECT_TRUE(ouverte.isOpen());
    QStringList lus;
    for (ouverte.first(); !ouverte.eof(); ouverte.next())
        lus << ouverte.text(QStringLiteral("Nom"));
    EXPECT_EQ(lus, strings({"Café", "Lessive"}));
    // Only the table file may remain, with no side file from the restore.
    EXPECT_EQ(fichiers(tables()), QStringList{QStringLiteral("produits.db")});
    // The restored file must pass SQLite's integrity check.
    EXPECT_EQ(verifieIntegrite(tables(QStringLiteral("produits.db"))), QStringLiteral("ok"));

    // Absente de la copie : rien ne change, la table est rouverte.
    Table autre(tables(QStringLiteral("memoire.db")));
    // A table not present in the copy: the call returns false and the table is reopened unchanged.
    autre.createTable({{QStringLiteral("Nom"), FieldType::String, 40}}, {});
    autre.open();
    EXPECT_FALSE(sauvegarde.RestaureTable(autre, copie()));
    EXPECT_TRUE(autre.isOpen());

    // Copie endommagée : refusée, la table reste telle quelle.
    endommage(copie(QStringLiteral("produits.db")), Degat::CoupeEnDeux);
    // A row is added after the restore, so 3 rows prove the refused restore left the table alone.
    ouverte.append();
    ouverte.setValue(QStringLiteral("Nom"), QStringLiteral("Yaourt"));
    ouverte.post();
    // A damaged copy is refused with an exception rather than a false return.
    EXPECT_THROW(sauvegarde.RestaureTable(ouverte, copie()), Sauvegardes::SauvegardeError);
    EXPECT_TRUE(ouverte.isOpen());
    EXPECT_EQ(ouverte.recordCount(), 3);
}

// Un vrai processus tué net pendant qu'il copie : la sauvegarde précédente reste entière.
TEST_F(SauvegardeTest, SauvegardeTueeEnCoursDeRouteGardeLaPrecedente)
{
    // A large first table makes the copy take long enough to kill the process mid-run.
    creeTable(tables(QStringLiteral("grande.db")), beaucoupDeNoms(20000));
    creeTable(tables(QStringLiteral("produits.db")), strings({"Lessive"}));
    sauvegarde.SauvegardeTables();
    const QMap<QString, QByteArray> avant = instantane(copie());
    // Rebuilt with 25000 rows, so the next copy differs from the current one.
    creeTable(tables(QStringLiteral("grande.db")), beaucoupDeNoms(25000));

    QProcess aide;
    // The program gets the application folder and the file at which it stops; "produits.db" sorts
    // after "grande.db", which is thus already copied.
    aide.start(QStringLiteral(KALVO_SAUVEGARDE_AIDE), {app.path(), QStringLiteral("produits.db")});
    ASSERT_TRUE(aide.waitForStarted());
    // Up to 60 seconds for "copie" on its output, which the program prints when it reaches that
    // file.
    ASSERT_TRUE(aide.waitForReadyRead(60000));
    ASSERT_EQ(aide.readAllStandardOutput().trimmed(), QByteArray("copie"));
    // La grande table est déjà copiée dans le nouveau dossier, la suivante pas encore.
    EXPECT_TRUE(QFileInfo(copie() + QStringLiteral(".nouveau/grande.db")).isFile());
    // Killed while it waits on its input, which the test never fills.
    aide.kill();
    ASSERT_TRUE(aide.waitForFinished(10000));
    EXPECT_EQ(aide.exitStatus(), QProcess::CrashExit);

    // The live copy is unchanged and both its tables pass the integrity check.
    EXPECT_EQ(instantane(copie()), avant);
    for (const QString& nom : {QStringLiteral("grande.db"), QStringLiteral("produits.db")})
        EXPECT_EQ(verifieIntegrite(copie(nom)), QStringLiteral("ok")) << nom.toStdString();
    // The live copy still holds the 20000 rows of the first backup.
    EXPECT_EQ(noms(copie(QStringLiteral("grande.db"))).size(), 20000);

    // La suivante reprend proprement.
    sauvegarde.SauvegardeTables();
    // The next run clears the leftover ".nouveau" and stores the previous copy as the only old
    // copy.
    EXPECT_FALSE(QFileInfo::exists(copie() + QStringLiteral(".nouveau")));
    EXPECT_EQ(noms(copie(QStringLiteral("grande.db"))).size(), 25000);
    ASSERT_EQ(sauvegarde.anciennesSauvegardes().size(), 1);
    EXPECT_EQ(
        instantane(sauvegarde.dossierAnciennes() + QLatin1Char('/') + sauvegarde.anciennesSauvegardes()[0]),
        avant);
}

// Les tables du programme ont des index sans casse : la vérification se fait avec la
// connexion du moteur, qui connaît leur interclassement.
TEST_F(SauvegardeTest, TablesDuCatalogueVerifieesAvecLeMoteur)
{
    {
        // The program's own tables are created through the catalogue; the block closes them before
        // the backup.
        Catalogue::CatalogueTables catalogue(app.path());
        catalogue.OuvreTables();
        Table& produits = catalogue.TableProduits;
        Table::Transaction transaction(produits);
        for (const QString& nom : beaucoupDeNoms(3000)) {
            produits.append();
            produits.setValue(QStringLiteral("NomProduit"), nom);
            produits.post();
        }
        transaction.commit();
    }
    // The damage check must accept a sound catalogue table, which needs the engine's connection.
    sauvegarde.SauvegardeTables();
    const QMap<QString, QByteArray> avant = instantane(copie());
    EXPECT_TRUE(avant.contains(QStringLiteral("produits.db")));
    // An empty reason means the file is sound.
    EXPECT_TRUE(Sauvegardes::raisonEndommagement(copie(QStringLiteral("produits.db"))).isEmpty());

    // Damage in the middle pages of the source table must give a non-empty reason and make the
    // backup refuse.
    endommage(tables(QStringLiteral("produits.db")), Degat::PagesDuMilieu);
    EXPECT_FALSE(Sauvegardes::raisonEndommagement(tables(QStringLiteral("produits.db"))).isEmpty());
    try {
        sauvegarde.SauvegardeTables();
        ADD_FAILURE() << "sauvegarde acceptée";
    } catch (const Sauvegardes::SauvegardeError& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("La table produits est endommagée : la sauvegarde précédente est conservée."));
    }
    EXPECT_EQ(instantane(copie()), avant);
}

// Finds the newest copy whose file is sound, trying the live copy first, then the old copies from
// newest to oldest.
TEST_F(SauvegardeTest, CopieSaineLaPlusRecenteSauteLesCopiesAbimees)
{
    // Before any backup there is no copy at all, so the result is empty.
    EXPECT_TRUE(sauvegarde.copieSaineLaPlusRecente(QStringLiteral("produits.db")).isEmpty());
    creeTable(tables(QStringLiteral("produits.db")), strings({"v1"}));
    sauvegarde.SauvegardeTables();
    // The dates given here become the names of the two old copies.
    dateLaCopie(copie(), QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    sauvegarde.SauvegardeTables();
    dateLaCopie(copie(), QDateTime(QDate(2026, 12, 2), QTime(8, 0)));
    sauvegarde.SauvegardeTables();
    EXPECT_EQ(sauvegarde.copieSaineLaPlusRecente(QStringLiteral("produits.db")), copie());

    // La plus récente abîmée (après coup, sur le disque de sauvegarde) : la suivante sert.
    endommage(copie(QStringLiteral("produits.db")), Degat::CoupeEnDeux);
    // With the live copy damaged, the old copy replaced by the third backup is used.
    EXPECT_EQ(sauvegarde.copieSaineLaPlusRecente(QStringLiteral("produits.db")),
              sauvegarde.dossierAnciennes() + QStringLiteral("/2026-12-02_08-00"));
    // Emptying that one too leaves the oldest copy as the newest sound one.
    endommage(sauvegarde.dossierAnciennes() + QStringLiteral("/2026-12-02_08-00/produits.db"),
              Degat::CoupeAZero);
    EXPECT_EQ(sauvegarde.copieSaineLaPlusRecente(QStringLiteral("produits.db")),
              sauvegarde.dossierAnciennes() + QStringLiteral("/2026-12-01_08-00"));
    // A file found in no copy gives an empty result.
    EXPECT_TRUE(sauvegarde.copieSaineLaPlusRecente(QStringLiteral("absente.db")).isEmpty());
}
