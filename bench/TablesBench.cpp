// Mesures du moteur de tables sur 50 000 fiches de produits (textes réalistes, sans images).
#include "bench/FichesExemple.h"
#include "main/shell/Table.h"
#include "main/shell/VerificationTables.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Une seule table de 50 000 fiches, faite une fois pour toutes les mesures.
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

void OuvrirEtPremierDansUnOrdre(benchmark::State& state)
{
    Table t(tablePleine());
    for (auto _ : state) {
        t.setIndexName(QStringLiteral("idxNomProduit"));
        t.open();
        t.first();
        benchmark::DoNotOptimize(t.value(QStringLiteral("NomProduit")));
        state.PauseTiming();
        t.close();
        t.setIndexName(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(OuvrirEtPremierDansUnOrdre)->Unit(benchmark::kMillisecond);

void ChangerOrdre(benchmark::State& state)
{
    Table t(tablePleine());
    t.open();
    const QString ordres[] = {QStringLiteral("idxNomProduit"), QStringLiteral("idxNumOrdre"),
                              QStringLiteral("idxDateLimite"), QStringLiteral("idxInteret")};
    int n = 0;
    for (auto _ : state) {
        t.setIndexName(ordres[n++ % 4]);
        t.first();
        benchmark::DoNotOptimize(t.value(QStringLiteral("NomProduit")));
    }
}
BENCHMARK(ChangerOrdre)->Unit(benchmark::kMillisecond);

void LocateNomProduit(benchmark::State& state)
{
    Table t(tablePleine());
    t.setIndexName(QStringLiteral("idxNomProduit"));
    t.open();
    int n = 0;
    for (auto _ : state) {
        const bool trouve = t.locate(QStringLiteral("NomProduit"), nomFiche((n++ * 7919) % kFiches).toUpper(),
                                     {.caseInsensitive = true});
        if (!trouve)
            state.SkipWithError("fiche introuvable");
    }
}
BENCHMARK(LocateNomProduit)->Unit(benchmark::kMillisecond);

void RechercheContenant3Lettres(benchmark::State& state)
{
    Table requete(tablePleine());
    requete.setReadOnly(true);
    requete.open();
    for (auto _ : state) {
        requete.setContainsSearch(QStringLiteral("NomProduit"), QStringLiteral("lai"));
        benchmark::DoNotOptimize(requete.recordCount());
        state.PauseTiming();
        requete.setContainsSearch(QStringLiteral("NomProduit"), QString());
        state.ResumeTiming();
    }
}
BENCHMARK(RechercheContenant3Lettres)->Unit(benchmark::kMillisecond);

void ValiderUneFicheModifiee(benchmark::State& state)
{
    Table t(tablePleine());
    t.setIndexName(QStringLiteral("idxNomProduit"));
    t.open();
    t.moveTo(kFiches / 2);
    int n = 0;
    for (auto _ : state) {
        t.edit();
        t.setValue(QStringLiteral("Remarques"), QStringLiteral("Remarque %1").arg(n++));
        t.post();
    }
}
BENCHMARK(ValiderUneFicheModifiee)->Unit(benchmark::kMillisecond);

// Vérification du démarrage (quick_check) de la table de fiches, face à son plancher : lire une
// fois tous les octets du fichier, ce que la vérification ne peut pas éviter.
void VerifierTableProduits(benchmark::State& state)
{
    const QString fichier = tablePleine() + QStringLiteral(".db");
    for (auto _ : state)
        if (!Sauvegardes::tableIntacte(fichier))
            state.SkipWithError("table jugée endommagée");
}
BENCHMARK(VerifierTableProduits)->Unit(benchmark::kMillisecond);

void PlancherLireLeFichierProduits(benchmark::State& state)
{
    const QString fichier = tablePleine() + QStringLiteral(".db");
    for (auto _ : state) {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("fichier illisible");
        char tampon[65536];
        qint64 lus = 0;
        for (qint64 n = 0; (n = f.read(tampon, sizeof tampon)) > 0;)
            lus += n;
        benchmark::DoNotOptimize(lus);
    }
}
BENCHMARK(PlancherLireLeFichierProduits)->Unit(benchmark::kMillisecond);

void Ajouter50000Fiches(benchmark::State& state)
{
    QTemporaryDir dossier;
    int n = 0;
    for (auto _ : state)
        creeProduits(dossier.path() + QStringLiteral("/produits%1").arg(n++), kFiches);
}
BENCHMARK(Ajouter50000Fiches)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
