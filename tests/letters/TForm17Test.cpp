// Éditeur d'enveloppe : taille de la fenêtre, texte composé, état imprimé en PDF à sa place sur
// l'enveloppe, enregistrement en PDF.
#include "main/letters/TForm17.h"

#include "PdfDeTest.h"
#include "main/letters/PanneauEnveloppe.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Courriers::ReglagesEnveloppe;

const QString kExpediteur = QStringLiteral("Exp: M. DUPONT Jean\n12 rue des Lilas\nBâtiment B\n75012 PARIS");
const QString kAdresse = QStringLiteral(" \nSERVICE CONSOMMATEURS\nOFFRE KALVO\n13766 AIX");

// Pas d'une ligne d'Arial au corps donné, interligne compris, en millimètres, d'après la police.
double hauteurLigneMm(double corps)
{
    // A 1000-pixel font gives line spacing with enough precision. Dividing by 1000 gives the
    // spacing per pixel, which is then scaled to the body size in points and converted at 25.4/72
    // mm per point. For example, a spacing of 1150 at 1000 px gives about 3.65 mm for body 9.
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(1000);
    return QFontMetricsF(police).lineSpacing() / 1000 * corps * 25.4 / 72;
}

// Each test gets a fresh temporary application folder, a dialog script, an envelope panel reading
// its settings there, and the editor under test.
class TForm17Test : public ::testing::Test
{
protected:
    // Les quatre étapes de l'onglet, puis l'impression de l'état dans un PDF.
    QList<PagePdf> imprimeEnveloppe(bool avecExpediteur = true)
    {
        // The order matters. The settings are reread from Envel.txt, then they size the form,
        // drive the composition and set the orientation, and only then is the state printed.
        panneau.ChargeParametresEnveloppe();
        const ReglagesEnveloppe& r = panneau.reglages();
        form17.ParamsFormulaire(r);
        form17.MajRichEdit2(kExpediteur, avecExpediteur, kAdresse, r);
        form17.OrientationCourrier();
        const QString chemin = folder.path(QStringLiteral("enveloppe.pdf"));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(chemin);
        form17.setImprimanteEtat(&pdf);
        EXPECT_TRUE(form17.ImprimeEtat());
        // The printer is a local object, so the editor is detached from it before it goes out of
        // scope.
        form17.setImprimanteEtat(nullptr);
        return pagesPdf(chemin);
    }

    // Envel.txt holds the orientation, width and height on three CRLF-terminated lines, as in the
    // cases below.
    void enregistre(const char* envel) { ecrit(folder.path(QStringLiteral("params/Envel.txt")), envel); }

    TestAppFolder folder;
    DialoguesScript script;
    // This is declared after folder, so folder is already built when its path is passed here.
    PanneauEnveloppe panneau{folder.path()};
    TForm17 form17;
};

bool paysage(const PagePdf& page)
{
    // A square page counts as portrait.
    return page.taille.width() > page.taille.height();
}

const MotPdf* mot(const PagePdf& page, const char* texte)
{
    for (const MotPdf& m : page.mots) {
        if (m.texte == QString::fromUtf8(texte))
            return &m;
    }
    // The failure is non-fatal, so the test goes on and callers must check for null.
    ADD_FAILURE() << "Mot absent : " << texte;
    return nullptr;
}

TEST_F(TForm17Test, FenetreEtZoneDeTexteALaTailleDeLEnveloppe)
{
    form17.show();
    // In both cases the window is 50 px wider and 124 px taller than the text zone.
    for (const auto& [largeur, hauteur, fenetre, zone] :
         {std::tuple{210, 110, QSize(769, 498), QSize(719, 374)},
          {95, 90, QSize(373, 429), QSize(323, 305)}}) {
        form17.ParamsFormulaire({QStringLiteral("verti"), largeur, hauteur});
        EXPECT_EQ(form17.size(), fenetre);
        EXPECT_EQ(form17.texte()->size(), zone);
    }
}

TEST_F(TForm17Test, TexteComposeEnArialAvecLAdresseADroite)
{
    form17.texte()->setPlainText(QStringLiteral("Enveloppe précédente"));
    const ReglagesEnveloppe r{QStringLiteral("verti"), 95, 90};
    form17.MajRichEdit2(kExpediteur, true, kAdresse, r);
    // The sender's four lines are followed by one blank line, then five more blank lines for the
    // 95×90 envelope, the address (starting with its single-space line) and three trailing blank
    // lines.
    QStringList attendu{QStringLiteral("Exp: M. DUPONT Jean"), QStringLiteral("12 rue des Lilas"),
                        QStringLiteral("Bâtiment B"), QStringLiteral("75012 PARIS"), QString()};
    for (int i = 0; i < 5; ++i)
        attendu << QString();
    attendu << QStringLiteral(" ") << QStringLiteral("SERVICE CONSOMMATEURS") << QStringLiteral("OFFRE KALVO")
            << QStringLiteral("13766 AIX") << QString() << QString() << QString();
    EXPECT_EQ(form17.texte()->toPlainText().split(QLatin1Char('\n')), attendu);
    // Block 11 is "SERVICE CONSOMMATEURS": 4 sender lines, 6 blank lines, then the space line at
    // index 10.
    const QTextBlock adresse = form17.texte()->document()->findBlockByNumber(11);
    EXPECT_TRUE(adresse.blockFormat().alignment().testFlag(Qt::AlignRight));
    EXPECT_EQ(adresse.charFormat().fontPointSize(), 14);
    // Composing replaces "Enveloppe précédente" completely. It leaves the cursor at the start and
    // no undo history.
    EXPECT_EQ(form17.texte()->textCursor().position(), 0);
    EXPECT_FALSE(form17.texte()->document()->isUndoAvailable());

    // À l'ouverture, l'éditeur montre la police et le corps de la composition.
    form17.show();
    // The field shows body 9, the size used for the sender and blank lines, while the address is
    // 14.
    EXPECT_EQ(controle<QLineEdit>(&form17, "FontSize")->text(), QStringLiteral("9"));
    EXPECT_EQ(controle<QComboBox>(&form17, "Fontname")->currentText(), QStringLiteral("Arial"));

    // Sans l'expéditeur : les lignes vides et l'adresse seulement.
    form17.MajRichEdit2(kExpediteur, false, kAdresse, r);
    // mid(5) drops the four sender lines and their following blank line. The five spacing lines,
    // the address and the trailing lines stay.
    EXPECT_EQ(form17.texte()->toPlainText().split(QLatin1Char('\n')), attendu.mid(5));
}

// L'enveloppe est calée dans le coin de la feuille : en bas à gauche de la page en paysage
// ("verti"), en haut à gauche de la page en portrait ("hori").
TEST_F(TForm17Test, EtatImprimeALaPlaceDeLAdresseSurLEnveloppe)
{
    struct Cas
    {
        const char* envel;
        bool avecExpediteur;
        int largeur, hauteur;
        // haut is the text's top offset in state units, largeurTexte the text width, and
        // lignesVides the blank lines before the address.
        int haut, largeurTexte, lignesVides; // unités de l'état
    };
    const Cas cas[] = {
        {"verti\r\n210\r\n110\r\n", true, 210, 110, 370, 735, 10},
        {"hori\r\n210\r\n110\r\n", true, 210, 110, 1, 735, 10},
        {"verti\r\n95\r\n90\r\n", false, 95, 90, 444, 332, 5},
        {"hori\r\n95\r\n90\r\n", true, 95, 90, 1, 332, 5},
    };
    // One state unit is 1/96 inch in millimetres, about 0.2646 mm.
    const double unite = 25.4 / 96;
    const double l9 = hauteurLigneMm(9);
    const double l14 = hauteurLigneMm(14);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.envel);
        // The settings file is rewritten for each case, and imprimeEnveloppe rereads it before
        // printing.
        enregistre(c.envel);
        const QList<PagePdf> pages = imprimeEnveloppe(c.avecExpediteur);
        ASSERT_EQ(pages.size(), 1);
        const PagePdf& page = pages.first();
        const bool verti = QByteArray(c.envel).startsWith("verti");
        EXPECT_EQ(paysage(page), verti);
        // The sheet is A4, so it is 297 mm wide in landscape and 210 mm in portrait.
        EXPECT_NEAR(page.taille.width(), verti ? 297 : 210, 0.5);

        // A word box outside this rectangle would fall off the envelope.
        const QRectF enveloppe = verti ? QRectF(0, page.taille.height() - c.hauteur, c.largeur, c.hauteur)
                                       : QRectF(0, 0, c.largeur, c.hauteur);
        for (const MotPdf& m : page.mots)
            EXPECT_TRUE(enveloppe.contains(m.boite)) << m.texte.toStdString();

        // Margins are 5 mm plus state units. For the first case, haut = 5 + 370 × 0.2646 ≈ 102.9
        // mm, which lies inside the envelope band from 100 to 210 mm of the landscape page. The
        // right edge is 5.26 + 715 × 0.2646 ≈ 194.4 mm.
        const double gauche = 5 + 1 * unite;
        const double haut = 5 + c.haut * unite;
        const double droite = gauche + (c.largeurTexte - 20) * unite;
        // For 210×110 with a sender, 5 + 10 = 15 lines of 9 pt come before the address's space
        // line.
        const int lignesAvant = (c.avecExpediteur ? 5 : 0) + c.lignesVides;
        const QStringList lus = [&page] {
            QStringList t;
            for (const MotPdf& m : page.mots)
                t << m.texte;
            return t;
        }();
        // The sender's first word must appear exactly when the sender is included.
        EXPECT_EQ(lus.contains(QStringLiteral("Exp:")), c.avecExpediteur);
        if (c.avecExpediteur) {
            for (const auto& [texte, ligne] :
                 {std::pair{"Exp:", 0}, {"12", 1}, {"Bâtiment", 2}, {"75012", 3}}) {
                if (const MotPdf* m = mot(page, texte)) {
                    // The sender is left-aligned, so its words are checked on their left edge.
                    EXPECT_NEAR(m->boite.left(), gauche, 1) << texte;
                    EXPECT_NEAR(m->boite.top(), haut + ligne * l9, 1) << texte;
                }
            }
        }
        for (const auto& [texte, ligne] : {std::pair{"CONSOMMATEURS", 1}, {"KALVO", 2}, {"AIX", 3}}) {
            if (const MotPdf* m = mot(page, texte)) {
                EXPECT_NEAR(m->boite.right(), droite, 1) << texte;
                EXPECT_NEAR(m->boite.top(), haut + lignesAvant * l9 + ligne * l14, 1) << texte;
                // The word box height matches the 14 pt line spacing, which shows the address was
                // printed at 14 pt.
                EXPECT_NEAR(m->boite.height(), l14, 1) << texte;
            }
        }
    }
}

TEST_F(TForm17Test, OrientationChangeeSansEnregistrerNeComptePas)
{
    enregistre("verti\r\n210\r\n110\r\n");
    panneau.ChargeParametresEnveloppe();
    // Ticking this button without saving is lost. Printing reloads Envel.txt, so the page stays
    // landscape and the panel's other button is checked again.
    controle<QRadioButton>(&panneau, "RadioButton32")->setChecked(true);
    QList<PagePdf> pages = imprimeEnveloppe();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(paysage(pages.first()));
    EXPECT_TRUE(controle<QRadioButton>(&panneau, "RadioButton31")->isChecked());

    // Enregistrée, elle compte.
    controle<QRadioButton>(&panneau, "RadioButton32")->setChecked(true);
    // Saving through this button writes the new orientation. From then on the state prints in
    // portrait.
    controle<QPushButton>(&panneau, "RbButton6")->click();
    pages = imprimeEnveloppe();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(paysage(pages.first()));
    // Neither load, save nor print opened any dialog.
    EXPECT_TRUE(script.appels().isEmpty());
}

// Le bouton d'impression de l'éditeur imprime le même état ; "Enregistrer en PDF" l'écrit.
TEST_F(TForm17Test, BoutonsImprimerEtEnregistrerEnPdfDonnentLEtat)
{
    enregistre("verti\r\n210\r\n110\r\n");
    // This prepares the editor's text and layout with the same steps as the other tests.
    imprimeEnveloppe();
    form17.setDialogueEnregistrement(folder.path(QStringLiteral("courriers")),
                                     QStringLiteral("Lait demi-écrémé DJ .rtf"));
    form17.show();

    const QString imprime = folder.path(QStringLiteral("imprime.pdf"));
    QPrinter sortie(QPrinter::HighResolution);
    sortie.setOutputFormat(QPrinter::PdfFormat);
    sortie.setOutputFileName(imprime);
    form17.setImprimanteEtat(&sortie);
    // Printing from the button uses the printer set just above and asks nothing; only one dialog
    // call is expected below.
    controle<QToolButton>(&form17, "Imprimer")->click();

    const QString pdf = folder.path(QStringLiteral("courriers/enveloppe.pdf"));
    // The scripted dialog answers the coming save dialog with this path.
    script.choisit(pdf);
    controle<QToolButton>(&form17, "EnregistrerPdf")->click();
    ASSERT_EQ(script.appels().size(), 1);
    const DialoguesScript::Appel& appel = script.appels().first();
    EXPECT_EQ(appel.genre, DialoguesScript::Genre::Enregistrer);
    EXPECT_EQ(appel.titre, QStringLiteral("Enregistrer en PDF"));
    EXPECT_EQ(appel.dossier, folder.path(QStringLiteral("courriers")));
    // The proposed name keeps the document name but swaps ".rtf" for ".pdf".
    EXPECT_EQ(appel.nomPropose, QStringLiteral("Lait demi-écrémé DJ .pdf"));
    EXPECT_EQ(appel.filtre, QStringLiteral("Fichier PDF|*.pdf"));
    EXPECT_EQ(appel.extension, QStringLiteral(".pdf"));

    const QStringList texte{QStringLiteral("Exp: M. DUPONT Jean"),
                            QStringLiteral("12 rue des Lilas"),
                            QStringLiteral("Bâtiment B"),
                            QStringLiteral("75012 PARIS"),
                            QStringLiteral("SERVICE CONSOMMATEURS"),
                            QStringLiteral("OFFRE KALVO"),
                            QStringLiteral("13766 AIX")};
    // Blank and space-only lines leave no text in either PDF, only the seven lines with words.
    EXPECT_EQ(lignesPdf(pdf), texte);
    EXPECT_EQ(lignesPdf(imprime), texte);
    // Même page, mêmes places.
    const QList<PagePdf> pagesImprimees = pagesPdf(imprime);
    const QList<PagePdf> pagesEnregistrees = pagesPdf(pdf);
    ASSERT_EQ(pagesImprimees.size(), 1);
    ASSERT_EQ(pagesEnregistrees.size(), 1);
    EXPECT_TRUE(paysage(pagesEnregistrees.first()));
    // Words are compared by index, so both files must list them in the same order and at the same
    // places within 0.1 mm.
    ASSERT_EQ(pagesEnregistrees.first().mots.size(), pagesImprimees.first().mots.size());
    for (int i = 0; i < pagesImprimees.first().mots.size(); ++i) {
        const QRectF a = pagesImprimees.first().mots[i].boite;
        const QRectF b = pagesEnregistrees.first().mots[i].boite;
        EXPECT_NEAR(a.left(), b.left(), 0.1);
        EXPECT_NEAR(a.top(), b.top(), 0.1);
    }
    // Once both actions have returned, imprimeOuEnregistre reports false.
    EXPECT_FALSE(form17.imprimeOuEnregistre());
}

} // namespace
