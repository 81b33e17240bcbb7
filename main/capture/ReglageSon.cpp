/*
 * Reads and writes the camera-sound switch kept as the first line of params/ParamSon.txt under the
 * application folder, and gives the path of the sound file.
 */
#include "main/capture/ReglageSon.h"

#include "common/AppFolder.h"
#include "common/Garde.h"
#include "common/SettingsFile.h"

namespace Capture {

namespace {

const QString kOui = QStringLiteral("oui");

SettingsFile fichierReglage(const QString& appFolder)
{
    return SettingsFile(appFolder, QStringLiteral("params/ParamSon.txt"));
}

} // namespace

bool SonActive(const QString& appFolder)
{
    // The default "oui" stays if anything inside garde fails, so the sound stays on when the file
    // can't be read.
    QStringList lignes{kOui};
    garde([&] { lignes = fichierReglage(appFolder).readWithDefault({kOui}); });
    return SettingsFile::line(lignes, 0) == kOui;
}

void ChangeSonAppareil(const QString& appFolder, bool actif)
{
    const SettingsFile fichier = fichierReglage(appFolder);
    if (!garde([&] { fichier.write({actif ? kOui : QStringLiteral("non")}); }))
        garde([&] { fichier.write({kOui}); });
}

QString FichierSonAppareil(const QString& appFolder)
{
    return AppFolder::paramsFile(appFolder, QStringLiteral("Appareil photo 16.wav"));
}

} // namespace Capture
