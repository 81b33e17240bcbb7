// Deux programmes de mesure, lancés comme processus par bench_demarrage : Kalvo jusqu'à sa
// fenêtre montrée (sans boucle des messages), ou le plancher d'une fenêtre à dix onglets.
#include "common/DialoguesQt.h"
#include "main/app/Lancement.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
#ifdef KALVO_PLANCHER
    QMainWindow fenetre;
    fenetre.resize(1034, 723);
    auto* onglets = new QTabWidget(&fenetre);
    for (int i = 0; i < 10; ++i)
        onglets->addTab(new QWidget, QStringLiteral("Onglet %1").arg(i));
    fenetre.setCentralWidget(onglets);
    fenetre.show();
    QCoreApplication::processEvents();
    return 0;
#else
    QCoreApplication::setApplicationName(QStringLiteral("Kalvo.exe"));
    DialoguesQt dialoguesQt;
    setDialogues(&dialoguesQt);
    return LanceKalvo(false);
#endif
}
