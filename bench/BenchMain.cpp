// Main commun des mesures : une application Qt autour de Google Benchmark. Compilé dans chaque
// programme ; celui qui mesure des fenêtres définit KALVO_BENCH_FENETRES et reçoit une
// QApplication, hors écran sauf si la plateforme est imposée.
#include <benchmark/benchmark.h>

#ifdef KALVO_BENCH_NAVIGATEUR
#include "main/capture/Navigateur.h"
#endif
#ifdef KALVO_BENCH_FENETRES
#include <QApplication>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

int main(int argc, char** argv)
{
#ifdef KALVO_BENCH_FENETRES
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#ifdef KALVO_BENCH_NAVIGATEUR
    Navigateur::prepareMoteur();
#endif
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
