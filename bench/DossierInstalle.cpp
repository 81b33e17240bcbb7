/*
 * Copies a directory tree: it creates the destination, then walks every file and subfolder under
 * the source and recreates each one at the same relative path under the destination.
 */
#include "bench/DossierInstalle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

void copieArbre(const QString& de, const QString& vers)
{
    QDir().mkpath(vers);
    QDirIterator it(de, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString cible = vers + QLatin1Char('/') + QDir(de).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QDir().mkpath(cible);
        else
            QFile::copy(source, cible);
    }
}
