/*
 * Helpers for the sixteen-visual page: image reduction on a white background, count and page
 * texts, millimetre boxes, and moves between the selection table TableVisuels3 and the page table
 * TableVisuelsTemp. A move copies three fields, then removes the record from its source.
 */
#include "main/lists/PageVisuels.h"

#include "main/shell/CatalogueTables.h"
#include "main/shell/ChampsTables.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace Visuels {

namespace {

// Arrondi des moitiés à l'entier pair : le mode d'arrondi par défaut.
int arrondi(double valeur)
{
    // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(valeur));
}

// The cases use kColonnes for x, kLignesImages for the image y and kLignesTextes for the text y.
constexpr std::array<double, 4> kColonnes = {10.6, 58.5, 106.4, 154.5};
constexpr std::array<double, 4> kLignesImages = {19.1, 86.8, 155.6, 222.2};
constexpr std::array<double, 4> kLignesTextes = {73.0, 141.8, 209.6, 277.3};

void copieEnregistrement(Table& source, Table& destination)
{
    // Appends a record and sets three fields; the caller posts or cancels it.
    destination.append();
    for (const QLatin1StringView champ : {Champs::NomProduit, Champs::NumProduit, Champs::VisuelProduit})
        destination.setValue(champ, source.value(champ));
}

} // namespace

QSize TailleReduite(const QSize& source, int plusGrandCote)
{
    if (source.isEmpty() || plusGrandCote < 1)
        return {};
    // For 200×100, r = 0.5, giving 170×85; for 100×200, r = 2, giving 85×170; for 300×301, the
    // width is arrondi(169.43) = 169 and the height arrondi(169.56) = 170.
    const double r = double(source.height()) / source.width();
    const int largeur = r <= 1 ? plusGrandCote : arrondi(plusGrandCote / r);
    return {largeur, arrondi(r * largeur)};
}

QImage ResizeBmpImage(const QImage& source, int plusGrandCote)
{
    const QSize taille = TailleReduite(source.size(), plusGrandCote);
    if (taille.isEmpty())
        return {};
    QImage cible(taille, QImage::Format_RGB32);
    // The white fill shows through any transparent parts of the source.
    cible.fill(Qt::white);
    QPainter peintre(&cible);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    peintre.drawImage(QRect(QPoint(0, 0), taille), source);
    return cible;
}

QString TexteNombreVisuels(int nombre)
{
    if (nombre == kVisuelsParPage)
        return QStringLiteral("Page entièrement remplie.");
    // Only values above 1 take the plural, so 0 gives "0 visuel".
    return QString::number(nombre) + (nombre > 1 ? QStringLiteral(" visuels") : QStringLiteral(" visuel"));
}

int NombrePages(int nombre)
{
    // 0 and 16 give 1, 17 gives 2 and 33 gives 3.
    return nombre <= kVisuelsParPage ? 1 : (nombre + kVisuelsParPage - 1) / kVisuelsParPage;
}

QString TexteMiniVisuels(int nombre)
{
    return QString::number(nombre) + QStringLiteral(" mini-visuels");
}

QString TextePages(int nombrePages)
{
    return QString::number(nombrePages) +
           (nombrePages >= 2 ? QStringLiteral(" pages") : QStringLiteral(" page"));
}

QRectF CaseImage(int numero)
{
    // numero % 4 picks the column and numero / 4 the row, so 5 gives column 1, row 1; numbers
    // outside 0 to 15 make at() throw std::out_of_range.
    return {kColonnes.at(numero % 4), kLignesImages.at(numero / 4), 45.0, 52.9};
}

QRectF CaseTexte(int numero)
{
    // La septième case a une boîte de texte un peu plus étroite.
    return {kColonnes.at(numero % 4), kLignesTextes.at(numero / 4), numero == 6 ? 42.6 : 44.7, 9.8};
}

QImage ImageDe(const QByteArray& octets)
{
    QImage image;
    // Empty bytes give a null image without parsing, and data that fails to load also leaves it
    // null.
    if (!octets.isEmpty())
        image.loadFromData(octets);
    return image;
}

void ChargeTousLesVisuels(Catalogue::CatalogueTables& tables)
{
    tables.TableVisuels.close();
    tables.TableVisuels3.close();
    // The selection is emptied while closed, before BatchMove7 runs.
    tables.TableVisuels3.emptyTable();
    tables.BatchMove7();
    tables.TableVisuels.open();
    tables.TableVisuels3.open();
    tables.TableVisuels3.first();
}

void NouvellePageVierge(Catalogue::CatalogueTables& tables)
{
    tables.TableVisuelsTemp.close();
    tables.TableVisuelsTemp.emptyTable();
    tables.TableVisuels.open();
    tables.TableVisuelsTemp.open();
}

bool AjouteUnVisuelListe(Catalogue::CatalogueTables& tables)
{
    Table& selection = tables.TableVisuels3;
    Table& page = tables.TableVisuelsTemp;
    page.open();
    bool ajoute = true;
    // Only EngineError is caught; any other exception leaves the selection record in place.
    try {
        copieEnregistrement(selection, page);
        page.post();
    } catch (const EngineError&) {
        // La clé de la page refuse un produit déjà posé.
        page.cancel();
        ajoute = false;
    }
    page.close();
    page.open();
    // The record leaves the selection in both cases, so a duplicate is not offered again.
    selection.remove();
    return ajoute;
}

void RendUnVisuel(Catalogue::CatalogueTables& tables)
{
    Table& selection = tables.TableVisuels3;
    Table& page = tables.TableVisuelsTemp;
    selection.open();
    // An error from post propagates before page.remove, so the page keeps the visual.
    copieEnregistrement(page, selection);
    selection.post();
    page.remove();
    page.close();
    page.open();
    page.first();
}

} // namespace Visuels
