// Page de seize mini visuels imprimée dans un PDF depuis l'onglet « Min-visuels » : du clic sur
// « Visualiser/imprimer mini visuels » au fichier écrit, l'aperçu remplacé par l'impression. La
// page est composée hors de la mesure, depuis les visuels de 50 000 fiches. Plancher : les seize
// images lues par SQLite nu, et une page de texte imprimée dans un PDF.
#include "bench/Durees.h"
#include "bench/FenetreEnService.h"
#include "main/app/FenetresSecondaires.h"
#include "main/lists/TFormImprimeVisuels.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

class Installation : public FenetreEnService
{
public:
    explicit Installation(int taille)
        : FenetreEnService(taille, "TabSheet8")
    {
        controle<QPushButton>("BitBtn72")->click();
        controle<QPushButton>("RbButton3")->click();
    }
};

void imprimeDans(const QString& pdf, const std::function<void(QPainter&)>& dessin)
{
    QPrinter sortie(QPrinter::HighResolution);
    sortie.setOutputFormat(QPrinter::PdfFormat);
    sortie.setOutputFileName(pdf);
    QPainter peintre(&sortie);
    dessin(peintre);
}

void MiniVisuelsPageEnPdf(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!inst.f->demarre() || inst.f->tables().TableVisuelsTemp.recordCount() != 16) {
        state.SkipWithError("page de seize visuels non composée");
        return;
    }
    const QString pdf = inst.dossier() + QStringLiteral("/visuels.pdf");
    const QString plancher = inst.dossier() + QStringLiteral("/plancher.pdf");
    TFormImprimeVisuels* etat = inst.f->fenetres().FormImprimeVisuels;
    etat->setApercu([&](const Etats::Etat& page) {
        QPrinter sortie(QPrinter::HighResolution);
        sortie.setOutputFormat(QPrinter::PdfFormat);
        sortie.setOutputFileName(pdf);
        page.imprime(sortie);
    });
    SqliteBrut page(inst.dossier() + QStringLiteral("/tables/visuelstemp.db"));
    auto* bouton = inst.controle<QPushButton>("BitBtn70");
    alterne(
        state, [&] { QFile::remove(pdf); }, [&] { bouton->click(); },
        [&] {
            page.lit(QStringLiteral("SELECT NomProduit, VisuelProduit FROM donnees"));
            imprimeDans(plancher, [](QPainter& p) { p.drawText(100, 100, QStringLiteral("Mini visuels")); });
        });
    etat->setApercu({});
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    images.waitForFinished();
    if (QString::fromUtf8(images.readAllStandardOutput()).count(QStringLiteral(" image ")) != 16)
        state.SkipWithError("PDF sans ses seize images");
}
BENCHMARK(MiniVisuelsPageEnPdf)->Arg(kFiches)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
