/*
 * Drives the refunds tab. The constructor binds the grid to rembours3 through a DataSource and
 * connects the buttons, the criteria boxes and the six sort buttons. TabSheet7Show loads the chart
 * and the stored relance weeks on the first display, then refreshes accounts and dates on every
 * display. FiltrerRemboursements turns the checked criteria into m_filtre and applies it to the
 * table; MiseAJourTotaux puts the matching sums in two boxes, the chart and the status bar. Grid
 * clicks open TFormRembours unless Ctrl was pressed. The export methods copy or archive rows,
 * refilter, and report a count.
 */
#include "main/refunds/OngletRembours.h"

#include "common/Dialogues.h"
#include "common/Horloge.h"
#include "main/letters/EditeurTexte.h"
#include "main/refunds/FiltreRembours.h"
#include "main/refunds/GraphiqueRembours.h"
#include "main/refunds/TFormRembours.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/GrilleLiee.h"
#include "ui_OngletRembours.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QProgressDialog>

namespace {

// TailleGraphique tells these two frames apart by height alone, so the heights must stay
// different.
const QRect kGraphiquePetit(634, 490, 230, 130);
const QRect kGraphiqueGrand(128, 230, 740, 390);

} // namespace

OngletRembours::OngletRembours(Catalogue::CatalogueTables& tables, QString cheminKalvo, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OngletRembours>())
    , m_tables(tables)
    , m_cheminKalvo(std::move(cheminKalvo))
    , m_source(&tables.TableRembours3)
    , Valider1(new QAction(QStringLiteral("Valider la saisie"), this))
{
    ui->setupUi(this);
    auto* grille =
        new GrilleLiee(m_source, ui->DBGrid1, {.modifiable = true, .erreurMontree = true, .active = {}});
    // Seven fields are shown, with these headers, in this order.
    grille->montreColonnes({{Champs::TyOffre, QStringLiteral("Type")},
                            {Champs::NomProduit, QStringLiteral("Produit")},
                            {Champs::DateEnvoi, QStringLiteral("Date d'envoi")},
                            {Champs::Nom, QStringLiteral("Compte")},
                            {Champs::MontantPrevu, QStringLiteral("Mt Prevu")},
                            {Champs::DateRembours, QStringLiteral("Date Rembours")},
                            {Champs::MontantReel, QStringLiteral("Mt Réel")}});
    // Une case ne se modifie que par Ctrl et clic : un clic simple ouvre la fiche du remboursement.
    ui->DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter watches key presses on the grid so that Ctrl can switch a click from opening the
    // form to editing in place.
    ui->DBGrid1->installEventFilter(this);
    Valider1->setObjectName(QStringLiteral("Valider1"));
    ui->DBGrid1->addAction(Valider1);
    // With ActionsContextMenu, Valider1 shows up in the grid's right-click menu.
    ui->DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    for (QDateEdit* date : {ui->DateTimePicker1, ui->DateTimePicker2})
        date->setLocale(QLocale(QLocale::French, QLocale::France));
    // This runs before the connection below, so clearing the type here does not check
    // CheckBoxType.
    ui->ComboBox1->setCurrentIndex(-1);
    const std::pair<QPushButton*, void (OngletRembours::*)()> exports[] = {
        {ui->RbButton11, &OngletRembours::RbButton11Click},
        {ui->BitBtn35, &OngletRembours::BitBtn35Click},
        {ui->BitBtn84, &OngletRembours::BitBtn84Click},
        {ui->BitBtn36, &OngletRembours::BitBtn36Click},
        {ui->RbButton13, &OngletRembours::RbButton13Click},
        {ui->RbButton12, &OngletRembours::RbButton12Click},
        {ui->RbButton14, &OngletRembours::RbButton14Click},
        {ui->RbButton15, &OngletRembours::RbButton15Click},
        {ui->RbButton16, &OngletRembours::RbButton16Click},
        {ui->RbButton17, &OngletRembours::RbButton17Click}};
    // Each button is connected to the handler paired with it in the array.
    for (const auto& [bouton, action] : exports)
        connect(bouton, &QPushButton::clicked, this, action);

    connect(ui->DBGrid1, &QTableView::clicked, this, &OngletRembours::DBGrid1CellClick);
    connect(ui->DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &OngletRembours::DBGrid1ColExit);
    connect(Valider1, &QAction::triggered, this, &OngletRembours::Valider1Click);
    connect(ui->BitBtn32, &QPushButton::clicked, this, &OngletRembours::BitBtn32Click);

    // Saisir une valeur de critère coche sa case ; seul l'utilisateur la décoche.
    connect(ui->DateTimePicker1, &QDateEdit::dateChanged, ui->CheckBoxDate,
            [this] { ui->CheckBoxDate->setChecked(true); });
    connect(ui->DBLookupComboBox4, &QComboBox::activated, ui->CheckBoxNom,
            [this] { ui->CheckBoxNom->setChecked(true); });
    connect(ui->ComboBox1, &QComboBox::currentTextChanged, ui->CheckBoxType,
            [this] { ui->CheckBoxType->setChecked(true); });
    connect(ui->DateTimePicker2, &QDateEdit::dateChanged, ui->CheckBoxDate2,
            [this] { ui->CheckBoxDate2->setChecked(true); });
    const auto cocheSiRempli = [this](QLineEdit* boite, QCheckBox* caseACocher) {
        // Leaving a box empty does nothing to its checkbox. Both bounds of one amount share a
        // single checkbox.
        connect(boite, &QLineEdit::editingFinished, caseACocher, [boite, caseACocher] {
            if (!boite->text().isEmpty())
                caseACocher->setChecked(true);
        });
    };
    cocheSiRempli(ui->Edit3, ui->CheckBoxmontant1);
    cocheSiRempli(ui->Edit5, ui->CheckBoxmontant1);
    cocheSiRempli(ui->Edit6, ui->CheckBoxMontant2);
    cocheSiRempli(ui->Edit7, ui->CheckBoxMontant2);
    // Every change is written straight to the settings file; TabSheet7Show blocks this signal
    // while it loads the stored value.
    connect(ui->SpinBoxSemaines, &QSpinBox::valueChanged, this, &OngletRembours::ecritRelances);

    const std::pair<QRadioButton*, QString> ordres[] = {
        {ui->RadioButton21, QStringLiteral("idxNomProduit")},
        {ui->RadioButton22, QStringLiteral("idxDateEnvoi")},
        {ui->RadioButton25, QStringLiteral("idxCompte")},
        {ui->RadioButton26, QStringLiteral("idxMontantPrevu")},
        {ui->RadioButton27, QStringLiteral("idxDateRembours")},
        {ui->RadioButton28, QStringLiteral("idxMontantReel")}};
    for (const auto& [bouton, index] : ordres)
        connect(bouton, &QRadioButton::clicked, this, [this, index = index] { trie(index); });
}

OngletRembours::~OngletRembours() = default;

void OngletRembours::lieFenetre(TFormRembours* FormRembours)
{
    m_formRembours = FormRembours;
    // The form works on the grid's own source. Closing it recomputes the totals, since a receipt
    // can change the amounts.
    FormRembours->lie(m_source, m_cheminKalvo);
    connect(FormRembours, &TFormRembours::fermee, this, &OngletRembours::MiseAJourTotaux);
}

void OngletRembours::lieEditeur(EditeurTexte* editeur)
{
    m_editeur = editeur;
}

void OngletRembours::chargeGraphique()
{
    // Null when the module is missing; every later use of m_graphique checks for that.
    m_graphique = GraphiqueRembours::charge(this);
    if (!m_graphique)
        return;
    m_graphique->setObjectName(QStringLiteral("DBChart1"));
    m_graphique->setToolTip(QStringLiteral("Double-cliquez pour changer la taille du graphique"));
    m_graphique->setGeometry(kGraphiquePetit);
    m_graphique->show();
    // A double click switches the chart between its small and large frames.
    connect(m_graphique, &GraphiqueRembours::doubleClic, this, &OngletRembours::TailleGraphique);
}

// Les comptes gérés, lus sans déplacer le curseur de leur table, que d'autres onglets suivent.
void OngletRembours::remplisComptes()
{
    Table& comptes = m_tables.TableComptes;
    const QString choisi = ui->DBLookupComboBox4->currentText();
    QStringList noms;
    if (comptes.isOpen()) {
        const int colonne = comptes.fieldIndex(Champs::Nom);
        for (int ligne = 0; ligne < comptes.recordCount(); ++ligne)
            noms << comptes.valueAt(ligne, colonne).toString();
    }
    ui->DBLookupComboBox4->clear();
    ui->DBLookupComboBox4->addItems(noms);
    // The previous choice is found again by its text. If it is gone, indexOf returns -1 and the
    // combo is left with nothing selected.
    ui->DBLookupComboBox4->setCurrentIndex(int(noms.indexOf(choisi)));
}

void OngletRembours::TabSheet7Show()
{
    // m_tagOnglet marks the first display, so the module load, the stored weeks and the first
    // totals happen only once.
    if (m_tagOnglet == 0) {
        chargeGraphique();
        // Blocking the signal keeps the value just read from being written back through
        // ecritRelances.
        const QSignalBlocker bloque(ui->SpinBoxSemaines);
        ui->SpinBoxSemaines->setValue(Remboursements::lisSemainesRelance(m_cheminKalvo));
        MiseAJourTotaux();
        m_tagOnglet = 1;
    }
    remplisComptes();
    // Remises à aujourd'hui, les dates ne cochent pas leurs cases.
    for (QDateEdit* date : {ui->DateTimePicker1, ui->DateTimePicker2}) {
        const QSignalBlocker bloque(date);
        date->setDate(Horloge::aujourdhui());
    }
}

void OngletRembours::ecritRelances(int semaines)
{
    // The write can throw SettingsError; as elsewhere in this class, it runs inside
    // gardeAvecMessage.
    gardeAvecMessage([&] { Remboursements::enregistreSemainesRelance(m_cheminKalvo, semaines); });
}

void OngletRembours::FiltrerRemboursements()
{
    Remboursements::CriteresRembours c;
    if (ui->CheckBoxDate->isChecked())
        c.dateEnvoi = ui->DateTimePicker1->date();
    if (ui->CheckBoxNom->isChecked())
        c.compte = ui->DBLookupComboBox4->currentText();
    if (ui->CheckBoxType->isChecked())
        c.typeOffre = ui->ComboBox1->currentText();
    if (ui->CheckBoxDate2->isChecked())
        c.dateRembours = ui->DateTimePicker2->date();
    // Une borne qui n'est pas un nombre est effacée sans message ; l'autre borne vaut encore.
    const auto borne = [](QLineEdit* boite, bool applique) -> std::optional<double> {
        // An unchecked box or a blank bound gives no criterion and leaves the text as it is.
        if (!applique || boite->text().trimmed().isEmpty())
            return std::nullopt;
        const std::optional<double> v = Remboursements::LisMontant(boite->text());
        if (!v)
            boite->clear();
        return v;
    };
    // The two bounds are read separately: with Edit3 at "10,5" and Edit5 empty, only a minimum of
    // 10.5 applies.
    c.prevuMini = borne(ui->Edit3, ui->CheckBoxmontant1->isChecked());
    c.prevuMaxi = borne(ui->Edit5, ui->CheckBoxmontant1->isChecked());
    c.reelMini = borne(ui->Edit6, ui->CheckBoxMontant2->isChecked());
    c.reelMaxi = borne(ui->Edit7, ui->CheckBoxMontant2->isChecked());
    if (ui->CheckBoxRelances->isChecked())
        c.envoyeAvant = Remboursements::LimiteRelance(Horloge::aujourdhui(), ui->SpinBoxSemaines->value());

    m_filtre = Remboursements::FiltreRemboursements(c);
    Table& t = m_tables.TableRembours3;
    {
        // The filter text and its on/off state change together while the table's signals are held.
        const Table::SignalHold retenue(t);
        t.setFilter(m_filtre);
        // No checked criterion gives an empty text, which turns filtering off instead of applying
        // an empty expression.
        t.setFiltered(!m_filtre.isEmpty());
    }
    // The totals are recomputed with the new filter.
    MiseAJourTotaux();
}

void OngletRembours::MiseAJourTotaux()
{
    Table& t = m_tables.TableRembours3;
    // When the table is closed, the boxes, the chart and the status bar keep what they showed
    // before.
    if (!t.isOpen())
        return;
    std::optional<double> totaux[2];
    // Both sums take the same m_filtre as the grid, so they add up the rows the grid shows.
    const QVariant prevu = m_tables.Query2(m_filtre);
    const QVariant reel = m_tables.Query3(m_filtre);
    // A null sum (no matching records) leaves the total absent, so its bar stays empty.
    if (!prevu.isNull())
        totaux[0] = prevu.toDouble();
    if (!reel.isNull())
        totaux[1] = reel.toDouble();
    ui->DBEdit39->setText(t.formatValue(t.fieldIndex(Champs::MontantPrevu), prevu));
    ui->DBEdit40->setText(t.formatValue(t.fieldIndex(Champs::MontantReel), reel));
    if (m_graphique)
        m_graphique->montreTotaux(totaux[0], totaux[1]);
    // With relances checked, the filtered record count is the number of pending requests, for
    // example "3 demande(s) en attente depuis plus de 8 semaines".
    if (ui->CheckBoxRelances->isChecked())
        ui->StatusBarRembours->showMessage(
            QStringLiteral("%1 demande(s) en attente depuis plus de %2 semaines")
                .arg(t.recordCount())
                .arg(ui->SpinBoxSemaines->value()));
    else
        ui->StatusBarRembours->clearMessage();
}

void OngletRembours::TailleGraphique()
{
    if (!m_graphique)
        return;
    // At 130 high the chart grows to 740 by 390 at (128, 230); at any other height it goes back to
    // the small frame.
    m_graphique->setGeometry(m_graphique->height() == kGraphiquePetit.height() ? kGraphiqueGrand
                                                                               : kGraphiquePetit);
    // The large frame overlaps other widgets, so the chart is brought to the front.
    m_graphique->raise();
}

void OngletRembours::BitBtn32Click()
{
    gardeAvecMessage([this] { FiltrerRemboursements(); });
}

void OngletRembours::trie(const QString& index)
{
    gardeAvecMessage([&] { m_tables.TableRembours3.setIndexName(index); });
}

void OngletRembours::DBGrid1CellClick(const QModelIndex& index)
{
    Table& t = m_tables.TableRembours3;
    if (!t.isOpen() || !index.isValid())
        return;
    gardeAvecMessage([&] {
        // The cursor moves to the clicked row first, so that the product check and the form both
        // act on that record.
        if (t.recNo() != index.row())
            t.moveTo(index.row());
        // A row with no product is refused with a message, and nothing is edited.
        if (t.text(Champs::NomProduit).isEmpty()) {
            dialogues().information(
                QStringLiteral("Attention !"),
                QStringLiteral(
                    "Opération non conforme, il faut entrer les remboursements par l'onglet courrier !"));
            return;
        }
        // Ctrl was pressed: the cell is edited in place instead of opening the form. The flag
        // stays set until the editor closes (DBGrid1ColExit).
        if (m_tagGrille != 0) {
            ui->DBGrid1->edit(index);
            return;
        }
        if (m_formRembours) {
            t.edit();
            // The record is in edit mode before the modal form opens on it.
            m_formRembours->exec();
        }
        m_tagGrille = 0;
    });
}

void OngletRembours::DBGrid1KeyDown(int touche)
{
    // Releasing Ctrl does not clear the flag; only DBGrid1ColExit or a click that opens the form
    // resets it.
    if (touche == Qt::Key_Control)
        m_tagGrille = 1;
}

void OngletRembours::DBGrid1ColExit()
{
    m_tagGrille = 0;
}

void OngletRembours::Valider1Click()
{
    // La valeur en cours de frappe dans la case va d'abord à la table.
    QAbstractItemDelegate* delegue = ui->DBGrid1->itemDelegate();
    if (QWidget* editeur = ui->DBGrid1->indexWidget(ui->DBGrid1->currentIndex())) {
        // The typed value is committed before the editor closes. Closing it also fires
        // closeEditor, which resets m_tagGrille through DBGrid1ColExit.
        emit delegue->commitData(editeur);
        emit delegue->closeEditor(editeur);
    }
    Table& t = m_tables.TableRembours3;
    // With the table closed or empty, there is no record to post.
    if (t.isOpen() && !t.isEmpty())
        gardeAvecMessage([&] {
            t.edit();
            // edit then post writes the current record, including the value just committed from
            // the cell.
            t.post();
        });
    if (m_graphique)
        m_graphique->setFocus();
}

bool OngletRembours::eventFilter(QObject* objet, QEvent* event)
{
    // Only key presses on the grid itself are looked at. The base filter's result is returned, so
    // the grid still gets the key.
    if (objet == ui->DBGrid1 && event->type() == QEvent::KeyPress)
        DBGrid1KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(objet, event);
}

// ------------------------------------------------------------------ tableur

int OngletRembours::exporteClasseur(const QString& classeur, Remboursements::Choix choix, bool supprime)
{
    Table& t = m_tables.TableRembours3;
    if (!t.isOpen())
        return -1;
    // A 0–0 range shows a busy bar until the callback sets a maximum. The empty button text means
    // there is no cancel button.
    QProgressDialog progression(supprime ? QStringLiteral("Archivage en cours...")
                                         : QStringLiteral("Copie en cours..."),
                                QString(), 0, 0, this);
    progression.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the export lasts longer than 300 ms.
    progression.setMinimumDuration(300);
    int nombre = -1;
    bool illisible = false;
    gardeAvecMessage([&] {
        try {
            nombre = Remboursements::ExporteVersClasseur(t, QDir(m_cheminKalvo).filePath(classeur), choix,
                                                         supprime, [&](int fait, int total) {
                                                             progression.setMaximum(total);
                                                             progression.setValue(fait);
                                                             // Handling events between rows keeps the dialog
                                                             // painted during a long export.
                                                             QCoreApplication::processEvents();
                                                         });
        } catch (const Classeurs::ErreurClasseur&) {
            // A workbook error leaves nombre at -1. The message about the missing spreadsheet
            // program waits until the progress dialog is gone.
            illisible = true;
        }
    });
    progression.reset();
    if (illisible)
        dialogues().information(QStringLiteral("Attention!"), Remboursements::kPasDeTableur);
    return nombre;
}

void OngletRembours::RbButton11Click()
{
    const int n = exporteClasseur(Remboursements::kClasseurCopie, Remboursements::Choix::Toutes, false);
    // A negative count means nothing was written, so there is no refilter and no message.
    if (n < 0)
        return;
    // The grid and the totals are refreshed with the current criteria after the copy.
    gardeAvecMessage([this] { FiltrerRemboursements(); });
    dialogues().information(QStringLiteral("Copie terminé !"),
                            QString::number(n) + (n <= 1 ? QStringLiteral(" rembours copié")
                                                         : QStringLiteral(" rembours ont été copiés.")));
}

void OngletRembours::archiveVersClasseur(Remboursements::Choix choix)
{
    const int n = exporteClasseur(Remboursements::kClasseurArchives, choix, true);
    if (n < 0)
        return;
    // Archiving removes rows (supprime is true), so the view and the totals are filtered again.
    gardeAvecMessage([this] { FiltrerRemboursements(); });
    dialogues().information(QStringLiteral("Archivage terminé !"),
                            QString::number(n) + (n <= 1 ? QStringLiteral(" fiche archivée.")
                                                         : QStringLiteral(" fiches ont été archivées.")));
}

void OngletRembours::BitBtn35Click()
{
    archiveVersClasseur(Remboursements::Choix::Recues);
}

void OngletRembours::BitBtn84Click()
{
    // Archiving every row needs a confirmation first; refusing does nothing.
    if (dialogues().question(
            QStringLiteral("Attention !"),
            QStringLiteral("Cette opération videra toutes les données de la table remboursements !")))
        archiveVersClasseur(Remboursements::Choix::Toutes);
}

void OngletRembours::ouvreClasseur(const QString& classeur)
{
    try {
        // The error type is the same one exporteClasseur catches, and the user gets the same
        // message.
        Remboursements::OuvreClasseurVisible(m_cheminKalvo, classeur);
    } catch (const Classeurs::ErreurClasseur&) {
        dialogues().information(QStringLiteral("Attention!"), Remboursements::kPasDeTableur);
    }
}

void OngletRembours::BitBtn36Click()
{
    ouvreClasseur(Remboursements::kClasseurArchives);
}

void OngletRembours::RbButton13Click()
{
    ouvreClasseur(Remboursements::kClasseurCopie);
}

// ------------------------------------------------------------------ texte

void OngletRembours::exporteTexte(const QString& document, Remboursements::Choix choix,
                                  Remboursements::FormatLigne format, bool supprime, const QString& unSeul,
                                  const QString& plusieurs)
{
    Table& t = m_tables.TableRembours3;
    // Nothing happens without a linked editor and an open table.
    if (!m_editeur || !t.isOpen())
        return;
    int n = -1;
    gardeAvecMessage([&] {
        // The totals are refreshed first, because their box texts are written into the document.
        MiseAJourTotaux();
        n = Remboursements::ExporteVersTexte(t, *m_editeur->texte()->document(),
                                             {.chemin = QDir(m_cheminKalvo).filePath(document),
                                              .choix = choix,
                                              .format = format,
                                              .supprime = supprime,
                                              .jour = Horloge::aujourdhui(),
                                              .totalPrevu = ui->DBEdit39->text(),
                                              .totalReel = ui->DBEdit40->text()});
    });
    // A negative count skips the message and does not open the editor.
    if (n < 0)
        return;
    if (supprime)
        gardeAvecMessage([this] { MiseAJourTotaux(); });
    dialogues().information(QStringLiteral("Archivage terminé !"),
                            QString::number(n) + (n <= 1 ? unSeul : plusieurs));
    montreDocument(document);
}

void OngletRembours::montreDocument(const QString& document)
{
    m_editeur->setWindowTitle(QStringLiteral("Editeur de texte"));
    m_editeur->setPoliceInitiale(QStringLiteral("9"), QStringLiteral("Arial"));
    m_editeur->setDialogueEnregistrement(m_cheminKalvo, document);
    // The cursor is placed at the start of the document before the modal editor opens.
    QTextCursor debut(m_editeur->texte()->document());
    m_editeur->texte()->setTextCursor(debut);
    m_editeur->exec();
}

void OngletRembours::RbButton12Click()
{
    exporteTexte(Remboursements::kDocumentCopie, Remboursements::Choix::Toutes, Remboursements::kLigneCopie,
                 false, QStringLiteral(" rembours copié."), QStringLiteral(" rembours ont été copiés."));
}

void OngletRembours::RbButton14Click()
{
    exporteTexte(Remboursements::kDocumentArchives, Remboursements::Choix::Recues,
                 Remboursements::kLigneArchive, true, QStringLiteral(" rembours archivé."),
                 QStringLiteral(" rembours ont été archivés."));
}

void OngletRembours::RbButton15Click()
{
    exporteTexte(Remboursements::kDocumentArchives, Remboursements::Choix::Toutes,
                 Remboursements::kLigneArchive, true, QStringLiteral(" rembours archivé."),
                 QStringLiteral(" rembours ont été archivés."));
}

// Les vues : le document écrit, ou un document neuf du jour.
void OngletRembours::vueDocument(const QString& document)
{
    if (!m_editeur)
        return;
    const QString chemin = QDir(m_cheminKalvo).filePath(document);
    // A missing or unreadable file is replaced by a blank document dated today.
    if (!QFileInfo::exists(chemin) || !m_editeur->chargeFichier(chemin))
        Remboursements::DocumentVierge(*m_editeur->texte()->document(), Horloge::aujourdhui());
    montreDocument(document);
}

void OngletRembours::RbButton16Click()
{
    vueDocument(Remboursements::kDocumentCopie);
}

void OngletRembours::RbButton17Click()
{
    vueDocument(Remboursements::kDocumentArchives);
}
