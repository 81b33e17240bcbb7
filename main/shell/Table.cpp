/*
 * Implements a record cursor over a SQLite file whose rows live in the `donnees` table. It opens
 * the file, keeps a list of rowids in the current order (index, filter and contains search), and
 * moves a current record over that list. The list is read lazily, in doubling windows when there
 * is no WHERE clause; m_rowsStale, m_rowsPartial and m_posUnknown record how much of it is known
 * and whether the cursor's place in it is known. Queries go through a per-table cache of prepared
 * statements keyed by SQL text. Transactions nest through a depth counter, and SignalHold defers
 * rowsReset and currentChanged until the last hold ends.
 */
#include "main/shell/Table.h"

#include "main/shell/FilterExpression.h"
#include "main/shell/OuverturesAnticipees.h"
#include "main/shell/SqliteSupport.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

using namespace sqlitesupport;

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
    // fermeFlux runs while the connection is still open; the closing flag tells whether this table
    // switched the file to write-ahead logging.
    fermeFlux();
    if (m_db)
        closeConnection(m_db, m_statements, m_writeAheadLog);
}

void Table::setTableName(const QString& name)
{
    // While open, filePath must keep naming the file behind m_db, so the name is frozen.
    if (isOpen())
        throw EngineError(
            QStringLiteral("Impossible de renommer la table « %1 » : elle est ouverte").arg(m_tableName));
    // Backslashes become slashes, e.g. "data\clients" gives "data/clients", so QFileInfo and QDir
    // see the directory part.
    m_tableName = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void Table::setTableType(TableType type)
{
    m_tableType = type;
}

QString Table::filePath() const
{
    QString path = m_tableName;
    // Only a name without a suffix gets one: "clients" becomes "clients.dbf" for a DBase table,
    // "clients.db" otherwise; "clients.old" is kept. The result is absolute against the current
    // directory.
    if (QFileInfo(path).suffix().isEmpty())
        path += m_tableType == TableType::DBase ? QStringLiteral(".dbf") : QStringLiteral(".db");
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool Table::exists() const
{
    // An empty name answers false without touching the disk.
    return !m_tableName.isEmpty() && QFileInfo(filePath()).isFile();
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
        // A writable open may take over a connection opened ahead of time for this path, with its
        // schema already read; a read-only open always opens its own read-only connection.
        std::optional<OuverturesAnticipees::Connexion> prete =
            m_readOnly ? std::nullopt : OuverturesAnticipees::reprend(path);
        m_db =
            prete ? prete->db : openConnection(path, m_readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite);
        // Structure et première ligne lues en une seule lecture du fichier : un verrou et une
        // recherche de journal à rejouer, au lieu d'un par requête.
        cached(QStringLiteral("BEGIN")).run();
        if (prete)
            applySchema(prete->schema);
        else
            loadSchema();
    } catch (const EngineError& e) {
        // Any statements cached so far are finalized with the connection, and m_db is cleared so
        // the table is left without a connection.
        if (m_db)
            closeConnection(m_db, m_statements);
        m_db = nullptr;
        throw EngineError(QStringLiteral("Impossible d'ouvrir la table « %1 » : %2").arg(path, e.message()));
    }
    // Rows stale and count unknown, so positionOnFirst uses its single LIMIT 1 query inside the
    // BEGIN above.
    m_state = State::Browse;
    m_rows.clear();
    m_rowsStale = true;
    m_rowCount = -1;
    m_posUnknown = false;
    try {
        // If positioning or COMMIT fails, close() drops the connection and resets every cursor
        // field before rethrowing.
        positionOnFirst();
        cached(QStringLiteral("COMMIT")).run();
    } catch (...) {
        close();
        throw;
    }
    signalRowsReset();
    signalCurrentChanged();
}

void Table::close()
{
    if (!isOpen())
        return;
    fermeFlux();
    closeConnection(m_db, m_statements, m_writeAheadLog);
    m_db = nullptr;
    // Reset so the next open switches the file to write-ahead logging again on its first write.
    m_writeAheadLog = false;
    m_state = State::Inactive;
    // A Transaction still alive now finds the table closed and its destructor does nothing.
    m_transactionDepth = 0;
    m_rows.clear();
    m_rowsStale = true;
    m_posUnknown = false;
    m_pos = -1;
    m_currentRowid = -1;
    m_buffer.clear();
    m_bufferLoaded = false;
    m_modified = false;
    m_pendingReset = false;
    signalRowsReset();
    signalCurrentChanged();
}

// ------------------------------------------------------------------- ordre

void Table::setIndexName(const QString& name)
{
    // The name is checked before leaving edit mode, so an unknown index leaves the edit untouched;
    // an empty name means the default order.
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
    // Primary indexes are never returned, so a primary key cannot be chosen by name; orderClause
    // uses it only as the default.
    for (const IndexDef& idx : m_indexes)
        if (!idx.primary && idx.name.compare(name, Qt::CaseInsensitive) == 0)
            return &idx;
    return nullptr;
}

// La dernière ligne de l'ordre courant, sans filtre ni recherche : l'ordre inverse, LIMIT 1.
qint64 Table::derniereLigne() const
{
    // Stays -1 when the table has no row.
    qint64 rowid = -1;
    try {
        Statement& st = cached(QStringLiteral("SELECT rowid FROM donnees ORDER BY ") + orderClause(true) +
                               QStringLiteral(" LIMIT 1"));
        if (st.step())
            rowid = st.integer(0);
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Lecture de la table « %1 » impossible : %2").arg(filePath(), e.message()));
    }
    return rowid;
}

// Example: a case-insensitive ascending index on (nom, prenom) gives "nom COLLATE SANSCASSE,
// prenom COLLATE SANSCASSE, rowid" with quoted names; inverse adds DESC to each term, or removes
// it for a descending index. The final rowid makes the order total, so LIMIT 1 and positions are
// repeatable.
QString Table::orderClause(bool inverse) const
{
    const IndexDef* idx = nullptr;
    if (!m_indexName.isEmpty()) {
        idx = findIndex(m_indexName);
        // The index may have been named while the table was closed; it is only checked here, when
        // the order is used.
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
            if (idx->descending != inverse)
                term += QStringLiteral(" DESC");
            terms << term;
        }
    }
    terms << (inverse ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return terms.join(QStringLiteral(", "));
}

// ------------------------------------------------------------------ filtre

void Table::setFilter(const QString& filter)
{
    // Setting the same text does nothing, not even leaving edit mode; the parsed terms are dropped
    // and rebuilt lazily by whereClause.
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
    // An empty text clears the field too, so it adds no WHERE term.
    m_searchField = text.isEmpty() ? QString() : field;
    m_searchText = text;
    if (isOpen())
        refreshRows();
}

// Placeholders are numbered by their place in params, so callers append their own values
// afterwards with the next numbers. Example: a filter binding two values makes the search
// "CONTIENT(col, ?3)". Parsed filter terms are kept in m_filterTerms until the filter text
// changes.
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
        // Upper-cased here because CONTIENT compares against an already upper-cased search text.
        params << m_searchText.toUpper();
        parts << QStringLiteral("%1(%2, ?%3)")
                     .arg(QLatin1String(kContainsFunction), quoteIdentifier(m_columns[col].name))
                     .arg(params.size());
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QList<FilterTerm> Table::parseFilter(const QString& text) const
{
    try {
        // Parse errors are rethrown with the file path in front.
        return FilterExpression::parse(text, m_columns);
    } catch (const EngineError& e) {
        throw EngineError(QStringLiteral("Filtre incorrect sur « %1 » : %2").arg(filePath(), e.message()));
    }
}

// ------------------------------------------------------- lignes et curseur

// Nouvel ordre, filtre ou recherche : les lignes seront relues à la demande, par fenêtres. Si
// l'enregistrement courant reste visible, il le reste sans qu'on cherche encore sa position.
void Table::refreshRows()
{
    // If the current record still passes, it stays current with its position left unknown and
    // nothing is read now; otherwise every row is read and placeCurrent picks a record.
    m_rowsStale = true;
    if (m_currentRowid >= 0 && currentIsVisible())
        m_posUnknown = true;
    else
        ensureRows();
    m_bof = true;
    m_eof = m_currentRowid < 0;
    m_bufferLoaded = false;
    signalRowsReset();
    signalCurrentChanged();
}

void Table::invalidateRows()
{
    m_rowsStale = true;
    // Inside a transaction the signal waits for the outermost commit; a rollback signals anyway.
    if (m_transactionDepth > 0) {
        m_pendingReset = true;
        return;
    }
    signalRowsReset();
}

bool Table::hasWhereClause() const
{
    return (m_filtered && !m_filter.trimmed().isEmpty()) || !m_searchField.isEmpty();
}

// Les `limit` premières lignes de l'ordre courant (toutes si `limit` est négatif).
void Table::reloadRows(qint64 limit) const
{
    // The LIMIT value is appended last, after any WHERE values, so its number follows theirs.
    QVariantList params;
    QString sql = QStringLiteral("SELECT rowid FROM donnees") + whereClause(params) +
                  QStringLiteral(" ORDER BY ") + orderClause();
    if (limit >= 0) {
        params << limit;
        sql += QStringLiteral(" LIMIT ?%1").arg(params.size());
    }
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
    // Exactly `limit` rows may hide more: with limit 512 and a 512-row table the list stays
    // partial until the next, larger read returns fewer rows than asked.
    m_rowsPartial = limit >= 0 && qint64(rows.size()) == limit;
    m_rows = std::move(rows);
    m_rowsStale = false;
}

// Place le curseur dans les lignes lues : sur l'enregistrement courant s'il y figure ; sinon,
// quand toutes les lignes sont lues, à la même position qu'avant (bornée).
void Table::placeCurrent() const
{
    // Linear search in the rows read so far.
    if (m_currentRowid >= 0) {
        const auto it = std::find(m_rows.begin(), m_rows.end(), m_currentRowid);
        if (it != m_rows.end()) {
            m_pos = int(it - m_rows.begin());
            m_posUnknown = false;
            return;
        }
        // In a partial list a visible record may lie beyond the window, so its position stays
        // unknown rather than forcing a full read; a record no longer visible makes everything be
        // read and falls through.
        if (m_rowsPartial) {
            if (currentIsVisible()) {
                m_posUnknown = true;
                return;
            }
            reloadRows(-1);
        }
    }
    const int previous = m_pos;
    m_pos = -1;
    m_posUnknown = false;
    if (!m_rows.empty()) {
        // Keeps the old position within the new bounds: previous 7 with 5 rows gives 4, and that
        // row becomes current.
        m_pos = std::clamp(previous, 0, int(m_rows.size()) - 1);
        m_currentRowid = m_rows[size_t(m_pos)];
        m_bufferLoaded = false;
    }
    if (m_rows.empty())
        m_currentRowid = -1;
}

// Toutes les lignes, et la position du curseur parmi elles.
void Table::ensureRows() const
{
    // A stale or partial list is reread in full; a complete one only needs the cursor placed when
    // its position is unknown.
    if (m_rowsStale || m_rowsPartial)
        reloadRows(-1);
    else if (!m_posUnknown)
        return;
    placeCurrent();
}

// Au moins les lignes jusqu'à `row` : une liste ne lit que ce qu'elle montre. Les fenêtres
// doublent à chaque extension, si bien qu'un parcours complet reste linéaire. Avec un filtre ou
// une recherche, le compte des lignes oblige de toute façon à tout parcourir : une seule lecture.
void Table::ensureRowsUpTo(int row) const
{
    constexpr qint64 kFenetre = 512;
    if (!m_rowsStale && (!m_rowsPartial || row < int(m_rows.size())))
        return;
    if (hasWhereClause()) {
        ensureRows();
        return;
    }
    // Example: 512 rows read and row 600 asked gives max(601, 1024, 512) = 1024; a stale list
    // starts again from 0, so at least 512.
    const qint64 dejaLues = m_rowsStale ? 0 : qint64(m_rows.size());
    reloadRows(std::max({qint64(row) + 1, 2 * dejaLues, kFenetre}));
    placeCurrent();
}

// L'enregistrement courant passe-t-il encore le filtre et la recherche ?
bool Table::currentIsVisible() const
{
    QVariantList params;
    const QString where = whereClause(params);
    // The rowid comes after the WHERE values, so the SQL text and its cached statement stay the
    // same for every record.
    params << m_currentRowid;
    const QString sql = QStringLiteral("SELECT 1 FROM donnees") + where +
                        (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                        QStringLiteral("rowid = ?%1").arg(params.size());
    try {
        Statement& st = cached(sql);
        st.bind(params);
        const bool visible = st.step();
        st.reset();
        return visible;
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Lecture de la table « %1 » impossible : %2").arg(filePath(), e.message()));
    }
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
    // An edited record is posted and an untouched one cancelled, so moving or changing the order
    // saves changes implicitly.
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
    m_posUnknown = false;
    // pos must index m_rows; -1 leaves no current record.
    m_currentRowid = pos < 0 ? -1 : m_rows[size_t(pos)];
    m_bufferLoaded = false;
    signalCurrentChanged();
}

void Table::first()
{
    checkBrowseMode();
    // Une passe commence : elle dira elle-même quels champs elle lit.
    m_wantedColumns.clear();
    positionOnFirst();
    signalCurrentChanged();
}

// Le premier de l'ordre courant ; quand les lignes sont à relire, une requête LIMIT 1 suffit
// (ouverture d'une grande table).
void Table::positionOnFirst()
{
    // The list stays stale: the first row of the order is position 0 whatever follows it, so
    // nothing else need be read.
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
        m_posUnknown = false;
    } else {
        m_pos = m_rows.empty() ? -1 : 0;
        m_currentRowid = m_pos < 0 ? -1 : m_rows[0];
        m_posUnknown = false;
    }
    m_bof = true;
    m_eof = m_currentRowid < 0;
    m_bufferLoaded = false;
}

void Table::last()
{
    checkBrowseMode();
    // The last position needs the whole list; on an empty one pos becomes -1 with bof and eof both
    // true.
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
    // At the end the cursor stays and only eof is raised; bof was cleared above.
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
    // A negative row still reads the first window, then is refused below.
    ensureRowsUpTo(std::max(row, 0));
    if (row < 0 || row >= int(m_rows.size()))
        throw EngineError(QStringLiteral("Ligne %1 hors de la table « %2 »").arg(row).arg(filePath()));
    m_bof = m_eof = false;
    moveToPosition(row);
}

bool Table::eof() const
{
    if (!isOpen())
        return true;
    // While the list is stale, emptiness is judged from the current rowid, which positionOnFirst
    // set.
    return m_eof || (m_rowsStale ? m_currentRowid < 0 : m_rows.empty());
}

bool Table::bof() const
{
    if (!isOpen())
        return true;
    return m_bof || (m_rowsStale ? m_currentRowid < 0 : m_rows.empty());
}

// Sans filtre ni recherche, le compte vient de SQLite sans lire les lignes ; sinon il faut de
// toute façon les parcourir toutes.
int Table::recordCount() const
{
    requireOpen();
    // Without a WHERE clause the first window is read; if it holds every row its size is the
    // count, otherwise count(*) is asked once and kept until versionDonnees returns another value.
    if (!hasWhereClause()) {
        ensureRowsUpTo(0);
        if (m_rowsPartial) {
            const quint64 version = versionDonnees();
            if (m_rowCount < 0 || m_rowCountVersion != version) {
                try {
                    Statement& st = cached(QStringLiteral("SELECT count(*) FROM donnees"));
                    st.step();
                    m_rowCount = int(st.integer(0));
                    m_rowCountVersion = version;
                    st.reset();
                } catch (const EngineError& e) {
                    throw EngineError(QStringLiteral("Lecture de la table « %1 » impossible : %2")
                                          .arg(filePath(), e.message()));
                }
            }
            return m_rowCount;
        }
    }
    ensureRows();
    return int(m_rows.size());
}

// Sans filtre ni recherche, la première ligne suffit à le savoir.
bool Table::isEmpty() const
{
    // With a WHERE clause every row is read to count them; without one a first window is enough.
    requireOpen();
    if (hasWhereClause())
        return recordCount() == 0;
    ensureRowsUpTo(0);
    return m_rows.empty();
}

// La position se cherche d'abord dans les lignes déjà lues.
int Table::recNo() const
{
    requireOpen();
    // A first window is read, then the cursor is sought in it; only a record beyond it forces
    // reading every row.
    ensureRowsUpTo(0);
    if (m_posUnknown)
        placeCurrent();
    if (m_posUnknown)
        ensureRows();
    return m_pos;
}

bool Table::locate(const QString& field, const QVariant& value, LocateOptions options)
{
    // A pending edit is posted or cancelled first; when nothing is found, false is returned with
    // the cursor left where it was.
    checkBrowseMode();
    const int col = columnOf(field);
    const FieldDef& def = m_columns[col];
    const bool text = def.type == FieldType::String || def.type == FieldType::Memo;

    QVariantList params;
    const QString where = whereClause(params);
    QString sql = QStringLiteral("SELECT rowid FROM donnees") + where +
                  (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "));
    QString lhs = quoteIdentifier(def.name);
    // A null value, or one convertIn turns into null, searches with IS NULL.
    QVariant key = value.isNull() ? QVariant() : convertIn(col, value);
    if (key.isNull()) {
        sql += lhs + QStringLiteral(" IS NULL");
    } else {
        // With partialKey a text field compares only its first characters: key "Dup" matches
        // "Dupont" through substr(field, 1, 3).
        if (text && options.partialKey)
            lhs = QStringLiteral("substr(%1, 1, %2)").arg(lhs).arg(key.toString().size());
        if (text && options.caseInsensitive)
            lhs += QStringLiteral(" COLLATE ") + QLatin1String(kCaseInsensitiveCollation);
        params << key;
        sql += QStringLiteral("%1 = ?%2").arg(lhs).arg(params.size());
    }
    // Le premier trouvé dans l'ordre courant ; sa position ne sera cherchée que si on la demande.
    sql += QStringLiteral(" ORDER BY ") + orderClause() + QStringLiteral(" LIMIT 1");
    qint64 found = -1;
    try {
        Statement& st = cached(sql);
        st.bind(params);
        if (st.step())
            found = st.integer(0);
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Recherche impossible dans « %1 » : %2").arg(filePath(), e.message()));
    }
    if (found < 0)
        return false;
    m_currentRowid = found;
    m_posUnknown = true;
    // Only a complete list lets the position be found now without another query.
    if (!m_rowsStale && !m_rowsPartial)
        placeCurrent();
    m_bof = m_eof = false;
    m_bufferLoaded = false;
    signalCurrentChanged();
    return true;
}

// ------------------------------------------------------------ transactions

Table::Transaction::Transaction(Table& table)
    : m_table(table)
{
    m_table.requireOpen();
    // prepareWrite runs before BEGIN because the journal mode is changed outside any transaction;
    // it does nothing once the depth is above zero.
    m_table.prepareWrite();
    // Only the outermost transaction issues BEGIN IMMEDIATE, which takes the write lock at once;
    // on failure the depth goes back to zero.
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
    // An uncommitted inner transaction only lowers the depth and leaves the rollback to the
    // outermost one, which undoes everything and rereads rows and buffer.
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
        m_table.signalRowsReset();
        m_table.signalCurrentChanged();
    }
}

void Table::Transaction::commit()
{
    if (m_done)
        return;
    // Only depth 1 issues COMMIT. If it throws, m_done stays false and the depth unchanged, so the
    // destructor rolls back.
    if (m_table.m_transactionDepth == 1) {
        try {
            m_table.cached(QStringLiteral("COMMIT")).run();
        } catch (const EngineError& e) {
            throw EngineError(
                QStringLiteral("Écriture impossible dans « %1 » : %2").arg(m_table.filePath(), e.message()));
        }
    }
    m_done = true;
    // A reset deferred by invalidateRows is emitted once the outermost transaction ends.
    if (--m_table.m_transactionDepth == 0 && m_table.m_pendingReset) {
        m_table.m_pendingReset = false;
        m_table.signalRowsReset();
    }
}

// Le journal anticipé n'est mis en place qu'à la première écriture : ouvrir une table pour la
// lire (une copie de sauvegarde, une table restaurée) ne change pas son fichier.
void Table::prepareWrite()
{
    // Une passe lue d'un trait tiendrait le fichier verrouillé contre cette écriture.
    fermeTousLesFlux();
    // The switch happens once per open, and never inside a transaction.
    if (m_writeAheadLog || m_transactionDepth > 0)
        return;
    passeEnJournalAnticipe(m_db);
    m_writeAheadLog = true;
}

// ----------------------------------------------------------------- signaux

void Table::signalRowsReset()
{
    // While a hold is active the signal is only noted, and replayed by releaseSignals.
    if (m_signalHolds > 0)
        m_heldRowsReset = true;
    else
        emit rowsReset();
}

void Table::signalCurrentChanged()
{
    if (m_signalHolds > 0)
        m_heldCurrentChanged = true;
    else
        emit currentChanged();
}

void Table::releaseSignals()
{
    // Only the last hold released emits anything.
    if (--m_signalHolds > 0)
        return;
    const bool rows = std::exchange(m_heldRowsReset, false);
    const bool current = std::exchange(m_heldCurrentChanged, false);
    // Les contrôles se relisent sur l'état final : lignes d'abord, puis enregistrement courant.
    if (rows)
        emit rowsReset();
    // currentChanged also follows every rowsReset, even when no current change was held, so views
    // reread the current record from the new rows.
    if (rows || current)
        emit currentChanged();
}

Table::SignalHold::SignalHold(Table& table)
    : SignalHold({&table})
{
}

Table::SignalHold::SignalHold(std::initializer_list<Table*> tables)
{
    for (Table* table : tables) {
        ++table->m_signalHolds;
        // Kept as QPointer, so a table destroyed before the hold ends is skipped by the
        // destructor.
        m_tables.append(table);
    }
}

Table::SignalHold::~SignalHold()
{
    for (const QPointer<Table>& table : std::as_const(m_tables))
        if (table)
            table->releaseSignals();
}

// --------------------------------------------------------------- connexions

Statement& Table::cached(const QString& sql) const
{
    // Statements are keyed by their exact SQL text with values bound, so each query shape is
    // prepared once per connection; the returned reference stays valid while the map holds it,
    // until closeConnection finalizes the cache.
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<Statement>(m_db, sql)).first;
    return *it->second;
}

void Table::withConnection(const std::function<void(Connection&)>& work, const QString& context)
{
    // fermeTousLesFlux runs before work gets the connection.
    fermeTousLesFlux();
    try {
        // An open table lends its own connection; a closed one opens the file just for this work
        // with the table's read-only setting, and errors are prefixed with the caller's context.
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
