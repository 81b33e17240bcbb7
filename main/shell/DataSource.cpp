/*
 * Relays rowsReset and currentChanged from the designated table, and swaps these connections
 * whenever the table changes.
 */
#include "main/shell/DataSource.h"

DataSource::DataSource(Table* table, QObject* parent)
    : QObject(parent)
{
    setDataSet(table);
}

void DataSource::setDataSet(Table* table)
{
    if (table == m_table)
        return;
    // The old table's connections are dropped first, so it stops feeding bound controls. Both
    // signals are emitted even for a null table so those controls refresh.
    disconnect(m_rows);
    disconnect(m_current);
    m_table = table;
    if (m_table) {
        m_rows = connect(m_table, &Table::rowsReset, this, &DataSource::rowsReset);
        m_current = connect(m_table, &Table::currentChanged, this, &DataSource::currentChanged);
    }
    emit rowsReset();
    emit currentChanged();
}
