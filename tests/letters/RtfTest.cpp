#include "main/letters/Rtf.h"

#include "letters/RtfDeTest.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <random>

namespace {

void insere(QTextCursor& curseur, const QString& texte,
            const std::function<void(QTextCharFormat&)>& regle = {})
{
    QTextCharFormat format;
    if (regle) {
        regle(format);
    }
    curseur.insertText(texte, format);
}

void paragraphe(QTextCursor& curseur, const std::function<void(QTextBlockFormat&)>& regle)
{
    QTextBlockFormat format;
    regle(format);
    curseur.setBlockFormat(format);
}

void aligne(QTextCursor& c, Qt::Alignment a)
{
    paragraphe(c, [a](QTextBlockFormat& f) { f.setAlignment(a); });
    insere(c, QStringLiteral("Un paragraphe aligné"));
}

struct CasAllerRetour
{
    const char* nom;
    std::function<void(QTextCursor&)> construit;
};

const CasAllerRetour kCas[] = {
    {"gauche", [](QTextCursor& c) { aligne(c, Qt::AlignLeft); }},
    {"centre", [](QTextCursor& c) { aligne(c, Qt::AlignHCenter); }},
    {"droite", [](QTextCursor& c) { aligne(c, Qt::AlignRight); }},
    {"justifie", [](QTextCursor& c) { aligne(c, Qt::AlignJustify); }},
    {"retraits",
     [](QTextCursor& c) {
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
             f.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
         });
         insere(c, QStringLiteral("Interligne 1,15"));
         c.insertBlock();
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
         QTextList* liste = c.createList(lf);
         insere(c, QStringLiteral("un"));
         c.insertBlock();
         insere(c, QStringLiteral("deux"));
         c.insertBlock();
         liste->remove(c.block());
         insere(c, QStringLiteral("Après"));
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
         insere(c, QStringLiteral("serif "),
                [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Liberation Serif")}); });
         insere(c, QStringLiteral("sans"),
                [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Liberation Sans")}); });
     }},
    {"tailles",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("neuf "), [](QTextCharFormat& f) { f.setFontPointSize(9); });
         insere(c, QStringLiteral("dix et demi "), [](QTextCharFormat& f) { f.setFontPointSize(10.5); });
         insere(c, QStringLiteral("quatorze"), [](QTextCharFormat& f) { f.setFontPointSize(14); });
     }},
    {"couleurs",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("rouge "), [](QTextCharFormat& f) { f.setForeground(QColor(255, 0, 0)); });
         insere(c, QStringLiteral("sans couleur "));
         insere(c, QStringLiteral("bleu nuit"),
                [](QTextCharFormat& f) { f.setForeground(QColor(12, 34, 56)); });
     }},
    {"tabulation", [](QTextCursor& c) { insere(c, QStringLiteral("Nom\tPrix\t12,50")); }},
    {"saut_de_ligne",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("ligne une") + QChar(QChar::LineSeparator) + QStringLiteral("ligne deux"));
         c.insertBlock();
         insere(c, QStringLiteral("autre paragraphe"));
     }},
    {"accents_et_signes",
     [](QTextCursor& c) {
         insere(c, QStringLiteral("é à ç œ € ✓ « » \\ { } ") + QChar(QChar::Nbsp) + QStringLiteral("fin"));
     }},
    {"paragraphes_vides",
     [](QTextCursor& c) {
         c.insertBlock();
         insere(c, QStringLiteral("milieu"));
         c.insertBlock();
         c.insertBlock();
     }},
};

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
    original.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 12));
    QTextCursor curseur(&original);
    GetParam().construit(curseur);

    const QByteArray rtf = EcritRtf(original);
    QTextDocument relu;
    LitRtf(rtf, relu);
    EXPECT_EQ(decrit(relu).toStdString(), decrit(original).toStdString()) << rtf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rtf, AllerRetour, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<CasAllerRetour>& info) {
                             return std::string(info.param.nom);
                         });

TEST(EcritureRtf, AccentsEnWindows1252EtUnicodeAuDela)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("é€✓"));
    const QByteArray rtf = EcritRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("\\'e9\\'80\\u10003?")) << rtf.toStdString();
    for (const char octet : rtf) {
        EXPECT_LT(static_cast<unsigned char>(octet), 0x80);
    }
}

QStringList textesDesBlocs(const QTextDocument& document)
{
    QStringList textes;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        textes << bloc.text();
    }
    return textes;
}

QTextCharFormat formatA(QTextDocument& document, int bloc, int position)
{
    const QTextBlock b = document.findBlockByNumber(bloc);
    QTextCursor curseur(&document);
    curseur.setPosition(b.position() + position + 1);
    return curseur.charFormat();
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
    LitRtf(kFormeWordPad, document);
    EXPECT_EQ(textesDesBlocs(document),
              QStringList({QStringLiteral("Titre"), QStringLiteral("Café rouge italique"),
                           QStringLiteral("premier"), QStringLiteral("second"), QStringLiteral("Fin")}));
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
    EXPECT_EQ(formatA(document, 1, 5).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatA(document, 1, 0).foreground().style(), Qt::NoBrush);
    EXPECT_TRUE(formatA(document, 1, 11).fontItalic());
    for (const int n : {2, 3}) {
        const QTextBlock bloc = document.findBlockByNumber(n);
        ASSERT_NE(bloc.textList(), nullptr);
        EXPECT_EQ(bloc.textList()->format().style(), QTextListFormat::ListDisc);
        EXPECT_EQ(bloc.blockFormat().textIndent(), -18);
        EXPECT_EQ(bloc.blockFormat().leftMargin(), 36);
    }
    EXPECT_EQ(document.findBlockByNumber(2).textList(), document.findBlockByNumber(3).textList());
    EXPECT_EQ(document.findBlockByNumber(4).textList(), nullptr);
}

TEST(LectureRtf, FormeWordAvecImagesChampsEtMotsInconnus)
{
    QTextDocument document;
    LitRtf(kFormeWord, document);
    EXPECT_EQ(textesDesBlocs(document),
              QStringList({QStringLiteral("Avant après"), QStringLiteral("Voir le site ici"),
                           QStringLiteral("Texte — justifié"), QStringLiteral("Elément")}));
    EXPECT_EQ(formatA(document, 0, 0).fontFamilies().toStringList(),
              QStringList(QStringLiteral("Times New Roman")));
    EXPECT_TRUE(formatA(document, 1, 6).fontUnderline());
    EXPECT_FALSE(formatA(document, 1, 0).fontUnderline());
    const QTextBlockFormat justifie = document.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(justifie.alignment(), Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(justifie.textIndent(), 567 / 20.0);
    EXPECT_DOUBLE_EQ(justifie.rightMargin(), 1134 / 20.0);
    ASSERT_NE(document.findBlockByNumber(3).textList(), nullptr);
    EXPECT_EQ(document.findBlockByNumber(3).textList()->format().style(), QTextListFormat::ListDisc);
}

TEST(LectureRtf, PagesDeCodeDuDocumentEtDesPolices)
{
    QTextDocument document;
    LitRtf(QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset0 Arial;}"
                             "{\\f1\\fcharset204 Arial;}{\\f2\\fcharset161 Arial;}}"
                             "\\f0 \\'b3\\'f3d\\'9f \\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\f2 \\'e1 "
                             "\\f0 \\u8364?\\par}"),
           document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("łódź Привет α €"));

    // Page inconnue ou multi-octets : lue comme Windows-1252, sans planter.
    LitRtf(QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg932 caf\\'e9\\par}"), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("café"));
}

TEST(LectureRtf, TableauxLusLigneParLigne)
{
    QTextDocument document;
    LitRtf(QByteArrayLiteral(
               "{\\rtf1 Avant\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl Nom\\cell "
               "Prix\\cell\\row\\trowd\\cellx1000\\cellx2000\\pard\\intbl Lait\\cell 1,20\\cell\\row"
               "\\pard Fin\\par}"),
           document);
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
            LitRtf(donnees, document);
            ADD_FAILURE() << "accepté : " << donnees.toStdString();
        } catch (const ErreurRtf& erreur) {
            EXPECT_EQ(erreur.message(), QStringLiteral("Ce fichier n'est pas un document RTF."));
        }
        EXPECT_EQ(document.toPlainText(), QStringLiteral("inchangé"));
    }
}

// Lit sans laisser passer d'autre exception que la nôtre ; rend vrai si la lecture a eu lieu.
bool litSansPlanter(const QByteArray& donnees, QTextDocument& document)
{
    try {
        LitRtf(donnees, document);
        return true;
    } catch (const ErreurRtf&) {
        EXPECT_FALSE(donnees.startsWith("{\\rtf")) << donnees.toStdString();
        return false;
    }
}

QByteArray echantillonEcrit()
{
    QTextDocument document;
    QTextCursor c(&document);
    for (const CasAllerRetour& cas : kCas) {
        cas.construit(c);
        c.insertBlock();
    }
    return EcritRtf(document);
}

TEST(RobustesseRtf, ToutesLesTroncaturesDonnentUnDebutDuTexte)
{
    for (const QByteArray& echantillon :
         {kFormeWord, kFormeWordPad, echantillonEcrit(), fichierRtf("lettre-libreoffice.rtf")}) {
        QTextDocument complet;
        LitRtf(echantillon, complet);
        const QString texteComplet = complet.toRawText();
        for (qsizetype longueur = 0; longueur <= echantillon.size(); ++longueur) {
            QTextDocument document;
            if (!litSansPlanter(echantillon.left(longueur), document)) {
                EXPECT_LT(longueur, 5);
                continue;
            }
            // Le dernier caractère peut venir d'un paramètre \uN coupé.
            QString texte = document.toRawText();
            texte.chop(1);
            EXPECT_TRUE(texteComplet.startsWith(texte))
                << "longueur " << longueur << " : " << texte.toStdString();
        }
    }
}

TEST(RobustesseRtf, VariantesAbimees)
{
    const QByteArray echantillons[] = {kFormeWord, kFormeWordPad, echantillonEcrit(),
                                       fichierRtf("lettre-libreoffice.rtf")};
    const QByteArray piquants = QByteArrayLiteral("{}\\'*?-0123456789abfu ;\r\n");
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
        litSansPlanter(donnees, document);
    }
}

TEST(RobustesseRtf, CasExtremes)
{
    QTextDocument document;
    const QByteArray profond = "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    ASSERT_TRUE(litSansPlanter(profond, document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x"));

    ASSERT_TRUE(litSansPlanter(QByteArrayLiteral("{\\rtf1 a\\bin999999999999 b}"), document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a"));

    ASSERT_TRUE(litSansPlanter(
        QByteArrayLiteral("{\\rtf1 \\uc99999999999 \\u-99999999999 xyz\\fs-5 \\cf77 k}"), document));
    // Mesures démesurées : bornées à 22 pouces.
    ASSERT_TRUE(litSansPlanter(
        QByteArrayLiteral("{\\rtf1 \\sl-2000000000\\sb2000000000\\li-99999999 x\\par}"), document));
    const QTextBlockFormat borne = document.firstBlock().blockFormat();
    EXPECT_EQ(borne.lineHeight(), 1584);
    EXPECT_EQ(borne.topMargin(), 1584);
    EXPECT_EQ(borne.leftMargin(), -1584);

    ASSERT_TRUE(litSansPlanter(QByteArrayLiteral("{\\rtf1 \\u55357?\\'"), document));
    ASSERT_TRUE(litSansPlanter(QByteArrayLiteral("{\\rtf1 }}}} apres"), document));
    EXPECT_EQ(document.toPlainText(), QString());
}

} // namespace
