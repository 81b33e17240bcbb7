// Démarrage à froid jusqu'à la fenêtre principale montrée, processus compris : Kalvo dans un
// dossier vide (tout est créé) et dans une installation de 50 000 fiches, face au plancher d'une QMainWindow
// à dix onglets.
#include "DossierInstalle.h"
#include "bench/FichesExemple.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QProcessEnvironment environnement()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Dossier d'application installé, avec ou sans 50 000 fiches déjà enregistrées.
QString modele(bool avecFiches)
{
    static QTemporaryDir vide;
    static QTemporaryDir plein;
    static const bool prets = [] {
        disposeDossierInstalle(vide.path());
        disposeDossierInstalle(plein.path());
        QDir().mkpath(plein.path() + QStringLiteral("/tables"));
        creeProduits(plein.path() + QStringLiteral("/tables/produits"), kFiches);
        // Une installation en service : un premier démarrage a créé tout le reste.
        QProcess premier;
        premier.setProcessEnvironment(environnement());
        premier.setWorkingDirectory(plein.path());
        premier.start(QStringLiteral(KALVO_LANCEMENT), {});
        premier.waitForFinished(60000);
        return true;
    }();
    (void)prets;
    return avecFiches ? plein.path() : vide.path();
}

// `copie` : chaque lancement a son propre dossier neuf ; sinon le même dossier sert à chaque
// fois, comme une installation en service (le démarrage n'y écrit rien).
void lance(benchmark::State& state, const char* programme, const QString& dossierModele, bool copie)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir neuf;
        if (copie)
            copieArbre(dossierModele, neuf.path());
        QProcess p;
        p.setProcessEnvironment(environnement());
        p.setWorkingDirectory(copie ? neuf.path() : dossierModele);
        state.ResumeTiming();

        p.start(QString::fromUtf8(programme), {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            state.SkipWithError("le programme n'a pas démarré");
    }
}

void DemarrageKalvoDossierVide(benchmark::State& state)
{
    lance(state, KALVO_LANCEMENT, modele(false), true);
}
BENCHMARK(DemarrageKalvoDossierVide)->Unit(benchmark::kMillisecond);

void DemarrageKalvo50000Fiches(benchmark::State& state)
{
    lance(state, KALVO_LANCEMENT, modele(true), false);
}
BENCHMARK(DemarrageKalvo50000Fiches)->Unit(benchmark::kMillisecond);

void PlancherFenetreDixOnglets(benchmark::State& state)
{
    lance(state, KALVO_PLANCHER, modele(false), true);
}
BENCHMARK(PlancherFenetreDixOnglets)->Unit(benchmark::kMillisecond);

} // namespace
