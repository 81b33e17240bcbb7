#include "main/sheets/AffichageFiches.h"

#include "common/Dialogues.h"
#include "main/sheets/ValeursFiche.h"
#include "main/shell/DataSource.h"

#include <QLabel>

void trieListe(DataSource& source, Table& table, const OrdreListe& ordre, QLabel* panneau)
{
    emit source.deplacementImminent();
    try {
        source.setDataSet(&table);
        table.setIndexName(QLatin1String(ordre.index));
        panneau->setText(QString::fromUtf8(ordre.legende));
        table.first();
    } catch (const EngineError& e) {
        dialogues().erreur(e.message());
    }
}

void afficheBandeauPreuve(QLabel* bandeau, const QString& preuve)
{
    if (const auto regle = MajMemoPreuve(preuve)) {
        bandeau->setText(regle->texte);
        QPalette palette = bandeau->palette();
        palette.setColor(QPalette::Window, regle->couleur);
        bandeau->setPalette(palette);
    }
    bandeau->show();
}
