/*
 * Shows the current product's picture in a small frame (Panel13 with Image4) on the Web tab, with
 * an enlarged view (Panel64 with Image20) toggled by double-click. It downloads that picture from
 * one of two sites and stores either the downloaded bytes or the clipboard picture as the current
 * product's visual. A download sets m_image4, m_octetsImage4 and m_tagImage4 together, and
 * EnregistreVisuel2 reads all three, so storing must come after a load. The Produits tab is
 * fetched through the callback on each use, and the block checkbox stops both store paths.
 */
#include "main/capture/PanneauVisuelWeb.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/ImplementationSettings.h"
#include "main/capture/StockageVisuels.h"
#include "main/sheets/FicheCourante.h"
#include "main/sheets/OngletProduits.h"
#include "main/shell/CatalogueTables.h"
#include "ui_PanneauVisuelWeb.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace {

const QString kAttention = QStringLiteral("Attention !");

// Une image montrée entière dans son cadre, proportions gardées.
void montreDans(QLabel* cadre, const QPixmap& image)
{
    // A null pixmap is passed through unscaled, which clears the label; otherwise it is fitted to
    // the label's current size, so the label must be resized first, as TailleImage does with
    // Image20.
    cadre->setPixmap(
        image.isNull() ? image : image.scaled(cadre->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

PanneauVisuelWeb::PanneauVisuelWeb(Catalogue::CatalogueTables& tables,
                                   std::function<OngletProduits&()> produits, Fiches::FicheCourante& fiche,
                                   QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PanneauVisuelWeb>())
    , m_tables(tables)
    , m_produits(std::move(produits))
    , m_fiche(fiche)
{
    ui->setupUi(this);
    // Le cadre du visuel se pose sur l'onglet, là où s'ouvre sa vue agrandie, et ne paraît qu'avec
    // une image : vide, il cacherait le haut de la liste des fiches.
    ui->Panel13->setParent(parent);
    // The same 58 px offset as Panel64 below, so the small and the enlarged views start at the
    // same corner.
    ui->Panel13->move(0, 58);
    ui->Panel13->hide();
    m_panel64 = new QFrame(parent);
    m_panel64->setObjectName(QStringLiteral("Panel64"));
    m_panel64->setFrameShape(QFrame::Box);
    // Posés sur la liste et le navigateur : un fond plein, que rien ne transparaisse autour de l'image.
    m_panel64->setAutoFillBackground(true);
    ui->Panel13->setAutoFillBackground(true);
    m_panel64->setGeometry(0, 58, 542, 602);
    m_image20 = new QLabel(m_panel64);
    m_image20->setObjectName(QStringLiteral("Image20"));
    m_image20->setAlignment(Qt::AlignCenter);
    m_image20->setGeometry(1, 1, 540, 600);
    m_panel64->hide();

    // Double-clicks on these three objects are intercepted in eventFilter.
    for (QObject* objet : {static_cast<QObject*>(ui->Image4), static_cast<QObject*>(m_image20),
                           static_cast<QObject*>(m_panel64)})
        objet->installEventFilter(this);
}

PanneauVisuelWeb::~PanneauVisuelWeb() = default;

bool PanneauVisuelWeb::eventFilter(QObject* objet, QEvent* event)
{
    // Every double-click on a filtered object is consumed: on Image4 it toggles the size, and on
    // the enlarged image or its frame it shrinks back. Other events go to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (objet == ui->Image4)
            TailleImage();
        else if (objet == m_image20)
            Image20DblClick();
        else
            Panel64DblClick();
        return true;
    }
    return QWidget::eventFilter(objet, event);
}

bool PanneauVisuelWeb::visuelsBloques() const
{
    return ui->CheckBoxVisuels->isChecked();
}

void PanneauVisuelWeb::afficheImage4(bool visible)
{
    ui->Panel13->setVisible(visible);
    ui->Image4->setVisible(visible);
    if (visible)
        ui->Panel13->raise();
}

void PanneauVisuelWeb::montreImage4(const QPixmap& image)
{
    m_image4 = image;
    montreDans(ui->Image4, image);
}

// ---------------------------------------------------------------- téléchargement

void PanneauVisuelWeb::chargeImage4(const QUrl& adresse)
{
    // The tag is reset first, so a successful download leaves 0. On failure the picture and the
    // bytes are both emptied and the tag is set to 1, which EnregistreVisuel2 reads before it
    // refuses to store.
    m_tagImage4 = 0;
    const std::optional<Capture::ImageTelechargee> image = Capture::TelechargeImage(adresse, m_limites);
    if (!image) {
        montreImage4({});
        m_octetsImage4.clear();
        m_tagImage4 = 1;
        return;
    }
    montreImage4(QPixmap::fromImage(image->image));
    m_octetsImage4 = image->octets;
}

void PanneauVisuelWeb::SaisieImage(const QString& numeroFiche)
{
    // The settings are built afresh from the tables' path on each call.
    const ImplementationSettings reglages(m_tables.cheminKalvo());
    chargeImage4(Capture::AdresseScan(reglages.siteFichesAddress(), numeroFiche));
}

void PanneauVisuelWeb::SaisieImage2(const QString& numeroPhoto)
{
    const ImplementationSettings reglages(m_tables.cheminKalvo());
    chargeImage4(Capture::AdressePhoto(reglages.siteAAddress(), numeroPhoto));
}

void PanneauVisuelWeb::videImage4()
{
    montreImage4({});
    m_octetsImage4.clear();
}

// ---------------------------------------------------------------------- rangement

void PanneauVisuelWeb::EnregistreVisuel2(bool retireVisuelSansNom)
{
    // With visuals blocked, nothing is shown and nothing is stored.
    if (visuelsBloques())
        return;
    afficheImage4(true);
    // After a failed download (tag 1), the frame is shown and hidden again at once, with nothing
    // stored.
    if (m_tagImage4 != 0) {
        afficheImage4(false);
        return;
    }
    const Capture::IdentiteFiche fiche = Capture::IdentiteFicheCourante(m_tables);
    // L'image passe par l'onglet Produits et par le presse-papier, qui la garde ensuite.
    m_produits().montreImage7(m_image4);
    // The clipboard round trip is a check: the picture must come back as an image and downloaded
    // bytes must exist. Otherwise the Produits preview is cleared and the user is told.
    QClipboard* presse = QGuiApplication::clipboard();
    presse->setPixmap(m_image4);
    if (presse->image().isNull() || m_octetsImage4.isEmpty()) {
        m_produits().montreImage7({});
        dialogues().information(kAttention,
                                QStringLiteral("Il n'y a pas d'image dans le presse-papier, il faut faire un "
                                               "copier-coller du visuel à ajouter."));
        return;
    }
    // A throw from RangeVisuel is reported and the downloaded picture is dropped, so a retry needs
    // a new download.
    try {
        Capture::RangeVisuel(m_tables, fiche, m_octetsImage4, retireVisuelSansNom);
    } catch (const std::exception&) {
        dialogues().information(
            kAttention, QStringLiteral("Image non conforme, elle n'a pas pu être enregistrée. Vous pouvez "
                                       "la réduire (avec Paint) et la copier par l'onglet Produits."));
        montreImage4({});
        m_octetsImage4.clear();
    }
}

void PanneauVisuelWeb::EnregistreVisuel()
{
    // The identity and the current Produits image are read before the block check; image12 is put
    // back if storing fails.
    const Capture::IdentiteFiche fiche = Capture::IdentiteFicheCourante(m_tables);
    const QPixmap image12 = m_produits().image7();
    if (visuelsBloques()) {
        afficheImage4(false);
        return;
    }
    afficheImage4(true);
    const QImage collee = QGuiApplication::clipboard()->image();
    // An empty byte array means there is nothing to store: storing is skipped and the previous
    // preview is restored.
    const QByteArray octets = Capture::OctetsVisuel(collee);
    bool range = !octets.isEmpty();
    if (range) {
        m_produits().montreImage7(QPixmap::fromImage(collee));
        // range takes garde's result, so a failure inside RangeVisuel ends in the same message as
        // an empty clipboard.
        range = garde([&] { Capture::RangeVisuel(m_tables, fiche, octets); });
    }
    if (!range) {
        m_produits().montreImage7(image12);
        dialogues().information(
            kAttention,
            QStringLiteral("Il n'y a pas d'image dans le presse-papier ou  l'image n'est pas conforme."));
    }
}

QPushButton* PanneauVisuelWeb::boutonCopieVisuel() const
{
    return ui->RbButton27;
}

void PanneauVisuelWeb::RangeVisuelCopiePourProduit()
{
    bool trouve = false;
    // trouve becomes true only when the lookup returns true, so any failure inside garde counts as
    // not found.
    garde([&] { trouve = Capture::TrouveFiche(m_tables, m_fiche.derniereFiche()); });
    if (!trouve) {
        dialogues().information(kAttention, QStringLiteral("Produit non trouvé."));
        QApplication::beep();
        return;
    }
    // After storing, Image4 mirrors whatever the Produits tab now shows: the new picture, or the
    // earlier one that was put back.
    EnregistreVisuel();
    montreImage4(m_produits().image7());
}

// ------------------------------------------------------------------------ tailles

void PanneauVisuelWeb::TailleImage()
{
    // A height of 200 is the small size set by TailleImage2, so the double-click enlarges into the
    // 540×600 label inside the 542×602 frame. Any other height shrinks back.
    if (ui->Image4->height() == 200) {
        m_panel64->setGeometry(0, 58, 542, 602);
        m_image20->resize(540, 600);
        montreDans(m_image20, m_image4);
        m_panel64->show();
        m_panel64->raise();
    } else {
        reduitImage4();
    }
}

void PanneauVisuelWeb::reduitImage4()
{
    TailleImage2();
    m_panel64->hide();
}

void PanneauVisuelWeb::TailleImage2()
{
    // The frame is 2 px larger than the image in each direction, which leaves a 1 px border.
    ui->Panel13->resize(182, 202);
    ui->Image4->resize(180, 200);
}

void PanneauVisuelWeb::TabSheet1Hide()
{
    // Leaving the tab hides the enlarged view, which is placed on the tab itself.
    m_panel64->hide();
}
