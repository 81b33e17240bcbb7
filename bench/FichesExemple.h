// Fiches d'exemple réalistes (sans images) pour les mesures.
#pragma once

#include <QString>

class Table;

inline constexpr int kFiches = 50000;

QString nomFiche(int i);
// Crée la table de fiches `nom` (structure de produits) et y ajoute `nombre` fiches.
void creeProduits(const QString& nom, int nombre);
