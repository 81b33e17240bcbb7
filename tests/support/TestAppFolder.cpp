#include "TestAppFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(source, target))
            throw std::runtime_error("copie impossible vers le dossier de test");
    }
}

} // namespace

TestAppFolder::TestAppFolder() : m_previousCurrent(QDir::currentPath())
{
    if (!m_dir.isValid())
        throw std::runtime_error("dossier temporaire impossible");
    copyTree(QStringLiteral(KALVO_APPDATA_DIR), m_dir.path());
    QDir::setCurrent(m_dir.path());
}

TestAppFolder::~TestAppFolder()
{
    QDir::setCurrent(m_previousCurrent);
}

QString TestAppFolder::path(const QString& relative) const
{
    return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
}
