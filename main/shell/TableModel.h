// Modèle Qt d'une table : les grilles et listes montrent ainsi ses lignes, dans
// l'ordre et le filtre en vigueur.
#pragma once

#include "main/shell/DataSource.h"

#include <QAbstractTableModel>
#include <QHash>

class TableModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableModel)

public:
    explicit TableModel(DataSource& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    DataSource& source() const { return m_source; }

private:
    const QVariantList& record(int row) const;
    void signaleLecture(const EngineError& erreur) const;
    Table* table() const;

    DataSource& m_source;
    mutable QHash<int, QVariantList> m_cache; // lignes déjà lues depuis le dernier changement
    mutable bool m_lignesIllisibles = false;  // jusqu'au prochain changement des lignes
};
