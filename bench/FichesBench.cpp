// Purge des fiches périmées (une fiche sur cinq), un visuel pour chaque fiche, à 50 000 et à
// 200 000 fiches : comme la fenêtre la lance, avec sa boîte de progression tenue à jour. Plancher :
// SQLite nu sur les mêmes fichiers, une transaction qui archive les fiches périmées et les ôte
// des fiches et des visuels.
#include "bench/Durees.h"
#include "bench/FichesExemple.h"
#include "bench/SqliteBrut.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/shell/CatalogueTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Dates limites des fiches d'exemple : du 1er janvier 2027 au 31 décembre 2027 ; un jour sur
// cinq est passé à cette date.
const QDate kAujourdhui = QDate(2027, 1, 1).addDays(73);

// Comme OngletProduits::BitBtn5Click.
int purgeAvecProgression(Catalogue::CatalogueTables& tables)
{
    // Window-modal, and shown only if the purge runs past 500 ms. The callback sets the maximum
    // and the value, then processes events.
    QProgressDialog progression(QStringLiteral("Suppression des fiches périmées..."), QString(), 0, 0);
    progression.setWindowTitle(QStringLiteral("Suppimer fiches périmées"));
    progression.setWindowModality(Qt::WindowModal);
    progression.setMinimumDuration(500);
    const int nombre = Fiches::PurgeFichesPerimees(tables, kAujourdhui, [&](int fait, int total) {
        progression.setMaximum(total);
        progression.setValue(fait);
        QCoreApplication::processEvents();
    });
    // Hides the dialog before it goes out of scope.
    progression.reset();
    return nombre;
}

void purgePlancher(const QString& dossier, int& supprimees)
{
    const QString tables = dossier + QStringLiteral("/tables/");
    SqliteBrut brut(tables + QStringLiteral("produits.db"));
    brut.lit(QStringLiteral("ATTACH ?1 AS visuels"), {QString(tables + QStringLiteral("visuels.db"))});
    brut.lit(QStringLiteral("ATTACH ?1 AS archives"), {QString(tables + QStringLiteral("archives.db"))});
    const QString communes =
        brut.textes(QStringLiteral("SELECT name FROM pragma_table_info('donnees', 'main') INTERSECT "
                                   "SELECT name FROM pragma_table_info('donnees', 'archives')"))
            .join(QStringLiteral(", "));
    // Deadlines compare as ISO text. The cut is 73 days after the first deadline, and deadlines
    // cycle over 365 days, so 73 of every 365 records are expired, one in five.
    const QString perimee = QStringLiteral("DateLimite < '%1'").arg(kAujourdhui.toString(Qt::ISODate));
    brut.lit(QStringLiteral("BEGIN"));
    brut.lit(QStringLiteral("INSERT INTO archives.donnees (%1) SELECT %1 FROM main.donnees WHERE %2")
                 .arg(communes, perimee));
    // Visuals are removed before the main rows, since their subquery needs the expired rows still
    // present in main.
    brut.lit(QStringLiteral("DELETE FROM visuels.donnees WHERE NumProduit IN "
                            "(SELECT NumProduit FROM main.donnees WHERE %1)")
                 .arg(perimee));
    brut.lit(QStringLiteral("DELETE FROM main.donnees WHERE %1").arg(perimee));
    // Rows changed by the last DELETE, which is the number of records purged.
    supprimees = brut.changees();
    brut.lit(QStringLiteral("COMMIT"));
}

void PurgeFichesPerimees(benchmark::State& state)
{
    const int nombre = int(state.range(0));
    const QString precedent = QDir::currentPath();
    Durees purges;
    Durees planchers;
    int supprimees = 0;
    int supprimeesPlancher = 0;
    bool purgeDabord = true;
    for (auto _ : state) {
        // Fresh folders each round, one per side, so neither side sees the other's deletions.
        // Copying happens outside the timing.
        QTemporaryDir dossier;
        QTemporaryDir dossierPlancher;
        QDir().mkpath(dossier.path() + QStringLiteral("/params"));
        copieTablesModele(nombre, true, dossier.path());
        copieTablesModele(nombre, true, dossierPlancher.path());
        // The current directory is the purge's folder during both timings and is restored after
        // the round.
        QDir::setCurrent(dossier.path());
        const auto purge = [&] {
            Catalogue::CatalogueTables tables(dossier.path());
            // Opening the tables is outside chronometre; only the purge call is timed.
            tables.OuvreTables();
            return chronometre([&] { supprimees = purgeAvecProgression(tables); });
        };
        const auto plancher = [&] {
            return chronometre([&] { purgePlancher(dossierPlancher.path(), supprimeesPlancher); });
        };
        double m = 0;
        double p = 0;
        // Alternates which side runs first, as alterne does.
        if (purgeDabord) {
            m = purge();
            p = plancher();
        } else {
            p = plancher();
            m = purge();
        }
        purgeDabord = !purgeDabord;
        QDir::setCurrent(precedent);
        state.SetIterationTime(m / 1000);
        purges.ajoute(m);
        planchers.ajoute(p);
    }
    state.counters["supprimees"] = supprimees;
    state.counters["mediane_ms"] = purges.mediane();
    state.counters["plancher_ms"] = planchers.mediane();
    state.counters["rapport"] = purges.medianeDesRapports(planchers);
    // Only the last round's counts are checked. 50,000 records are 136 cycles of 365 plus 360, so
    // 136 × 73 + 73 = 10,001 expire, above 50000 / 6 = 8333.
    if (supprimees < nombre / 6 || supprimees != supprimeesPlancher)
        state.SkipWithError("la purge et son plancher n'ôtent pas les mêmes fiches");
}
BENCHMARK(PurgeFichesPerimees)->Arg(kFiches)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);
// A single round at 200,000 records; both sizes are reported in seconds.
BENCHMARK(PurgeFichesPerimees)->Arg(kGrandesFiches)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
