#include "main/shell/ListeLiee.h"

#include "main/shell/GardeAvecMessage.h"
#include "main/shell/SignalementErreurs.h"

#include <QEvent>
#include <QListView>
#include <QTimer>

ListeLiee::ListeLiee(DataSource& source, const QString& champ, QListView* vue, Remplissage remplissage)
    : QObject(vue)
    , m_source(source)
    , m_champ(champ)
    , m_modele(source)
    , m_vue(vue)
    , m_enAttente(remplissage == Remplissage::ApresPremierDessin)
{
    if (m_enAttente) {
        // Le modèle lié ferait lire à la vue toutes les lignes avant son premier dessin.
        vue->setModel(&m_vide);
        vue->viewport()->installEventFilter(this);
    } else {
        vue->setModel(&m_modele);
    }
    vue->setUniformItemSizes(true); // indispensable pour des dizaines de milliers de lignes
    vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Une liste cachée ne relit rien : elle se recale quand elle apparaît.
    vue->installEventFilter(this);
    connect(&m_source, &DataSource::rowsReset, this, &ListeLiee::planifieSuivi);
    connect(&m_source, &DataSource::currentChanged, this, &ListeLiee::planifieSuivi);
    connect(vue, &QListView::clicked, this, &ListeLiee::clique);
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

// Aucune erreur du moteur ne doit sortir d'ici vers la boucle des événements, pas même celle
// d'un gestionnaire de `choisi` : l'utilisateur a cliqué, il voit le message.
void ListeLiee::clique(const QModelIndex& index)
{
    Table* table = m_source.dataSet();
    if (!table || !table->isOpen())
        return;
    gardeAvecMessage([&] {
        emit m_source.deplacementImminent();
        if (index.row() >= table->recordCount())
            return; // la ligne a disparu entre-temps
        table->moveTo(index.row());
        emit choisi();
    });
}

bool ListeLiee::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == m_vue && event->type() == QEvent::Show)
        suitLeCourant();
    if (m_enAttente && !m_remplissagePlanifie && m_vue && objet == m_vue->viewport() &&
        event->type() == QEvent::Paint) {
        m_remplissagePlanifie = true;
        QTimer::singleShot(0, this, &ListeLiee::remplit);
    }
    return QObject::eventFilter(objet, event);
}

void ListeLiee::remplit()
{
    if (!m_vue)
        return;
    m_enAttente = false;
    m_vue->viewport()->removeEventFilter(this);
    m_vue->setModel(&m_modele);
    suitLeCourant();
}

void ListeLiee::suitLeCourant()
{
    Table* table = m_source.dataSet();
    if (m_enAttente || !m_vue || !m_vue->isVisible() || !table || !table->isOpen())
        return;
    const int colonne = table->fieldIndex(m_champ);
    if (colonne >= 0 && m_vue->modelColumn() != colonne)
        m_vue->setModelColumn(colonne);
    int ligne = -1;
    try {
        if (table->state() != Table::State::Insert)
            ligne = table->recNo();
    } catch (const EngineError& e) {
        SignalementErreurs::signaleUneFois(table->filePath(), e.message());
    }
    const QModelIndex index = m_modele.index(ligne, colonne);
    if (m_vue->currentIndex() != index)
        m_vue->setCurrentIndex(index);
}
