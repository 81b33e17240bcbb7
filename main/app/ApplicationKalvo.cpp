/*
 * Passes every event to QApplication::notify; a std::exception escaping a handler is shown once
 * per distinct message and the event is reported as unhandled instead of ending the program.
 */
#include "main/app/ApplicationKalvo.h"

#include "main/shell/SignalementErreurs.h"

ApplicationKalvo::ApplicationKalvo(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ApplicationKalvo::notify(QObject* destinataire, QEvent* event)
{
    try {
        return QApplication::notify(destinataire, event);
    } catch (const std::exception& e) {
        // Une même erreur répétée à chaque dessin n'ouvre qu'une boîte.
        const QString message = QString::fromUtf8(e.what());
        SignalementErreurs::signaleUneFois(message, message);
        return false;
    }
}
