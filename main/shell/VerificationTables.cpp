/*
 * Detects damaged table files before they are used. raisonEndommagement opens a file read-only,
 * runs SQLite's quick_check, then opens it as a Table and counts its records; the first failure's
 * text becomes the reason, and an empty string means the file passed both stages.
 * tablesEndommagees walks the catalogue's data table files, skips paths that are not existing
 * files, and keeps those that have a reason. messageTablesEndommagees turns the kept paths into
 * one French sentence.
 */
#include "main/shell/VerificationTables.h"

#include "main/shell/CatalogueTables.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/Table.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <sqlite3.h>

namespace Sauvegardes {

QString raisonEndommagement(const QString& chemin)
{
    try {
        // Connexion du moteur : les index sans casse ont besoin de son interclassement.
        sqlitesupport::StatementCache aucune;
        sqlite3* db = sqlitesupport::openConnection(chemin, sqlitesupport::OpenMode::ReadOnly);
        // The guard closes the connection even when an EngineError leaves the try block. Guards
        // are destroyed in reverse order, so the statement is finalized before the connection
        // closes.
        const auto fermeture = qScopeGuard([&] { sqlitesupport::closeConnection(db, aucune); });
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        const auto finalise = qScopeGuard([&] { sqlite3_finalize(st); });
        if (sqlite3_step(st) != SQLITE_ROW)
            return QString::fromUtf8(sqlite3_errmsg(db));
        // quick_check returns the single row "ok" when it finds nothing; otherwise each row
        // describes a problem, and only the first row is returned as the reason.
        const QString resultat = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (resultat != QLatin1String("ok"))
            return resultat;

        // Second stage, run while the quick_check connection is still open: a file can pass
        // quick_check yet fail to open as a Table or to count its records, and any EngineError
        // thrown here becomes the reason.
        Table table(chemin);
        table.setReadOnly(true);
        table.open();
        table.recordCount();
    } catch (const EngineError& e) {
        // Only EngineError is turned into a reason; any other exception reaches the caller.
        return e.message();
    }
    return {};
}

bool tableIntacte(const QString& chemin)
{
    return raisonEndommagement(chemin).isEmpty();
}

QStringList fichiersDuCatalogue(Catalogue::CatalogueTables& tables)
{
    QStringList chemins;
    for (const Table* table : tables.tablesDeDonnees())
        chemins << table->filePath();
    return chemins;
}

QStringList tablesEndommagees(Catalogue::CatalogueTables& tables)
{
    QStringList chemins;
    for (const QString& chemin : fichiersDuCatalogue(tables))
        if (QFileInfo(chemin).isFile() && !tableIntacte(chemin))
            chemins << chemin;
    return chemins;
}

QString nomTable(const QString& chemin)
{
    // completeBaseName drops only the last suffix: "…/produits.v2.db" gives "produits.v2".
    return QFileInfo(chemin).completeBaseName();
}

QString messageTablesEndommagees(const QStringList& chemins)
{
    QStringList noms;
    for (const QString& chemin : chemins)
        noms << nomTable(chemin);
    // Any count other than one, zero included, takes the plural sentence: "…/produits.db" and
    // "…/clients.db" give "Les tables produits, clients sont endommagées."
    if (noms.size() == 1)
        return QStringLiteral("La table ") + noms.first() + QStringLiteral(" est endommagée.");
    return QStringLiteral("Les tables ") + noms.join(QStringLiteral(", ")) +
           QStringLiteral(" sont endommagées.");
}

} // namespace Sauvegardes
