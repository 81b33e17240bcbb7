// Les trois programmes se lancent l'un l'autre par leur nom de fichier, pris dans le dossier
// courant (le dossier d'application), sans argument et sans passer par un interpréteur.
#pragma once

#include <QString>

// Vrai quand le programme a démarré ; il travaille dans le dossier courant.
bool lanceProgramme(const QString& nom);
