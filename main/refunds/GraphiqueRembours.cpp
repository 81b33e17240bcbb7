/*
 * Base side of the refunds chart. The drawing factory is looked up in the chart module at run
 * time, and double clicks on the widget are turned into the doubleClic signal.
 */
#include "main/refunds/GraphiqueRembours.h"

#include "main/capture/ChargeurModule.h"

#include <QMouseEvent>

GraphiqueRembours::GraphiqueRembours(QWidget* parent)
    : QWidget(parent)
{
}

GraphiqueRembours::~GraphiqueRembours() = default;

GraphiqueRembours* GraphiqueRembours::charge(QWidget* parent)
{
    const auto fabrique = reinterpret_cast<decltype(&kalvo_cree_graphique_rembours)>(
        Capture::fabriqueDuModule(QStringLiteral(KALVO_MODULE_GRAPHIQUE), "kalvo_cree_graphique_rembours"));
    // A factory that was not found gives a null chart, and the tab then runs without one.
    return fabrique ? fabrique(parent) : nullptr;
}

void GraphiqueRembours::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit doubleClic();
}
