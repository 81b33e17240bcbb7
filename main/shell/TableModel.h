// Modèle Qt d'une table : les grilles et listes montrent ainsi ses lignes, dans
// l'ordre et le filtre en vigueur.
#pragma once

#include "main/shell/DataSource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

// Colonne montrée par une grille : le champ, et le titre de la colonne.
struct ColonneGrille
{
    QString champ;
    QString titre;
};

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
    // Grille modifiable : une valeur saisie dans une case est écrite aussitôt dans la table.
    void setEditable(bool editable) { m_editable = editable; }
    // Colonnes montrées, dans cet ordre et sous ces titres ; vide : tous les champs sous leur nom.
    void setColonnes(QList<ColonneGrille> colonnes);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    DataSource& source() const { return m_source; }

private:
    QVariant valeur(int row, int column) const;
    void signaleLecture(const EngineError& erreur) const;
    Table* table() const;
    int champ(int colonne) const; // colonne de la table montrée dans la colonne `colonne`

    DataSource& m_source;
    bool m_editable = false;
    QList<ColonneGrille> m_colonnesMontrees;
    mutable QList<FieldType> m_types;         // types des champs, relus après chaque changement de lignes
    mutable QList<int> m_colonnes;            // colonnes demandées, dans l'ordre des lignes du cache
    mutable QHash<int, QVariantList> m_cache; // lignes déjà lues depuis le dernier changement
    mutable quint64 m_versionLue = 0;         // version des données quand le cache a commencé
    mutable bool m_editionLue = false;
    mutable bool m_lignesIllisibles = false; // jusqu'au prochain changement des lignes
    // Nombre de lignes lu une fois par changement des lignes : la vue le redemande pour chacune
    // en se disposant, et toute ligne ajoutée ou ôtée passe par rowsReset.
    mutable int m_lignes = -1;
};
