#include "main/shell/Table.h"

#include "main/shell/FilterExpression.h"
#include "main/shell/SqliteSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>
#include <unistd.h>

using namespace sqlitesupport;

namespace {

const QString kInnerTable = QStringLiteral("donnees");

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
    const QString upper = declared.toUpper();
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
    return f;
}

struct Schema
{
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

Schema readSchema(sqlite3* db, const QString& path)
{
    Schema schema;
    QString tableSql;
    {
        Statement st(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1"));
        st.bind({kInnerTable});
        if (!st.step())
            throw EngineError(QStringLiteral("La table « %1 » ne contient pas de données Kalvo").arg(path));
        tableSql = st.text(0);
    }
    const bool hasAutoInc = tableSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    {
        Statement st(db, QStringLiteral("PRAGMA table_info(\"donnees\")"));
        while (st.step()) {
            const QString declared = st.text(2);
            const bool autoInc = hasAutoInc && st.integer(5) == 1 &&
                                 declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            schema.fields.append(fieldFromDeclared(st.text(1), declared, autoInc));
        }
    }
    // Index dans l'ordre de leur création ; l'index primaire est celui de la contrainte.
    Statement list(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND "
                                      "tbl_name=?1 ORDER BY rowid"));
    list.bind({kInnerTable});
    while (list.step()) {
        IndexDef def;
        const QString name = list.text(0);
        def.primary = name.startsWith(QLatin1String("sqlite_autoindex_"));
        if (!def.primary)
            def.name = name;
        Statement info(db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteIdentifier(name)));
        while (info.step()) {
            if (info.integer(5) == 0)
                continue;
            def.fields.append(info.text(2));
            def.descending = def.descending || info.integer(3) == 1;
            def.caseInsensitive =
                def.caseInsensitive || info.text(4) == QLatin1String(kCaseInsensitiveCollation);
        }
        if (def.primary)
            schema.indexes.prepend(def);
        else
            schema.indexes.append(def);
    }
    return schema;
}

QString displayNumber(double v)
{
    return QLocale(QLocale::French, QLocale::France).toString(v, 'f', 2);
}

} // namespace

// ---------------------------------------------------------------------------

Table::Table(QObject* parent)
    : QObject(parent)
{
}

Table::Table(const QString& tableName, QObject* parent)
    : QObject(parent)
{
    setTableName(tableName);
}

Table::~Table()
{
    if (m_db)
        closeConnection(m_db, m_statements);
}

void Table::setTableName(const QString& name)
{
    if (isOpen())
        throw EngineError(
            QStringLiteral("Impossible de renommer la table « %1 » : elle est ouverte").arg(m_tableName));
    m_tableName = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void Table::setTableType(TableType type)
{
    m_tableType = type;
}

QString Table::filePath() const
{
    QString path = m_tableName;
    if (QFileInfo(path).suffix().isEmpty())
        path += m_tableType == TableType::DBase ? QStringLiteral(".dbf") : QStringLiteral(".db");
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool Table::exists() const
{
    return !m_tableName.isEmpty() && QFileInfo(filePath()).isFile();
}

// ----------------------------------------------------------------- fichier

void Table::createTable(const QList<FieldDef>& fields, const QList<IndexDef>& indexes)
{
    if (isOpen())
        close();
    const QString path = filePath();
    if (fields.isEmpty())
        throw EngineError(QStringLiteral("Impossible de créer la table « %1 » : aucun champ").arg(path));

    QStringList columns;
    bool hasAutoInc = false;
    for (const FieldDef& f : fields) {
        columns << quoteIdentifier(f.name) + QLatin1Char(' ') + typeSql(f);
        hasAutoInc = hasAutoInc || f.type == FieldType::AutoIncrement;
    }
    QStringList statements;
    for (const IndexDef& idx : indexes) {
        QStringList terms;
        for (const QString& field : idx.fields) {
            QString term = quoteIdentifier(field);
            if (idx.caseInsensitive)
                term += QStringLiteral(" COLLATE ") + QLatin1String(kCaseInsensitiveCollation);
            if (idx.descending)
                term += QStringLiteral(" DESC");
            terms << term;
        }
        if (idx.primary) {
            // Une table à auto-incrément a celui-ci pour rowid : sa clé devient une contrainte UNIQUE.
            columns << (hasAutoInc ? QStringLiteral("UNIQUE (") : QStringLiteral("PRIMARY KEY (")) +
                           terms.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else {
            statements << QStringLiteral("CREATE INDEX %1 ON donnees (%2)")
                              .arg(quoteIdentifier(idx.name), terms.join(QStringLiteral(", ")));
        }
    }
    statements.prepend(QStringLiteral("CREATE TABLE donnees (%1)").arg(columns.join(QStringLiteral(", "))));

    // Construite à côté puis mise en place d'un coup : un échec ne laisse rien à moitié écrit.
    const QString temp = path + QStringLiteral(".creation");
    QFile::remove(temp);
    try {
        // Le fichier n'est pas encore en place : une seule transaction sans journal, puis
        // une seule synchronisation avant de le mettre à sa place.
        Connection c(temp, OpenMode::Create);
        c.exec(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN; ") +
               statements.join(QStringLiteral("; ")) + QStringLiteral("; COMMIT"));
    } catch (const EngineError& e) {
        QFile::remove(temp);
        throw EngineError(QStringLiteral("Impossible de créer la table « %1 » : %2").arg(path, e.message()));
    }
    QFile written(temp);
    if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0) {
        QFile::remove(temp);
        throw EngineError(
            QStringLiteral("Impossible de créer la table « %1 » : %2").arg(path, written.errorString()));
    }
    written.close();
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw EngineError(QStringLiteral("Impossible de créer la table « %1 » : écriture refusée").arg(path));
    }
}

void Table::deleteTable()
{
    if (isOpen())
        close();
    const QString path = filePath();
    if (!QFile::exists(path))
        throw EngineError(QStringLiteral("Table introuvable : « %1 »").arg(path));
    if (!QFile::remove(path))
        throw EngineError(QStringLiteral("Impossible de supprimer la table « %1 »").arg(path));
    QFile::remove(path + QStringLiteral("-journal"));
}

void Table::emptyTable()
{
    checkBrowseModeIfOpen();
    withConnection([&](Connection& c) { c.exec(QStringLiteral("DELETE FROM donnees")); },
                   QStringLiteral("Impossible de vider la table"));
    if (isOpen()) {
        m_currentRowid = -1;
        invalidateRows();
    }
}

void Table::addTextColumn(const QString& name, int size)
{
    checkBrowseModeIfOpen();
    withConnection(
        [&](Connection& c) {
            c.exec(QStringLiteral("ALTER TABLE donnees ADD COLUMN %1 CHAR(%2)")
                       .arg(quoteIdentifier(name))
                       .arg(size));
        },
        QStringLiteral("Impossible d'ajouter le champ « %1 »").arg(name));
    if (isOpen()) {
        finalizeStatements(m_statements);
        loadSchema();
        m_bufferLoaded = false;
        emit rowsReset();
        emit currentChanged();
    }
}

// --------------------------------------------------------------- ouverture

void Table::open()
{
    if (isOpen())
        return;
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        throw EngineError(QStringLiteral("Table introuvable : « %1 »").arg(path));
    try {
        m_db = openConnection(path, m_readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite);
        loadSchema();
    } catch (const EngineError& e) {
        if (m_db)
            closeConnection(m_db, m_statements);
        m_db = nullptr;
        throw EngineError(QStringLiteral("Impossible d'ouvrir la table « %1 » : %2").arg(path, e.message()));
    }
    m_state = State::Browse;
    m_rows.clear();
    m_rowsStale = true;
    try {
        positionOnFirst();
    } catch (...) {
        close();
        throw;
    }
    emit rowsReset();
    emit currentChanged();
}

void Table::close()
{
    if (!isOpen())
        return;
    closeConnection(m_db, m_statements);
    m_db = nullptr;
    m_state = State::Inactive;
    m_transactionDepth = 0;
    m_rows.clear();
    m_rowsStale = true;
    m_pos = -1;
    m_currentRowid = -1;
    m_buffer.clear();
    m_bufferLoaded = false;
    m_modified = false;
    m_pendingReset = false;
    emit rowsReset();
    emit currentChanged();
}

void Table::loadSchema()
{
    const Schema schema = readSchema(m_db, filePath());
    m_columns.clear();
    m_columnByName.clear();
    m_autoIncColumn = -1;
    for (const FieldDef& f : schema.fields) {
        m_columnByName.insert(f.name.toLower(), m_columns.size());
        if (f.type == FieldType::AutoIncrement)
            m_autoIncColumn = m_columns.size();
        m_columns.append(f);
    }
    m_indexes = schema.indexes;
    m_filterTerms.reset();
}

QList<FieldDef> Table::fields() const
{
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
    if (isOpen())
        return m_columnByName.contains(name.toLower());
    const QList<FieldDef> list = fields();
    return std::any_of(list.begin(), list.end(),
                       [&](const FieldDef& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// ------------------------------------------------------------------- ordre

void Table::setIndexName(const QString& name)
{
    if (isOpen() && !name.isEmpty() && !findIndex(name))
        throw EngineError(
            QStringLiteral("Index « %1 » introuvable dans la table « %2 »").arg(name, filePath()));
    if (isOpen())
        checkBrowseMode();
    m_indexName = name;
    if (isOpen())
        refreshRows();
}

const IndexDef* Table::findIndex(const QString& name) const
{
    for (const IndexDef& idx : m_indexes)
        if (!idx.primary && idx.name.compare(name, Qt::CaseInsensitive) == 0)
            return &idx;
    return nullptr;
}

QString Table::orderClause() const
{
    const IndexDef* idx = nullptr;
    if (!m_indexName.isEmpty()) {
        idx = findIndex(m_indexName);
        if (!idx)
            throw EngineError(
                QStringLiteral("Index « %1 » introuvable dans la table « %2 »").arg(m_indexName, filePath()));
    } else if (!m_indexes.isEmpty() && m_indexes.first().primary) {
        idx = &m_indexes.first();
    }
    QStringList terms;
    if (idx) {
        for (const QString& field : idx->fields) {
            QString term = quoteIdentifier(field);
            if (idx->caseInsensitive)
                term += QStringLiteral(" COLLATE ") + QLatin1String(kCaseInsensitiveCollation);
            if (idx->descending)
                term += QStringLiteral(" DESC");
            terms << term;
        }
    }
    terms << QStringLiteral("rowid");
    return terms.join(QStringLiteral(", "));
}

// ------------------------------------------------------------------ filtre

void Table::setFilter(const QString& filter)
{
    if (m_filter == filter)
        return;
    if (isOpen())
        checkBrowseMode();
    m_filter = filter;
    m_filterTerms.reset();
    if (isOpen() && m_filtered)
        refreshRows();
}

void Table::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    if (isOpen())
        checkBrowseMode();
    m_filtered = on;
    if (isOpen())
        refreshRows();
}

void Table::setFilterCaseInsensitive(bool on)
{
    if (m_filterCaseInsensitive == on)
        return;
    m_filterCaseInsensitive = on;
    m_filterTerms.reset();
    if (isOpen() && m_filtered)
        refreshRows();
}

void Table::setContainsSearch(const QString& field, const QString& text)
{
    if (isOpen())
        checkBrowseMode();
    m_searchField = text.isEmpty() ? QString() : field;
    m_searchText = text;
    if (isOpen())
        refreshRows();
}

QString Table::whereClause(QVariantList& params) const
{
    QStringList parts;
    if (m_filtered && !m_filter.trimmed().isEmpty()) {
        if (!m_filterTerms)
            m_filterTerms = std::make_shared<const QList<FilterTerm>>(parseFilter(m_filter));
        parts << FilterExpression::toSql(*m_filterTerms, m_filterCaseInsensitive, params);
    }
    if (!m_searchField.isEmpty()) {
        const int col = columnOf(m_searchField);
        params << m_searchText.toUpper();
        parts << QStringLiteral("instr(%1(%2), ?%3) > 0")
                     .arg(QLatin1String(kUpperFunction), quoteIdentifier(m_columns[col].name))
                     .arg(params.size());
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QList<FilterTerm> Table::parseFilter(const QString& text) const
{
    try {
        return FilterExpression::parse(text, m_columns);
    } catch (const EngineError& e) {
        throw EngineError(QStringLiteral("Filtre incorrect sur « %1 » : %2").arg(filePath(), e.message()));
    }
}

// ------------------------------------------------------- lignes et curseur

void Table::refreshRows()
{
    m_rowsStale = true;
    ensureRows();
    if (m_pos < 0 && !m_rows.empty()) {
        m_pos = 0;
        m_currentRowid = m_rows[0];
    }
    m_bof = true;
    m_eof = m_rows.empty();
    m_bufferLoaded = false;
    emit rowsReset();
    emit currentChanged();
}

void Table::invalidateRows()
{
    m_rowsStale = true;
    if (m_transactionDepth > 0) {
        m_pendingReset = true;
        return;
    }
    emit rowsReset();
}

void Table::reloadRows() const
{
    QVariantList params;
    const QString sql = QStringLiteral("SELECT rowid FROM donnees") + whereClause(params) +
                        QStringLiteral(" ORDER BY ") + orderClause();
    std::vector<qint64> rows;
    try {
        Statement& st = cached(sql);
        st.bind(params);
        while (st.step())
            rows.push_back(st.integer(0));
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Lecture de la table « %1 » impossible : %2").arg(filePath(), e.message()));
    }
    m_rows = std::move(rows);
    m_rowsStale = false;
}

void Table::ensureRows() const
{
    if (!m_rowsStale)
        return;
    const int previous = m_pos;
    reloadRows();
    m_pos = -1;
    if (m_currentRowid >= 0) {
        const auto it = std::find(m_rows.begin(), m_rows.end(), m_currentRowid);
        if (it != m_rows.end())
            m_pos = int(it - m_rows.begin());
    }
    if (m_pos < 0 && !m_rows.empty()) {
        m_pos = std::clamp(previous, 0, int(m_rows.size()) - 1);
        m_currentRowid = m_rows[size_t(m_pos)];
        m_bufferLoaded = false;
    }
    if (m_rows.empty())
        m_currentRowid = -1;
}

void Table::requireOpen() const
{
    if (!isOpen())
        throw EngineError(
            QStringLiteral("Opération impossible : la table « %1 » est fermée").arg(filePath()));
}

void Table::checkBrowseMode()
{
    requireOpen();
    if (m_state == State::Edit || m_state == State::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void Table::checkBrowseModeIfOpen()
{
    if (isOpen())
        checkBrowseMode();
}

void Table::moveToPosition(int pos)
{
    m_pos = pos;
    m_currentRowid = pos < 0 ? -1 : m_rows[size_t(pos)];
    m_bufferLoaded = false;
    emit currentChanged();
}

void Table::first()
{
    checkBrowseMode();
    positionOnFirst();
    emit currentChanged();
}

// Le premier de l'ordre courant ; quand les lignes sont à relire, une requête LIMIT 1 suffit
// (ouverture d'une grande table).
void Table::positionOnFirst()
{
    if (m_rowsStale) {
        QVariantList params;
        const QString sql = QStringLiteral("SELECT rowid FROM donnees") + whereClause(params) +
                            QStringLiteral(" ORDER BY ") + orderClause() + QStringLiteral(" LIMIT 1");
        try {
            Statement& st = cached(sql);
            st.bind(params);
            m_currentRowid = st.step() ? st.integer(0) : -1;
            st.reset();
        } catch (const EngineError& e) {
            throw EngineError(
                QStringLiteral("Lecture de la table « %1 » impossible : %2").arg(filePath(), e.message()));
        }
        m_pos = m_currentRowid < 0 ? -1 : 0;
    } else {
        m_pos = m_rows.empty() ? -1 : 0;
        m_currentRowid = m_pos < 0 ? -1 : m_rows[0];
    }
    m_bof = true;
    m_eof = m_currentRowid < 0;
    m_bufferLoaded = false;
}

void Table::last()
{
    checkBrowseMode();
    ensureRows();
    m_eof = true;
    m_bof = m_rows.empty();
    moveToPosition(int(m_rows.size()) - 1);
}

void Table::next()
{
    checkBrowseMode();
    ensureRows();
    m_bof = false;
    if (m_pos + 1 < int(m_rows.size()))
        moveToPosition(m_pos + 1);
    else
        m_eof = true;
}

void Table::prior()
{
    checkBrowseMode();
    ensureRows();
    m_eof = false;
    if (m_pos > 0)
        moveToPosition(m_pos - 1);
    else
        m_bof = true;
}

void Table::moveTo(int row)
{
    checkBrowseMode();
    ensureRows();
    if (row < 0 || row >= int(m_rows.size()))
        throw EngineError(QStringLiteral("Ligne %1 hors de la table « %2 »").arg(row).arg(filePath()));
    m_bof = m_eof = false;
    moveToPosition(row);
}

bool Table::eof() const
{
    if (!isOpen())
        return true;
    return m_eof || (m_rowsStale ? m_currentRowid < 0 : m_rows.empty());
}

bool Table::bof() const
{
    if (!isOpen())
        return true;
    return m_bof || (m_rowsStale ? m_currentRowid < 0 : m_rows.empty());
}

int Table::recordCount() const
{
    requireOpen();
    ensureRows();
    return int(m_rows.size());
}

int Table::recNo() const
{
    requireOpen();
    ensureRows();
    return m_pos;
}

bool Table::locate(const QString& field, const QVariant& value, LocateOptions options)
{
    checkBrowseMode();
    ensureRows();
    const int col = columnOf(field);
    const FieldDef& def = m_columns[col];
    const bool text = def.type == FieldType::String || def.type == FieldType::Memo;

    QVariantList params;
    const QString where = whereClause(params);
    QString sql = QStringLiteral("SELECT rowid FROM donnees") + where +
                  (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "));
    QString lhs = quoteIdentifier(def.name);
    QVariant key = value.isNull() ? QVariant() : convertIn(col, value);
    if (key.isNull()) {
        sql += lhs + QStringLiteral(" IS NULL");
    } else {
        if (text && options.partialKey)
            lhs = QStringLiteral("substr(%1, 1, %2)").arg(lhs).arg(key.toString().size());
        if (text && options.caseInsensitive)
            lhs += QStringLiteral(" COLLATE ") + QLatin1String(kCaseInsensitiveCollation);
        params << key;
        sql += QStringLiteral("%1 = ?%2").arg(lhs).arg(params.size());
    }
    QSet<qint64> found;
    try {
        Statement& st = cached(sql);
        st.bind(params);
        while (st.step())
            found.insert(st.integer(0));
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Recherche impossible dans « %1 » : %2").arg(filePath(), e.message()));
    }
    if (found.isEmpty())
        return false;
    // Le premier trouvé dans l'ordre courant.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (found.contains(m_rows[i])) {
            m_bof = m_eof = false;
            moveToPosition(int(i));
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------------ champs

int Table::fieldIndex(const QString& field) const
{
    return m_columnByName.value(field.toLower(), -1);
}

int Table::fieldCount() const
{
    return int(m_columns.size());
}

int Table::columnOf(const QString& field) const
{
    requireOpen();
    const int col = fieldIndex(field);
    if (col < 0)
        throw EngineError(
            QStringLiteral("Champ « %1 » introuvable dans la table « %2 »").arg(field, filePath()));
    return col;
}

void Table::loadCurrent() const
{
    // Après une copie groupée ou un ajout, l'enregistrement courant est celui des lignes relues,
    // et son contenu a pu changer.
    if (m_rowsStale && m_state == State::Browse) {
        ensureRows();
        m_bufferLoaded = false;
    }
    if (m_bufferLoaded)
        return;
    m_buffer = m_currentRowid < 0 ? QVariantList(m_columns.size()) : readRecord(m_currentRowid);
    m_bufferLoaded = true;
}

QVariantList Table::readRecord(qint64 rowid) const
{
    QVariantList record(m_columns.size());
    try {
        Statement& st = cached(QStringLiteral("SELECT * FROM donnees WHERE rowid = ?1"));
        st.bind({rowid});
        if (st.step()) {
            for (int i = 0; i < m_columns.size(); ++i)
                record[i] = st.value(i, m_columns[i].type);
        }
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Lecture de la table « %1 » impossible : %2").arg(filePath(), e.message()));
    }
    return record;
}

QVariant Table::value(const QString& field) const
{
    const int col = columnOf(field);
    loadCurrent();
    return m_buffer[col];
}

QString Table::text(const QString& field) const
{
    const int col = columnOf(field);
    return formatValue(col, value(field));
}

QString Table::formatValue(int column, const QVariant& v) const
{
    if (v.isNull())
        return {};
    switch (m_columns[column].type) {
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Currency:
        return displayNumber(v.toDouble());
    case FieldType::Graphic:
        return {};
    default:
        return v.toString();
    }
}

QVariantList Table::recordAt(int row) const
{
    requireOpen();
    ensureRows();
    if (row < 0 || row >= int(m_rows.size()))
        return QVariantList(m_columns.size());
    if (row == m_pos && m_state == State::Edit) {
        loadCurrent();
        return m_buffer;
    }
    return readRecord(m_rows[size_t(row)]);
}

QVariant Table::valueAt(int row, int column) const
{
    return recordAt(row).value(column);
}

QVariant Table::convertIn(int column, const QVariant& value) const
{
    const FieldDef& def = m_columns[column];
    if (value.isNull())
        return {};
    const QLocale fr(QLocale::French, QLocale::France);
    auto bad = [&]() {
        return EngineError(QStringLiteral("« %1 » n'est pas une valeur valide pour le champ « %2 »")
                               .arg(value.toString(), def.name));
    };
    switch (def.type) {
    case FieldType::String: {
        const QString s = value.toString();
        if (s.isEmpty())
            return {};
        return def.size > 0 ? s.left(def.size) : s;
    }
    case FieldType::Memo: {
        const QString s = value.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Integer:
    case FieldType::AutoIncrement: {
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            const int n = fr.toInt(s, &ok);
            if (!ok)
                throw bad();
            return n;
        }
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw bad();
        return int(n);
    }
    case FieldType::Currency: {
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            double d = fr.toDouble(s, &ok);
            if (!ok)
                d = QLocale::c().toDouble(s, &ok);
            if (!ok)
                throw bad();
            return d;
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            throw bad();
        return d;
    }
    case FieldType::Date: {
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return value.toDate();
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return {};
        const QDate d = FilterExpression::parseDate(s);
        if (!d.isValid())
            throw bad();
        return d;
    }
    case FieldType::Graphic: {
        const QByteArray bytes = value.toByteArray();
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    }
    return value;
}

void Table::setValue(const QString& field, const QVariant& value)
{
    const int col = columnOf(field);
    if (m_state != State::Edit && m_state != State::Insert)
        throw EngineError(
            QStringLiteral("La table « %1 » n'est pas en mode édition ou insertion").arg(filePath()));
    if (col == m_autoIncColumn)
        throw EngineError(
            QStringLiteral("Le champ « %1 » ne peut pas être modifié").arg(m_columns[col].name));
    loadCurrent();
    m_buffer[col] = convertIn(col, value);
    m_changed[col] = true;
    m_modified = true;
    emit currentChanged();
}

void Table::clearValue(const QString& field)
{
    setValue(field, QVariant());
}

// ----------------------------------------------------------------- édition

void Table::requireWritable() const
{
    requireOpen();
    if (m_readOnly)
        throw EngineError(QStringLiteral("La table « %1 » est en lecture seule").arg(filePath()));
}

void Table::startInsert()
{
    requireWritable();
    checkBrowseMode();
    m_buffer = QVariantList(m_columns.size());
    m_bufferLoaded = true;
    m_changed = QList<bool>(m_columns.size(), false);
    m_modified = false;
    m_state = State::Insert;
    emit currentChanged();
}

void Table::insert()
{
    startInsert();
}

void Table::append()
{
    startInsert();
}

void Table::edit()
{
    requireWritable();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    ensureRows();
    if (m_rows.empty()) {
        startInsert();
        return;
    }
    loadCurrent();
    m_changed = QList<bool>(m_columns.size(), false);
    m_modified = false;
    m_state = State::Edit;
    emit currentChanged();
}

void Table::post()
{
    requireOpen();
    if (m_state != State::Edit && m_state != State::Insert)
        throw EngineError(
            QStringLiteral("La table « %1 » n'est pas en mode édition ou insertion").arg(filePath()));
    QStringList names;
    QVariantList params;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_changed[i])
            continue;
        names << quoteIdentifier(m_columns[i].name);
        params << m_buffer[i];
    }
    try {
        if (m_state == State::Insert) {
            QStringList marks;
            for (int i = 1; i <= params.size(); ++i)
                marks << QStringLiteral("?%1").arg(i);
            Statement& st = cached(names.isEmpty() ? QStringLiteral("INSERT INTO donnees DEFAULT VALUES")
                                                   : QStringLiteral("INSERT INTO donnees (%1) VALUES (%2)")
                                                         .arg(names.join(QStringLiteral(", ")),
                                                              marks.join(QStringLiteral(", "))));
            st.bind(params);
            st.step();
            st.reset();
            m_currentRowid = sqlite3_last_insert_rowid(m_db);
            m_bof = m_eof = false;
            m_state = State::Browse;
            m_modified = false;
            m_bufferLoaded = false;
            invalidateRows();
        } else {
            if (!names.isEmpty()) {
                QStringList sets;
                for (int i = 0; i < names.size(); ++i)
                    sets << QStringLiteral("%1 = ?%2").arg(names[i]).arg(i + 1);
                params << m_currentRowid;
                Statement& st = cached(QStringLiteral("UPDATE donnees SET %1 WHERE rowid = ?%2")
                                           .arg(sets.join(QStringLiteral(", ")))
                                           .arg(params.size()));
                st.bind(params);
                st.step();
                st.reset();
            }
            const bool reorder = affectsRows();
            m_state = State::Browse;
            m_modified = false;
            m_bufferLoaded = false;
            if (reorder)
                invalidateRows();
        }
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Enregistrement refusé dans « %1 » : %2").arg(filePath(), e.message()));
    }
    emit currentChanged();
}

// Une modification qui touche l'ordre, le filtre ou la recherche oblige à relire les lignes.
bool Table::affectsRows() const
{
    QSet<QString> watched;
    const IndexDef* idx =
        m_indexName.isEmpty()
            ? (!m_indexes.isEmpty() && m_indexes.first().primary ? &m_indexes.first() : nullptr)
            : findIndex(m_indexName);
    if (idx)
        for (const QString& f : idx->fields)
            watched.insert(f.toLower());
    if (m_filtered && m_filterTerms)
        for (const FilterTerm& t : *m_filterTerms)
            watched.insert(t.field.name.toLower());
    if (m_filtered && !m_filterTerms && !m_filter.trimmed().isEmpty())
        return true;
    if (!m_searchField.isEmpty())
        watched.insert(m_searchField.toLower());
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_changed[i] && watched.contains(m_columns[i].name.toLower()))
            return true;
    return false;
}

void Table::cancel()
{
    requireOpen();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_state = State::Browse;
    m_modified = false;
    m_bufferLoaded = false;
    emit currentChanged();
}

void Table::remove()
{
    requireWritable();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    ensureRows();
    if (m_pos < 0)
        throw EngineError(QStringLiteral("Aucun enregistrement à supprimer dans « %1 »").arg(filePath()));
    try {
        Statement& st = cached(QStringLiteral("DELETE FROM donnees WHERE rowid = ?1"));
        st.bind({m_currentRowid});
        st.step();
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Suppression refusée dans « %1 » : %2").arg(filePath(), e.message()));
    }
    m_rows.erase(m_rows.begin() + m_pos);
    if (m_pos >= int(m_rows.size()))
        m_pos = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    m_currentRowid = m_pos < 0 ? -1 : m_rows[size_t(m_pos)];
    m_bufferLoaded = false;
    if (m_transactionDepth > 0)
        m_pendingReset = true;
    else
        emit rowsReset();
    emit currentChanged();
}

// ------------------------------------------------------ opérations groupées

int Table::batchMove(Table& source, Table& destination, BatchMode mode, int count)
{
    const bool sourceWasOpen = source.isOpen();
    const bool destinationWasOpen = destination.isOpen();
    if (!sourceWasOpen)
        source.open();
    int copied = 0;
    try {
        source.checkBrowseMode();
        if (!destinationWasOpen)
            destination.open();
        destination.requireWritable();
        destination.checkBrowseMode();

        source.ensureRows();
        const int total = int(source.m_rows.size());
        const int from = count == 0 ? 0 : std::max(source.m_pos, 0);
        const int to = count == 0 ? total : std::min(total, from + count);

        // Correspondance des champs par nom ; l'auto-incrément de la destination reste le sien.
        QList<int> sourceCols;
        QStringList names;
        QStringList updates;
        for (int d = 0; d < destination.m_columns.size(); ++d) {
            if (d == destination.m_autoIncColumn)
                continue;
            const int s = source.fieldIndex(destination.m_columns[d].name);
            if (s < 0)
                continue;
            sourceCols << s;
            const QString name = quoteIdentifier(destination.m_columns[d].name);
            names << name;
            updates << QStringLiteral("%1 = excluded.%1").arg(name);
        }
        QStringList marks;
        for (int i = 1; i <= names.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        QString sql = QStringLiteral("INSERT INTO donnees (%1) VALUES (%2)")
                          .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        const IndexDef* primary = !destination.m_indexes.isEmpty() && destination.m_indexes.first().primary
                                      ? &destination.m_indexes.first()
                                      : nullptr;
        if (mode == BatchMode::AppendUpdate && primary) {
            QStringList keys;
            for (const QString& f : primary->fields)
                keys << quoteIdentifier(f);
            sql += QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2")
                       .arg(keys.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
        }

        Transaction transaction(destination);
        try {
            Statement& st = destination.cached(sql);
            for (int row = from; row < to; ++row) {
                const QVariantList record = source.readRecord(source.m_rows[size_t(row)]);
                QVariantList params;
                for (int s : sourceCols)
                    params << record[s];
                st.bind(params);
                st.step();
                st.reset();
                ++copied;
            }
        } catch (const EngineError& e) {
            throw EngineError(QStringLiteral("Copie de « %1 » vers « %2 » refusée : %3")
                                  .arg(source.filePath(), destination.filePath(), e.message()));
        }
        transaction.commit();
    } catch (...) {
        if (!sourceWasOpen)
            source.close();
        if (!destinationWasOpen)
            destination.close();
        throw;
    }
    if (!sourceWasOpen)
        source.close();
    if (!destinationWasOpen)
        destination.close();
    else
        destination.invalidateRows(); // relues à la demande : une copie par fiche reste rapide

    return copied;
}

QVariant Table::sum(const QString& field, const QString& condition) const
{
    QVariant result;
    const_cast<Table*>(this)->withConnection(
        [&](Connection& c) {
            // La structure est relue sur la connexion utilisée : la table peut être fermée.
            const QList<FieldDef> columns = isOpen() ? m_columns : readSchema(c.handle(), filePath()).fields;
            const auto found = std::find_if(columns.begin(), columns.end(), [&](const FieldDef& f) {
                return f.name.compare(field, Qt::CaseInsensitive) == 0;
            });
            if (found == columns.end())
                throw EngineError(QStringLiteral("Champ « %1 » introuvable").arg(field));
            QVariantList params;
            QString sql = QStringLiteral("SELECT sum(%1) FROM donnees").arg(quoteIdentifier(found->name));
            if (!condition.trimmed().isEmpty())
                sql += QStringLiteral(" WHERE ") +
                       FilterExpression::toSql(FilterExpression::parse(condition, columns),
                                               m_filterCaseInsensitive, params);
            Statement st(c.handle(), sql);
            st.bind(params);
            if (st.step() && !st.isNull(0))
                result = st.real(0);
        },
        QStringLiteral("Somme impossible sur « %1 »").arg(field));
    return result;
}

// ------------------------------------------------------------ transactions

Table::Transaction::Transaction(Table& table)
    : m_table(table)
{
    m_table.requireOpen();
    if (m_table.m_transactionDepth++ == 0) {
        try {
            m_table.cached(QStringLiteral("BEGIN IMMEDIATE")).run();
        } catch (const EngineError& e) {
            m_table.m_transactionDepth = 0;
            throw EngineError(
                QStringLiteral("Écriture impossible dans « %1 » : %2").arg(m_table.filePath(), e.message()));
        }
    }
}

Table::Transaction::~Transaction()
{
    if (m_done || !m_table.isOpen())
        return;
    if (--m_table.m_transactionDepth == 0) {
        try {
            m_table.cached(QStringLiteral("ROLLBACK")).run();
        } catch (const EngineError&) {
            // Rien de plus à défaire : SQLite a déjà annulé la transaction.
        }
        m_table.m_state = State::Browse;
        m_table.m_modified = false;
        m_table.m_bufferLoaded = false;
        m_table.m_rowsStale = true;
        m_table.m_pendingReset = false;
        emit m_table.rowsReset();
        emit m_table.currentChanged();
    }
}

void Table::Transaction::commit()
{
    if (m_done)
        return;
    if (m_table.m_transactionDepth == 1) {
        try {
            m_table.cached(QStringLiteral("COMMIT")).run();
        } catch (const EngineError& e) {
            throw EngineError(
                QStringLiteral("Écriture impossible dans « %1 » : %2").arg(m_table.filePath(), e.message()));
        }
    }
    m_done = true;
    if (--m_table.m_transactionDepth == 0 && m_table.m_pendingReset) {
        m_table.m_pendingReset = false;
        emit m_table.rowsReset();
    }
}

// --------------------------------------------------------------- connexions

Statement& Table::cached(const QString& sql) const
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<Statement>(m_db, sql)).first;
    return *it->second;
}

void Table::withConnection(const std::function<void(Connection&)>& work, const QString& context)
{
    try {
        if (isOpen()) {
            Connection borrowed(m_db);
            work(borrowed);
        } else {
            if (!exists())
                throw EngineError(QStringLiteral("Table introuvable : « %1 »").arg(filePath()));
            Connection own(filePath(), m_readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite);
            work(own);
        }
    } catch (const EngineError& e) {
        throw EngineError(context + QStringLiteral(" : ") + e.message());
    }
}
