// Navigateur prêt (page blanche chargée) : notre navigateur de l'onglet « Web », créé par son module
// comme dans la fenêtre, face au plancher d'une vue QWebEngineView nue chargeant la même page, tour à
// tour dans le même programme.
#include "bench/Durees.h"
#include "main/capture/ChargeurModule.h"
#include "main/capture/Navigateur.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <memory>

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
    const std::unique_ptr<Navigateur> navigateur(Navigateur::charge(nullptr));
    navigateur->resize(835, 560);
    navigateur->show();
    navigateur->Navigate(QStringLiteral("about:blank"));
    attend(navigateur.get(), &Navigateur::DocumentComplete);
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
    // Le chargement du module et le premier lancement du moteur, faits une fois par programme, ne
    // sont comptés ni d'un côté ni de l'autre.
    Capture::remplaceDossierModules(QStringLiteral(KALVO_DOSSIER_MODULES));
    if (!std::unique_ptr<Navigateur>(Navigateur::charge(nullptr))) {
        state.SkipWithError("module du navigateur introuvable");
        return;
    }
    vueNue();
    alterne(state, navigateurPret, vueNue);
}
BENCHMARK(BM_NavigateurPret)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
