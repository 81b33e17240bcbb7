/*
 * Maps each maintained table kind to its name and to its Table in the catalogue, and runs
 * whole-table operations on them: emptying, restoring from a backup folder, and replacing an
 * accounts table with a blank template. Each operation closes a table before touching its file.
 * The Produits kind also covers TableVisuels, and emptying it also empties tableliste.
 */
#include "main/shell/MaintenanceTables.h"

#include "main/shell/CatalogueTables.h"
#include "main/shell/Sauvegarde.h"
#include "main/shell/Table.h"

#include <QFileInfo>

namespace Sauvegardes {

const QList<MaintenanceTables::Entretenue>& MaintenanceTables::toutes()
{
    // Built once on first call; callers receive the kinds in this order.
    static const QList<Entretenue> liste = {Entretenue::Produits,    Entretenue::Rembours3,
                                            Entretenue::Memoire,     Entretenue::Comptes,
                                            Entretenue::ComptesOcas, Entretenue::Archives};
    return liste;
}

QString MaintenanceTables::nom(Entretenue table)
{
    switch (table) {
    case Entretenue::Produits:
        return QStringLiteral("produits");
    case Entretenue::Rembours3:
        return QStringLiteral("rembours3");
    case Entretenue::Memoire:
        return QStringLiteral("memoire");
    case Entretenue::Comptes:
        return QStringLiteral("comptes");
    case Entretenue::ComptesOcas:
        return QStringLiteral("comptesocas");
    case Entretenue::Archives:
        return QStringLiteral("archives");
    }
    return {};
}

MaintenanceTables::MaintenanceTables(Catalogue::CatalogueTables& tables, const Sauvegarde& sauvegarde)
    : m_tables(tables)
    , m_sauvegarde(sauvegarde)
{
}

Table& MaintenanceTables::table(Entretenue table) const
{
    switch (table) {
    case Entretenue::Produits:
        return m_tables.TableProduits;
    case Entretenue::Rembours3:
        return m_tables.TableRembours3;
    case Entretenue::Memoire:
        return m_tables.Memoire;
    case Entretenue::Comptes:
        return m_tables.TableComptes;
    case Entretenue::ComptesOcas:
        return m_tables.TableComptesOcas;
    case Entretenue::Archives:
        break;
    }
    // Archives, and any value outside the enumeration, give TableArchives.
    return m_tables.TableArchives;
}

void MaintenanceTables::vide(Entretenue quelle)
{
    Table& t = table(quelle);
    t.close();
    t.emptyTable();
    // Every kind but Produits is reopened at once; the Produits branch returns with Produits and
    // TableVisuels still closed.
    if (quelle != Entretenue::Produits) {
        t.open();
        return;
    }
    m_tables.TableVisuels.close();
    m_tables.TableVisuels.emptyTable();
    try {
        m_tables.tableliste.emptyTable();
    } catch (const EngineError&) {
        // La liste personnelle peut ne pas exister : elle n'a alors rien à vider.
    }
}

QStringList MaintenanceTables::restaure(Entretenue quelle, const QString& dossierCopie)
{
    QList<Table*> aRestaurer{&table(quelle)};
    if (quelle == Entretenue::Produits)
        aRestaurer << &m_tables.TableVisuels;
    QStringList absentes;
    for (Table* t : aRestaurer) {
        // When RestaureTable returns false, the table's file base name goes into the result, so a
        // file produits.db is reported as produits. An empty list means every table was restored.
        if (!m_sauvegarde.RestaureTable(*t, dossierCopie))
            absentes << QFileInfo(t->filePath()).completeBaseName();
    }
    return absentes;
}

bool MaintenanceTables::razComptes(bool occasionnels)
{
    Table& t = occasionnels ? m_tables.TableComptesOcas : m_tables.TableComptes;
    const QString modele =
        m_tables.cheminKalvo() + (occasionnels ? QStringLiteral("/courriers/comptesocas.db")
                                               : QStringLiteral("/courriers/comptes.db"));
    // Without the template file the table is left untouched and false is returned.
    if (!QFileInfo(modele).isFile())
        return false;
    t.close();
    try {
        m_sauvegarde.RemplaceFichierTable(t.filePath(), modele);
    } catch (...) {
        t.open();
        throw;
    }
    t.open();
    return true;
}

} // namespace Sauvegardes
