// Fichiers RTF échangés avec LibreOffice Writer (voir fichiers/LISEZMOI).
#include "letters/RtfDeTest.h"
#include "main/letters/Rtf.h"

#include <QColor>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// setBlockFormat replaces the whole paragraph format, so any margin not given goes back to 0
// instead of keeping the previous paragraph's value.
void paragraphe(QTextCursor& c, Qt::Alignment alignement, qreal premiere = 0, qreal gauche = 0,
                qreal droite = 0)
{
    QTextBlockFormat f;
    f.setAlignment(alignement);
    f.setTextIndent(premiere);
    f.setLeftMargin(gauche);
    f.setRightMargin(droite);
    c.setBlockFormat(f);
}

// Family and size are set explicitly on every run of the composed documents.
QTextCharFormat police(const QString& famille, qreal taille)
{
    QTextCharFormat f;
    f.setFontFamilies({famille});
    f.setFontPointSize(taille);
    return f;
}

// Une lettre qui porte tous les attributs que l'éditeur sait montrer.
void composeLettre(QTextDocument& document)
{
    // The default font matches the runs' font, so runs read back without an explicit font still
    // get the same description.
    document.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    const QTextCharFormat times = police(QStringLiteral("Times New Roman"), 12);
    QTextCursor c(&document);
    paragraphe(c, Qt::AlignRight);
    c.insertText(QStringLiteral("Paris, le 15 décembre 2026"), times);
    c.insertBlock();
    paragraphe(c, Qt::AlignHCenter);
    QTextCharFormat gras = times;
    gras.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Demande de remboursement"), gras);
    c.insertBlock();
    paragraphe(c, Qt::AlignLeft);
    c.insertText(QStringLiteral("Madame, Monsieur,"), times);
    c.insertBlock();
    // 35.45, 28.35 and 14.15 points are whole numbers of twips (709, 567 and 283), the unit RTF
    // uses for indents, so they can survive writing and reading exactly.
    paragraphe(c, Qt::AlignJustify, 35.45, 28.35, 14.15);
    c.insertText(QStringLiteral("Je vous prie de bien vouloir "), times);
    QTextCharFormat italique = times;
    italique.setFontItalic(true);
    c.insertText(QStringLiteral("trouver ci-joint"), italique);
    c.insertText(QStringLiteral(" les pièces demandées pour l'offre « "), times);
    QTextCharFormat souligne = times;
    souligne.setFontUnderline(true);
    c.insertText(QStringLiteral("Cafetière œuf"), souligne);
    c.insertText(QStringLiteral(" » d'un montant de "), times);
    QTextCharFormat rouge = times;
    rouge.setForeground(QColor(255, 0, 0));
    c.insertText(QStringLiteral("15 €"), rouge);
    c.insertText(QStringLiteral("."), times);
    c.insertBlock();
    QTextListFormat puces;
    puces.setStyle(QTextListFormat::ListDisc);
    // -18 and 36 points are -360 and 720 twips, the usual hanging indent of a bulleted paragraph.
    paragraphe(c, Qt::AlignLeft, -18, 36);
    c.createList(puces);
    c.insertText(QStringLiteral("le ticket de caisse"), times);
    c.insertBlock();
    c.insertText(QStringLiteral("le code-barres découpé"), times);
    c.insertBlock();
    // The block just inserted inherits the list; removing it lets the following paragraph stand
    // outside the list.
    c.currentList()->remove(c.block());
    paragraphe(c, Qt::AlignLeft);
    // The arrow and Ł lie outside Windows-1252, the code page the writer declares. The line
    // separator breaks the line inside the same paragraph.
    c.insertText(QStringLiteral("Référence\tODR 2026 → Ł") + QChar(QChar::LineSeparator) +
                     QStringLiteral("Ligne suivante"),
                 times);
    c.insertBlock();
    paragraphe(c, Qt::AlignLeft);
    const QTextCharFormat arial = police(QStringLiteral("Arial"), 14);
    c.insertText(QStringLiteral("Signature : "), arial);
    QTextCharFormat signature = arial;
    signature.setFontWeight(QFont::Bold);
    signature.setFontItalic(true);
    signature.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral("Zoé Lefèvre"), signature);
}

// Listes numérotées et imbriquées, caractères hors du plan de base, texte caché. Les retraits
// des éléments sont ceux des niveaux de notre table des listes, que LibreOffice écrit ensuite
// sur chaque paragraphe.
void composeListes(QTextDocument& document)
{
    document.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    const QTextCharFormat times = police(QStringLiteral("Times New Roman"), 12);
    QTextCursor c(&document);
    // The emoji lies outside the basic plane and is held as a surrogate pair.
    c.insertText(QStringLiteral("Pièces jointes 😀 :"), times);
    // element adds a paragraph to an existing list. Its left margin of 18 + 18 × level gives 36
    // points at level 1 and 54 at level 2.
    const auto element = [&](QTextList* liste, const QString& texte) {
        c.insertBlock();
        paragraphe(c, Qt::AlignLeft, -18, 18 + 18 * liste->format().indent());
        liste->add(c.block());
        c.insertText(texte, times);
    };
    // nouvelle opens a separate list in a new paragraph at the given level, with an optional
    // number suffix such as ')'.
    const auto nouvelle = [&](QTextListFormat::Style style, int niveau, const QString& suffixe = {}) {
        c.insertBlock();
        paragraphe(c, Qt::AlignLeft, -18, 18 + 18 * niveau);
        QTextListFormat lf;
        lf.setStyle(style);
        lf.setIndent(niveau);
        if (!suffixe.isEmpty()) {
            lf.setNumberSuffix(suffixe);
        }
        return c.createList(lf);
    };
    QTextList* chiffres = nouvelle(QTextListFormat::ListDecimal, 1);
    c.insertText(QStringLiteral("le ticket de caisse 🧾"), times);
    QTextList* lettres = nouvelle(QTextListFormat::ListLowerAlpha, 2, QStringLiteral(")"));
    c.insertText(QStringLiteral("l'original"), times);
    element(lettres, QStringLiteral("une copie"));
    // Back on chiffres after the nested lettres items, this paragraph continues its numbering as
    // item 2.
    element(chiffres, QStringLiteral("le code-barres 𝄞"));
    // Each call to nouvelle makes a separate list, so this roman list starts again from its first
    // number.
    nouvelle(QTextListFormat::ListUpperRoman, 1);
    c.insertText(QStringLiteral("autre liste"), times);
    nouvelle(QTextListFormat::ListCircle, 2);
    c.insertText(QStringLiteral("rond"), times);
    c.insertBlock();
    // Un format de paragraphe neuf sort le paragraphe de la liste.
    paragraphe(c, Qt::AlignLeft);
    c.insertText(QStringLiteral("Référence "), times);
    Courriers::InsereTexteCache(c, QStringLiteral("ODR-2026-42 🇫🇷"), times);
    c.insertText(QStringLiteral(" visible"), times);
}

// A letter saved by another word processor must read back to the same description as the letter
// composed in code.
TEST(FichiersRtf, LettreEcriteParLibreOffice)
{
    QTextDocument attendu;
    composeLettre(attendu);
    QTextDocument lu;
    Courriers::LitRtf(fichierRtf("lettre-libreoffice.rtf"), lu);
    EXPECT_EQ(decrit(lu).toStdString(), decrit(attendu).toStdString());
}

// lettre-kalvo.rtf et listes-kalvo.rtf sont ce que nous écrivons aujourd'hui : si l'écriture
// change, la conversion par LibreOffice est à refaire (voir fichiers/LISEZMOI).
TEST(FichiersRtf, NotreLettreRelueParLibreOffice)
{
    // Each entry pairs a composing function with the file our writer produces and the copy
    // re-saved by the other program.
    const struct
    {
        void (*compose)(QTextDocument&);
        const char* ecrit;
        const char* reenregistre;
    } lettres[] = {
        {composeLettre, "lettre-kalvo.rtf", "lettre-kalvo-reenregistree-par-libreoffice.rtf"},
        {composeListes, "listes-kalvo.rtf", "listes-kalvo-reenregistre-par-libreoffice.rtf"},
    };
    for (const auto& [compose, ecrit, reenregistre] : lettres) {
        QTextDocument lettre;
        compose(lettre);
        // The written bytes are compared exactly with the stored file, so any change in the writer
        // shows here.
        EXPECT_EQ(Courriers::EcritRtf(lettre).toStdString(), fichierRtf(ecrit).toStdString());

        QTextDocument relu;
        Courriers::LitRtf(fichierRtf(reenregistre), relu);
        // The re-saved copy must describe like the composed document, so every attribute has to
        // survive the other program and our reader.
        EXPECT_EQ(decrit(relu).toStdString(), decrit(lettre).toStdString()) << reenregistre;
    }
}

} // namespace
