// Onglet « Courriers » sur 50 000 fiches et 20 comptes, fenêtre principale montrée : choisir une
// offre, puis un compte, chaque fois jusqu'aux blocs de la lettre remplis ; « Editer courrier »
// jusqu'à l'éditeur montré ; la lettre et l'enveloppe imprimées directement dans un PDF ; une
// demande enregistrée parmi 20 000. Plancher de chaque
// geste : SQLite nu sur les mêmes fichiers (la fiche ou le compte lus par leur clé).
#include "bench/Durees.h"
#include "bench/FenetreEnService.h"
#include "bench/FichesExemple.h"
#include "main/app/FenetresSecondaires.h"
#include "main/letters/OngletCourriers.h"
#include "main/letters/TForm17.h"
#include "main/letters/TForm5.h"
#include "main/shell/TableSchemas.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// The number of accounts created. pret requires the account list to hold exactly this many, and
// CourriersEnregistrerDemande runs this many rounds, one account each.
constexpr int kComptes = 20;
// Old requests preloaded, so that saving a request is measured against a table of this size.
constexpr int kDemandes = 20000;

class Installation : public FenetreEnService
{
public:
    // The lambda given to FenetreEnService builds two extra tables in the installation folder:
    // kComptes accounts and kDemandes old requests. Each table is filled inside a single
    // transaction committed after its loop.
    explicit Installation(int taille)
        : FenetreEnService(taille, "TabSheet6", [](const QString& dossier) {
            Table comptes(dossier + QStringLiteral("/tables/comptes"));
            const TableSchema schema = TableSchemas::comptes();
            comptes.createTable(schema.fields, schema.indexes);
            comptes.open();
            Table::Transaction transaction(comptes);
            for (int i = 1; i <= kComptes; ++i) {
                comptes.append();
                comptes.setValue(QStringLiteral("Numero"), i);
                comptes.setValue(QStringLiteral("Nom"),
                                 QStringLiteral("COMPTE%1 Prénom").arg(i, 2, 10, QLatin1Char('0')));
                comptes.setValue(QStringLiteral("Mr"), QStringLiteral("MME"));
                comptes.setValue(QStringLiteral("Initiales"), QStringLiteral("C%1").arg(i));
                comptes.setValue(QStringLiteral("Adresse1"), QStringLiteral("%1 rue des Lilas").arg(i));
                comptes.setValue(QStringLiteral("Ville"), QStringLiteral("75011 PARIS"));
                comptes.setValue(QStringLiteral("Banque"), QStringLiteral("Banque du Nord"));
                comptes.setValue(QStringLiteral("Etablissement"), QStringLiteral("30004"));
                comptes.setValue(QStringLiteral("Guichet"), QStringLiteral("00123"));
                comptes.setValue(QStringLiteral("NumeroCompte"),
                                 QStringLiteral("123456789%1").arg(i, 2, 10, QLatin1Char('0')));
                comptes.setValue(QStringLiteral("Cle"), QStringLiteral("76"));
                comptes.post();
            }
            transaction.commit();
            Table rembours(dossier + QStringLiteral("/tables/rembours3"));
            const TableSchema schemaRembours = TableSchemas::rembours3();
            rembours.createTable(schemaRembours.fields, schemaRembours.indexes);
            rembours.open();
            Table::Transaction ecriture(rembours);
            for (int i = 0; i < kDemandes; ++i) {
                rembours.append();
                rembours.setValue(QStringLiteral("NomRembours"),
                                  QStringLiteral("Demande ancienne %1 C1").arg(i));
                rembours.setValue(QStringLiteral("NomProduit"), QStringLiteral("Demande ancienne %1").arg(i));
                rembours.setValue(QStringLiteral("Nom"), QStringLiteral("COMPTE01 Prénom"));
                // Send dates cycle over 700 days from a fixed start, so i = 700 repeats the date
                // of i = 0. Amounts run from 1.5 to 40.5 in steps of 1.
                rembours.setValue(QStringLiteral("DateEnvoi"), QDate(2025, 1, 1).addDays(i % 700));
                rembours.setValue(QStringLiteral("MontantPrevu"), 1.5 + i % 40);
                rembours.post();
            }
            ecriture.commit();
        })
    {
        // Controls are looked up once by object name and kept for every benchmark that shares this
        // installation.
        onglet = f->findChild<OngletCourriers*>();
        offres = controle<QListView>("DBLookupListBox3");
        comptes = controle<QListWidget>("ListBoxcomptes");
        fenetres = &f->fenetres();
    }

    void cliqueOffre(int ligne) const
    {
        // scrollTo comes first so the row's visual rectangle is on screen before the click lands
        // at its centre. processEvents lets the slots that fill the letter blocks run before the
        // method returns.
        const QModelIndex index = offres->model()->index(ligne, offres->modelColumn());
        offres->scrollTo(index);
        QTest::mouseClick(offres->viewport(), Qt::LeftButton, {}, offres->visualRect(index).center());
        QCoreApplication::processEvents();
    }
    void cliqueCompte(int ligne) const
    {
        // No scrolling here: the click goes to the centre of the account row's rectangle as the
        // list shows it.
        QTest::mouseClick(comptes->viewport(), Qt::LeftButton, {},
                          comptes->visualItemRect(comptes->item(ligne)).center());
        QCoreApplication::processEvents();
    }
    QString bloc(const char* nom) const { return controle<QPlainTextEdit>(nom)->toPlainText(); }

    OngletCourriers* onglet = nullptr;
    QListView* offres = nullptr;
    QListWidget* comptes = nullptr;
    FenetresSecondaires* fenetres = nullptr;
};

bool pret(benchmark::State& state, Installation& inst)
{
    // Skips the benchmark when the window failed to start, the tab is missing, or the offer list
    // is hidden. The caller must return on false.
    if (!inst.f->demarre() || !inst.onglet || !inst.offres->isVisible()) {
        state.SkipWithError("onglet Courriers non prêt");
        return false;
    }
    // Selecting the first offer fills the account list, so the count is checked only after this
    // click.
    inst.cliqueOffre(0);
    if (inst.comptes->count() != kComptes) {
        state.SkipWithError("liste des comptes incomplète");
        return false;
    }
    return true;
}

void CourriersChoisirOffre(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    int i = 0;
    int p = 0;
    bool remplis = true;
    alterne(
        state,
        [&] {
            // 7919 is prime and shares no factor with 1000, so the rows 0 to 999 are each visited
            // once in a scattered order before any repeats. For example, i = 1 gives row 919 and i
            // = 2 gives row 838.
            inst.cliqueOffre((i++ * 7919) % 1000);
            // Once a click leaves the price block unfilled or changes the account count, remplis
            // stays false for the rest of the run.
            remplis = remplis &&
                      inst.bloc("MemoPrix").startsWith(QStringLiteral("Montant du remboursement : ")) &&
                      inst.comptes->count() == kComptes;
        },
        [&] {
            // The floor reads the row at the same offset sequence straight from SQLite, sorted by
            // product name.
            inst.brut->lit(QStringLiteral("SELECT * FROM donnees ORDER BY NomProduit LIMIT 1 OFFSET ?1"),
                           {(p++ * 7919) % 1000});
        });
    if (!remplis)
        state.SkipWithError("blocs de la fiche non remplis");
}
BENCHMARK(CourriersChoisirOffre)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond);

void CourriersChoisirCompte(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    SqliteBrut comptes(inst.dossier() + QStringLiteral("/tables/comptes.db"));
    int i = 0;
    int p = 0;
    bool remplis = true;
    alterne(
        state,
        [&] {
            // Rows cycle from 0 to 19. Row n must show account n+1's address; for example, row 4
            // must contain 5 rue des Lilas.
            const int ligne = i++ % kComptes;
            inst.cliqueCompte(ligne);
            remplis = remplis &&
                      inst.bloc("MemoAdresse").contains(QStringLiteral("%1 rue des Lilas").arg(ligne + 1));
        },
        [&] {
            // The floor reads the account by its key with the same 1 to 20 cycle.
            comptes.lit(QStringLiteral("SELECT * FROM donnees WHERE Numero = ?1"), {p++ % kComptes + 1});
        });
    if (!remplis)
        state.SkipWithError("blocs du compte non remplis");
}
BENCHMARK(CourriersChoisirCompte)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond);

// Du clic à l'éditeur montré ; il est refermé, sans enregistrer, hors de la mesure.
void CourriersEditerCourrier(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    // An account is selected so the editor has a complete letter to open.
    inst.cliqueCompte(0);
    auto* bouton = inst.controle<QPushButton>("BitBtn20");
    TForm5* editeur = inst.fenetres->Form5;
    bool montre = true;
    for (auto _ : state) {
        QElapsedTimer chrono;
        qint64 ns = 0;
        // This zero-delay timer is armed before the click, so it can only fire when the event loop
        // runs during click(). The measurement relies on that, since SetIterationTime reads ns
        // right after click returns. The timer records the elapsed time, checks that the editor is
        // visible and closes it with done(0), outside the timed span.
        QTimer::singleShot(0, editeur, [&] {
            ns = chrono.nsecsElapsed();
            montre = montre && editeur->isVisible();
            editeur->done(0);
        });
        chrono.start();
        bouton->click();
        state.SetIterationTime(double(ns) / 1e9);
    }
    if (!montre)
        state.SkipWithError("éditeur non montré");
}
BENCHMARK(CourriersEditerCourrier)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond);

// Un clic du bouton par tour, jusqu'au PDF écrit ; `preparation` se fait hors de la mesure.
void mesurePdf(benchmark::State& state, const QString& pdf, QPushButton* bouton,
               const std::function<void()>& preparation)
{
    bool ecrit = true;
    for (auto _ : state) {
        // Removing the PDF first means the size check below can only pass for a file written in
        // this round.
        QFile::remove(pdf);
        preparation();
        // chronometre's result is divided by 1e3 because SetIterationTime takes seconds.
        state.SetIterationTime(chronometre([&] { bouton->click(); }) / 1e3);
        // Anything over 1000 bytes counts as a written PDF. One failing round marks the whole run
        // as failed.
        ecrit = ecrit && QFile(pdf).size() > 1000;
    }
    if (!ecrit)
        state.SkipWithError("PDF non écrit");
}

// CTRL sur « Editer courrier » : la lettre assemblée et imprimée dans un PDF.
void CourriersLettreEnPdf(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    inst.cliqueCompte(0);
    const QString pdf = inst.dossier() + QStringLiteral("/lettre.pdf");
    // The direct print hook sends the assembled document into a PDF writer on the target path
    // instead of to a printer.
    inst.onglet->setImpressionDirecte([&](QTextDocument& document) {
        QPdfWriter sortie(pdf);
        document.print(&sortie);
        return true;
    });
    auto* bouton = inst.controle<QPushButton>("BitBtn20");
    mesurePdf(state, pdf, bouton, [&] {
        // Focus and a held Control key are set outside the timing, so the timed click takes the
        // direct-print path.
        bouton->setFocus();
        QTest::keyPress(bouton, Qt::Key_Control);
    });
}
BENCHMARK(CourriersLettreEnPdf)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond);

// «  Imprimer enveloppe » : l'enveloppe composée et son état imprimé dans un PDF.
void CourriersEnveloppeEnPdf(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    inst.cliqueCompte(0);
    const QString pdf = inst.dossier() + QStringLiteral("/enveloppe.pdf");
    // The printer lives on this stack frame, so the form's pointer to it is reset to null before
    // the function returns.
    QPrinter sortie(QPrinter::HighResolution);
    sortie.setOutputFormat(QPrinter::PdfFormat);
    sortie.setOutputFileName(pdf);
    inst.fenetres->Form17->setImprimanteEtat(&sortie);
    auto* bouton = inst.controle<QPushButton>("BitBtn23");
    mesurePdf(state, pdf, bouton, [] {});
    inst.fenetres->Form17->setImprimanteEtat(nullptr);
}
BENCHMARK(CourriersEnveloppeEnPdf)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond);

// «  Enregistrer remboursement » parmi 20 000 demandes : la demande, sa trace et la fiche
// écrites. Les noms des fiches modèles se confondent sur leurs 25 premiers caractères : chaque
// tour prend un autre compte, pour une demande nouvelle, choisi hors de la mesure.
void CourriersEnregistrerDemande(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    auto* bouton = inst.controle<QPushButton>("BitBtn31");
    Table& rembours = inst.f->tables().TableRembours3;
    const int avant = rembours.recordCount();
    int compte = 0;
    // Row 1000 of the offer list is selected once, before any round.
    inst.cliqueOffre(1000);
    for (auto _ : state) {
        // Each round takes the next account row, outside the timing. Iterations(kComptes) keeps
        // the row index from going past the 20 accounts.
        inst.cliqueCompte(compte++);
        state.SetIterationTime(chronometre([&] { bouton->click(); }) / 1e3);
    }
    // The run passes only if each round added exactly one record and the kDemandes old requests
    // were already present.
    if (rembours.recordCount() != avant + int(state.iterations()) || avant < kDemandes)
        state.SkipWithError("demandes non enregistrées");
}
BENCHMARK(CourriersEnregistrerDemande)
    ->Arg(kFiches)
    ->Iterations(kComptes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
