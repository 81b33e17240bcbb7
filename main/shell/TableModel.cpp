#include "main/shell/TableModel.h"

#include "common/Dialogues.h"
#include "main/shell/SignalementErreurs.h"

TableModel::TableModel(DataSource& source, QObject* parent)
    : QAbstractTableModel(parent)
    , m_source(source)
{
    connect(&m_source, &DataSource::rowsReset, this, [this] {
        beginResetModel();
        m_cache.clear();
        m_colonnes.clear();
        m_types.clear();
        m_lignesIllisibles = false;
        m_lignes = -1;
        endResetModel();
    });
    connect(&m_source, &DataSource::currentChanged, this, [this] {
        const Table* t = table();
        if (!t || m_cache.isEmpty())
            return;
        // Un simple déplacement du curseur ne change aucune ligne : le cache reste. Une écriture,
        // ou une ligne en cours d'édition (montrée avec ses valeurs saisies), oblige à relire.
        if (t->dataVersion() == m_versionLue && t->state() == Table::State::Browse && !m_editionLue)
            return;
        m_cache.clear();
        const int rows = rowCount();
        if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    });
}

// La table désignée, quand elle est ouverte.
Table* TableModel::table() const
{
    Table* t = m_source.dataSet();
    return t && t->isOpen() ? t : nullptr;
}

void TableModel::setColonnes(QList<ColonneGrille> colonnes)
{
    beginResetModel();
    m_colonnesMontrees = std::move(colonnes);
    endResetModel();
}

int TableModel::champ(int colonne) const
{
    if (m_colonnesMontrees.isEmpty())
        return colonne;
    return table()->fieldIndex(m_colonnesMontrees.value(colonne).champ);
}

// Une table endommagée ne doit ni interrompre le dessin ni ouvrir une boîte par ligne : la
// ligne illisible reste vide et l'erreur est signalée une fois.
void TableModel::signaleLecture(const EngineError& erreur) const
{
    SignalementErreurs::signaleUneFois(m_source.dataSet()->filePath(), erreur.message());
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !table() || m_lignesIllisibles)
        return 0;
    if (m_lignes >= 0)
        return m_lignes;
    try {
        m_lignes = table()->recordCount();
        return m_lignes;
    } catch (const EngineError& e) {
        // La vue redemande le nombre de lignes à chaque dessin : on ne relit pas la table pour rien.
        m_lignesIllisibles = true;
        signaleLecture(e);
        return 0;
    }
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !table())
        return 0;
    return m_colonnesMontrees.isEmpty() ? table()->fieldCount() : int(m_colonnesMontrees.size());
}

// Valeur lue dans le cache, qui ne garde d'une ligne que les colonnes déjà demandées (une liste
// n'en montre qu'une) ; une colonne nouvelle fait relire la ligne avec elle.
QVariant TableModel::valeur(int row, int column) const
{
    int place = int(m_colonnes.indexOf(column));
    if (place < 0) {
        place = int(m_colonnes.size());
        m_colonnes << column;
    }
    auto it = m_cache.find(row);
    if (it == m_cache.end() || it->size() <= place) {
        if (m_cache.isEmpty()) {
            m_versionLue = table()->dataVersion();
            m_editionLue = table()->state() != Table::State::Browse;
        }
        // Une grille ne montre qu'une page : on n'en garde pas davantage.
        if (m_cache.size() > 512)
            m_cache.clear();
        it = m_cache.insert(row, table()->recordAt(row, m_colonnes));
    }
    return it->value(place);
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !table())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    try {
        const int colonne = champ(index.column());
        if (colonne < 0)
            return {};
        const QVariant v = valeur(index.row(), colonne);
        // Un montant se modifie en texte, à la virgule décimale, et la table le lit comme on l'a
        // tapé : un éditeur de nombre l'arrondirait et attendrait le point.
        if (role == Qt::EditRole && v.typeId() != QMetaType::Double)
            return v;
        return QVariant(table()->formatValue(colonne, v));
    } catch (const EngineError& e) {
        signaleLecture(e);
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !table())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (!m_colonnesMontrees.isEmpty())
        return m_colonnesMontrees.value(section).titre;
    return table()->fieldName(section);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const Table* t = table();
    if (m_editable && t && !t->readOnly() && index.isValid()) {
        if (m_types.isEmpty())
            for (const FieldDef& champ : t->fields())
                m_types << champ.type;
        const FieldType type = m_types.value(champ(index.column()), FieldType::Graphic);
        if (type != FieldType::Graphic && type != FieldType::AutoIncrement)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Table* t = table();
    if (!m_editable || !t || role != Qt::EditRole || !index.isValid())
        return false;
    try {
        if (t->state() != Table::State::Browse)
            t->post();
        t->moveTo(index.row());
        t->edit();
        t->setValue(t->fieldName(champ(index.column())), value);
        t->post();
    } catch (const EngineError& e) {
        if (t->isOpen() && t->state() != Table::State::Browse)
            t->cancel();
        dialogues().erreur(e.message());
        return false;
    }
    return true;
}
