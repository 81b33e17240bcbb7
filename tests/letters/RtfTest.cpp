/*
 * Tests Courriers::EcritRtf and LitRtf together and separately. A table of small documents, each
 * built on a cursor, is written and read back and must keep the description that decrit gives.
 * Reading is checked on hand-written RTF: surrogate pairs, lists in the list-table and \pn
 * syntaxes, hidden text, the default size, code pages, tables and samples in older and newer
 * word-processor forms. QTextDocument and QTextList subclasses count list renumbering to catch
 * quadratic cost. Robustness tests feed every truncation, random damage and extreme values, and
 * allow only ErreurRtf to escape.
 */
#include "main/letters/Rtf.h"

#include "letters/RtfDeTest.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <random>

namespace {

// The format starts empty and only the rule sets properties, so each run carries just what the
// case asks for and inherits nothing from the cursor's previous run.
void insere(QTextCursor& curseur, const QString& texte,
            const std::function<void(QTextCharFormat&)>& regle = {})
{
    QTextCharFormat format;
    if (regle) {
        regle(format);
    }
    curseur.insertText(texte, format);
}

// The rule fills a fresh block format that replaces the current paragraph's whole format.
void paragraphe(QTextCursor& curseur, const std::function<void(QTextBlockFormat&)>& regle)
{
    QTextBlockFormat format;
    regle(format);
    curseur.setBlockFormat(format);
}

// One aligned paragraph; the four alignment cases differ only by the flag.
void aligne(QTextCursor& c, Qt::Alignment a)
{
    paragraphe(c, [a](QTextBlockFormat& f) { f.setAlignment(a); });
    insere(c, QStringLiteral("Un paragraphe aligné"));
}

// A named round-trip case: nom becomes the test name and the printed parameter, and construit
// writes the content at the cursor.
struct CasAllerRetour
{
    const char* nom;
    std::function<void(QTextCursor&)> construit;
};

// Each case builds at the cursor where earlier content ended, so echantillonEcrit can chain them
// all into one document.
const CasAllerRetour kCas[] = {
    {"gauche", [](QTextCursor& c) { aligne(c, Qt::AlignLeft); }},
    {"centre", [](QTextCursor& c) { aligne(c, Qt::AlignHCenter); }},
    {"droite", [](QTextCursor& c) { aligne(c, Qt::AlignRight); }},
    {"justifie", [](QTextCursor& c) { aligne(c, Qt::AlignJustify); }},
    {"retraits",
     [](QTextCursor& c) {
         // -18, 36 and 12.5 points are -360, 720 and 250 twips, all whole numbers.
         paragraphe(c, [](QTextBlockFormat& f) {
             f.setTextIndent(-18);
             f.setLeftMargin(36);
             f.setRightMargin(12.5);
         });
         insere(c, QStringLiteral("Retraits"));
     }},
    {"espacements",
     [](QTextCursor& c) {
         paragraphe(c, [](QTextBlockFormat& f) {
             f.setTopMargin(6);
             f.setBottomMargin(10);
             // 115 proportional is a spacing of 1.15 lines; FormeWordPad checks that
             // \sl276\slmult1 reads as this value, 276 being 1.15 × 240.
             f.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
         });
         insere(c, QStringLiteral("Interligne 1,15"));
         c.insertBlock();
         // Minimum and fixed heights are the other two line-height types; each must come back with
         // its own type, not only its value.
         paragraphe(c, [](QTextBlockFormat& f) { f.setLineHeight(14, QTextBlockFormat::MinimumHeight); });
         insere(c, QStringLiteral("Au moins 14 points"));
         c.insertBlock();
         paragraphe(c, [](QTextBlockFormat& f) { f.setLineHeight(18, QTextBlockFormat::FixedHeight); });
         insere(c, QStringLiteral("Exactement 18 points"));
     }},
    {"puces",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("Avant"));
         c.insertBlock();
         QTextListFormat lf;
         lf.setStyle(QTextListFormat::ListDisc);
         // The disc list holds 'un' and 'deux'. The third block inherits the list from insertBlock
         // and is taken out so that 'Après' stands after it.
         QTextList* liste = c.createList(lf);
         insere(c, QStringLiteral("un"));
         c.insertBlock();
         insere(c, QStringLiteral("deux"));
         c.insertBlock();
         liste->remove(c.block());
         insere(c, QStringLiteral("Après"));
     }},
    {"listes_numerotees_et_imbriquees",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("Pièces :"));
         // element adds a new paragraph to a list made earlier, so its numbering resumes after any
         // nested lists in between.
         const auto element = [&c](QTextList* liste, const QString& texte) {
             c.insertBlock();
             liste->add(c.block());
             insere(c, texte);
         };
         // nouvelle creates a separate list at the given indent, which decrit reports as the
         // level.
         const auto nouvelle = [&c](QTextListFormat::Style style, int niveau, const QString& texte,
                                    const QString& suffixe = {}) {
             c.insertBlock();
             QTextListFormat lf;
             lf.setStyle(style);
             lf.setIndent(niveau);
             if (!suffixe.isEmpty()) {
                 lf.setNumberSuffix(suffixe);
             }
             QTextList* liste = c.createList(lf);
             insere(c, texte);
             return liste;
         };
         QTextList* chiffres = nouvelle(QTextListFormat::ListDecimal, 1, QStringLiteral("ticket"));
         QTextList* lettres = nouvelle(QTextListFormat::ListLowerAlpha, 2, QStringLiteral("original"));
         element(lettres, QStringLiteral("copie"));
         // A level 3 list under level 2; after it 'code-barres' goes back to chiffres and must be
         // numbered 2.
         nouvelle(QTextListFormat::ListUpperRoman, 3, QStringLiteral("recto"));
         element(chiffres, QStringLiteral("code-barres"));
         nouvelle(QTextListFormat::ListCircle, 2, QStringLiteral("découpé"));
         // Circle at level 2 and square at level 3 are new lists, after which 'RIB' continues
         // chiffres as item 3.
         nouvelle(QTextListFormat::ListSquare, 3, QStringLiteral("collé"));
         element(chiffres, QStringLiteral("RIB"));
         c.insertBlock();
         // The block inherited from the last list is taken out of it, so 'Ensuite :' is an
         // ordinary paragraph.
         c.currentList()->remove(c.block());
         insere(c, QStringLiteral("Ensuite :"));
         QTextList* majuscules =
             nouvelle(QTextListFormat::ListUpperAlpha, 1, QStringLiteral("un"), QStringLiteral(")"));
         element(majuscules, QStringLiteral("deux"));
         nouvelle(QTextListFormat::ListLowerRoman, 1, QStringLiteral("autre liste"));
     }},
    {"texte_cache",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("Visible "));
         QTextCharFormat gras;
         gras.setFontWeight(QFont::Bold);
         // Hidden text holding a backslash, braces, a tab and an emoji, all of which need escaping
         // in RTF, under a bold format that must come back with it.
         Courriers::InsereTexteCache(c, QStringLiteral("réf. 12\\{x}\t😀"), gras);
         insere(c, QStringLiteral(" suite"));
         // Hidden text with an empty format at the very end of the paragraph.
         Courriers::InsereTexteCache(c, QStringLiteral("fin cachée"), QTextCharFormat());
     }},
    {"hors_du_plan_de_base",
     [](QTextCursor& c) {
         // U+10FFFD is among the last code points and has one of the highest surrogate pairs; the
         // flag is two regional indicators, each a pair.
         insere(c, QStringLiteral("Merci 😀, drapeau 🇫🇷, clé 𝄞 et ") + QString::fromUcs4(U"\U0010FFFD"));
         insere(c, QStringLiteral(" 🎵 en gras"), [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
     }},
    {"gras_italique_souligne",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("gras"), [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
         insere(c, QStringLiteral(" normal "));
         insere(c, QStringLiteral("italique"), [](QTextCharFormat& f) { f.setFontItalic(true); });
         insere(c, QStringLiteral("souligné"), [](QTextCharFormat& f) { f.setFontUnderline(true); });
         insere(c, QStringLiteral("tout"), [](QTextCharFormat& f) {
             f.setFontWeight(QFont::Bold);
             f.setFontItalic(true);
             f.setFontUnderline(true);
         });
     }},
    {"polices",
     [](QTextCursor& c) {
         // Two families in one paragraph check that each run keeps its own font.
         insere(c, QStringLiteral("serif "),
                [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Liberation Serif")}); });
         insere(c, QStringLiteral("sans"),
                [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Liberation Sans")}); });
     }},
    {"tailles",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("neuf "), [](QTextCharFormat& f) { f.setFontPointSize(9); });
         // 10.5 points is 21 half-points, the unit of \fs, so a fractional size can survive.
         insere(c, QStringLiteral("dix et demi "), [](QTextCharFormat& f) { f.setFontPointSize(10.5); });
         insere(c, QStringLiteral("quatorze"), [](QTextCharFormat& f) { f.setFontPointSize(14); });
     }},
    {"couleurs",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("rouge "), [](QTextCharFormat& f) { f.setForeground(QColor(255, 0, 0)); });
         insere(c, QStringLiteral("sans couleur "));
         // An arbitrary colour next to a run without colour, which must stay without a brush
         // rather than become black.
         insere(c, QStringLiteral("bleu nuit"),
                [](QTextCharFormat& f) { f.setForeground(QColor(12, 34, 56)); });
     }},
    {"tabulation", [](QTextCursor& c) { insere(c, QStringLiteral("Nom\tPrix\t12,50")); }},
    {"saut_de_ligne",
     [](QTextCursor& c) {
         // A line separator breaks the line inside the paragraph and must not become a new
         // paragraph.
         insere(c, QStringLiteral("ligne une") + QChar(QChar::LineSeparator) + QStringLiteral("ligne deux"));
         c.insertBlock();
         insere(c, QStringLiteral("autre paragraphe"));
     }},
    {"accents_et_signes",
     [](QTextCursor& c) {
         // Backslash and braces are RTF syntax and must be escaped; the non-breaking space must
         // not turn into an ordinary space.
         insere(c, QStringLiteral("é à ç œ € ✓ « » \\ { } ") + QChar(QChar::Nbsp) + QStringLiteral("fin"));
     }},
    {"paragraphes_vides",
     [](QTextCursor& c) {
         // An empty paragraph at the start and two at the end check that no empty paragraph is
         // lost or merged.
         c.insertBlock();
         insere(c, QStringLiteral("milieu"));
         c.insertBlock();
         c.insertBlock();
     }},
};

// GoogleTest prints the parameter through this overload, so failure messages show the case name
// instead of raw bytes.
void PrintTo(const CasAllerRetour& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

class AllerRetour : public ::testing::TestWithParam<CasAllerRetour>
{
};

TEST_P(AllerRetour, AttributsConserves)
{
    QTextDocument original;
    // Only the original gets a default font, so the read document must carry the same family and
    // size in its formats or its own default for the descriptions to match.
    original.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 12));
    QTextCursor curseur(&original);
    GetParam().construit(curseur);

    const QByteArray rtf = Courriers::EcritRtf(original);
    QTextDocument relu;
    Courriers::LitRtf(rtf, relu);
    // The written RTF is printed on failure to show which attribute was lost.
    EXPECT_EQ(decrit(relu).toStdString(), decrit(original).toStdString()) << rtf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rtf, AllerRetour, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<CasAllerRetour>& info) {
                             // Case names hold only letters and underscores, which makes them
                             // valid test names.
                             return std::string(info.param.nom);
                         });

TEST(EcritureRtf, AccentsEnWindows1252EtUnicodeAuDela)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("é€✓"));
    const QByteArray rtf = Courriers::EcritRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("\\'e9\\'80\\u10003?")) << rtf.toStdString();
    // Every byte is below 0x80, so the output is pure 7-bit ASCII.
    for (const char octet : rtf) {
        EXPECT_LT(static_cast<unsigned char>(octet), 0x80);
    }
}

// The plain text of each paragraph, in document order.
QStringList textesDesBlocs(const QTextDocument& document)
{
    QStringList textes;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        textes << bloc.text();
    }
    return textes;
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the +1 reads the
// character at the given offset within the block.
QTextCharFormat formatA(QTextDocument& document, int bloc, int position)
{
    const QTextBlock b = document.findBlockByNumber(bloc);
    QTextCursor curseur(&document);
    curseur.setPosition(b.position() + position + 1);
    return curseur.charFormat();
}

// Paires de substitution (caractères au-delà du plan de base) sous leurs formes : la nôtre (\uN
// signés), celle de LibreOffice (\uc0 entre les deux moitiés), non signée ; une moitié seule
// devient U+FFFD.
TEST(LectureRtf, CaracteresAuDelaDuPlanDeBase)
{
    const QString sourire = QStringLiteral("😀");
    const struct
    {
        const char* rtf;
        QString texte;
    } cas[] = {
        {"{\\rtf1\\ansi\\uc1 a\\u-10179?\\u-8704?b}", QStringLiteral("a") + sourire + QStringLiteral("b")},
        {"{\\rtf1\\ansi a\\uc0\\u55357\\uc1\\u56832\\'3fb}",
         QStringLiteral("a") + sourire + QStringLiteral("b")},
        {"{\\rtf1\\ansi a\\u55357?\\u56832?b\\par}", QStringLiteral("a") + sourire + QStringLiteral("b")},
        {"{\\rtf1\\ansi {\\b\\u55356?\\u56811?\\u55356?\\u56823?}}", QStringLiteral("🇫🇷")},
        {"{\\rtf1\\ansi a\\u55357?b\\u56832?c}", QStringLiteral("a\uFFFDb\uFFFDc")},
        {"{\\rtf1\\ansi a\\u55357?\\par b}", QStringLiteral("a\uFFFD\nb")},
        {"{\\rtf1\\ansi a\\u55357?\\u55357?\\u56832?}", QStringLiteral("a\uFFFD") + sourire},
    };
    for (const auto& [rtf, texte] : cas) {
        QTextDocument document;
        Courriers::LitRtf(QByteArray(rtf), document);
        EXPECT_EQ(document.toPlainText(), texte) << rtf;
    }
}

// One list paragraph as style number, level, mark and text, the form the loop below builds from
// the read document.
QString el(QTextListFormat::Style style, int niveau, const QString& marque, const QString& texte)
{
    return QStringLiteral("%1/%2 \"%3\" %4").arg(int(style)).arg(niveau).arg(marque, texte);
}

QString el(QTextListFormat::Style style, int niveau, const char* marque, const char* texte)
{
    return el(style, niveau, QString::fromUtf8(marque), QString::fromUtf8(texte));
}

// A paragraph outside every list, described by its text only.
QString horsListe(const QString& texte)
{
    return QStringLiteral("hors liste ") + texte;
}

QString horsListe(const char* texte)
{
    return horsListe(QString::fromUtf8(texte));
}

// Listes à puces et numérotées, imbriquées, sous les trois formes qu'on rencontre.
TEST(LectureRtf, ListesNumeroteesEtNiveaux)
{
    // In the list table, levelnfc 0, 4, 23 and 2 are the RTF codes for decimal, lower letter,
    // bullet and lower roman, and \ilvl0 is level 1. The expectations show \ls1 numbering running
    // on across nested levels and across 'entre', so 'trois' is 3., while level 2 restarts at a)
    // under 'deux'.
    const struct
    {
        const char* nom;
        QByteArray rtf;
        QStringList attendu; // style/niveau "marque" texte, par paragraphe
    } cas[] = {
        {"table de listes (LibreOffice, Word)",
         QByteArrayLiteral(
             "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1"
             "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext "
             "\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
             "{\\listlevel\\levelnfc4{\\leveltext \\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li1080}"
             "{\\listlevel\\levelnfc23{\\leveltext \\'01\\u9702 ?;}{\\levelnumbers;}\\fi-360\\li1440}"
             "\\listid7}"
             "{\\list\\listtemplateid2{\\listlevel\\levelnfc2{\\leveltext \\'03(\\'00);}}\\listid9}}"
             "{\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
             "{\\listoverride\\listid9\\listoverridecount0\\ls2}}\n"
             "{\\listtext 1.\\tab}\\pard\\ls1\\ilvl0 un\\par\n"
             "{\\listtext a)\\tab}\\pard\\ls1\\ilvl1 un a\\par\n"
             "{\\listtext \\u9702?\\tab}\\pard\\ls1\\ilvl2 puce\\par\n"
             "{\\listtext b)\\tab}\\pard\\ls1\\ilvl1 un b\\par\n"
             "{\\listtext 2.\\tab}\\pard\\ls1\\ilvl0 deux\\par\n"
             "{\\listtext a)\\tab}\\pard\\ls1\\ilvl1 deux a\\par\n"
             "\\pard entre\\par\n"
             "{\\listtext 3.\\tab}\\pard\\ls1\\ilvl0 trois\\par\n"
             "{\\listtext (i)\\tab}\\pard\\ls2\\ilvl0 autre\\par}"),
         {el(QTextListFormat::ListDecimal, 1, "1.", "un"),
          el(QTextListFormat::ListLowerAlpha, 2, "a)", "un a"),
          el(QTextListFormat::ListCircle, 3, "", "puce"),
          el(QTextListFormat::ListLowerAlpha, 2, "b)", "un b"),
          el(QTextListFormat::ListDecimal, 1, "2.", "deux"),
          el(QTextListFormat::ListLowerAlpha, 2, "a)", "deux a"), horsListe("entre"),
          el(QTextListFormat::ListDecimal, 1, "3.", "trois"),
          el(QTextListFormat::ListLowerRoman, 1, "(i)", "autre")}},
        {"\\pn des anciens traitements de texte",
         QByteArrayLiteral("{\\rtf1\\ansi "
                           "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}un\\par "
                           "{\\pntext 2.\\tab}deux\\par "
                           "\\pard{\\pntext A)\\tab}{\\*\\pn\\pnlvl2\\pnucltr{\\pntxta )}}sous\\par "
                           "\\pard{\\pntext I.\\tab}{\\*\\pn\\pnlvl3\\pnucrm{\\pntxta .}}plus bas\\par "
                           "\\pard{\\pntext o\\tab}{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb o}}rond\\par "
                           "\\pard{\\pntext a.\\tab}{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta .}}lettre\\par}"),
         {el(QTextListFormat::ListDecimal, 1, "1.", "un"), el(QTextListFormat::ListDecimal, 1, "2.", "deux"),
          el(QTextListFormat::ListUpperAlpha, 2, "A)", "sous"),
          el(QTextListFormat::ListUpperRoman, 3, "I.", "plus bas"),
          el(QTextListFormat::ListCircle, 1, "", "rond"),
          el(QTextListFormat::ListLowerAlpha, 1, "a.", "lettre")}},
    };
    // In the \pn form a paragraph with only \pntext, such as 'deux', stays in the list opened
    // before it. \pnlvlbody is level 1, and \pnlvl2 and \pnlvl3 are the deeper levels.
    for (const auto& [nom, rtf, attendu] : cas) {
        QTextDocument document;
        Courriers::LitRtf(rtf, document);
        QStringList lu;
        for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
            const QTextList* liste = bloc.textList();
            if (liste == nullptr) {
                lu << horsListe(bloc.text());
                continue;
            }
            const QTextListFormat::Style style = liste->format().style();
            const bool puce = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                              style == QTextListFormat::ListSquare;
            // Qt gives no item text for bullet styles, so marks are compared only for numbered
            // lists.
            lu << el(style, liste->format().indent(), puce ? QString() : liste->itemText(bloc), bloc.text());
        }
        EXPECT_EQ(lu.join(QLatin1Char('\n')).toStdString(), attendu.join(QLatin1Char('\n')).toStdString())
            << nom;
    }
}

// Le texte caché ne se voit pas : la ligne a la largeur du seul texte visible ; il se réécrit
// tel quel, avec sa mise en forme.
TEST(LectureRtf, TexteCacheInvisibleEtGarde)
{
    // In '\v  caché' the first space ends the control word and the second is text, hence ' caché
    // '. The bold group inside stays hidden as its own fragment, \v0 ends hiding, and the last \v
    // lasts to the end of the paragraph.
    QTextDocument document;
    Courriers::LitRtf(
        QByteArrayLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Avant{\\v  cach\\'e9 {\\b gras}\\v0 }apr\\'e8s"
            "\\v  fin\\par}"),
        document);
    QStringList caches;
    QString visible;
    for (auto it = document.firstBlock().begin(); !it.atEnd(); ++it) {
        const QString cache = Courriers::TexteCache(it.fragment().charFormat());
        if (cache.isEmpty()) {
            visible += it.fragment().text();
        } else {
            caches << cache;
        }
    }
    // Fragments with an empty TexteCache are the visible ones, and their joined text keeps no
    // trace of the hidden ones.
    EXPECT_EQ(visible, QStringLiteral("Avantaprès"));
    EXPECT_EQ(caches,
              QStringList({QStringLiteral(" caché "), QStringLiteral("gras"), QStringLiteral(" fin")}));

    // The witness holds only the visible text in Arial 12, split into two runs like the read
    // document.
    QTextDocument temoin;
    QTextCursor c(&temoin);
    QTextCharFormat arial;
    arial.setFontFamilies({QStringLiteral("Arial")});
    arial.setFontPointSize(12);
    // Deux morceaux : la crénage ne passe pas d'un format à l'autre, caché ou non.
    c.insertText(QStringLiteral("Avant"), arial);
    // A user property set only to differ splits 'après' into its own fragment, so both layouts are
    // shaped alike.
    arial.setProperty(QTextFormat::UserProperty + 7, true);
    c.insertText(QStringLiteral("après"), arial);
    // A 2000-point width keeps the text on one line; documentLayout forces layout before lineAt(0)
    // is read.
    const auto largeur = [](QTextDocument& d) {
        d.setTextWidth(2000);
        d.documentLayout();
        return d.firstBlock().layout()->lineAt(0).naturalTextWidth();
    };
    // Equal natural widths mean the hidden fragments take no room on the line.
    EXPECT_DOUBLE_EQ(largeur(document), largeur(temoin));

    // Writing and reading back keeps the hidden texts and their formats, bold included.
    QTextDocument relu;
    Courriers::LitRtf(Courriers::EcritRtf(document), relu);
    EXPECT_EQ(decrit(relu).toStdString(), decrit(document).toStdString());
}

TEST(LectureRtf, SansTailleLeTexteEstEnDouzePoints)
{
    // The document's own default of 9 points is ignored: text without \fs reads as 12, \fs20 is 20
    // half-points or 10, and \plain goes back to 12. Offsets 8 and 13 fall inside 'dix' and
    // 'remis'.
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
    Courriers::LitRtf(
        QByteArrayLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}} d\\'e9faut {\\fs20 dix} {\\plain remis}\\par}"),
        document);
    EXPECT_EQ(formatA(document, 0, 0).fontPointSize(), 12);
    EXPECT_EQ(formatA(document, 0, 8).fontPointSize(), 10);
    EXPECT_EQ(formatA(document, 0, 13).fontPointSize(), 12);
}

// Forme des anciens traitements de texte : \pn pour les puces, \*\generator, couleurs.
const QByteArray kFormeWordPad = QByteArrayLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f0\\fs22\\lang12 Titre\\b0\\par\r\n"
    "\\pard\\sa200\\sl276\\slmult1 Caf\\'e9 \\cf1 rouge\\cf0  \\i italique\\i0\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 "
    "premier\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}second\\par\r\n"
    "\\pard Fin\\par\r\n}\r\n");

// Forme des traitements de texte récents : table de listes, images, champs, mots inconnus.
const QByteArray kFormeWord = QByteArrayLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\stshfdbch0{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2"
    "{\\*\\panose 02020603050405020304}Times New Roman;}}\n"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}}}\n"
    "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24 Normal;}}\n"
    "{\\info{\\title Essai}{\\author Quelqu'un}}\n"
    "\\paperw11906\\paperh16838\\margl1417\\widowctrl\\ftnbj\\aenddoc\\motinconnu42 \n"
    "\\pard\\plain\\ql\\f0\\fs24 Avant {\\*\\shppict{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}}"
    "{\\nonshppict{\\pict\\wmetafile8 0100}}apr\\u232\\'e8s\\par\n"
    "\\pard Voir {\\field{\\*\\fldinst{ HYPERLINK \"http://exemple.fr\" }}{\\fldrslt{\\ul\\cf0 le site}}} "
    "ici\\par\n"
    "\\pard\\qj\\fi567\\li0\\ri1134 Texte \\emdash  justifi\\u233?\\par\n"
    "{\\listtext\\pard\\plain\\f0 \\'b7\\tab}\\pard\\fi-360\\li720\\ls1 El\\'e9ment\\par\n}");

TEST(LectureRtf, FormeWordPad)
{
    QTextDocument document;
    Courriers::LitRtf(kFormeWordPad, document);
    EXPECT_EQ(textesDesBlocs(document),
              QStringList({QStringLiteral("Titre"), QStringLiteral("Café rouge italique"),
                           QStringLiteral("premier"), QStringLiteral("second"), QStringLiteral("Fin")}));
    // \qc centres the title, \sa200 is 200 twips or 10 points after it, \sl276\slmult1 gives 115
    // per cent, and \fs22 gives 11 points.
    const QTextBlock titre = document.findBlockByNumber(0);
    EXPECT_EQ(titre.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(titre.blockFormat().bottomMargin(), 10);
    EXPECT_EQ(titre.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(titre.blockFormat().lineHeight(), 115);
    const QTextCharFormat fTitre = formatA(document, 0, 0);
    EXPECT_EQ(fTitre.fontWeight(), QFont::Bold);
    EXPECT_EQ(fTitre.fontFamilies().toStringList(), QStringList(QStringLiteral("Calibri")));
    EXPECT_EQ(fTitre.fontPointSize(), 11);
    EXPECT_NE(formatA(document, 1, 0).fontWeight(), QFont::Bold);
    // Offset 5 is the 'r' of 'rouge', set by \cf1, the first real entry of the colour table.
    // Offset 0 has no colour, hence no brush.
    EXPECT_EQ(formatA(document, 1, 5).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatA(document, 1, 0).foreground().style(), Qt::NoBrush);
    // Offset 11 is the 'i' of 'italique'.
    EXPECT_TRUE(formatA(document, 1, 11).fontItalic());
    // \fi-360\li720 are -18 and 36 points. The second bullet, with only \pntext and no \pard,
    // keeps them and the list from the first.
    for (const int n : {2, 3}) {
        const QTextBlock bloc = document.findBlockByNumber(n);
        ASSERT_NE(bloc.textList(), nullptr);
        EXPECT_EQ(bloc.textList()->format().style(), QTextListFormat::ListDisc);
        EXPECT_EQ(bloc.blockFormat().textIndent(), -18);
        EXPECT_EQ(bloc.blockFormat().leftMargin(), 36);
    }
    // Both bullets share one list, and the \pard before 'Fin' ends it.
    EXPECT_EQ(document.findBlockByNumber(2).textList(), document.findBlockByNumber(3).textList());
    EXPECT_EQ(document.findBlockByNumber(4).textList(), nullptr);
}

// Qt revoit chaque élément d'une liste chaque fois qu'un paragraphe y entre ou en sort. Ce
// travail, compté ici sans chronomètre, doit rester proportionnel au nombre d'éléments lus.
class ListeComptee : public QTextList
{
public:
    // m_travail refers to the document's counter, so counts add up across every list the document
    // creates.
    ListeComptee(QTextDocument* document, qint64& travail)
        : QTextList(document)
        , m_travail(travail)
    {
    }

protected:
    void blockInserted(const QTextBlock& bloc) override
    {
        // A paragraph joining a list of count() items costs count() + 1 renumbered items, so
        // appending n items one at a time adds up to n(n + 1)/2.
        m_travail += count() + 1;
        QTextList::blockInserted(bloc);
    }
    void blockRemoved(const QTextBlock& bloc) override
    {
        // Leaving is counted with the size before the paragraph is removed.
        m_travail += count();
        QTextList::blockRemoved(bloc); // peut détruire la liste vidée : rien après
    }

private:
    qint64& m_travail;
};

class DocumentCompteur : public QTextDocument
{
public:
    qint64 travail = 0;

protected:
    // Qt asks the document for each list object it needs, here while reading, so every list
    // becomes a counted one.
    QTextObject* createObject(const QTextFormat& format) override
    {
        if (format.isListFormat()) {
            return new ListeComptee(this, travail);
        }
        return QTextDocument::createObject(format);
    }
};

TEST(LectureRtf, LongueListeAPucesLueEtEcriteSansTravailQuadratique)
{
    // With 2000 items, quadratic work would be about 2,000,000, against a bound of 100 × n =
    // 200,000.
    constexpr int n = 2000;
    const QByteArray tableDesListes =
        "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\n";
    // The same bullet list in both syntaxes: a list table referenced by \ls1, and \pn repeated in
    // each paragraph.
    const struct
    {
        const char* nom;
        QByteArray entete;
        QByteArray avantElement;
    } formes[] = {
        {"table des listes", tableDesListes, "{\\listtext \\u8226?\\tab}\\pard\\ls1\\ilvl0 "},
        {"\\pn", {}, "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}"},
    };
    for (const auto& forme : formes) {
        QByteArray rtf = "{\\rtf1\\ansi\n" + forme.entete;
        for (int i = 1; i <= n; ++i) {
            rtf += forme.avantElement + "Puce " + QByteArray::number(i) + "\\par\n";
        }
        rtf += "\\pard Fin\\par}";
        DocumentCompteur document;
        Courriers::LitRtf(rtf, document);
        // n items plus the 'Fin' paragraph.
        ASSERT_EQ(document.blockCount(), n + 1) << forme.nom;
        int bienLus = 0;
        // Each block before the last must be a level-1 disc item whose text matches its number,
        // 'Puce 1' for block 0.
        for (QTextBlock bloc = document.begin(); bloc != document.lastBlock(); bloc = bloc.next()) {
            const QTextList* liste = bloc.textList();
            bienLus += liste != nullptr && liste->format().style() == QTextListFormat::ListDisc &&
                       liste->format().indent() == 1 &&
                       bloc.text() == QStringLiteral("Puce %1").arg(bloc.blockNumber() + 1);
        }
        EXPECT_EQ(bienLus, n) << forme.nom;
        EXPECT_EQ(document.lastBlock().textList(), nullptr) << forme.nom;
        // Une liste lue d'une seule pièce coûterait n²/2 ; la borne laisse 100 par élément.
        EXPECT_LT(document.travail, 100 * n) << forme.nom;

        // Écrite, la liste garde une seule entrée de la table des listes et se relit pareil.
        const QByteArray ecrit = Courriers::EcritRtf(document);
        // A single \listoverride entry means the whole list is written as one list.
        EXPECT_EQ(ecrit.count("{\\listoverride\\"), 1) << forme.nom;
        DocumentCompteur relu;
        Courriers::LitRtf(ecrit, relu);
        EXPECT_EQ(decrit(relu).toStdString(), decrit(document).toStdString()) << forme.nom;
        EXPECT_LT(relu.travail, 100 * n) << forme.nom;
    }
}

// Une liste numérotée ne se coupe pas : ses numéros se suivent au-delà de tout morceau.
TEST(LectureRtf, LongueListeNumeroteeNumeroteeDUnBoutALAutre)
{
    QByteArray rtf = "{\\rtf1\\ansi\n";
    // Each of the 300 paragraphs repeats its own \pn. They must all join one list, so the last
    // mark is '300.'.
    for (int i = 1; i <= 300; ++i) {
        rtf += "{\\pntext " + QByteArray::number(i) +
               ".\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}"
               "Point\\par\n";
    }
    rtf += "}";
    QTextDocument document;
    Courriers::LitRtf(rtf, document);
    ASSERT_EQ(document.blockCount(), 300);
    const QTextList* liste = document.firstBlock().textList();
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->count(), 300);
    EXPECT_EQ(liste->itemText(document.lastBlock()), QStringLiteral("300."));
}

TEST(LectureRtf, FormeWordAvecImagesChampsEtMotsInconnus)
{
    QTextDocument document;
    Courriers::LitRtf(kFormeWord, document);
    EXPECT_EQ(textesDesBlocs(document),
              QStringList({QStringLiteral("Avant après"), QStringLiteral("Voir le site ici"),
                           QStringLiteral("Texte — justifié"), QStringLiteral("Elément")}));
    EXPECT_EQ(formatA(document, 0, 0).fontFamilies().toStringList(),
              QStringList(QStringLiteral("Times New Roman")));
    EXPECT_TRUE(formatA(document, 1, 6).fontUnderline());
    EXPECT_FALSE(formatA(document, 1, 0).fontUnderline());
    const QTextBlockFormat justifie = document.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(justifie.alignment(), Qt::AlignJustify);
    // \fi567 and \ri1134 are twips: 567 / 20 = 28.35 points and 1134 / 20 = 56.7.
    EXPECT_DOUBLE_EQ(justifie.textIndent(), 567 / 20.0);
    EXPECT_DOUBLE_EQ(justifie.rightMargin(), 1134 / 20.0);
    ASSERT_NE(document.findBlockByNumber(3).textList(), nullptr);
    // The bullet level of the list table (levelnfc 23) reads as a disc.
    EXPECT_EQ(document.findBlockByNumber(3).textList()->format().style(), QTextListFormat::ListDisc);
}

TEST(LectureRtf, PagesDeCodeDuDocumentEtDesPolices)
{
    QTextDocument document;
    Courriers::LitRtf(
        QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset0 Arial;}"
                          "{\\f1\\fcharset204 Arial;}{\\f2\\fcharset161 Arial;}}"
                          "\\f0 \\'b3\\'f3d\\'9f \\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\f2 \\'e1 "
                          "\\f0 \\u8364?\\par}"),
        document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("łódź Привет α €"));

    // Page inconnue ou multi-octets : lue comme Windows-1252, sans planter.
    Courriers::LitRtf(QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg932 caf\\'e9\\par}"), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("café"));
}

TEST(LectureRtf, TableauxLusLigneParLigne)
{
    QTextDocument document;
    Courriers::LitRtf(
        QByteArrayLiteral(
            "{\\rtf1 Avant\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl Nom\\cell "
            "Prix\\cell\\row\\trowd\\cellx1000\\cellx2000\\pard\\intbl Lait\\cell 1,20\\cell\\row"
            "\\pard Fin\\par}"),
        document);
    // Each \cell adds a tab, the last one included, and each \row closes a paragraph, so a
    // two-cell row reads as 'Nom', tab, 'Prix', tab.
    EXPECT_EQ(textesDesBlocs(document), QStringList({QStringLiteral("Avant"), QStringLiteral("Nom\tPrix\t"),
                                                     QStringLiteral("Lait\t1,20\t"), QStringLiteral("Fin")}));
}

TEST(LectureRtf, RefuseCeQuiNEstPasDuRtf)
{
    for (const QByteArray& donnees :
         {QByteArray(), QByteArrayLiteral("Bonjour"), QByteArrayLiteral("{\\rt")}) {
        QTextDocument document;
        document.setPlainText(QStringLiteral("inchangé"));
        try {
            Courriers::LitRtf(donnees, document);
            ADD_FAILURE() << "accepté : " << donnees.toStdString();
        } catch (const Courriers::ErreurRtf& erreur) {
            EXPECT_EQ(erreur.message(), QStringLiteral("Ce fichier n'est pas un document RTF."));
        }
        // The document keeps its earlier text, so a refusal happens before anything in it is
        // replaced.
        EXPECT_EQ(document.toPlainText(), QStringLiteral("inchangé"));
    }
}

// Lit sans laisser passer d'autre exception que la nôtre ; rend vrai si la lecture a eu lieu.
bool litSansPlanter(const QByteArray& donnees, QTextDocument& document)
{
    try {
        Courriers::LitRtf(donnees, document);
        return true;
    } catch (const Courriers::ErreurRtf&) {
        EXPECT_FALSE(donnees.startsWith("{\\rtf")) << donnees.toStdString();
        return false;
    }
}

// All cases chained into one document, each followed by a new paragraph, then written: a sample of
// our own writer's output.
QByteArray echantillonEcrit()
{
    QTextDocument document;
    QTextCursor c(&document);
    for (const CasAllerRetour& cas : kCas) {
        cas.construit(c);
        c.insertBlock();
    }
    return Courriers::EcritRtf(document);
}

// Reads every prefix of each sample, from empty to complete. Prefixes shorter than 5 bytes cannot
// hold '{\rtf' and may be refused.
TEST(RobustesseRtf, ToutesLesTroncaturesDonnentUnDebutDuTexte)
{
    for (const QByteArray& echantillon :
         {kFormeWord, kFormeWordPad, echantillonEcrit(), fichierRtf("lettre-libreoffice.rtf")}) {
        QTextDocument complet;
        Courriers::LitRtf(echantillon, complet);
        // toRawText keeps Qt's paragraph and line separators, so a prefix must match the full text
        // character for character.
        const QString texteComplet = complet.toRawText();
        for (qsizetype longueur = 0; longueur <= echantillon.size(); ++longueur) {
            QTextDocument document;
            if (!litSansPlanter(echantillon.left(longueur), document)) {
                EXPECT_LT(longueur, 5);
                continue;
            }
            // Le dernier caractère peut venir d'un paramètre \uN coupé, et la moitié de paire de
            // substitution qui le précède n'est plus alors qu'une moitié seule (U+FFFD).
            QString texte = document.toRawText();
            texte.chop(1);
            if (texte.endsWith(QChar::ReplacementCharacter)) {
                texte.chop(1);
            }
            EXPECT_TRUE(texteComplet.startsWith(texte))
                << "longueur " << longueur << " : " << texte.toStdString();
        }
    }
}

// 400 damaged variants cycle through the four samples, each with 1 to 12 edits at random
// positions: replace a byte, insert one, or delete 1 to 8. Half the new bytes come from characters
// that matter in RTF syntax, half can be any byte.
TEST(RobustesseRtf, VariantesAbimees)
{
    const QByteArray echantillons[] = {kFormeWord, kFormeWordPad, echantillonEcrit(),
                                       fichierRtf("lettre-libreoffice.rtf")};
    const QByteArray piquants = QByteArrayLiteral("{}\\'*?-0123456789abfu ;\r\n");
    // A fixed seed makes every run test the same variants, so a failure can be reproduced.
    std::mt19937 alea(20261215);
    for (int variante = 0; variante < 400; ++variante) {
        QByteArray donnees = echantillons[static_cast<std::size_t>(variante) % std::size(echantillons)];
        const int retouches = 1 + int(alea() % 12);
        for (int r = 0; r < retouches && !donnees.isEmpty(); ++r) {
            const qsizetype position = qsizetype(alea() % quint32(donnees.size()));
            const char octet =
                alea() % 2 == 0 ? piquants[qsizetype(alea() % quint32(piquants.size()))] : char(alea() % 256);
            switch (alea() % 3) {
            case 0:
                donnees[position] = octet;
                break;
            case 1:
                donnees.insert(position, octet);
                break;
            default:
                donnees.remove(position, 1 + qsizetype(alea() % 8));
                break;
            }
        }
        QTextDocument document;
        // Only crashes and foreign exceptions are checked here, not the text read.
        litSansPlanter(donnees, document);
    }
}

TEST(RobustesseRtf, CasExtremes)
{
    QTextDocument document;
    // 100,000 nested groups around one letter must still read as 'x'.
    const QByteArray profond = "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    ASSERT_TRUE(litSansPlanter(profond, document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x"));

    // A \bin length far beyond the data skips everything after it, leaving only 'a'.
    ASSERT_TRUE(litSansPlanter(QByteArrayLiteral("{\\rtf1 a\\bin999999999999 b}"), document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a"));

    ASSERT_TRUE(litSansPlanter(
        QByteArrayLiteral("{\\rtf1 \\uc99999999999 \\u-99999999999 xyz\\fs-5 \\cf77 k}"), document));
    // Mesures démesurées : bornées à 22 pouces.
    ASSERT_TRUE(litSansPlanter(
        QByteArrayLiteral("{\\rtf1 \\sl-2000000000\\sb2000000000\\li-99999999 x\\par}"), document));
    const QTextBlockFormat borne = document.firstBlock().blockFormat();
    // 22 inches is 22 × 72 = 1584 points: the exact line height from \sl-2000000000 and the space
    // from \sb are clamped to 1584, and \li to -1584.
    EXPECT_EQ(borne.lineHeight(), 1584);
    EXPECT_EQ(borne.topMargin(), 1584);
    EXPECT_EQ(borne.leftMargin(), -1584);

    // A lone high half followed by a hex escape cut off at the end of the data.
    ASSERT_TRUE(litSansPlanter(QByteArrayLiteral("{\\rtf1 \\u55357?\\'"), document));
    // Extra closing braces end the document, so ' apres' is not read and the text is empty.
    ASSERT_TRUE(litSansPlanter(QByteArrayLiteral("{\\rtf1 }}}} apres"), document));
    EXPECT_EQ(document.toPlainText(), QString());
}

} // namespace
