/*
 * Drives TForm1, the main window, through startup and shutdown inside a prepared TestAppFolder,
 * with DialoguesScript recording every dialog and supplying scripted answers. Startup runs once
 * the window is shown, and demarre() reports whether it got through. It creates the working
 * folders, the tables in kTablesDuDemarrage and the params text files, and builds hidden tabs and
 * secondary windows after the first paint. Closing is checked by comparing file snapshots: asking
 * and doing nothing, saving to sauvetables in mode 1, or the discreet Timer6Timer path. Further
 * tests run LanceKalvo and the real executable as child processes.
 */
#include "main/app/TForm1.h"

#include "main/app/FenetresSecondaires.h"
#include "main/app/Lancement.h"
#include "main/capture/TForm19.h"
#include "main/shell/TableSchemas.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Every table that startup must leave in tables/; tableliste.db is not one of them and must be
// absent after startup.
const char* const kTablesDuDemarrage[] = {"produits2.db", "produits.db", "archives.db",    "memoire.db",
                                          "liens.dbf",    "comptes.db",  "comptesocas.db", "phrase1.db",
                                          "phrase2.db",   "visuels3.db", "visuels.db",     "visuelstemp.db",
                                          "visuels2.db",  "rembours3.db"};

// Contenu de chaque fichier d'un dossier, par nom.
QMap<QString, QByteArray> instantane(const QString& dossier)
{
    QMap<QString, QByteArray> fichiers;
    QDirIterator it(dossier, QDir::Files);
    while (it.hasNext()) {
        it.next();
        // Le journal anticipé d'une table ouverte n'est pas un fichier de table : il disparaît à sa
        // fermeture.
        if (it.fileName().endsWith(QLatin1String("-wal")) || it.fileName().endsWith(QLatin1String("-shm")))
            continue;
        // Values are whole file contents, so two snapshots compare equal only if no table file
        // changed, appeared or vanished.
        fichiers.insert(it.fileName(), contenu(it.filePath()));
    }
    return fichiers;
}

int nombreDeLignes(const QString& chemin)
{
    // A separate Table on the file, so the count is read back from the file rather than from the
    // window's open table.
    Table t(chemin);
    t.open();
    return t.recordCount();
}

void ajouteFiche(Table& t, const QString& nom)
{
    // A record with only the product name filled, enough to change the table's file.
    ajouteEnregistrement(t, {{Champs::NomProduit, nom}});
}

class TForm1Test : public ::testing::Test
{
protected:
    // Absolute path of a file or folder inside the test folder.
    QString chemin(const QString& relatif) const { return folder.path(relatif); }
    // Comme l'utilisateur : un onglet caché au lancement se regarde en l'ouvrant.
    static void ouvreOnglet(TForm1& f, const char* nom)
    {
        // Selecting the tab is what brings up its hidden content, so controls on it are looked up
        // only after this call.
        f.findChild<QTabWidget*>(QStringLiteral("PageControl1"))
            ->setCurrentWidget(f.findChild<QWidget*>(QLatin1String(nom)));
    }

    // Declared before script and therefore built first, so each TForm1 made in a test body finds
    // the prepared folder; script records the dialogs each test then inspects.
    TestAppFolder folder;
    DialoguesScript script;
};

TEST_F(TForm1Test, PremierDemarrageCreeDossiersTablesEtReglages)
{
    // Removed so that startup must recreate it.
    QDir(chemin(QStringLiteral("courriers"))).removeRecursively();
    TForm1 f;
    // The title is Kalvo, 118 spaces, then the version text.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kalvo") + QString(118, QLatin1Char(' ')) +
                                   QStringLiteral("Kalvo Connect v beta  1.01"));
    EXPECT_EQ(f.size(), QSize(1034, 723));
    auto* onglets = f.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(onglets, nullptr);
    QStringList titres;
    for (int i = 0; i < onglets->count(); ++i)
        titres << onglets->tabText(i);
    EXPECT_EQ(titres, strings({"Web", "Connect", "Produits", "Courriers", "Mini-fiches", "Min-visuels",
                               "Rembours.", "Comptes", "Archives", "Utilitaires"}));
    // The two status panels are distinct widgets.
    EXPECT_NE(f.panneauStatut(0), f.panneauStatut(1));

    f.show();
    // Shown before demarre() is read; on failure, the recorded dialog texts explain why.
    ASSERT_TRUE(f.demarre()) << script.textes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(script.appels().isEmpty());
    for (const char* dossier : {"tables", "courriers", "scans", "sauvetables"})
        EXPECT_TRUE(QDir(chemin(QLatin1String(dossier))).exists()) << dossier;
    for (const char* table : kTablesDuDemarrage)
        EXPECT_TRUE(QFile::exists(chemin(QStringLiteral("tables/") + QLatin1String(table)))) << table;
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("tables/tableliste.db"))));
    // First start writes the test folder as save location, save mode 0 and RIB, each line ending
    // in CRLF.
    EXPECT_EQ(contenu(chemin(QStringLiteral("params/chemsav.txt"))), folder.path().toUtf8() + "\r\n");
    EXPECT_EQ(contenu(chemin(QStringLiteral("params/save.txt"))), QByteArray("0\r\n"));
    EXPECT_EQ(contenu(chemin(QStringLiteral("params/ribsav.txt"))), QByteArray("RIB\r\n"));
    ouvreOnglet(f, "TabSheet3");
    // Settings read at startup show on the Utilitaires tab: RIB checks RadioButtonrib, and mode 0
    // checks CheckBoxSave, which mode 1 leaves unchecked, as the later tests show.
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("RadioButtonrib"))->isChecked());
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("Edit14"))->text(), folder.path());
    EXPECT_TRUE(f.findChild<QCheckBox*>(QStringLiteral("CheckBoxSave"))->isChecked());
    // The products table is open, empty, positioned at its end, and already has Identif.
    Table& produits = f.tables().TableProduits;
    EXPECT_TRUE(produits.isOpen());
    EXPECT_EQ(produits.recordCount(), 0);
    EXPECT_TRUE(produits.eof());
    EXPECT_TRUE(produits.hasField(QStringLiteral("Identif")));
}

// Une table de fiches d'avant le champ Identif : le démarrage l'ajoute et calcule l'identifiant de
// chaque fiche, pendant que la boîte d'avancement existe ; elle a disparu une fois démarré.
TEST_F(TForm1Test, DemarrageSurDesFichesSansIdentifLesCalculeAvecLaBoiteDAvancement)
{
    constexpr int kNombre = 2000;
    {
        QDir().mkpath(chemin(QStringLiteral("tables")));
        Table t(chemin(QStringLiteral("tables/produits.db")));
        // The current product schema without its last field gives a table in the older layout,
        // lacking Identif, which startup must add.
        QList<FieldDef> anciens = TableSchemas::produits().fields;
        anciens.removeLast();
        t.createTable(anciens, TableSchemas::produits().indexes);
        t.open();
        // One transaction for the 2000 inserts, committed before the window opens the file.
        Table::Transaction transaction(t);
        for (int i = 0; i < kNombre; ++i)
            ajouteEnregistrement(t, {{Champs::NomProduit, QStringLiteral("Fiche %1").arg(i)},
                                     {Champs::Adresse1, QStringLiteral("Offre Crème Lumi")},
                                     {Champs::Adresse2, QStringLiteral("Opération 4521")},
                                     {Champs::Adresse3, QStringLiteral("13766 Aix-en-Provence Cedex 3")}});
        transaction.commit();
    }
    TForm1 f;
    bool boiteVue = false;
    QTimer guet;
    // A zero-interval timer fires whenever the event loop turns during show(), so it catches the
    // progress dialog while that dialog exists.
    QObject::connect(&guet, &QTimer::timeout, [&] {
        for (const QProgressDialog* d : f.findChildren<QProgressDialog*>())
            boiteVue =
                boiteVue || d->windowTitle() == QStringLiteral("Calcul des identifiants des fiches...");
    });
    guet.start(0);
    f.show();
    // show() must have run startup by the time it returns, since demarre() is read next.
    guet.stop();
    ASSERT_TRUE(f.demarre()) << script.textes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boiteVue);
    // The dialog is destroyed, not just hidden.
    EXPECT_TRUE(f.findChildren<QProgressDialog*>().isEmpty());
    EXPECT_TRUE(script.appels().isEmpty());
    const QVariantList identifs =
        f.tables().TableProduits.values(QStringLiteral("Identif"), QString(), false);
    ASSERT_EQ(identifs.size(), kNombre);
    for (const QVariant& identif : identifs)
        ASSERT_EQ(identif.toString(), QStringLiteral("381099961294"));
}

TEST_F(TForm1Test, UnDossierImpossibleArreteLeDemarrageSurSonChemin)
{
    // A plain file at the scans path makes creating that folder fail.
    QFile bouchon(chemin(QStringLiteral("scans")));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly)); // un fichier à la place du dossier
    bouchon.close();
    TForm1 f;
    f.show();
    EXPECT_FALSE(f.demarre());
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].genre, DialoguesScript::Genre::Erreur);
    // The single error names the failing path in native separators.
    EXPECT_EQ(script.appels()[0].texte, QDir::toNativeSeparators(chemin(QStringLiteral("scans"))));
    // tables is created before scans and produits.db after it, so startup stops at the first
    // folder it cannot create.
    EXPECT_TRUE(QDir(chemin(QStringLiteral("tables"))).exists());
    EXPECT_FALSE(QFile::exists(
        chemin(QStringLiteral("tables/produits.db")))); // les étapes suivantes n'ont pas eu lieu
}

TEST_F(TForm1Test, Visuels3InutilisableNArretePasLeDemarrage)
{
    // 4096 bytes of x do not make a readable table.
    ecrit(chemin(QStringLiteral("tables/visuels3.db")), QByteArray(4096, 'x'));
    TForm1 f;
    f.show();
    EXPECT_TRUE(f.demarre());
    EXPECT_TRUE(script.appels().isEmpty());
    // Only visuels3 stays closed; tables listed after it, such as rembours3, still open.
    EXPECT_FALSE(f.tables().TableVisuels3.isOpen());
    EXPECT_TRUE(f.tables().TableVisuels.isOpen());
    EXPECT_TRUE(f.tables().TableRembours3.isOpen());
    // Startup left the unreadable file as it was rather than recreating it.
    EXPECT_EQ(contenu(chemin(QStringLiteral("tables/visuels3.db"))), QByteArray(4096, 'x')); // rien d'écrasé
}

TEST_F(TForm1Test, FermetureNormaleQuestionNonNeChangeRien)
{
    TForm1 f;
    f.show();
    ASSERT_TRUE(f.demarre());
    ajouteFiche(f.tables().TableProduits, QStringLiteral("Café"));
    // The snapshot is taken after the record is added, so closing is compared with the state it
    // starts from.
    const auto avant = instantane(chemin(QStringLiteral("tables")));
    // Answer No to the close question.
    script.repond(false);
    f.close();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].genre, DialoguesScript::Genre::Question);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Fermeture de Kalvo"));
    EXPECT_EQ(script.appels()[0].texte, QStringLiteral("Voulez-vous sauvegarder ?"));
    EXPECT_EQ(instantane(chemin(QStringLiteral("tables"))), avant);
    // No backup was written.
    EXPECT_TRUE(QDir(chemin(QStringLiteral("sauvetables"))).isEmpty());
}

TEST_F(TForm1Test, FermetureNormaleSansQuestionEnMode1CopieLesTables)
{
    // Mode 1 saves on close without asking.
    ecrit(chemin(QStringLiteral("params/save.txt")), "1\r\n");
    TForm1 f;
    f.show();
    ASSERT_TRUE(f.demarre());
    ouvreOnglet(f, "TabSheet3");
    EXPECT_FALSE(f.findChild<QCheckBox*>(QStringLiteral("CheckBoxSave"))->isChecked());
    ajouteFiche(f.tables().TableProduits, QStringLiteral("Café"));
    f.close();
    EXPECT_TRUE(script.appels().isEmpty());
    // Every table file has its copy in sauvetables; journal files are left out of both lists.
    EXPECT_EQ(instantane(chemin(QStringLiteral("sauvetables"))).keys(),
              instantane(chemin(QStringLiteral("tables"))).keys());
    // The copy holds the record added before closing.
    EXPECT_EQ(nombreDeLignes(chemin(QStringLiteral("sauvetables/produits.db"))), 1);
}

TEST_F(TForm1Test, CaseEtEmplacementDeSauvegardeSontEnregistres)
{
    TForm1 f;
    f.show();
    ASSERT_TRUE(f.demarre());
    ouvreOnglet(f, "TabSheet3");
    auto* caseSave = f.findChild<QCheckBox*>(QStringLiteral("CheckBoxSave"));
    // The box starts checked in mode 0; unchecking it writes mode 1 at once.
    caseSave->click();
    EXPECT_EQ(contenu(chemin(QStringLiteral("params/save.txt"))), QByteArray("1\r\n"));
    f.findChild<QLineEdit*>(QStringLiteral("Edit14"))->setText(chemin(QStringLiteral("ailleurs")));
    // RbButton23 creates the folder typed in Edit14 and stores it as the save location.
    f.findChild<QPushButton*>(QStringLiteral("RbButton23"))->click();
    EXPECT_TRUE(QDir(chemin(QStringLiteral("ailleurs"))).exists());
    EXPECT_EQ(contenu(chemin(QStringLiteral("params/chemsav.txt"))),
              chemin(QStringLiteral("ailleurs")).toUtf8() + "\r\n");
    f.close(); // mode 1 : sauvegarde sans question au nouvel emplacement
    EXPECT_TRUE(QFile::exists(chemin(QStringLiteral("ailleurs/sauvetables/produits.db"))));
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(TForm1Test, FermetureDiscreteVideProduits2SupprimeLaListeEtCopieMemoire)
{
    TForm1 f;
    f.show();
    ASSERT_TRUE(f.demarre());
    // A record in produits2 that the discreet close must remove.
    ajouteFiche(f.tables().TableProduits2, QStringLiteral("Fiche supprimée"));
    // Creates tables/tableliste.db, which the discreet close must delete.
    f.tables().CreeTableListe();
    ASSERT_TRUE(QFile::exists(chemin(QStringLiteral("tables/tableliste.db"))));
    f.tables().tableliste.setTableName(QStringLiteral("tables/tableliste"));
    ajouteFiche(f.tables().Memoire, QStringLiteral("Café"));
    // Timer6Timer is the discreet close: no dialog, the products table closed, produits2 emptied,
    // the list table deleted, and only memoire copied to sauvetables.
    f.Timer6Timer();
    EXPECT_TRUE(script.appels().isEmpty());
    EXPECT_FALSE(f.tables().TableProduits.isOpen());
    EXPECT_EQ(nombreDeLignes(chemin(QStringLiteral("tables/produits2.db"))), 0);
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("tables/tableliste.db"))));
    EXPECT_EQ(nombreDeLignes(chemin(QStringLiteral("sauvetables/memoire.db"))), 1);
    EXPECT_FALSE(
        QFile::exists(chemin(QStringLiteral("sauvetables/produits.db")))); // pas de sauvegarde complète
}

TEST_F(TForm1Test, UneSecondeInstanceNeTouchePasAuxFichiersDeLaPremiere)
{
    TForm1 premiere;
    premiere.show();
    ASSERT_TRUE(premiere.demarre());
    ajouteFiche(premiere.tables().TableProduits2, QStringLiteral("Fiche supprimée"));
    const auto avant = instantane(chemin(QStringLiteral("tables")));
    {
        TForm1 seconde;
        // Told that another instance already runs, the second window stays hidden and leaves the
        // first one's tables and backups alone.
        seconde.UnPas21DejaLance();
        EXPECT_FALSE(seconde.isVisible());
    }
    EXPECT_EQ(instantane(chemin(QStringLiteral("tables"))), avant);
    EXPECT_TRUE(QDir(chemin(QStringLiteral("sauvetables"))).isEmpty());

    // The first one is told another tried to start and says so in one information dialog; the
    // expected text ends with a space.
    premiere.UnPas21OtherTryToRun();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].genre, DialoguesScript::Genre::Information);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Attention !"));
    EXPECT_EQ(script.appels()[0].texte, QStringLiteral("L'application Kalvo est déjà lancée. "));
}

// Les onglets cachés ne retardent pas la première image ; l'utilisateur qui en ouvre un, même
// avant leur construction différée, le trouve complet.
TEST_F(TForm1Test, OngletsCachesConstruitsApresLePremierDessinOuDesQuOnLesOuvre)
{
    // RIP and mode 1, so the Utilitaires page built later must show settings other than the
    // first-start defaults.
    ecrit(chemin(QStringLiteral("params/ribsav.txt")), "RIP\r\n");
    ecrit(chemin(QStringLiteral("params/save.txt")), "1\r\n");
    {
        TForm1 f;
        f.show();
        // Right after show(), the hidden tabs are not built yet.
        EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("GridComptes")), nullptr);
        EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("DBLookupListBox2")), nullptr);
        // qWaitFor processes events until the Comptes grid exists, within its default wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.findChild<QWidget*>(QStringLiteral("GridComptes")); }));
        // La page Utilitaires construite après coup montre les réglages lus au démarrage.
        EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("RadioButtonrip"))->isChecked());
        EXPECT_FALSE(f.findChild<QCheckBox*>(QStringLiteral("CheckBoxSave"))->isChecked());
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("Edit14"))->text(), folder.path());
    }
    // A fresh window whose tabs are opened right after startup, possibly before their deferred
    // build.
    TForm1 f;
    f.show();
    ASSERT_TRUE(f.demarre());
    auto* onglets = f.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    // Each tab is paired with one control that must exist and be visible once that tab is current.
    const std::pair<const char*, const char*> controles[] = {{"TabSheet4", "GridComptes"},
                                                             {"TabSheetArchives", "DBArchNomProduit"},
                                                             {"TabSheet6", "DBLookupListBox3"}};
    for (const auto& [nomOnglet, nomControle] : controles) {
        SCOPED_TRACE(nomControle);
        onglets->setCurrentWidget(f.findChild<QWidget*>(QLatin1String(nomOnglet)));
        auto* controle = f.findChild<QWidget*>(QLatin1String(nomControle));
        ASSERT_NE(controle, nullptr);
        EXPECT_TRUE(controle->isVisible());
    }
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("RadioButtonrip"))->isChecked());
}

TEST_F(TForm1Test, FenetresSecondairesCreeesApresLePremierDessinEtRelieesALaFenetre)
{
    TForm1 f;
    // The constructor makes no secondary window.
    EXPECT_TRUE(f.findChildren<TForm19*>().isEmpty());
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.findChildren<TForm19*>().isEmpty(); }));
    ASSERT_EQ(f.findChildren<TForm19*>().size(), 1);
    const QList<QWidget*> toutes = f.fenetres().toutes();
    // Twenty windows, the same list the FenetresSecondaires test checks.
    ASSERT_EQ(toutes.size(), 20);
    for (QWidget* fenetre : toutes) {
        SCOPED_TRACE(fenetre->objectName().toStdString());
        EXPECT_EQ(fenetre->parent(), &f);
        EXPECT_FALSE(fenetre->isVisible());
    }
    // « Edition des liens » de l'onglet Web ouvre la fenêtre créée.
    bool ouverte = false;
    // ouverte can be true at the check below only if this runs during click(), so the button must
    // open Form19 in its own event loop; closing the window lets click() return.
    QTimer::singleShot(0, [&] {
        ouverte = f.fenetres().Form19->isVisible();
        f.fenetres().Form19->close();
    });
    f.findChild<QPushButton*>(QStringLiteral("RbButton29"))->click();
    EXPECT_TRUE(ouverte);
}

TEST(LanceKalvo, UneListeDeMotsAbsenteArreteLeProgrammeAvantSaFenetre)
{
    TestAppFolder folder;
    DialoguesScript script;
    // Removing a word list makes LanceKalvo fail before any window is shown.
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("sor/sor3.dbf"))));
    EXPECT_EQ(LanceKalvo(false), 1);
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].genre, DialoguesScript::Genre::Erreur);
    EXPECT_TRUE(script.appels()[0].texte.contains(QStringLiteral("sor/sor3.dbf")))
        << script.appels()[0].texte.toStdString();
    // The word lists are loaded before the startup sequence, which never ran.
    EXPECT_FALSE(
        QDir(folder.path(QStringLiteral("tables"))).exists()); // la séquence de démarrage n'a pas eu lieu
}

// Le vrai programme, deux fois dans le même dossier : le second s'efface, le premier reste.
TEST(Kalvo, SecondLancementSEffaceEtUnVerrouAbandonneNeBloquePas)
{
    TestAppFolder folder;
    auto lance = [&](QProcess& p) {
        // Offscreen platform, so the real program runs without a display, with the test folder as
        // its working directory.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.start(QStringLiteral(KALVO_EXE), {});
        ASSERT_TRUE(p.waitForStarted());
    };
    auto attendDemarrage = [&] {
        // Polls up to 300 times 100 ms, that is 30 s, for rembours3.db, the last table startup
        // creates, as the sign that the first instance is up.
        for (int i = 0; i < 300 && !QFile::exists(folder.path(QStringLiteral("tables/rembours3.db"))); ++i)
            QThread::msleep(100);
        ASSERT_TRUE(QFile::exists(folder.path(QStringLiteral("tables/rembours3.db"))));
    };
    QProcess premier;
    lance(premier);
    attendDemarrage();

    QProcess second;
    lance(second);
    // The second sees the first and ends on its own with code 0.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The first keeps running.
    EXPECT_EQ(premier.state(), QProcess::Running);

    // A killed first instance leaves its lock behind.
    premier.kill();
    premier.waitForFinished();
    QProcess troisieme;
    lance(troisieme);
    // Still running after 3 s means the third took over the abandoned lock.
    EXPECT_FALSE(troisieme.waitForFinished(3000)); // il ne s'efface pas devant un verrou abandonné
    troisieme.kill();
    troisieme.waitForFinished();
}

} // namespace

TEST_F(TForm1Test, DossierDeSauvegardeIllisibleSignaleALaSortieEtUnAutreEstDemande)
{
    // Two runs: cancel the folder dialog, or pick another folder.
    const struct
    {
        const char* nom;
        bool choisit;
    } cas[] = {{"abandon", false}, {"autre dossier", true}};
    for (const auto& [nom, choisit] : cas) {
        SCOPED_TRACE(nom);
        ecrit(chemin(QStringLiteral("params/save.txt")), "1\r\n");
        // Eight bytes that do not form a usable folder path, stored as the save location.
        ecrit(chemin(QStringLiteral("params/chemsav.txt")), QByteArray("\x01\x9f\xff/\x02zz\r\n", 8));
        QStringList avant;
        const QString autre = chemin(QStringLiteral("autre"));
        QDir().mkpath(autre);
        // Forgets the calls from the previous run, so the indices below start at zero.
        script.oublieAppels();
        {
            TForm1 f;
            f.show();
            ASSERT_TRUE(f.demarre());
            // Root listing after startup, so closing must add no entry.
            avant = QDir(chemin(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            // The folder dialog answers with autre, or with an empty string, which counts as
            // cancel.
            script.choisit(choisit ? autre : QString());
            f.close();
        }
        // Fatal, so the indexing below stays in range: an information message comes first, then
        // the folder dialog.
        ASSERT_GE(script.appels().size(), 2);
        EXPECT_EQ(script.appels()[0].genre, DialoguesScript::Genre::Information);
        EXPECT_TRUE(script.appels()[0].texte.startsWith(QStringLiteral("Le dossier de sauvegarde « ")));
        EXPECT_EQ(script.appels()[1].genre, DialoguesScript::Genre::Dossier);
        if (choisit) {
            EXPECT_EQ(script.appels().size(), 2);
            // The backup goes to the chosen folder with an empty products table, and the new
            // location is saved.
            EXPECT_EQ(nombreDeLignes(autre + QStringLiteral("/sauvetables/produits.db")), 0);
            EXPECT_EQ(contenu(chemin(QStringLiteral("params/chemsav.txt"))), autre.toUtf8() + "\r\n");
        } else {
            // When cancelled, a third message says no backup was made and the previous one stays.
            ASSERT_EQ(script.appels().size(), 3);
            EXPECT_EQ(script.appels()[2].texte,
                      QStringLiteral("Aucune sauvegarde n'a été faite cette fois-ci : "
                                     "la sauvegarde précédente reste telle quelle."));
        }
        // Aucun dossier au nom des octets du fichier.
        const QStringList apres = QDir(chemin(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(apres, avant);
    }
}
