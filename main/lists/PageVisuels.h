// Pages de mini visuels : la liste de sélection (visuels3) d'où l'on tire les visuels, la page
// en composition (visuelstemp, seize au plus), leurs textes de compte, la réduction des images
// pour l'impression et la place de chaque case sur la feuille.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace Catalogue {
class CatalogueTables;
}

namespace Visuels {

inline constexpr int kVisuelsParPage = 16;
// Plus grand côté, en pixels, d'un visuel réduit pour l'impression.
inline constexpr int kCoteImpression = 170;

// Taille de la réduction : le plus grand côté vaut `plusGrandCote`, l'autre suit la proportion,
// arrondi au plus proche (les moitiés à l'entier pair). Taille vide quand rien n'est à faire.
QSize TailleReduite(const QSize& source, int plusGrandCote);
// La source étirée sur toute cette taille ; image nulle quand rien n'est à faire.
QImage ResizeBmpImage(const QImage& source, int plusGrandCote);

// « 3 visuels », « 1 visuel », « Page entièrement remplie. ».
QString TexteNombreVisuels(int nombre);
// Pages de seize visuels qu'il faut pour `nombre` visuels ; une au moins.
int NombrePages(int nombre);
QString TexteMiniVisuels(int nombre);
QString TextePages(int nombrePages);

// Cases de la feuille, 0 à 15 dans l'ordre de lecture, en millimètres depuis son coin.
QRectF CaseImage(int numero);
QRectF CaseTexte(int numero);

// Visuel d'un enregistrement ; image nulle quand il n'en a pas.
QImage ImageDe(const QByteArray& octets);

// La liste de sélection vidée puis remplie de tous les visuels, placée sur le premier.
void ChargeTousLesVisuels(Catalogue::CatalogueTables& tables);
// La page vidée ; la table des visuels et la page ouvertes.
void NouvellePageVierge(Catalogue::CatalogueTables& tables);
// Le visuel courant de la sélection passe sur la page ; il quitte la sélection même quand la
// page le tient déjà, et rend alors faux.
bool AjouteUnVisuelListe(Catalogue::CatalogueTables& tables);
// Le visuel courant de la page retourne à la sélection ; la page se replace sur son premier.
void RendUnVisuel(Catalogue::CatalogueTables& tables);

} // namespace Visuels
