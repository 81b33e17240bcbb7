// Lecture d'un PDF écrit par un test, par pdftotext (poppler-utils) : son texte, et chaque mot
// avec sa boîte en millimètres sur sa page.
#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

// One word of the PDF text, with its bounding box converted to millimetres.
struct MotPdf
{
    QString texte;
    QRectF boite;
};

struct PagePdf
{
    QSizeF taille; // mm
    QList<MotPdf> mots;
};

// Runs pdftotext with the caller's options first, then UTF-8 output, the file, and '-' as output
// so the text comes back on standard output. A non-zero exit code records a failure that carries
// the tool's error output.
inline QByteArray sortiePdftotext(const QStringList& options, const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // waitForFinished uses Qt's default timeout of 30 seconds; a tool that cannot start or hangs
    // fails here.
    EXPECT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Texte du PDF, lignes non vides seulement.
inline QStringList lignesPdf(const QString& pdf)
{
    QStringList lignes;
    for (const QString& ligne : QString::fromUtf8(sortiePdftotext({}, pdf)).split(QLatin1Char('\n'))) {
        if (!ligne.trimmed().isEmpty() && ligne != QLatin1String("\f"))
            lignes << ligne.trimmed();
    }
    return lignes;
}

inline QList<PagePdf> pagesPdf(const QString& pdf)
{
    QList<PagePdf> pages;
    QXmlStreamReader xml(sortiePdftotext({QStringLiteral("-bbox")}, pdf));
    // pdftotext gives sizes and boxes in points of 1/72 inch; multiplying by 25.4/72 turns 72
    // points into 25.4 mm.
    const double mm = 25.4 / 72;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        const auto v = [&](const char* nom) { return a.value(QLatin1String(nom)).toDouble() * mm; };
        if (xml.name() == QLatin1String("page")) {
            pages << PagePdf{QSizeF(v("width"), v("height")), {}};
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QRectF boite(QPointF(v("xMin"), v("yMin")), QPointF(v("xMax"), v("yMax")));
            // readElementText consumes the word's text up to its end element.
            pages.last().mots << MotPdf{xml.readElementText(), boite};
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return pages;
}
