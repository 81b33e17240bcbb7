/*
 * Keeps a QTableView and a DataSource's current record in step both ways: the table model shows
 * the source's rows, a row chosen in the view moves the table there, and any reset or move in the
 * source reselects the matching row. Engine errors in either direction are either shown to the
 * user or reported once per file, never let out.
 */
#include "main/shell/GrilleLiee.h"

#include "main/shell/GardeAvecMessage.h"
#include "main/shell/SignalementErreurs.h"

#include <QHeaderView>
#include <QTableView>

// Parented to the view, the binding is destroyed together with it.
GrilleLiee::GrilleLiee(DataSource& source, QTableView* vue, ReglagesGrille reglages)
    : QObject(vue)
    , m_source(source)
    , m_modele(source)
    , m_vue(vue)
    , m_erreurMontree(reglages.erreurMontree)
    , m_active(std::move(reglages.active))
{
    m_modele.setEditable(reglages.modifiable);
    vue->setModel(&m_modele);
    if (!reglages.modifiable) {
        vue->setSelectionBehavior(QAbstractItemView::SelectRows);
        vue->setSelectionMode(QAbstractItemView::SingleSelection);
        vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    vue->verticalHeader()->setDefaultSectionSize(22);
    // Les titres restent les mêmes qu'une ligne soit choisie ou non.
    vue->horizontalHeader()->setHighlightSections(false);
    vue->verticalHeader()->setHighlightSections(false);
    // The view creates its selection model in setModel, so this connection has to come after that
    // call.
    connect(vue->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &GrilleLiee::ligneChoisie);
    connect(&m_source, &DataSource::rowsReset, this, &GrilleLiee::suitLeCourant);
    connect(&m_source, &DataSource::currentChanged, this, &GrilleLiee::suitLeCourant);
    suitLeCourant();
}

void GrilleLiee::montreColonnes(QList<ColonneGrille> colonnes)
{
    m_modele.setColonnes(std::move(colonnes));
    suitLeCourant();
}

void GrilleLiee::ligneChoisie(const QModelIndex& courant)
{
    Table* t = m_source.dataSet();
    if (!courant.isValid() || !t || !t->isOpen())
        return;
    const auto deplace = [&] {
        // A row past the record count is ignored, and an already current row is not moved to
        // again, which also keeps the selectRow made by suitLeCourant from causing a second move.
        if (courant.row() < t->recordCount() && courant.row() != t->recNo())
            t->moveTo(courant.row());
    };
    if (m_erreurMontree) {
        gardeAvecMessage(deplace);
        return;
    }
    try {
        deplace();
    } catch (const EngineError& e) {
        SignalementErreurs::signaleUneFois(t->filePath(), e.message());
    }
}

void GrilleLiee::suitLeCourant()
{
    Table* t = m_source.dataSet();
    // While the owner reports the grid inactive nothing is read; the owner calls this again later
    // to resync.
    if (m_active && !m_active())
        return;
    int ligne = -1;
    try {
        // Une fiche en cours d'insertion n'a pas encore de ligne.
        if (t && t->isOpen() && t->state() != Table::State::Insert)
            ligne = t->recNo();
    } catch (const EngineError& e) {
        SignalementErreurs::signaleUneFois(t->filePath(), e.message());
    }
    // No open table, a record being inserted, or an engine error all leave ligne at -1 and clear
    // the selection.
    if (ligne < 0) {
        m_vue->clearSelection();
        return;
    }
    if (m_vue->currentIndex().row() != ligne)
        m_vue->selectRow(ligne);
}
