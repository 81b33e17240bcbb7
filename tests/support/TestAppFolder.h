// Dossier d'application temporaire, disposé comme une installation (params/, sor/,
// courriers/), qui devient le dossier courant le temps du test.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TestAppFolder
{
public:
    TestAppFolder();
    ~TestAppFolder();
    TestAppFolder(const TestAppFolder&) = delete;
    TestAppFolder& operator=(const TestAppFolder&) = delete;

    // Chemin absolu du dossier d'application, ou d'un chemin relatif à lui.
    QString path(const QString& relative = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
};
