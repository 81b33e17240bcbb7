/*
 * Reads the name and number of the current product and stores a visual under a product name,
 * replacing the old one in a single transaction. Also converts an image to the JPEG bytes that are
 * stored, and positions the products table on a name.
 */
#include "main/capture/StockageVisuels.h"

#include "common/Garde.h"
#include "main/shell/CatalogueTables.h"

#include <QBuffer>

namespace Capture {

namespace {

const QString kNomProduit = QStringLiteral("NomProduit");
const QString kNumProduit = QStringLiteral("NumProduit");

} // namespace

IdentiteFiche IdentiteFicheCourante(Catalogue::CatalogueTables& tables)
{
    IdentiteFiche fiche;
    // Each field is read under its own guard: a failure on the name does not prevent reading the
    // number.
    garde([&] { fiche.nom = tables.TableProduits.text(kNomProduit); });
    garde([&] { fiche.numero = tables.TableProduits.text(kNumProduit); });
    return fiche;
}

void RangeVisuel(Catalogue::CatalogueTables& tables, const IdentiteFiche& fiche, const QByteArray& image,
                 bool retireVisuelSansNom)
{
    Table& visuels = tables.TableVisuels;
    visuels.open();
    Table::Transaction transaction(visuels);
    // Both removals and the append run in the same transaction, which is only committed after the
    // post.
    if (retireVisuelSansNom && visuels.locate(kNomProduit, QVariant()))
        visuels.remove();
    // locate removes only the first visual found under this name.
    if (visuels.locate(kNomProduit, fiche.nom, {.caseInsensitive = true}))
        visuels.remove();
    visuels.append();
    visuels.setValue(kNomProduit, fiche.nom);
    visuels.setValue(kNumProduit, fiche.numero);
    visuels.setValue(QStringLiteral("VisuelProduit"), image);
    visuels.post();
    transaction.commit();
}

QByteArray OctetsVisuel(const QImage& image)
{
    QByteArray octets;
    if (image.isNull())
        return octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // A failed encoding returns empty bytes, just like a null image; the quality is 90.
    if (!image.save(&tampon, "JPG", 90))
        octets.clear();
    return octets;
}

bool TrouveFiche(Catalogue::CatalogueTables& tables, const QString& nom)
{
    tables.TableProduits.open();
    return tables.TableProduits.locate(kNomProduit, nom, {.caseInsensitive = true});
}

} // namespace Capture
