// Ouverture (lecture et affichage) et enregistrement d'un document RTF d'environ 1 Mo.
#include "main/letters/Rtf.h"

#include <QApplication>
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
                rtf = EcritRtf(document);
        }
        return rtf;
    }();
    return octets;
}

void OuvrirEtAfficher1Mo(benchmark::State& state)
{
    const QByteArray& rtf = rtfUnMega();
    QTextEdit editeur;
    editeur.resize(800, 600);
    editeur.show();
    for (auto _ : state) {
        // Les documents lus appartiennent à l'éditeur, qui les libère à la fin.
        auto* document = new QTextDocument(&editeur);
        LitRtf(rtf, *document);
        editeur.setDocument(document);
        QCoreApplication::processEvents();
    }
    state.counters["octets"] = double(rtf.size());
}
BENCHMARK(OuvrirEtAfficher1Mo)->Unit(benchmark::kMillisecond);

void Enregistrer1Mo(benchmark::State& state)
{
    QTextDocument document;
    LitRtf(rtfUnMega(), document);
    for (auto _ : state)
        benchmark::DoNotOptimize(EcritRtf(document));
}
BENCHMARK(Enregistrer1Mo)->Unit(benchmark::kMillisecond);

} // namespace
