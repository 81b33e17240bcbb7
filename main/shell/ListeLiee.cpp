#include "main/shell/ListeLiee.h"

#include <QEvent>
#include <QListView>
#include <QTimer>

ListeLiee::ListeLiee(DataSource& source, const QString& champ, QListView* vue)
    : QObject(vue)
    , m_source(source)
    , m_champ(champ)
    , m_modele(source)
    , m_vue(vue)
{
    vue->setModel(&m_modele);
    vue->setUniformItemSizes(true); // indispensable pour des dizaines de milliers de lignes
    vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Une liste cachée ne relit rien : elle se recale quand elle apparaît.
    vue->installEventFilter(this);
    connect(&m_source, &DataSource::rowsReset, this, &ListeLiee::planifieSuivi);
    connect(&m_source, &DataSource::currentChanged, this, &ListeLiee::planifieSuivi);
    connect(vue, &QListView::clicked, this, [this](const QModelIndex& index) {
        Table* table = m_source.dataSet();
        if (!table || !table->isOpen())
            return;
        emit m_source.deplacementImminent();
        try {
            table->moveTo(index.row());
        } catch (const EngineError&) {
            return; // la ligne a disparu entre-temps
        }
        emit choisi();
    });
    suitLeCourant();
}

// Une rafale de changements (ouverture, insertion annulée…) ne recale la liste qu'une fois :
// recaler oblige la vue à disposer toutes ses lignes.
void ListeLiee::planifieSuivi()
{
    if (m_suiviPlanifie)
        return;
    m_suiviPlanifie = true;
    QTimer::singleShot(0, this, [this] {
        m_suiviPlanifie = false;
        suitLeCourant();
    });
}

bool ListeLiee::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == m_vue && event->type() == QEvent::Show)
        suitLeCourant();
    return QObject::eventFilter(objet, event);
}

void ListeLiee::suitLeCourant()
{
    Table* table = m_source.dataSet();
    if (!m_vue || !m_vue->isVisible() || !table || !table->isOpen())
        return;
    const int colonne = table->fieldIndex(m_champ);
    if (colonne >= 0 && m_vue->modelColumn() != colonne)
        m_vue->setModelColumn(colonne);
    const int ligne = table->state() == Table::State::Insert ? -1 : table->recNo();
    const QModelIndex index = m_modele.index(ligne, colonne);
    if (m_vue->currentIndex() != index)
        m_vue->setCurrentIndex(index);
}
