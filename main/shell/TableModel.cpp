#include "main/shell/TableModel.h"

TableModel::TableModel(Table& table, QObject* parent) : QAbstractTableModel(parent), m_table(table)
{
    connect(&m_table, &Table::rowsReset, this, [this] {
        beginResetModel();
        m_cache.clear();
        endResetModel();
    });
    connect(&m_table, &Table::currentChanged, this, [this] {
        if (!m_table.isOpen() || m_cache.isEmpty())
            return;
        m_cache.clear();
        const int rows = rowCount();
        if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    });
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_table.isOpen())
        return 0;
    return m_table.recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_table.isOpen())
        return 0;
    return m_table.fieldCount();
}

const QVariantList& TableModel::record(int row) const
{
    auto it = m_cache.find(row);
    if (it == m_cache.end()) {
        // Une grille ne montre qu'une page : on n'en garde pas davantage.
        if (m_cache.size() > 512)
            m_cache.clear();
        it = m_cache.insert(row, m_table.recordAt(row));
    }
    return *it;
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_table.isOpen())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = record(index.row()).value(index.column());
    return role == Qt::EditRole ? v : QVariant(m_table.formatValue(index.column(), v));
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_table.isOpen())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_table.fieldName(section);
}
