// Navigateur prêt (page blanche chargée) : notre navigateur de l'onglet « Web », face au plancher
// d'une vue QWebEngineView nue chargeant la même page, tour à tour dans le même programme.
#include "bench/Durees.h"
#include "main/capture/NavigateurWeb.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

namespace {

// Attend le signal dans une boucle d'événements, bornée à dix secondes.
template <typename Objet, typename Signal> void attend(Objet* objet, Signal signal)
{
    QEventLoop boucle;
    QObject::connect(objet, signal, &boucle, &QEventLoop::quit);
    QTimer::singleShot(10000, &boucle, &QEventLoop::quit);
    boucle.exec();
}

void navigateurPret()
{
    NavigateurWeb navigateur;
    navigateur.resize(835, 560);
    navigateur.show();
    navigateur.Navigate(QStringLiteral("about:blank"));
    attend(&navigateur, &NavigateurWeb::DocumentComplete);
}

void vueNue()
{
    QWebEngineView vue;
    vue.resize(835, 560);
    vue.show();
    vue.load(QUrl(QStringLiteral("about:blank")));
    attend(&vue, &QWebEngineView::loadFinished);
}

void BM_NavigateurPret(benchmark::State& state)
{
    // Le premier lancement du moteur n'est compté ni d'un côté ni de l'autre.
    vueNue();
    alterne(state, navigateurPret, vueNue);
}
BENCHMARK(BM_NavigateurPret)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
