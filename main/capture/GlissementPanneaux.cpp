/*
 * Event filter that drags the tracked panels. A press on any watched widget sets one shared flag,
 * and while it is set, each mouse move over a tracked panel shifts that panel by the pointer's
 * position inside it.
 */
#include "main/capture/GlissementPanneaux.h"

#include <QMouseEvent>
#include <QWidget>

void GlissementPanneaux::suitPanneau(QWidget* panneau)
{
    m_panneaux << panneau;
    panneau->installEventFilter(this);
}

void GlissementPanneaux::suitTitre(QWidget* titre)
{
    titre->setCursor(Qt::ArrowCursor);
    titre->installEventFilter(this);
}

bool GlissementPanneaux::eventFilter(QObject* objet, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_glisse = true;
        return true;
    case QEvent::MouseButtonRelease:
        m_glisse = false;
        return true;
    case QEvent::MouseMove: {
        auto* panneau = static_cast<QWidget*>(objet);
        // A move over a title, or a move with no press, is swallowed only while dragging.
        if (!m_glisse || !m_panneaux.contains(panneau))
            return m_glisse;
        panneau->move(panneau->pos() + static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    default:
        return false;
    }
}
