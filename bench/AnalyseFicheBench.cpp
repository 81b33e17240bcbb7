// Lecture d'une fiche capturée telle que la capture la fait : texte coupé en lignes, trois
// passages sur les lignes blanches, puis les champs découpés. Plancher : le même texte coupé en
// lignes, rien de plus. La fiche d'essai est allongée de remarques, comme une page réelle.
#include "bench/Durees.h"
#include "capture/OffresSitesAB.h"
#include "main/capture/AnalyseFiche.h"
#include "main/capture/AnalyseFicheSiteA.h"
#include "main/capture/AnalyseFicheSiteB.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

QString texteFiche()
{
    QFile f(QStringLiteral(KALVO_FICHES_CAPTURE "/01-odr-voir-produit.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texte = QString::fromUtf8(f.readAll());
    for (int i = 0; i < 60; ++i)
        texte += QStringLiteral("\nRemarque %1 : offre valable en France métropolitaine, dans la limite "
                                "d'une demande par foyer (même nom, même adresse).\n")
                     .arg(i);
    return texte;
}

void AnalyseUneFiche(benchmark::State& state)
{
    const QString texte = texteFiche();
    const Capture::ContexteFiche contexte{QStringLiteral("Thé vert Lumio"), QStringLiteral("RIB"), 2,
                                          QDate(2026, 12, 15)};
    QString lu;
    alterne(
        state,
        [&] {
            QStringList lignes = texte.split(QLatin1Char('\n'));
            for (int passage = 0; passage < 3; ++passage)
                Capture::SupprimeEspacesMemo1(lignes);
            lu = Capture::EcrireTableProduits(lignes, contexte).GencodDefaut;
        },
        [&] { benchmark::DoNotOptimize(texte.split(QLatin1Char('\n'))); });
    if (lu != QStringLiteral("3 245 678 901 234"))
        state.SkipWithError("fiche mal lue");
}
BENCHMARK(AnalyseUneFiche)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Une offre du site A (texte coupé en lignes, épuré, lu) et une du site B (contrôlée puis lue),
// face au même découpage en lignes.
void AnalyseUneOffreSiteA(benchmark::State& state)
{
    const QString texte = offresSiteA().front().lignes.join(QLatin1Char('\n'));
    const Capture::ContexteFiche contexte{QString(), QStringLiteral("RIB"), 2, QDate(2026, 12, 15)};
    QString lu;
    alterne(
        state,
        [&] {
            QStringList lignes = texte.split(QLatin1Char('\n'));
            Capture::EpureMemo1(lignes);
            lu =
                Capture::EcrireTableProduitsBrivola(lignes, contexte, Capture::ModeDe(lignes), 0).numeroPhoto;
        },
        [&] { benchmark::DoNotOptimize(texte.split(QLatin1Char('\n'))); });
    if (lu != QStringLiteral("123"))
        state.SkipWithError("offre mal lue");
}
BENCHMARK(AnalyseUneOffreSiteA)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void AnalyseUneOffreSiteB(benchmark::State& state)
{
    const QString texte = offresSiteB().front().lignes.join(QLatin1Char('\n'));
    const Capture::ContexteFiche contexte{QString(), QStringLiteral("RIB"), 2, QDate(2026, 12, 15)};
    QString lu;
    alterne(
        state,
        [&] {
            const QStringList lignes = texte.split(QLatin1Char('\n'));
            if (const auto nom = Capture::TesteSelectionSiteB(lignes))
                lu = Capture::EcrireTableProduits4(lignes, *nom, Capture::NumeroSiteB(3, 500), contexte)
                         .PrixFranc;
        },
        [&] { benchmark::DoNotOptimize(texte.split(QLatin1Char('\n'))); });
    if (lu != QStringLiteral("19,61"))
        state.SkipWithError("offre mal lue");
}
BENCHMARK(AnalyseUneOffreSiteB)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
