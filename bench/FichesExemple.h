// Fiches d'exemple réalistes pour les mesures, et dossiers modèles faits une fois par programme.
#pragma once

#include <QByteArray>
#include <QString>

class Table;

// Les deux tailles mesurées : un utilisateur ordinaire, et celui qui garde chaque offre des années.
inline constexpr int kFiches = 50000;
inline constexpr int kGrandesFiches = 200000;

QString nomFiche(int i);
QString numFiche(int i);
// Petite image PNG de la taille du cadre du visuel, différente selon `graine`.
QByteArray visuelPng(int graine);
// Crée la table de fiches `nom` (structure de produits) et y ajoute `nombre` fiches.
void creeProduits(const QString& nom, int nombre);
// Dossier modèle (sous-dossier tables/) de `nombre` fiches ; avec `visuels`, toutes les tables
// du catalogue et un visuel pour chaque fiche. Fait une fois par programme et par taille, dans
// un dossier temporaire : les mesures le recopient ou le lisent sans l'écrire.
QString dossierModele(int nombre, bool visuels);
// Recopie les tables du modèle dans `dossierApplication`/tables.
void copieTablesModele(int nombre, bool visuels, const QString& dossierApplication);
