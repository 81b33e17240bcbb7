// Nature par défaut de l'identité bancaire jointe aux demandes ("RIB" ou "RIP"), gardée
// sur une ligne dans params/ribsav.txt du dossier d'application.
#pragma once

#include <QString>

namespace Comptes {

// Lit la première ligne de params/ribsav.txt ; un fichier illisible est recréé avec "RIB".
// Rend "RIB" seulement quand la ligne vaut exactement "RIB", sinon "RIP".
// Lève SettingsError si la recréation échoue.
QString lisRibDefaut(const QString& appFolder);

// Réécrit params/ribsav.txt avec `valeur` ; lève SettingsError en cas d'échec.
void enregistreRibDefaut(const QString& appFolder, const QString& valeur);

} // namespace Comptes
