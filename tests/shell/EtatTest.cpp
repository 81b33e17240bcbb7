/*
 * Prints band-based reports (Etat) to PDF through QPrinter and reads the pages back with pagesPdf.
 * Word positions, measured in millimetres from the page corner, are checked against the page
 * layout. etatListe builds a list of detail bands under a footer. EtatTest::imprime writes the PDF
 * into a temporary directory and returns its pages, and mot finds a word on a page. The tests
 * cover page counts, band placement, alignment, wrapping, clipping, images, barcodes,
 * QTextDocument layout, progress callbacks and shrink-to-fit text.
 */
#include "main/shell/Etat.h"

#include "letters/PdfDeTest.h"
#include "support/CodeBarrePdf.h"

#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using Etats::Bande;
using Etats::BoiteTexte;
using Etats::Etat;
using Etats::Police;

// Géométrie d'une liste de sept bandes par page : marges 10 mm en haut et en bas, 5 mm sur
// les côtés, pied de page de 6,9 mm, bandes de 37,6 mm.
Etat etatListe(int nombre)
{
    Etat etat({QPageSize(QPageSize::A4), QPageLayout::Portrait, {5, 10, 5, 10}});
    // Each detail band prints "Fiche" with its record number, counted from 1, at 3 mm right and 2
    // mm down.
    etat.setDetail(37.6, nombre,
                   [](Bande& b) { b.texte(3, 2, QStringLiteral("Fiche%1").arg(b.enregistrement() + 1)); });
    etat.setPiedDePage(6.9, [](Bande& b) {
        // The footer shows the current page and the total, as in page2/3.
        b.texte(2.1, 1, QStringLiteral("page%1/%2").arg(b.page()).arg(b.nombrePages()));
    });
    return etat;
}

// Returns the first word with exactly this text, or nullptr.
const MotPdf* mot(const PagePdf& page, const QString& texte)
{
    for (const MotPdf& m : page.mots)
        if (m.texte == texte)
            return &m;
    return nullptr;
}

class EtatTest : public ::testing::Test
{
protected:
    QList<PagePdf> imprime(const Etat& etat, const Etats::Progression& progression = {},
                           bool* reussi = nullptr)
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(chemin());
        // When no reussi pointer is given, the print is expected to succeed. Otherwise the result
        // is handed back and an empty page list is returned on failure.
        const bool fait = etat.imprime(pdf, progression);
        if (reussi)
            *reussi = fait;
        else
            EXPECT_TRUE(fait);
        return fait ? pagesPdf(chemin()) : QList<PagePdf>{};
    }
    QString chemin() const { return dossier.filePath(QStringLiteral("etat.pdf")); }

    QTemporaryDir dossier;
};

TEST_F(EtatTest, NombreDePagesSelonLesBandesQuiTiennent)
{
    // Usable height is 297 − 20 − 6.9 = 270.1 mm, and 270.1 / 37.6 ≈ 7.18, so 7 bands fit per
    // page. 5000 bands give 715 pages, and zero bands still give one page.
    const std::pair<int, int> cas[] = {{0, 1}, {1, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}, {5000, 715}};
    for (const auto& [nombre, pages] : cas)
        EXPECT_EQ(etatListe(nombre).nombrePages(), pages) << nombre;

    // Le titre prend sa place sur la première page seulement.
    Etat etat = etatListe(8);
    // A 40 mm title leaves 230.1 mm on page one, room for 6 bands. 8 bands (6 + 2) and 13 bands (6
    // + 7) take 2 pages, while 14 bands take 3.
    etat.setTitre(40, {});
    EXPECT_EQ(etat.nombrePages(), 2);
    etat.setDetail(37.6, 13, [](Bande&) {});
    EXPECT_EQ(etat.nombrePages(), 2);
    etat.setDetail(37.6, 14, [](Bande&) {});
    EXPECT_EQ(etat.nombrePages(), 3);
}

TEST_F(EtatTest, BandesAuxPositionsEnMillimetresEtSautsDePage)
{
    Etat etat = etatListe(9);
    etat.setTitre(20, [](Bande& b) { b.texte(50, 3, QStringLiteral("Titre")); });
    const QList<PagePdf> pages = imprime(etat);
    ASSERT_EQ(pages.size(), 2);
    for (const PagePdf& page : pages) {
        EXPECT_NEAR(page.taille.width(), 210, 0.5);
        EXPECT_NEAR(page.taille.height(), 297, 0.5);
    }
    // Six bandes sous le titre sur la première page, les trois suivantes en haut de la seconde.
    for (int i = 0; i < 9; ++i) {
        const int page = i < 6 ? 0 : 1;
        // A 20 mm title leaves 250.1 mm, room for 6 bands. Fiche4 (i = 3) starts at 10 + 20 +
        // 112.8 = 142.8 mm, and page two starts at the top margin.
        const double haut = i < 6 ? 10 + 20 + 37.6 * i : 10 + 37.6 * (i - 6);
        const MotPdf* m = mot(pages[page], QStringLiteral("Fiche%1").arg(i + 1));
        ASSERT_NE(m, nullptr) << i;
        // The left margin of 5 mm plus the text offset of 3 mm.
        EXPECT_NEAR(m->boite.left(), 5 + 3, 0.5) << i;
        EXPECT_NEAR(m->boite.top(), haut + 2, 0.5) << i;
    }
    ASSERT_NE(mot(pages[0], QStringLiteral("Titre")), nullptr);
    EXPECT_NEAR(mot(pages[0], QStringLiteral("Titre"))->boite.left(), 55, 0.5);
    EXPECT_NEAR(mot(pages[0], QStringLiteral("Titre"))->boite.top(), 13, 0.5);
    EXPECT_EQ(mot(pages[1], QStringLiteral("Titre")), nullptr);
    for (int page = 0; page < 2; ++page) {
        const MotPdf* pied = mot(pages[page], QStringLiteral("page%1/2").arg(page + 1));
        ASSERT_NE(pied, nullptr) << page;
        EXPECT_NEAR(pied->boite.left(), 5 + 2.1, 0.5);
        // The footer band starts 10 + 6.9 mm above the bottom edge, and the text sits 1 mm lower:
        // 281.1 mm.
        EXPECT_NEAR(pied->boite.top(), 297 - 10 - 6.9 + 1, 0.5);
    }
}

TEST_F(EtatTest, TextesAlignesRetournesALaLigneEtCoupes)
{
    Etat etat({QPageSize(QPageSize::A4), QPageLayout::Portrait, {5, 5, 5, 5}});
    etat.setDetail(100, 1, [](Bande& b) {
        b.texte(20, 0, QStringLiteral("centre"), {}, {.largeur = 60, .alignement = Qt::AlignHCenter});
        b.texte(20, 10, QStringLiteral("droite"), {}, {.largeur = 60, .alignement = Qt::AlignRight});
        b.texte(170, 20, QStringLiteral("un deux trois quatre cinq six sept huit neuf dix onze douze"));
        b.texte(20, 60, QStringLiteral("visible cache1 cache2"), {.taille = 12},
                {.largeur = 16, .hauteur = 5});
        b.texte(20, 80, QStringLiteral("gros"), {.taille = 20, .gras = true});
    });
    const QList<PagePdf> pages = imprime(etat);
    ASSERT_EQ(pages.size(), 1);
    const PagePdf& p = pages.first();
    ASSERT_NE(mot(p, QStringLiteral("centre")), nullptr);
    // The 60 mm box runs from 25 to 85 mm, so its centre is at 55 mm.
    EXPECT_NEAR(mot(p, QStringLiteral("centre"))->boite.center().x(), 5 + 20 + 30, 0.5);
    ASSERT_NE(mot(p, QStringLiteral("droite")), nullptr);
    EXPECT_NEAR(mot(p, QStringLiteral("droite"))->boite.right(), 5 + 80, 0.5);

    // La boîte ajustée s'arrête au bord droit de la bande (205 mm) et le texte y revient à la
    // ligne, chaque ligne repartant de la position du texte.
    ASSERT_NE(mot(p, QStringLiteral("un")), nullptr);
    const double gauche = mot(p, QStringLiteral("un"))->boite.left();
    // 5 mm margin plus 170 mm gives 175 mm, leaving 30 mm before the band edge.
    EXPECT_NEAR(gauche, 175, 0.5);
    QList<double> hautsDeLignes;
    for (const char* texte :
         {"un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze", "douze"}) {
        const MotPdf* m = mot(p, QLatin1String(texte));
        ASSERT_NE(m, nullptr) << texte;
        EXPECT_LE(m->boite.right(), 205 + 0.1) << texte;
        if (!hautsDeLignes.contains(m->boite.top())) {
            hautsDeLignes << m->boite.top();
            EXPECT_NEAR(m->boite.left(), gauche, 0.5) << texte;
        }
    }
    EXPECT_GE(hautsDeLignes.size(), 3);

    // Une boîte de hauteur fixe coupe ce qui dépasse.
    EXPECT_NE(mot(p, QStringLiteral("visible")), nullptr);
    // At 12 points, only one line fits a 5 mm box, so the second and third words are not printed.
    EXPECT_EQ(mot(p, QStringLiteral("cache1")), nullptr);
    EXPECT_EQ(mot(p, QStringLiteral("cache2")), nullptr);

    ASSERT_NE(mot(p, QStringLiteral("gros")), nullptr);
    EXPECT_NEAR(mot(p, QStringLiteral("gros"))->boite.top(), 5 + 80, 0.5);
    // At 20 points bold, the word is more than 1.8 times the height of the default-size "centre".
    EXPECT_GT(mot(p, QStringLiteral("gros"))->boite.height(),
              2 * mot(p, QStringLiteral("centre"))->boite.height() * 0.9);
}

TEST_F(EtatTest, ImageGardeSesProportionsEtCodeBarreLisible)
{
    QImage noire(100, 50, QImage::Format_RGB32);
    noire.fill(Qt::black);
    Etat etat({QPageSize(QPageSize::A4), QPageLayout::Portrait, {10, 10, 10, 10}});
    etat.setDetail(150, 1, [&](Bande& b) {
        // A 100 × 50 image in an 80 × 80 box keeps its 2:1 ratio, so it fills 80 × 40 mm from the
        // top-left.
        b.image(QRectF(0, 0, 80, 80), noire, Qt::AlignLeft | Qt::AlignTop);
        b.codeBarre(QRectF(20, 100, 72, 42), QStringLiteral("3 017 620 422 003"));
    });
    imprime(etat);
    // The spaces in the given digits do not appear in the decoded EAN-13.
    EXPECT_EQ(codesLusSurPagePdf(chemin()), QStringLiteral("EAN-13:3017620422003"));

    QTemporaryDir rendu;
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), chemin(), rendu.filePath(QStringLiteral("p"))});
    ASSERT_TRUE(pdftoppm.waitForFinished());
    const QImage page(rendu.filePath(QStringLiteral("p.png")));
    ASSERT_FALSE(page.isNull());
    // Le noir occupe 80 × 40 mm depuis le coin de la boîte (10 mm, 10 mm) : 100 dpi.
    const auto noir = [&](double xMm, double yMm) {
        // Converts millimetres to pixels at 100 dpi; 11 mm is pixel 43. A grey level under 60
        // counts as black.
        return qGray(page.pixel(int(xMm / 25.4 * 100), int(yMm / 25.4 * 100))) < 60;
    };
    EXPECT_TRUE(noir(11, 11));
    EXPECT_TRUE(noir(89, 49));
    // 52 mm lies below the image's bottom edge at 50 mm, and 91 mm lies right of its right edge at
    // 90 mm.
    EXPECT_FALSE(noir(89, 52));
    EXPECT_FALSE(noir(91, 30));
}

TEST_F(EtatTest, DocumentALaLargeurDonneeEtRetraitsALEchelle)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCursor curseur(&document);
    QTextBlockFormat gauche;
    gauche.setLeftMargin(20); // pixels d'un écran à 96 points par pouce
    curseur.setBlockFormat(gauche);
    curseur.insertText(QStringLiteral("gauche"));
    QTextBlockFormat droite;
    droite.setAlignment(Qt::AlignRight);
    droite.setRightMargin(20);
    curseur.insertBlock(droite);
    curseur.insertText(QStringLiteral("droite"));
    QTextBlockFormat retrait;
    retrait.setTextIndent(40);
    curseur.insertBlock(retrait);
    curseur.insertText(QStringLiteral("retrait"));

    // Landscape A4 is 297 mm wide, so with 5 mm margins the band is 287 mm wide.
    Etat etat({QPageSize(QPageSize::A4), QPageLayout::Landscape, {5, 5, 5, 5}});
    double largeurBande = 0;
    etat.setTitre(200, [&](Bande& b) {
        largeurBande = b.largeur();
        b.document(10, 7, 100, document);
    });
    const QList<PagePdf> pages = imprime(etat);
    ASSERT_EQ(pages.size(), 1);
    const PagePdf& p = pages.first();
    EXPECT_NEAR(p.taille.width(), 297, 0.5);
    EXPECT_NEAR(largeurBande, 297 - 10, 1e-6);

    // One screen pixel is 25.4 / 96 ≈ 0.265 mm, so 20 px ≈ 5.29 mm and 40 px ≈ 10.58 mm.
    const double pixel = 25.4 / 96;
    const MotPdf* g = mot(p, QStringLiteral("gauche"));
    const MotPdf* d = mot(p, QStringLiteral("droite"));
    const MotPdf* r = mot(p, QStringLiteral("retrait"));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(g->boite.left(), 5 + 10 + 20 * pixel, 0.5);
    EXPECT_NEAR(g->boite.top(), 5 + 7, 0.5);
    // The right margin is counted inward from the 100 mm document width, starting at x = 10 in the
    // band.
    EXPECT_NEAR(d->boite.right(), 5 + 10 + 100 - 20 * pixel, 0.5);
    EXPECT_NEAR(r->boite.left(), 5 + 10 + 40 * pixel, 0.5);
    // The blocks follow one another down the page without overlapping.
    EXPECT_GT(d->boite.top(), g->boite.bottom() - 0.5);
    EXPECT_GT(r->boite.top(), d->boite.bottom() - 0.5);
    // Le document de l'appelant garde ses retraits en pixels d'écran.
    EXPECT_EQ(document.begin().blockFormat().leftMargin(), 20);
}

TEST_F(EtatTest, ProgressionParPageEtInterruption)
{
    QList<std::pair<int, int>> appels;
    // 20 bands take 3 pages (7 + 7 + 6), and the callback is called once per page with that page's
    // number and the total.
    imprime(etatListe(20), [&](int faite, int total) {
        appels << std::pair{faite, total};
        return true;
    });
    EXPECT_EQ(appels, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    appels.clear();
    bool reussi = true;
    imprime(
        etatListe(20),
        [&](int faite, int total) {
            appels << std::pair{faite, total};
            // Returning false stops printing after the first page and makes imprime report
            // failure.
            return false;
        },
        &reussi);
    EXPECT_FALSE(reussi);
    EXPECT_EQ(appels, (QList<std::pair<int, int>>{{1, 3}}));
}

// Un texte trop large pour sa boîte y est réduit sur une ligne, ou coupé en lignes quand la
// boîte a une hauteur ; à la taille minimale, il est abrégé. Il ne sort jamais de sa largeur.
TEST_F(EtatTest, TexteReduitJusquATenirDansSaBoite)
{
    const QString texte = QStringLiteral("un deux trois quatre cinq six sept huit neuf dix");
    Etat etat({QPageSize(QPageSize::A4), QPageLayout::Portrait, {10, 10, 10, 10}});
    etat.setDetail(200, 1, [&](Bande& b) {
        const Police police{.taille = 11};
        // "court" fits at 11 points, so it keeps the full size used as the reference height.
        b.texteReduit(0, 0, QStringLiteral("court"), police, {.largeur = 60, .retourLigne = false}, 6);
        b.texteReduit(0, 20, texte, police, {.largeur = 60, .retourLigne = false}, 6);
        b.texteReduit(0, 40, texte, police, {.largeur = 30, .hauteur = 15}, 6);
        b.texteReduit(0, 70, texte, police, {.largeur = 15, .retourLigne = false}, 6);
    });
    const QList<PagePdf> pages = imprime(etat);
    ASSERT_EQ(pages.size(), 1);
    struct Zone
    {
        QRectF boite;
        QStringList mots{};
        QSet<int> lignes{};
        double hauteurMot = 0;
    } zones[] = {
        {QRectF(10, 10, 60, 6)}, {QRectF(10, 30, 60, 6)}, {QRectF(10, 50, 30, 15)}, {QRectF(10, 80, 15, 6)}};
    for (const MotPdf& m : pages.first().mots) {
        Zone* zone = nullptr;
        for (Zone& z : zones)
            if (z.boite.adjusted(-0.2, -0.3, 0.2, 0.3).contains(m.boite))
                zone = &z;
        ASSERT_NE(zone, nullptr) << m.texte.toStdString();
        zone->mots << m.texte;
        // Lines are told apart by their top, rounded to a tenth of a millimetre.
        zone->lignes.insert(qRound(m.boite.top() * 10));
        zone->hauteurMot = m.boite.height();
    }
    EXPECT_EQ(zones[0].mots, QStringList{QStringLiteral("court")});
    // Réduit sur une ligne, en entier.
    EXPECT_EQ(zones[1].mots.join(QLatin1Char(' ')), texte);
    EXPECT_EQ(zones[1].lignes.size(), 1);
    // Reduced on one line, the text is at most 85 % of the height of "court".
    EXPECT_LT(zones[1].hauteurMot, zones[0].hauteurMot * 0.85);
    // Coupé en lignes dans la hauteur, en entier.
    EXPECT_EQ(zones[2].mots.join(QLatin1Char(' ')), texte);
    EXPECT_GT(zones[2].lignes.size(), 1);
    // Trop long même à la taille minimale : abrégé.
    ASSERT_FALSE(zones[3].mots.isEmpty());
    EXPECT_TRUE(zones[3].mots.last().endsWith(QChar(0x2026)))
        << zones[3].mots.join(QLatin1Char(' ')).toStdString();
    // Once the ellipsis is dropped, the printed words must form the start of the original text.
    EXPECT_TRUE(texte.startsWith(zones[3].mots.join(QLatin1Char(' ')).chopped(1)));
}

} // namespace
