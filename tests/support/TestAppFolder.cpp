/*
 * Creates a temporary application folder filled from the installed layout and makes it the current
 * directory for the object's lifetime. The previous directory is restored before the temporary
 * folder is removed, because members are destroyed after the destructor body runs.
 */
#include "TestAppFolder.h"

#include "DossierInstalle.h"

#include <QDir>
#include <stdexcept>

TestAppFolder::TestAppFolder()
    : m_previousCurrent(QDir::currentPath())
{
    if (!m_dir.isValid())
        throw std::runtime_error("dossier temporaire impossible");
    disposeDossierInstalle(m_dir.path());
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
