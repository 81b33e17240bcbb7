// Lecture d'une fiche capturée telle que la capture la fait : texte coupé en lignes, trois
// passages sur les lignes blanches, puis les champs découpés. Plancher : le même texte coupé en
// lignes, rien de plus. La fiche d'essai est allongée de remarques, comme une page réelle.
#include "bench/Durees.h"
#include "main/capture/AnalyseFiche.h"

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

} // namespace
