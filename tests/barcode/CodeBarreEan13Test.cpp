/*
 * Checks CodeBarreEan13 against an EAN-13 module pattern that the test builds by itself from the
 * width table and parity rows below. Helpers turn digits into 'b'/'n' module strings, grouped text
 * and check digits. Other helpers mark unpainted pixels in red. The tests cover the module string,
 * digit parsing, rejection of non-digits, exact pixel geometry of bars and digits, and repainting
 * over an earlier code. They also cover the PNG output and, when zbarimg is installed, decoding by
 * a real barcode reader.
 */
#include "main/barcode/CodeBarreEan13.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Attendu reconstruit de la norme, sans les tables du code : largeurs espace-barre-espace-barre
// des codes L, R = complément de L, G = R retourné, parités L/G selon le premier chiffre.
const int largeursL[10][4] = {{3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
                              {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2}};
// For each first digit used as the row index, each letter says whether the six left-hand digits
// use set L or set G, in order. The first digit itself gets no bars and only selects this row.
const char* const paritesNorme[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                      "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Expands the four widths of the L row in order, with runs 0 and 2 as 'b' and runs 1 and 3 as 'n'.
// For digit 0 the widths {3,2,1,1} give "bbbnnbn", and every row sums to 7 modules.
QString codeL(int chiffre)
{
    QString modules;
    for (int run = 0; run < 4; ++run) {
        modules += QString(largeursL[chiffre][run], run % 2 == 0 ? QLatin1Char('b') : QLatin1Char('n'));
    }
    return modules;
}

// Set R swaps every module of the L pattern, so digit 0 becomes "nnnbbnb" and starts with a dark
// module.
QString codeR(int chiffre)
{
    QString modules = codeL(chiffre);
    for (QChar& m : modules) {
        m = m == QLatin1Char('n') ? QLatin1Char('b') : QLatin1Char('n');
    }
    return modules;
}

// Set G is the R pattern read backwards: digit 0 gives "bnbbnnn".
QString codeG(int chiffre)
{
    QString modules = codeR(chiffre);
    std::reverse(modules.begin(), modules.end());
    return modules;
}

int chiffreEn(const QString& texte, int i)
{
    return texte.at(i).digitValue();
}

// Builds the full 95-module string: start guard "nbn", six left digits in L or G per the parity
// row, centre "bnbnb", six right digits in R, end "nbn". That is 3 + 42 + 5 + 42 + 3 = 95.
QString modulesAttendus(const QString& treizeChiffres)
{
    const int d1 = chiffreEn(treizeChiffres, 0);
    QString modules = QStringLiteral("nbn");
    for (int k = 0; k < 6; ++k) {
        const int chiffre = chiffreEn(treizeChiffres, 1 + k);
        modules += paritesNorme[d1][k] == 'L' ? codeL(chiffre) : codeG(chiffre);
    }
    modules += QStringLiteral("bnbnb");
    for (int k = 0; k < 6; ++k) {
        modules += codeR(chiffreEn(treizeChiffres, 7 + k));
    }
    return modules + QStringLiteral("nbn");
}

// Produces the spaced form that CalculeGencod reads, e.g. 5901234123457 becomes "5 901 234 123
// 457".
QString groupe(const QString& treizeChiffres)
{
    return treizeChiffres.left(1) + QLatin1Char(' ') + treizeChiffres.mid(1, 3) + QLatin1Char(' ') +
           treizeChiffres.mid(4, 3) + QLatin1Char(' ') + treizeChiffres.mid(7, 3) + QLatin1Char(' ') +
           treizeChiffres.mid(10, 3);
}

// Weights the twelve digits 1,3,1,3… and appends the digit that brings the sum to a multiple of
// 10. For 400638133393 the sum is 89, giving check digit 1; the outer % 10 turns a sum ending in 0
// into 0 rather than 10.
QString avecCle(const QString& douzeChiffres)
{
    int somme = 0;
    for (int i = 0; i < 12; ++i) {
        somme += chiffreEn(douzeChiffres, i) * (i % 2 == 0 ? 1 : 3);
    }
    return douzeChiffres + QString::number((10 - somme % 10) % 10);
}

// Module numbers here start at 1. Modules 1–3 are the start guard, 46–50 the centre and 93–95 the
// end guard, and these are drawn taller than data bars.
bool estGarde(int module)
{
    return module <= 3 || (module >= 46 && module <= 50) || module >= 93;
}

const QRgb rouge = qRgb(255, 0, 0);
const QRgb noir = qRgb(0, 0, 0);
const QRgb blanc = qRgb(255, 255, 255);

// Pixels still red after drawing were not painted, which is how later tests locate the exact edges
// of what was drawn.
QImage imageRouge()
{
    QImage image(CodeBarre::CodeBarreEan13::LargeurImage, CodeBarre::CodeBarreEan13::HauteurImage,
                 QImage::Format_RGB32);
    image.fill(rouge);
    return image;
}

// Chaque premier chiffre et chaque chiffre à chaque rang ; la clé n'est pas vérifiée ici.
const char* const codesModules[] = {"0123456789012", "1234567890123", "2345678901234", "3456789012345",
                                    "4567890123456", "5678901234567", "6789012345678", "7890123456789",
                                    "8901234567890", "9012345678901", "4006381333931", "3245678901234"};

} // namespace

TEST(CodeBarreEan13, ModulesSelonLaNorme)
{
    for (const char* code : codesModules) {
        const QString chiffres = QLatin1String(code);
        SCOPED_TRACE(code);
        CodeBarre::CodeBarreEan13 codeBarre;
        // The sample is cut the way CouleursBarres takes it: first digit, six left digits, six
        // right digits.
        const QString barres =
            codeBarre.CouleursBarres(chiffreEn(chiffres, 0), chiffres.mid(1, 6), chiffres.mid(7, 6));
        EXPECT_EQ(barres.size(), CodeBarre::CodeBarreEan13::NombreModules);
        EXPECT_EQ(barres, modulesAttendus(chiffres));
    }
}

TEST(CodeBarreEan13, PremierChiffreZeroToutEnJeuA)
{
    CodeBarre::CodeBarreEan13 codeBarre;
    const QString barres = codeBarre.CouleursBarres(0, QStringLiteral("987654"), QStringLiteral("321098"));
    // A first digit of 0 gives six 'a' entries in motCourant, one per left digit.
    EXPECT_EQ(codeBarre.motCourant(), QStringLiteral("aaaaaa"));
    // Jeu A : parité impaire, chaque chiffre de gauche compte un nombre impair de modules noirs.
    for (int k = 0; k < 6; ++k) {
        // Left digit k occupies modules 3+7k to 9+7k after the three guard modules. Each L pattern
        // has an odd count of dark modules, and digit k of "987654" is 9-k.
        EXPECT_EQ(barres.mid(3 + 7 * k, 7).count(QLatin1Char('n')) % 2, 1) << k;
        EXPECT_EQ(barres.mid(3 + 7 * k, 7), codeL(9 - k));
    }
}

TEST(CodeBarreEan13, LectureDesChiffresDuCodeGroupe)
{
    const std::optional<CodeBarre::ChiffresGencod> chiffres =
        CodeBarre::CodeBarreEan13::LisChiffres(QStringLiteral("4 006 381 333 931"));
    ASSERT_TRUE(chiffres.has_value());
    EXPECT_EQ(chiffres->d1, 4);
    EXPECT_EQ(chiffres->gauche, QStringLiteral("006381"));
    EXPECT_EQ(chiffres->droite, QStringLiteral("333931"));

    struct Cas
    {
        const char* code;
        bool estUnGencod;
    };
    // For each input, the expected EstUnGencod answer is listed while LisChiffres must give
    // nothing. All-zero codes are not a gencod, whereas the truncated "4 006 381" still counts as
    // one yet yields no digits.
    const Cas sansDessin[] = {
        {"0000000000000", false}, {"0 000 000 000 000", false}, {"4 006 381", true}, {"", true}};
    for (const Cas& cas : sansDessin) {
        SCOPED_TRACE(cas.code);
        EXPECT_EQ(CodeBarre::CodeBarreEan13::EstUnGencod(QLatin1String(cas.code)), cas.estUnGencod);
        EXPECT_FALSE(CodeBarre::CodeBarreEan13::LisChiffres(QLatin1String(cas.code)).has_value());
    }
}

TEST(CodeBarreEan13, UnCaractereNonChiffreFaitEchouerLaConversion)
{
    // Covers a letter inside a group, a letter as first digit, a trailing space and a trailing
    // '?'.
    for (const char* code :
         {"4 0A6 381 333 931", "x 006 381 333 931", "4 006 381 333 93 ", "4 006 381 333 93?"}) {
        SCOPED_TRACE(code);
        QImage image = imageRouge();
        const QImage avant = image;
        CodeBarre::CodeBarreEan13 codeBarre;
        EXPECT_THROW(codeBarre.CalculeGencod(QLatin1String(code), image), CodeBarre::GencodConversionError);
        // The exception is raised before any painting, so the image stays pixel for pixel what it
        // was.
        EXPECT_EQ(image, avant);
        EXPECT_THROW(CodeBarre::ImageGencodPour(QLatin1String(code), image),
                     CodeBarre::GencodConversionError);
    }
}

TEST(CodeBarreEan13, CleFausseDessineeQuandMeme)
{
    QImage image = CodeBarre::CodeBarreEan13::NouvelleImage();
    CodeBarre::CodeBarreEan13 codeBarre;
    // The correct check digit for 400638133393 is 1, as traced in avecCle. A final 2 is still
    // drawn, so the check digit is not verified when drawing.
    ASSERT_TRUE(codeBarre.CalculeGencod(QStringLiteral("4 006 381 333 932"), image));
    EXPECT_EQ(codeBarre.barres(), modulesAttendus(QStringLiteral("4006381333932")));
    QImage autre = CodeBarre::CodeBarreEan13::NouvelleImage();
    EXPECT_FALSE(CodeBarre::ImageGencodPour(QStringLiteral("4 006 381 333 932"), autre).isEmpty());
}

TEST(CodeBarreEan13, ModulesPeintsAuxBonnesColonnesEtHauteurs)
{
    const QString chiffres = QStringLiteral("5901234123457");
    QImage image = imageRouge();
    CodeBarre::CodeBarreEan13 codeBarre;
    ASSERT_TRUE(codeBarre.CalculeGencod(groupe(chiffres), image));
    const QString attendu = modulesAttendus(chiffres);
    for (int module = 1; module <= 95; ++module) {
        const QRgb couleur = attendu.at(module - 1) == QLatin1Char('n') ? noir : blanc;
        // Guard bars reach row 97, while data bars stop at 88 and leave room for the digits
        // underneath.
        const int bas = estGarde(module) ? 97 : 88;
        // Each module is two pixels wide starting at column 15: module 1 covers 15–16 and module
        // 95 covers 203–204.
        const int x = 15 + 2 * (module - 1);
        for (int colonne : {x, x + 1}) {
            SCOPED_TRACE(QStringLiteral("module %1 colonne %2").arg(module).arg(colonne).toStdString());
            for (int y = 2; y <= bas; ++y) {
                ASSERT_EQ(image.pixel(colonne, y), couleur) << y;
            }
            // Rows 1 and bas+1 stay red, so each bar covers exactly rows 2 to bas and nothing
            // more.
            EXPECT_EQ(image.pixel(colonne, 1), rouge);
            EXPECT_EQ(image.pixel(colonne, bas + 1), rouge);
        }
    }
    for (int y = 0; y < CodeBarre::CodeBarreEan13::HauteurImage; ++y) {
        // Column 14 sits just left of the first bar but is only checked above row 90, because the
        // first digit's text band starts there. Column 205, just right of module 95, must be
        // untouched on every row.
        if (y < 90) {
            EXPECT_EQ(image.pixel(14, y), rouge) << y;
        }
        EXPECT_EQ(image.pixel(205, y), rouge) << y;
    }
}

TEST(CodeBarreEan13, ChiffresSurLaBrosseSousLesBarres)
{
    QImage image = imageRouge();
    CodeBarre::CodeBarreEan13 codeBarre;
    ASSERT_TRUE(codeBarre.CalculeGencod(QStringLiteral("5 901 234 123 457"), image));
    // Cadres plus petits que le texte : le fond y est blanc et les chiffres foncés.
    const QRect cadres[] = {QRect(1, 90, 8, 14), QRect(40, 90, 46, 14), QRect(130, 90, 46, 14)};
    for (const QRect& cadre : cadres) {
        int fonces = 0;
        for (int y = cadre.top(); y <= cadre.bottom(); ++y) {
            for (int x = cadre.left(); x <= cadre.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                ASSERT_NE(p, rouge) << x << "," << y;
                // More than 10 dark pixels in a frame shows that digits are drawn, not just a
                // white background.
                fonces += qGray(p) < 128 ? 1 : 0;
            }
        }
        EXPECT_GT(fonces, 10) << cadre.x();
    }
    // Entre les barres de données et les chiffres, rien n'est peint.
    for (int x = 21; x < 105; ++x) {
        EXPECT_EQ(image.pixel(x, 89), rouge) << x;
    }
}

TEST(CodeBarreEan13, UnSecondCodeEffaceLesBarresDuPremier)
{
    const QString premier = QStringLiteral("8 888 888 888 888");
    const QString second = QStringLiteral("1 111 111 111 111");
    QImage superpose = CodeBarre::CodeBarreEan13::NouvelleImage();
    CodeBarre::CodeBarreEan13 codeBarre;
    ASSERT_TRUE(codeBarre.CalculeGencod(premier, superpose));
    const QImage apresPremier = superpose;
    // The same object draws the second code over the first, with no new image in between.
    ASSERT_TRUE(codeBarre.CalculeGencod(second, superpose));
    QImage seul = CodeBarre::CodeBarreEan13::NouvelleImage();
    ASSERT_TRUE(CodeBarre::CodeBarreEan13().CalculeGencod(second, seul));

    const QRect zoneBarres(15, 2, 190, 96);
    // The bar areas differ after the first code alone, so the full equality below proves the first
    // code was painted over.
    EXPECT_NE(apresPremier.copy(zoneBarres), seul.copy(zoneBarres));
    // Les chiffres de même chasse recouvrent aussi ceux du premier code : l'image entière
    // est celle du second code seul.
    for (int y = 0; y < seul.height(); ++y) {
        for (int x = 0; x < seul.width(); ++x) {
            ASSERT_EQ(superpose.pixel(x, y), seul.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(CodeBarreEan13, ImageRangeeEnPngOuVide)
{
    QImage image = CodeBarre::CodeBarreEan13::NouvelleImage();
    const QByteArray octets = CodeBarre::ImageGencodPour(QStringLiteral("4 006 381 333 931"), image);
    ASSERT_FALSE(octets.isEmpty());
    const QImage relue = QImage::fromData(octets, "PNG");
    ASSERT_FALSE(relue.isNull());
    // The decoded PNG equals the image it was given, so ImageGencodPour both drew into the image
    // and encoded that same drawing.
    EXPECT_EQ(relue.convertToFormat(QImage::Format_RGB32), image);

    // Juste après un code-barre, une fiche sans code-barre ne garde aucune image.
    for (const char* sansCode : {"0000000000000", "0 000 000 000 000", "4 006"}) {
        SCOPED_TRACE(sansCode);
        const QImage avant = image;
        // Inputs without a code give empty bytes and leave the previously drawn image untouched.
        EXPECT_TRUE(CodeBarre::ImageGencodPour(QLatin1String(sansCode), image).isEmpty());
        EXPECT_EQ(image, avant);
    }
}

TEST(CodeBarreEan13, LuParUnLecteurDeCodesBarres)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // Without zbarimg on the path, the test is skipped rather than failed.
    if (zbarimg.isEmpty()) {
        GTEST_SKIP() << "zbarimg absent (paquet zbar-tools)";
    }
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const char* const corps[] = {"012345678905", "123456789012", "240000012345", "300000000001",
                                 "400638133393", "590123412345", "629104150021", "761234567890",
                                 "871125300120", "978020137962"};
    for (const char* douze : corps) {
        // The check digit is appended so the reader accepts the code; left(12) changes nothing for
        // these 12-digit strings.
        const QString chiffres = avecCle(QLatin1String(douze).left(12));
        SCOPED_TRACE(chiffres.toStdString());
        QImage image = CodeBarre::CodeBarreEan13::NouvelleImage();
        ASSERT_TRUE(CodeBarre::CodeBarreEan13().CalculeGencod(groupe(chiffres), image));

        // Zone de silence autour du symbole, puis agrandissement sans lissage.
        QImage page(image.width() + 80, image.height() + 40, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter(&page).drawImage(40, 20, image);
        // FastTransformation duplicates pixels without interpolation, so every edge stays pure
        // black or white at double size.
        const QImage agrandie = page.scaled(page.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString fichier = dossier.filePath(chiffres + QStringLiteral(".png"));
        ASSERT_TRUE(agrandie.save(fichier, "PNG"));

        QProcess lecteur;
        // --raw prints only the decoded data and -q suppresses status lines, so trimmed output
        // must equal the 13 digits.
        lecteur.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), fichier});
        // Each decoding gets at most 30 seconds.
        ASSERT_TRUE(lecteur.waitForFinished(30000));
        EXPECT_EQ(lecteur.exitCode(), 0);
        EXPECT_EQ(QString::fromLatin1(lecteur.readAllStandardOutput()).trimmed(), chiffres);
    }
}
