// Modèle de la liste à cocher des fiches candidates : un nom et une coche par ligne. Des dizaines
// de milliers de lignes s'y chargent d'un coup, sans un objet par ligne.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

class ListeACocher : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeACocher)

public:
    explicit ListeACocher(QObject* parent = nullptr);

    void setLignes(QStringList lignes); // toutes décochées
    void cocheTout(bool coche);
    const QList<bool>& cochees() const { return m_cochees; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_lignes;
    QList<bool> m_cochees;
};
