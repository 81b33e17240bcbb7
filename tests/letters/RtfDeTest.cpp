/*
 * Helpers shared by the RTF tests: decrit turns a QTextDocument into one text line per paragraph,
 * and fichierRtf loads a sample file. Each line lists the paragraph format and list membership,
 * then each run's font, size, weight, style and colour. Hidden runs are shown through
 * Courriers::TexteCache. Runs are compared by what the editor shows, so documents that split
 * fragments differently, or set fonts explicitly instead of inheriting them, still give the same
 * description.
 */
#include "letters/RtfDeTest.h"

#include "main/letters/Rtf.h"

#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

QString decrit(const QTextDocument& document)
{
    QString sortie;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextBlockFormat fb = bloc.blockFormat();
        const QTextList* liste = bloc.textList();
        // Une liste se décrit par son style, son niveau et la marque de l'élément ("2.", "b)").
        const QString elementDeListe = liste != nullptr ? QStringLiteral("%1/%2 \"%3\"")
                                                              .arg(int(liste->format().style()))
                                                              .arg(liste->format().indent())
                                                              .arg(liste->itemText(bloc))
                                                        : QStringLiteral("0");
        // Only the horizontal alignment flags are kept, so vertical or absolute flags cannot make
        // two documents differ.
        sortie += QStringLiteral("[align=%1 fi=%2 li=%3 ri=%4 liste=%5 sb=%6 sa=%7 sl=%8/%9]")
                      .arg(int(fb.alignment() &
                               (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)))
                      .arg(fb.textIndent())
                      .arg(fb.leftMargin())
                      .arg(fb.rightMargin())
                      .arg(elementDeListe)
                      .arg(fb.topMargin())
                      .arg(fb.bottomMargin())
                      .arg(fb.lineHeightType())
                      .arg(fb.lineHeight());
        QString derniere;
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat fc = fragment.charFormat();
            const QStringList familles = fc.fontFamilies().toStringList();
            // A run without a family or size is shown in the document's default font and is
            // described with it, so an explicit Times New Roman 12 and an inherited one compare
            // equal.
            const QString famille = familles.isEmpty() ? document.defaultFont().family() : familles.first();
            const qreal taille =
                fc.fontPointSize() > 0 ? fc.fontPointSize() : document.defaultFont().pointSizeF();
            const QString attributs =
                QStringLiteral(" {%1 %2%3%4%5 %6}")
                    .arg(famille)
                    .arg(taille)
                    .arg(fc.fontWeight() > QFont::Medium ? QStringLiteral(" gras") : QString())
                    .arg(fc.fontItalic() ? QStringLiteral(" italique") : QString())
                    .arg(fc.fontUnderline() ? QStringLiteral(" souligné") : QString())
                    .arg(fc.foreground().style() != Qt::NoBrush ? fc.foreground().color().name()
                                                                : QStringLiteral("auto"));
            // Deux fragments voisins de mêmes attributs ne font qu'un.
            if (attributs != derniere) {
                sortie += attributs;
                derniere = attributs;
            }
            // Le texte caché se lit dans le format de son caractère objet.
            const QString cache = Courriers::TexteCache(fc);
            sortie += cache.isEmpty() ? fragment.text() : QStringLiteral("[caché : %1]").arg(cache);
        }
        sortie += QLatin1Char('\n');
    }
    return sortie;
}

QByteArray fichierRtf(const char* nom)
{
    // KALVO_FICHIERS_RTF is a string literal joined to "/" by literal concatenation at compile
    // time.
    QFile f(QStringLiteral(KALVO_FICHIERS_RTF "/") + QLatin1String(nom));
    if (!f.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE does not stop the test, so the caller then gets the empty array that readAll
        // returns on an unopened file.
        ADD_FAILURE() << "fichier de test absent : " << nom;
    }
    return f.readAll();
}
