/*
 * Drives the mini-visuals tab over three tables: the selection (TableVisuels3), the full visuals
 * table (TableVisuels) and the page (TableVisuelsTemp). Each table is shown through bound edits,
 * images and lookup lists. Choosing a selection row puts its picture in the large preview Image9,
 * and the last image shown is kept in m_image9. Adding to the page copies that kept image into the
 * next numbered label, so the preview must be refreshed before each add. Buttons are enabled from
 * row counts, and removing from the selection is allowed only after a successful full load.
 * Printing hands each page entry to the form returned by the m_impression callback.
 */
#include "main/lists/OngletMinVisuels.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/ImplementationSettings.h"
#include "main/lists/PageVisuels.h"
#include "main/lists/TFormImprimeVisuels.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/ListeLiee.h"
#include "main/shell/NavigateurLie.h"
#include "ui_OngletMinVisuels.h"

#include <QEvent>
#include <QPushButton>

namespace {

const QString kAttention = QStringLiteral("Attention !");

// A closed or empty table gives a null image, which clears the preview.
QImage visuelCourant(const Table& table)
{
    if (!table.isOpen() || table.isEmpty())
        return {};
    return Visuels::ImageDe(table.value(Champs::VisuelProduit).toByteArray());
}

} // namespace

OngletMinVisuels::OngletMinVisuels(Catalogue::CatalogueTables& tables,
                                   std::function<TFormImprimeVisuels&()> impression, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OngletMinVisuels>())
    , m_tables(tables)
    , m_impression(std::move(impression))
    , DataVisuels(&tables.TableVisuels)
    , Datavisuels3(&tables.TableVisuels3)
    , DataVisuelsTemp(&tables.TableVisuelsTemp)
{
    ui->setupUi(this);
    // Button1 and RbButton5 act as busy signs, shown only during long operations. The three
    // buttons start disabled until row counts or a full load enable them.
    ui->Button1->hide();
    ui->RbButton5->hide();
    for (QPushButton* bouton : {ui->Bitbtn71, ui->BitBtn68, ui->BitBtn69})
        bouton->setEnabled(false);

    connect(ui->DBEdit46, &QLineEdit::textChanged, this, &OngletMinVisuels::DBEdit46Change);
    connect(ui->DBEdit47, &QLineEdit::textChanged, this, &OngletMinVisuels::DBEdit47Change);
    // Un nom saisi avant la validation de son enregistrement ne compte pas encore : les boutons
    // suivent aussi les lignes de leur table.
    connect(&DataVisuelsTemp, &DataSource::rowsReset, this, &OngletMinVisuels::DBEdit46Change);
    connect(&Datavisuels3, &DataSource::rowsReset, this, &OngletMinVisuels::DBEdit47Change);
    // Six bindings in all: a name edit and an image for each of the three data sources.
    const std::tuple<DataSource*, QLatin1StringView, QWidget*> liens[] = {
        {&DataVisuels, Champs::NomProduit, ui->DBEdit45},
        {&DataVisuels, Champs::VisuelProduit, ui->DBImage4},
        {&DataVisuelsTemp, Champs::NomProduit, ui->DBEdit46},
        {&DataVisuelsTemp, Champs::VisuelProduit, ui->DBImage5},
        {&Datavisuels3, Champs::NomProduit, ui->DBEdit47},
        {&Datavisuels3, Champs::VisuelProduit, ui->DBImage6},
    };
    for (const auto& [source, champ, boite] : liens)
        new FieldBinding(*source, champ, boite);

    // Only the selection and full-table lists react to a choice by updating the preview. The page
    // list on DBLookupListBox4 gets no handler.
    auto* selection = new ListeLiee(Datavisuels3, Champs::NomProduit, ui->DBLookupListBox8);
    connect(selection, &ListeLiee::choisi, this, &OngletMinVisuels::DBLookupListBox8Click);
    auto* visuels = new ListeLiee(DataVisuels, Champs::NomProduit, ui->DBLookupListBox6);
    connect(visuels, &ListeLiee::choisi, this, &OngletMinVisuels::DBLookupListBox6Click);
    new ListeLiee(DataVisuelsTemp, Champs::NomProduit, ui->DBLookupListBox4);
    // Le navigateur déplace d'abord la sélection, puis le grand aperçu la suit.
    new NavigateurLie(ui->DBNavigator5, Datavisuels3);
    for (QPushButton* bouton : ui->DBNavigator5->findChildren<QPushButton*>())
        connect(bouton, &QPushButton::clicked, this, &OngletMinVisuels::DBNavigator5Click);

    connect(ui->BitBtn67, &QPushButton::clicked, this, &OngletMinVisuels::BitBtn67Click);
    connect(ui->BitBtn68, &QPushButton::clicked, this, &OngletMinVisuels::BitBtn68Click);
    connect(ui->BitBtn69, &QPushButton::clicked, this, &OngletMinVisuels::BitBtn69Click);
    connect(ui->BitBtn70, &QPushButton::clicked, this, &OngletMinVisuels::BitBtn70Click);
    connect(ui->Bitbtn71, &QPushButton::clicked, this, &OngletMinVisuels::Bitbtn71Click);
    connect(ui->BitBtn72, &QPushButton::clicked, this, &OngletMinVisuels::BitBtn72Click);
    connect(ui->RbButton3, &QPushButton::clicked, this, &OngletMinVisuels::RbButton3Click);
    ui->Image9->installEventFilter(this);
}

OngletMinVisuels::~OngletMinVisuels() = default;

bool OngletMinVisuels::eventFilter(QObject* objet, QEvent* event)
{
    // The double click is consumed by returning true, so Image9 never receives it. Every other
    // event goes to the base filter.
    if (objet == ui->Image9 && event->type() == QEvent::MouseButtonDblClick) {
        Image9DblClick();
        return true;
    }
    return QWidget::eventFilter(objet, event);
}

QLabel* OngletMinVisuels::visu(int numero) const
{
    // Finds a preview label by object name, "visu" followed by the number. Callers pass 1 up to
    // Visuels::kVisuelsParPage.
    return findChild<QLabel*>(QStringLiteral("visu%1").arg(numero));
}

int OngletMinVisuels::nombreSurLaPage() const
{
    const Table& page = m_tables.TableVisuelsTemp;
    // A closed table counts as zero, so enable checks and the progress bar work before the page is
    // opened.
    return page.isOpen() ? page.recordCount() : 0;
}

int OngletMinVisuels::nombreDansLaSelection() const
{
    const Table& selection = m_tables.TableVisuels3;
    return selection.isOpen() ? selection.recordCount() : 0;
}

void OngletMinVisuels::montreImage9(const QImage& image)
{
    // The full-size image is kept so that later resizes and page copies start from it. Only the
    // displayed pixmap is scaled to Image9's current size, keeping its proportions.
    m_image9 = image;
    ui->Image9->setPixmap(image.isNull()
                              ? QPixmap()
                              : QPixmap::fromImage(image.scaled(ui->Image9->size(), Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation)));
}

void OngletMinVisuels::majProgression()
{
    ui->ProgressBar1->setValue(nombreSurLaPage());
}

// ---------------------------------------------------------------- onglet montré

void OngletMinVisuels::TabSheet8Show()
{
    // Each step gets its own garde call. The page is reset first, then reopened before the
    // progress bar, counts and preview are refreshed.
    garde([&] { pageVierge(); });
    garde([&] { TailleImage12(); });
    garde([&] {
        m_tables.TableVisuelsTemp.open();
        majProgression();
    });
    garde([&] { ecritnbvisuels(); });
    garde([&] { InfoVisuels(); });
    garde([&] { DBLookupListBox8Click(); });
}

// ------------------------------------------------------------ liste de sélection

void OngletMinVisuels::BitBtn72Click()
{
    // Clears the preview and counts and disables the selection list while the full load runs. The
    // repaint makes Button1 appear before the long call starts.
    montreImage9({});
    ui->Label58->clear();
    ui->Label59->clear();
    ui->Button1->show();
    ui->DBLookupListBox8->setEnabled(false);
    ui->Button1->repaint();
    const bool charge = gardeAvecMessage([&] { Visuels::ChargeTousLesVisuels(m_tables); });
    ui->Button1->hide();
    ui->DBLookupListBox8->setEnabled(true);
    // If the load fails, removal stays off and the labels stay cleared.
    if (!charge)
        return;
    // From now on, each selection click also enables Bitbtn71.
    m_suppressionPermise = true;
    ui->BitBtn68->setEnabled(true);
    InfoVisuels();
    DBLookupListBox8Click();
}

void OngletMinVisuels::DBLookupListBox8Click()
{
    montreImage9(visuelCourant(m_tables.TableVisuels3));
    if (m_suppressionPermise)
        ui->Bitbtn71->setEnabled(true);
}

void OngletMinVisuels::DBLookupListBox6Click()
{
    montreImage9(visuelCourant(m_tables.TableVisuels));
}

void OngletMinVisuels::DBEdit46Change()
{
    // The page-removal button is enabled only while the page holds at least one entry.
    ui->BitBtn69->setEnabled(nombreSurLaPage() >= 1);
}

void OngletMinVisuels::DBEdit47Change()
{
    ui->BitBtn68->setEnabled(nombreDansLaSelection() >= 1);
}

void OngletMinVisuels::InfoVisuels()
{
    // The selection table is opened first so that its count can be read even if it was closed.
    m_tables.TableVisuels3.open();
    const int nombre = m_tables.TableVisuels3.recordCount();
    ui->Label58->setText(Visuels::TexteMiniVisuels(nombre));
    ui->Label59->setText(Visuels::TextePages(Visuels::NombrePages(nombre)));
}

void OngletMinVisuels::Bitbtn71Click()
{
    // Does nothing without a current selection row.
    Table& selection = m_tables.TableVisuels3;
    if (!selection.isOpen() || selection.isEmpty())
        return;
    // The name is read before removal because it is needed afterwards to find the same visual in
    // TableVisuels.
    const QString nom = selection.text(Champs::NomProduit);
    if (!dialogues().question(kAttention, QStringLiteral("Supprimer le visuel ") + nom +
                                              QStringLiteral(" de la liste ?")))
        return;
    gardeAvecMessage([&] {
        selection.remove();
        montreImage9({});
        InfoVisuels();
        Table& visuels = m_tables.TableVisuels;
        visuels.open();
        // The second deletion is offered only when TableVisuels has a matching name, compared
        // without regard to case, and it needs its own confirmation.
        if (visuels.locate(Champs::NomProduit, nom, {.caseInsensitive = true}) &&
            dialogues().question(kAttention,
                                 QStringLiteral("Supprimer aussi ce visuel de la table visuels ?")))
            visuels.remove();
    });
}

// ------------------------------------------------------------------------ page

void OngletMinVisuels::pageVierge()
{
    // After the reset, the page-removal button is off, counts show the empty page, every preview
    // label is cleared, and the large preview shows the current selection row again.
    Visuels::NouvellePageVierge(m_tables);
    ui->BitBtn69->setEnabled(false);
    majProgression();
    ecritnbvisuels();
    RAZApercuVisuels();
    DBLookupListBox8Click();
}

void OngletMinVisuels::BitBtn67Click()
{
    gardeAvecMessage([&] { pageVierge(); });
}

void OngletMinVisuels::BitBtn68Click()
{
    gardeAvecMessage([&] {
        // Refreshing from the selection first puts its image into m_image9. GenereApercuVisuels
        // then copies that image into the new page slot.
        DBLookupListBox8Click();
        if (nombreDansLaSelection() == 0) {
            dialogues().information(kAttention, QStringLiteral("La liste est vide !"));
        } else if (nombreSurLaPage() < Visuels::kVisuelsParPage) {
            AjouteUnVisuelListe();
            GenereApercuVisuels();
        } else {
            dialogues().information(kAttention, QStringLiteral("16 produits maximum par page !"));
        }
        majProgression();
        ecritnbvisuels();
        InfoVisuels();
        if (nombreDansLaSelection() == 0)
            montreImage9({});
    });
}

void OngletMinVisuels::AjouteUnVisuelListe()
{
    // A false result is reported to the user as a visual that was already chosen.
    if (!Visuels::AjouteUnVisuelListe(m_tables))
        dialogues().information(kAttention, QStringLiteral("Visuel déjà sélectionné!"));
}

void OngletMinVisuels::GenereApercuVisuels()
{
    // After an add, the page count equals the new entry's position. For example, a page that now
    // holds three entries fills visu3.
    const int n = nombreSurLaPage();
    if (n >= 1 && n <= Visuels::kVisuelsParPage)
        visu(n)->setPixmap(m_image9.isNull() ? QPixmap() : QPixmap::fromImage(m_image9));
}

void OngletMinVisuels::BitBtn69Click()
{
    // Does nothing on an empty page.
    if (nombreSurLaPage() == 0)
        return;
    gardeAvecMessage([&] {
        Visuels::RendUnVisuel(m_tables);
        majProgression();
        ecritnbvisuels();
        InfoVisuels();
        // All labels are cleared and then redrawn from the page rows, so the remaining entries
        // shift up to fill the gap.
        RAZApercuVisuels();
        GenereApercuVisuels2();
    });
}

void OngletMinVisuels::RAZApercuVisuels()
{
    // Every preview label from 1 to kVisuelsParPage is emptied.
    for (int i = 1; i <= Visuels::kVisuelsParPage; ++i)
        visu(i)->clear();
}

// Les visuels de la page lus ligne à ligne, sans déplacer son enregistrement courant.
void OngletMinVisuels::GenereApercuVisuels2()
{
    const Table& page = m_tables.TableVisuelsTemp;
    const int colonne = page.fieldIndex(Champs::VisuelProduit);
    // Labels are filled in row order. Each image also passes through montreImage9, so the large
    // preview and m_image9 end on the last page entry.
    const int nombre = std::min(nombreSurLaPage(), Visuels::kVisuelsParPage);
    for (int i = 0; i < nombre; ++i) {
        montreImage9(Visuels::ImageDe(page.valueAt(i, colonne).toByteArray()));
        visu(i + 1)->setPixmap(m_image9.isNull() ? QPixmap() : QPixmap::fromImage(m_image9));
    }
}

void OngletMinVisuels::RbButton3Click()
{
    // RbButton5 is shown as a busy sign, and the page list is disabled while the page is filled
    // automatically.
    ui->RbButton5->show();
    ui->Label52->clear();
    ui->DBLookupListBox4->setEnabled(false);
    ui->RbButton5->repaint();
    if (gardeAvecMessage([&] { pageVierge(); })) {
        // After a successful reset, the add handler runs once per selection entry, up to
        // kVisuelsParPage times. For example, 5 selection entries give 5 runs, and each run takes
        // the then-current selection row.
        const int nombre = std::min(nombreDansLaSelection(), Visuels::kVisuelsParPage);
        for (int i = 0; i < nombre; ++i)
            BitBtn68Click();
    }
    ui->RbButton5->hide();
    ui->DBLookupListBox4->setEnabled(true);
}

void OngletMinVisuels::ecritnbvisuels()
{
    ui->Label52->setText(Visuels::TexteNombreVisuels(nombreSurLaPage()));
}

// ---------------------------------------------------------------------- grand aperçu

void OngletMinVisuels::TailleImage12()
{
    // The small size: the panel is 2 pixels larger than the 180 by 200 image each way, and the
    // kept image is redrawn to fit.
    ui->Panel17->resize(182, 202);
    ui->Image9->resize(180, 200);
    montreImage9(m_image9);
}

void OngletMinVisuels::TailleImage13()
{
    // A height of 200 means the preview is small, so it grows to 540 by 600 and is raised above
    // neighbouring widgets. Any other height goes back to the small size.
    if (ui->Image9->height() == 200) {
        ui->Panel17->resize(542, 602);
        ui->Image9->resize(540, 600);
        ui->Panel17->raise();
        montreImage9(m_image9);
    } else {
        TailleImage12();
    }
}

// ---------------------------------------------------------------------- impression

void OngletMinVisuels::BitBtn70Click()
{
    gardeAvecMessage([&] { GenereMiniVisuels(); });
}

void OngletMinVisuels::GenereMiniVisuels()
{
    // The print form is obtained through the callback only at print time.
    TFormImprimeVisuels& etat = m_impression();
    etat.setAdresseSite(ImplementationSettings(m_tables.cheminKalvo()).homeAddress());
    Table& page = m_tables.TableVisuelsTemp;
    // Closing and reopening the page before reading means its rows are read afresh for printing.
    page.close();
    page.open();
    page.first();
    const int nom = page.fieldIndex(Champs::NomProduit);
    const int image = page.fieldIndex(Champs::VisuelProduit);
    // At most kVisuelsParPage cells are filled. Cell i gets row i's image, reduced with
    // Visuels::ResizeBmpImage to kCoteImpression, and its name.
    const int nombre = std::min(page.recordCount(), Visuels::kVisuelsParPage);
    for (int i = 0; i < nombre; ++i) {
        const QImage reduite = Visuels::ResizeBmpImage(Visuels::ImageDe(page.valueAt(i, image).toByteArray()),
                                                       Visuels::kCoteImpression);
        etat.setCase(i, reduite, page.valueAt(i, nom).toString());
    }
    etat.ImprimeVisuels();
    // The cells are emptied after printing so that the next print starts from an empty form.
    etat.videCases();
}
