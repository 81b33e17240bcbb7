/*
 * Writes a two-sheet workbook built by classeurDe to .xls and checks it four ways. It is read back
 * with LitXls and compared cell by cell, and converted to CSV by LibreOffice and compared as text.
 * A workbook too large for the format must be refused, and damaged copies must either throw
 * ErreurClasseur or yield only known value kinds. compareClasseurs walks sheets, names, row
 * lengths and then cells. compareValeurs treats any integer or floating result as the same number,
 * so a written qlonglong may come back as a double.
 */
#include "main/shell/ClasseurXls.h"

#include "support/LibreOffice.h"
#include "support/TestFichiers.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace Classeurs;

namespace {

// Fixed reference day, so dates derived from the row number are the same on every run.
const QDate kJour(2024, 6, 20);

// Une ligne de chaque genre de valeur ; les textes ont des accents, l'euro et, une fois, plus
// de caractères qu'un enregistrement n'en tient.
Ligne ligneNumero(int i)
{
    // Every row starts with five cells: text, a date i days before kJour, a name with a comma and
    // an apostrophe, and a number. For i = 12 the number is 12 + 0.5 + 0.12 = 12.62.
    Ligne l{QStringLiteral("ODR"), QStringLiteral("Café « moulu » n°%1 à 3 €").arg(i), kJour.addDays(-i),
            QStringLiteral("L'Hermite, Jean"), double(i) + 0.5 + (i % 100) / 100.0};
    // Every third row gets two more cells, so row lengths vary. Row 3 gets kJour minus one day and
    // 3.99.
    if (i % 3 == 0)
        l << kJour.addDays(-i / 2) << double(i % 50) + 0.99;
    // Row 7 holds an empty QVariant followed by a 5003-character string.
    if (i == 7)
        l << QVariant() << QString(QString(5000, QChar(0x20AC)) + QStringLiteral("fin"));
    // Row 8 is the only one with a date-time, a time of day and an integer value.
    if (i == 8)
        l << QDateTime(kJour, QTime(14, 30, 5)) << QTime(8, 15, 0) << qlonglong(42);
    return l;
}

Classeur classeurDe(int lignes)
{
    // The sheet opens with a title row, an empty row and a one-cell header before the numbered
    // rows, so empty rows are also written and read back.
    Feuille f{QStringLiteral("Remboursements"), {{QStringLiteral("Titre")}, {}, {QStringLiteral("Type")}}};
    for (int i = 0; i < lignes; ++i)
        f.lignes << ligneNumero(i);
    // A second sheet with an accented name shows that sheets after the first survive the round
    // trip.
    Feuille autre{QStringLiteral("Notes é"), {{QStringLiteral("x"), 1.25}}};
    return {{f, autre}};
}

void compareValeurs(const QVariant& lue, const QVariant& ecrite, const QString& ou)
{
    SCOPED_TRACE(ou.toStdString());
    // A number may come back as Double or LongLong whichever was written, so only the value is
    // compared. qlonglong(42) passes when read as 42.0.
    if (ecrite.typeId() == QMetaType::Double || ecrite.typeId() == QMetaType::LongLong) {
        ASSERT_TRUE(lue.typeId() == QMetaType::Double || lue.typeId() == QMetaType::LongLong)
            << lue.typeName();
        EXPECT_DOUBLE_EQ(lue.toDouble(), ecrite.toDouble());
    } else {
        EXPECT_EQ(lue, ecrite);
    }
}

void compareClasseurs(const Classeur& lu, const Classeur& ecrit)
{
    // The size checks come first because the loops index the read workbook by the written
    // workbook's positions.
    ASSERT_EQ(lu.feuilles.size(), ecrit.feuilles.size());
    for (qsizetype f = 0; f < ecrit.feuilles.size(); ++f) {
        const Feuille& a = lu.feuilles.at(f);
        const Feuille& b = ecrit.feuilles.at(f);
        EXPECT_EQ(a.nom, b.nom);
        ASSERT_EQ(a.lignes.size(), b.lignes.size());
        for (qsizetype l = 0; l < b.lignes.size(); ++l) {
            ASSERT_EQ(a.lignes.at(l).size(), b.lignes.at(l).size()) << "ligne " << l;
            for (qsizetype c = 0; c < b.lignes.at(l).size(); ++c)
                compareValeurs(a.lignes.at(l).at(c), b.lignes.at(l).at(c),
                               QStringLiteral("feuille %1 ligne %2 colonne %3").arg(f).arg(l).arg(c));
        }
    }
}

TEST(ClasseurXls, FreeXLRelitChaqueValeurDeVingtMilleLignes)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("essai.xls"));
    // 20000 rows, each checked individually.
    const Classeur ecrit = classeurDe(20000);
    EnregistreXls(ecrit, chemin);
    compareClasseurs(LitXls(chemin), ecrit);
}

TEST(ClasseurXls, LibreOfficeLitLesMemesValeurs)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("essai.xls"));
    const Classeur ecrit = classeurDe(20000);
    EnregistreXls(ecrit, chemin);
    const QList<QStringList> csv =
        lisCsv(convertitAvecLibreOffice(chemin, filtreCsv(), QStringLiteral("csv"), dossier.path()));
    const QList<Ligne>& lignes = ecrit.feuilles.first().lignes;
    ASSERT_EQ(csv.size(), lignes.size());
    for (qsizetype l = 0; l < lignes.size(); ++l) {
        for (qsizetype c = 0; c < lignes.at(l).size(); ++c) {
            SCOPED_TRACE(QStringLiteral("ligne %1 colonne %2").arg(l).arg(c).toStdString());
            const QVariant& v = lignes.at(l).at(c);
            // value(c) yields an empty string when the CSV line is shorter, which is what an empty
            // QVariant is compared with.
            const QString lu = csv.at(l).value(c);
            switch (v.typeId()) {
            case QMetaType::QDate:
                EXPECT_EQ(lu, v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
                break;
            case QMetaType::QDateTime:
                EXPECT_EQ(lu, v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
                break;
            case QMetaType::QTime:
                EXPECT_EQ(lu, v.toTime().toString(QStringLiteral("HH:mm:ss")));
                break;
            case QMetaType::Double:
            case QMetaType::LongLong: {
                bool nombre = false;
                // The decimal comma is turned into a point before parsing, so 12,62 is read as
                // 12.62.
                const double d = QString(lu).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&nombre);
                EXPECT_TRUE(nombre) << lu.toStdString();
                EXPECT_NEAR(d, v.toDouble(), 1e-9);
                break;
            }
            case QMetaType::UnknownType:
                EXPECT_EQ(lu, QString());
                break;
            default:
                EXPECT_EQ(lu, v.toString());
            }
        }
    }
}

TEST(ClasseurXls, EcritureRefuseCeQueLeFormatNePeutTenir)
{
    // One empty row more than kLignesMax, then a single row one cell wider than kColonnesMax; each
    // alone must make EcritXls throw.
    Classeur trop{{Feuille{QStringLiteral("F"), QList<Ligne>(kLignesMax + 1)}}};
    EXPECT_THROW(EcritXls(trop), ErreurClasseur);
    Classeur large{{Feuille{QStringLiteral("F"), {Ligne(kColonnesMax + 1, QStringLiteral("x"))}}}};
    EXPECT_THROW(EcritXls(large), ErreurClasseur);
}

TEST(ClasseurXls, FichierAbsentOuQuiNEstPasUnClasseur)
{
    QTemporaryDir dossier;
    EXPECT_THROW(LitXls(dossier.filePath(QStringLiteral("absent.xls"))), ErreurClasseur);
    const QString texte = dossier.filePath(QStringLiteral("texte.xls"));
    // A text file with an .xls name must be rejected like a missing file, not read as an empty
    // workbook.
    ecrit(texte, "Type;Produit\nODR;Café\n");
    EXPECT_THROW(LitXls(texte), ErreurClasseur);
}

// Classeurs tronqués et abîmés, tirés d'une graine fixe : la lecture lève ErreurClasseur ou rend
// des valeurs des seuls genres connus, et ne plante jamais.
TEST(ClasseurXls, LectureDeClasseursAbimes)
{
    QTemporaryDir dossier;
    // The intact image of a 300-row workbook is built once in memory; each attempt damages a fresh
    // copy of it.
    const QByteArray sain = EcritXls(classeurDe(300));
    const QString chemin = dossier.filePath(QStringLiteral("abime.xls"));
    // A fixed seed makes the 400 damaged files the same on every run.
    std::mt19937 alea(2212);
    constexpr int kEssais = 400;
    int leves = 0;
    for (int essai = 0; essai < kEssais; ++essai) {
        QByteArray octets = sain;
        // Attempts cycle through three kinds: truncation, 1 to 8 random bytes overwritten, and 64
        // bytes overwritten.
        const int genre = essai % 3;
        if (genre == 0) {
            // The cut length runs from 0 to size − 1, so the file is always shorter than the
            // intact one.
            octets.truncate(std::uniform_int_distribution<int>(0, int(sain.size()) - 1)(alea));
        } else {
            const int nombre = genre == 1 ? 1 + int(alea() % 8) : 64;
            for (int i = 0; i < nombre; ++i)
                octets[std::uniform_int_distribution<int>(0, int(octets.size()) - 1)(alea)] = char(alea());
        }
        ecrit(chemin, octets);
        bool leve = false;
        try {
            const Classeur lu = LitXls(chemin);
            for (const Feuille& f : lu.feuilles)
                for (const Ligne& l : f.lignes)
                    for (const QVariant& v : l)
                        EXPECT_TRUE(!v.isValid() || v.typeId() == QMetaType::QString ||
                                    v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                    v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ||
                                    v.typeId() == QMetaType::QTime)
                            << v.typeName();
        } catch (const ErreurClasseur&) {
            leve = true;
            ++leves;
        }
        // Un fichier coupé dans son en-tête n'est jamais lu comme un classeur.
        if (genre == 0 && octets.size() < 512) {
            EXPECT_TRUE(leve) << octets.size();
        }
    }
    // More than 100 of the 400 attempts must be rejected.
    EXPECT_GT(leves, kEssais / 4);
}

} // namespace
