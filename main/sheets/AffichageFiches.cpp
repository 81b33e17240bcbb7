/*
 * Shared helpers for the sheet lists: one switches a data source back to its table and reorders
 * it, and one styles the proof banner from rules derived from the proof text.
 */
#include "main/sheets/AffichageFiches.h"

#include "main/sheets/ValeursFiche.h"
#include "main/shell/DataSource.h"
#include "main/shell/GardeAvecMessage.h"

#include <QLabel>

void trieListe(DataSource& source, Table& table, const OrdreListe& ordre, QLabel* panneau)
{
    // Listeners are warned before the source changes its dataset.
    emit source.deplacementImminent();
    gardeAvecMessage([&] {
        // If any step in the guard throws, the steps before it stay applied.
        source.setDataSet(&table);
        // Les contrôles liés ne se relisent qu'une fois, sur la première fiche du nouvel ordre.
        const Table::SignalHold retenus(table);
        table.setIndexName(QLatin1String(ordre.index));
        panneau->setText(QString::fromUtf8(ordre.legende));
        table.first();
    });
}

void afficheBandeauPreuve(QLabel* bandeau, const QString& preuve)
{
    if (const auto regle = Fiches::bandeauPreuve(preuve)) {
        bandeau->setText(regle->texte);
        QPalette palette = bandeau->palette();
        palette.setColor(QPalette::Window, regle->couleur);
        bandeau->setPalette(palette);
    }
    // The banner is shown even when no rule matches.
    bandeau->show();
}
