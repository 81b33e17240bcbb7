// Programmes lancés par bench_petits_programmes : Vigilo, Relevo, ou le plancher d'une fenêtre Qt
// nue de la taille donnée (largeur, hauteur), chacun comme le vrai programme. Chacun écrit
// « montree » dès que sa fenêtre est peinte et affichée, puis se termine.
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

namespace {

class ApplicationMesuree : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* cible, QEvent* evenement) override
    {
        const bool resultat = QApplication::notify(cible, evenement);
        if (!m_montree &&
            (evenement->type() == QEvent::Expose || evenement->type() == QEvent::UpdateRequest)) {
            auto* fenetre = qobject_cast<QWindow*>(cible);
            if (fenetre && fenetre->isExposed()) {
                m_montree = true;
                std::printf("montree\n");
                std::fflush(stdout);
                QTimer::singleShot(0, this, &QCoreApplication::quit);
            }
        }
        return resultat;
    }

private:
    bool m_montree = false;
};

} // namespace

int main(int argc, char** argv)
{
    ApplicationMesuree app(argc, argv);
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
