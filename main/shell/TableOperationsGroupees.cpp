/*
 * Implements the bulk operations of Table. batchMove copies records from one table to another,
 * matching fields by name, inside a single transaction on the destination; it opens either table
 * for the duration if it was closed. sum and values each run one SELECT over the file through
 * requeteSurLeFichier, which works whether the table is open or closed. Their conditions use the
 * filter syntax, which FilterExpression turns into SQL with bound parameters.
 */
#include "main/shell/FilterExpression.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/StructureTable.h"
#include "main/shell/Table.h"

#include <algorithm>

using namespace sqlitesupport;
using structuretable::readSchema;

// ------------------------------------------------------ opérations groupées

int Table::batchMove(Table& source, Table& destination, BatchMode mode, int count)
{
    // The open states are remembered so that, on success or failure, only a table opened by this
    // call is closed again.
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
        // With count 0 every row is copied. Otherwise copying starts at the current position,
        // clamped to 0 when m_pos is -1, and takes at most count rows: with 10 rows, m_pos 7 and
        // count 5, rows 7 to 9 are copied.
        const int from = count == 0 ? 0 : std::max(source.m_pos, 0);
        const int to = count == 0 ? total : std::min(total, from + count);

        // Correspondance des champs par nom ; l'auto-incrément de la destination reste le sien.
        QList<int> sourceCols;
        QStringList names;
        QStringList updates;
        // Each destination column except the auto-increment one, and only when the source has a
        // field of that name, becomes an insert column. Unmatched columns are left out of the
        // INSERT.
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
        // Placeholders are numbered ?1..?n in the same order as sourceCols, so each bound record
        // value lands in its column.
        for (int i = 1; i <= names.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        QString sql = QStringLiteral("INSERT INTO donnees (%1) VALUES (%2)")
                          .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // Only a primary index stored first serves as the conflict key. Without one, AppendUpdate
        // builds the same plain INSERT as Append.
        const IndexDef* primary = !destination.m_indexes.isEmpty() && destination.m_indexes.first().primary
                                      ? &destination.m_indexes.first()
                                      : nullptr;
        if (mode == BatchMode::AppendUpdate && primary) {
            QStringList keys;
            for (const QString& f : primary->fields)
                keys << quoteIdentifier(f);
            // On a key clash, SQLite overwrites the existing row's copied fields with the incoming
            // values (excluded.x) instead of failing.
            sql += QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2")
                       .arg(keys.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
        }

        // Until commit(), every inserted row stays pending. An exception leaves the Transaction
        // uncommitted, so nothing is kept.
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
                // Resetting lets the one cached statement be rebound for the next record.
                st.reset();
                ++copied;
            }
        } catch (const EngineError& e) {
            // The engine message is wrapped with both file paths. Rows already stepped are
            // discarded along with the uncommitted transaction.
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

void Table::requeteSurLeFichier(const QString& field, const QString& condition, bool caseInsensitive,
                                const std::function<QString(const FieldDef&)>& expression,
                                const std::function<void(const FieldDef&, Statement&)>& ligne,
                                const QString& context) const
{
    const_cast<Table*>(this)->withConnection(
        [&](Connection& c) {
            // La structure est relue sur la connexion utilisée : la table peut être fermée.
            const QList<FieldDef> columns = isOpen() ? m_columns : readSchema(c.handle(), filePath()).fields;
            // The field name is matched case-insensitively against the declared names.
            const auto found = std::find_if(columns.begin(), columns.end(), [&](const FieldDef& f) {
                return f.name.compare(field, Qt::CaseInsensitive) == 0;
            });
            if (found == columns.end())
                throw EngineError(QStringLiteral("Champ « %1 » introuvable").arg(field));
            QVariantList params;
            QString sql = QStringLiteral("SELECT ") + expression(*found) + QStringLiteral(" FROM donnees");
            // A blank or whitespace-only condition means the whole file, with no WHERE.
            if (!condition.trimmed().isEmpty())
                sql += QStringLiteral(" WHERE ") +
                       FilterExpression::toSql(FilterExpression::parse(condition, columns), caseInsensitive,
                                               params);
            Statement st(c.handle(), sql);
            st.bind(params);
            while (st.step())
                ligne(*found, st);
        },
        context);
}

QVariant Table::sum(const QString& field, const QString& condition) const
{
    QVariant result;
    // Un montant se somme en centimes entiers : la somme des doubles dériverait du centime.
    requeteSurLeFichier(
        field, condition, m_filterCaseInsensitive,
        [](const FieldDef& f) {
            // Currency values are summed in whole cents: 1.10 and 2.20 become 110 + 220 = 330,
            // returned as 3.30.
            return (f.type == FieldType::Currency ? QStringLiteral("sum(CAST(round(%1 * 100) AS INTEGER))")
                                                  : QStringLiteral("sum(%1)"))
                .arg(quoteIdentifier(f.name));
        },
        [&](const FieldDef& f, Statement& st) {
            // A SUM over no matching rows is NULL, so result then stays an invalid QVariant.
            if (!st.isNull(0))
                result = f.type == FieldType::Currency ? double(st.integer(0)) / 100 : st.real(0);
        },
        QStringLiteral("Somme impossible sur « %1 »").arg(field));
    return result;
}

QVariantList Table::values(const QString& field, const QString& condition, bool caseInsensitive) const
{
    QVariantList result;
    requeteSurLeFichier(
        field, condition, caseInsensitive, [](const FieldDef& f) { return quoteIdentifier(f.name); },
        [&](const FieldDef& f, Statement& st) { result << st.value(0, f.type); },
        QStringLiteral("Lecture impossible de « %1 »").arg(field));
    return result;
}
