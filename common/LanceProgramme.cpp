/*
 * Starts `nom` from the current directory, detached, with no arguments, working there.
 */
#include "common/LanceProgramme.h"

#include <QDir>
#include <QProcess>

bool lanceProgramme(const QString& nom)
{
    const QDir courant = QDir::current();
    return QProcess::startDetached(courant.absoluteFilePath(nom), {}, courant.absolutePath());
}
