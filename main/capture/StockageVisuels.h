// Visuels des fiches : un par nom de produit dans visuels, rangé depuis une image
// téléchargée ou collée.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Catalogue {
class CatalogueTables;
}

namespace Capture {

struct IdentiteFiche
{
    QString nom;    // NomProduit
    QString numero; // NumProduit
};

// Nom et numéro de la fiche courante de produits ; chacun vide quand il ne se lit pas.
IdentiteFiche IdentiteFicheCourante(Catalogue::CatalogueTables& tables);

// Le visuel de ce nom (sans égard à la casse) est remplacé par un nouveau qui porte `image`.
// Tout ou rien : sur un échec, levé en EngineError, l'ancien visuel reste. Avec
// `retireVisuelSansNom`, un visuel resté sans nom de produit disparaît dans la même écriture.
void RangeVisuel(Catalogue::CatalogueTables& tables, const IdentiteFiche& fiche, const QByteArray& image,
                 bool retireVisuelSansNom = false);

// Octets sous lesquels une image collée est rangée (JPEG) ; vides pour une image nulle.
QByteArray OctetsVisuel(const QImage& image);

// Place produits sur la fiche de ce nom, sans égard à la casse ; faux quand il n'y en a pas.
bool TrouveFiche(Catalogue::CatalogueTables& tables, const QString& nom);

} // namespace Capture
