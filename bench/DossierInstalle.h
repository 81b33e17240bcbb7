// Dossier d'application des mesures, recopié d'une installation.
#pragma once

#include <QString>

// Copie récursive de `de` dans `vers` (créé au besoin).
void copieArbre(const QString& de, const QString& vers);
