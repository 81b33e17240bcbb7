/*
 * Edits product fiches through a data source that points at TableProduits, or at the Query1 search
 * result, and reports each failed field write in a dialog. A list click goes to
 * FicheCourante::choisit, whose ficheChoisie signal runs DBLookupListBox2Click. That method
 * remembers the name, moves TableProduits onto a search hit, and refreshes the visual, the remarks
 * layout and the proof banner. Deletion and purge fill FicheCourante's restore buffer, whose
 * change signal enables BitBtn43. m_etatFicheManuelle is 0 when idle and 1 while a manual fiche is
 * being typed. Choosing another fiche, moving the source or leaving the tab abandons it.
 */
#include "main/sheets/OngletProduits.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/Horloge.h"
#include "common/ImplementationSettings.h"
#include "main/accounts/RibDefaut.h"
#include "main/alerts/AlertesProduit.h"
#include "main/alerts/TForm2.h"
#include "main/barcode/CodeBarreEan13.h"
#include "main/lists/FenetreFicheImprimee.h"
#include "main/sheets/AffichageFiches.h"
#include "main/sheets/FicheCourante.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/sheets/ValeursFiche.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/ListeLiee.h"
#include "main/shell/SignalementErreurs.h"
#include "ui_OngletProduits.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>

namespace {

const QString kAttention = QStringLiteral("Attention !");

} // namespace

OngletProduits::OngletProduits(Catalogue::CatalogueTables& tables, DataSource& DataSourceProduits,
                               Fiches::FicheCourante& fiche, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OngletProduits>())
    , m_tables(tables)
    , m_source(DataSourceProduits)
    , m_fiche(fiche)
    , m_imageCodeBarre(CodeBarre::CodeBarreEan13::NouvelleImage())
{
    ui->setupUi(this);
    // The combo boxes are filled once and stay hidden until a manual fiche is started. The restore
    // button is hidden and disabled until a deletion fills the buffer.
    ui->ComboBox2->addItems(Fiches::ChoixPreuve());
    ui->ComboBox3->addItems(Fiches::ChoixTypeOffre());
    ui->ComboBox2->hide();
    ui->ComboBox3->hide();
    ui->BitBtn43->hide();
    ui->BitBtn43->setEnabled(false);
    // Alphabetical order is the default; TabSheet2Show forces it again if another order is
    // selected.
    ui->RadioButton5->setChecked(true);

    // Chaque boîte de la fiche montre et modifie son champ de la fiche courante.
    const std::pair<QWidget*, const char*> liens[] = {
        {ui->DBMemo2, "NomProduit"},
        {ui->DBMemo3, "Offre1"},
        {ui->DBEditTyOffre, "TyOffre"},
        {ui->DBEditCree, "Cree"},
        {ui->DBEditPiece1, "Piece1"},
        {ui->DBEditPiece2, "Piece2"},
        {ui->DBEditPiece3, "Piece3"},
        {ui->DBEditPiece4, "Piece4"},
        {ui->DBEditPiece5, "Piece5"},
        {ui->DBMemo1, "Remarques"},
        {ui->DBMemo4, "Offre2"},
        {ui->DBEdit2, "Preuve"},
        {ui->DBEditDateLimite, "DateLimite"},
        {ui->DBEditTimbre, "Timbre"},
        {ui->DBEditRayon, "Rayon"},
        {ui->DBEditPrixIndi, "PrixIndi"},
        {ui->DBEditPrixEuro, "PrixEuro"},
        {ui->DBEditPrixFranc, "PrixFranc"},
        {ui->DBEditEnseigne, "Enseigne"},
        {ui->DBEditNumProduit, "NumProduit"},
        {ui->DBEditReste, "Reste"},
        {ui->DBEdit48, "Interet"},
        {ui->DBEditAdresse1, "Adresse1"},
        {ui->DBEditAdresse2, "Adresse2"},
        {ui->DBEditAdresse3, "Adresse3"},
        {ui->DBEditAdresse4, "Adresse4"},
        {ui->DBEditAdresse5, "Adresse5"},
        {ui->DBEditAdresse6, "Adresse6"},
        {ui->DBEdit13, "Gencod1"},
        {ui->DBEdit14, "Gencod2"},
        {ui->DBEdit15, "Gencod3"},
        {ui->DBEdit16, "Gencod4"},
        {ui->DBEdit23, "GencodDefaut"},
        {ui->DBImage1, "ImageGencod"},
    };
    // Unlike the Archives tab, these boxes can write, so each binding's write failure is shown to
    // the user.
    for (const auto& [boite, champ] : liens) {
        auto* lien = new FieldBinding(m_source, QLatin1String(champ), boite);
        connect(lien, &FieldBinding::failed, this,
                [](const QString& message) { dialogues().erreur(message); });
    }

    // Le code-barre dessiné (ImageCodeBarre) est sous l'image de la fiche : celle-ci, opaque,
    // le cache, pour qu'une fiche sans code-barre ne montre pas celui de la précédente.
    ui->DBImage1->setAutoFillBackground(true);

    // Any move of the source's cursor first abandons a manual fiche in progress; when none is in
    // progress, abandonneFicheManuelle returns at once.
    connect(&m_source, &DataSource::deplacementImminent, this, &OngletProduits::abandonneFicheManuelle);
    m_liste = new ListeLiee(m_source, QStringLiteral("NomProduit"), ui->DBLookupListBox2);
    // The list does not refresh the tab directly. FicheCourante decides, and its ficheChoisie
    // signal drives DBLookupListBox2Click.
    connect(m_liste, &ListeLiee::choisi, &m_fiche, &Fiches::FicheCourante::choisit);
    connect(&m_fiche, &Fiches::FicheCourante::ficheChoisie, this, &OngletProduits::DBLookupListBox2Click);
    // `plein` is the buffer state, so the restore button is enabled only while a deleted fiche can
    // be put back.
    connect(&m_fiche, &Fiches::FicheCourante::tamponRestaurationChange, this,
            &OngletProduits::activeRestauration);
    connect(ui->RadioButton4, &QRadioButton::clicked, this, &OngletProduits::RadioButton4Click);
    connect(ui->RadioButton5, &QRadioButton::clicked, this, &OngletProduits::RadioButton5Click);
    connect(ui->RadioButton6, &QRadioButton::clicked, this, &OngletProduits::RadioButton6Click);
    connect(ui->RadioButton12, &QRadioButton::clicked, this, &OngletProduits::RadioButton12Click);
    connect(ui->BitBtn11, &QPushButton::clicked, this, &OngletProduits::BitBtn11Click);
    connect(ui->BitBtn80, &QPushButton::clicked, this, &OngletProduits::BitBtn80Click);
    connect(ui->BitBtn43, &QPushButton::clicked, this, &OngletProduits::BitBtn43Click);
    connect(ui->BitBtn5, &QPushButton::clicked, this, &OngletProduits::BitBtn5Click);
    connect(ui->BitBtn45, &QPushButton::clicked, this, &OngletProduits::BitBtn45Click);
    connect(ui->RbButton38, &QPushButton::clicked, this, &OngletProduits::RbButton38Click);
    connect(ui->BitBtn12, &QPushButton::clicked, this, &OngletProduits::copieVisuel);
    connect(ui->BitBtn10, &QPushButton::clicked, this, &OngletProduits::BitBtn10Click);
    connect(ui->BoutonAlerte, &QPushButton::clicked, this, &OngletProduits::BoutonAlerteClick);
    // The menu picks which half of the printed sheet BitBtn10 uses. Its two checkable actions are
    // kept exclusive by their own slots, with the top half checked at the start.
    PopupMenuFiche = new QMenu(ui->BitBtn10);
    PopupMenuFiche->setObjectName(QStringLiteral("PopupMenuFiche"));
    Ficheduhaut1 =
        PopupMenuFiche->addAction(QStringLiteral("Fiche du haut"), this, &OngletProduits::Ficheduhaut1Click);
    Ficheduhaut1->setObjectName(QStringLiteral("Ficheduhaut1"));
    Fichedubas1 =
        PopupMenuFiche->addAction(QStringLiteral("Fiche du bas"), this, &OngletProduits::Fichedubas1Click);
    Fichedubas1->setObjectName(QStringLiteral("Fichedubas1"));
    for (QAction* choix : {Ficheduhaut1, Fichedubas1})
        choix->setCheckable(true);
    Ficheduhaut1->setChecked(true);
    connect(ui->BitBtn10, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ou) { PopupMenuFiche->popup(ui->BitBtn10->mapToGlobal(ou)); });
    connect(ui->ComboBox2, &QComboBox::activated, this, &OngletProduits::ComboBox2Change);
    connect(ui->ComboBox3, &QComboBox::activated, this, &OngletProduits::ComboBox3Change);
    // DBEdit48 shows Interet; when editing ends, the note of TableProduits's current fiche is kept
    // within bounds.
    connect(ui->DBEdit48, &QLineEdit::editingFinished, this, &OngletProduits::DBEdit48Exit);
    connect(ui->DBEdit2, &QLineEdit::textChanged, this, &OngletProduits::DBEdit2Change);

    // Entrée dans la boîte de recherche lance la recherche sans être transmise à la boîte.
    ui->Edit4->installEventFilter(this);
    // BitBtn10 is watched for the Control key and for losing focus, Image7 for the double-click
    // that zooms it, and the five barcode boxes for the double-click that makes their code the
    // default.
    ui->BitBtn10->installEventFilter(this);
    ui->Image7->installEventFilter(this);
    for (QLineEdit* boite : {ui->DBEdit13, ui->DBEdit14, ui->DBEdit15, ui->DBEdit16, ui->DBEdit23})
        boite->installEventFilter(this);
}

OngletProduits::~OngletProduits() = default;

QPushButton* OngletProduits::RbButton32() const
{
    return ui->RbButton32;
}

Table& OngletProduits::fiches() const
{
    return m_source.dataSet() ? *m_source.dataSet() : m_tables.TableProduits;
}

bool OngletProduits::eventFilter(QObject* objet, QEvent* event)
{
    // Events on the print button are only observed, never consumed.
    if (objet == ui->BitBtn10) {
        if (event->type() == QEvent::KeyPress)
            BitBtn10KeyDown(static_cast<QKeyEvent*>(event)->key());
        else if (event->type() == QEvent::FocusOut)
            BitBtn10Exit();
        return QWidget::eventFilter(objet, event);
    }
    if (objet == ui->Edit4 && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(event)->key();
        // Enter launches the product search and is not passed on to Edit4.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            BitBtn11Click();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // Double-clicking the visual switches it between its small size and its large size.
        if (objet == ui->Image7) {
            TailleImage3();
            return true;
        }
        // Any other filtered line edit that is double-clicked has its text written as the fiche's
        // default barcode.
        if (auto* boite = qobject_cast<QLineEdit*>(objet)) {
            GencodDblClick(boite);
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

// ------------------------------------------------------------------ ordres

void OngletProduits::trie(const OrdreListe& ordre)
{
    // After re-sorting, the banner follows the new current fiche and editing is re-enabled.
    // ActiveBoutons also sets m_modeRecherche back to 0, and the tooltip says the data can be
    // edited again.
    trieListe(m_source, m_tables.TableProduits, ordre, ui->Panel5);
    MajMemoPreuve();
    ActiveBoutons();
    ui->Panel4->setToolTip(QStringLiteral("Les données de la fiche produit sont modifiables"));
}

void OngletProduits::RadioButton4Click()
{
    // The signal goes out before the list is re-sorted into the newest-first order.
    emit nouveautesChoisies();
    trie(kOrdreNouveautes);
}

void OngletProduits::RadioButton5Click()
{
    trie(kOrdreAlphabetique);
}

void OngletProduits::RadioButton6Click()
{
    trie(kOrdreUrgentes);
}

void OngletProduits::RadioButton12Click()
{
    trie(kOrdreNote);
}

void OngletProduits::activeRestauration(bool plein)
{
    ui->BitBtn43->setEnabled(plein);
}

// Undoes NeutraliseBoutons and clears the search flag. The purge and alert buttons are also
// re-enabled here, although a search never disables them.
void OngletProduits::ActiveBoutons()
{
    ui->BitBtn5->setEnabled(true);
    ui->BitBtn80->setEnabled(true);
    ui->BitBtn10->setEnabled(true);
    ui->BoutonAlerte->setEnabled(true);
    m_modeRecherche = 0;
}

void OngletProduits::NeutraliseBoutons()
{
    // During a search, only deletion and printing are disabled.
    ui->BitBtn80->setEnabled(false);
    ui->BitBtn10->setEnabled(false);
}

// ------------------------------------------------------------- fiche imprimée

void OngletProduits::lieFichesImprimees(FenetreFicheImprimee* FormFicheHaut,
                                        FenetreFicheImprimee* Formfichebas,
                                        FenetreFicheImprimee* FormFicheHaut2,
                                        FenetreFicheImprimee* FormFicheBas2)
{
    // The first index is 0 when the fiche has pieces and 1 otherwise; the second index is the
    // half, 0 for top and 1 for bottom. Only the two windows with pieces report
    // ficheDuHautRetablie back to this tab.
    m_fichesImprimees[0][0] = FormFicheHaut;
    m_fichesImprimees[0][1] = Formfichebas;
    m_fichesImprimees[1][0] = FormFicheHaut2;
    m_fichesImprimees[1][1] = FormFicheBas2;
    for (FenetreFicheImprimee* etat : {FormFicheHaut, Formfichebas})
        connect(etat, &FenetreFicheImprimee::ficheDuHautRetablie, this, &OngletProduits::Ficheduhaut1Click);
}

void OngletProduits::BitBtn10Click()
{
    // Whether the fiche has pieces is judged from the Piece1 box alone. Example: Piece1 empty and
    // the bottom half chosen gives m_fichesImprimees[1][1], FormFicheBas2. A window that was never
    // linked is null, so nothing is printed.
    const bool avecPieces = !ui->DBEditPiece1->text().isEmpty();
    FenetreFicheImprimee* etat = m_fichesImprimees[avecPieces ? 0 : 1][m_moitieFiche];
    if (!etat)
        return;
    // The values come from TableProduits, which DBLookupListBox2Click keeps on the fiche shown,
    // even during a search. Printing is direct only while Control was pressed on the focused print
    // button.
    const FichesImprimees::ValeursFiche fiche = FichesImprimees::LisFiche(m_tables.TableProduits);
    const QString adresseSite = ImplementationSettings(m_tables.cheminKalvo()).homeAddress();
    etat->ImprimeFiche(fiche, adresseSite, m_impressionDirecte == 1);
}

void OngletProduits::BoutonAlerteClick()
{
    // No alert window means the button does nothing.
    if (m_form2)
        m_form2->exec();
}

void OngletProduits::BitBtn10KeyDown(int touche)
{
    // The Control flag lasts until BitBtn10 loses focus, where BitBtn10Exit clears it.
    if (touche == Qt::Key_Control)
        m_impressionDirecte = 1;
}

void OngletProduits::BitBtn10Exit()
{
    m_impressionDirecte = 0;
}

void OngletProduits::Ficheduhaut1Click()
{
    // The menu's two check marks are kept exclusive by hand, here and in Fichedubas1Click.
    m_moitieFiche = 0;
    Ficheduhaut1->setChecked(true);
    Fichedubas1->setChecked(false);
}

void OngletProduits::Fichedubas1Click()
{
    m_moitieFiche = 1;
    Fichedubas1->setChecked(true);
    Ficheduhaut1->setChecked(false);
}

// ---------------------------------------------------------------- recherche

void OngletProduits::BitBtn11Click()
{
    // If the search or the switch to Query1 fails, the tab stays as it was. On success, deletion
    // and printing are disabled and the flag is set to 1.
    if (!gardeAvecMessage([&] {
            m_tables.RechercheProduits(ui->Edit4->text());
            m_source.setDataSet(&m_tables.Query1);
        }))
        return;
    NeutraliseBoutons();
    m_modeRecherche = 1;
    MajMemoPreuve();
    ui->Panel4->setToolTip(
        QStringLiteral("Actuellement, les données de la fiche produit ne sont pas modifiables"));
}

// ------------------------------------------------------------- choix d'une fiche

void OngletProduits::DBLookupListBox2Click()
{
    // The table is captured before TableProduits is reopened, so the name remembered first comes
    // from the list the user clicked.
    Table& t = fiches();
    garde([&] { m_fiche.retiens(t.text(QStringLiteral("NomProduit"))); });
    garde([&] { m_tables.TableProduits.open(); });
    // C'est la table des fiches qui est vide, pas un résultat de recherche.
    bool vide = false;
    // The warning depends only on TableProduits being open and empty; an empty search result gives
    // no message.
    garde([&] { vide = m_tables.TableProduits.isOpen() && m_tables.TableProduits.isEmpty(); });
    if (vide) {
        dialogues().information(
            kAttention, QStringLiteral("La table produits est vide, chargez des produits dans l'onglet Web"));
    } else {
        ui->ComboBox2->hide();
        ui->ComboBox3->hide();
        // Abandoning a manual fiche happens before TableProduits moves onto the search hit, so the
        // pending insert is dealt with first.
        abandonneFicheManuelle();
        // Une fiche choisie dans un résultat de recherche devient aussi la fiche courante des
        // fiches : visuel, code-barre et fenêtre de fiche la suivent.
        if (&t != &m_tables.TableProduits)
            garde([&] {
                m_tables.TableProduits.locate(QStringLiteral("NomProduit"),
                                              t.value(QStringLiteral("NomProduit")));
            });
        AfficheVisuel();
        disposeRemarques();
        MajMemoPreuve();
    }
    // The name is remembered again after the possible locate, so FicheCourante ends on the fiche
    // now shown.
    garde([&] { m_fiche.retiens(fiches().text(QStringLiteral("NomProduit"))); });
    // Whatever the path taken, choosing a fiche brings back the delete button and hides the
    // restore button.
    ui->BitBtn80->show();
    ui->BitBtn43->hide();
}

void OngletProduits::disposeRemarques()
{
    // Les remarques prennent la place des pièces quand la fiche n'en a pas ; une pièce
    // écrite plus bas que la première ne doit pas disparaître sous elles pour autant.
    bool avecPieces = false;
    garde([&] {
        const Table& t = fiches();
        // Once one piece is found, the || stops the remaining fields from being read.
        for (const char* champ : {"Piece1", "Piece2", "Piece3", "Piece4", "Piece5"})
            avecPieces = avecPieces || !t.text(QLatin1String(champ)).isEmpty();
    });
    // With a piece, the memo spans 475 to 660 (height 185); without one, it spans 140 to 653
    // (height 513). The label sits just above the memo's top, and the memo's x position and width
    // do not change.
    ui->DBMemo1->setGeometry(ui->DBMemo1->x(), avecPieces ? 475 : 140, ui->DBMemo1->width(),
                             avecPieces ? 185 : 513);
    ui->DBMemo1->raise();
    ui->LabelPieces->setVisible(avecPieces);
    ui->LabelNotes->move(ui->LabelNotes->x(), (avecPieces ? 475 : 140) - ui->LabelNotes->height());
}

void OngletProduits::MajMemoPreuve()
{
    QString preuve;
    try {
        // Une recherche qui n'a rien trouvé ne montre aucune fiche, donc aucun bandeau.
        if (const Table& t = fiches(); t.isOpen() && t.isEmpty()) {
            ui->MemoPreuve->hide();
            return;
        }
        // A closed table or an engine error falls back to the text shown in DBEdit2.
        preuve = fiches().text(QStringLiteral("Preuve"));
    } catch (const EngineError&) {
        preuve = ui->DBEdit2->text();
    }
    afficheBandeauPreuve(ui->MemoPreuve, preuve);
}

void OngletProduits::DBEdit2Change()
{
    // Here a change to the proof text only shows the banner again; it does not recompute it.
    ui->MemoPreuve->show();
}

void OngletProduits::ComboBox2Change()
{
    const QString choix = ui->ComboBox2->currentText();
    // The banner shows the choice at once. The record is put into edit only when it is browsing,
    // so a manual fiche being inserted stays in insert.
    ui->MemoPreuve->setText(choix);
    gardeAvecMessage([&] {
        Table& t = fiches();
        if (t.state() == Table::State::Browse)
            t.edit();
        Fiches::AppliquePreuve(t, choix);
    });
}

void OngletProduits::ComboBox3Change()
{
    gardeAvecMessage([&] {
        Table& t = fiches();
        if (t.state() == Table::State::Browse)
            t.edit();
        Fiches::AppliqueTypeOffre(t, ui->ComboBox3->currentText());
    });
}

void OngletProduits::DBEdit48Exit()
{
    // The note is bounded on TableProduits itself, not on the search result.
    gardeAvecMessage([&] { Fiches::borneNoteFiche(m_tables.TableProduits); });
}

// ------------------------------------------------------------------ visuel

void OngletProduits::AfficheVisuel()
{
    // The image is cleared first, so a fiche with no visual, unreadable bytes or a read error
    // shows nothing rather than the previous image.
    ui->Image7->setPixmap(QPixmap());
    QByteArray octets;
    garde([&] { octets = Fiches::VisuelFicheCourante(m_tables); });
    QPixmap image;
    if (!octets.isEmpty() && image.loadFromData(octets))
        ui->Image7->setPixmap(image);
}

QPixmap OngletProduits::image7() const
{
    return ui->Image7->pixmap();
}

void OngletProduits::montreImage7(const QPixmap& image)
{
    ui->Image7->setPixmap(image);
}

void OngletProduits::RbButton38Click()
{
    try {
        // Only an EngineError leaves the image on screen; the boolean result is not looked at.
        Fiches::SupprimeVisuelCourant(m_tables);
    } catch (const EngineError&) {
        return;
    }
    ui->Image7->setPixmap(QPixmap());
    ui->Panel16->update();
}

void OngletProduits::TailleImage3()
{
    // A height of 200 means the visual is small. Example: small becomes 540×600 inside a 542×602
    // panel that is raised above the fiche; any other height goes back to 180×200.
    const bool petit = ui->Image7->height() == 200;
    ui->Panel16->resize(petit ? QSize(542, 602) : QSize(182, 202));
    ui->Image7->resize(petit ? QSize(540, 600) : QSize(180, 200));
    if (petit)
        ui->Panel16->raise();
}

void OngletProduits::TailleImage4()
{
    ui->Panel16->resize(182, 202);
    ui->Image7->resize(180, 200);
}

// --------------------------------------------------------------- code-barre

QByteArray OngletProduits::AfficheLeGencod()
{
    // This value is used only when GencodDefaut cannot be read.
    QString code = QStringLiteral("0000000000000");
    garde([&] { code = m_tables.TableProduits.text(QStringLiteral("GencodDefaut")); });
    // The fiche's image is hidden and cleared while it is redrawn. When ImageGencodPour returns
    // nothing, it stays empty, but ImageCodeBarre keeps its previous drawing beneath it.
    ui->DBImage1->hide();
    ui->DBImage1->setPixmap(QPixmap());
    const QByteArray octets = CodeBarre::ImageGencodPour(code, m_imageCodeBarre);
    if (!octets.isEmpty()) {
        ui->ImageCodeBarre->setPixmap(QPixmap::fromImage(m_imageCodeBarre));
        ui->DBImage1->setPixmap(QPixmap::fromImage(m_imageCodeBarre));
    }
    ui->DBImage1->show();
    // The returned bytes are what GencodDblClick stores in ImageGencod.
    return octets;
}

void OngletProduits::GencodDblClick(QLineEdit* boite)
{
    Table& t = m_tables.TableProduits;
    // The code is written to TableProduits, even during a search. It is posted before
    // AfficheLeGencod runs, because that method reads GencodDefaut back from the table. The image
    // is then saved in a second edit, and a failure at that point cancels only the edit still
    // pending.
    const QString code = Fiches::EpureChaine(boite->text());
    try {
        t.edit();
        t.setValue(QStringLiteral("GencodDefaut"), code);
        t.post();
        const QByteArray image = AfficheLeGencod();
        t.edit();
        t.setValue(QStringLiteral("ImageGencod"), image);
        t.post();
    } catch (const std::exception& e) {
        garde([&] { t.cancel(); });
        dialogues().erreur(QString::fromUtf8(e.what()));
    }
}

void OngletProduits::GencodDblClickChamp(const QString& champ)
{
    // This maps a field named by the Archives tab to this tab's own box, and the text that box
    // holds is what gets written.
    const std::pair<const char*, QLineEdit*> boites[] = {{"Gencod1", ui->DBEdit13},
                                                         {"Gencod2", ui->DBEdit14},
                                                         {"Gencod3", ui->DBEdit15},
                                                         {"Gencod4", ui->DBEdit16},
                                                         {"GencodDefaut", ui->DBEdit23}};
    for (const auto& [nom, boite] : boites)
        if (champ == QLatin1String(nom))
            GencodDblClick(boite);
}

// ------------------------------------------------------- suppression, restauration

void OngletProduits::BitBtn80Click()
{
    // The tab is resynced first, so the name asked about and the fiche deleted both come from
    // TableProduits's current record. A closed table gives an empty name.
    DBLookupListBox2Click();
    QString nom;
    if (!gardeAvecMessage(
            [&] { nom = fiches().isOpen() ? fiches().text(QStringLiteral("NomProduit")) : QString(); }))
        return;
    if (dialogues().question(kAttention,
                             QStringLiteral("Supprimer la fiche ") + nom + QStringLiteral(" ?"))) {
        // The buffer is filled only when SupprimeFiche reports success. Afterwards the visual is
        // refreshed, any manual fiche ends, and the restore button replaces the delete button.
        if (Fiches::SupprimeFiche(m_tables))
            m_fiche.remplitTampon();
        AfficheVisuel();
    }
    termineFicheManuelle();
    ui->BitBtn43->show();
    ui->BitBtn80->hide();
}

void OngletProduits::BitBtn43Click()
{
    ui->BitBtn43->hide();
    ui->BitBtn80->show();
    // The result is not looked at. The buffer is emptied either way, and reselecting refreshes the
    // tab onto the fiche that is now current.
    Fiches::RestaureFiche(m_tables);
    m_fiche.videTampon();
    DBLookupListBox2Click();
}

void OngletProduits::BitBtn5Click()
{
    // An empty cancel text means there is no cancel button. The range 0..0 shows a busy bar until
    // the first callback sets the total, and the dialog appears only after 500 ms. processEvents
    // keeps it drawn during the loop.
    QProgressDialog progression(QStringLiteral("Suppression des fiches périmées..."), QString(), 0, 0, this);
    progression.setWindowTitle(QStringLiteral("Suppimer fiches périmées"));
    progression.setWindowModality(Qt::WindowModal);
    progression.setMinimumDuration(500);
    int nombre = 0;
    gardeAvecMessage([&] {
        nombre = Fiches::PurgeFichesPerimees(m_tables, Horloge::aujourdhui(), [&](int fait, int total) {
            progression.setMaximum(total);
            progression.setValue(fait);
            QCoreApplication::processEvents();
        });
    });
    progression.reset();
    // If the purge throws, nombre stays 0, so the buffer is not filled and the message reports 0.
    if (nombre > 0)
        m_fiche.remplitTampon();
    // Le tampon ne garde que la dernière fiche purgée : « Restaurer la fiche » n'est pas proposé.
    ui->BitBtn43->setEnabled(false);
    AfficheVisuel();
    dialogues().information(QStringLiteral("Terminé !"),
                            QString::number(nombre) + QStringLiteral(" fiche(s) ont été supprimées."));
}

// ------------------------------------------------------------- fiche manuelle

void OngletProduits::termineFicheManuelle()
{
    // State 0: no manual fiche is in progress, and the button offers to add one again.
    m_etatFicheManuelle = 0;
    ui->BitBtn45->setText(QStringLiteral("Ajouter fiche manuelle"));
    ui->BitBtn45->setToolTip(QStringLiteral("Ajouter fiche manuelle"));
}

void OngletProduits::abandonneFicheManuelle()
{
    // Only a fiche being typed (state 1) is abandoned; otherwise nothing changes.
    if (m_etatFicheManuelle != 1)
        return;
    garde([&] { Fiches::AbandonneFicheManuelle(m_tables); });
    termineFicheManuelle();
    ui->ComboBox2->hide();
    ui->ComboBox3->hide();
    ui->DBMemo3->show();
    ui->MemoPreuve->show();
}

void OngletProduits::BitBtn45Click()
{
    Table& t = m_tables.TableProduits;
    // The first click starts an insert on TableProduits itself, which also leaves any search. The
    // document defaults to "RIB" when the default cannot be read, and the account count is 0 when
    // TableComptes is closed, empty or unreadable. If the start fails, the combos remain shown and
    // the state stays 0.
    if (m_etatFicheManuelle == 0) {
        ui->ComboBox2->show();
        ui->ComboBox3->show();
        ui->DBMemo3->hide();
        m_source.setDataSet(&t);
        QString document = QStringLiteral("RIB");
        garde([&] { document = Comptes::lisRibDefaut(m_tables.cheminKalvo()); });
        int nbComptes = 0;
        garde([&] {
            if (m_tables.TableComptes.isOpen() && !m_tables.TableComptes.isEmpty())
                nbComptes = m_tables.TableComptes.value(QStringLiteral("NbComptes")).toInt();
        });
        if (!gardeAvecMessage([&] {
                Fiches::CommenceFicheManuelle(m_tables,
                                              {ui->ComboBox2->currentText(), ui->ComboBox3->currentText(),
                                               document, nbComptes, Horloge::aujourdhui()});
            }))
            return;
        ui->MemoPreuve->setText(ui->ComboBox2->currentText());
        disposeRemarques();
        ui->BitBtn45->setText(QStringLiteral("Valider fiche manuelle"));
        ui->BitBtn45->setToolTip(QStringLiteral("Valider fiche manuelle"));
        // From here on, the next click validates, and moving the source abandons the fiche.
        m_etatFicheManuelle = 1;
        ui->DBMemo2->setStyleSheet(QStringLiteral("background: white"));
        ui->DBMemo2->setFocus();
        return;
    }
    // Une fiche refusée reste en saisie, telle que tapée, et l'utilisateur sait pourquoi.
    if (const std::optional<QString> refus = Fiches::ValideFicheManuelle(m_tables)) {
        dialogues().information(kAttention, *refus);
        ui->DBMemo2->setFocus();
        return;
    }
    // After validation succeeds, the state is back to 0, an automatic alert is checked for the new
    // fiche, and the usual fiche layout returns.
    termineFicheManuelle();
    gardeAvecMessage([&] {
        Alertes::alerteAutomatique(m_tables.cheminKalvo(), m_tables.TableProduits, Horloge::aujourdhui());
    });
    ui->ComboBox2->hide();
    ui->ComboBox3->hide();
    ui->DBMemo3->show();
    ui->MemoPreuve->show();
}

// ------------------------------------------------------------------ l'onglet

void OngletProduits::TabSheet2Show()
{
    // If the table cannot be opened, the error is reported once per file path and the rest of the
    // tab is not prepared.
    try {
        m_tables.TableProduits.open();
    } catch (const EngineError& e) {
        // Une table qui n'a pu s'ouvrir au démarrage a déjà été signalée.
        SignalementErreurs::signaleUneFois(m_tables.TableProduits.filePath(), e.message());
        return;
    }
    garde([&] { AfficheVisuel(); });
    // Every later step has its own guard, so one failure does not stop the others. The last fiche
    // is found again regardless of case, and the first fiche is used when there is no remembered
    // name or no match.
    garde([&] {
        Table& t = fiches();
        if (m_fiche.derniereFiche().isEmpty() ||
            !t.locate(QStringLiteral("NomProduit"), m_fiche.derniereFiche(), {.caseInsensitive = true}))
            t.first();
    });
    garde([&] { DBLookupListBox2Click(); });
    // A current fiche whose NomProduit is null is removed. This check runs after
    // DBLookupListBox2Click has selected the fiche.
    garde([&] {
        Table& t = m_tables.TableProduits;
        if (!t.isEmpty() && t.isNull(QStringLiteral("NomProduit")))
            t.remove();
    });
    garde([&] { disposeRemarques(); });
    garde([&] {
        if (!ui->RadioButton5->isChecked()) {
            ui->RadioButton5->setChecked(true);
            RadioButton5Click();
        }
    });
    // The tables are reopened, and the visual is shown at its small size.
    garde([&] {
        m_tables.TableProduits.open();
        m_tables.TableVisuels.open();
        TailleImage4();
        AfficheVisuel();
    });
    garde([&] { termineFicheManuelle(); });
}

void OngletProduits::TabSheet2Exit()
{
    // Quitter l'onglet valide une fiche manuelle nommée ; sans nom, elle n'est pas gardée.
    if (m_etatFicheManuelle == 1) {
        bool nommee = false;
        garde([&] { nommee = !m_tables.TableProduits.text(QStringLiteral("NomProduit")).isEmpty(); });
        if (nommee)
            if (const std::optional<QString> refus = Fiches::ValideFicheManuelle(m_tables))
                dialogues().information(kAttention, *refus);
        abandonneFicheManuelle();
    }
    // Any edit still pending on TableProduits is posted when the user leaves the tab.
    garde([&] {
        Table& t = m_tables.TableProduits;
        if (t.isOpen() && t.state() != Table::State::Browse)
            t.post();
    });
    termineFicheManuelle();
    ui->ComboBox2->hide();
    ui->ComboBox3->hide();
    ui->MemoPreuve->show();
    ui->RbButton32->setText(QStringLiteral("Edition fiche"));
}
