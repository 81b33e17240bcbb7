// Passe sur toutes les fiches, comme un export ou une renumérotation : first(), puis quelques
// champs lus et next() jusqu'à la fin ; face au plancher d'un seul SELECT des mêmes champs, dans
// le même ordre, par SQLite nu sur le même fichier. Les deux tour à tour.
#include "bench/Durees.h"
#include "bench/FichesExemple.h"
#include "bench/SqliteBrut.h"
#include "main/shell/Table.h"

#include <benchmark/benchmark.h>

namespace {

void PasseSurToutesLesFiches(benchmark::State& state)
{
    const int nombre = int(state.range(0));
    const QString nom = dossierModele(nombre, false) + QStringLiteral("/tables/produits");
    const QString champs[] = {QStringLiteral("NomProduit"), QStringLiteral("NumProduit"),
                              QStringLiteral("DateLimite"), QStringLiteral("PrixEuro")};
    Table table(nom);
    table.setReadOnly(true);
    table.open();
    SqliteBrut brut(nom + QStringLiteral(".db"));
    const QString select = QStringLiteral(
        "SELECT NomProduit, NumProduit, DateLimite, PrixEuro FROM donnees ORDER BY NomProduit");
    int lignesPasse = 0;
    int lignesPlancher = 0;
    alterne(
        state,
        [&] {
            lignesPasse = 0;
            table.first();
            while (!table.eof()) {
                for (const QString& champ : champs)
                    benchmark::DoNotOptimize(table.value(champ));
                ++lignesPasse;
                table.next();
            }
        },
        [&] { lignesPlancher = brut.lit(select); });
    if (lignesPasse != nombre || lignesPlancher != nombre)
        state.SkipWithError("la passe ne voit pas toutes les fiches");
}
BENCHMARK(PasseSurToutesLesFiches)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
