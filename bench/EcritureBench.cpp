// Chemin d'écriture du moteur sur 50 000 fiches : validation d'une fiche modifiée, et passe sur
// toutes les fiches qui lit tous leurs champs (un export) face au SELECT nu des mêmes colonnes,
// dans le même ordre, sur le même fichier. Passe et plancher sont mesurés tour à tour.
#include "bench/FichesExemple.h"
#include "main/shell/Table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

// Builds the product table with kFiches records only on the first call, in a temporary folder kept
// until exit. Every later call returns the same path, so both benchmarks here share one file.
QString tablePleine()
{
    static QTemporaryDir dossier;
    static const QString nom = [] {
        const QString n = dossier.path() + QStringLiteral("/tables/produits");
        QDir().mkpath(dossier.path() + QStringLiteral("/tables"));
        creeProduits(n, kFiches);
        return n;
    }();
    return nom;
}

void PosterUneFicheModifiee(benchmark::State& state)
{
    Table t(tablePleine());
    t.setIndexName(QStringLiteral("idxNomProduit"));
    t.open();
    // Stays on the middle record, so each round edits and posts the same record. The remark
    // carries the round number, so the posted value differs every time.
    t.moveTo(kFiches / 2);
    int n = 0;
    for (auto _ : state) {
        t.edit();
        t.setValue(QStringLiteral("Remarques"), QStringLiteral("Remarque %1").arg(n++));
        t.post();
    }
}
BENCHMARK(PosterUneFicheModifiee)->Unit(benchmark::kMillisecond);

// SELECT nu : chaque colonne de chaque ligne lue telle que SQLite la rend.
int selectNu(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    int lignes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++lignes;
        // Each column is fetched, as text or as a 64-bit integer, and DoNotOptimize keeps the
        // compiler from dropping the read. This gives the floor the cost of producing every value.
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
        }
    }
    sqlite3_finalize(st);
    // The row count lets the caller check that the SELECT saw every record.
    return lignes;
}

double millisecondes(const QElapsedTimer& chrono)
{
    return double(chrono.nsecsElapsed()) / 1e6;
}

// state.range(0) : 0 = quatre champs (une renumérotation), 1 = tous les champs (un export).
void PasseSurToutesLesFiches(benchmark::State& state)
{
    Table t(tablePleine());
    t.setReadOnly(true);
    t.open();
    QStringList champs;
    if (state.range(0) == 0)
        champs = {QStringLiteral("NomProduit"), QStringLiteral("NumProduit"), QStringLiteral("DateLimite"),
                  QStringLiteral("PrixEuro")};
    else
        for (int i = 0; i < t.fieldCount(); ++i)
            champs << t.fieldName(i);
    QStringList colonnes;
    // Each field name is wrapped in double quotes so SQL reads it as an identifier.
    for (const QString& c : champs)
        colonnes << QLatin1Char('"') + c + QLatin1Char('"');
    // Ties on NomProduit are broken by rowid, so the row order is fully determined.
    const QByteArray sql = (QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM donnees ORDER BY NomProduit, rowid"))
                               .toUtf8();
    sqlite3* db = nullptr;
    // A second, read-only connection on the table's .db file. It is opened once, outside the
    // rounds.
    sqlite3_open_v2((tablePleine() + QStringLiteral(".db")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    std::vector<double> rapports;
    int tour = 0;
    for (auto _ : state) {
        double passe = 0;
        double plancher = 0;
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer chrono;
            chrono.start();
            // (i + tour) % 2 picks which side runs first: round 0 runs the pass and then the
            // SELECT, round 1 runs the SELECT first, and so on.
            if ((i + tour) % 2 == 0) {
                int lignes = 0;
                t.first();
                while (!t.eof()) {
                    for (const QString& champ : std::as_const(champs))
                        benchmark::DoNotOptimize(t.value(champ));
                    ++lignes;
                    t.next();
                }
                passe = millisecondes(chrono);
                // A wrong count flags the run as an error, but the round's time is still recorded.
                if (lignes != kFiches)
                    state.SkipWithError("passe incomplète");
            } else {
                if (selectNu(db, sql) != kFiches)
                    state.SkipWithError("select incomplet");
                plancher = millisecondes(chrono);
            }
        }
        ++tour;
        // Only the pass counts as iteration time, converted from ms to seconds. The floor feeds
        // only the ratio.
        state.SetIterationTime(passe / 1000);
        rapports.push_back(passe / plancher);
    }
    sqlite3_close(db);
    // With 7 iterations, nth_element places the 4th smallest of the 7 ratios at index 3, which is
    // the exact median.
    std::nth_element(rapports.begin(), rapports.begin() + std::ptrdiff_t(rapports.size() / 2),
                     rapports.end());
    state.counters["rapport_median"] = rapports[rapports.size() / 2];
}
// Registered once for each field set, with manual timing over exactly 7 rounds.
BENCHMARK(PasseSurToutesLesFiches)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

} // namespace
