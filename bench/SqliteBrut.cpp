/*
 * Runs raw SQLite statements on one connection, which the constructor opens through sqlitesupport
 * and the destructor closes. Each query method compiles its SQL through prepare, steps the
 * statement, then finalizes it before returning. lit walks every column of every row, octets takes
 * the first column of the first row, and textes collects the first column of each row.
 */
#include "bench/SqliteBrut.h"

#include "main/shell/SqliteSupport.h"

#include <sqlite3.h>
#include <stdexcept>

SqliteBrut::SqliteBrut(const QString& fichier)
{
    // La connexion du moteur (projection en mémoire, collation SANSCASSE des index) : sans sa
    // collation, SQLite ne peut pas tenir à jour les index insensibles à la casse.
    m_db = sqlitesupport::openConnection(fichier, sqlitesupport::OpenMode::ReadWrite);
}

SqliteBrut::~SqliteBrut()
{
    sqlite3_close(m_db);
}

sqlite3_stmt* SqliteBrut::prepare(const QString& sql, const QVariantList& parametres)
{
    sqlite3_stmt* st = nullptr;
    // A length of -1 makes SQLite read the SQL up to its terminating NUL. A compile error throws
    // with the connection's message.
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    for (int i = 0; i < parametres.size(); ++i) {
        const QVariant& v = parametres[i];
        // Int and LongLong values bind as 64-bit integers, and every other type binds as its
        // string text. Slots are numbered from 1, so ?1 takes the first list entry.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else {
            const QByteArray texte = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because texte is destroyed at the end
            // of this iteration.
            sqlite3_bind_text(st, i + 1, texte.constData(), int(texte.size()), SQLITE_TRANSIENT);
        }
    }
    return st;
}

int SqliteBrut::lit(const QString& sql, const QVariantList& parametres, qint64* octets)
{
    sqlite3_stmt* st = prepare(sql, parametres);
    int lignes = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++lignes;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // Each value is fetched through the accessor for its stored type, so SQLite does the
            // decoding work. Only text sizes are added to octets.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_TEXT:
                sqlite3_column_text(st, c);
                if (octets)
                    *octets += sqlite3_column_bytes(st, c);
                break;
            case SQLITE_BLOB:
                sqlite3_column_blob(st, c);
                break;
            case SQLITE_FLOAT:
                sqlite3_column_double(st, c);
                break;
            default:
                sqlite3_column_int64(st, c);
            }
        }
    }
    // The statement is finalized before the check, so it is released even when a step error then
    // throws.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    return lignes;
}

QByteArray SqliteBrut::octets(const QString& sql, const QVariantList& parametres)
{
    sqlite3_stmt* st = prepare(sql, parametres);
    QByteArray resultat;
    if (sqlite3_step(st) == SQLITE_ROW)
        resultat =
            QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    return resultat;
}

QStringList SqliteBrut::textes(const QString& sql)
{
    sqlite3_stmt* st = prepare(sql, {});
    QStringList resultat;
    while (sqlite3_step(st) == SQLITE_ROW)
        resultat << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return resultat;
}

int SqliteBrut::changees() const
{
    // This counts the rows touched by the most recent INSERT, UPDATE or DELETE on this connection.
    return sqlite3_changes(m_db);
}
