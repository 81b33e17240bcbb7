/*
 * Drives the maintenance tab through its buttons, found by object name under the onglet widget.
 * DialoguesScript supplies each dialog's answer and records every call with its title, text and
 * kind. The fixture members are built in declaration order: the app folder, the script, the table
 * catalogue opened in that folder, a Sauvegarde rooted at the folder, and finally the
 * PageMaintenance over the catalogue and the Sauvegarde. Each test clicks buttons, then checks
 * record counts, whether tables are open, the exact dialog texts, and the row counts of the refund
 * workbooks.
 */
#include "main/shell/PageMaintenance.h"

#include "main/refunds/ExportRembours.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/ChoixAncienneSauvegarde.h"
#include "main/shell/ClasseurXls.h"
#include "main/shell/Sauvegarde.h"
#include "support/DialoguesScript.h"
#include "support/OuverturesNotees.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Opens the table if it is closed, then appends and posts empty records one at a time.
void ajoute(Table& t, int nombre)
{
    if (!t.isOpen())
        t.open();
    for (int i = 0; i < nombre; ++i) {
        t.append();
        t.post();
    }
}

class PageMaintenanceTest : public ::testing::Test
{
protected:
    // The backup path and the backup itself are set up before the page shows its settings.
    void SetUp() override
    {
        sauvegarde.InitialiseCheminSauvegarde();
        sauvegarde.InitialiseSauvegarde();
        page.afficheReglages();
    }

    QPushButton* bouton(const char* nom) { return onglet.findChild<QPushButton*>(QLatin1String(nom)); }
    QWidget* grille() { return onglet.findChild<QWidget*>(QStringLiteral("PanelGrille")); }

    TestAppFolder app;
    DialoguesScript script;
    std::unique_ptr<Catalogue::CatalogueTables> tables = ouvreTables(app);
    Sauvegardes::Sauvegarde sauvegarde{app.path()};
    QWidget onglet;
    // page comes last because it holds references to tables and sauvegarde, which must already
    // exist.
    PageMaintenance page{*tables, sauvegarde, &onglet};
};

} // namespace

TEST_F(PageMaintenanceTest, ViderTablePoseSaQuestionEtNeVideQueSurOui)
{
    // Each case gives a button, a pointer to the catalogue's Table member it empties, and the
    // exact question text.
    const struct
    {
        const char* bouton;
        Table Catalogue::CatalogueTables::*table;
        const char* question;
    } cas[] = {
        {"BitBtn8", &Catalogue::CatalogueTables::TableProduits,
         "Cette opération videra toutes les données de la table produits !"},
        {"BitBtn30", &Catalogue::CatalogueTables::TableRembours3,
         "Cette opération videra toutes les données de la table rembours !"},
        {"BitBtn34", &Catalogue::CatalogueTables::Memoire,
         "Cette opération videra toutes les données de la table mémoire !"},
        {"BitBtn54", &Catalogue::CatalogueTables::TableComptes,
         "Cette opération videra toutes les données de la table comptes !"},
        {"BitBtn57", &Catalogue::CatalogueTables::TableComptesOcas,
         "Cette opération videra toutes les données de la table comptes occasionnels!"},
        {"BitBtn60", &Catalogue::CatalogueTables::TableArchives,
         "Cette opération videra toutes les données de la table archives !"},
    };
    for (const auto& [nom, membre, question] : cas) {
        SCOPED_TRACE(nom);
        Table& t = (*tables).*membre;
        ajoute(t, 2);
        const int avant = t.recordCount();
        // Calls from earlier rounds are cleared so that each round counts only its own dialogs.
        script.oublieAppels();
        // With No, exactly one "Attention !" dialog appears, and the table stays open with the
        // same count.
        script.repond(false);
        bouton(nom)->click();
        ASSERT_EQ(script.appels().size(), 1);
        EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Attention !"));
        EXPECT_EQ(script.appels()[0].texte, QString::fromUtf8(question));
        ASSERT_TRUE(t.isOpen());
        EXPECT_EQ(t.recordCount(), avant);

        script.repond(true);
        bouton(nom)->click();
        // After Yes, produits and its visuels are left closed; leaving the tab with TabSheet3Exit
        // reopens them, empty.
        if (membre == &Catalogue::CatalogueTables::TableProduits) {
            // Fiches et visuels vidés, laissés fermés jusqu'à ce qu'on quitte l'onglet.
            EXPECT_FALSE(t.isOpen());
            EXPECT_FALSE(tables->TableVisuels.isOpen());
            page.TabSheet3Exit();
            ASSERT_TRUE(t.isOpen());
        }
        ASSERT_TRUE(t.isOpen());
        EXPECT_EQ(t.recordCount(), 0);
    }
}

TEST_F(PageMaintenanceTest, OuvrirTableLaMontreDansLaGrilleModifiableEtButton8LaFerme)
{
    ajoute(tables->Memoire, 3);
    EXPECT_FALSE(grille()->isVisibleTo(&onglet));
    // BitBtn33 shows the grid on the tab itself and renames Button8 after the table shown.
    bouton("BitBtn33")->click();
    EXPECT_TRUE(grille()->isVisibleTo(&onglet));
    EXPECT_EQ(grille()->parentWidget(), &onglet);
    EXPECT_EQ(bouton("Button8")->text(), QStringLiteral("Fermer table mémoire"));
    auto* vue = onglet.findChild<QTableView*>(QStringLiteral("GridProduits"));
    ASSERT_EQ(vue->model()->rowCount(), 3);

    // Une valeur saisie dans la grille est écrite dans la table.
    const int colonne = tables->Memoire.fieldIndex(QStringLiteral("NomProduit"));
    ASSERT_GE(colonne, 0);
    const QModelIndex caseNom = vue->model()->index(1, colonne);
    ASSERT_TRUE(vue->model()->flags(caseNom) & Qt::ItemIsEditable);
    // Editing cell row 1 through the model must reach the table; moveTo(1) then reads that same
    // record back.
    ASSERT_TRUE(vue->model()->setData(caseNom, QStringLiteral("Lessive")));
    tables->Memoire.moveTo(1);
    EXPECT_EQ(tables->Memoire.text(QStringLiteral("NomProduit")), QStringLiteral("Lessive"));

    bouton("Button8")->click();
    EXPECT_FALSE(grille()->isVisibleTo(&onglet));
    // Closing the table also empties the grid's model.
    EXPECT_EQ(vue->model()->rowCount(), 0);

    // BitBtn21 reuses the same grid for phrase1 and shows all of its records.
    bouton("BitBtn21")->click();
    EXPECT_EQ(bouton("Button8")->text(), QStringLiteral("Fermer phrase1"));
    EXPECT_EQ(vue->model()->rowCount(), tables->TablePhrase1.recordCount());
    // Sans la fenêtre du générateur, ses listes ne s'ouvrent pas.
    EXPECT_FALSE(bouton("BitBtn73")->isEnabled());
}

TEST_F(PageMaintenanceTest, RestaurerRendLaCopieALaTableOuverte)
{
    ajoute(tables->TableProduits, 2);
    ajoute(tables->TableVisuels, 1);
    // The backup holds 2 produits and 1 visuel. The later changes bring produits to 7, empty the
    // visuels and add one rembours3 record.
    sauvegarde.SauvegardeTables();
    ajoute(tables->TableProduits, 5);
    tables->TableVisuels.emptyTable();
    ajoute(tables->TableRembours3, 1);

    bouton("BitBtn52")->click();
    // The restore asks nothing, and both tables come back open with the backed-up counts.
    EXPECT_TRUE(script.appels().isEmpty());
    ASSERT_TRUE(tables->TableProduits.isOpen());
    EXPECT_EQ(tables->TableProduits.recordCount(), 2);
    ASSERT_TRUE(tables->TableVisuels.isOpen());
    EXPECT_EQ(tables->TableVisuels.recordCount(), 1);

    // Une table absente de la copie reste telle quelle, rouverte.
    QFile::remove(sauvegarde.dossierSauvetables() + QStringLiteral("/rembours3.db"));
    bouton("BitBtn51")->click();
    ASSERT_TRUE(tables->TableRembours3.isOpen());
    EXPECT_EQ(tables->TableRembours3.recordCount(), 1);
}

TEST_F(PageMaintenanceTest, RazComptesDepuisLeModeleOuTableNonDisponible)
{
    const struct
    {
        const char* bouton;
        Table Catalogue::CatalogueTables::*table;
        const char* modele;
    } cas[] = {{"BitBtn64", &Catalogue::CatalogueTables::TableComptes, "courriers/comptes.db"},
               {"BitBtn65", &Catalogue::CatalogueTables::TableComptesOcas, "courriers/comptesocas.db"}};
    for (const auto& [nom, membre, modele] : cas) {
        SCOPED_TRACE(nom);
        Table& t = (*tables).*membre;
        ajoute(t, 3);
        script.oublieAppels();
        script.repond(true);
        bouton(nom)->click();
        ASSERT_EQ(script.appels().size(), 1);
        EXPECT_EQ(script.appels()[0].texte,
                  QStringLiteral("Cette opération remplace la table comptes par une table vide"));
        ASSERT_TRUE(t.isOpen());
        EXPECT_EQ(t.recordCount(), 0);

        ajoute(t, 1);
        // Once the model file is gone, a confirmed reset only reports "Table non disponible !" and
        // keeps the one record.
        ASSERT_TRUE(QFile::remove(app.path(QString::fromUtf8(modele))));
        script.oublieAppels();
        script.repond(true);
        bouton(nom)->click();
        EXPECT_EQ(script.textes(), strings({"Cette opération remplace la table comptes par une table vide",
                                            "Table non disponible !"}));
        EXPECT_EQ(t.recordCount(), 1);
    }
}

TEST_F(PageMaintenanceTest, RestaurerUneSauvegardePlusAncienneChoisieDansLaListe)
{
    ajoute(tables->Memoire, 1);
    // Each backup sends the previous copy into the old ones. After backups of 1, 2 and 3 records,
    // the two old copies hold 2 and 1 records, and index 1 is the one-record copy.
    sauvegarde.SauvegardeTables();
    ajoute(tables->Memoire, 1);
    sauvegarde.SauvegardeTables(); // la copie à une fiche rejoint les anciennes
    ajoute(tables->Memoire, 1);
    sauvegarde.SauvegardeTables();
    ajoute(tables->Memoire, 4);
    const QStringList anciennes = sauvegarde.anciennesSauvegardes();
    ASSERT_EQ(anciennes.size(), 2);

    bool vu = false;
    // The timer is queued before the click. The modal dialog's own event loop fires it while the
    // dialog is shown, and vu proves that it ran. An ASSERT that fails here only leaves the
    // lambda.
    QTimer::singleShot(0, [&] {
        auto* choix = qobject_cast<ChoixAncienneSauvegarde*>(QApplication::activeModalWidget());
        ASSERT_TRUE(choix);
        auto* copies = choix->findChild<QListWidget*>(QStringLiteral("ListeCopies"));
        auto* liste = choix->findChild<QListWidget*>(QStringLiteral("ListeTables"));
        ASSERT_EQ(copies->count(), 2);
        EXPECT_EQ(copies->item(0)->text(),
                  QStringLiteral("Sauvegarde du ") + ChoixAncienneSauvegarde::dateLisible(anciennes[0]));
        // Restaurer stays disabled until a copy and a table are chosen.
        EXPECT_FALSE(choix->findChild<QPushButton*>(QStringLiteral("BoutonRestaurer"))->isEnabled());
        copies->setCurrentRow(1);                   // la plus ancienne
        liste->item(2)->setCheckState(Qt::Checked); // mémoire
        vu = true;
        choix->findChild<QPushButton*>(QStringLiteral("BoutonRestaurer"))->click();
    });
    // This Yes answers the confirmation that follows the choice. Its text names the date of
    // anciennes[1], and mémoire ends with the 1 record of that copy.
    script.repond(true);
    bouton("BoutonAnciennes")->click();
    ASSERT_TRUE(vu);
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(
        script.appels()[0].texte,
        QStringLiteral("Les tables cochées seront remplacées par leur copie du %1. Voulez-vous continuer ?")
            .arg(ChoixAncienneSauvegarde::dateLisible(anciennes[1])));
    ASSERT_TRUE(tables->Memoire.isOpen());
    EXPECT_EQ(tables->Memoire.recordCount(), 1);
}

TEST_F(PageMaintenanceTest, ParcourirChoisitLeDossier)
{
    // The script returns this folder from the folder dialog; RbButton22 writes it into Edit14.
    script.choisit(app.path(QStringLiteral("courriers")));
    bouton("RbButton22")->click();
    EXPECT_EQ(onglet.findChild<QLineEdit*>(QStringLiteral("Edit14"))->text(),
              app.path(QStringLiteral("courriers")));
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].genre, DialoguesScript::Genre::Dossier);
}

namespace {

// Counts the rows of the first sheet minus kPremiereLigneDonnees, so a freshly reset workbook
// gives 0. The file must read as having at least one sheet.
int lignesDeDonnees(const QString& classeur)
{
    return int(Classeurs::LitXls(classeur).feuilles.first().lignes.size()) -
           Remboursements::kPremiereLigneDonnees;
}

// Appends `lignes` rows ("ODR", "Produit i") to the model workbook and saves it. lignesDeDonnees
// then gives back `lignes`, as the later checks on 1 and 2 show.
void ecritClasseur(const QString& chemin, int lignes)
{
    Classeurs::Classeur c = Remboursements::ModeleClasseur();
    for (int i = 0; i < lignes; ++i)
        c.feuilles.first().lignes << Classeurs::Ligne{QStringLiteral("ODR"),
                                                      QStringLiteral("Produit %1").arg(i)};
    Classeurs::EnregistreXls(c, chemin);
}

} // namespace

// Les deux classeurs des remboursements : vus, sauvegardés avec les tables, remis à zéro et
// restaurés ; celui de la copie est "copie archives.xls", celui qu'écrit la copie.
TEST_F(PageMaintenanceTest, ClasseursVusSauvegardesRemisAZeroEtRestaures)
{
    using namespace Remboursements;
    const QString archives = app.path(kClasseurArchives);
    const QString copie = app.path(kClasseurCopie);
    // Records the addresses the page asks to open, without launching anything.
    OuverturesNotees ouvertures;

    // BitBtn63 opens the archives workbook by its file URL; that workbook exists and has no data
    // rows.
    bouton("BitBtn63")->click();
    EXPECT_EQ(ouvertures.adresses, QStringList{QUrl::fromLocalFile(archives).toString()});
    EXPECT_EQ(lignesDeDonnees(archives), 0);
    // The copy is overwritten with bytes that are not a workbook. RbButton19 then only shows its
    // message: it opens no address and leaves the file unchanged.
    ecrit(copie, "abîmé");
    bouton("RbButton19")->click();
    EXPECT_EQ(script.textes(),
              QStringList{QStringLiteral(
                  "Excel n'est pas présent sur votre ordinateur ou le fichier \"copie archives.xlx\" "
                  "n'existe pas, vous pouvez le créer ou utiliser le mode texte")});
    EXPECT_EQ(ouvertures.adresses.size(), 1);
    EXPECT_EQ(contenu(copie), QByteArray("abîmé"));

    // Un classeur abîmé fait échouer la sauvegarde comme une table abîmée.
    EXPECT_THROW(
        {
            try {
                sauvegarde.SauvegardeTables();
            } catch (const Sauvegardes::SauvegardeError& e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("Le tableau copie archives.xls est endommagé : la sauvegarde "
                                         "précédente est conservée."));
                throw;
            }
        },
        Sauvegardes::SauvegardeError);
    // With 1 and 2 valid data rows, the next backup succeeds and stores both workbooks.
    ecritClasseur(archives, 1);
    ecritClasseur(copie, 2);
    sauvegarde.SauvegardeTables();

    script.oublieAppels();
    // Both resets are confirmed, and each shows its own question.
    for (const char* raz : {"Button2", "RbButton21"}) {
        script.repond(true);
        bouton(raz)->click();
    }
    EXPECT_EQ(
        script.textes(),
        (QStringList{
            QStringLiteral("Cette opération remplace le fichier archives.xls par un fichier vide"),
            QStringLiteral("Cette opération remplace le fichier copiearchives.xls par un fichier vide")}));
    EXPECT_EQ(lignesDeDonnees(archives), 0);
    EXPECT_EQ(lignesDeDonnees(copie), 0);

    script.oublieAppels();
    // A No on the first restore changes nothing. The following two confirmed restores bring the
    // counts back to 1 and 2, and all three questions are recorded.
    script.repond(false);
    bouton("BitBtn62")->click();
    EXPECT_EQ(lignesDeDonnees(archives), 0);
    for (const char* restaure : {"BitBtn62", "RbButton20"}) {
        script.repond(true);
        bouton(restaure)->click();
    }
    EXPECT_EQ(script.textes(),
              (QStringList{
                  QStringLiteral("Le tableau archives.xls sera remplacé par sa dernière sauvegarde "),
                  QStringLiteral("Le tableau archives.xls sera remplacé par sa dernière sauvegarde "),
                  QStringLiteral("Le tableau copiearchives.xls sera remplacé par sa dernière sauvegarde ")}));
    EXPECT_EQ(lignesDeDonnees(archives), 1);
    EXPECT_EQ(lignesDeDonnees(copie), 2);

    // Une sauvegarde abîmée ou absente ne remplace rien, et le dit.
    const QString sauvee = sauvegarde.dossierSauvetables() + QLatin1Char('/') + kClasseurArchives;
    // A damaged backed-up workbook gives a second dialog of kind Erreur after the confirmation,
    // and archives keeps its 1 row.
    ecrit(sauvee, "abîmé");
    script.oublieAppels();
    script.repond(true);
    bouton("BitBtn62")->click();
    ASSERT_EQ(script.appels().size(), 2);
    EXPECT_EQ(script.appels()[1].genre, DialoguesScript::Genre::Erreur);
    EXPECT_EQ(lignesDeDonnees(archives), 1);
    // With the backup removed, the last message says that none was found, and archives is still
    // unchanged.
    QFile::remove(sauvee);
    script.oublieAppels();
    script.repond(true);
    bouton("BitBtn62")->click();
    EXPECT_EQ(script.textes().constLast(),
              QStringLiteral("Aucune sauvegarde de archives.xls n'a été trouvée."));
    EXPECT_EQ(lignesDeDonnees(archives), 1);
}
