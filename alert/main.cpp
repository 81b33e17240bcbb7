/*
 * Starts the Qt application, shows one alert window and runs the event loop.
 */
#include "alert/FenetreVigilo.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vigilo"));
    FenetreVigilo fenetre;
    fenetre.show();
    return QApplication::exec();
}
