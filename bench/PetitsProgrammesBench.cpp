// Démarrage de Vigilo (sans alerte, puis avec trois alertes du jour) et de Relevo, lancement du
// processus compris, jusqu'à la fenêtre peinte ; tour à tour avec le plancher d'une fenêtre Qt nue
// de la même taille, lancée de la même façon.
#include "bench/Durees.h"
#include "bench/EnvironnementLancement.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Lance le programme dans `dossier` et attend sa fenêtre peinte ; lève une erreur s'il ne la montre pas.
void jusquALaFenetre(const QString& programme, const QStringList& arguments, const QString& dossier)
{
    QProcess p;
    p.setProcessEnvironment(environnementLancement());
    p.setWorkingDirectory(dossier);
    p.start(programme, arguments);
    QByteArray sortie;
    while (!sortie.contains("montree\n") && p.waitForReadyRead(30000))
        sortie += p.readAllStandardOutput();
    if (!sortie.contains("montree\n"))
        throw std::runtime_error("fenêtre jamais montrée");
    p.waitForFinished(30000);
}

void mesure(benchmark::State& state, const QString& programme, const QSize& taille, int alertes)
{
    QTemporaryDir dossier;
    const QString jour =
        dossier.filePath(QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt"));
    const QStringList plancher{QString::number(taille.width()), QString::number(taille.height())};
    try {
        alterne(
            state,
            [&] {
                // Vigilo supprime le fichier du jour qu'il a lu : il est remis avant chaque tour.
                QFile f(jour);
                if (alertes > 0 && f.open(QIODevice::WriteOnly))
                    for (int i = 0; i < alertes; ++i)
                        f.write("Dans 3 jour(s) \xe0 Carrefour Auchan\r\nCaf\xe9 moulu 250 g\r\n");
            },
            [&] { jusquALaFenetre(programme, {}, dossier.path()); },
            [&] { jusquALaFenetre(QStringLiteral(KALVO_PLANCHER_PETIT), plancher, dossier.path()); });
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void DemarrageVigiloSansAlerte(benchmark::State& state)
{
    mesure(state, QStringLiteral(KALVO_VIGILO_MESURE), {398, 322}, 0);
}
BENCHMARK(DemarrageVigiloSansAlerte)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void DemarrageVigiloTroisAlertes(benchmark::State& state)
{
    mesure(state, QStringLiteral(KALVO_VIGILO_MESURE), {398, 322}, 3);
}
BENCHMARK(DemarrageVigiloTroisAlertes)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void DemarrageRelevo(benchmark::State& state)
{
    mesure(state, QStringLiteral(KALVO_RELEVO_MESURE), {288, 199}, 0);
}
BENCHMARK(DemarrageRelevo)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
