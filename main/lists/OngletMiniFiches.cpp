/*
 * Builds a product list in the tableliste table from checked rows, then filters, sorts, prints and
 * exports it. BitBtn15Click empties tableliste and fills the checklist and its four companion
 * lists from QueryFiches3, all checked. BitBtn17Click rebuilds tableliste from the checked rows,
 * counts it and re-enables the filter and sort controls. A filter or an enseigne restriction
 * narrows the table, and annuleRestriction rebuilds it through BitBtn17Click. The "Liste perso"
 * column boxes are loaded and saved under m_cheminKalvo and drive the text and xls exports. Table
 * work runs inside gardeAvecMessage, and a false result stops the follow-up interface changes.
 */
#include "main/lists/OngletMiniFiches.h"

#include "common/Horloge.h"
#include "common/ImplementationSettings.h"
#include "main/capture/OuvertureSysteme.h"
#include "main/letters/EditeurTexte.h"
#include "main/lists/ListeACocher.h"
#include "main/lists/MiniFiches.h"
#include "main/lists/TFormPrintListe.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/GrilleLiee.h"
#include "ui_OngletMiniFiches.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QUrl>

OngletMiniFiches::OngletMiniFiches(Catalogue::CatalogueTables& tables, QString cheminKalvo,
                                   std::function<TFormPrintListe&()> formPrintListe, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OngletMiniFiches>())
    , m_tables(tables)
    , m_cheminKalvo(std::move(cheminKalvo))
    , m_formPrintListe(std::move(formPrintListe))
    , DataSourceTableListe(&tables.tableliste)
{
    // setupUi has to run first, because every later line reads widgets through ui.
    ui->setupUi(this);

    m_maListe = new ListeACocher(this);
    ui->MaListe->setModel(m_maListe);
    // The index order of m_compagnes (rayon, date limite, intérêt, enseigne) is the order
    // RemplisListBox fills them in.
    QListView* compagnes[] = {ui->ListBox1, ui->ListBox2, ui->ListBox3, ui->ListBox4};
    for (int i = 0; i < 4; ++i) {
        m_compagnes[i] = new QStringListModel(this);
        compagnes[i]->setModel(m_compagnes[i]);
    }
    // Les cinq listes vont ligne pour ligne : elles défilent ensemble.
    for (QListView* vue : {ui->MaListe, ui->ListBox1, ui->ListBox2, ui->ListBox3, ui->ListBox4}) {
        // With uniform row heights, one scrollbar value shows the same rows in all five views,
        // which keeps the line-for-line pairing.
        vue->setUniformItemSizes(true);
        vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Each view pushes its value to the four others; QScrollBar::setValue emits valueChanged
        // only when the value changes, so the chain stops after one round.
        for (QListView* autre : {ui->MaListe, ui->ListBox1, ui->ListBox2, ui->ListBox3, ui->ListBox4})
            if (autre != vue)
                connect(vue->verticalScrollBar(), &QScrollBar::valueChanged, autre->verticalScrollBar(),
                        &QScrollBar::setValue);
    }

    m_grille = new GrilleLiee(DataSourceTableListe, ui->DBGridFiches);
    // The second member of each pair is the column title; Rayon and Enseigne use the field name
    // itself as their title.
    m_grille->montreColonnes({{Champs::NomProduit, QStringLiteral("Produits")},
                              {Champs::Rayon, Champs::Rayon},
                              {Champs::DateLimite, QStringLiteral("Date limite")},
                              {Champs::Interet, QStringLiteral(" Note")},
                              {Champs::Enseigne, Champs::Enseigne}});
    const std::pair<QWidget*, QLatin1StringView> liens[] = {
        {ui->DBListeNomProduit, Champs::NomProduit}, {ui->DBListePreuve, Champs::Preuve},
        {ui->DBListeOffre1, Champs::Offre1},         {ui->DBListeRayon, Champs::Rayon},
        {ui->DBListeTimbre, Champs::Timbre},         {ui->DBListePiece1, Champs::Piece1},
        {ui->DBListePiece2, Champs::Piece2},         {ui->DBListePiece3, Champs::Piece3},
        {ui->DBListePiece4, Champs::Piece4},         {ui->DBListeRemarques, Champs::Remarques},
        {ui->DBListeDateLimite, Champs::DateLimite}, {ui->DBListeReste, Champs::Reste},
        {ui->DBListePrixEuro, Champs::PrixEuro},     {ui->DBListeCree, Champs::Cree},
        {ui->DBImage2, Champs::ImageGencod},
    };
    // Each detail widget is tied to one field through DataSourceTableListe.
    for (const auto& [boite, champ] : liens)
        new FieldBinding(DataSourceTableListe, champ, boite);

    connect(ui->BitBtn15, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn15Click);
    // Each action has a button on both pages, and both buttons are wired to the same slot.
    connect(ui->BitBtn48, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn15Click);
    connect(ui->BitBtn16, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn16Click);
    connect(ui->BitBtn49, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn16Click);
    connect(ui->BitBtn17, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn17Click);
    connect(ui->BitBtn50, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn17Click);
    connect(ui->BitBtn18, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn18Click);
    connect(ui->BitBtn38, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn38Click);
    connect(ui->RbButton30, &QPushButton::clicked, this, &OngletMiniFiches::RbButton30Click);
    connect(ui->validenseigne, &QPushButton::clicked, this, &OngletMiniFiches::validenseigneClick);
    connect(ui->razenseigne, &QPushButton::clicked, this, &OngletMiniFiches::razenseigneClick);

    // The empty index name for RadioButton13 is the same one BitBtn17Click sets when it resets the
    // sort.
    const std::pair<QRadioButton*, QString> ordres[] = {
        {ui->RadioButton13, QString()},
        {ui->RadioButton14, QStringLiteral("idxRayon")},
        {ui->RadioButton15, QStringLiteral("idxDateLimite")},
        {ui->RadioButton16, QStringLiteral("idxNumOrdre")},
        {ui->RadioButton17, QStringLiteral("idxInteret")},
        {ui->RadioButton18, QStringLiteral("idxEnseigne")},
    };
    for (const auto& [bouton, index] : ordres)
        connect(bouton, &QRadioButton::clicked, this, [this, index] { trie(index); });

    // Taper un critère le coche ; décocher un critère efface ce qui était tapé.
    connect(ui->Edit9, &QLineEdit::textEdited, this, [this] {
        ui->CheckBoxRayon->setChecked(true);
        ui->BitBtn38->setEnabled(true);
    });
    connect(ui->Edit11, &QLineEdit::textEdited, this, [this] {
        ui->CheckBox8->setChecked(true);
        ui->BitBtn38->setEnabled(true);
    });
    // dateChanged also fires on setDate, which is why TabSheet5Show blocks it while it resets the
    // date.
    connect(ui->DateTimePicker3, &QDateEdit::dateChanged, this,
            [this] { ui->CheckBoxDate3->setChecked(true); });
    // clicked is emitted only on a user click, whether checking or unchecking, and setChecked
    // never emits it.
    connect(ui->CheckBoxRayon, &QCheckBox::clicked, ui->Edit9, &QLineEdit::clear);
    connect(ui->CheckBox8, &QCheckBox::clicked, ui->Edit11, &QLineEdit::clear);

    // Until products are loaded, uncheck, create, preview and filter stay off.
    for (QWidget* c : {ui->BitBtn16, ui->BitBtn49, ui->BitBtn17, ui->BitBtn50, ui->BitBtn18, ui->BitBtn38})
        c->setEnabled(false);
    // RbButton30 and razenseigne appear only once a restriction is active; Button3 appears only
    // during the xls export.
    ui->RbButton30->hide();
    ui->razenseigne->hide();
    ui->Button3->hide();
    connect(ui->RbButton9, &QPushButton::clicked, this, &OngletMiniFiches::RbButton9Click);
    connect(ui->RbButton10, &QPushButton::clicked, this, &OngletMiniFiches::RbButton10Click);
    connect(ui->BitBtn66, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn66Click);
    connect(ui->BitBtn47, &QPushButton::clicked, this, &OngletMiniFiches::BitBtn47Click);
    // The five list views start hidden, so the grid is what shows.
    AfficheListe();
}

OngletMiniFiches::~OngletMiniFiches() = default;

void OngletMiniFiches::TabSheet5Show()
{
    {
        // The braces limit the blocker to the date reset; otherwise the reset would check
        // CheckBoxDate3.
        const QSignalBlocker sansCoche(ui->DateTimePicker3);
        ui->DateTimePicker3->setDate(Horloge::aujourdhui());
    }
    // Filters stay disabled until a list is created, and the saved column choices are reloaded on
    // every show.
    NeutraliseBox();
    Chargeselection();
}

// ------------------------------------------------------------------ liste à cocher

void OngletMiniFiches::creeListeSiAbsente()
{
    Table& liste = m_tables.tableliste;
    // The table is closed before it is renamed; CreeTableListe runs only when the file is missing.
    liste.close();
    liste.setTableName(QStringLiteral("tables\\tableliste.db"));
    if (!liste.exists())
        m_tables.CreeTableListe();
}

void OngletMiniFiches::Initialiseliste()
{
    Table& liste = m_tables.tableliste;
    liste.setTableName(QStringLiteral("tables\\tableliste.db"));
    liste.close();
    // The table is emptied while closed, then reopened empty.
    liste.emptyTable();
    liste.open();
    ui->Editnbproduits->setText(QStringLiteral("Nb produits :"));
}

void OngletMiniFiches::BitBtn15Click()
{
    gardeAvecMessage([this] {
        creeListeSiAbsente();
        Initialiseliste();
        // The table stays closed until BitBtn17Click rebuilds it, so CompteListe would count 0 in
        // the meantime.
        m_tables.tableliste.close();
        AfficheListeAcocher();
        RemplisListBox();
        ToutCocher();
    });
    // After loading, uncheck and create are enabled on both pages, while preview and exports stay
    // off until a list exists.
    for (QWidget* c : {ui->BitBtn16, ui->BitBtn49, ui->BitBtn17, ui->BitBtn50})
        c->setEnabled(true);
    montreLibellesDetail(false);
    NeutraliseBox();
    ui->BitBtn18->setEnabled(false);
    activeExportsListe(false);
}

void OngletMiniFiches::RemplisListBox()
{
    m_tables.OuvreQueryFiches3();
    // lisCandidates returns parallel lists: names go to the checklist and the other columns go to
    // the companions in the same row order.
    Listes::LignesCandidates lignes = Listes::lisCandidates(m_tables.QueryFiches3);
    m_maListe->setLignes(std::move(lignes.noms));
    m_compagnes[0]->setStringList(lignes.rayons);
    m_compagnes[1]->setStringList(lignes.datesLimites);
    m_compagnes[2]->setStringList(lignes.interets);
    m_compagnes[3]->setStringList(lignes.enseignes);
}

void OngletMiniFiches::ToutCocher()
{
    m_maListe->cocheTout(true);
}

void OngletMiniFiches::ToutDeCocher()
{
    m_maListe->cocheTout(false);
}

void OngletMiniFiches::BitBtn16Click()
{
    // The checklist is hidden after a list is created, so it is shown again before being
    // unchecked.
    AfficheListeAcocher();
    ToutDeCocher();
    montreLibellesDetail(false);
}

void OngletMiniFiches::AfficheListe()
{
    for (QWidget* c : {ui->MaListe, ui->ListBox1, ui->ListBox2, ui->ListBox3, ui->ListBox4})
        c->hide();
}

void OngletMiniFiches::AfficheListeAcocher()
{
    for (QWidget* c : {ui->MaListe, ui->ListBox1, ui->ListBox2, ui->ListBox3, ui->ListBox4}) {
        c->show();
        // raise puts the five views in front of their sibling widgets.
        c->raise();
    }
}

void OngletMiniFiches::montreLibellesDetail(bool montres)
{
    // These three labels are detail labels, shown only when a created list has a first product.
    for (QWidget* c : {ui->LabelListeDateLimite, ui->LabelListeReste, ui->LabelListePrix})
        c->setVisible(montres);
}

// ------------------------------------------------------------------ création de la liste

void OngletMiniFiches::Genererliste()
{
    m_tables.OuvreQueryFiches3();
    Initialiseliste();
    // Only the rows checked in m_maListe are copied from QueryFiches3 into the freshly emptied
    // tableliste.
    Listes::genereListe(m_tables.QueryFiches3, m_tables.tableliste, m_maListe->cochees());
    AfficheListe();
}

void OngletMiniFiches::BitBtn17Click()
{
    // When a guarded step fails, the count, the buttons and the sort stay as they were.
    if (!gardeAvecMessage([this] {
            creeListeSiAbsente();
            Genererliste();
            m_tables.tableliste.first();
        }))
        return;
    CompteListe();
    ui->BitBtn18->setEnabled(true);
    // first() ran inside the guard, so a non-empty name here means the list has at least one
    // record.
    montreLibellesDetail(m_tables.tableliste.isOpen() &&
                         !m_tables.tableliste.text(Champs::NomProduit).isEmpty());
    ui->DBImage2->show();
    ReactiveBox();
    // Creating a list always resets the sort to the natural order, both the radio button and the
    // table index.
    ui->RadioButton13->setChecked(true);
    trie(QString());
    activeExportsListe(true);
}

void OngletMiniFiches::CompteListe()
{
    // A closed table counts as 0, for example right after BitBtn15Click.
    const int n = m_tables.tableliste.isOpen() ? m_tables.tableliste.recordCount() : 0;
    ui->Label47->setText(Listes::texteCompteListePerso(n));
    ui->Editnbproduits->setText(Listes::texteCompteMiniFiches(n));
    // Moving the cursor back to 0 keeps the start of the text in view.
    ui->Editnbproduits->setCursorPosition(0);
}

// ------------------------------------------------------------------ filtres, enseigne, tris

QList<QWidget*> OngletMiniFiches::controlesFiltreEtTri() const
{
    // NeutraliseBox and ReactiveBox both use this one list.
    return {ui->RadioButton13,   ui->RadioButton14,
            ui->RadioButton15,   ui->RadioButton16,
            ui->RadioButton17,   ui->RadioButton18,
            ui->LabelListeRayon, ui->LabelListeDateLimiteInf,
            ui->LabelListeNote,  ui->LabelListeEnseigne,
            ui->Edit9,           ui->DateTimePicker3,
            ui->Edit11,          ui->Edit10,
            ui->CheckBoxRayon,   ui->CheckBoxDate3,
            ui->CheckBox8,       ui->BitBtn38};
}

void OngletMiniFiches::NeutraliseBox()
{
    for (QWidget* c : controlesFiltreEtTri())
        c->setEnabled(false);
}

void OngletMiniFiches::ReactiveBox()
{
    for (QWidget* c : controlesFiltreEtTri())
        c->setEnabled(c != ui->CheckBox8);
}

void OngletMiniFiches::FiltrerMiniFiches()
{
    Listes::CriteresListe criteres;
    // Date and rayon count only when their box is checked; the note always goes in with its
    // checked flag, and filtreListe decides.
    if (ui->CheckBoxDate3->isChecked())
        criteres.dateLimiteAvant = ui->DateTimePicker3->date();
    criteres.noteCochee = ui->CheckBox8->isChecked();
    criteres.noteSuperieureA = ui->Edit11->text();
    if (ui->CheckBoxRayon->isChecked())
        criteres.rayon = ui->Edit9->text();
    Table& liste = m_tables.tableliste;
    try {
        liste.setFilter(Listes::filtreListe(criteres));
        liste.setFiltered(true);
        liste.open();
    } catch (...) {
        // Un filtre refusé ne reste pas en place : la liste se montre entière.
        liste.setFilter(QString());
        liste.setFiltered(false);
        // The exception is rethrown so that gardeAvecMessage still reports it.
        throw;
    }
}

void OngletMiniFiches::BitBtn38Click()
{
    if (!gardeAvecMessage([this] { FiltrerMiniFiches(); }))
        return;
    CompteListe();
    // While a filter is active, the enseigne reset is disabled and RbButton30 takes the place of
    // the Filtrer button.
    ui->razenseigne->setEnabled(false);
    ui->RbButton30->show();
    ui->BitBtn38->hide();
}

void OngletMiniFiches::validenseigneClick()
{
    // gardeEnseigne narrows tableliste by the text in Edit10.
    if (!gardeAvecMessage([this] { Listes::gardeEnseigne(m_tables.tableliste, ui->Edit10->text()); }))
        return;
    CompteListe();
    ui->validenseigne->hide();
    ui->razenseigne->show();
}

// La liste rétrécie se refait depuis la liste à cocher, sans filtre.
void OngletMiniFiches::annuleRestriction()
{
    ui->Edit10->clear();
    // setChecked does not emit clicked, so Edit9 and Edit11 keep their text here; RbButton30Click
    // clears them itself.
    for (QCheckBox* c : {ui->CheckBoxRayon, ui->CheckBoxDate3, ui->CheckBox8})
        c->setChecked(false);
    // The filter is switched off before the rebuild; otherwise the table would reopen filtered.
    m_tables.tableliste.setFiltered(false);
    BitBtn17Click();
    ui->razenseigne->hide();
    ui->validenseigne->show();
}

void OngletMiniFiches::razenseigneClick()
{
    annuleRestriction();
}

void OngletMiniFiches::RbButton30Click()
{
    annuleRestriction();
    // Le filtre avait écarté la remise à zéro de l'enseigne : la liste refaite la retrouve.
    ui->razenseigne->setEnabled(true);
    // These are cleared here because the unchecking in annuleRestriction does not clear them.
    ui->Edit9->clear();
    ui->Edit11->clear();
    ui->RbButton30->hide();
    ui->BitBtn38->show();
}

void OngletMiniFiches::trie(const QString& index)
{
    // The table is closed, given the new index and reopened; an empty name gives the natural
    // order.
    gardeAvecMessage([&] {
        Table& liste = m_tables.tableliste;
        liste.close();
        liste.setIndexName(index);
        liste.open();
    });
}

// ------------------------------------------------------------------ état

void OngletMiniFiches::BitBtn18Click()
{
    // The home address comes from the settings under m_cheminKalvo, and m_formPrintListe creates
    // the print window the first time it is needed.
    const QString adresse = ImplementationSettings(m_cheminKalvo).homeAddress();
    gardeAvecMessage([&] { m_formPrintListe().apercu(m_tables.tableliste, adresse); });
}

// ------------------------------------------------------------------ liste perso

std::array<QCheckBox*, Listes::kColonnesListePerso> OngletMiniFiches::casesColonnes() const
{
    // Position in this array is the column index in ChoixColonnes and in the saved file, so
    // reordering it changes which column each box controls.
    return {ui->CheckBox4,  ui->CheckBox9,  ui->CheckBox10, ui->CheckBox7,  ui->CheckBox5,
            ui->CheckBox17, ui->CheckBox11, ui->CheckBox18, ui->CheckBox19, ui->CheckBox20,
            ui->CheckBox12, ui->CheckBox13, ui->CheckBox14, ui->CheckBox15, ui->CheckBox16};
}

Listes::ChoixColonnes OngletMiniFiches::choixColonnes() const
{
    // The {} initialiser starts every column as false.
    Listes::ChoixColonnes choix{};
    const auto cases = casesColonnes();
    for (size_t i = 0; i < cases.size(); ++i)
        choix[i] = cases[i]->isChecked();
    return choix;
}

void OngletMiniFiches::activeExportsListe(bool actifs)
{
    // Both exports are enabled only after a list has been created.
    ui->RbButton9->setEnabled(actifs);
    ui->BitBtn66->setEnabled(actifs);
}

void OngletMiniFiches::SauveSelection()
{
    try {
        Listes::EcritSelection(m_cheminKalvo, choixColonnes());
    } catch (const std::exception&) {
        // Un choix qui ne s'enregistre pas reste dans les cases.
    }
}

void OngletMiniFiches::Chargeselection()
{
    // When nothing is read, the current boxes are written out first, then every box is unchecked,
    // because lu is empty.
    const std::optional<Listes::ChoixColonnes> lu = Listes::LisSelection(m_cheminKalvo);
    if (!lu)
        SauveSelection();
    const auto cases = casesColonnes();
    for (size_t i = 0; i < cases.size(); ++i)
        cases[i]->setChecked(lu && (*lu)[i]);
}

void OngletMiniFiches::RbButton10Click()
{
    SauveSelection();
}

void OngletMiniFiches::RbButton9Click()
{
    // Nothing happens until lieEditeur has provided an editor.
    if (!m_editeur)
        return;
    m_editeur->setWindowTitle(QStringLiteral("Editeur de liste"));
    if (!gardeAvecMessage([this] {
            // The document is filled inside the guard, so the editor opens only if filling
            // succeeds.
            Listes::DocumentListe(*m_editeur->texte()->document(), m_tables.tableliste, choixColonnes(),
                                  Horloge::aujourdhui());
        }))
        return;
    m_editeur->setPoliceInitiale(QStringLiteral("10"), QStringLiteral("Times new roman"));
    // The save dialog defaults to the "courriers" subfolder under m_cheminKalvo.
    m_editeur->setDialogueEnregistrement(QDir(m_cheminKalvo).filePath(QStringLiteral("courriers")),
                                         QStringLiteral("Ma liste"));
    m_editeur->texte()->setTextCursor(QTextCursor(m_editeur->texte()->document()));
    // exec blocks until the editor is closed.
    m_editeur->exec();
}

void OngletMiniFiches::BitBtn66Click()
{
    ui->Button3->show();
    // repaint draws Button3 immediately, because the event loop does not run during the blocking
    // export.
    ui->Button3->repaint();
    const QDir dossier(m_cheminKalvo);
    gardeAvecMessage([&] {
        // L'ancien nom, avec ses majuscules, ne doit pas rester à côté du nouveau.
        QFile::remove(dossier.filePath(QStringLiteral("MaListe.xls")));
        // The workbook uses the chosen columns, today's date and the home address, and is saved as
        // kClasseurListe in m_cheminKalvo.
        Classeurs::EnregistreXls(Listes::ClasseurListe(m_tables.tableliste, choixColonnes(),
                                                       Horloge::aujourdhui(),
                                                       ImplementationSettings(m_cheminKalvo).homeAddress()),
                                 dossier.filePath(Listes::kClasseurListe));
    });
    // Button3 is hidden again whether the export succeeded or not.
    ui->Button3->hide();
}

void OngletMiniFiches::BitBtn47Click()
{
    const QString chemin = QDir(m_cheminKalvo).filePath(Listes::kClasseurListe);
    gardeAvecMessage([&] {
        // The file is read before it is opened with the system handler through a file URL.
        Classeurs::LitXls(chemin);
        Capture::ouvreAvecLeSysteme(QUrl::fromLocalFile(chemin).toString());
    });
}
