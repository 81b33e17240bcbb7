// Programmes lancés par bench_petits_programmes : Vigilo, Relevo, ou le plancher d'une fenêtre Qt
// nue de la taille donnée (largeur, hauteur), chacun comme le vrai programme. Chacun écrit
// « montree » dès que sa fenêtre est peinte et affichée, puis se termine.
#include "bench/ApplicationMesuree.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#if defined(KALVO_VIGILO)
#include "alert/FenetreVigilo.h"
#elif defined(KALVO_RELEVO)
#include "common/DialoguesQt.h"
#include "common/TraductionsQt.h"
#include "updater/TForm1.h"
#endif

int main(int argc, char** argv)
{
    ApplicationMesuree app(
        argc, argv, [](QWindow* fenetre) { return fenetre->isExposed(); },
        [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
#if defined(KALVO_VIGILO)
    QCoreApplication::setApplicationName(QStringLiteral("Vigilo"));
    FenetreVigilo fenetre;
#elif defined(KALVO_RELEVO)
    QCoreApplication::setApplicationName(QStringLiteral("Relevo"));
    QTimer::singleShot(0, &app, [&app] { chargeTraductionsQt(app); });
    DialoguesQt dialoguesQt;
    setDialogues(&dialoguesQt);
    Relevo::TForm1 fenetre;
#else
    QWidget fenetre;
    fenetre.resize(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt());
#endif
    fenetre.show();
    return QApplication::exec();
}
