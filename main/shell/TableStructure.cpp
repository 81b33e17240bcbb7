#include "main/shell/SqliteSupport.h"
#include "main/shell/StructureTable.h"
#include "main/shell/Table.h"

#include <QFile>
#include <algorithm>
#include <unistd.h>

using namespace sqlitesupport;
using structuretable::readSchema;
using structuretable::Schema;

namespace {

const QString kInnerTable = QStringLiteral("donnees");

// Inverse of fieldFromDeclared: String of size 50 becomes CHAR(50), Memo of size 240 becomes
// TEXT(240), and AutoIncrement is the only type that makes its column the rowid.
QString typeSql(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::String:
        return QStringLiteral("CHAR(%1)").arg(f.size);
    case FieldType::Integer:
        // « INT » et non « INTEGER » : une clé INTEGER deviendrait le rowid de SQLite.
        return QStringLiteral("INT");
    case FieldType::AutoIncrement:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Currency:
        return QStringLiteral("REAL");
    case FieldType::Memo:
        return QStringLiteral("TEXT(%1)").arg(f.size);
    case FieldType::Graphic:
        return QStringLiteral("BLOB");
    }
    return {};
}

// Reads the number between the first parentheses: CHAR(50) gives 50, DATE or a closing parenthesis
// before the opening one gives 0, and content that is not a number gives 0 through toInt.
int sizeIn(const QString& declared)
{
    const int open = declared.indexOf(QLatin1Char('('));
    const int close = declared.indexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return 0;
    return declared.mid(open + 1, close - open - 1).trimmed().toInt();
}

FieldDef fieldFromDeclared(const QString& name, const QString& declared, bool autoInc)
{
    // Compared in upper case, so a declared type in lower case maps the same way.
    const QString upper = declared.toUpper();
    // Memo of size 0 is the fallback for any declared type that none of the tests below matches.
    FieldDef f{name, FieldType::Memo, 0};
    if (autoInc)
        f.type = FieldType::AutoIncrement;
    else if (upper.startsWith(QLatin1String("CHAR")) || upper.startsWith(QLatin1String("VARCHAR")))
        f = {name, FieldType::String, sizeIn(upper)};
    else if (upper.startsWith(QLatin1String("INT")))
        f.type = FieldType::Integer;
    else if (upper == QLatin1String("DATE"))
        f.type = FieldType::Date;
    else if (upper == QLatin1String("REAL"))
        f.type = FieldType::Currency;
    else if (upper == QLatin1String("BLOB"))
        f.type = FieldType::Graphic;
    else
        f = {name, FieldType::Memo, sizeIn(upper)};
    // VARCHAR(20) gives String 20, INTEGER without autoInc gives Integer because it starts with
    // INT, TEXT(240) gives Memo 240.
    return f;
}

// Termes d'un index : champs, interclassement sans casse, ordre décroissant.
QString indexTerms(const IndexDef& idx)
{
    // The collation and DESC flags of the IndexDef are added to each of its fields, and the terms
    // are joined with commas.
    QStringList terms;
    for (const QString& field : idx.fields) {
        QString term = quoteIdentifier(field);
        if (idx.caseInsensitive)
            term += QStringLiteral(" COLLATE ") + QLatin1String(kCaseInsensitiveCollation);
        if (idx.descending)
            term += QStringLiteral(" DESC");
        terms << term;
    }
    return terms.join(QStringLiteral(", "));
}

} // namespace

namespace structuretable {

Schema readSchema(sqlite3* db, const QString& path)
{
    Schema schema;
    QString tableSql;
    {
        // Braced scope so the statement is released before the next queries run.
        Statement st(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1"));
        st.bind({kInnerTable});
        if (!st.step())
            throw EngineError(QStringLiteral("La table « %1 » ne contient pas de données Kalvo").arg(path));
        tableSql = st.text(0);
    }
    // Tested on the whole CREATE TABLE text; the per-column test below then narrows it to one
    // column.
    const bool hasAutoInc = tableSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    {
        Statement st(db, QStringLiteral("PRAGMA table_info(\"donnees\")"));
        while (st.step()) {
            const QString declared = st.text(2);
            // In table_info, column 1 is the name, 2 the declared type and 5 the position in the
            // primary key; only a column declared exactly INTEGER and first in the key counts,
            // which is what typeSql writes for AutoIncrement and never for Integer (INT).
            const bool autoInc = hasAutoInc && st.integer(5) == 1 &&
                                 declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            schema.fields.append(fieldFromDeclared(st.text(1), declared, autoInc));
        }
    }
    // Index dans l'ordre de leur création ; l'index primaire est celui de la contrainte. Une seule
    // requête pour tous : chacune coûte surtout sa préparation.
    Statement list(db, QStringLiteral("SELECT m.name, x.name, x.\"desc\", x.coll FROM sqlite_master m, "
                                      "pragma_index_xinfo(m.name) x WHERE m.type='index' AND "
                                      "m.tbl_name=?1 AND x.key=1 ORDER BY m.rowid, x.seqno"));
    list.bind({kInnerTable});
    // Name of the index whose columns are being collected; empty until the first row, so
    // rangeIndex then adds nothing.
    QString courant;
    IndexDef def;
    // Flushes the collected index: a primary one goes to the front of the list, which is where
    // affectsRows looks for it.
    const auto rangeIndex = [&] {
        if (courant.isEmpty())
            return;
        if (def.primary)
            schema.indexes.prepend(def);
        else
            schema.indexes.append(def);
    };
    while (list.step()) {
        const QString name = list.text(0);
        if (name != courant) {
            rangeIndex();
            courant = name;
            def = IndexDef();
            // Indexes SQLite creates for a PRIMARY KEY or UNIQUE constraint carry this prefix;
            // they are stored unnamed like those from primaire, so the UNIQUE form createTable
            // writes for auto-increment tables also reads back as primary.
            def.primary = name.startsWith(QLatin1String("sqlite_autoindex_"));
            if (!def.primary)
                def.name = name;
        }
        def.fields.append(list.text(1));
        // The flags are OR'ed over the columns: one descending or case-insensitive column marks
        // the whole IndexDef.
        def.descending = def.descending || list.integer(2) == 1;
        def.caseInsensitive = def.caseInsensitive || list.text(3) == QLatin1String(kCaseInsensitiveCollation);
    }
    // The last index has no following name change to flush it.
    rangeIndex();
    return schema;
}

} // namespace structuretable

// ----------------------------------------------------------------- fichier

void Table::createTable(const QList<FieldDef>& fields, const QList<IndexDef>& indexes)
{
    // Closed first so no open connection keeps using the file that is about to be replaced.
    if (isOpen())
        close();
    const QString path = filePath();
    if (fields.isEmpty())
        throw EngineError(QStringLiteral("Impossible de créer la table « %1 » : aucun champ").arg(path));

    QStringList columns;
    bool hasAutoInc = false;
    for (const FieldDef& f : fields) {
        // Each column is its quoted name followed by the type from typeSql.
        columns << quoteIdentifier(f.name) + QLatin1Char(' ') + typeSql(f);
        hasAutoInc = hasAutoInc || f.type == FieldType::AutoIncrement;
    }
    QStringList statements;
    for (const IndexDef& idx : indexes) {
        // Primary indexes become a table constraint inside CREATE TABLE; every other index becomes
        // its own CREATE INDEX statement.
        if (idx.primary) {
            // Une table à auto-incrément a celui-ci pour rowid : sa clé devient une contrainte UNIQUE.
            columns << (hasAutoInc ? QStringLiteral("UNIQUE (") : QStringLiteral("PRIMARY KEY (")) +
                           indexTerms(idx) + QLatin1Char(')');
        } else {
            statements << QStringLiteral("CREATE INDEX %1 ON donnees (%2)")
                              .arg(quoteIdentifier(idx.name), indexTerms(idx));
        }
    }
    // Placed first because the CREATE INDEX statements need the table to exist.
    statements.prepend(QStringLiteral("CREATE TABLE donnees (%1)").arg(columns.join(QStringLiteral(", "))));

    // Construite à côté puis mise en place d'un coup : un échec ne laisse rien à moitié écrit.
    const QString temp = path + QStringLiteral(".creation");
    // Clears a side file left by an earlier attempt that stopped before the rename.
    QFile::remove(temp);
    try {
        // Le fichier n'est pas encore en place : une seule transaction sans journal, puis
        // une seule synchronisation avant de le mettre à sa place.
        Connection c(temp, OpenMode::Create);
        // Every statement runs in one exec call, wrapped in BEGIN and COMMIT.
        c.exec(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN; ") +
               statements.join(QStringLiteral("; ")) + QStringLiteral("; COMMIT"));
    } catch (const EngineError& e) {
        // The partial side file is removed before the error, which names the target path rather
        // than the side file.
        QFile::remove(temp);
        throw EngineError(QStringLiteral("Impossible de créer la table « %1 » : %2").arg(path, e.message()));
    }
    QFile written(temp);
    // Opened again only to force its contents to disk, since synchronous was turned off for the
    // writing.
    if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0) {
        QFile::remove(temp);
        throw EngineError(
            QStringLiteral("Impossible de créer la table « %1 » : %2").arg(path, written.errorString()));
    }
    written.close();
    // Order: old file, then its side files, then the rename, so the new file is never next to a
    // journal from the old one.
    QFile::remove(path);
    // Un journal resté d'un fichier précédent de ce nom serait rejoué sur la table neuve.
    supprimeFichiersAnnexes(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw EngineError(QStringLiteral("Impossible de créer la table « %1 » : écriture refusée").arg(path));
    }
}

void Table::deleteTable()
{
    // Closed before removal so the connection no longer points at the file.
    if (isOpen())
        close();
    const QString path = filePath();
    // A missing file is an error, not a no-op.
    if (!QFile::exists(path))
        throw EngineError(QStringLiteral("Table introuvable : « %1 »").arg(path));
    if (!QFile::remove(path))
        throw EngineError(QStringLiteral("Impossible de supprimer la table « %1 »").arg(path));
    // Side files go only once the main file has been removed.
    supprimeFichiersAnnexes(path);
}

void Table::emptyTable()
{
    // Refused while a record is being edited or inserted.
    checkBrowseModeIfOpen();
    withConnection([&](Connection& c) { c.exec(QStringLiteral("DELETE FROM donnees")); },
                   QStringLiteral("Impossible de vider la table"));
    // Every row is gone, so there is no current record and the loaded row list no longer holds.
    if (isOpen()) {
        m_currentRowid = -1;
        invalidateRows();
    }
}

void Table::addTextColumn(const QString& name, int size)
{
    checkBrowseModeIfOpen();
    // ALTER TABLE appends the column after all others, so existing column numbers stay valid.
    withConnection(
        [&](Connection& c) {
            c.exec(QStringLiteral("ALTER TABLE donnees ADD COLUMN %1 CHAR(%2)")
                       .arg(quoteIdentifier(name))
                       .arg(size));
        },
        QStringLiteral("Impossible d'ajouter le champ « %1 »").arg(name));
    if (isOpen()) {
        // Prepared statements were made before the column was added, SELECT * among them, so they
        // are finalized before the schema is reloaded.
        finalizeStatements(m_statements);
        loadSchema();
        m_bufferLoaded = false;
        signalRowsReset();
        signalCurrentChanged();
    }
}

void Table::addIndex(const IndexDef& index)
{
    checkBrowseModeIfOpen();
    withConnection(
        [&](Connection& c) {
            // IF NOT EXISTS makes a second call with the same name do nothing, even when its
            // fields differ.
            c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON donnees (%2)")
                       .arg(quoteIdentifier(index.name), indexTerms(index)));
        },
        QStringLiteral("Impossible d'ajouter l'index « %1 »").arg(index.name));
    if (isOpen()) {
        // The new index must appear in m_indexes, which affectsRows reads.
        finalizeStatements(m_statements);
        loadSchema();
    }
}

void Table::loadSchema()
{
    applySchema(readSchema(m_db, filePath()));
}

void Table::applySchema(const Schema& schema)
{
    m_columns.clear();
    m_columnByName.clear();
    m_champsRecents = {};
    m_autoIncColumn = -1;
    for (const FieldDef& f : schema.fields) {
        // Each column is found under its exact name and its lower-case name: NomProduit at
        // position 0 is reached by both NomProduit and nomproduit.
        m_columnByName.insert(f.name, m_columns.size());
        m_columnByName.insert(f.name.toLower(), m_columns.size());
        // Keeps the position of the last AutoIncrement field, or -1 when there is none; setValue
        // refuses writes to it.
        if (f.type == FieldType::AutoIncrement)
            m_autoIncColumn = m_columns.size();
        m_columns.append(f);
    }
    m_indexes = schema.indexes;
    m_filterTerms.reset();
    m_wantedColumns.clear();
    m_aheadStart = -1;
    fermeFlux();
    m_bufferLoaded = false;
}

int Table::userVersion() const
{
    int version = 0;
    // const_cast because withConnection is not const; when no row comes back the result stays 0.
    const_cast<Table*>(this)->withConnection(
        [&](Connection& c) {
            Statement st(c.handle(), QStringLiteral("PRAGMA user_version"));
            if (st.step())
                version = int(st.integer(0));
        },
        QStringLiteral("Impossible de lire le repère de la table"));
    return version;
}

void Table::setUserVersion(int version)
{
    checkBrowseModeIfOpen();
    withConnection([&](Connection& c) { c.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)); },
                   QStringLiteral("Impossible d'écrire le repère de la table"));
}

QList<FieldDef> Table::fields() const
{
    // Open tables answer from the schema stored by applySchema; a closed table is read from its
    // file on every call.
    if (isOpen())
        return m_columns;
    QList<FieldDef> result;
    const_cast<Table*>(this)->withConnection(
        [&](Connection& c) { result = readSchema(c.handle(), filePath()).fields; },
        QStringLiteral("Impossible de lire la structure de la table"));
    return result;
}

QList<IndexDef> Table::indexes() const
{
    if (isOpen())
        return m_indexes;
    QList<IndexDef> result;
    const_cast<Table*>(this)->withConnection(
        [&](Connection& c) { result = readSchema(c.handle(), filePath()).indexes; },
        QStringLiteral("Impossible de lire la structure de la table"));
    return result;
}

bool Table::hasField(const QString& name) const
{
    // Open tables use the lower-case key that applySchema stores; the closed path compares without
    // case, so both answers agree.
    if (isOpen())
        return m_columnByName.contains(name.toLower());
    const QList<FieldDef> list = fields();
    return std::any_of(list.begin(), list.end(),
                       [&](const FieldDef& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
}
