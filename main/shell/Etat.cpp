/*
 * Lays out and prints a banded report measured in millimetres: a title band on the first page, one
 * fixed-height detail band per record, and a footer band on every page. Etat decides where every
 * detail band goes through disposition, and both nombrePages and imprime use it, so the page count
 * matches the printed pages. For each band, imprime builds a Bande around the shared QPainter and
 * calls the user's drawing callback inside a save/restore. Bande converts millimetres to device
 * units and draws text, lines, rectangles, images, barcodes and rich text. Its texte method clips
 * fixed-height boxes to whole lines, and texteReduit shrinks the font and then elides.
 */
#include "main/shell/Etat.h"

#include "main/barcode/CodeBarreEan13.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

namespace Etats {

namespace {

// Une bande qui tombe pile au bas de la zone utile y tient malgré les arrondis.
constexpr double kTolerance = 1e-6;

// Les lignes entières qui tiennent dans la hauteur : une ligne coupée par le bas de la
// boîte n'est pas imprimée à moitié, et ce qui dépasse ne reste pas caché dans le document.
QString lignesQuiTiennent(const QString& texte, const QFont& police, QPaintDevice* sortie, double largeur,
                          double hauteur, bool retourLigne)
{
    // QTextLayout only breaks lines on QChar::LineSeparator, not on '\n'; the swap keeps the
    // length, so offsets still index the original texte.
    QString miseEnLignes = texte;
    miseEnLignes.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout disposition(miseEnLignes, police, sortie);
    QTextOption options;
    options.setWrapMode(retourLigne ? QTextOption::WordWrap : QTextOption::ManualWrap);
    disposition.setTextOption(options);
    // Les lignes se suivent comme dans QPainter::drawText : interligne entre deux lignes.
    const double interligne = QFontMetricsF(police, sortie).leading();
    disposition.beginLayout();
    double haut = -interligne;
    int fin = 0;
    for (QTextLine ligne = disposition.createLine(); ligne.isValid(); ligne = disposition.createLine()) {
        ligne.setLineWidth(largeur);
        if (haut + interligne + ligne.height() > hauteur + kTolerance)
            break;
        haut += interligne + ligne.height();
        // fin is the offset just past the last whole line that fits; if none fits, it stays 0 and
        // the result is empty.
        fin = ligne.textStart() + ligne.textLength();
    }
    disposition.endLayout();
    return texte.left(fin);
}

// Mise en page à la résolution de la sortie : les corps s'y rapportent d'eux-mêmes, pas les
// retraits des paragraphes, comptés en pixels d'écran.
void retraitsALEchelle(QTextDocument& document, qreal echelle)
{
    QTextCursor curseur(&document);
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        QTextBlockFormat format = bloc.blockFormat();
        format.setLeftMargin(format.leftMargin() * echelle);
        format.setRightMargin(format.rightMargin() * echelle);
        format.setTopMargin(format.topMargin() * echelle);
        format.setBottomMargin(format.bottomMargin() * echelle);
        format.setTextIndent(format.textIndent() * echelle);
        // blockFormat returns a copy, so the scaled format is written back through a cursor placed
        // on the block.
        curseur.setPosition(bloc.position());
        curseur.setBlockFormat(format);
    }
}

} // namespace

Bande::Bande(QPainter& peintre, QPointF origineMm, double largeurMm, double hauteurMm, double pointsParMm,
             int page, int nombrePages, int enregistrement)
    : m_peintre(peintre)
    , m_origine(origineMm)
    , m_largeur(largeurMm)
    , m_hauteur(hauteurMm)
    , m_pointsParMm(pointsParMm)
    , m_page(page)
    , m_nombrePages(nombrePages)
    , m_enregistrement(enregistrement)
{
}

QPointF Bande::versPoints(QPointF mm) const
{
    // Band-relative millimetres are shifted by the band's sheet origin, then scaled. At 300 dpi
    // (11.811 points/mm), origin (10, 40) plus (5, 2) gives about (177.2, 496.1).
    return (m_origine + mm) * m_pointsParMm;
}

QRectF Bande::versPoints(const QRectF& mm) const
{
    return QRectF(versPoints(mm.topLeft()), mm.size() * m_pointsParMm);
}

QRectF Bande::texte(double x, double y, const QString& texte, const Police& police, const BoiteTexte& boite)
{
    QFont font(police.famille);
    font.setPointSizeF(police.taille);
    font.setBold(police.gras);
    font.setItalic(police.italique);
    const QFontMetricsF mesures(font, m_peintre.device());
    // With no width given, the box runs to the band's right edge, clamped at zero when x lies
    // beyond it.
    const double largeurMax = boite.largeur > 0 ? boite.largeur : std::max(0.0, m_largeur - x);
    // With no height given, a provisional height large enough for any band lets boundingRect
    // measure every line; it is replaced below.
    const double hauteurMax = boite.hauteur > 0 ? boite.hauteur : 10 * m_hauteur + 1000;
    // AlignTop is always added so the text starts at y whatever vertical alignment the caller
    // passed.
    const int drapeaux =
        int(boite.alignement | Qt::AlignTop) | (boite.retourLigne ? int(Qt::TextWordWrap) : 0);
    QRectF zone = versPoints(QRectF(x, y, largeurMax, hauteurMax));
    if (boite.largeur <= 0) {
        // Un peu de jeu : la boîte mesurée doit redonner les mêmes retours à la ligne.
        zone.setWidth(std::min(zone.width(), mesures.boundingRect(zone, drapeaux, texte).width() + 1));
    }
    // An automatic height becomes exactly the measured height of all wrapped lines.
    if (boite.hauteur <= 0)
        zone.setHeight(mesures.boundingRect(zone, drapeaux, texte).height());
    // Only a fixed-height box is cut to whole lines; a measured box already holds everything.
    const QString imprime = boite.hauteur > 0
                                ? lignesQuiTiennent(texte, font, m_peintre.device(), zone.width(),
                                                    zone.height(), boite.retourLigne)
                                : texte;
    m_peintre.setFont(font);
    m_peintre.setPen(Qt::black);
    m_peintre.drawText(zone, drapeaux, imprime);
    // The returned box is converted back to millimetres relative to the band, so callers can place
    // the next element below it.
    return QRectF(zone.topLeft() / m_pointsParMm - m_origine, zone.size() / m_pointsParMm);
}

void Bande::ligne(QPointF debut, QPointF fin, Qt::PenStyle style, double epaisseur)
{
    // FlatCap makes the stroke end exactly at the endpoints; the thickness is converted from
    // millimetres.
    m_peintre.setPen(QPen(QBrush(Qt::black), epaisseur * m_pointsParMm, style, Qt::FlatCap));
    m_peintre.drawLine(versPoints(debut), versPoints(fin));
}

void Bande::rectangle(const QRectF& boite, double epaisseur)
{
    m_peintre.setPen(QPen(QBrush(Qt::black), epaisseur * m_pointsParMm));
    // NoBrush keeps a brush left by earlier drawing from filling the rectangle.
    m_peintre.setBrush(Qt::NoBrush);
    m_peintre.drawRect(versPoints(boite));
}

void Bande::image(const QRectF& boite, const QImage& image, Qt::Alignment alignement)
{
    if (image.isNull())
        return;
    const QRectF zone = versPoints(boite);
    // The image is fitted inside the zone without distortion. For example, 200×100 in a 300×300
    // zone becomes 300×150, and AlignVCenter then shifts it down 75.
    const QSizeF taille = QSizeF(image.size()).scaled(zone.size(), Qt::KeepAspectRatio);
    double x = zone.left();
    double y = zone.top();
    // HCenter takes precedence over Right; with neither, the image stays at the left edge.
    if (alignement & Qt::AlignHCenter)
        x += (zone.width() - taille.width()) / 2;
    else if (alignement & Qt::AlignRight)
        x += zone.width() - taille.width();
    if (alignement & Qt::AlignVCenter)
        y += (zone.height() - taille.height()) / 2;
    else if (alignement & Qt::AlignBottom)
        y += zone.height() - taille.height();
    m_peintre.drawImage(QRectF(QPointF(x, y), taille), image);
}

void Bande::codeBarre(const QRectF& boite, const QString& codeGroupe)
{
    const QRectF zone = versPoints(boite);
    const QSizeF image(CodeBarre::CodeBarreEan13::LargeurImage, CodeBarre::CodeBarreEan13::HauteurImage);
    // The smaller ratio keeps the whole barcode image inside the box; save/restore stops the
    // translation and scale from reaching later drawing.
    const double echelle = std::min(zone.width() / image.width(), zone.height() / image.height());
    m_peintre.save();
    m_peintre.translate(zone.topLeft());
    m_peintre.scale(echelle, echelle);
    CodeBarre::CodeBarreEan13().DessineGencod(m_peintre, codeGroupe);
    m_peintre.restore();
}

void Bande::document(double x, double y, double largeur, const QTextDocument& document)
{
    // The clone is laid out and rescaled instead of the caller's document; unique_ptr deletes it.
    const std::unique_ptr<QTextDocument> copie(document.clone());
    // Laying out on the output device gives font metrics at the device resolution.
    copie->documentLayout()->setPaintDevice(m_peintre.device());
    // Converts screen pixels to device units: pixels × 25.4/96 mm × pointsParMm. At 300 dpi the
    // factor is 3.125, so a 20-pixel indent becomes 62.5.
    retraitsALEchelle(*copie, m_pointsParMm * 25.4 / 96);
    copie->setDocumentMargin(0);
    // The wrap width is given in device units, like everything the painter draws here.
    copie->setTextWidth(largeur * m_pointsParMm);
    m_peintre.save();
    m_peintre.translate(versPoints(QPointF(x, y)));
    copie->drawContents(&m_peintre);
    m_peintre.restore();
}

// ------------------------------------------------------------------------- Etat

Etat::Etat(const MiseEnPage& page)
    : m_page(page)
{
}

void Etat::setTitre(double hauteur, DessinBande dessin)
{
    m_hauteurTitre = hauteur;
    m_titre = std::move(dessin);
}

void Etat::setDetail(double hauteur, int nombre, DessinBande dessin)
{
    m_hauteurDetail = hauteur;
    m_nombreDetails = nombre;
    m_detail = std::move(dessin);
}

void Etat::setPiedDePage(double hauteur, DessinBande dessin)
{
    m_hauteurPied = hauteur;
    m_pied = std::move(dessin);
}

double Etat::largeurBandes() const
{
    // En paysage, la largeur de la feuille est la hauteur du format.
    const QSizeF feuille =
        QPageLayout(m_page.taille, m_page.orientation, {}).fullRect(QPageLayout::Millimeter).size();
    return feuille.width() - m_page.marges.left() - m_page.marges.right();
}

void Etat::disposition(const std::function<void(int, Place)>& visite) const
{
    const QSizeF feuille =
        QPageLayout(m_page.taille, m_page.orientation, {}).fullRect(QPageLayout::Millimeter).size();
    // bas is the top of the footer band; a detail band must end at or above it.
    const double bas = feuille.height() - m_page.marges.bottom() - m_hauteurPied;
    // On the first page, the details start just below the title band.
    Place place{1, m_page.marges.top() + m_hauteurTitre};
    for (int i = 0; i < m_nombreDetails; ++i) {
        // Une bande plus haute que la page entière s'imprime seule sur sa page, coupée.
        if (place.haut + m_hauteurDetail > bas + kTolerance && place.haut > m_page.marges.top() + kTolerance)
            place = Place{place.page + 1, m_page.marges.top()};
        visite(i, place);
        place.haut += m_hauteurDetail;
    }
}

int Etat::nombrePages() const
{
    int pages = 1;
    // The page of the last placed band is the page count; with no details it stays 1.
    disposition([&](int, Place place) { pages = place.page; });
    return pages;
}

void Etat::prepare(QPagedPaintDevice& sortie) const
{
    // L'origine du dessin est le coin de la feuille : les marges sont comptées par l'état.
    if (auto* imprimante = dynamic_cast<QPrinter*>(&sortie)) {
        imprimante->setPageLayout(
            QPageLayout(m_page.taille, m_page.orientation, m_page.marges, QPageLayout::Millimeter));
        imprimante->setFullPage(true);
    } else {
        sortie.setPageLayout(QPageLayout(m_page.taille, m_page.orientation, {}, QPageLayout::Millimeter));
    }
}

void Etat::dessineBande(QPainter& peintre, double pointsParMm, double haut, double hauteur,
                        const DessinBande& dessin, int page, int nombrePages, int enregistrement) const
{
    if (!dessin)
        return;
    // Each band starts at the left margin and gets the full width between the margins.
    Bande bande(peintre, QPointF(m_page.marges.left(), haut), largeurBandes(), hauteur, pointsParMm, page,
                nombrePages, enregistrement);
    // save/restore keeps pen, font or transform changes made by one callback from reaching the
    // next band.
    peintre.save();
    dessin(bande);
    peintre.restore();
}

bool Etat::imprime(QPagedPaintDevice& sortie, const Progression& progression) const
{
    // The page layout must be set before the count, the sheet size and QPainter::begin rely on the
    // output.
    prepare(sortie);
    const int pages = nombrePages();
    const QSizeF feuille =
        QPageLayout(m_page.taille, m_page.orientation, {}).fullRect(QPageLayout::Millimeter).size();
    const double hautPied = feuille.height() - m_page.marges.bottom() - m_hauteurPied;
    QPainter peintre;
    if (!peintre.begin(&sortie))
        return false;
    // The vertical logical DPI is used for both axes.
    const double pointsParMm = sortie.logicalDpiY() / 25.4;
    bool interrompu = false;
    int page = 1;
    // Ending a page draws its footer and then reports progress; a false answer stops the printing.
    const auto terminePage = [&] {
        dessineBande(peintre, pointsParMm, hautPied, m_hauteurPied, m_pied, page, pages, -1);
        if (progression && !progression(page, pages))
            interrompu = true;
    };
    // The title is drawn on page 1 even when there are no detail records.
    dessineBande(peintre, pointsParMm, m_page.marges.top(), m_hauteurTitre, m_titre, 1, pages, -1);
    disposition([&](int i, Place place) {
        if (interrompu)
            return;
        if (place.page != page) {
            // The current page is finished before newPage, and no new page is started once the
            // printing is interrupted.
            terminePage();
            if (interrompu)
                return;
            sortie.newPage();
            page = place.page;
        }
        dessineBande(peintre, pointsParMm, place.haut, m_hauteurDetail, m_detail, page, pages, i);
    });
    // The last page gets its footer unless an earlier page's progress already interrupted the
    // printing.
    if (!interrompu)
        terminePage();
    auto* imprimante = dynamic_cast<QPrinter*>(&sortie);
    // On a printer, abort discards the interrupted job.
    if (interrompu && imprimante)
        imprimante->abort();
    const bool fini = peintre.end();
    return fini && !interrompu && (!imprimante || imprimante->printerState() != QPrinter::Error);
}

bool Etat::imprimeAvecProgression(QPagedPaintDevice& sortie, QWidget* parent) const
{
    QProgressDialog fenetre(QStringLiteral("Impression en cours..."), QStringLiteral("Annuler"), 0,
                            nombrePages(), parent);
    fenetre.setWindowTitle(QStringLiteral("Impression"));
    fenetre.setWindowModality(Qt::WindowModal);
    // The dialog appears only when printing lasts longer than 500 ms.
    fenetre.setMinimumDuration(500);
    return imprime(sortie, [&](int faite, int) {
        fenetre.setValue(faite);
        // Processing events lets a click on the cancel button register while the pages are drawn.
        QCoreApplication::processEvents();
        return !fenetre.wasCanceled();
    });
}

bool Etat::apercu(QPrinter& imprimante, QWidget* parent, const QString& titre) const
{
    // The preview dialog shows the report's page size and orientation.
    prepare(imprimante);
    QPrintPreviewDialog fenetre(&imprimante, parent);
    fenetre.setWindowTitle(titre);
    QObject::connect(&fenetre, &QPrintPreviewDialog::paintRequested, &fenetre,
                     [this](QPrinter* sortie) { imprime(*sortie); });
    return fenetre.exec() == QDialog::Accepted;
}

QRectF Bande::texteReduit(double x, double y, const QString& texte, const Police& police,
                          const BoiteTexte& boite, double tailleMinimale)
{
    const double largeur = (boite.largeur > 0 ? boite.largeur : std::max(0.0, m_largeur - x)) * m_pointsParMm;
    const double hauteur = boite.hauteur * m_pointsParMm;
    const int drapeaux =
        int(boite.alignement | Qt::AlignTop) | (boite.retourLigne ? int(Qt::TextWordWrap) : 0);
    // The minimum never exceeds the starting size, so the font is never enlarged.
    const double minimum = std::min(police.taille, tailleMinimale);
    // Le texte qui tient est posé sans hauteur fixe : il n'y a rien à couper.
    BoiteTexte pose = boite;
    // The text is only placed once it fits, so it needs no fixed height to be cut.
    pose.hauteur = 0;
    Police reduite = police;
    // Steps down by half a point, clamped at the minimum. With 10 points and a minimum of 8, it
    // tries 10, 9.5, 9, 8.5 and 8, then elides.
    for (;; reduite.taille = std::max(minimum, reduite.taille - 0.5)) {
        QFont font(reduite.famille);
        font.setPointSizeF(reduite.taille);
        font.setBold(reduite.gras);
        font.setItalic(reduite.italique);
        const QFontMetricsF mesures(font, m_peintre.device());
        // A huge height measures all wrapped lines without limiting them.
        const QRectF occupe = mesures.boundingRect(QRectF(0, 0, largeur, 1e9), drapeaux, texte);
        if (occupe.width() <= largeur && (hauteur <= 0 || occupe.height() <= hauteur))
            return this->texte(x, y, texte, reduite, pose);
        if (reduite.taille <= minimum) {
            // At the minimum size, the text is elided to the box width on a single line, so
            // turning off wrapping keeps it on that line.
            pose.retourLigne = false;
            return this->texte(x, y, mesures.elidedText(texte, Qt::ElideRight, largeur), reduite, pose);
        }
    }
}

} // namespace Etats
