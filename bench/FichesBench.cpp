// Purge des fiches périmées : 10 000 fiches périmées parmi 50 000, un visuel pour une fiche sur cinq.
#include "AjoutEnregistrement.h"
#include "bench/FichesExemple.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/shell/CatalogueTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Dates limites des fiches d'exemple : du 1er janvier 2027 au 31 décembre 2027 ; un jour sur
// cinq est passé à cette date.
const QDate kAujourdhui = QDate(2027, 1, 1).addDays(73);

// Dossier modèle fait une fois : tables de démarrage, 50 000 fiches, 10 000 visuels.
QString modele()
{
    static QTemporaryDir dossier;
    static const bool fait = [] {
        const QString precedent = QDir::currentPath();
        QDir().mkpath(dossier.path() + QStringLiteral("/tables"));
        QDir::setCurrent(dossier.path());
        creeProduits(dossier.path() + QStringLiteral("/tables/produits"), kFiches);
        {
            Catalogue::CatalogueTables tables(dossier.path());
            tables.OuvreTables();
            Table& visuels = tables.TableVisuels;
            const QByteArray image(2048, 'x');
            Table::Transaction transaction(visuels);
            for (int i = 0; i < kFiches; i += 5) {
                ajouteEnregistrement(
                    visuels, {{Champs::NomProduit, nomFiche(i)},
                              {Champs::NumProduit, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))},
                              {Champs::VisuelProduit, image}});
            }
            transaction.commit();
        }
        QDir::setCurrent(precedent);
        return true;
    }();
    (void)fait;
    return dossier.path();
}

void copieDossier(const QString& de, const QString& vers)
{
    QDir().mkpath(vers + QStringLiteral("/tables"));
    for (const QString& nom : QDir(de + QStringLiteral("/tables")).entryList(QDir::Files))
        QFile::copy(de + QStringLiteral("/tables/") + nom, vers + QStringLiteral("/tables/") + nom);
}

void PurgeFichesPerimees10000Sur50000(benchmark::State& state)
{
    const QString source = modele();
    const QString precedent = QDir::currentPath();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dossier;
        copieDossier(source, dossier.path());
        QDir::setCurrent(dossier.path());
        {
            Catalogue::CatalogueTables tables(dossier.path());
            tables.OuvreTables();
            state.ResumeTiming();
            const int n = Fiches::PurgeFichesPerimees(tables, kAujourdhui);
            state.PauseTiming();
            state.counters[QStringLiteral("supprimees").toStdString()] = n;
            if (n < 9000)
                state.SkipWithError("trop peu de fiches purgées");
        }
        QDir::setCurrent(precedent);
        state.ResumeTiming();
    }
}
BENCHMARK(PurgeFichesPerimees10000Sur50000)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
