// Plancher des mesures : SQLite nu sur le même fichier que la table, ouvert comme le moteur
// l'ouvre, mais sans lui : une requête préparée, lue jusqu'au bout.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

class SqliteBrut
{
public:
    explicit SqliteBrut(const QString& fichier);
    ~SqliteBrut();
    SqliteBrut(const SqliteBrut&) = delete;
    SqliteBrut& operator=(const SqliteBrut&) = delete;

    // Exécute une requête, lit chaque colonne de chaque ligne ; rend le nombre de lignes et
    // ajoute à `octets` la taille des textes lus (de quoi comparer au parcours du moteur).
    int lit(const QString& sql, const QVariantList& parametres = {}, qint64* octets = nullptr);
    // Octets de la première colonne de la première ligne (vide sans ligne).
    QByteArray octets(const QString& sql, const QVariantList& parametres = {});
    // Première colonne de chaque ligne, en texte.
    QStringList textes(const QString& sql);
    // Lignes changées par la dernière écriture.
    int changees() const;

private:
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& parametres);

    sqlite3* m_db = nullptr;
};
