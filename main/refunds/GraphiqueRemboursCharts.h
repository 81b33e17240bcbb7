// Le graphique des totaux dessiné par Qt Charts : deux séries d'une barre chacune.
#pragma once

#include "main/refunds/GraphiqueRembours.h"

class QBarSet;
class QBarSeries;
class QChartView;

class GraphiqueRemboursCharts final : public GraphiqueRembours
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GraphiqueRemboursCharts)

public:
    explicit GraphiqueRemboursCharts(QWidget* parent);
    ~GraphiqueRemboursCharts() override;

    void montreTotaux(std::optional<double> prevu, std::optional<double> reel) override;
    std::optional<double> valeur(Serie serie) const override;

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // Child view that holds the chart.
    QChartView* m_vue;
    // Indexed by Serie: 0 is the expected amount and 1 the real one. Series are handed to the
    // chart in the constructor.
    QBarSet* m_barres[2];
    QBarSeries* m_series[2];
    // Totals last passed to montreTotaux. They are empty before the first call and for a total
    // with no records.
    std::optional<double> m_valeurs[2];
};
