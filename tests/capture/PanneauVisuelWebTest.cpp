/*
 * Tests the web visual panel of the main form. It covers scans and site photos fetched from a
 * local test HTTP server, images pasted from the clipboard in the Products and Web tabs, the
 * visuals lock checkbox, the sound context menu and the enlarge/reduce double-clicks. The fixture
 * points both sites of Kalvo.ini at the test server, starts the form and empties the clipboard.
 * Tests add records straight into the product and visual tables, then read the stored visuals back
 * through visuels(). DialoguesScript records every message box, so each test can require none or
 * exactly one.
 */
#include "main/capture/PanneauVisuelWeb.h"

#include "ImagesDeTest.h"
#include "main/app/TForm1.h"
#include "main/capture/OngletWeb.h"
#include "main/shell/ChampsTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/ServeurHttpTest.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Compared character for character with the warning the panel shows when the clipboard holds no
// usable image, so any change to that message must be copied here exactly.
const QString kPasDImage =
    QStringLiteral("Il n'y a pas d'image dans le presse-papier ou  l'image n'est pas conforme.");

// Shared fixture for the panel tests: one started form per test, wired to a test server and to a
// script that records dialogs instead of showing them.
class PanneauVisuelWebTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both sections point at the same test server, siteFiches with a trailing slash and siteA
        // without one, so scan paths and photo paths are both served from one root.
        const QString ini = QStringLiteral("[siteFiches]\naddress=") + serveur.racine() +
                            QStringLiteral("/\n[siteA]\naddress=") + serveur.racine() + QStringLiteral("\n");
        // Written before show() and demarre(), so the settings file is already on disk when the
        // form starts.
        ecrit(folder.path(QStringLiteral("params/Kalvo.ini")), ini.toUtf8());
        f.show();
        // ASSERT here aborts the test body when startup fails, instead of running checks against a
        // half-started form.
        ASSERT_TRUE(f.demarre());
        // Emptied so that an image left by an earlier test cannot satisfy a later clipboard check.
        QGuiApplication::clipboard()->clear();
    }

    // The panel is found by type among the form's children; the tests rely on the form holding
    // one.
    PanneauVisuelWeb& panneau() { return *f.findChild<PanneauVisuelWeb*>(); }
    // Same lookup by object name as the global helper, rooted at this form.
    template <typename T> T* controle(const char* nom) { return ::controle<T>(&f, nom); }
    void ajouteFiche(const QString& nom, const QString& numero)
    {
        // Adds one product record with only a name and a number, enough for the panel to find a
        // record by number.
        ajouteEnregistrement(f.tables().TableProduits,
                             {{Champs::NomProduit, nom}, {Champs::NumProduit, numero}});
    }
    void ajouteVisuel(const QString& nom, const QString& numero, const QByteArray& image)
    {
        // Adds one visual record whose image field holds the raw image bytes given.
        ajouteEnregistrement(
            f.tables().TableVisuels,
            {{Champs::NomProduit, nom}, {Champs::NumProduit, numero}, {Champs::VisuelProduit, image}});
    }
    // Les visuels rangés : nom, numéro, et la couleur du milieu de leur image.
    struct Visuel
    {
        QString nom;
        QString numero;
        QImage image;
    };
    // Walks TableVisuels from first to eof and decodes each stored blob into a QImage, so colour
    // checks can run on what was actually stored.
    QList<Visuel> visuels()
    {
        Table& t = f.tables().TableVisuels;
        QList<Visuel> lignes;
        for (t.first(); !t.eof(); t.next())
            lignes << Visuel{t.text(QStringLiteral("NomProduit")), t.text(QStringLiteral("NumProduit")),
                             QImage::fromData(t.value(QStringLiteral("VisuelProduit")).toByteArray())};
        return lignes;
    }
    void montreOnglet(const char* nom)
    {
        // Switches PageControl1 to the named page widget; visibility checks depend on which tab is
        // current.
        controle<QTabWidget>("PageControl1")->setCurrentWidget(controle<QWidget>(nom));
    }
    void colleImage(const QColor& couleur)
    {
        // A solid 50×40 image, so the colour sampled at its middle is exactly the colour given.
        QImage image(50, 40, QImage::Format_RGB32);
        image.fill(couleur);
        QGuiApplication::clipboard()->setImage(image);
    }

    // Members are built in declaration order, so the folder, server and dialog script exist before
    // the form and are destroyed after it.
    TestAppFolder folder;
    ServeurHttpTest serveur;
    DialoguesScript script;
    TForm1 f;
};

} // namespace

// Number 4321 leads to /odr/scans/4321A.jpg. After saving, the old red visual under YAOURT/1 must
// be gone, leaving one record named like the product and numbered 4321.
TEST_F(PanneauVisuelWebTest, UnScanTelechargeDevientLeVisuelDeLaFicheEtPasseParLePressePapier)
{
    // A blue 60×80 JPEG. Its bytes are later compared exactly with the stored blob, so the
    // download must be stored without re-encoding.
    const QByteArray scan = jpegUni(Qt::blue, 60, 80);
    serveur.sert(QStringLiteral("/odr/scans/4321A.jpg"), scan, "image/jpeg");
    ajouteFiche(QStringLiteral("Yaourt"), QStringLiteral("4321"));
    ajouteVisuel(QStringLiteral("YAOURT"), QStringLiteral("1"), jpegUni(Qt::red));

    panneau().SaisieImage(QStringLiteral("4321"));
    // Tag 0 marks a successful load, and Image4 must then hold a pixmap.
    EXPECT_EQ(panneau().tagImage4(), 0);
    EXPECT_FALSE(controle<QLabel>("Image4")->pixmap().isNull());
    panneau().EnregistreVisuel2();

    const QList<Visuel> ranges = visuels();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].nom, QStringLiteral("Yaourt"));
    EXPECT_EQ(ranges[0].numero, QStringLiteral("4321"));
    // The stored blob must equal the served bytes, byte for byte.
    EXPECT_EQ(f.tables().TableVisuels.value(QStringLiteral("VisuelProduit")).toByteArray(), scan);
    const QImage presse = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(presse.isNull());
    // Saving also copies the visual to the clipboard; its middle pixel must be close to the scan's
    // blue.
    EXPECT_TRUE(procheDe(milieu(presse), Qt::blue));
    // The Products tab's Image7 shows the new visual too.
    EXPECT_TRUE(procheDe(milieu(controle<QLabel>("Image7")->pixmap().toImage()), Qt::blue));
    EXPECT_TRUE(controle<QLabel>("Image4")->isVisibleTo(&f));
    // A successful download and save shows no dialog at all.
    EXPECT_TRUE(script.appels().isEmpty());
}

// A site photo is looked up as /Photo/Photo<number>.jpg, with the number kept as typed, leading
// zero included.
TEST_F(PanneauVisuelWebTest, UnePhotoDuSiteAEstChercheeSousSonNumero)
{
    serveur.sert(QStringLiteral("/Photo/Photo0815.jpg"), jpegUni(Qt::green), "image/jpeg");
    ajouteFiche(QStringLiteral("Café"), QStringLiteral("0815"));
    panneau().SaisieImage2(QStringLiteral("0815"));
    EXPECT_EQ(panneau().tagImage4(), 0);
    panneau().EnregistreVisuel2();
    ASSERT_EQ(visuels().size(), 1);
    EXPECT_TRUE(procheDe(milieu(visuels()[0].image), Qt::green));
}

// Une page HTML à la place du scan, ou pas de scan du tout : pas de visuel, et rien n'est dit.
TEST_F(PanneauVisuelWebTest, UnTelechargementEchoueNeLaissePasDeVisuel)
{
    // Three failing numbers: 1 is served as an HTML page, 2 has no route so the server answers
    // 404, and 3 never finishes.
    serveur.sert(QStringLiteral("/odr/scans/1A.jpg"), "<html><body>Pas de scan</body></html>", "text/html");
    // A good scan under number 7, loaded before each failure so the test can see the failure clear
    // the previous image.
    serveur.sert(QStringLiteral("/odr/scans/7A.jpg"), jpegUni(Qt::red), "image/jpeg");
    serveur.sertSansFin(QStringLiteral("/odr/scans/3A.jpg"));
    ajouteFiche(QStringLiteral("Yaourt"), QStringLiteral("1"));
    // Une page HTML servie à la place du scan, un scan absent (404), un scan qui ne finit pas
    // (attente raccourcie pour lui seul : une machine chargée peut servir lentement les autres).
    for (const char* numero : {"1", "2", "3"}) {
        // Empty limits bring back the defaults, so the good scan loads under normal waits.
        panneau().setLimites({});
        panneau().SaisieImage(QStringLiteral("7"));
        ASSERT_EQ(panneau().tagImage4(), 0);
        ASSERT_FALSE(controle<QLabel>("Image4")->pixmap().isNull());
        // Only the endless download gets a 300 ms inactivity limit; the others keep 10000 ms.
        panneau().setLimites({.inactiviteMs = qstrcmp(numero, "3") == 0 ? 300 : 10000});
        panneau().SaisieImage(QLatin1String(numero));
        // Tag 1 marks a failed load, and the earlier red image must be gone from Image4.
        EXPECT_EQ(panneau().tagImage4(), 1) << numero;
        EXPECT_TRUE(controle<QLabel>("Image4")->pixmap().isNull()) << numero;
        // Saving after a failure stores nothing, hides Image4 and stays silent.
        panneau().EnregistreVisuel2();
        EXPECT_FALSE(controle<QLabel>("Image4")->isVisibleTo(&f)) << numero;
        EXPECT_TRUE(visuels().isEmpty()) << numero;
    }
    EXPECT_TRUE(script.appels().isEmpty());
}

// With CheckBoxVisuels checked, neither a downloaded scan nor a pasted image reaches the visual
// table.
TEST_F(PanneauVisuelWebTest, BloquerLesVisuelsEmpecheToutRangement)
{
    serveur.sert(QStringLiteral("/odr/scans/5A.jpg"), jpegUni(Qt::blue), "image/jpeg");
    ajouteFiche(QStringLiteral("Yaourt"), QStringLiteral("5"));
    controle<QCheckBox>("CheckBoxVisuels")->setChecked(true);
    panneau().SaisieImage(QStringLiteral("5"));
    panneau().EnregistreVisuel2();
    EXPECT_TRUE(visuels().isEmpty());

    // A red clipboard image, pasted with BitBtn12 on the Products tab, is refused as well.
    colleImage(Qt::red);
    montreOnglet("TabSheet2");
    controle<QPushButton>("BitBtn12")->click();
    EXPECT_TRUE(visuels().isEmpty());
    // Image4 stays hidden, and no dialog explains the refusal.
    EXPECT_FALSE(controle<QLabel>("Image4")->isVisibleTo(&f));
    EXPECT_TRUE(script.appels().isEmpty());
}

// The product Biscuits/12 already has a red visual stored under the lowercase name "biscuits".
TEST_F(PanneauVisuelWebTest, CopieVisuelDeLOngletProduitsRemplaceLeVisuelParLImageCollee)
{
    ajouteFiche(QStringLiteral("Biscuits"), QStringLiteral("12"));
    ajouteVisuel(QStringLiteral("biscuits"), QStringLiteral("12"), jpegUni(Qt::red));
    montreOnglet("TabSheet2");
    auto* image7 = controle<QLabel>("Image7");
    ASSERT_TRUE(procheDe(milieu(image7->pixmap().toImage()), Qt::red));

    colleImage(Qt::green);
    // Pasting green replaces that visual. The test expects one record carrying the product's own
    // spelling and number, and Image7 shows green.
    controle<QPushButton>("BitBtn12")->click();
    const QList<Visuel> ranges = visuels();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].nom, QStringLiteral("Biscuits"));
    EXPECT_EQ(ranges[0].numero, QStringLiteral("12"));
    EXPECT_TRUE(procheDe(milieu(ranges[0].image), Qt::green));
    EXPECT_TRUE(procheDe(milieu(image7->pixmap().toImage()), Qt::green));
    EXPECT_TRUE(script.appels().isEmpty());

    // Du texte dans le presse-papier : le visuel et l'image montrée restent.
    QGuiApplication::clipboard()->setText(QStringLiteral("pas une image"));
    // With text on the clipboard, one "Attention !" warning appears, and both the stored visual
    // and Image7 stay green.
    controle<QPushButton>("BitBtn12")->click();
    EXPECT_EQ(script.textes(), QStringList{kPasDImage});
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Attention !"));
    ASSERT_EQ(visuels().size(), 1);
    EXPECT_TRUE(procheDe(milieu(visuels()[0].image), Qt::green));
    EXPECT_TRUE(procheDe(milieu(image7->pixmap().toImage()), Qt::green));
}

// Web-tab paste through RbButton27: the image goes to the product chosen in the lookup list.
TEST_F(PanneauVisuelWebTest, CopieVisuelDuWebRangeLImageColleePourLaFicheChoisie)
{
    ajouteFiche(QStringLiteral("Biscuits"), QStringLiteral("12"));
    ajouteFiche(QStringLiteral("Confiture"), QStringLiteral("34"));
    colleImage(Qt::blue);
    // Le navigateur rend le bouton actif une fois une page chargée.
    controle<QPushButton>("RbButton27")->setEnabled(true);

    // Aucune fiche choisie : le produit n'est pas trouvé.
    controle<QPushButton>("RbButton27")->click();
    // With no product chosen, the only message is "Produit non trouvé." and nothing is stored.
    EXPECT_EQ(script.textes(), QStringList{QStringLiteral("Produit non trouvé.")});
    EXPECT_TRUE(visuels().isEmpty());
    // Clears the recorded calls, so the check after the second click sees only that click.
    script.oublieAppels();

    auto* liste = controle<QListView>("DBLookupListBox1");
    // The lookup list fills asynchronously; the test waits until both products appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return liste->model()->rowCount() == 2; }));
    // Clicks the second row, which the assertions below expect to be Confiture.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualRect(liste->model()->index(1, liste->modelColumn())).center());
    // Le cadre du visuel ne paraît qu'avec une image ; le texte de saisie est gardé dans les mémos
    // de travail, et le blocage des pop-up remis tant que sa case est cochée.
    EXPECT_FALSE(controle<QFrame>("Panel13")->isVisibleTo(&f));
    // Capture text typed into Memo1; after the paste it must be found in Memo7 and Memo8.
    controle<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("Offre Confiture\nJusqu'au 31/12"));
    // The pop-up block checkbox starts checked, so the test can see the block come back.
    ASSERT_TRUE(controle<QCheckBox>("CheckBox3")->isChecked());
    // Lifts the pop-up block for a moment; after the paste, blocagePopups() must be true again.
    f.ongletWeb()->leveBlocageUnMoment();
    controle<QPushButton>("RbButton27")->click();
    const QList<Visuel> ranges = visuels();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].nom, QStringLiteral("Confiture"));
    EXPECT_EQ(ranges[0].numero, QStringLiteral("34"));
    EXPECT_TRUE(procheDe(milieu(ranges[0].image), Qt::blue));
    EXPECT_TRUE(procheDe(milieu(controle<QLabel>("Image4")->pixmap().toImage()), Qt::blue));
    EXPECT_TRUE(controle<QFrame>("Panel13")->isVisibleTo(&f));
    EXPECT_TRUE(script.appels().isEmpty());
    EXPECT_EQ(controle<QPlainTextEdit>("Memo7")->toPlainText(),
              QStringLiteral("Offre Confiture\nJusqu'au 31/12"));
    EXPECT_EQ(controle<QPlainTextEdit>("Memo8")->toPlainText(),
              QStringLiteral("Offre Confiture\nJusqu'au 31/12"));
    // Memo8's tag is 1 after the paste copied the capture text into it.
    EXPECT_EQ(f.ongletWeb()->tagMemo8(), 1);
    EXPECT_TRUE(f.ongletWeb()->blocagePopups());
}

// A right-click on BoutonFiche opens a two-entry menu whose checked entry follows ParamSon.txt.
TEST_F(PanneauVisuelWebTest, LeClicDroitSurSaisieFicheOuvreLeMenuDuBruitage)
{
    // Le réglage en vigueur est coché dès la première ouverture du menu.
    ecrit(folder.path(QStringLiteral("params/ParamSon.txt")), "non\r\n");
    auto* bouton = controle<QPushButton>("BoutonFiche");
    // A synthetic mouse context-menu event at local (5,5), with its global position mapped from
    // the button.
    QContextMenuEvent clicDroit(QContextMenuEvent::Mouse, QPoint(5, 5), bouton->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(bouton, &clicDroit);
    // The menu must already be the active popup when sendEvent returns, or the test stops here.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList entrees;
    QStringList cochees;
    for (QAction* action : menu->actions()) {
        entrees << action->text();
        if (action->isChecked())
            cochees << action->text();
    }
    // The file says "non", so only "sans bruitage" is checked, and that holds on the very first
    // opening.
    EXPECT_EQ(cochees, QStringList{QStringLiteral("sans bruitage")});
    EXPECT_EQ(entrees,
              (QStringList{QStringLiteral("bruitage appareil photo"), QStringLiteral("sans bruitage")}));
    // Closed here so the popup does not outlive the test.
    menu->close();
}

// A double-click on Image4 opens Panel64 at (0,58), 542×602, holding Image20 at 540×600: one pixel
// of frame on each side. A double-click on Image20 closes it.
TEST_F(PanneauVisuelWebTest, DoubleClicsAgrandissentEtReduisentLesVisuels)
{
    serveur.sert(QStringLiteral("/odr/scans/5A.jpg"), jpegUni(Qt::blue), "image/jpeg");
    panneau().SaisieImage(QStringLiteral("5"));
    auto* panel64 = controle<QFrame>("Panel64");
    auto* image20 = controle<QLabel>("Image20");
    // Even with a scan loaded, the enlarged frame stays hidden until the double-click.
    EXPECT_FALSE(panel64->isVisibleTo(&f));

    QTest::mouseDClick(controle<QLabel>("Image4"), Qt::LeftButton);
    EXPECT_TRUE(panel64->isVisibleTo(&f));
    EXPECT_EQ(panel64->geometry(), QRect(0, 58, 542, 602));
    EXPECT_EQ(image20->size(), QSize(540, 600));
    EXPECT_FALSE(image20->pixmap().isNull());
    QTest::mouseDClick(image20, Qt::LeftButton);
    EXPECT_FALSE(panel64->isVisibleTo(&f));
    // After reducing, Image4 is back to 180×200.
    EXPECT_EQ(controle<QLabel>("Image4")->size(), QSize(180, 200));

    QTest::mouseDClick(controle<QLabel>("Image4"), Qt::LeftButton);
    ASSERT_TRUE(panel64->isVisibleTo(&f));
    montreOnglet("TabSheet2");
    // Leaving the Web tab hides the enlarged frame.
    EXPECT_FALSE(panel64->isVisibleTo(&f));

    auto* image7 = controle<QLabel>("Image7");
    // Image7 on the Products tab grows in place to 540×600, with Panel16 at 542×602, and shrinks
    // back to 180×200 on the next double-click.
    QTest::mouseDClick(image7, Qt::LeftButton);
    EXPECT_EQ(image7->size(), QSize(540, 600));
    EXPECT_EQ(controle<QFrame>("Panel16")->size(), QSize(542, 602));
    QTest::mouseDClick(image7, Qt::LeftButton);
    EXPECT_EQ(image7->size(), QSize(180, 200));
}
