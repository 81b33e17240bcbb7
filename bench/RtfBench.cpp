// Ouverture (lecture et mise en page de tout le document) et enregistrement d'un document RTF
// d'environ 1 Mo, face aux planchers de Qt (le même texte sans mise en forme, mis en page ; le
// même document écrit en HTML) ; puis
// d'une longue liste à puces, face au plancher des mêmes paragraphes sans puces, à 4 000 et à
// 16 000 éléments : le rapport reste le même quand la liste grandit.
#include "bench/Durees.h"
#include "main/letters/Rtf.h"
#include "main/letters/TForm5.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// Lettre type répétée : paragraphes alignés, gras, italique, couleurs, accents.
const QByteArray& rtfUnMega()
{
    static const QByteArray octets = [] {
        QTextDocument document;
        QTextCursor curseur(&document);
        QTextCharFormat normal;
        QTextCharFormat gras;
        gras.setFontWeight(QFont::Bold);
        QTextCharFormat couleur;
        couleur.setForeground(QColor(0, 0, 128));
        couleur.setFontItalic(true);
        QTextBlockFormat justifie;
        justifie.setAlignment(Qt::AlignJustify);
        justifie.setTextIndent(18);
        QByteArray rtf;
        for (int i = 0; rtf.size() < 1024 * 1024; ++i) {
            curseur.insertBlock(justifie);
            curseur.insertText(QStringLiteral("Madame, Monsieur, "), gras);
            curseur.insertText(
                QStringLiteral("je vous prie de trouver ci-joint le ticket de caisse original, "
                               "le code-barres découpé et mon relevé d'identité bancaire "),
                normal);
            curseur.insertText(
                QStringLiteral("pour l'offre n° %1 « satisfait ou remboursé » à 100 %.").arg(i), couleur);
            if (i % 200 == 199)
                rtf = Courriers::EcritRtf(document);
        }
        return rtf;
    }();
    return octets;
}

// Par la fenêtre du courrier : lecture du fichier, document remplacé, affiché et mis en page
// jusqu'à sa dernière page (ce que le défilement et l'impression attendent). Plancher : le même
// texte, sans mise en forme, dans une zone de texte nue, mis en page de même.
void OuvrirEtAfficher1Mo(benchmark::State& state)
{
    const QByteArray& rtf = rtfUnMega();
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("lettre.rtf"));
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(rtf) != rtf.size()) {
        state.SkipWithError("écriture du fichier impossible");
        return;
    }
    fichier.close();
    TForm5 editeur;
    editeur.resize(800, 600);
    editeur.show();
    auto* zone = editeur.findChild<QTextEdit*>();
    if (!zone) {
        state.SkipWithError("zone de texte introuvable");
        return;
    }
    QTextDocument lu;
    Courriers::LitRtf(rtf, lu);
    const QString texte = lu.toPlainText();
    QTextEdit nue;
    nue.resize(800, 600);
    nue.show();
    bool charge = true;
    double hauteur = 0;
    double hauteurPlancher = 0;
    alterne(
        state,
        [&] {
            charge = editeur.chargeFichier(chemin) && charge;
            QCoreApplication::processEvents();
            // Toute la mise en page, pas seulement le premier écran.
            hauteur = zone->document()->documentLayout()->documentSize().height();
        },
        [&] {
            nue.setPlainText(texte);
            QCoreApplication::processEvents();
            hauteurPlancher = nue.document()->documentLayout()->documentSize().height();
        });
    if (!charge)
        state.SkipWithError("lecture refusée");
    state.counters["octets"] = double(rtf.size());
    state.counters["hauteur_px"] = hauteur;
    state.counters["hauteur_plancher_px"] = hauteurPlancher;
}
BENCHMARK(OuvrirEtAfficher1Mo)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void Enregistrer1Mo(benchmark::State& state)
{
    QTextDocument document;
    Courriers::LitRtf(rtfUnMega(), document);
    alterne(
        state, [&] { benchmark::DoNotOptimize(Courriers::EcritRtf(document)); },
        [&] { benchmark::DoNotOptimize(document.toHtml()); });
}
BENCHMARK(Enregistrer1Mo)->UseManualTime()->Unit(benchmark::kMillisecond);

// `n` paragraphes courts, en liste à puces (table des listes, comme Word et nous l'écrivons) ou
// sans liste : le plancher.
QByteArray rtfParagraphes(int n, bool puces)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\n";
    if (puces) {
        rtf += "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1"
               "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li720}\\listid1}}\n"
               "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n";
    }
    for (int i = 0; i < n; ++i) {
        if (puces)
            rtf += "{\\listtext\\pard\\plain \\u8226?\\tab}\\pard\\ls1\\ilvl0";
        else
            rtf += "\\pard";
        rtf += "{\\f0\\fs24 Pi\\'e8ce " + QByteArray::number(i) +
               " : ticket de caisse original, prix entour\\'e9}\\par\n";
    }
    return rtf + "}\n";
}

bool ecritFichier(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
}

// Temps moyen du plancher et rapport des temps cumulés, mesure sur plancher.
void compteRapport(benchmark::State& state, double temps, double tempsPlancher)
{
    state.counters["plancher_ms"] =
        benchmark::Counter(tempsPlancher * 1000, benchmark::Counter::kAvgIterations);
    state.counters["rapport"] = temps / tempsPlancher;
}

// Par la fenêtre du courrier, comme OuvrirEtAfficher1Mo : la liste à puces puis, aussitôt, le
// plancher. Le temps compté est celui de la liste ; "rapport" est liste / plancher.
void OuvrirListeAPuces(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTemporaryDir dossier;
    const QString puces = dossier.filePath(QStringLiteral("puces.rtf"));
    const QString plancher = dossier.filePath(QStringLiteral("plancher.rtf"));
    if (!ecritFichier(puces, rtfParagraphes(n, true)) || !ecritFichier(plancher, rtfParagraphes(n, false))) {
        state.SkipWithError("écriture du fichier impossible");
        return;
    }
    TForm5 editeur;
    editeur.resize(800, 600);
    editeur.show();
    const auto ouvre = [&](const QString& chemin) {
        QElapsedTimer chrono;
        chrono.start();
        const bool lu = editeur.chargeFichier(chemin);
        QCoreApplication::processEvents();
        return lu ? chrono.nsecsElapsed() / 1e9 : -1.0;
    };
    double tempsPuces = 0;
    double tempsPlancher = 0;
    for (auto _ : state) {
        const double t = ouvre(puces);
        const double p = ouvre(plancher);
        if (t < 0 || p < 0) {
            state.SkipWithError("lecture refusée");
            return;
        }
        state.SetIterationTime(t);
        tempsPuces += t;
        tempsPlancher += p;
    }
    compteRapport(state, tempsPuces, tempsPlancher);
    state.counters["us_par_puce"] =
        benchmark::Counter(tempsPuces * 1e6 / n, benchmark::Counter::kAvgIterations);
}
BENCHMARK(OuvrirListeAPuces)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Enregistrement de la même liste, face aux mêmes paragraphes sans puces.
void EnregistrerListeAPuces(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTextDocument puces;
    QTextDocument plancher;
    Courriers::LitRtf(rtfParagraphes(n, true), puces);
    Courriers::LitRtf(rtfParagraphes(n, false), plancher);
    double tempsPuces = 0;
    double tempsPlancher = 0;
    for (auto _ : state) {
        QElapsedTimer chrono;
        chrono.start();
        benchmark::DoNotOptimize(Courriers::EcritRtf(puces));
        const double t = chrono.nsecsElapsed() / 1e9;
        chrono.restart();
        benchmark::DoNotOptimize(Courriers::EcritRtf(plancher));
        const double p = chrono.nsecsElapsed() / 1e9;
        state.SetIterationTime(t);
        tempsPuces += t;
        tempsPlancher += p;
    }
    compteRapport(state, tempsPuces, tempsPlancher);
}
BENCHMARK(EnregistrerListeAPuces)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
