/*
 * Implements a flat list model in which each row has a text line and a check flag, kept in two
 * parallel lists of equal length. setLignes replaces both lists under a model reset. cocheTout and
 * setData change the flags and report the change through dataChanged on the check-state role only.
 * cochees hands the flags to callers in row order.
 */
#include "main/lists/ListeACocher.h"

ListeACocher::ListeACocher(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ListeACocher::setLignes(QStringList lignes)
{
    beginResetModel();
    m_lignes = std::move(lignes);
    // Rebuilding the flags here keeps both lists the same length, so the bound checks made on
    // m_lignes also hold for m_cochees.
    m_cochees = QList<bool>(m_lignes.size(), false);
    endResetModel();
}

void ListeACocher::cocheTout(bool coche)
{
    m_cochees.fill(coche);
    // On an empty list there is no row range to report, and index(-1) would be invalid, so no
    // signal is sent.
    if (!m_lignes.isEmpty())
        emit dataChanged(index(0), index(int(m_lignes.size()) - 1), {Qt::CheckStateRole});
}

int ListeACocher::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lignes.size());
}

QVariant ListeACocher::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lignes.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_lignes.at(index.row());
    if (role == Qt::CheckStateRole)
        return m_cochees.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ListeACocher::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_lignes.size())
        return false;
    // Any check value other than Qt::Checked clears the flag, including a partially checked one.
    m_cochees[index.row()] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ListeACocher::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}
