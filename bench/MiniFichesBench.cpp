// Onglet « Mini-fiches » sur 50 000 fiches, fenêtre principale montrée : remplir la liste à cocher
// (« Charger les produits »), créer une liste de 5 000 fiches (« Créer liste »), et imprimer ces
// 5 000 fiches en PDF (715 pages) avec la fenêtre de progression. Planchers : SQLite nu sur les
// mêmes fichiers, les mêmes lignes lues par une requête.
#include "bench/Durees.h"
#include "bench/FenetreEnService.h"
#include "bench/FichesExemple.h"
#include "bench/SqliteBrut.h"
#include "main/app/FenetresSecondaires.h"
#include "main/app/TForm1.h"
#include "main/lists/MiniFiches.h"
#include "main/lists/TFormPrintListe.h"

#include <QFile>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// Number of rows checked, turned into a list and printed; the checks below require the list table
// and its grid to hold exactly this many rows, so it must not exceed the candidate rows.
constexpr int kListe = 5000;

// Floor query for filling the checklist: its row count must equal the list view's row count, so
// its filter and order have to match the rows the checklist is expected to show.
const QString kCandidates = QStringLiteral(
    "SELECT NomProduit, Rayon, DateLimite, Interet, Enseigne FROM donnees WHERE Offre1 <> 'Offre bon plan' "
    "ORDER BY NomProduit");

// Mémoire résidente du processus, en Mo.
double memoireMo()
{
    // Reads the Linux process status file; if it cannot be opened the result is 0, which makes the
    // memory growth counter 0 as well.
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& ligne : statut.readAll().split('\n'))
        if (ligne.startsWith("VmRSS:"))
            return ligne.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

class Installation : public FenetreEnService
{
public:
    explicit Installation(int taille)
        : FenetreEnService(taille, "TabSheet5")
    {
    }

    int lignesACocher() const { return controle<QListView>("MaListe")->model()->rowCount(); }
    // Les `n` premières lignes cochées, les autres non.
    void cochePremieres(int n) const
    {
        // Every row is set, not just the first n, so rows checked by an earlier call end up
        // unchecked; an n above the row count checks them all.
        QAbstractItemModel* modele = controle<QListView>("MaListe")->model();
        for (int i = 0; i < modele->rowCount(); ++i)
            modele->setData(modele->index(i, 0), i < n ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    void clique(const char* bouton) const
    {
        controle<QPushButton>(bouton)->click();
        // Runs the queued work the click started, so the caller reads results only after it has
        // finished.
        QCoreApplication::processEvents();
    }
};

void MiniFichesRemplirListeACocher(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    int lignes = 0;
    int lignesPlancher = 0;
    alterne(
        state,
        [&] {
            inst.clique("BitBtn15");
            lignes = inst.lignesACocher();
        },
        [&] { lignesPlancher = inst.brut->lit(kCandidates); });
    // An empty list would also pass a pure equality test against an empty floor, hence the
    // separate zero check.
    if (lignes == 0 || lignes != lignesPlancher)
        state.SkipWithError("la liste à cocher et son plancher n'ont pas les mêmes lignes");
    state.counters["lignes"] = lignes;
}
BENCHMARK(MiniFichesRemplirListeACocher)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond);

void MiniFichesCreerListe(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    // Done once, outside timing: each timed turn rebuilds the list from the same checked rows.
    inst.clique("BitBtn15");
    inst.cochePremieres(kListe);
    Table& liste = inst.f->tables().tableliste;
    int fiches = 0;
    alterne(
        state,
        [&] {
            inst.clique("BitBtn17");
            fiches = liste.recordCount();
        },
        [&] {
            // The floor reads the same number of full rows, with the limit bound as the first
            // parameter.
            inst.brut->lit(QStringLiteral("SELECT * FROM donnees WHERE Offre1 <> 'Offre bon plan' ORDER BY "
                                          "NomProduit LIMIT ?1"),
                           {kListe});
        });
    if (fiches != kListe || inst.controle<QTableView>("DBGridFiches")->model()->rowCount() != kListe)
        state.SkipWithError("la liste n'a pas les fiches cochées");
    state.counters["fiches"] = fiches;
}
BENCHMARK(MiniFichesCreerListe)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond);

void MiniFichesImprimerPdf(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    inst.clique("BitBtn15");
    inst.cochePremieres(kListe);
    inst.clique("BitBtn17");
    Table& liste = inst.f->tables().tableliste;
    // A separate raw connection on the list's own file gives the print floor the same rows to
    // read.
    SqliteBrut listeBrute(inst.dossier() + QStringLiteral("/tables/tableliste.db"));
    const QString pdf = inst.dossier() + QStringLiteral("/minifiches.pdf");
    TFormPrintListe& etat = *inst.f->fenetres().FormPrintListe;
    bool imprime = true;
    double croissance = 0;
    alterne(
        state,
        [&] {
            const double avant = memoireMo();
            QPrinter imprimante(QPrinter::HighResolution);
            imprimante.setOutputFormat(QPrinter::PdfFormat);
            imprimante.setOutputFileName(pdf);
            // Calling imprimeVers first and then combining with the previous value means printing
            // runs every turn, while one failure stays recorded for the final check.
            imprime = etat.imprimeVers(liste, QStringLiteral("https://www.kalvo.fr"), imprimante) && imprime;
            // Keeps the largest resident memory increase seen across the turns, not their sum.
            croissance = std::max(croissance, memoireMo() - avant);
        },
        [&] { listeBrute.lit(QStringLiteral("SELECT * FROM donnees ORDER BY NomProduit")); });
    if (!imprime)
        state.SkipWithError("l'impression a échoué");
    state.counters["pages"] = Listes::pagesListe(liste.recordCount());
    state.counters["pdf_Mo"] = double(QFile(pdf).size()) / (1024 * 1024);
    state.counters["memoire_en_plus_Mo"] = croissance;
}
BENCHMARK(MiniFichesImprimerPdf)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
