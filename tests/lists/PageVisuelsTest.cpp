/*
 * Checks the pure helpers of Visuels: the image reduction that sets the longer side to a given
 * length and keeps the proportion, the count and page texts of a visuals page, and the rectangles
 * of its image and text slots. Each reduction case runs once through TailleReduite and once
 * through ResizeBmpImage on a filled image, so the two must agree on the size.
 */
#include "main/lists/PageVisuels.h"

#include <gtest/gtest.h>

namespace {

struct CasReduction
{
    QSize source;
    int cote;
    QSize attendue;
};

class ReductionTest : public ::testing::TestWithParam<CasReduction>
{
};

TEST_P(ReductionTest, PlusGrandCoteEtProportion)
{
    const CasReduction& c = GetParam();
    EXPECT_EQ(Visuels::TailleReduite(c.source, c.cote), c.attendue);
    QImage source(c.source, QImage::Format_RGB32);
    source.fill(Qt::blue);
    const QImage reduite = Visuels::ResizeBmpImage(source, c.cote);
    // A default QSize is invalid, so the two empty cases expect a null image instead of a size.
    ASSERT_EQ(reduite.isNull(), !c.attendue.isValid());
    if (!reduite.isNull()) {
        EXPECT_EQ(reduite.size(), c.attendue);
        // The centre pixel staying blue shows that the pixels were scaled, not that a blank image
        // of the right size was made.
        EXPECT_EQ(reduite.pixelColor(reduite.width() / 2, reduite.height() / 2), QColor(Qt::blue));
    }
}

// Worked case: 640 by 480 with side 170 gives a height of 480 × 170 / 640 = 127.5, which rounds to
// the even 128.
INSTANTIATE_TEST_SUITE_P(
    Cas, ReductionTest,
    ::testing::Values(
        // Plus haute que large : 170 de haut, la largeur suit.
        CasReduction{{200, 400}, 170, {85, 170}}, CasReduction{{300, 450}, 170, {113, 170}},
        // Plus large que haute : 170 de large.
        CasReduction{{400, 100}, 170, {170, 42}}, CasReduction{{640, 480}, 170, {170, 128}},
        CasReduction{{50, 50}, 170, {170, 170}},
        // Moitiés arrondies à l'entier pair : 170 / 4 = 42,5 -> 42 ; 10 / 4 = 2,5 -> 2 ; 1,5 -> 2.
        CasReduction{{4, 1}, 170, {170, 42}}, CasReduction{{4, 1}, 10, {10, 2}},
        CasReduction{{2, 3}, 1, {1, 2}},
        // Rien à faire : image vide, côté nul.
        CasReduction{{0, 0}, 170, {}}, CasReduction{{100, 200}, 0, {}}));

TEST(PageVisuelsTest, NombreDeVisuelsDeLaPage)
{
    const std::pair<int, const char*> cas[] = {
        {0, "0 visuel"},
        {1, "1 visuel"},
        {2, "2 visuels"},
        {15, "15 visuels"},
        {16, "Page entièrement remplie."},
    };
    // Zero and one take the singular, two to fifteen the plural, and sixteen replaces the count
    // with the full-page sentence.
    for (const auto& [nombre, texte] : cas)
        EXPECT_EQ(Visuels::TexteNombreVisuels(nombre), QString::fromUtf8(texte)) << nombre;
}

TEST(PageVisuelsTest, PagesDeLaSelection)
{
    const std::tuple<int, int, const char*> cas[] = {
        {0, 1, "1 page"},   {1, 1, "1 page"},   {16, 1, "1 page"},
        {17, 2, "2 pages"}, {32, 2, "2 pages"}, {33, 3, "3 pages"},
    };
    for (const auto& [visuels, pages, texte] : cas) {
        // Sixteen visuals fit on a page, and an empty selection still counts as one page: 17 needs
        // 2 pages and 33 needs 3.
        EXPECT_EQ(Visuels::NombrePages(visuels), pages) << visuels;
        EXPECT_EQ(Visuels::TextePages(Visuels::NombrePages(visuels)), QLatin1String(texte)) << visuels;
    }
    EXPECT_EQ(Visuels::TexteMiniVisuels(17), QStringLiteral("17 mini-visuels"));
}

TEST(PageVisuelsTest, CasesEnOrdreDeLecture)
{
    EXPECT_EQ(Visuels::CaseImage(0), QRectF(10.6, 19.1, 45.0, 52.9));
    EXPECT_EQ(Visuels::CaseImage(5), QRectF(58.5, 86.8, 45.0, 52.9));
    EXPECT_EQ(Visuels::CaseImage(15), QRectF(154.5, 222.2, 45.0, 52.9));
    EXPECT_EQ(Visuels::CaseTexte(0), QRectF(10.6, 73.0, 44.7, 9.8));
    EXPECT_EQ(Visuels::CaseTexte(6), QRectF(106.4, 141.8, 42.6, 9.8));
    EXPECT_EQ(Visuels::CaseTexte(15), QRectF(154.5, 277.3, 44.7, 9.8));
}

} // namespace
