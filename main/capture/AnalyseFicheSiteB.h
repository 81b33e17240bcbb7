// Lecture d'une offre du site B sélectionnée à la souris : la sélection est contrôlée (5 à 15
// lignes, date limite en fin de première ligne, avant-dernière ligne complète), le nom du produit
// coupé dans la première ligne, et les champs cherchés par leurs marques à partir de la troisième.
#pragma once

#include "main/capture/AnalyseFiche.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace Capture {

// Date de la valeur 0 du moteur : celle d'une offre du site B dont la date n'est pas donnée.
inline const QDate kDateZero(1899, 12, 30);

// Nom du produit d'une sélection complète ; rien quand la sélection est refusée.
std::optional<QString> TesteSelectionSiteB(const QStringList& capture);

// `numProduit` : le numéro « PV » tiré pour la fiche.
FicheLue EcrireTableProduits4(const QStringList& capture, const QString& nom, const QString& numProduit,
                              const ContexteFiche& contexte);

// « PV » et le nombre de fiches × 1000 plus `tirage` (de 99 à 998).
QString NumeroSiteB(int nombreFiches, int tirage);

} // namespace Capture
