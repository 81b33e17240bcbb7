/*
 * Drives the mini-visuels tab of the main form through its buttons. Each visual added to
 * TableVisuels is a solid image whose colour and shape come from its index, so where an image
 * lands can be checked by sampling pixels. A test shows the tab, loads the selection with
 * BitBtn72, then composes a page of up to sixteen slots, removes, adds or deletes visuals,
 * enlarges the preview or prints. DialoguesScript records every message box and supplies queued
 * answers. Printing is sent to a PDF through setApercu and checked with pdfimages, pdftoppm and
 * pagesPdf.
 */
#include "main/lists/OngletMinVisuels.h"

#include "letters/PdfDeTest.h"
#include "main/app/FenetresSecondaires.h"
#include "main/app/TForm1.h"
#include "main/lists/TFormImprimeVisuels.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestText.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The hue steps 18 degrees per index, so indexes 0 to 19 get distinct colours; for example, i = 5
// gives hue 90.
QColor couleurNumero(int i)
{
    return QColor::fromHsv((i * 360 / 20) % 360, 255, 230);
}

// Trois formes tour à tour : plus large que haute, plus haute que large, carrée.
QSize tailleNumero(int i)
{
    // The three sizes cycle with the index; for example, i = 4 gives {200, 320}.
    const QSize tailles[] = {{300, 200}, {200, 320}, {240, 240}};
    return tailles[i % 3];
}

// Encodes a solid image of the index's size and colour into bytes, which is the form stored in
// VisuelProduit.
QByteArray imageNumero(int i, const char* format = "PNG")
{
    QImage image(tailleNumero(i), QImage::Format_RGB32);
    image.fill(couleurNumero(i));
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, format);
    return octets;
}

// The number is zero-padded to two digits, so 7 gives "Visuel 07".
QString nomNumero(int i)
{
    return QStringLiteral("Visuel %1").arg(i, 2, 10, QLatin1Char('0'));
}

// Each RGB channel may differ by up to 39; alpha is not compared.
bool procheDe(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// folder and script are declared before f, so they exist before the form is built and outlive it.
class OngletMinVisuelsTest : public ::testing::Test
{
protected:
    // The form must be shown and started before its controls are looked up; the ASSERT stops the
    // test if startup fails.
    void SetUp() override
    {
        f.show();
        ASSERT_TRUE(f.demarre());
    }
    // NumProduit is stored as the index in text form.
    void ajouteVisuels(int nombre)
    {
        for (int i = 0; i < nombre; ++i)
            ajouteEnregistrement(f.tables().TableVisuels, {{Champs::NomProduit, nomNumero(i)},
                                                           {Champs::NumProduit, QString::number(i)},
                                                           {Champs::VisuelProduit, imageNumero(i)}});
    }
    // Making TabSheet8 current is also how tests re-run whatever the tab does when it is shown.
    void montreOnglet()
    {
        auto* onglets = controle<QTabWidget>("PageControl1");
        onglets->setCurrentWidget(controle<QWidget>("TabSheet8"));
    }
    // Onglet montré, sélection chargée des `nombre` visuels.
    void prepare(int nombre)
    {
        ajouteVisuels(nombre);
        montreOnglet();
        controle<QPushButton>("BitBtn72")->click();
    }
    // Looks up a named child control of the form f.
    template <typename T> T* controle(const char* nom) { return ::controle<T>(&f, nom); }
    // Dereferences the first OngletMinVisuels found under f without checking for null.
    OngletMinVisuels& onglet() { return *f.findChild<OngletMinVisuels*>(); }
    // Reads the displayed column of each row in the view's model, in row order.
    QStringList noms(const char* liste)
    {
        auto* vue = controle<QListView>(liste);
        QStringList resultat;
        for (int i = 0; i < vue->model()->rowCount(); ++i)
            resultat << vue->model()->index(i, vue->modelColumn()).data().toString();
        return resultat;
    }
    QString texte(const char* label) { return controle<QLabel>(label)->text(); }
    // Couleur au centre de l'aperçu `visu`numero ; invalide quand il est vide.
    QColor apercu(int numero)
    {
        const QByteArray nom = "visu" + QByteArray::number(numero);
        const QPixmap image = controle<QLabel>(nom.constData())->pixmap();
        if (image.isNull())
            return {};
        return image.toImage().pixelColor(image.width() / 2, image.height() / 2);
    }
    // Replaces the preview with a callback that prints the report to a high-resolution PDF. A
    // failed print is recorded as a failure of the running test. Only the path is returned; the
    // file exists once BitBtn70 has run the callback.
    QString imprimePage()
    {
        const QString pdf = folder.path(QStringLiteral("visuels.pdf"));
        f.fenetres().FormImprimeVisuels->setApercu([pdf](const Etats::Etat& etat) {
            QPrinter sortie(QPrinter::HighResolution);
            sortie.setOutputFormat(QPrinter::PdfFormat);
            sortie.setOutputFileName(pdf);
            EXPECT_TRUE(etat.imprime(sortie));
        });
        controle<QPushButton>("BitBtn70")->click();
        return pdf;
    }

    TestAppFolder folder;
    DialoguesScript script;
    TForm1 f;
};

// Sixteen visuals make one page and seventeen make two. After loading, the delete and add buttons
// are enabled and Image9 shows an image.
TEST_F(OngletMinVisuelsTest, ChargerTousLesVisuelsCompteLesPages)
{
    const std::tuple<int, const char*, const char*> cas[] = {
        {16, "16 mini-visuels", "1 page"},
        {17, "17 mini-visuels", "2 pages"},
    };
    for (const auto& [nombre, visuels, pages] : cas) {
        // Emptied between cases because prepare adds the visuals again.
        f.tables().TableVisuels.emptyTable();
        prepare(nombre);
        EXPECT_EQ(noms("DBLookupListBox8").size(), nombre);
        EXPECT_EQ(texte("Label58"), QLatin1String(visuels));
        EXPECT_EQ(texte("Label59"), QLatin1String(pages));
        EXPECT_TRUE(controle<QPushButton>("Bitbtn71")->isEnabled());
        EXPECT_TRUE(controle<QPushButton>("BitBtn68")->isEnabled());
        EXPECT_FALSE(controle<QLabel>("Image9")->pixmap().isNull());
    }
}

// Composing with RbButton3 moves the first sixteen visuals, in order, to the page list and leaves
// the rest in the selection. The progress bar then equals the number placed, and exactly slots 1
// to that number show an image.
TEST_F(OngletMinVisuelsTest, ComposerUnePageTireLesSeizePremiers)
{
    const std::tuple<int, int, const char*> cas[] = {
        {20, 16, "Page entièrement remplie."},
        {5, 5, "5 visuels"},
    };
    for (const auto& [nombre, surLaPage, compte] : cas) {
        f.tables().TableVisuels.emptyTable();
        prepare(nombre);
        controle<QPushButton>("RbButton3")->click();
        QStringList attendus;
        for (int i = 0; i < surLaPage; ++i)
            attendus << nomNumero(i);
        EXPECT_EQ(noms("DBLookupListBox4"), attendus);
        EXPECT_EQ(noms("DBLookupListBox8").size(), nombre - surLaPage);
        EXPECT_EQ(texte("Label52"), QString::fromUtf8(compte));
        EXPECT_EQ(controle<QProgressBar>("ProgressBar1")->value(), surLaPage);
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(apercu(i).isValid(), i <= surLaPage) << i;
        // Slot n holds visual n - 1, so the last filled slot shows the colour of index surLaPage -
        // 1.
        EXPECT_TRUE(procheDe(apercu(surLaPage), couleurNumero(surLaPage - 1)));
        // Composing a page of sixteen or fewer raises no dialog.
        EXPECT_TRUE(script.appels().isEmpty());
    }
    // Checked after the loop: in the last case all five visuals moved to the page, so the
    // selection is empty and Image9 is cleared.
    EXPECT_TRUE(controle<QLabel>("Image9")->pixmap().isNull()); // la liste est vide
}

// moveTo(2) selects the third page row, Visuel 02, before BitBtn69 removes it. The remaining
// previews shift up to fill the gap, slot 5 empties, the removed visual returns to the selection
// and the cursor goes back to row 0.
TEST_F(OngletMinVisuelsTest, EnleverLeTroisiemeRedessineLAperculEtLeRendALaListe)
{
    prepare(5);
    controle<QPushButton>("RbButton3")->click();
    ASSERT_TRUE(noms("DBLookupListBox8").isEmpty());
    f.tables().TableVisuelsTemp.moveTo(2);
    controle<QPushButton>("BitBtn69")->click();

    EXPECT_EQ(noms("DBLookupListBox4"),
              (QStringList{nomNumero(0), nomNumero(1), nomNumero(3), nomNumero(4)}));
    EXPECT_EQ(noms("DBLookupListBox8"), QStringList{nomNumero(2)});
    const int ordre[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(procheDe(apercu(i + 1), couleurNumero(ordre[i]))) << i;
    EXPECT_FALSE(apercu(5).isValid());
    EXPECT_EQ(texte("Label52"), QStringLiteral("4 visuels"));
    EXPECT_EQ(texte("Label58"), QStringLiteral("1 mini-visuels"));
    EXPECT_EQ(f.tables().TableVisuelsTemp.recNo(), 0);
    EXPECT_TRUE(controle<QPushButton>("BitBtn69")->isEnabled());
}

// With a full page of sixteen, adding the seventeenth is refused with a message and the visual
// stays in the selection. After BitBtn67 empties the page, Visuel 16 can be added. A record with
// the same name is then put into TableVisuels3, and adding it again shows "Visuel déjà
// sélectionné!" yet still removes it from the selection.
TEST_F(OngletMinVisuelsTest, AjoutRefuseAvecSonMessage)
{
    prepare(17);
    controle<QPushButton>("RbButton3")->click();
    // Un dix-septième sur une page pleine.
    controle<QPushButton>("BitBtn68")->click();
    EXPECT_EQ(script.textes(), strings({"16 produits maximum par page !"}));
    EXPECT_EQ(noms("DBLookupListBox8"), QStringList{nomNumero(16)});

    // Un produit déjà posé quitte la liste quand même.
    script.oublieAppels();
    controle<QPushButton>("BitBtn67")->click();
    EXPECT_EQ(texte("Label52"), QStringLiteral("0 visuel"));
    controle<QPushButton>("BitBtn68")->click();
    ajouteEnregistrement(f.tables().TableVisuels3,
                         {{Champs::NomProduit, nomNumero(16)}, {Champs::VisuelProduit, imageNumero(16)}});
    f.tables().TableVisuels3.first();
    ASSERT_TRUE(controle<QPushButton>("BitBtn68")->isEnabled());
    controle<QPushButton>("BitBtn68")->click();
    EXPECT_EQ(script.textes(), strings({"Visuel déjà sélectionné!"}));
    EXPECT_EQ(noms("DBLookupListBox4"), QStringList{nomNumero(16)});
    EXPECT_TRUE(noms("DBLookupListBox8").isEmpty());

    script.oublieAppels();
    // Called directly rather than through the button, with the selection empty, to reach the
    // empty-list message and its "Attention !" title.
    onglet().BitBtn68Click();
    EXPECT_EQ(script.textes(), strings({"La liste est vide !"}));
    EXPECT_EQ(script.appels().first().titre, QStringLiteral("Attention !"));
}

// The second question is asked only after a Yes to the first. A Yes alone takes the visual off the
// selection; a second Yes also removes it from the visuals table.
TEST_F(OngletMinVisuelsTest, SupprimerVisuelPoseSesDeuxQuestions)
{
    // Réponses : à la première question, puis à la seconde (sans objet après un Non).
    const std::tuple<bool, bool, bool, bool> cas[] = {
        // oui1, oui2, reste dans la liste, reste dans visuels
        {false, false, true, true},
        {true, false, false, true},
        {true, true, false, false},
    };
    for (const auto& [oui1, oui2, resteListe, resteTable] : cas) {
        f.tables().TableVisuels.emptyTable();
        prepare(2);
        script.oublieAppels();
        // Answers are queued before the click and used in order, one per question.
        script.repond(oui1);
        if (oui1)
            script.repond(oui2);
        controle<QPushButton>("Bitbtn71")->click();
        QStringList questions{QStringLiteral("Supprimer le visuel Visuel 00 de la liste ?")};
        if (oui1)
            questions << QStringLiteral("Supprimer aussi ce visuel de la table visuels ?");
        EXPECT_EQ(script.textes(), questions);
        EXPECT_EQ(noms("DBLookupListBox8").contains(nomNumero(0)), resteListe);
        EXPECT_EQ(noms("DBLookupListBox6").contains(nomNumero(0)), resteTable);
        // Only the selected visual, Visuel 00, is affected; Visuel 01 always stays in the table.
        EXPECT_TRUE(noms("DBLookupListBox6").contains(nomNumero(1)));
        EXPECT_EQ(texte("Label58"),
                  resteListe ? QStringLiteral("2 mini-visuels") : QStringLiteral("1 mini-visuels"));
    }
}

// Leaving the tab and showing it again empties the page and its slots. Each double-click on Image9
// toggles it between 180×200 and 540×600, with Panel17 two pixels larger each way.
TEST_F(OngletMinVisuelsTest, OngletMontreVideLaPageEtDoubleClicAgranditLImage)
{
    prepare(3);
    controle<QPushButton>("RbButton3")->click();
    auto* onglets = controle<QTabWidget>("PageControl1");
    onglets->setCurrentIndex(0);
    montreOnglet();
    EXPECT_TRUE(noms("DBLookupListBox4").isEmpty());
    EXPECT_EQ(texte("Label52"), QStringLiteral("0 visuel"));
    EXPECT_FALSE(apercu(1).isValid());

    auto* image9 = controle<QLabel>("Image9");
    onglet().Image9DblClick();
    EXPECT_EQ(image9->size(), QSize(540, 600));
    EXPECT_EQ(controle<QWidget>("Panel17")->size(), QSize(542, 602));
    onglet().Image9DblClick();
    EXPECT_EQ(image9->size(), QSize(180, 200));
}

// One row of the "pdfimages -list" output.
struct ImagePdf
{
    int page;
    int largeur;
    int hauteur;
};

// The first two output lines of pdfimages -list are headers and are skipped. Columns 0, 3 and 4
// give page, width and height, and only rows whose type column is "image" are kept.
QList<ImagePdf> imagesPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_TRUE(p.waitForFinished());
    QList<ImagePdf> images;
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& ligne : lignes.mid(2)) {
        const QStringList c = ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (c.size() > 4 && c.at(2) == QLatin1String("image"))
            images << ImagePdf{c.at(0).toInt(), c.at(3).toInt(), c.at(4).toInt()};
    }
    return images;
}

// The sixteen images must each appear on page 1 at TailleReduite(size, 170) pixels. The page is
// then rendered at 50 dpi to check that each image sits at the top-left of its cell, with its own
// colour at its centre and white 2 mm below it.
TEST_F(OngletMinVisuelsTest, PageDeSeizeImprimeeDansSesCases)
{
    prepare(16);
    controle<QPushButton>("RbButton3")->click();
    const QString pdf = imprimePage();

    const QList<ImagePdf> images = imagesPdf(pdf);
    ASSERT_EQ(images.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const QSize attendue = Visuels::TailleReduite(tailleNumero(i), 170);
        EXPECT_EQ(images[i].page, 1);
        EXPECT_EQ(QSize(images[i].largeur, images[i].hauteur), attendue) << i;
    }

    // Chaque image à sa place : le centre de l'image posée a sa couleur ; la case est blanche
    // sous l'image quand celle-ci est plus large que haute.
    const double dpi = 50;
    QProcess rendu;
    rendu.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                 QStringLiteral("-singlefile"), pdf, folder.path(QStringLiteral("rendu"))});
    ASSERT_TRUE(rendu.waitForFinished());
    const QImage page(folder.path(QStringLiteral("rendu.png")));
    ASSERT_FALSE(page.isNull());
    // Converts millimetres to pixels at 50 dpi: 25.4 mm gives 50 px.
    const auto pixel = [&](QPointF mm) { return page.pixelColor((mm * dpi / 25.4).toPoint()); };
    for (int i = 0; i < 16; ++i) {
        const QRectF caseImage = Visuels::CaseImage(i);
        // Pixel size is turned into millimetres at 96 pixels per inch, so 96 px gives 25.4 mm.
        const QSizeF posee = QSizeF(Visuels::TailleReduite(tailleNumero(i), 170)) * 25.4 / 96;
        EXPECT_LE(posee.width(), caseImage.width());
        EXPECT_LE(posee.height(), caseImage.height());
        // The image is expected to sit in the top-left corner of its cell, so its centre is half
        // its size from that corner.
        const QPointF centre = caseImage.topLeft() + QPointF(posee.width() / 2, posee.height() / 2);
        EXPECT_TRUE(procheDe(pixel(centre), couleurNumero(i))) << i;
        EXPECT_TRUE(
            procheDe(pixel(caseImage.topLeft() + QPointF(posee.width() / 2, posee.height() + 2)), Qt::white))
            << i;
    }

    // A single page about 210 mm wide, whose first two words are the title "Mini visuels".
    const QList<PagePdf> pages = pagesPdf(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].taille.width(), 210, 0.5);
    QStringList mots;
    for (const MotPdf& m : pages[0].mots)
        mots << m.texte;
    EXPECT_EQ(mots.mid(0, 2), strings({"Mini", "visuels"}));
    for (int i = 0; i < 16; ++i) {
        // Le nom sous son image, à gauche de sa case.
        const QRectF texte = Visuels::CaseTexte(i);
        // Dropping the first seven characters, "Visuel ", leaves the two digits; for example,
        // "Visuel 03" gives "03".
        const QString numero = nomNumero(i).mid(7);
        const auto m = std::find_if(pages[0].mots.begin(), pages[0].mots.end(),
                                    [&](const MotPdf& mot) { return mot.texte == numero; });
        ASSERT_NE(m, pages[0].mots.end()) << i;
        // The name's centre must fall in its text cell, with 1 mm of slack above and below.
        EXPECT_TRUE(texte.adjusted(0, -1, 0, 1).contains(m->boite.center())) << i;
    }
    // Les cases sont vidées après l'impression.
    const QString vide = folder.path(QStringLiteral("vide.pdf"));
    QPrinter sortie(QPrinter::HighResolution);
    sortie.setOutputFormat(QPrinter::PdfFormat);
    sortie.setOutputFileName(vide);
    // Printing the report again after the page has been printed yields a PDF with no images.
    ASSERT_TRUE(f.fenetres().FormImprimeVisuels->etat().imprime(sortie));
    EXPECT_TRUE(imagesPdf(vide).isEmpty());
}

// Without setApercu, BitBtn70 opens a Qt print preview. The zero-delay timer runs inside that
// dialog's event loop, records whether its title is "Mini visuels" and rejects it so the click
// returns.
TEST_F(OngletMinVisuelsTest, ApercuDeQtMontreLaPage)
{
    prepare(2);
    controle<QPushButton>("RbButton3")->click();
    bool montre = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* fenetre : QApplication::topLevelWidgets())
            if (auto* apercu = qobject_cast<QPrintPreviewDialog*>(fenetre); apercu && apercu->isVisible()) {
                montre = apercu->windowTitle() == QLatin1String("Mini visuels");
                apercu->reject();
            }
    });
    controle<QPushButton>("BitBtn70")->click();
    EXPECT_TRUE(montre);
}

} // namespace
