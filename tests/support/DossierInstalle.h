// Dossier d'application des tests et des mesures, recopié de l'installation faite à la
// construction (params/, sor/, courriers/…).
#pragma once

#include <QString>

// Copie récursive de `de` dans `vers` (créé au besoin) ; lève std::runtime_error si une copie
// échoue.
void copieArbre(const QString& de, const QString& vers);
// Dispose dans `vers` le dossier d'application installé.
void disposeDossierInstalle(const QString& vers);
