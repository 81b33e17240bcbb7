/*
 * Reads and writes the field values of a Table's current record and of rows by position, and runs
 * the edit, insert, post, cancel and remove cycle. Reading goes from value through columnOf and
 * fieldIndex to loadCurrent, which either reads the whole record or calls readWantedColumns. That
 * method fills only the columns asked for since the last first(), from a read-ahead block of rows
 * or from a statement that follows the ordered query step by step. Writes go through setValue,
 * which converts with convertIn into m_buffer and marks m_changed, and post turns only the marked
 * columns into one INSERT or UPDATE. versionDonnees ties the read-ahead block and the stepping
 * statement to the data, so any write makes both be read again.
 */
#include "main/shell/FilterExpression.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/Table.h"

#include <QLocale>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <numeric>
#include <sqlite3.h>

using namespace sqlitesupport;

namespace {

QString displayNumber(double v)
{
    // French grouping and a decimal comma with two decimals: 12.5 gives 12,50.
    return QLocale(QLocale::French, QLocale::France).toString(v, 'f', 2);
}

} // namespace

// ------------------------------------------------------------------ champs

// Les noms demandés viennent presque toujours des mêmes chaînes (constantes des champs, liste
// d'une passe) : le cache en garde une copie partagée, si bien que le même texte à la même
// adresse est forcément le même nom, reconnu sans le hacher ni le comparer.
int Table::fieldIndex(const QString& field) const
{
    // The slot comes from the address of the string's characters, divided by 16, modulo the cache
    // size; a hit needs the same address and length, so no hash or character comparison runs.
    ChampRecent& recent = m_champsRecents[(quintptr(field.constData()) >> 4) % m_champsRecents.size()];
    if (recent.colonne >= 0 && recent.nom.constData() == field.constData() &&
        recent.nom.size() == field.size())
        return int(recent.colonne);
    const auto it = m_columnByName.constFind(field);
    // Exact name first, then the lower-case key applySchema stores; -1 when neither exists.
    const int colonne = it != m_columnByName.cend() ? *it : m_columnByName.value(field.toLower(), -1);
    // Only exact matches are cached, so a name in another case still resolves but always through
    // the hash lookup.
    if (colonne >= 0 && m_columns[colonne].name == field)
        recent = {field, colonne};
    return colonne;
}

int Table::fieldCount() const
{
    return int(m_columns.size());
}

int Table::columnOf(const QString& field) const
{
    requireOpen();
    // Unlike fieldIndex, an unknown name throws here instead of giving -1.
    const int col = fieldIndex(field);
    if (col < 0)
        throw EngineError(
            QStringLiteral("Champ « %1 » introuvable dans la table « %2 »").arg(field, filePath()));
    return col;
}

void Table::loadCurrent(int column) const
{
    // Après une copie groupée ou un ajout, l'enregistrement courant est celui des lignes relues,
    // et son contenu a pu changer.
    if (m_rowsStale && m_state == State::Browse) {
        // Reloads at least the first row so the current rowid and row list are up to date again.
        ensureRowsUpTo(0);
        m_bufferLoaded = false;
    }
    // En consultation, un champ demandé ne fait lire que les champs demandés depuis le dernier
    // first() : une passe sur toute la table qui lit quelques champs ne décode qu'eux.
    const bool partial = column >= 0 && m_state == State::Browse && m_currentRowid >= 0;
    // The wanted list only grows until applySchema or a new pass clears it: asking for Nom then
    // Ville gives a SELECT list of both quoted names, comma-separated.
    if (partial && !m_wantedColumns.contains(column)) {
        if (m_wantedColumns.isEmpty())
            m_wantedSql.clear();
        else
            m_wantedSql += u',';
        m_wantedColumns.append(column);
        m_wantedSql += quoteIdentifier(m_columns[column].name);
    }
    // Nothing to read when the buffer holds every column, or when this partial read already
    // fetched the column.
    if (m_bufferLoaded && (m_bufferComplete || (partial && m_loadedColumns.value(column))))
        return;
    // Un deuxième champ manquant sur la même ligne (des contrôles qui se relisent l'un après
    // l'autre) : toute la ligne d'un coup plutôt qu'une lecture par champ.
    if (partial && !m_bufferLoaded) {
        readWantedColumns();
        m_bufferComplete = false;
    } else {
        // With no current record the buffer is all nulls, one per column.
        m_buffer = m_currentRowid < 0 ? QVariantList(m_columns.size()) : readRecord(m_currentRowid);
        m_bufferComplete = true;
    }
    m_bufferLoaded = true;
}

void Table::readWantedColumns() const
{
    constexpr int kBlocMax = 256;
    constexpr int kDebutDePasse = 64;
    // The buffer is resized when the column count changed, since the values are stored by column
    // number.
    if (m_buffer.size() != m_columns.size())
        m_buffer = QVariantList(m_columns.size());
    // Marks which columns the partial buffer really holds; loadCurrent checks these flags.
    m_loadedColumns.fill(false, m_columns.size());
    const qsizetype voulus = m_wantedColumns.size();
    const auto remplisTampon = [&](qsizetype ligne) {
        for (qsizetype i = 0; i < voulus; ++i) {
            // m_aheadValues is flat, row by row: with three wanted columns, row 2 of the block
            // sits at slots 6 to 8.
            m_buffer[m_wantedColumns[i]] = m_aheadValues[ligne * voulus + i];
            m_loadedColumns[m_wantedColumns[i]] = true;
        }
    };
    const auto remplisParFlux = [&] {
        QVariant* tampon = m_buffer.data();
        bool* lues = m_loadedColumns.data();
        for (qsizetype i = 0; i < voulus; ++i) {
            const int colonne = m_wantedColumns[i];
            // Stream column 0 is the rowid, so wanted column i is read at i + 1.
            m_flux->valueInto(int(i) + 1, m_columns[colonne].type, tampon[colonne]);
            lues[colonne] = true;
        }
    };
    if (lisParFlux()) {
        remplisParFlux();
        return;
    }
    const quint64 version = versionDonnees();
    // The current record is at its place in the loaded order; only then can the rows after it be
    // read ahead.
    const bool enOrdre = !m_rowsStale && !m_posUnknown && m_pos >= 0 && size_t(m_pos) < m_rows.size() &&
                         m_rows[size_t(m_pos)] == m_currentRowid;
    int bloc = 1;
    // An earlier block is reused only if nothing was written since and it holds the same columns.
    if (enOrdre && version == m_aheadVersion && m_aheadSql == m_wantedSql && m_aheadStart >= 0) {
        const qsizetype decalage = m_pos - m_aheadStart;
        if (decalage >= 0 && size_t(decalage) < m_aheadRowids.size() &&
            m_aheadRowids[size_t(decalage)] == m_currentRowid) {
            remplisTampon(decalage);
            return;
        }
        // La ligne qui suit le bloc précédent : la passe continue, le bloc double ; au début de
        // l'ordre, elle se lit désormais d'un trait.
        if (size_t(decalage) == m_aheadRowids.size()) {
            if (m_pos < kDebutDePasse && m_transactionDepth == 0) {
                ouvreFlux();
                if (lisParFlux()) {
                    remplisParFlux();
                    return;
                }
            }
            bloc = std::min(2 * int(m_aheadRowids.size()), kBlocMax);
        }
    }
    m_aheadRowids.clear();
    // The block starts at the current row and stops at the end of the loaded rows.
    if (enOrdre)
        m_aheadRowids.assign(m_rows.begin() + m_pos,
                             m_rows.begin() +
                                 qsizetype(std::min(m_rows.size(), size_t(m_pos) + size_t(bloc))));
    else
        m_aheadRowids.push_back(m_currentRowid);
    m_aheadValues = QVariantList(qsizetype(m_aheadRowids.size()) * voulus);
    m_aheadStart = enOrdre ? m_pos : -1;
    m_aheadVersion = version;
    m_aheadSql = m_wantedSql;
    // Un seul SELECT pour tout le bloc ; sa taille est arrondie à une puissance de deux (places
    // vides à NULL) pour que les requêtes préparées restent peu nombreuses.
    int places = 1;
    while (places < int(m_aheadRowids.size()))
        places *= 2;
    QVariantList params;
    params.reserve(places);
    for (int i = 0; i < places; ++i)
        params << (size_t(i) < m_aheadRowids.size() ? QVariant(m_aheadRowids[size_t(i)]) : QVariant());
    // Rows from IN come in no set order, so each rowid is mapped to its slot in the block.
    QHash<qint64, qsizetype> rangs;
    rangs.reserve(qsizetype(m_aheadRowids.size()));
    for (size_t i = 0; i < m_aheadRowids.size(); ++i)
        rangs.insert(m_aheadRowids[i], qsizetype(i));
    try {
        QString sql = QStringLiteral("SELECT rowid,%1 FROM donnees WHERE rowid ").arg(m_wantedSql);
        if (places == 1) {
            sql += QStringLiteral("= ?1");
        } else {
            QStringList marques;
            for (int i = 1; i <= places; ++i)
                marques << QStringLiteral("?%1").arg(i);
            sql += QStringLiteral("IN (%1)").arg(marques.join(u','));
        }
        Statement& st = cached(sql);
        st.bind(params);
        // A rowid no longer in the file returns no row and keeps null values.
        while (st.step()) {
            const qsizetype debut = rangs.value(st.integer(0)) * voulus;
            for (qsizetype i = 0; i < voulus; ++i)
                m_aheadValues[debut + i] = st.value(int(i) + 1, m_columns[m_wantedColumns[i]].type);
        }
        st.reset();
    } catch (const EngineError& e) {
        // A failed read leaves no block to reuse.
        m_aheadStart = -1;
        m_aheadRowids.clear();
        throw EngineError(
            QStringLiteral("Lecture de la table « %1 » impossible : %2").arg(filePath(), e.message()));
    }
    // Slot 0 is always the current record, as every block starts at it.
    remplisTampon(0);
}

// Change à chaque écriture du programme dans n'importe quelle table, et à chaque changement fait
// par cette connexion, même dans une transaction en cours : ce qui a été lu avant est à relire.
quint64 Table::versionDonnees() const
{
    // The sum changes whenever either part does, so comparing one value tells if anything was
    // written.
    return generationEcritures() + quint64(sqlite3_total_changes64(m_db));
}

namespace {
// Tables dont une passe lit la requête de l'ordre pas à pas.
QSet<const Table*> s_flux;
} // namespace

void Table::ouvreFlux() const
{
    // One stream per table: any earlier one is closed first.
    fermeFlux();
    QVariantList params;
    m_flux = std::make_unique<Statement>(
        m_db, QStringLiteral("SELECT rowid,%1 FROM donnees").arg(m_wantedSql) + whereClause(params) +
                  QStringLiteral(" ORDER BY ") + orderClause());
    m_flux->bind(params);
    m_fluxPos = -1;
    m_fluxVersion = versionDonnees();
    m_fluxSql = m_wantedSql;
    // Registered so that fermeTousLesFlux can close it from outside.
    s_flux.insert(this);
    // Rendre la main à la boucle des événements ferme la requête : rien ne reste verrouillé.
    QTimer::singleShot(0, this, [this] { fermeFlux(); });
    // Jusqu'à la ligne courante, que la lecture suivante donnera.
    while (m_fluxPos + 1 < m_pos && m_flux->step())
        ++m_fluxPos;
    // Fewer rows than m_pos, so the stream cannot reach the current row.
    if (m_fluxPos + 1 != m_pos)
        fermeFlux();
}

// La ligne courante lue par la requête de l'ordre, si une passe la suit pas à pas depuis la ligne
// précédente sans que rien n'ait été écrit entre-temps.
bool Table::lisParFlux() const
{
    if (!m_flux)
        return false;
    // The stream is used only for the very next position, with the same columns and no write since
    // it opened.
    const bool suite = m_pos == m_fluxPos + 1 && !m_posUnknown && m_fluxSql == m_wantedSql &&
                       m_fluxVersion == versionDonnees();
    // The row is also checked against the current rowid; any mismatch closes the stream and
    // readWantedColumns falls back to reading a block.
    if (suite && m_flux->step() && m_flux->integer(0) == m_currentRowid) {
        ++m_fluxPos;
        return true;
    }
    fermeFlux();
    return false;
}

void Table::fermeFlux() const
{
    if (!m_flux)
        return;
    m_flux.reset();
    m_fluxPos = -1;
    s_flux.remove(this);
}

void Table::fermeTousLesFlux()
{
    // Loops over a copy because fermeFlux removes each table from s_flux.
    for (const Table* table : QSet<const Table*>(s_flux))
        table->fermeFlux();
}

QVariantList Table::readRecord(qint64 rowid) const
{
    QVariantList record(m_columns.size());
    try {
        // SELECT * returns columns in table order, which is also the order of m_columns since both
        // come from the same table.
        Statement& st = cached(QStringLiteral("SELECT * FROM donnees WHERE rowid = ?1"));
        st.bind({rowid});
        // An unknown rowid leaves every value null.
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
    loadCurrent(col);
    return m_buffer[col];
}

QString Table::text(const QString& field) const
{
    const int col = columnOf(field);
    // columnOf runs twice, once here and once in value, and both throw on an unknown field.
    return formatValue(col, value(field));
}

QString Table::formatValue(int column, const QVariant& v) const
{
    if (v.isNull())
        return {};
    switch (m_columns[column].type) {
    case FieldType::Date:
        // Day and month on two digits and a four-digit year, with slashes.
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Currency:
        return displayNumber(v.toDouble());
    case FieldType::Graphic:
        // Images have no text form.
        return {};
    default:
        return v.toString();
    }
}

QVariantList Table::recordAt(int row) const
{
    QList<int> columns(m_columns.size());
    // Column numbers 0 to n - 1, so the record holds every field in table order.
    std::iota(columns.begin(), columns.end(), 0);
    return recordAt(row, columns);
}

QVariantList Table::recordAt(int row, const QList<int>& columns) const
{
    requireOpen();
    QVariantList values(columns.size());
    // A negative row gives a list of nulls, one per requested column.
    if (row < 0)
        return values;
    qint64 rowid = -1;
    // La dernière ligne (une liste y prend la taille de ses éléments) se lit sans lire toutes
    // celles d'avant.
    const bool dejaLue = !m_rowsStale && row < int(m_rows.size());
    // With no filter, the last row is found through derniereLigne without calling ensureRowsUpTo
    // for every row before it.
    if (!dejaLue && !hasWhereClause() && row == recordCount() - 1) {
        rowid = derniereLigne();
    } else {
        ensureRowsUpTo(row);
        // Past the last row the values stay null.
        if (row >= int(m_rows.size()))
            return values;
        rowid = m_rows[size_t(row)];
    }
    // The record being edited is returned from m_buffer so that changes not yet posted appear.
    if (rowid == m_currentRowid && m_state == State::Edit) {
        loadCurrent();
        for (int i = 0; i < columns.size(); ++i)
            values[i] = m_buffer.value(columns[i]);
        return values;
    }
    QStringList names;
    for (const int column : columns) {
        // Every column number is checked before any SQL is built.
        if (column < 0 || column >= m_columns.size())
            throw EngineError(
                QStringLiteral("Colonne %1 hors de la table « %2 »").arg(column).arg(filePath()));
        names << quoteIdentifier(m_columns[column].name);
    }
    try {
        // One prepared statement is cached for each distinct column list.
        Statement& st = cached(
            QStringLiteral("SELECT %1 FROM donnees WHERE rowid = ?1").arg(names.join(QStringLiteral(", "))));
        st.bind({rowid});
        if (st.step()) {
            for (int i = 0; i < columns.size(); ++i)
                values[i] = st.value(i, m_columns[columns[i]].type);
        }
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Lecture de la table « %1 » impossible : %2").arg(filePath(), e.message()));
    }
    return values;
}

// Change à chaque écriture dans le fichier : par cette connexion (total des changements) ou par
// une autre (data_version, relu par une requête, donc à jour).
quint64 Table::dataVersion() const
{
    if (!m_db)
        return 0;
    qint64 autres = 0;
    try {
        Statement& st = cached(QStringLiteral("PRAGMA data_version"));
        if (st.step())
            autres = st.integer(0);
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Lecture de la table « %1 » impossible : %2").arg(filePath(), e.message()));
    }
    return quint64(sqlite3_total_changes64(m_db)) + quint64(autres);
}

QVariant Table::valueAt(int row, int column) const
{
    // Reads every column of the row; a column number out of range gives an invalid QVariant.
    return recordAt(row).value(column);
}

QVariant Table::convertIn(int column, const QVariant& value) const
{
    const FieldDef& def = m_columns[column];
    // A null value stores NULL in any column type.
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
        // Empty text is stored as NULL; with size 3, ABCD is cut to ABC, and size 0 means no cut.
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
        // Text is parsed with the French locale; other values go through toLongLong and must fit
        // an int, so 3000000000 is refused.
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
            // French format first, then C: 12,5 and 12.5 both give 12.5.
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
        // Date and date-time values are taken directly; text goes through
        // FilterExpression::parseDate and must give a valid date.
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
        // Empty bytes are stored as NULL.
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
    // The AutoIncrement column is filled by SQLite and may not be set.
    if (col == m_autoIncColumn)
        throw EngineError(
            QStringLiteral("Le champ « %1 » ne peut pas être modifié").arg(m_columns[col].name));
    // Called without a column, so a partially read record is loaded in full before one of its
    // values changes.
    loadCurrent();
    m_buffer[col] = convertIn(col, value);
    // post writes only the columns marked here.
    m_changed[col] = true;
    m_modified = true;
    signalCurrentChanged();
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

// The new record starts all null and counts as fully loaded, so no read happens until post.
void Table::startInsert()
{
    requireWritable();
    checkBrowseMode();
    m_buffer = QVariantList(m_columns.size());
    m_bufferLoaded = true;
    m_bufferComplete = true;
    m_changed = QList<bool>(m_columns.size(), false);
    m_modified = false;
    m_state = State::Insert;
    signalCurrentChanged();
}

void Table::insert()
{
    // Same as append: where the new record lands depends on the order once it is posted.
    startInsert();
}

void Table::append()
{
    startInsert();
}

void Table::edit()
{
    requireWritable();
    // Calling edit while editing or inserting does nothing.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    // Modifier l'enregistrement courant ne demande pas sa position : seulement qu'il existe.
    ensureRowsUpTo(0);
    if (m_posUnknown)
        placeCurrent();
    // An empty table has no record to edit, so edit starts an insert.
    if (m_rows.empty()) {
        startInsert();
        return;
    }
    // The full record is loaded so that post and recordAt can work from the buffer.
    loadCurrent();
    m_changed = QList<bool>(m_columns.size(), false);
    m_modified = false;
    m_state = State::Edit;
    signalCurrentChanged();
}

void Table::post()
{
    requireOpen();
    if (m_state != State::Edit && m_state != State::Insert)
        throw EngineError(
            QStringLiteral("La table « %1 » n'est pas en mode édition ou insertion").arg(filePath()));
    prepareWrite();
    QStringList names;
    QVariantList params;
    // Only columns set since edit or startInsert are written; the others keep their stored or
    // default values.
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
            // Example: Nom and Ville changed gives INSERT INTO donnees ("Nom", "Ville") VALUES
            // (?1, ?2); nothing changed gives a row of defaults.
            Statement& st = cached(names.isEmpty() ? QStringLiteral("INSERT INTO donnees DEFAULT VALUES")
                                                   : QStringLiteral("INSERT INTO donnees (%1) VALUES (%2)")
                                                         .arg(names.join(QStringLiteral(", ")),
                                                              marks.join(QStringLiteral(", "))));
            st.bind(params);
            st.step();
            st.reset();
            // The new row becomes the current record, and the row list is reloaded because its
            // position is not known.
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
                // The rowid is the last parameter: two changed columns give SET a = ?1, b = ?2
                // WHERE rowid = ?3.
                params << m_currentRowid;
                Statement& st = cached(QStringLiteral("UPDATE donnees SET %1 WHERE rowid = ?%2")
                                           .arg(sets.join(QStringLiteral(", ")))
                                           .arg(params.size()));
                st.bind(params);
                st.step();
                st.reset();
            }
            // Worked out from m_changed, before the state goes back to Browse.
            const bool reorder = affectsRows();
            m_state = State::Browse;
            m_modified = false;
            m_bufferLoaded = false;
            // The row list is kept when the change touches neither the order, the filter nor the
            // search.
            if (reorder)
                invalidateRows();
        }
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Enregistrement refusé dans « %1 » : %2").arg(filePath(), e.message()));
    }
    signalCurrentChanged();
}

// Une modification qui touche l'ordre, le filtre ou la recherche oblige à relire les lignes.
bool Table::affectsRows() const
{
    QSet<QString> watched;
    // Watches the fields of the named index, or of the primary index when no index is named, since
    // that one gives the order.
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
    // A filter that exists only as text, with no parsed terms, cannot be checked field by field,
    // so any change counts.
    if (m_filtered && !m_filterTerms && !m_filter.trimmed().isEmpty())
        return true;
    if (!m_searchField.isEmpty())
        watched.insert(m_searchField.toLower());
    // Names are compared in lower case on both sides.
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
    // Unposted changes are dropped by marking the buffer unloaded; the next read brings back the
    // stored values.
    m_bufferLoaded = false;
    signalCurrentChanged();
}

void Table::remove()
{
    requireWritable();
    // A record being inserted exists only in the buffer, so removing it just cancels.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    ensureRows();
    // A negative position means there is no current record to delete.
    if (m_pos < 0)
        throw EngineError(QStringLiteral("Aucun enregistrement à supprimer dans « %1 »").arg(filePath()));
    prepareWrite();
    try {
        Statement& st = cached(QStringLiteral("DELETE FROM donnees WHERE rowid = ?1"));
        st.bind({m_currentRowid});
        st.step();
        st.reset();
    } catch (const EngineError& e) {
        throw EngineError(
            QStringLiteral("Suppression refusée dans « %1 » : %2").arg(filePath(), e.message()));
    }
    // The deleted row is taken out of the loaded list directly: with 5 rows and position 4, 4 rows
    // remain and the position becomes 3.
    m_rows.erase(m_rows.begin() + m_pos);
    if (m_pos >= int(m_rows.size()))
        m_pos = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    // An empty table leaves position -1, no current rowid and eof set.
    m_currentRowid = m_pos < 0 ? -1 : m_rows[size_t(m_pos)];
    m_bufferLoaded = false;
    // Inside a transaction, the reset signal waits, noted in m_pendingReset.
    if (m_transactionDepth > 0)
        m_pendingReset = true;
    else
        signalRowsReset();
    signalCurrentChanged();
}
