// Chemins sous le dossier d'application.
#pragma once

#include <QString>

namespace AppFolder {

// Chemin de `relativePath` (éléments séparés par "/") sous `appFolder`, chaque élément
// étant cherché sans égard à la casse. Dès qu'un élément manque, la suite garde
// l'orthographe donnée : c'est le chemin où créer le fichier.
QString findCaseInsensitive(const QString& appFolder, const QString& relativePath);

// Fichier `name` du dossier params, cherché sans égard à la casse.
QString paramsFile(const QString& appFolder, const QString& name);

} // namespace AppFolder
