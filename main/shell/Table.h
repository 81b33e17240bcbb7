// Moteur de tables de Kalvo : une table = un fichier SQLite portant le nom de la table.
//
// Un objet Table est un curseur sur ce fichier, à la manière des tables du programme :
// ordre d'index choisi par son nom, filtre texte activable, enregistrement courant,
// tampon d'édition (Edit/Insert) validé par post(). Toute valeur venue de l'extérieur
// n'atteint SQL que comme paramètre lié.
#pragma once

#include "main/shell/TypesTables.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringBuilder>
#include <QStringList>
#include <QVariant>
#include <array>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct FilterTerm;
namespace sqlitesupport {
class Statement;
class Connection;
using StatementCache = std::map<QString, std::unique_ptr<Statement>>;
} // namespace sqlitesupport
namespace structuretable {
struct Schema;
}

enum class TableType { Paradox, DBase };

enum class BatchMode {
    Append,      // ajoute ; une clé déjà présente est une erreur
    AppendUpdate // ajoute ; une clé déjà présente est remplacée
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false;
};

class Table : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Table)

public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Table(QObject* parent = nullptr);
    explicit Table(const QString& tableName, QObject* parent = nullptr);
    ~Table() override;

    // Nom de la table : chemin absolu, ou relatif au dossier courant. Sans extension,
    // le type de table donne ".db" (Paradox) ou ".dbf" (dBASE). "\" vaut "/".
    void setTableName(const QString& name);
    QString tableName() const { return m_tableName; }
    void setTableType(TableType type);
    TableType tableType() const { return m_tableType; }
    QString filePath() const; // chemin du fichier effectivement utilisé

    // --- Fichier ---
    bool exists() const;
    // Crée (ou remplace) le fichier, vide, avec ces champs et index dans cet ordre.
    void createTable(const QList<FieldDef>& fields, const QList<IndexDef>& indexes);
    void deleteTable();
    void emptyTable();
    // Ajoute une colonne texte en fin de table (la table peut être ouverte ou fermée).
    void addTextColumn(const QString& name, int size);
    // Ajoute un index secondaire s'il manque (la table peut être ouverte ou fermée).
    void addIndex(const IndexDef& index);
    // Repère libre gardé dans l'en-tête du fichier (et donc dans ses copies) : 0 dans un fichier
    // qui n'en a jamais reçu. La table peut être ouverte ou fermée.
    int userVersion() const;
    void setUserVersion(int version);

    // --- Ouverture ---
    void open();
    void close(); // un tampon d'édition non validé est abandonné
    bool isOpen() const { return m_db != nullptr; }
    State state() const { return m_state; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    // Structure lue dans le fichier (la table doit être ouverte, ou le fichier exister).
    QList<FieldDef> fields() const;
    QList<IndexDef> indexes() const;
    bool hasField(const QString& name) const;

    // --- Ordre ---
    // Index secondaire choisi par son nom, sans égard à la casse ; vide = ordre primaire.
    void setIndexName(const QString& name);
    QString indexName() const { return m_indexName; }

    // --- Filtre ---
    // Formes admises : Champ = 'valeur', Champ < 'valeur', Champ > 'valeur', Champ <> 'valeur',
    // jointes par " and ". Une apostrophe dans la valeur s'écrit doublée. Une égalité dont la
    // valeur finit par * est une recherche par préfixe. Dates jj/mm/aaaa, montants à virgule.
    void setFilter(const QString& filter);
    QString filter() const { return m_filter; }
    void setFiltered(bool on);
    void setFilterCaseInsensitive(bool on);
    // Requête de recherche : MAJUSCULES(champ) contient MAJUSCULES(texte). Vide = aucune.
    void setContainsSearch(const QString& field, const QString& text);

    // --- Navigation ---
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;
    int recNo() const;    // position dans l'ordre courant, à partir de 0 ; -1 si vide
    void moveTo(int row); // place le curseur sur la ligne `row` de l'ordre courant
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});

    // --- Champs de l'enregistrement courant ---
    QVariant value(const QString& field) const;
    QString text(const QString& field) const; // texte affiché (dates jj/mm/aaaa, virgule décimale)
    void setValue(const QString& field, const QVariant& value);
    // Pour qu'un texte composé (a + b) s'écrive sans conversion explicite.
    template <typename A, typename B> void setValue(const QString& field, const QStringBuilder<A, B>& value)
    {
        setValue(field, QVariant(QString(value)));
    }
    void clearValue(const QString& field);
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // Lecture d'une ligne quelconque de l'ordre courant sans déplacer le curseur.
    QVariant valueAt(int row, int column) const;
    QVariantList recordAt(int row) const;
    QVariantList recordAt(int row, const QList<int>& columns) const; // ces colonnes seulement
    // Change à chaque écriture dans le fichier : un cache de lignes se garde tant qu'elle ne bouge pas.
    quint64 dataVersion() const;
    QString formatValue(int column, const QVariant& value) const; // comme text()
    QString fieldName(int column) const { return m_columns.value(column).name; }
    int fieldIndex(const QString& field) const; // -1 si inconnu
    int fieldCount() const;

    // --- Édition ---
    void insert();
    void append();
    void edit(); // sur une table vide, commence une insertion
    void post();
    void cancel();
    void remove(); // supprime l'enregistrement courant ; pendant une insertion, l'annule

    // --- Opérations groupées ---
    // Copie de `source` vers `destination` (fichiers ouverts ou non) : tous les
    // enregistrements depuis le premier quand `count` vaut 0, sinon `count` à partir du
    // courant. Les champs se correspondent par nom ; l'auto-incrément de la destination
    // est attribué par elle. Tout ou rien.
    static int batchMove(Table& source, Table& destination, BatchMode mode, int count);

    // Somme d'un champ sur le fichier, avec une condition facultative de la forme des filtres.
    QVariant sum(const QString& field, const QString& condition = {}) const;
    // Valeurs d'un champ sur le fichier, pour les lignes qui remplissent la condition (de la forme
    // des filtres, sans égard à la casse si demandé), dans l'ordre du fichier.
    QVariantList values(const QString& field, const QString& condition, bool caseInsensitive) const;

    // Transaction englobant plusieurs post() : tout est validé par commit(), sinon annulé.
    class Transaction
    {
    public:
        explicit Transaction(Table& table);
        ~Transaction();
        void commit();
        Q_DISABLE_COPY_MOVE(Transaction)
    private:
        Table& m_table;
        bool m_done = false;
    };

    // Tant qu'il existe, les tables retiennent rowsReset et currentChanged : une boucle sur une
    // table liée à des contrôles visibles ne les fait pas se redessiner à chaque ligne. Le
    // dernier qui se termine sur une table envoie un seul rafraîchissement, si elle a changé.
    class SignalHold
    {
    public:
        explicit SignalHold(Table& table);
        explicit SignalHold(std::initializer_list<Table*> tables);
        ~SignalHold();
        Q_DISABLE_COPY_MOVE(SignalHold)
    private:
        QList<QPointer<Table>> m_tables;
    };

signals:
    // L'ensemble des lignes a changé (ouverture, fermeture, ordre, filtre, ajout, suppression).
    void rowsReset();
    // Le curseur a bougé, ou l'enregistrement courant a changé de contenu ou d'état.
    void currentChanged();

private:
    // Émission des signaux, sauf pendant un SignalHold qui les retient.
    void signalRowsReset();
    void signalCurrentChanged();
    void releaseSignals();
    void requireOpen() const;
    void requireWritable() const;
    void prepareWrite();
    void checkBrowseMode();
    void checkBrowseModeIfOpen();
    void loadSchema();
    void applySchema(const structuretable::Schema& schema);
    void ensureRows() const;
    void ensureRowsUpTo(int row) const;
    void reloadRows(qint64 limit) const;
    void placeCurrent() const;
    bool currentIsVisible() const;
    bool hasWhereClause() const;
    void refreshRows();
    void invalidateRows();
    void loadCurrent(int column = -1) const; // -1 : tous les champs
    void readWantedColumns() const;
    void startInsert();
    void positionOnFirst();
    void moveToPosition(int pos);
    bool affectsRows() const;
    QVariantList readRecord(qint64 rowid) const;
    const IndexDef* findIndex(const QString& name) const;
    QString whereClause(QVariantList& params) const;
    QString orderClause(bool inverse = false) const;
    qint64 derniereLigne() const;
    QList<FilterTerm> parseFilter(const QString& text) const;
    int columnOf(const QString& field) const; // lève si inconnu
    QVariant convertIn(int column, const QVariant& value) const;
    sqlitesupport::Statement& cached(const QString& sql) const;
    void withConnection(const std::function<void(sqlitesupport::Connection&)>& work, const QString& context);
    // SELECT expression(champ) FROM donnees [WHERE condition], sur le fichier même si la table est
    // fermée ; `ligne` lit chaque ligne du résultat.
    void requeteSurLeFichier(const QString& field, const QString& condition, bool caseInsensitive,
                             const std::function<QString(const FieldDef&)>& expression,
                             const std::function<void(const FieldDef&, sqlitesupport::Statement&)>& ligne,
                             const QString& context) const;

    QString m_tableName;
    TableType m_tableType = TableType::Paradox;
    bool m_readOnly = false;
    sqlite3* m_db = nullptr;
    mutable sqlitesupport::StatementCache m_statements;
    State m_state = State::Inactive;

    QList<FieldDef> m_columns;
    QHash<QString, int> m_columnByName; // nom tel que déclaré, et en minuscules -> colonne
    struct ChampRecent
    {
        QString nom; // partagé avec l'appelant : tant qu'il vit, son texte ne peut pas changer
        qsizetype colonne = -1;
    };
    mutable std::array<ChampRecent, 16> m_champsRecents;
    QList<IndexDef> m_indexes;
    int m_autoIncColumn = -1;

    QString m_indexName;
    QString m_filter;
    bool m_filtered = false;
    bool m_filterCaseInsensitive = false;
    mutable std::shared_ptr<const QList<FilterTerm>> m_filterTerms;
    QString m_searchField;
    QString m_searchText;

    // Rowids des enregistrements visibles, dans l'ordre courant ; relus à la demande, par
    // fenêtres depuis le début quand m_rowsPartial. La position du curseur n'est cherchée que si
    // on la demande (m_posUnknown : m_pos est alors l'ancienne).
    mutable std::vector<qint64> m_rows;
    mutable bool m_rowsStale = true;
    mutable bool m_rowsPartial = false;
    // Compte des lignes sans filtre ni recherche, quand elles ne sont pas toutes lues : il ne
    // dépend pas de l'ordre, et reste bon tant que la version des données ne bouge pas.
    mutable int m_rowCount = -1;
    mutable quint64 m_rowCountVersion = 0;
    mutable int m_pos = -1;
    mutable bool m_posUnknown = false;
    mutable qint64 m_currentRowid = -1;
    bool m_eof = true;
    bool m_bof = true;

    mutable QVariantList m_buffer;
    mutable bool m_bufferLoaded = false;
    mutable bool m_bufferComplete = false; // sinon seuls les champs de m_loadedColumns sont lus
    mutable QList<bool> m_loadedColumns;
    mutable QList<int> m_wantedColumns; // champs demandés en consultation depuis first()
    mutable QString m_wantedSql;        // leurs noms, pour le SELECT
    // Lecture d'avance pendant une passe : les champs voulus des lignes qui suivent dans l'ordre,
    // par blocs qui doublent tant que la passe avance d'une ligne à la fois sans écriture.
    mutable std::vector<qint64> m_aheadRowids;
    mutable QVariantList m_aheadValues; // ligne après ligne, les champs voulus de chacune
    mutable int m_aheadStart = -1;      // position de la première de ces lignes
    mutable quint64 m_aheadVersion = 0;
    mutable QString m_aheadSql;
    // Passe commencée au début de l'ordre : la requête de l'ordre elle-même, lue pas à pas. Elle
    // tient un verrou de lecture : fermée avant toute écriture du programme, à la fermeture, et
    // dès que la boucle des événements reprend la main.
    mutable std::unique_ptr<sqlitesupport::Statement> m_flux;
    mutable int m_fluxPos = -1; // position de la dernière ligne lue
    mutable quint64 m_fluxVersion = 0;
    mutable QString m_fluxSql;
    quint64 versionDonnees() const;
    bool lisParFlux() const;
    void ouvreFlux() const;
    void fermeFlux() const;
    static void fermeTousLesFlux();
    QList<bool> m_changed;
    bool m_modified = false;
    int m_transactionDepth = 0;
    bool m_writeAheadLog = false; // connexion passée en journal anticipé
    bool m_pendingReset = false;

    int m_signalHolds = 0;
    bool m_heldRowsReset = false;
    bool m_heldCurrentChanged = false;
};
