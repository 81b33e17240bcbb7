#include "main/shell/VerificationTables.h"

#include "main/shell/CatalogueTables.h"
#include "main/shell/SqliteSupport.h"

#include <QFileInfo>

namespace VerificationTables {

bool tableIntacte(const QString& chemin)
{
    try {
        sqlitesupport::Connection connexion(chemin, sqlitesupport::OpenMode::ReadOnly);
        // Un fichier vide est une base SQLite valide, mais sans table.
        sqlitesupport::Statement donnees(
            connexion.handle(),
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'donnees'"));
        if (!donnees.step())
            return false;
        sqlitesupport::Statement verification(connexion.handle(), QStringLiteral("PRAGMA quick_check"));
        return verification.step() && verification.text(0) == QLatin1String("ok") && !verification.step();
    } catch (const EngineError&) {
        return false;
    }
}

QStringList fichiersDuCatalogue(const CatalogueTables& tables)
{
    const Table* const catalogue[] = {
        &tables.TableProduits,    &tables.TableArchives,    &tables.TableProduits2, &tables.Memoire,
        &tables.TableComptes,     &tables.TableComptesOcas, &tables.TablePhrase1,   &tables.TablePhrase2,
        &tables.TableRembours3,   &tables.TableVisuels,     &tables.TableVisuels2,  &tables.TableVisuels3,
        &tables.TableVisuelsTemp, &tables.Tableliens};
    QStringList chemins;
    for (const Table* table : catalogue)
        chemins << table->filePath();
    return chemins;
}

QStringList tablesEndommagees(const CatalogueTables& tables)
{
    QStringList chemins;
    for (const QString& chemin : fichiersDuCatalogue(tables))
        if (QFileInfo(chemin).isFile() && !tableIntacte(chemin))
            chemins << chemin;
    return chemins;
}

QString nomTable(const QString& chemin)
{
    return QFileInfo(chemin).completeBaseName();
}

QString messageTablesEndommagees(const QStringList& chemins)
{
    QStringList noms;
    for (const QString& chemin : chemins)
        noms << nomTable(chemin);
    if (noms.size() == 1)
        return QStringLiteral("La table ") + noms.first() + QStringLiteral(" est endommagée.");
    return QStringLiteral("Les tables ") + noms.join(QStringLiteral(", ")) +
           QStringLiteral(" sont endommagées.");
}

} // namespace VerificationTables
