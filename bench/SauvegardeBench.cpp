// Sauvegarde complète à la sortie sur 50 000 fiches : copie, quick_check et ouverture de
// chaque table, rangement de la copie remplacée ; face au plancher d'une simple copie
// des mêmes fichiers.
#include "bench/FichesExemple.h"
#include "main/shell/Sauvegarde.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Dossier d'application d'une seule table de 50 000 fiches, fait une fois.
const QString& dossierApplication()
{
    static QTemporaryDir dossier;
    static const QString chemin = [] {
        QDir().mkpath(dossier.path() + QStringLiteral("/tables"));
        QDir().mkpath(dossier.path() + QStringLiteral("/params"));
        creeProduits(dossier.path() + QStringLiteral("/tables/produits"), kFiches);
        return dossier.path();
    }();
    return chemin;
}

void SauvegardeVerifiee50000Fiches(benchmark::State& state)
{
    Sauvegardes::Sauvegarde sauvegarde(dossierApplication());
    sauvegarde.InitialiseCheminSauvegarde();
    for (auto _ : state)
        sauvegarde.SauvegardeTables();
}
BENCHMARK(SauvegardeVerifiee50000Fiches)->Unit(benchmark::kMillisecond);

void PlancherCopieDesFichiers(benchmark::State& state)
{
    const QString source = dossierApplication() + QStringLiteral("/tables");
    const QString cible = dossierApplication() + QStringLiteral("/plancher");
    for (auto _ : state) {
        Sauvegardes::Sauvegarde::Deltree(cible);
        QDir().mkpath(cible);
        for (const QString& nom : QDir(source).entryList(QDir::Files))
            QFile::copy(source + QLatin1Char('/') + nom, cible + QLatin1Char('/') + nom);
    }
}
BENCHMARK(PlancherCopieDesFichiers)->Unit(benchmark::kMillisecond);

} // namespace
