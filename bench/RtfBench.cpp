// Ouverture (lecture et affichage) et enregistrement d'un document RTF d'environ 1 Mo.
#include "main/letters/Rtf.h"
#include "main/letters/TForm5.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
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

// Par la fenêtre du courrier : lecture du fichier, document remplacé, affichage.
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
    for (auto _ : state) {
        if (!editeur.chargeFichier(chemin)) {
            state.SkipWithError("lecture refusée");
            return;
        }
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
