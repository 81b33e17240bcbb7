#include "main/shell/CatalogueTables.h"

#include "common/Garde.h"
#include "common/ImplementationSettings.h"
#include "main/connect/Identifiant.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/TableSchemas.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace Catalogue {

namespace {

// Une table du catalogue : l'objet qui l'adresse, son fichier sous tables/, son type, sa
// structure et ce qui suit sa création.
struct EntreeCatalogue
{
    Table CatalogueTables::*table;
    const char* nom;
    TableSchema (*schema)();
    TableType type = TableType::Paradox;
    // produits2 est nommée par rapport au dossier courant, les autres sous le dossier d'application.
    bool relativeAuDossierCourant = false;
    // liens est recréée vide même quand son fichier existe : elle peut être illisible.
    bool toujoursRecreee = false;
    bool ouverteApresCreation = false;
    // Lignes initiales d'une table qui vient d'être créée.
    void (CatalogueTables::*initialise)() = nullptr;
};

// Dans l'ordre du catalogue, qui est celui de la vérification et de la restauration.
constexpr EntreeCatalogue kCatalogue[] = {
    {.table = &CatalogueTables::TableProduits, .nom = "produits", .schema = &TableSchemas::produits},
    {.table = &CatalogueTables::TableArchives, .nom = "archives", .schema = &TableSchemas::archives},
    {.table = &CatalogueTables::TableProduits2,
     .nom = "produits2",
     .schema = &TableSchemas::produits2,
     .relativeAuDossierCourant = true},
    {.table = &CatalogueTables::Memoire, .nom = "memoire", .schema = &TableSchemas::memoire},
    {.table = &CatalogueTables::TableComptes, .nom = "comptes", .schema = &TableSchemas::comptes},
    {.table = &CatalogueTables::TableComptesOcas, .nom = "comptesocas", .schema = &TableSchemas::comptes},
    {.table = &CatalogueTables::TablePhrase1,
     .nom = "phrase1",
     .schema = &TableSchemas::phrase1,
     .ouverteApresCreation = true,
     .initialise = &CatalogueTables::InitialisePhrase1},
    {.table = &CatalogueTables::TablePhrase2,
     .nom = "phrase2",
     .schema = &TableSchemas::phrase2,
     .ouverteApresCreation = true,
     .initialise = &CatalogueTables::InitialisePhrase2},
    {.table = &CatalogueTables::TableRembours3, .nom = "rembours3", .schema = &TableSchemas::rembours3},
    {.table = &CatalogueTables::TableVisuels,
     .nom = "visuels",
     .schema = &TableSchemas::visuels,
     .ouverteApresCreation = true},
    {.table = &CatalogueTables::TableVisuels2,
     .nom = "visuels2",
     .schema = &TableSchemas::visuels,
     .ouverteApresCreation = true},
    {.table = &CatalogueTables::TableVisuels3,
     .nom = "visuels3",
     .schema = &TableSchemas::visuels,
     .ouverteApresCreation = true},
    {.table = &CatalogueTables::TableVisuelsTemp,
     .nom = "visuelstemp",
     .schema = &TableSchemas::visuels,
     .ouverteApresCreation = true},
    {.table = &CatalogueTables::Tableliens,
     .nom = "liens",
     .schema = &TableSchemas::liens,
     .type = TableType::DBase,
     .toujoursRecreee = true,
     .ouverteApresCreation = true,
     .initialise = &CatalogueTables::Initialiseliens},
};

// Noms de conception des objets : relatifs au dossier courant, comme dans le programme.
QString nomConception(const char* nomBase)
{
    return QStringLiteral("tables/") + QLatin1String(nomBase);
}

const EntreeCatalogue& entree(const CatalogueTables& tables, const Table& table)
{
    for (const EntreeCatalogue& e : kCatalogue) {
        if (&(tables.*e.table) == &table)
            return e;
    }
    throw EngineError(QStringLiteral("Table hors du catalogue : ") + table.tableName());
}

} // namespace

CatalogueTables::CatalogueTables(const QString& cheminKalvo)
    : m_cheminKalvo(cheminKalvo)
{
    for (const EntreeCatalogue& e : kCatalogue) {
        Table& table = this->*e.table;
        table.setTableType(e.type);
        table.setTableName(nomConception(e.nom));
    }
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

// Une table dont le fichier existe garde ses données (liens exceptée) ; seule une table
// neuve reçoit ses lignes initiales.
void CatalogueTables::cree(Table& table)
{
    const EntreeCatalogue& e = entree(*this, table);
    table.close();
    table.setTableType(e.type);
    table.setTableName(e.relativeAuDossierCourant ? nomConception(e.nom) : cheminTable(QLatin1String(e.nom)));
    const bool nouvelle = e.toujoursRecreee || !table.exists();
    if (nouvelle) {
        const TableSchema schema = e.schema();
        table.createTable(schema.fields, schema.indexes);
    }
    if (e.ouverteApresCreation)
        table.open();
    if (nouvelle && e.initialise)
        (this->*e.initialise)();
}

void CatalogueTables::testeExistence(Table& table)
{
    const EntreeCatalogue& e = entree(*this, table);
    const QString extension = e.type == TableType::DBase ? QStringLiteral(".dbf") : QStringLiteral(".db");
    if (!QFileInfo(cheminTable(QLatin1String(e.nom) + extension)).isFile())
        cree(table);
}

// ------------------------------------------------------------------ démarrage

QList<Table*> CatalogueTables::tablesDeDonnees()
{
    QList<Table*> tables;
    for (const EntreeCatalogue& e : kCatalogue)
        tables << &(this->*e.table);
    return tables;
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
    ajouteIndexManquants();
}

// Un fichier fait par une version précédente reçoit les index ajoutés depuis à sa structure.
// Une table en cours d'édition (archives) garde son tampon : elle attend l'ouverture suivante.
void CatalogueTables::ajouteIndexManquants()
{
    for (const EntreeCatalogue& e : kCatalogue) {
        Table& table = this->*e.table;
        if (!table.isOpen() || table.state() != Table::State::Browse)
            continue;
        const QList<IndexDef> presents = table.indexes();
        for (const IndexDef& index : e.schema().indexes) {
            const bool present = std::any_of(presents.begin(), presents.end(), [&](const IndexDef& p) {
                return p.primary == index.primary && p.name.compare(index.name, Qt::CaseInsensitive) == 0;
            });
            if (!index.primary && !present)
                table.addIndex(index);
        }
    }
}

// ------------------------------------------------------------------ liste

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
        Champs::Phrase1,
        QStringLiteral("Veuillez me rembourser le produit de votre opération promotionnelle :"));
    TablePhrase1.post();
}

void CatalogueTables::InitialisePhrase2()
{
    TablePhrase2.open();
    TablePhrase2.edit();
    TablePhrase2.setValue(Champs::Phrase2,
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
        Tableliens.setValue(Champs::Libelle, site[0]);
        Tableliens.setValue(Champs::Lien, site[1]);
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
        if (table.isOpen() && table.hasField(Champs::Identif))
            throw;
    }
    table.close();
    table.addTextColumn(Champs::Identif, 50);
    table.open();
    return true;
}

void CatalogueTables::AjouteChampIdentif()
{
    const bool ajoute = ajouteIdentif(TableProduits);
    // Le repère dans le fichier dit si ses identifiants ont déjà été calculés : une version
    // précédente ajoutait le champ sans le remplir. Il suit le fichier dans ses sauvegardes, si
    // bien qu'une table ancienne restaurée est remplie au démarrage suivant.
    // Un calcul qui échoue (table endommagée) est annulé en entier et repris au démarrage
    // suivant : il n'empêche pas de démarrer, et la vérification des tables le dira une fois.
    if (ajoute || TableProduits.userVersion() < kIdentifsCalcules)
        garde([&] { MajProduitsIdentif(progressionIdentif); });
}

void CatalogueTables::AjouteChampIdentif2()
{
    ajouteIdentif(TableArchives);
}

void CatalogueTables::AjouteChampIdentif3()
{
    ajouteIdentif(Memoire);
}

int CatalogueTables::MajProduitsIdentif(const ProgressionIdentif& progression)
{
    const int fiches = Connexion::MajProduitsIdentif(TableProduits, progression);
    TableProduits.setUserVersion(kIdentifsCalcules);
    return fiches;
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
    // Déjà ouverte sur la même table : la recherche change sans rouvrir le fichier, dont les
    // pages déjà lues restent en mémoire ; le curseur revient sur la première fiche trouvée.
    if (query.isOpen() && query.state() == Table::State::Browse &&
        query.tableName() == QStringLiteral("tables/") + nomBase) {
        const Table::SignalHold retenus(query);
        query.setContainsSearch(Champs::NomProduit, texte);
        query.first();
        return;
    }
    query.close();
    query.setTableName(QStringLiteral("tables/") + nomBase);
    query.setContainsSearch(Champs::NomProduit, texte);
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
    return requete.sum(Champs::MontantPrevu, condition);
}

QVariant CatalogueTables::Query3(const QString& condition) const
{
    const Table requete(QStringLiteral("tables/rembours3"));
    return requete.sum(Champs::MontantReel, condition);
}

} // namespace Catalogue
