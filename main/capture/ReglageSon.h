// Réglage du bruit d'appareil photo joué à la fin d'une capture : première ligne de
// params/ParamSon.txt, "oui" quand il est joué.
#pragma once

#include <QString>

namespace Capture {

// Un fichier illisible est réécrit avec "oui", et le son est joué.
bool SonActive(const QString& appFolder);
// Écrit "oui" ou "non" comme seule ligne ; sur un échec, le fichier est réécrit avec "oui".
void ChangeSonAppareil(const QString& appFolder, bool actif);
// Le son joué, installé dans params.
QString FichierSonAppareil(const QString& appFolder);

} // namespace Capture
