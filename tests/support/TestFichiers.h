// Lecture et écriture directes de fichiers dans les tests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Contenu d'un fichier, ou "<absent>" quand il ne peut pas être lu.
inline QByteArray contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Écrit le fichier (et son dossier) avec exactement ces octets.
inline void ecrit(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(chemin.section(QLatin1Char('/'), 0, -2));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}
