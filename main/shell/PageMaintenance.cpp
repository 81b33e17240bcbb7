/*
 * Builds the table-maintenance tab page. The designer form is set up, the maintenance grid panel
 * is placed on the parent tab and hidden, and one DataSource feeds the grid and both navigators.
 * Buttons are wired from kBoutons (empty, view and restore for each table) and by hand for the
 * accounts reset, phrase lists, GMI word lists and archive workbooks. Most actions ask a question
 * first, run the work inside gardeAvecMessage and beep when it is done. ouvreTable and
 * Button8Click show and hide the grid by changing the DataSource's table.
 */
#include "main/shell/PageMaintenance.h"

#include "common/Dialogues.h"
#include "main/letters/TFormGMI.h"
#include "main/refunds/ExportRembours.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/ChoixAncienneSauvegarde.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/GrilleLiee.h"
#include "main/shell/NavigateurLie.h"
#include "main/shell/Sauvegarde.h"
#include "ui_PageMaintenance.h"

#include <QApplication>
#include <QDir>

namespace {

using Entretenue = Sauvegardes::MaintenanceTables::Entretenue;

const QString kAttention = QStringLiteral("Attention !");

// Holds the object names of the three designer buttons for one maintained table, the confirmation
// text for emptying it, and the caption given to the grid's close button.
struct BoutonsTable
{
    Entretenue table;
    const char* vider;
    const char* ouvrir;
    const char* restaurer;
    const char* question;
    const char* fermeture;
};

// Has one row per Entretenue value. The constructor finds each button by these names, so they must
// match the designer form's object names.
const BoutonsTable kBoutons[] = {
    {Entretenue::Produits, "BitBtn8", "BitBtn7", "BitBtn52",
     "Cette opération videra toutes les données de la table produits !", "Fermer table produits"},
    {Entretenue::Rembours3, "BitBtn30", "BitBtn29", "BitBtn51",
     "Cette opération videra toutes les données de la table rembours !", "Fermer table rembours"},
    {Entretenue::Memoire, "BitBtn34", "BitBtn33", "BitBtn53",
     "Cette opération videra toutes les données de la table mémoire !", "Fermer table mémoire"},
    {Entretenue::Comptes, "BitBtn54", "BitBtn55", "BitBtn56",
     "Cette opération videra toutes les données de la table comptes !", "Fermer table comptes"},
    {Entretenue::ComptesOcas, "BitBtn57", "BitBtn58", "BitBtn59",
     "Cette opération videra toutes les données de la table comptes occasionnels!",
     "Fermer comptes occasionnels"},
    {Entretenue::Archives, "BitBtn60", "BitBtn78", "BitBtn61",
     "Cette opération videra toutes les données de la table archives !", "Fermer archives"},
};

} // namespace

PageMaintenance::PageMaintenance(Catalogue::CatalogueTables& tables, Sauvegardes::Sauvegarde& sauvegarde,
                                 QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PageMaintenance>())
    , m_tables(tables)
    , m_sauvegarde(sauvegarde)
    , m_maintenance(tables, sauvegarde)
{
    ui->setupUi(this);
    // La grille couvre l'onglet entier, comme dans la conception.
    if (parent)
        ui->PanelGrille->setParent(parent);
    // The panel was reparented onto the tab just above so that it can cover the whole tab. It
    // stays hidden until ouvreTable shows a table.
    ui->PanelGrille->hide();
    new GrilleLiee(m_sourceGrille, ui->GridProduits,
                   {.modifiable = true, .erreurMontree = true, .active = {}});
    // Each NavigateurLie is a QObject child of its navigator widget, which owns it. Both
    // navigators act on m_sourceGrille.
    new NavigateurLie(ui->DBNavigator1, m_sourceGrille);
    new NavigateurLie(ui->DBNavigator3, m_sourceGrille);

    connect(ui->RbButton22, &QPushButton::clicked, this, &PageMaintenance::RbButton22Click);
    connect(ui->RbButton23, &QPushButton::clicked, this, &PageMaintenance::RbButton23Click);
    connect(ui->CheckBoxSave, &QCheckBox::clicked, this, &PageMaintenance::CheckBoxSaveClick);
    connect(ui->BoutonAnciennes, &QPushButton::clicked, this, &PageMaintenance::BoutonAnciennesClick);
    // table, question and fermeture are copied into the lambdas because they are loop-local.
    for (const BoutonsTable& b : kBoutons) {
        const Entretenue table = b.table;
        const QString question = QString::fromUtf8(b.question);
        const QString fermeture = QString::fromUtf8(b.fermeture);
        connect(findChild<QPushButton*>(QLatin1String(b.vider)), &QPushButton::clicked, this,
                [this, table, question] { videTable(table, question); });
        connect(findChild<QPushButton*>(QLatin1String(b.ouvrir)), &QPushButton::clicked, this,
                [this, table, fermeture] { ouvreTable(m_maintenance.table(table), false, fermeture); });
        connect(findChild<QPushButton*>(QLatin1String(b.restaurer)), &QPushButton::clicked, this,
                [this, table] { restaureTable(table); });
    }
    connect(ui->BitBtn64, &QPushButton::clicked, this, [this] { razComptes(false); });
    connect(ui->BitBtn65, &QPushButton::clicked, this, [this] { razComptes(true); });
    connect(ui->BitBtn21, &QPushButton::clicked, this,
            [this] { ouvreTable(m_tables.TablePhrase1, false, QStringLiteral("Fermer phrase1")); });
    connect(ui->BitBtn22, &QPushButton::clicked, this,
            [this] { ouvreTable(m_tables.TablePhrase2, false, QStringLiteral("Fermer phrase2")); });
    // The four GMI list buttons stay disabled until lieGMI supplies a form, because their slot
    // dereferences m_gmi.
    QPushButton* const listes[] = {ui->BitBtn73, ui->BitBtn74, ui->BitBtn75, ui->BitBtn76};
    for (int i = 0; i < 4; ++i) {
        listes[i]->setEnabled(false);
        connect(listes[i], &QPushButton::clicked, this, [this, i] {
            // The array is built at click time from the current m_gmi. Index i picks the list: i =
            // 2 opens Tablesor3 with the caption "Fermer table GMI 3".
            Table* const sor[] = {&m_gmi->TableSOR1, &m_gmi->TableSOR2, &m_gmi->Tablesor3, &m_gmi->TableSOR4};
            ouvreTable(*sor[i], true, QStringLiteral("Fermer table GMI %1").arg(i + 1));
        });
    }
    connect(ui->Button8, &QPushButton::clicked, this, &PageMaintenance::Button8Click);
    using namespace Remboursements;
    connect(ui->BitBtn63, &QPushButton::clicked, this, [this] {
        voirClasseur(kClasseurArchives,
                     QStringLiteral("Excel n'est pas présent sur votre ordinateur ou le fichier "
                                    "\"archives.xls\" n'existe pas, vous pouvez le restaurer ou "
                                    "utiliser le mode texte"));
    });
    connect(ui->RbButton19, &QPushButton::clicked, this, [this] {
        voirClasseur(kClasseurCopie,
                     QStringLiteral("Excel n'est pas présent sur votre ordinateur ou le fichier "
                                    "\"copie archives.xlx\" n'existe pas, vous pouvez le créer ou "
                                    "utiliser le mode texte"));
    });
    // Le classeur de copie est "copie archives.xls", celui qu'écrit la copie des remboursements.
    connect(ui->BitBtn62, &QPushButton::clicked, this, [this] {
        // Restoring takes the workbook from the current sauvetables copy. Button2 and RbButton21
        // instead take an empty template from the application folder.
        remplaceClasseur(QStringLiteral("Le tableau archives.xls sera remplacé par sa dernière sauvegarde "),
                         m_sauvegarde.dossierSauvetables() + QLatin1Char('/') + kClasseurArchives,
                         kClasseurArchives,
                         QStringLiteral("Aucune sauvegarde de %1 n'a été trouvée.").arg(kClasseurArchives));
    });
    connect(ui->RbButton20, &QPushButton::clicked, this, [this] {
        remplaceClasseur(
            QStringLiteral("Le tableau copiearchives.xls sera remplacé par sa dernière sauvegarde "),
            m_sauvegarde.dossierSauvetables() + QLatin1Char('/') + kClasseurCopie, kClasseurCopie,
            QStringLiteral("Aucune sauvegarde de %1 n'a été trouvée.").arg(kClasseurCopie));
    });
    connect(ui->Button2, &QPushButton::clicked, this, [this] {
        remplaceClasseur(
            QStringLiteral("Cette opération remplace le fichier archives.xls par un fichier vide"),
            QDir(m_sauvegarde.appFolder()).filePath(kModeleArchives), kClasseurArchives,
            QStringLiteral("Le modèle %1 manque.").arg(kModeleArchives));
    });
    connect(ui->RbButton21, &QPushButton::clicked, this, [this] {
        remplaceClasseur(
            QStringLiteral("Cette opération remplace le fichier copiearchives.xls par un fichier vide"),
            QDir(m_sauvegarde.appFolder()).filePath(kModeleCopie), kClasseurCopie,
            QStringLiteral("Le modèle %1 manque.").arg(kModeleCopie));
    });
}

PageMaintenance::~PageMaintenance() = default;

void PageMaintenance::lieGMI(TFormGMI* gmi)
{
    // Passing null disables the list buttons again.
    m_gmi = gmi;
    for (QPushButton* b : {ui->BitBtn73, ui->BitBtn74, ui->BitBtn75, ui->BitBtn76})
        b->setEnabled(gmi != nullptr);
}

void PageMaintenance::afficheReglages()
{
    ui->Edit14->setText(m_sauvegarde.cheminSauvegarde());
    ui->Edit14->setCursorPosition(0); // un long chemin se lit depuis son début
    ui->CheckBoxSave->setChecked(m_sauvegarde.caseCochee());
}

void PageMaintenance::TabSheet3Show()
{
    // A blank path field shows the application folder when the tab appears.
    if (ui->Edit14->text().isEmpty())
        ui->Edit14->setText(m_sauvegarde.appFolder());
}

// Après un vidage, produits était resté fermé.
void PageMaintenance::TabSheet3Exit()
{
    gardeAvecMessage([&] {
        // Only closed tables are reopened. Both opens share one guard, so an exception from
        // produits skips visuels.
        if (!m_tables.TableProduits.isOpen())
            m_tables.TableProduits.open();
        if (!m_tables.TableVisuels.isOpen())
            m_tables.TableVisuels.open();
    });
}

void PageMaintenance::RbButton22Click()
{
    // A relative path in the field is resolved against the application folder: "sav" gives the
    // folder's sav subfolder. An absolute path is kept as it is by QDir::filePath.
    const QString depart = QDir(m_sauvegarde.appFolder()).filePath(ui->Edit14->text());
    const QString choisi = dialogues().dossierAChoisir(QStringLiteral("Selectionner un répertoire"), depart);
    // An empty choice leaves the field unchanged.
    if (choisi.isEmpty())
        return;
    ui->Edit14->setText(choisi);
    ui->Edit14->setCursorPosition(0);
}

void PageMaintenance::RbButton23Click()
{
    if (ui->Edit14->text().isEmpty())
        ui->Edit14->setText(m_sauvegarde.appFolder());
    // An empty field was just replaced by the application folder. EnregistreCheminSauvegarde
    // throws if the folder cannot be created.
    gardeAvecMessage([&] { m_sauvegarde.EnregistreCheminSauvegarde(ui->Edit14->text()); });
}

void PageMaintenance::CheckBoxSaveClick()
{
    // The checkbox is stored inverted: checked gives mode 0 and unchecked gives mode 1.
    m_sauvegarde.SauveSauvegarde(ui->CheckBoxSave->isChecked());
}

void PageMaintenance::videTable(Entretenue table, const QString& question)
{
    // The question is asked outside the guard, and only the table work is guarded.
    const bool oui = dialogues().question(kAttention, question);
    gardeAvecMessage([&] {
        if (oui) {
            // vide can leave produits and visuels closed. TabSheet3Exit reopens them.
            m_maintenance.vide(table);
            QApplication::beep();
        } else if (table == Entretenue::Rembours3 && !m_tables.TableRembours3.isOpen()) {
            // Declining still reopens rembours3 if it was found closed. Other tables are left as
            // they are.
            m_tables.TableRembours3.open();
        }
    });
}

void PageMaintenance::ouvreTable(Table& table, bool listeGMI, const QString& fermeture)
{
    gardeAvecMessage([&] {
        // The grid is bound and shown even when opening fails.
        if (!table.isOpen())
            table.open();
    });
    m_sourceGrille.setDataSet(&table);
    // DBNavigator1 serves ordinary tables and DBNavigator3 the GMI lists, so only one of them is
    // visible.
    ui->DBNavigator1->setVisible(!listeGMI);
    ui->DBNavigator3->setVisible(listeGMI);
    ui->Button8->setText(fermeture);
    // The panel is placed 30 pixels down on the parent and raised above the tab's other pages.
    ui->PanelGrille->move(0, 30);
    ui->PanelGrille->show();
    ui->PanelGrille->raise();
}

void PageMaintenance::Button8Click()
{
    // The table is unbound before hiding, so the navigators ignore clicks. The table itself stays
    // open.
    m_sourceGrille.setDataSet(nullptr);
    ui->PanelGrille->hide();
}

void PageMaintenance::restaureTable(Entretenue table)
{
    gardeAvecMessage([&] {
        // The list of tables missing from the copy is not shown here, unlike in RestaureAncienne.
        m_maintenance.restaure(table, m_sauvegarde.dossierSauvetables());
        QApplication::beep();
    });
}

void PageMaintenance::razComptes(bool occasionnels)
{
    if (!dialogues().question(kAttention,
                              QStringLiteral("Cette opération remplace la table comptes par une table vide")))
        return;
    gardeAvecMessage([&] {
        // False means the empty template is missing and nothing changed.
        if (!m_maintenance.razComptes(occasionnels)) {
            dialogues().information(kAttention, QStringLiteral("Table non disponible !"));
            return;
        }
        QApplication::beep();
    });
}

void PageMaintenance::BoutonAnciennesClick()
{
    // Names are dated yyyy-MM-dd_HH-mm and listed in reverse name order, so the newest copy comes
    // first.
    const QStringList copies = m_sauvegarde.anciennesSauvegardes();
    if (copies.isEmpty()) {
        dialogues().information(kAttention,
                                QStringLiteral("Aucune sauvegarde plus ancienne n'a été gardée."));
        return;
    }
    ChoixAncienneSauvegarde choix(copies, this);
    // Cancelling, or accepting with no copy or no table ticked, does nothing.
    if (choix.exec() != QDialog::Accepted || choix.copieChoisie().isEmpty() ||
        choix.tablesChoisies().isEmpty())
        return;
    RestaureAncienne(choix.copieChoisie(), choix.tablesChoisies());
}

void PageMaintenance::RestaureAncienne(const QString& copie, const QList<Entretenue>& tables)
{
    const QString date = ChoixAncienneSauvegarde::dateLisible(copie);
    if (!dialogues().question(kAttention,
                              QStringLiteral("Les tables cochées seront remplacées par leur copie du %1. "
                                             "Voulez-vous continuer ?")
                                  .arg(date)))
        return;
    // This is the dated subfolder under sauvetables.anciennes picked in the dialog.
    const QString dossier = m_sauvegarde.dossierAnciennes() + QLatin1Char('/') + copie;
    QStringList absentes;
    for (const Entretenue table : tables) {
        // Each table gets its own guard, so an error on one table still lets the following tables
        // be restored. Missing names accumulate across all the tables.
        gardeAvecMessage([&] { absentes << m_maintenance.restaure(table, dossier); });
    }
    QApplication::beep();
    // Tables absent from the copy are reported together after all restores, joined as "produits,
    // memoire".
    if (!absentes.isEmpty())
        dialogues().information(
            kAttention, QStringLiteral("La copie du %1 ne contient pas : %2. Ces tables n'ont pas changé.")
                            .arg(date, absentes.join(QStringLiteral(", "))));
}

void PageMaintenance::voirClasseur(const QString& classeur, const QString& echec)
{
    try {
        // Only ErreurClasseur is turned into the message. Any other exception propagates.
        Remboursements::OuvreClasseurVisible(m_sauvegarde.appFolder(), classeur);
    } catch (const Classeurs::ErreurClasseur&) {
        dialogues().information(QStringLiteral("Attention!"), echec);
    }
}

void PageMaintenance::remplaceClasseur(const QString& question, const QString& source,
                                       const QString& classeur, const QString& absente)
{
    if (!dialogues().question(kAttention, question))
        return;
    gardeAvecMessage([&] {
        // False means the source file does not exist. An unreadable workbook throws instead.
        if (!m_sauvegarde.RemplaceClasseur(source, classeur)) {
            dialogues().information(kAttention, absente);
            return;
        }
        QApplication::beep();
    });
}
