// Lecture directe de la base de Hejmo par les tests : ce que le serveur a vraiment reçu.
#pragma once

#include <QFile>
#include <QList>
#include <QStringList>
#include <sqlite3.h>

// Lignes de `requete` sur hejmo.db du dossier de données, chaque colonne en texte.
inline QList<QStringList> lignesHejmo(const QString& dossier, const char* requete)
{
    QList<QStringList> lignes;
    sqlite3* base = nullptr;
    const QByteArray chemin = QFile::encodeName(dossier + QStringLiteral("/hejmo.db"));
    if (sqlite3_open_v2(chemin.constData(), &base, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* lecture = nullptr;
        if (sqlite3_prepare_v2(base, requete, -1, &lecture, nullptr) == SQLITE_OK) {
            while (sqlite3_step(lecture) == SQLITE_ROW) {
                QStringList ligne;
                for (int i = 0; i < sqlite3_column_count(lecture); ++i)
                    ligne << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(lecture, i)));
                lignes << ligne;
            }
        }
        sqlite3_finalize(lecture);
    }
    sqlite3_close(base);
    return lignes;
}
