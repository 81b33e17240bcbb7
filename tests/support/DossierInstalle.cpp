/*
 * Copies a directory tree file by file, and builds a test application folder from the directory
 * whose path is set at build time by KALVO_APPDATA_DIR.
 */
#include "DossierInstalle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

void copieArbre(const QString& de, const QString& vers)
{
    QDir().mkpath(vers);
    QDirIterator it(de, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The target keeps the source's relative path, so de/params/x.ini lands at
        // vers/params/x.ini; QFile::copy refuses an existing target, so copying over an existing
        // tree throws.
        const QString cible = vers + QLatin1Char('/') + QDir(de).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QDir().mkpath(cible);
        else if (!QFile::copy(source, cible))
            throw std::runtime_error("copie impossible vers le dossier d'application de test");
    }
}

void disposeDossierInstalle(const QString& vers)
{
    copieArbre(QStringLiteral(KALVO_APPDATA_DIR), vers);
}
