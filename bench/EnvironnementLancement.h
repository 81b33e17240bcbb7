// Environnement des programmes que les mesures lancent comme processus : celui des mesures, hors
// écran si rien n'est imposé.
#pragma once

#include <QProcessEnvironment>

inline QProcessEnvironment environnementLancement()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}
