/*
 * Tests the product tab of the TForm1 window by driving its widgets (lists, buttons, line edits)
 * and checking both the screen and TableProduits, TableArchives and the other tables that
 * f.tables() exposes. Each test builds a fresh fixture, which pins the clock to 15/12/2026 10:00,
 * shows the window, adds rows with ajoute/ajouteVisuel, switches to the product tab, then clicks
 * and types through QTest. DialoguesScript records every dialog the code opens and replies with
 * the answers queued by repond or choisit. It also lets a test assert that no message appeared.
 * Other tests cover the Courriers tab, the archive tab and the Web list, because the lists share
 * one data source and one delete/restore buffer.
 */
#include "main/sheets/OngletProduits.h"

#include "common/Horloge.h"
#include "main/app/FenetresSecondaires.h"
#include "main/app/TForm1.h"
#include "main/letters/EditeurTexte.h"
#include "main/letters/OngletCourriers.h"
#include "main/letters/TForm5.h"
#include "main/sheets/TFicheProduit.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds an in-memory PNG of a 20×20 image filled with one colour, used as visual data for
// ajouteVisuel; distinct colours only make images differ, the tests check just that a pixmap is
// present.
QByteArray imagePng(Qt::GlobalColor couleur)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(couleur);
    QByteArray octets;
    // The QBuffer writes straight into octets, so the bytes returned are the encoded PNG once
    // save() has finished.
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

// Fixture shared by every test below; each TEST_F gets its own instance, so tables and widgets
// start empty each time.
class OngletProduitsTest : public ::testing::Test
{
protected:
    // The clock is fixed before the window starts so that dates derived from "today" (purge
    // cut-off, creation label, manual numbering) are predictable; a failing demarre() aborts the
    // test before its body runs.
    void SetUp() override
    {
        Horloge::fixe(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        f.show();
        ASSERT_TRUE(f.demarre());
    }
    // Releases the fixed clock so it does not leak into tests of other suites.
    void TearDown() override { Horloge::libere(); }

    // Adds one product row; preuve and piece default to empty strings, and NumProduit is derived
    // from the name, e.g. "Biscuits" gives "NBis".
    void ajoute(const QString& nom, const QString& date, const QString& preuve = {},
                const QString& piece = {})
    {
        ajouteEnregistrement(f.tables().TableProduits,
                             {{Champs::NomProduit, nom},
                              {Champs::DateLimite, date},
                              {Champs::Preuve, preuve},
                              {Champs::Piece1, piece},
                              {Champs::NumProduit, QString(QStringLiteral("N") + nom.left(3))}});
    }
    // Adds a visual row keyed by the same name and the same derived NumProduit as ajoute, so that
    // it belongs to the product of that name.
    void ajouteVisuel(const QString& nom, const QByteArray& image)
    {
        ajouteEnregistrement(f.tables().TableVisuels,
                             {{Champs::NomProduit, nom},
                              {Champs::NumProduit, QString(QStringLiteral("N") + nom.left(3))},
                              {Champs::VisuelProduit, image}});
    }
    // Selects the product tab (TabSheet2) inside PageControl1; several tests call it again after
    // visiting another tab to come back.
    void montreOnglet()
    {
        auto* onglets = f.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        onglets->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("TabSheet2")));
    }
    // Forwards to the free helper ::controle with the TForm1 field as root, so tests name widgets
    // by object name only.
    template <typename T> T* controle(const char* nom) { return ::controle<T>(&f, nom); }
    // Reads the rows displayed by the product list, in display order, through the view's model and
    // its shown column, so it reflects any active search or order.
    QStringList liste()
    {
        auto* vue = controle<QListView>("DBLookupListBox2");
        QStringList noms;
        for (int i = 0; i < vue->model()->rowCount(); ++i)
            noms << vue->model()->index(i, vue->modelColumn()).data().toString();
        return noms;
    }
    // Clicks the row whose text equals nom, which selects it the way a user would rather than
    // moving the table directly.
    void choisit(const QString& nom)
    {
        auto* vue = controle<QListView>("DBLookupListBox2");
        // indexOf returns -1 when the name is absent; the ASSERT then returns from this helper
        // only, and the test goes on with its own later checks failing.
        const int ligne = int(liste().indexOf(nom));
        ASSERT_GE(ligne, 0) << nom.toStdString();
        const QRect rect = vue->visualRect(vue->model()->index(ligne, vue->modelColumn()));
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Text of a field in the current TableProduits record, used to check which record the screen
    // choice made current.
    QString courant(const char* champ) { return f.tables().TableProduits.text(QLatin1String(champ)); }

    // folder and script are declared before f, so they are constructed before it and destroyed
    // after it, and exist for its whole lifetime.
    TestAppFolder folder;
    DialoguesScript script;
    TForm1 f;
};

// Choosing a row must refresh the record boxes, the proof banner and its colour, the visual and
// the notes position together.
TEST_F(OngletProduitsTest, ChoisirUneFicheRafraichitFicheBandeauEtVisuel)
{
    // Only Biscuits gets a visual and a proof text starting with "Attention", Confiture gets the
    // other proof text and none.
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"),
           QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire."),
           QStringLiteral("- le ticket"));
    ajoute(QStringLiteral("Confiture"), QStringLiteral("01/03/2027"),
           QStringLiteral("Preuve d'achat spécifique non nécessaire"));
    ajouteVisuel(QStringLiteral("Biscuits"), imagePng(Qt::red));
    montreOnglet();
    EXPECT_EQ(liste(), strings({"Biscuits", "Confiture"}));

    choisit(QStringLiteral("Biscuits"));
    EXPECT_EQ(controle<QPlainTextEdit>("DBMemo2")->toPlainText(), QStringLiteral("Biscuits"));
    EXPECT_EQ(controle<QLineEdit>("DBEditDateLimite")->text(), QStringLiteral("01/02/2027"));
    auto* bandeau = controle<QLabel>("MemoPreuve");
    EXPECT_EQ(bandeau->text(), QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire. "));
    // For the proof requiring a specific purchase proof the banner background is red; the shown
    // text carries a trailing space.
    EXPECT_EQ(bandeau->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_FALSE(controle<QLabel>("Image7")->pixmap().isNull());
    // The notes box top depends on the record: with a piece written it sits lower than for
    // Confiture, which has no piece.
    EXPECT_EQ(controle<QPlainTextEdit>("DBMemo1")->geometry().top(), 475);

    // Switching record must replace, not keep, the banner text, colour and image of the previous
    // choice.
    choisit(QStringLiteral("Confiture"));
    EXPECT_EQ(bandeau->text(), QStringLiteral("Preuve d'achat spécifique non nécessaire"));
    EXPECT_EQ(bandeau->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_TRUE(controle<QLabel>("Image7")->pixmap().isNull());
    EXPECT_EQ(controle<QPlainTextEdit>("DBMemo1")->geometry().top(), 140);
    // None of these refreshes may open a dialog.
    EXPECT_TRUE(script.appels().isEmpty());
}

// Search text is matched literally for apostrophe, percent and underscore, and without regard to
// letter case, including accented capitals.
TEST_F(OngletProduitsTest, OrdresEtRechercheAvecApostropheEtJokers)
{
    ajoute(QStringLiteral("L'été 100%"), QStringLiteral("01/06/2027"));
    ajoute(QStringLiteral("Abricots"), QStringLiteral("01/01/2027"));
    ajoute(QStringLiteral("Thé_vert"), QStringLiteral("01/03/2027"));
    montreOnglet();
    // In this order the expected list is the reverse of insertion order (Thé_vert added last comes
    // first).
    controle<QRadioButton>("RadioButton4")->click();
    EXPECT_EQ(controle<QLabel>("Panel5")->text(), QStringLiteral("   Liste des offres (nouveautés)"));
    EXPECT_EQ(liste(), strings({"Thé_vert", "Abricots", "L'été 100%"}));
    controle<QRadioButton>("RadioButton6")->click();
    // RadioButton6 lists by ascending limit date: 01/01, 01/03, 01/06.
    EXPECT_EQ(liste(), strings({"Abricots", "Thé_vert", "L'été 100%"}));

    // Each search and its expected rows; "é" matches two names, while "ÉTÉ" matches only the name
    // containing "été".
    const std::pair<const char*, QStringList> recherches[] = {
        {"'", strings({"L'été 100%"})},
        {"%", strings({"L'été 100%"})},
        {"_", strings({"Thé_vert"})},
        {"ÉTÉ", strings({"L'été 100%"})},
        {"é", strings({"L'été 100%", "Thé_vert"})},
    };
    for (const auto& [texte, attendu] : recherches) {
        auto* boite = controle<QLineEdit>("Edit4");
        boite->setText(QString::fromUtf8(texte));
        // Return runs the search; the following check shows the key press leaves the box text
        // unchanged.
        QTest::keyClick(boite, Qt::Key_Return);
        EXPECT_EQ(boite->text(), QString::fromUtf8(texte)); // Entrée n'est pas passée à la boîte
        EXPECT_EQ(liste(), attendu) << texte;
        // While a search is active the delete button stays disabled.
        EXPECT_FALSE(controle<QPushButton>("BitBtn80")->isEnabled());
    }
    choisit(QStringLiteral("Thé_vert"));
    EXPECT_EQ(courant("NomProduit"), QStringLiteral("Thé_vert")); // la fiche suit le résultat choisi
    // Picking an order clears the search, so the list shows all three rows again and deletion is
    // re-enabled.
    controle<QRadioButton>("RadioButton5")->click();              // un ordre termine la recherche
    EXPECT_EQ(liste().size(), 3);
    EXPECT_TRUE(controle<QPushButton>("BitBtn80")->isEnabled());
    EXPECT_EQ(f.tables().TableProduits.recordCount(), 3); // rien d'autre n'a changé
}

// Deleting asks for confirmation, moves the record to the archives and lets the restore button
// bring it back with its visual.
TEST_F(OngletProduitsTest, SupprimerPuisRestaurerRendFicheEtVisuel)
{
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"));
    ajoute(QStringLiteral("Confiture"), QStringLiteral("01/03/2027"));
    ajouteVisuel(QStringLiteral("Biscuits"), imagePng(Qt::blue));
    montreOnglet();
    choisit(QStringLiteral("Biscuits"));
    // The yes answer is queued before the click, because the confirmation dialog is answered from
    // this script.
    script.repond(true);
    controle<QPushButton>("BitBtn80")->click();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].texte, QStringLiteral("Supprimer la fiche Biscuits ?"));
    EXPECT_EQ(liste(), strings({"Confiture"}));
    Table& archives = f.tables().TableArchives;
    // The deleted record now exists in TableArchives under the same name.
    EXPECT_TRUE(archives.locate(QStringLiteral("NomProduit"), QStringLiteral("Biscuits")));
    auto* restaurer = controle<QPushButton>("BitBtn43");
    EXPECT_FALSE(restaurer->isHidden());
    EXPECT_TRUE(restaurer->isEnabled());

    // After restoring, the record is back in the list and the restore button is disabled, since
    // the buffer holds nothing left to restore.
    restaurer->click();
    EXPECT_EQ(liste(), strings({"Biscuits", "Confiture"}));
    choisit(QStringLiteral("Biscuits"));
    EXPECT_FALSE(controle<QLabel>("Image7")->pixmap().isNull());
    EXPECT_FALSE(restaurer->isEnabled());
}

// With today fixed at 15/12/2026, the purge removes records whose limit date is strictly before
// today.
TEST_F(OngletProduitsTest, PurgeDesFichesPerimeesAnnonceLeNombre)
{
    // Traced: A (01/12/2026), C (14/12/2026) and E (01/01/2000) are past, B is today and D has no
    // date, so 3 go and B and D stay.
    ajoute(QStringLiteral("A passée"), QStringLiteral("01/12/2026"));
    ajoute(QStringLiteral("B aujourd'hui"), QStringLiteral("15/12/2026"));
    ajoute(QStringLiteral("C passée"), QStringLiteral("14/12/2026"));
    ajoute(QStringLiteral("D sans date"), QString());
    ajoute(QStringLiteral("E passée"), QStringLiteral("01/01/2000"));
    montreOnglet();
    // The purge reports its count in one "Terminé !" dialog, with no confirmation asked
    // beforehand.
    controle<QPushButton>("BitBtn5")->click();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Terminé !"));
    EXPECT_EQ(script.appels()[0].texte, QStringLiteral("3 fiche(s) ont été supprimées."));
    EXPECT_EQ(liste(), strings({"B aujourd'hui", "D sans date"}));
    // All three purged records are archived, yet restore stays disabled after a purge.
    EXPECT_EQ(f.tables().TableArchives.recordCount(), 3);
    EXPECT_FALSE(controle<QPushButton>("BitBtn43")->isEnabled());
}

// « Restaurer la fiche » (Produits) et « Récupérer fiche » (Courriers) suivent le même tampon.
TEST_F(OngletProduitsTest, LesDeuxOngletsSuiventLeMemeTampon)
{
    // Only "A passée" is before today, so the purge below archives just that record.
    ajoute(QStringLiteral("A passée"), QStringLiteral("01/12/2026"));
    ajoute(QStringLiteral("B"), QStringLiteral("01/02/2027"));
    ajoute(QStringLiteral("C"), QStringLiteral("01/03/2027"));
    montreOnglet();
    auto* restaurer = controle<QPushButton>("BitBtn43");
    auto* recuperer = controle<QPushButton>("BitBtn42");
    EXPECT_FALSE(restaurer->isEnabled());
    EXPECT_FALSE(recuperer->isEnabled());

    // Après une purge, la dernière fiche purgée se récupère, mais ne se restaure pas.
    controle<QPushButton>("BitBtn5")->click();
    // After the purge the Courriers button can bring back the purged record while the product
    // restore button cannot.
    EXPECT_FALSE(restaurer->isEnabled());
    EXPECT_TRUE(recuperer->isEnabled());

    // Une suppression depuis les Courriers range une autre fiche : les deux boutons la rendent.
    script.repond(true);
    // Deleting from the Courriers tab removes the current record, leaving 1 of the 2 remaining,
    // and both buttons now offer it back.
    controle<QPushButton>("BitBtn44")->click();
    EXPECT_EQ(f.tables().TableProduits.recordCount(), 1);
    EXPECT_TRUE(restaurer->isEnabled());
    EXPECT_TRUE(recuperer->isEnabled());

    // Restoring from either button empties the shared buffer, so both buttons turn disabled
    // together.
    restaurer->click();
    EXPECT_EQ(f.tables().TableProduits.recordCount(), 2);
    EXPECT_FALSE(restaurer->isEnabled());
    EXPECT_FALSE(recuperer->isEnabled());
}

// A manual record gets number FMn, a creation label from the fixed date, and the name XXXX when
// saved without one.
TEST_F(OngletProduitsTest, FicheManuelleNumeroteeEtNommeeXXXX)
{
    montreOnglet();
    auto* bouton = controle<QPushButton>("BitBtn45");
    // The first click starts an insertion and turns the button into a validate button; the second
    // click saves.
    bouton->click();
    EXPECT_EQ(bouton->text(), QStringLiteral("Valider fiche manuelle"));
    EXPECT_EQ(f.tables().TableProduits.state(), Table::State::Insert);
    EXPECT_EQ(controle<QLineEdit>("DBEditNumProduit")->text(), QStringLiteral("FM1"));
    // The creation label uses the fixed clock date, not the real one.
    EXPECT_EQ(controle<QLineEdit>("DBEditCree")->text(), QStringLiteral("Fiche créé le : 15/12/2026"));
    bouton->click();
    EXPECT_EQ(bouton->text(), QStringLiteral("Ajouter fiche manuelle"));
    // Saved with no name typed, the record is listed as XXXX, and its first piece defaults to "-
    // RIB".
    EXPECT_EQ(liste(), strings({"XXXX"}));

    EXPECT_EQ(f.tables().TableProduits.text(QStringLiteral("Piece1")), QStringLiteral("- RIB"));

    // Le document bancaire par défaut enregistré « RIP » devient la première pièce ; cette
    // seconde fiche sans nom ne peut pas être enregistrée tant que la première existe.
    f.findChild<QRadioButton*>(QStringLiteral("RadioButtonrip"))->click();
    // The RadioButtonrip click is saved through RbButton18 before the next manual record is
    // started.
    f.findChild<QPushButton*>(QStringLiteral("RbButton18"))->click();
    bouton->click();
    EXPECT_EQ(controle<QLineEdit>("DBEditPiece1")->text(), QStringLiteral("- RIP"));
    // Numbering continues from the first manual record, giving FM2.
    EXPECT_EQ(controle<QLineEdit>("DBEditNumProduit")->text(), QStringLiteral("FM2"));
    // Refusée, elle reste en saisie et l'utilisateur sait pourquoi ; choisir une autre fiche
    // l'abandonne.
    bouton->click();
    // Validating a second unnamed record is refused with a message naming the clash with XXXX.
    ASSERT_FALSE(script.appels().isEmpty());
    EXPECT_EQ(script.appels().last().texte,
              QStringLiteral("La fiche n'a pas été enregistrée : une fiche porte déjà le nom « XXXX ». "
                             "Changez le nom du produit puis validez à nouveau."));
    EXPECT_EQ(bouton->text(), QStringLiteral("Valider fiche manuelle"));
    EXPECT_EQ(f.tables().TableProduits.state(), Table::State::Insert);
    // Choosing an existing row abandons the pending insertion: the table returns to Browse and no
    // second XXXX appears.
    choisit(QStringLiteral("XXXX"));
    EXPECT_EQ(bouton->text(), QStringLiteral("Ajouter fiche manuelle"));
    EXPECT_EQ(liste(), strings({"XXXX"}));
    EXPECT_EQ(f.tables().TableProduits.state(), Table::State::Browse);
}

// Une fiche manuelle non validée ne devient jamais une fiche sans nom : ni en choisissant une
// autre fiche, ni en changeant d'ordre, ni en quittant l'onglet ; nommée, elle est gardée en
// quittant l'onglet.
TEST_F(OngletProduitsTest, FicheManuelleAbandonneeSansLaisserDeFicheSansNom)
{
    // Three ways to leave a manual record unvalidated are tried in turn: choosing another row,
    // choosing an order, and leaving the tab.
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"));
    ajoute(QStringLiteral("Confiture"), QStringLiteral("01/03/2027"));
    auto* onglets = controle<QTabWidget>("PageControl1");
    // Sum of NumOrdre over rows with an empty name; a null result means no such row exists.
    const auto sansNom = [&] {
        return f.tables().TableProduits.sum(QStringLiteral("NumOrdre"), QStringLiteral("NomProduit = ''"));
    };

    montreOnglet();
    auto* bouton = controle<QPushButton>("BitBtn45");
    // Starting a manual record then choosing Confiture must make Confiture current and reset the
    // button label.
    bouton->click();
    choisit(QStringLiteral("Confiture"));
    EXPECT_EQ(courant("NomProduit"), QStringLiteral("Confiture"));
    EXPECT_EQ(controle<QPlainTextEdit>("DBMemo2")->toPlainText(), QStringLiteral("Confiture"));
    EXPECT_EQ(bouton->text(), QStringLiteral("Ajouter fiche manuelle"));

    bouton->click();
    // Choosing an order while inserting also ends the insertion.
    controle<QRadioButton>("RadioButton4")->click();
    EXPECT_EQ(f.tables().TableProduits.state(), Table::State::Browse);

    // Leaving for the Courriers tab while inserting, then choosing Biscuits there.
    bouton->click();
    onglets->setCurrentWidget(controle<QWidget>("TabSheet6"));
    auto* vue = controle<QListView>("DBLookupListBox3");
    // The row index is taken from the product list, which relies on both lists showing the same
    // rows in the same order.
    const int ligne = int(liste().indexOf(QStringLiteral("Biscuits")));
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {},
                      vue->visualRect(vue->model()->index(ligne, vue->modelColumn())).center());
    EXPECT_EQ(courant("NomProduit"), QStringLiteral("Biscuits"));
    EXPECT_TRUE(sansNom().isNull());
    EXPECT_EQ(f.tables().TableProduits.recordCount(), 2);

    // A manual record that was given a name is kept when the tab is left, raising the count to 3
    // without any dialog.
    montreOnglet();
    bouton->click();
    QTest::keyClicks(controle<QPlainTextEdit>("DBMemo2"), QStringLiteral("Miel de lavande"));
    onglets->setCurrentWidget(controle<QWidget>("TabSheet6"));
    EXPECT_EQ(f.tables().TableProduits.recordCount(), 3);
    EXPECT_TRUE(
        f.tables().TableProduits.locate(QStringLiteral("NomProduit"), QStringLiteral("Miel de lavande")));
    EXPECT_TRUE(script.appels().isEmpty());
}

// Une date se tape chiffre après chiffre sans message ; elle n'est jugée qu'en quittant la boîte,
// une seule fois.
TEST_F(OngletProduitsTest, UneDateLimiteSeTapeEtNEstJugeeQuEnQuittantLaBoite)
{
    // Typing a date key by key opens no message; only leaving the box with Return judges it.
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"));
    montreOnglet();
    choisit(QStringLiteral("Biscuits"));
    auto* date = controle<QLineEdit>("DBEditDateLimite");
    date->selectAll();
    // Intermediate texts such as "3" or "31/0" are not valid dates, yet no dialog appears while
    // typing.
    QTest::keyClicks(date, QStringLiteral("31/01/2027"));
    EXPECT_TRUE(script.appels().isEmpty());
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(script.appels().isEmpty());
    // Posting stores the accepted date in the record.
    f.tables().TableProduits.post();
    EXPECT_EQ(courant("DateLimite"), QStringLiteral("31/01/2027"));

    date->selectAll();
    // 32/13/2027 has neither a valid day nor month; it is rejected once, on Return, with an error
    // dialog.
    QTest::keyClicks(date, QStringLiteral("32/13/2027"));
    EXPECT_TRUE(script.appels().isEmpty());
    QTest::keyClick(date, Qt::Key_Return);
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].genre, DialoguesScript::Genre::Erreur);
    // After the rejection the box shows the last accepted date again.
    EXPECT_EQ(date->text(), QStringLiteral("31/01/2027"));
}

// Le code-barre d'une fiche ne reste pas à l'écran sous une fiche qui n'en a pas, ni après une
// recherche vide (avec le bandeau de preuve).
TEST_F(OngletProduitsTest, PasDeCodeBarreNiDeBandeauHeritesDUneAutreFiche)
{
    // Only Biscuits has a proof text, so the banner is visible for it and must vanish when no row
    // is shown.
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"),
           QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire."));
    ajoute(QStringLiteral("Confiture"), QStringLiteral("01/03/2027"));
    montreOnglet();
    auto* image = controle<QLabel>("DBImage1");
    // Counts dark pixels (grey level below 60) inside the barcode label's area, grabbed from its
    // parent; over 1000 means a barcode is drawn, 0 means the area is blank.
    const auto barresNoires = [&] {
        const QImage vue = image->parentWidget()->grab(image->geometry()).toImage();
        int noirs = 0;
        for (int y = 0; y < vue.height(); ++y)
            for (int x = 0; x < vue.width(); ++x)
                noirs += qGray(vue.pixel(x, y)) < 60;
        return noirs;
    };
    choisit(QStringLiteral("Biscuits"));
    auto* boite = controle<QLineEdit>("DBEdit13");
    boite->setText(QStringLiteral("3 245 678 901 234"));
    // Double-clicking the code box draws the barcode for the current record.
    QTest::mouseDClick(boite, Qt::LeftButton);
    ASSERT_GT(barresNoires(), 1000);

    // Confiture has no barcode, so the previous drawing must be gone.
    choisit(QStringLiteral("Confiture"));
    EXPECT_EQ(barresNoires(), 0);

    choisit(QStringLiteral("Biscuits"));
    ASSERT_GT(barresNoires(), 1000);
    ASSERT_TRUE(controle<QLabel>("MemoPreuve")->isVisible());
    auto* recherche = controle<QLineEdit>("Edit4");
    // A search matching nothing empties the list; the barcode and banner must both clear.
    recherche->setText(QStringLiteral("introuvable"));
    QTest::keyClick(recherche, Qt::Key_Return);
    EXPECT_EQ(barresNoires(), 0);
    EXPECT_FALSE(controle<QLabel>("MemoPreuve")->isVisible());

    // Revenir à l'onglet pendant cette recherche ne dit pas que la table est vide.
    controle<QTabWidget>("PageControl1")->setCurrentWidget(controle<QWidget>("TabSheet6"));
    // Coming back to the tab with an empty search result must not open a dialog.
    montreOnglet();
    EXPECT_TRUE(script.appels().isEmpty());
}

// Une valeur longue se lit depuis son début.
TEST_F(OngletProduitsTest, UneLongueValeurSeMontreDepuisSonDebut)
{
    // A long first piece, longer than the box can show at once.
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"), {},
           QStringLiteral("- Attention : aucune preuve d'achat spécifique n'est réclamée."));
    montreOnglet();
    choisit(QStringLiteral("Biscuits"));
    // Cursor position 0 means the box is scrolled to the start of the text.
    EXPECT_EQ(controle<QLineEdit>("DBEditPiece1")->cursorPosition(), 0);
}

// Double-clicking a code box keeps only its digits, regroups them, stores them as the default code
// and draws the image.
TEST_F(OngletProduitsTest, DoubleClicSurUnCodeBarreLeDessineEtLeRange)
{
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"));
    montreOnglet();
    choisit(QStringLiteral("Biscuits"));
    auto* boite = controle<QLineEdit>("DBEdit13");
    // Traced: the digits are 3245678901234, stored as "3 245 678 901 234" in groups of 1, 3, 3, 3
    // and 3.
    boite->setText(QStringLiteral("EAN : 3 245 678 90 12 34"));
    QTest::mouseDClick(boite, Qt::LeftButton);
    EXPECT_EQ(courant("GencodDefaut"), QStringLiteral("3 245 678 901 234"));
    EXPECT_FALSE(f.tables().TableProduits.value(QStringLiteral("ImageGencod")).toByteArray().isEmpty());
    EXPECT_FALSE(controle<QLabel>("DBImage1")->pixmap().isNull());

    auto* defaut = controle<QLineEdit>("DBEdit23");
    // With only five digits the stored default code becomes all zeros and the stored barcode image
    // is cleared, again without a dialog.
    defaut->setText(QStringLiteral("Code 12345"));
    QTest::mouseDClick(defaut, Qt::LeftButton);
    EXPECT_EQ(courant("GencodDefaut"), QStringLiteral("0 000 000 000 000"));
    EXPECT_TRUE(f.tables().TableProduits.isNull(QStringLiteral("ImageGencod")));
    EXPECT_TRUE(script.appels().isEmpty());
}

// Les listes des onglets Web, Produits et Courriers partagent leur source : une recherche ou un
// ordre choisis sur l'une valent pour les autres.
TEST_F(OngletProduitsTest, LesListesPartagentLeurSourceEtLaFicheCourante)
{
    // Three rows with different limit dates so that each order gives a distinct sequence.
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"));
    ajoute(QStringLiteral("Confiture d'abricot"), QStringLiteral("01/01/2027"));
    ajoute(QStringLiteral("Thé vert"), QStringLiteral("01/03/2027"));
    auto* vue = controle<QListView>("DBLookupListBox1");
    auto lignes = [&] {
        QStringList noms;
        for (int i = 0; i < vue->model()->rowCount(); ++i)
            noms << vue->model()->index(i, vue->modelColumn()).data().toString();
        return noms;
    };
    // La liste du Web, visible au démarrage, se remplit une fois la fenêtre dessinée.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vue->model()->rowCount() == 3; }));
    // The urgent order lists by ascending limit date: 01/01, 01/02, 01/03.
    controle<QRadioButton>("RadioButton3")->click();
    EXPECT_EQ(controle<QLabel>("Panel1")->text(), QStringLiteral("   Offres (urgentes)"));
    EXPECT_EQ(lignes(), strings({"Confiture d'abricot", "Biscuits", "Thé vert"}));

    auto* boite = controle<QLineEdit>("Edit2");
    // Search on the Web list, matched regardless of case.
    boite->setText(QStringLiteral("D'A"));
    QTest::keyClick(boite, Qt::Key_Return);
    EXPECT_EQ(lignes(), strings({"Confiture d'abricot"}));
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {},
                      vue->visualRect(vue->model()->index(0, vue->modelColumn())).center());
    EXPECT_EQ(courant("NomProduit"), QStringLiteral("Confiture d'abricot"));
    // The product list already shows the Web search result, because both read the same source.
    montreOnglet();
    EXPECT_EQ(liste(), strings({"Confiture d'abricot"}));
    // Un ordre choisi sur l'onglet Produits met fin à la recherche du Web, dans les deux listes.
    controle<QRadioButton>("RadioButton4")->click();
    // Both lists are back to all three rows after the order ends the search.
    EXPECT_EQ(liste().size(), 3);
    EXPECT_EQ(lignes().size(), 3);
}

// Covers the Courriers tab actions: show the record, delete, recover, the remainder warning and
// deletion after an envelope.
TEST_F(OngletProduitsTest, OngletCourriersSupprimeRecupereEtMontreLaFiche)
{
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"));
    ajoute(QStringLiteral("Confiture"), QStringLiteral("01/03/2027"));
    // The secondary windows are requested before use by the Courriers buttons below.
    f.fenetres();
    montreOnglet();
    choisit(QStringLiteral("Biscuits"));
    f.findChild<QTabWidget*>(QStringLiteral("PageControl1"))
        ->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("TabSheet6")));

    // « Voir fiche » : la fenêtre de fiche, modale, sur la dernière fiche choisie.
    f.tables().TableProduits.last();
    QString vu;
    // The zero-delay timer runs inside the modal dialog's event loop, reads the name and closes
    // it; if no modal dialog is active, vu stays empty and the check fails.
    QTimer::singleShot(0, [&] {
        if (auto* fenetre = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            vu = fenetre->findChild<QLineEdit*>(QStringLiteral("DBEditNomProduit"))->text();
            fenetre->reject();
        }
    });
    controle<QPushButton>("BitBtn39")->click();
    EXPECT_EQ(vu, QStringLiteral("Biscuits"));

    // Delete is confirmed from the script, then both recover and restore become available.
    script.repond(true);
    controle<QPushButton>("BitBtn44")->click();
    EXPECT_EQ(script.appels().last().texte, QStringLiteral("Supprimer la fiche Biscuits ?"));
    EXPECT_EQ(f.tables().TableProduits.recordCount(), 1);
    auto* recuperer = controle<QPushButton>("BitBtn42");
    EXPECT_TRUE(recuperer->isEnabled());
    EXPECT_TRUE(controle<QPushButton>("BitBtn43")->isEnabled());
    recuperer->click();
    EXPECT_EQ(f.tables().TableProduits.recordCount(), 2);
    EXPECT_FALSE(recuperer->isEnabled());
    EXPECT_FALSE(controle<QPushButton>("BitBtn43")->isEnabled());
    // TableProduits2 is opened to check it holds no row once the record has been recovered.
    f.tables().TableProduits2.open();
    EXPECT_EQ(f.tables().TableProduits2.recordCount(), 0); // le tampon est vidé

    // Clicking the remainder box only warns through a message.
    QTest::mouseClick(controle<QLineEdit>("DBEdit37"), Qt::LeftButton);
    EXPECT_EQ(script.appels().last().texte, QStringLiteral("Vous modifiez manuellement le reste !"));

    // Après une enveloppe : un reste de 0 propose la suppression, un autre reste ne demande rien.
    auto* courriers = f.findChild<OngletCourriers*>();
    ASSERT_NE(courriers, nullptr);
    Table& t = f.tables().TableProduits;
    // Dialog count before the remainder cases, to prove the first two open nothing.
    const int avant = int(script.appels().size());
    t.first();
    t.edit();
    t.setValue(QStringLiteral("Reste"), 2);
    t.post();
    // A remainder of 2 asks nothing.
    courriers->SupprimeFicheProduit();
    EXPECT_EQ(script.appels().size(), avant);
    t.edit();
    t.clearValue(QStringLiteral("Reste")); // un reste vide n'est pas un reste nul
    t.post();
    // A null remainder, like a non-zero one, asks nothing.
    courriers->SupprimeFicheProduit();
    EXPECT_EQ(script.appels().size(), avant);
    t.edit();
    t.setValue(QStringLiteral("Reste"), 0);
    t.post();
    const QString nom = t.text(QStringLiteral("NomProduit"));
    // With a remainder of 0 the question is answered yes, the record leaves TableProduits and is
    // archived, and tagGroupBox40 reads 1.
    script.repond(true);
    courriers->SupprimeFicheProduit();
    EXPECT_EQ(script.appels().last().texte,
              QStringLiteral("Reste vide, supprimer la fiche produit après l'impression de l'enveloppe ?"));
    EXPECT_EQ(courriers->tagGroupBox40(), 1);
    EXPECT_FALSE(t.locate(QStringLiteral("NomProduit"), nom));
    EXPECT_TRUE(f.tables().TableArchives.locate(QStringLiteral("NomProduit"), nom));
}

// Saving a letter proposes the letters folder and a name built from the product name and the
// account initials.
TEST_F(OngletProduitsTest, SauveCourrierProposeDossierEtNomDeLaLettre)
{
    // Name with ':', '"' and '/' characters.
    ajoute(QStringLiteral("Cafetière : \"Expresso/Duo\" 2 tasses"), QStringLiteral("01/02/2027"));
    Table& comptes = f.tables().TableComptes;
    // Account row numbered 1 with initials ZL, which appear in the proposed name.
    comptes.append();
    comptes.setValue(QStringLiteral("Numero"), 1);
    comptes.setValue(QStringLiteral("Initiales"), QStringLiteral("ZL"));
    comptes.post();
    FenetresSecondaires& fenetres = f.fenetres();
    montreOnglet();
    choisit(QStringLiteral("Cafetière : \"Expresso/Duo\" 2 tasses"));

    auto* courriers = f.findChild<OngletCourriers*>();
    ASSERT_NE(courriers, nullptr);
    // Traced: the first 25 characters are « Cafetière : "Expresso/Duo »; dropping ':', '"' and '/'
    // leaves "Cafetière  ExpressoDuo" with two spaces, then " ZL .rtf" is appended.
    courriers->SauveCourrier(*fenetres.Form5);
    // Les 25 premiers caractères, sans ":", « " » ni "/".
    // Le nom seul : le dialogue s'ouvre déjà dans le dossier des courriers.
    EXPECT_EQ(fenetres.Form5->nomDialogue(), QStringLiteral("Cafetière  ExpressoDuo ZL .rtf"));

    // The scripted file dialog returns an empty choice; the checks only look at what was proposed.
    script.choisit(QString());
    fenetres.Form5->Enregistrersous1Click();
    EXPECT_EQ(script.appels().last().dossier, folder.path(QStringLiteral("courriers/")));
    EXPECT_EQ(script.appels().last().nomPropose, QStringLiteral("Cafetière  ExpressoDuo ZL .rtf"));
}

// A record window bound to the product source shows the current row read-only and follows later
// choices.
TEST_F(OngletProduitsTest, LaFenetreDeFicheMontreLaFicheCouranteSansModification)
{
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"), QStringLiteral("Preuve X"),
           QStringLiteral("- RIB"));
    ajoute(QStringLiteral("Confiture"), QStringLiteral("01/03/2027"));
    montreOnglet();
    choisit(QStringLiteral("Biscuits"));
    TFicheProduit fiche(&f);
    fiche.lie(f.sourceProduits());
    auto* nom = fiche.findChild<QLineEdit*>(QStringLiteral("DBEditNomProduit"));
    ASSERT_NE(nom, nullptr);
    EXPECT_EQ(nom->text(), QStringLiteral("Biscuits"));
    // The name box is read-only, so the window shows the record without editing it.
    EXPECT_TRUE(nom->isReadOnly());
    EXPECT_EQ(fiche.findChild<QLineEdit*>(QStringLiteral("DBEditPiece1"))->text(), QStringLiteral("- RIB"));
    EXPECT_EQ(fiche.findChild<QLineEdit*>(QStringLiteral("DBEditDateLimite"))->text(),
              QStringLiteral("01/02/2027"));
    // Choosing another row updates the window without rebinding it.
    choisit(QStringLiteral("Confiture"));
    EXPECT_EQ(nom->text(), QStringLiteral("Confiture"));
}

// Choisir une fiche archivée, c'est l'opération du choix d'une fiche des autres listes.
TEST_F(OngletProduitsTest, LeChoixDansLesArchivesEstCeluiDesAutresListes)
{
    // After a delete the delete button is hidden and restore shown; choosing a row in the archive
    // list swaps them back.
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"));
    ajoute(QStringLiteral("Confiture"), QStringLiteral("01/03/2027"));
    montreOnglet();
    choisit(QStringLiteral("Biscuits"));
    script.repond(true);
    controle<QPushButton>("BitBtn80")->click();
    ASSERT_TRUE(controle<QPushButton>("BitBtn80")->isHidden());
    ASSERT_FALSE(controle<QPushButton>("BitBtn43")->isHidden());

    // Arriving on the archive tab, the boxes already show the row the list marks as chosen.
    controle<QTabWidget>("PageControl1")->setCurrentWidget(controle<QWidget>("TabSheetArchives"));
    // La fiche que la liste montre choisie est aussi celle des boîtes, dès l'arrivée.
    EXPECT_EQ(controle<QPlainTextEdit>("DBArchNomProduit")->toPlainText(), QStringLiteral("Biscuits"));
    auto* vue = controle<QListView>("DBLookupListBox9");
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {},
                      vue->visualRect(vue->model()->index(0, vue->modelColumn())).center());
    // Clicking the first archive row runs the same choice operation as the other lists, hiding
    // restore and showing delete again.
    EXPECT_FALSE(controle<QPushButton>("BitBtn80")->isHidden());
    EXPECT_TRUE(controle<QPushButton>("BitBtn43")->isHidden());
}

// Les notes ne cachent aucune pièce écrite : ni celles d'une fiche dont seule la première pièce
// est vide, ni celles d'une fiche manuelle qui vient d'être commencée.
TEST_F(OngletProduitsTest, LesNotesNeCachentAucunePiece)
{
    // Confiture gets only Piece3, so its first piece is empty while a later one is written.
    ajoute(QStringLiteral("Biscuits"), QStringLiteral("01/02/2027"));
    ajoute(QStringLiteral("Confiture"), QStringLiteral("01/03/2027"));
    Table& t = f.tables().TableProduits;
    ASSERT_TRUE(t.locate(QStringLiteral("NomProduit"), QStringLiteral("Confiture")));
    t.edit();
    t.setValue(QStringLiteral("Piece3"), QStringLiteral("- code-barres découpé"));
    t.post();
    montreOnglet();
    auto* notes = controle<QPlainTextEdit>("DBMemo1");
    // Lists the piece boxes that hold text and overlap the notes box; an empty list means no
    // written piece is hidden.
    const auto cachees = [&] {
        QStringList pieces;
        for (const char* nom :
             {"DBEditPiece1", "DBEditPiece2", "DBEditPiece3", "DBEditPiece4", "DBEditPiece5"}) {
            auto* boite = controle<QLineEdit>(nom);
            if (!boite->text().isEmpty() && notes->geometry().intersects(boite->geometry()))
                pieces << QLatin1String(nom);
        }
        return pieces;
    };
    choisit(QStringLiteral("Biscuits"));
    EXPECT_EQ(notes->y(), 140); // sans aucune pièce, les notes prennent leur place
    choisit(QStringLiteral("Confiture"));
    EXPECT_EQ(cachees(), QStringList());
    // A freshly started manual record, which fills its first piece by default, must not have it
    // hidden by the notes either.
    controle<QPushButton>("BitBtn45")->click();
    EXPECT_EQ(cachees(), QStringList());
}

} // namespace
