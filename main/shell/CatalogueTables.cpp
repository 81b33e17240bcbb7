#include "main/shell/CatalogueTables.h"

#include "common/ImplementationSettings.h"
#include "main/shell/TableSchemas.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {

// Noms de conception des objets : relatifs au dossier courant, comme dans le programme.
QString nomConception(const char* nomBase)
{
    return QStringLiteral("tables/") + QLatin1String(nomBase);
}

} // namespace

CatalogueTables::CatalogueTables(const QString& cheminKalvo)
    : m_cheminKalvo(cheminKalvo)
{
    TableProduits.setTableName(nomConception("produits"));
    TableArchives.setTableName(nomConception("archives"));
    TableProduits2.setTableName(nomConception("produits2"));
    Memoire.setTableName(nomConception("memoire"));
    TableComptes.setTableName(nomConception("comptes"));
    TableComptesOcas.setTableName(nomConception("comptesocas"));
    TablePhrase1.setTableName(nomConception("phrase1"));
    TablePhrase2.setTableName(nomConception("phrase2"));
    TableRembours3.setTableName(nomConception("rembours3"));
    TableVisuels.setTableName(nomConception("visuels"));
    TableVisuels2.setTableName(nomConception("visuels2"));
    TableVisuels3.setTableName(nomConception("visuels3"));
    TableVisuelsTemp.setTableName(nomConception("visuelstemp"));
    Tableliens.setTableType(TableType::DBase);
    Tableliens.setTableName(nomConception("liens"));
    tableliste.setTableName(nomConception("tableliste"));
    tableliste.setFilterCaseInsensitive(true);

    Query1.setReadOnly(true);
    Query4.setReadOnly(true);
    QueryFiches3.setReadOnly(true);
}

QString CatalogueTables::cheminTable(const QString& nomBase) const
{
    return m_cheminKalvo + QStringLiteral("/tables/") + nomBase;
}

bool CatalogueTables::creeSiAbsent(Table& table, const QString& nom, TableType type,
                                   const TableSchema& schema)
{
    table.close();
    table.setTableType(type);
    table.setTableName(nom);
    if (table.exists())
        return false;
    table.createTable(schema.fields, schema.indexes);
    return true;
}

// ------------------------------------------------------------------ démarrage

QList<Table*> CatalogueTables::tablesDeDonnees()
{
    return {&TableProduits,    &TableArchives, &TableProduits2,   &Memoire,        &TableComptes,
            &TableComptesOcas, &TablePhrase1,  &TablePhrase2,     &TableRembours3, &TableVisuels,
            &TableVisuels2,    &TableVisuels3, &TableVisuelsTemp, &Tableliens};
}

void CatalogueTables::OuvreTables()
{
    TesteExistenceProduits2();
    TableProduits2.open();
    TesteExistenceProduits();
    TableProduits.open();
    TesteExistenceArchives();
    TableArchives.open();
    TableArchives.edit();
    TesteExistenceMemoire();
    Memoire.open();
    TesteExistenceLiens();
    TesteExistenceComptes();
    TableComptes.open();
    TesteExistenceComptesOcas();
    TableComptesOcas.open();
    TesteExistencePhrase1();
    TablePhrase1.open();
    TesteExistencePhrase2();
    TablePhrase2.open();
    try {
        TesteExistenceVisuels3();
        TableVisuels3.open();
    } catch (const std::exception&) {
        // visuels3 ne sert qu'aux pages de visuels : le démarrage continue sans elle.
    }
    TesteExistenceVisuels();
    TableVisuels.open();
    TesteExistenceVisuelsTemp();
    TableVisuelsTemp.open();
    TesteExistenceVisuels2();
    TableVisuels2.open();
    TesteExistenceRembours3();
    TableRembours3.open();
}

// ------------------------------------------------------- tests d'existence

namespace {

bool fichierExiste(const QString& chemin)
{
    return QFileInfo(chemin).isFile();
}

} // namespace

void CatalogueTables::TesteExistenceProduits()
{
    if (!fichierExiste(cheminTable(QStringLiteral("produits.db"))))
        CreeTableProduits();
}

void CatalogueTables::TesteExistenceArchives()
{
    if (!fichierExiste(cheminTable(QStringLiteral("archives.db"))))
        CreeTableArchives();
}

void CatalogueTables::TesteExistenceProduits2()
{
    if (!fichierExiste(cheminTable(QStringLiteral("produits2.db"))))
        CreeTableProduits2();
}

void CatalogueTables::TesteExistenceMemoire()
{
    if (!fichierExiste(cheminTable(QStringLiteral("memoire.db"))))
        CreeTableMemoire();
}

void CatalogueTables::TesteExistenceComptes()
{
    if (!fichierExiste(cheminTable(QStringLiteral("comptes.db"))))
        CreeTableComptes();
}

void CatalogueTables::TesteExistenceComptesOcas()
{
    if (!fichierExiste(cheminTable(QStringLiteral("comptesocas.db"))))
        CreeTableComptesOcas();
}

void CatalogueTables::TesteExistencePhrase1()
{
    if (!fichierExiste(cheminTable(QStringLiteral("phrase1.db"))))
        CreeTablePhrase1();
}

void CatalogueTables::TesteExistencePhrase2()
{
    if (!fichierExiste(cheminTable(QStringLiteral("phrase2.db"))))
        CreeTablePhrase2();
}

void CatalogueTables::TesteExistenceRembours3()
{
    if (!fichierExiste(cheminTable(QStringLiteral("rembours3.db"))))
        creetablerembours3();
}

void CatalogueTables::TesteExistenceRembours()
{
    TesteExistenceRembours3();
}

void CatalogueTables::TesteExistenceVisuels()
{
    if (!fichierExiste(cheminTable(QStringLiteral("visuels.db"))))
        CreeTableVisuels();
}

void CatalogueTables::TesteExistenceVisuels2()
{
    if (!fichierExiste(cheminTable(QStringLiteral("visuels2.db"))))
        CreeTableVisuels2();
}

void CatalogueTables::TesteExistenceVisuels3()
{
    if (!fichierExiste(cheminTable(QStringLiteral("visuels3.db"))))
        CreeTableVisuels3();
}

void CatalogueTables::TesteExistenceVisuelsTemp()
{
    if (!fichierExiste(cheminTable(QStringLiteral("visuelstemp.db"))))
        CreeTableVisuelsTemp();
}

void CatalogueTables::TesteExistenceLiens()
{
    if (!fichierExiste(cheminTable(QStringLiteral("liens.dbf")))) {
        CreeTableLiens();
        Initialiseliens();
    }
}

// ------------------------------------------------------------------ créations

void CatalogueTables::CreeTableProduits()
{
    creeSiAbsent(TableProduits, cheminTable(QStringLiteral("produits")), TableType::Paradox,
                 TableSchemas::produits());
}

void CatalogueTables::CreeTableArchives()
{
    creeSiAbsent(TableArchives, cheminTable(QStringLiteral("archives")), TableType::Paradox,
                 TableSchemas::archives());
}

void CatalogueTables::CreeTableProduits2()
{
    // La seule table nommée par rapport au dossier courant.
    creeSiAbsent(TableProduits2, QStringLiteral("tables/produits2"), TableType::Paradox,
                 TableSchemas::produits2());
}

void CatalogueTables::CreeTableMemoire()
{
    creeSiAbsent(Memoire, cheminTable(QStringLiteral("memoire")), TableType::Paradox,
                 TableSchemas::memoire());
}

void CatalogueTables::CreeTableComptes()
{
    creeSiAbsent(TableComptes, cheminTable(QStringLiteral("comptes")), TableType::Paradox,
                 TableSchemas::comptes());
}

void CatalogueTables::CreeTableComptesOcas()
{
    creeSiAbsent(TableComptesOcas, cheminTable(QStringLiteral("comptesocas")), TableType::Paradox,
                 TableSchemas::comptes());
}

void CatalogueTables::CreeTablePhrase1()
{
    const bool nouvelle = creeSiAbsent(TablePhrase1, cheminTable(QStringLiteral("phrase1")),
                                       TableType::Paradox, TableSchemas::phrase1());
    TablePhrase1.open();
    if (nouvelle)
        InitialisePhrase1();
}

void CatalogueTables::CreeTablePhrase2()
{
    const bool nouvelle = creeSiAbsent(TablePhrase2, cheminTable(QStringLiteral("phrase2")),
                                       TableType::Paradox, TableSchemas::phrase2());
    TablePhrase2.open();
    if (nouvelle)
        InitialisePhrase2();
}

void CatalogueTables::creetablerembours3()
{
    creeSiAbsent(TableRembours3, cheminTable(QStringLiteral("rembours3")), TableType::Paradox,
                 TableSchemas::rembours3());
}

void CatalogueTables::CreeTableVisuels()
{
    creeSiAbsent(TableVisuels, cheminTable(QStringLiteral("visuels")), TableType::Paradox,
                 TableSchemas::visuels());
    TableVisuels.open();
}

void CatalogueTables::CreeTableVisuels2()
{
    creeSiAbsent(TableVisuels2, cheminTable(QStringLiteral("visuels2")), TableType::Paradox,
                 TableSchemas::visuels());
    TableVisuels2.open();
}

void CatalogueTables::CreeTableVisuels3()
{
    creeSiAbsent(TableVisuels3, cheminTable(QStringLiteral("visuels3")), TableType::Paradox,
                 TableSchemas::visuels());
    TableVisuels3.open();
}

void CatalogueTables::CreeTableVisuelsTemp()
{
    creeSiAbsent(TableVisuelsTemp, cheminTable(QStringLiteral("visuelstemp")), TableType::Paradox,
                 TableSchemas::visuels());
    TableVisuelsTemp.open();
}

void CatalogueTables::CreeTableLiens()
{
    // Toujours recréée : appelée aussi sur une table de liens illisible, qui repart vide.
    Tableliens.close();
    Tableliens.setTableType(TableType::DBase);
    Tableliens.setTableName(cheminTable(QStringLiteral("liens")));
    const TableSchema schema = TableSchemas::liens();
    Tableliens.createTable(schema.fields, schema.indexes);
    Tableliens.open();
    Initialiseliens();
}

void CatalogueTables::CreeTableListe()
{
    tableliste.close();
    tableliste.setTableType(TableType::Paradox);
    tableliste.setTableName(QStringLiteral("tableliste"));
    const TableSchema schema = TableSchemas::tableliste();
    tableliste.createTable(schema.fields, schema.indexes);
    tableliste.close();
    // Écrite dans le dossier courant puis rangée dans tables ; un fichier déjà présent
    // à l'arrivée fait échouer le déplacement, ce qui est sans conséquence.
    const QString fichier = tableliste.filePath();
    QFile::rename(fichier, cheminTable(QFileInfo(fichier).fileName()));
}

// ----------------------------------------------------------- lignes initiales

void CatalogueTables::InitialisePhrase1()
{
    TablePhrase1.open();
    TablePhrase1.edit();
    TablePhrase1.setValue(
        QStringLiteral("Phrase1"),
        QStringLiteral("Veuillez me rembourser le produit de votre opération promotionnelle :"));
    TablePhrase1.post();
}

void CatalogueTables::InitialisePhrase2()
{
    TablePhrase2.open();
    TablePhrase2.edit();
    TablePhrase2.setValue(QStringLiteral("Phrase2"),
                          QStringLiteral("Ainsi que les frais d'envoi à l'adresse suivante :"));
    TablePhrase2.post();
}

void CatalogueTables::Initialiseliens()
{
    const ImplementationSettings reglages(m_cheminKalvo);
    Tableliens.open();
    Table::Transaction transaction(Tableliens);
    Tableliens.emptyTable();
    const QString sites[2][2] = {{reglages.siteAName(), reglages.siteAAddress()},
                                 {reglages.siteBName(), reglages.siteBAddress()}};
    for (const auto& site : sites) {
        Tableliens.append();
        Tableliens.setValue(QStringLiteral("Libelle"), site[0]);
        Tableliens.setValue(QStringLiteral("Lien"), site[1]);
        Tableliens.post();
    }
    transaction.commit();
}

// -------------------------------------------------------------------- Identif

bool CatalogueTables::ajouteIdentif(Table& table)
{
    // Sonde : un champ inconnu fait échouer l'écriture, et c'est le signal d'ajouter le champ.
    try {
        table.first();
        table.insert();
        table.setValue(QStringLiteral("identif"), QStringLiteral("test"));
        table.remove();
        return false;
    } catch (const EngineError&) {
        // Seul un champ inconnu dit que le champ manque ; une table illisible n'est pas modifiée.
        if (table.isOpen() && table.hasField(QStringLiteral("Identif")))
            throw;
    }
    table.close();
    table.addTextColumn(QStringLiteral("Identif"), 50);
    table.open();
    return true;
}

void CatalogueTables::AjouteChampIdentif()
{
    if (ajouteIdentif(TableProduits))
        MajProduitsIdentif();
}

void CatalogueTables::AjouteChampIdentif2()
{
    ajouteIdentif(TableArchives);
}

void CatalogueTables::AjouteChampIdentif3()
{
    ajouteIdentif(Memoire);
}

void CatalogueTables::MajProduitsIdentif()
{
    // Place du remplissage d'Identif sur chaque fiche après l'ajout du champ : il viendra
    // avec la construction des identifiants de produit.
}

// ----------------------------------------------------------- copies groupées

int CatalogueTables::BatchMove2()
{
    return Table::batchMove(TableProduits, TableProduits2, BatchMode::Append, 1);
}

int CatalogueTables::BatchMove3()
{
    return Table::batchMove(TableProduits2, TableProduits, BatchMode::Append, 1);
}

int CatalogueTables::BatchMove5()
{
    return Table::batchMove(TableVisuels, TableVisuels2, BatchMode::Append, 1);
}

int CatalogueTables::BatchMove6()
{
    return Table::batchMove(TableVisuels2, TableVisuels, BatchMode::Append, 1);
}

int CatalogueTables::BatchMove7()
{
    return Table::batchMove(TableVisuels, TableVisuels3, BatchMode::Append, 0);
}

int CatalogueTables::BatchMove9()
{
    return Table::batchMove(TableProduits, TableArchives, BatchMode::AppendUpdate, 1);
}

int CatalogueTables::BatchMove10()
{
    return Table::batchMove(TableArchives, TableProduits, BatchMode::AppendUpdate, 1);
}

// ------------------------------------------------------------------ requêtes

void CatalogueTables::recherche(Table& query, const QString& nomBase, const QString& texte)
{
    query.close();
    query.setTableName(QStringLiteral("tables/") + nomBase);
    query.setContainsSearch(QStringLiteral("NomProduit"), texte);
    query.open();
}

void CatalogueTables::RechercheProduits(const QString& texte)
{
    recherche(Query1, QStringLiteral("produits"), texte);
}

void CatalogueTables::RechercheArchives(const QString& texte)
{
    recherche(Query4, QStringLiteral("archives"), texte);
}

void CatalogueTables::OuvreQueryFiches3()
{
    QueryFiches3.close();
    QueryFiches3.setTableName(QStringLiteral("tables/produits"));
    QueryFiches3.setFilter(QStringLiteral("Offre1 <> 'Offre bon plan'"));
    QueryFiches3.setFiltered(true);
    QueryFiches3.open();
}

QVariant CatalogueTables::Query2(const QString& condition) const
{
    const Table requete(QStringLiteral("tables/rembours3"));
    return requete.sum(QStringLiteral("MontantPrevu"), condition);
}

QVariant CatalogueTables::Query3(const QString& condition) const
{
    const Table requete(QStringLiteral("tables/rembours3"));
    return requete.sum(QStringLiteral("MontantReel"), condition);
}
