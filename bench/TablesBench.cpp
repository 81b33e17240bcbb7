// Mesures du moteur de tables sur 50 000 fiches de produits (textes réalistes, sans images).
#include "main/shell/Table.h"
#include "main/shell/TableSchemas.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFiches = 50000;

const char* const kMarques[] = {"Lactel",  "Bonne Maman", "Ariel",    "Nescafé",     "Fructis",
                                "Pampers", "Danone",      "Héritage", "Saint Môret", "Évian",
                                "Lu",      "Carte Noire", "Skip",     "Dove"};
const char* const kProduits[] = {
    "lait demi-écrémé", "confiture de fraises", "lessive liquide",     "café soluble",  "shampooing",
    "couches taille 4", "yaourts nature",       "gâteaux au chocolat", "fromage frais", "eau minérale",
    "biscuits",         "café moulu",           "gel douche"};

QString nomFiche(int i)
{
    return QStringLiteral("%1 %2 %3 - offre %4")
        .arg(QString::fromUtf8(kMarques[i % std::size(kMarques)]),
             QString::fromUtf8(kProduits[(i / 7) % std::size(kProduits)]))
        .arg(100 + i % 900)
        .arg(i);
}

void remplis(Table& t, int i)
{
    t.append();
    t.setValue(QStringLiteral("NomProduit"), nomFiche(i));
    t.setValue(QStringLiteral("TyOffre"), i % 3 == 0 ? QStringLiteral("SOR") : QStringLiteral("ODR"));
    t.setValue(QStringLiteral("Cree"), QStringLiteral("Fiche créé le : 15/12/2026"));
    t.setValue(QStringLiteral("Preuve"), QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire."));
    t.setValue(QStringLiteral("Offre1"), QStringLiteral("Offre remboursement"));
    t.setValue(QStringLiteral("Offre2"), QStringLiteral("Remboursé à 100 % dans la limite d'un par foyer"));
    t.setValue(QStringLiteral("Piece1"), QStringLiteral("le ticket de caisse original"));
    t.setValue(QStringLiteral("Piece2"), QStringLiteral("le code-barres découpé"));
    t.setValue(QStringLiteral("DateLimite"), QDate(2027, 1, 1).addDays(i % 365));
    t.setValue(QStringLiteral("Rayon"), QStringLiteral("Rayon épicerie"));
    t.setValue(QStringLiteral("PrixEuro"), 1.5 + (i % 50));
    t.setValue(QStringLiteral("Adresse1"), QStringLiteral("Offre %1").arg(i));
    t.setValue(QStringLiteral("Adresse2"), QStringLiteral("Custom Solutions - CS 60001"));
    t.setValue(QStringLiteral("Adresse3"), QStringLiteral("13766 Aix-en-Provence Cedex 3"));
    t.setValue(QStringLiteral("GencodDefaut"), QStringLiteral("3 017 620 422 003"));
    t.setValue(QStringLiteral("Remarques"), QStringLiteral("Offre valable en France métropolitaine."));
    t.setValue(QStringLiteral("NumProduit"), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
    t.setValue(QStringLiteral("Enseigne"), QStringLiteral("Carrefour, Leclerc, Auchan"));
    t.setValue(QStringLiteral("Interet"), i % 6);
    t.setValue(QStringLiteral("Reste"), 1);
    t.post();
}

void creeProduits(const QString& nom, int nombre)
{
    const TableSchema schema = TableSchemas::produits();
    Table t(nom);
    t.createTable(schema.fields, schema.indexes);
    t.open();
    Table::Transaction transaction(t);
    for (int i = 0; i < nombre; ++i)
        remplis(t, i);
    transaction.commit();
}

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

void Ajouter50000Fiches(benchmark::State& state)
{
    QTemporaryDir dossier;
    int n = 0;
    for (auto _ : state)
        creeProduits(dossier.path() + QStringLiteral("/produits%1").arg(n++), kFiches);
}
BENCHMARK(Ajouter50000Fiches)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
