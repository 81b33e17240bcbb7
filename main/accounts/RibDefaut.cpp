/*
 * Keeps the default bank identity kind on the first line of params/ribsav.txt in the application
 * folder, read and written through SettingsFile.
 */
#include "main/accounts/RibDefaut.h"

#include "common/SettingsFile.h"

namespace Comptes {

namespace {

const QString kRib = QStringLiteral("RIB");

SettingsFile fichierRib(const QString& appFolder)
{
    return SettingsFile(appFolder, QStringLiteral("params/ribsav.txt"));
}

} // namespace

QString lisRibDefaut(const QString& appFolder)
{
    const QStringList lignes = fichierRib(appFolder).readWithDefault({kRib});
    // Comparaison stricte : "rib" en minuscules donne RIP.
    return SettingsFile::line(lignes, 0) == kRib ? kRib : QStringLiteral("RIP");
}

void enregistreRibDefaut(const QString& appFolder, const QString& valeur)
{
    // Any string is stored as given; on reading, anything other than exactly RIB becomes RIP.
    fichierRib(appFolder).write({valeur});
}

} // namespace Comptes
