/*
 * Qt Charts side of the refunds chart, built through the module's exported factory. The
 * constructor puts one chart with two single-bar series into a view. montreTotaux stores both
 * totals, writes them into the bars and their labels, and rescales the vertical axis. valeur
 * returns the stored totals. Double clicks on the view's viewport are caught by the event filter
 * and sent on as doubleClic.
 */
#include "main/refunds/GraphiqueRemboursCharts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLocale>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

GraphiqueRemboursCharts::GraphiqueRemboursCharts(QWidget* parent)
    : GraphiqueRembours(parent)
    , m_vue(new QChartView(this))
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Etat des remboursements"));
    chart->setMargins({});
    // Les nombres des axes à la française.
    chart->setLocale(QLocale(QLocale::French, QLocale::France));
    chart->setLocalizeNumbers(true);
    const QString noms[2] = {QStringLiteral("Montant prévu"), QStringLiteral("Montant réel")};
    const QColor couleurs[2] = {QColor(144, 238, 144), QColor(Qt::blue)};
    for (int i = 0; i < 2; ++i) {
        // Une série par total, pour qu'elles aient chacune leur couleur et leur légende.
        auto* serie = m_series[i] = new QBarSeries;
        m_barres[i] = new QBarSet(noms[i]);
        m_barres[i]->setColor(couleurs[i]);
        *m_barres[i] << 0;
        serie->append(m_barres[i]);
        serie->setLabelsVisible(true);
        serie->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
        serie->setName(noms[i]);
        chart->addSeries(serie);
    }
    // Called after both series are added; montreTotaux later resizes the vertical axes it creates.
    chart->createDefaultAxes();
    m_vue->setChart(chart);
    m_vue->setRenderHint(QPainter::Antialiasing);
    m_vue->viewport()->installEventFilter(this);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins({});
    disposition->addWidget(m_vue);
}

GraphiqueRemboursCharts::~GraphiqueRemboursCharts() = default;

void GraphiqueRemboursCharts::montreTotaux(std::optional<double> prevu, std::optional<double> reel)
{
    m_valeurs[MontantPrevu] = prevu;
    m_valeurs[MontantReel] = reel;
    double haut = 0;
    for (int i = 0; i < 2; ++i) {
        // An absent total is drawn as zero but stays empty in m_valeurs, so valeur can still tell
        // it apart from a real zero.
        m_barres[i]->replace(0, m_valeurs[i].value_or(0));
        // La marque de la barre est le total tel que les boîtes l'écrivent.
        m_series[i]->setLabelsFormat(
            QLocale(QLocale::French, QLocale::France).toString(m_valeurs[i].value_or(0), 'f', 2));
        haut = std::max(haut, m_valeurs[i].value_or(0));
    }
    const auto axes = m_vue->chart()->axes(Qt::Vertical);
    for (QAbstractAxis* axe : axes)
        axe->setRange(0, haut > 0 ? haut * 1.15 : 1);
}

std::optional<double> GraphiqueRemboursCharts::valeur(Serie serie) const
{
    // Serie values 0 and 1 index m_valeurs directly.
    return m_valeurs[serie];
}

// La vue du graphique prend les clics : son double clic est celui du graphique.
bool GraphiqueRemboursCharts::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == m_vue->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        emit doubleClic();
        // Returning true keeps the view from also handling the double click.
        return true;
    }
    return GraphiqueRembours::eventFilter(objet, event);
}

GraphiqueRembours* kalvo_cree_graphique_rembours(QWidget* parent)
{
    // The widget is given `parent`, so a non-null parent owns it.
    return new GraphiqueRemboursCharts(parent);
}
