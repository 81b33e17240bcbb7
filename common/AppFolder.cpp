/*
 * Resolves a relative path under the application folder one element at a time, matching each name
 * regardless of case.
 */
#include "common/AppFolder.h"

#include <QDir>
#include <QFileInfo>

namespace AppFolder {

QString findCaseInsensitive(const QString& appFolder, const QString& relativePath)
{
    QString path = appFolder;
    bool found = true;
    // Doubled or leading slashes yield no empty elements.
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString name = part;
        // After the first miss, later elements are appended as written, without listing. For
        // example, with only "params/Kalvo.ini" on disk, "Params/kalvo.ini" resolves to
        // "params/Kalvo.ini".
        if (found && !QFileInfo::exists(path + QLatin1Char('/') + part)) {
            found = false;
            // Ordre alphabétique : le même fichier est retenu d'une fois sur l'autre.
            const QStringList entries = QDir(path).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    found = true;
                    break;
                }
            }
        }
        path += QLatin1Char('/') + name;
    }
    return path;
}

QString paramsFile(const QString& appFolder, const QString& name)
{
    return findCaseInsensitive(appFolder, QStringLiteral("params/") + name);
}

} // namespace AppFolder
