/*
 * Tests the printed product sheet in two ways. First, EtatFiche is built directly from a map of
 * one-word field values for each layout (with or without pieces) and each half (top or bottom). It
 * is printed to a PDF, each word's position is checked in millimetres against a table, and the
 * EAN-13 is read back from the page. The ImprimerLaFicheTest fixture then drives the main window.
 * It fixes the clock, writes a home address to Kalvo.ini, points the four sheet windows at one PDF
 * printer and adds two products. It then exercises the print button, its top/bottom menu, Ctrl for
 * direct printing, and the preview.
 */
#include "main/lists/FicheImprimee.h"

#include "common/Horloge.h"
#include "letters/PdfDeTest.h"
#include "main/app/FenetresSecondaires.h"
#include "main/app/TForm1.h"
#include "main/lists/TFormFicheBas2.h"
#include "main/lists/TFormFicheHaut.h"
#include "main/lists/TFormFicheHaut2.h"
#include "main/lists/TFormfichebas.h"
#include "support/AjoutEnregistrement.h"
#include "support/CodeBarrePdf.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using FichesImprimees::Disposition;
using FichesImprimees::Moitie;

// Page margin in millimetres, added to every expected coordinate in verifiePlace.
constexpr double kMarge = 5;
// Vertical offset of the bottom half: a bottom-half y is this value plus the table's yBas.
constexpr double kBande = 143.4;
// Barcode digits with spaces; the tests expect them read back as EAN-13 3017620422003.
const QString kCode = QStringLiteral("3 017 620 422 003");

// Une valeur d'un mot par champ, pour retrouver chacun dans le PDF.
FichesImprimees::ValeursFiche ficheComplete()
{
    // Each value is "v" plus its field name (Piece1 gives "vPiece1"), so each is a single word
    // that can be found in the PDF text.
    FichesImprimees::ValeursFiche f;
    for (const char* champ :
         {"Cree",     "NomProduit", "Preuve",   "Offre1",   "Offre2",   "DateLimite", "Timbre",
          "Rayon",    "PrixIndi",   "Piece1",   "Piece2",   "Piece3",   "Piece4",     "Piece5",
          "Adresse1", "Adresse2",   "Adresse3", "Adresse4", "Adresse5", "Adresse6",   "Gencod1",
          "Gencod2",  "Gencod3",    "Gencod4",  "Enseigne", "Remarques"})
        f.insert(QLatin1String(champ), QStringLiteral("v") + QLatin1String(champ));
    // GencodDefaut gets the real digits because it is the value checked as a barcode.
    f.insert(QStringLiteral("GencodDefaut"), kCode);
    return f;
}

// Expected position of one word: x from the left margin and a y for each half, in millimetres,
// before kMarge and the bottom offset are added.
struct Place
{
    const char* mot;
    double x;
    double yHaut;
    double yBas;
};

// Les positions dans la bande, moitié haute / moitié basse ; colonne des gencods à part.
const Place kAvecPieces[] = {
    {"vCree", 0, -1.1, -1.1},          {"vNomProduit", 80.4, 4.2, 4.2}, {"vPreuve", 85.2, 9.5, 9.0},
    {"vOffre1", 86.0, 14.8, 14.8},     {"vOffre2", 86.0, 19.1, 19.1},   {"Date", 163.0, 0, 0},
    {"vDateLimite", 182.0, 0, 0},      {"vTimbre", 4.2, 26.7, 22.5},    {"Rayon", 4.2, 32.3, 28.0},
    {"vRayon", 16.9, 31.8, 27.5},      {"vPrixIndi", 4.2, 37.8, 33.6},  {"Pièces", 4.2, 44.5, 44.5},
    {"vPiece1", 4.2, 49.2, 49.2},      {"vPiece2", 4.2, 52.9, 52.9},    {"vPiece3", 4.2, 56.9, 56.9},
    {"vPiece4", 4.2, 60.6, 60.6},      {"vPiece5", 4.2, 64.6, 64.6},    {"Adresse", 4.2, 69.6, 69.6},
    {"vAdresse1", 4.2, 74.6, 74.6},    {"vAdresse2", 4.2, 78.1, 78.1},  {"vAdresse3", 4.2, 81.8, 81.8},
    {"vAdresse4", 4.2, 85.5, 85.5},    {"vAdresse5", 4.2, 89.2, 89.2},  {"3", 127.0, 51.9, 49.7},
    {"Enseigne(s)", 93.1, 90.0, 90.0}, {"Notes", 80.4, 94.7, 96.8},     {"vRemarques", 4.2, 99.5, 101.6},
};
// x is 0 here because the test passes the gencod column's x separately: 103.7 in the top half and
// 101.6 in the bottom half.
const Place kGencods[] = {
    {"Gencod(s)", 0, 25.7, 25.7}, {"vGencod1", 0, 30.7, 30.7}, {"vGencod2", 0, 34.9, 34.9},
    {"vGencod3", 0, 39.2, 39.2},  {"vGencod4", 0, 43.4, 43.4}, {"Gencod", 0, 51.9, 49.7},
};
// Without pieces, fewer words are checked, and in the bottom half these fields sit about 2 mm
// higher than in the top half.
const Place kSansPieces[] = {
    {"vCree", 0, -1.1, -1.1},      {"vNomProduit", 80.4, 4.2, 2.1}, {"vPreuve", 85.2, 9.5, 6.9},
    {"vOffre1", 86.0, 14.8, 12.7}, {"vOffre2", 86.0, 19.1, 16.9},   {"vRemarques", 4.2, 27.5, 25.4},
};

// Returns the first word on the page whose text matches exactly, or null; later duplicates are
// ignored.
const MotPdf* mot(const PagePdf& page, const QString& texte)
{
    for (const MotPdf& m : page.mots)
        if (m.texte == texte)
            return &m;
    return nullptr;
}

// Asserts the word is present, then checks its box's left and top against kMarge plus the offsets,
// within 0.5 mm. Example: vNomProduit in the bottom half is expected at left 5 + 80.4 = 85.4 and
// top 5 + 143.4 + 4.2 = 152.6.
void verifiePlace(const PagePdf& page, const QString& texte, double x, double y)
{
    const MotPdf* m = mot(page, texte);
    ASSERT_NE(m, nullptr) << texte.toStdString() << " absent de la page";
    EXPECT_NEAR(m->boite.left(), kMarge + x, 0.5) << texte.toStdString();
    EXPECT_NEAR(m->boite.top(), kMarge + y, 0.5) << texte.toStdString();
}

// Prints etat into a high-resolution PDF at chemin, records a failure if imprime returns false,
// and returns the path so it can be passed straight to pagesPdf.
QString imprimePdf(const Etats::Etat& etat, const QString& chemin)
{
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(chemin);
    EXPECT_TRUE(etat.imprime(pdf));
    return chemin;
}

// Prints all four combinations to the same file, overwriting it each time. Each must give one A4
// page (210 × 297 mm) with every listed word in its place.
TEST(FicheImprimee, LesQuatreDispositionsAuxPositionsDeLaFicheEtCodeBarreLisible)
{
    QTemporaryDir dossier;
    for (const Disposition disposition : {Disposition::AvecPieces, Disposition::SansPieces}) {
        for (const Moitie moitie : {Moitie::Haut, Moitie::Bas}) {
            SCOPED_TRACE(std::string(disposition == Disposition::AvecPieces ? "avec pièces" : "sans pièces") +
                         (moitie == Moitie::Haut ? ", haut" : ", bas"));
            const QString pdf = imprimePdf(FichesImprimees::EtatFiche(disposition, moitie, ficheComplete(),
                                                                      QStringLiteral("accueil.test")),
                                           dossier.filePath(QStringLiteral("fiche.pdf")));
            const QList<PagePdf> pages = pagesPdf(pdf);
            ASSERT_EQ(pages.size(), 1);
            const PagePdf& page = pages.first();
            EXPECT_NEAR(page.taille.width(), 210, 0.5);
            EXPECT_NEAR(page.taille.height(), 297, 0.5);
            const bool bas = moitie == Moitie::Bas;
            // decalage shifts every y by kBande in the bottom half.
            const double decalage = bas ? kBande : 0;
            if (disposition == Disposition::AvecPieces) {
                for (const Place& p : kAvecPieces)
                    verifiePlace(page, QString::fromUtf8(p.mot), p.x, decalage + (bas ? p.yBas : p.yHaut));
                for (const Place& p : kGencods)
                    verifiePlace(page, QString::fromUtf8(p.mot), bas ? 101.6 : 103.7,
                                 decalage + (bas ? p.yBas : p.yHaut));
                // vEnseigne moves 2.1 mm sideways between the halves while its y stays at 90.0.
                verifiePlace(page, QStringLiteral("vEnseigne"), bas ? 114.3 : 112.2, decalage + 90.0);
                EXPECT_EQ(codesLusSurPagePdf(pdf), QStringLiteral("EAN-13:3017620422003"));
            } else {
                for (const Place& p : kSansPieces)
                    verifiePlace(page, QString::fromUtf8(p.mot), p.x, decalage + (bas ? p.yBas : p.yHaut));
                EXPECT_EQ(mot(page, QStringLiteral("vPiece1")), nullptr);
                EXPECT_EQ(mot(page, QStringLiteral("Pièces")), nullptr);
                // Only the bottom half without pieces prints the home address and Adresse6 on one
                // line at y 105.8; the top half must not contain the address at all.
                if (bas) {
                    verifiePlace(page, QStringLiteral("accueil.test"), 165.1, decalage + 105.8);
                    verifiePlace(page, QStringLiteral("vAdresse6"), 192.6, decalage + 105.8);
                } else {
                    EXPECT_EQ(mot(page, QStringLiteral("accueil.test")), nullptr);
                }
            }
        }
    }
}

// Forty note lines overflow the notes frame, which starts at y 99.5 and is 42.6 mm tall. The last
// printed line must end inside it (with 1 mm slack) and within one line height of its bottom, and
// note40 must be absent.
TEST(FicheImprimee, LesNotesSontCoupeesAuBasDeLeurCadre)
{
    QTemporaryDir dossier;
    FichesImprimees::ValeursFiche fiche = ficheComplete();
    QStringList lignes;
    for (int i = 1; i <= 40; ++i)
        lignes << QStringLiteral("note%1").arg(i);
    fiche.insert(QStringLiteral("Remarques"), lignes.join(QLatin1Char('\n')));
    const QList<PagePdf> pages = pagesPdf(
        imprimePdf(FichesImprimees::EtatFiche(Disposition::AvecPieces, Moitie::Haut, fiche, QString()),
                   dossier.filePath(QStringLiteral("notes.pdf"))));
    ASSERT_EQ(pages.size(), 1);
    verifiePlace(pages.first(), QStringLiteral("note1"), 4.2, 99.5);
    // Les lignes remplissent le cadre et aucune n'en dépasse (poppler compte la descente de
    // la police un peu plus bas que Qt).
    double basDesNotes = 0;
    double hauteurLigne = 0;
    for (const MotPdf& m : pages.first().mots)
        if (m.texte.startsWith(QLatin1String("note"))) {
            basDesNotes = std::max(basDesNotes, m.boite.bottom());
            // All note lines use one font, so the last height seen serves as the line height.
            hauteurLigne = m.boite.height();
        }
    // Example: 5 + 99.5 + 42.6 = 147.1 mm, so the notes must end above 148.1 and below 147.1 minus
    // one line.
    const double basDuCadre = kMarge + 99.5 + 42.6;
    EXPECT_LE(basDesNotes, basDuCadre + 1);
    EXPECT_GT(basDesNotes, basDuCadre - hauteurLigne);
    EXPECT_EQ(mot(pages.first(), QStringLiteral("note40")), nullptr);
}

// Le bouton « Imprimer la fiche » de l'onglet Produits, dans la fenêtre principale.
class ImprimerLaFicheTest : public ::testing::Test
{
protected:
    // The order of steps matters. The clock is fixed and Kalvo.ini written before demarre(), and
    // the printer is attached to all four sheet windows before any click. The Products tab
    // (TabSheet2) is then made current and the window active, so clicks and focus reach its
    // controls.
    void SetUp() override
    {
        // A fixed clock makes any printed date reproducible; TearDown releases it.
        Horloge::fixe(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        // Home address accueil.test, which the bottom sheet without pieces prints.
        ecrit(folder.path(QStringLiteral("params/Kalvo.ini")), "[home]\naddress=accueil.test\n");
        f.show();
        ASSERT_TRUE(f.demarre());
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(chemin());
        FenetresSecondaires& fenetres = f.fenetres();
        fenetres.FormFicheHaut->setImprimanteEtat(&pdf);
        fenetres.Formfichebas->setImprimanteEtat(&pdf);
        fenetres.FormFicheHaut2->setImprimanteEtat(&pdf);
        fenetres.FormFicheBas2->setImprimanteEtat(&pdf);
        // Biscuits has a piece and a barcode and prints with pieces; Confiture has only a remark
        // and Adresse6 and prints without them.
        ajouteEnregistrement(f.tables().TableProduits, {{Champs::NomProduit, QStringLiteral("Biscuits")},
                                                        {Champs::Piece1, QStringLiteral("ticket")},
                                                        {Champs::GencodDefaut, kCode}});
        ajouteEnregistrement(f.tables().TableProduits, {{Champs::NomProduit, QStringLiteral("Confiture")},
                                                        {Champs::Remarques, QStringLiteral("remarque")},
                                                        {Champs::Adresse6, QStringLiteral("CEDEX")}});
        auto* onglets = f.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        onglets->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("TabSheet2")));
        QApplication::setActiveWindow(&f);
    }
    void TearDown() override { Horloge::libere(); }

    QString chemin() const { return dossier.filePath(QStringLiteral("fiche.pdf")); }
    template <typename T> T* controle(const char* nom) { return ::controle<T>(&f, nom); }
    // Clicks the row of DBLookupListBox2 whose text equals nom, and records a failure if no row
    // matches.
    void choisit(const QString& nom)
    {
        auto* vue = controle<QListView>("DBLookupListBox2");
        for (int i = 0; i < vue->model()->rowCount(); ++i) {
            const QModelIndex index = vue->model()->index(i, vue->modelColumn());
            if (index.data().toString() == nom) {
                QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << nom.toStdString();
    }
    QAction* action(const char* nom) { return f.findChild<QAction*>(QLatin1String(nom)); }
    // Ctrl sur le bouton puis clic : impression sans aperçu.
    void imprimeDirectement()
    {
        auto* bouton = controle<QPushButton>("BitBtn10");
        bouton->setFocus();
        // The Ctrl key goes to the focused button before the click; a later test shows this Ctrl
        // state persists while the button keeps focus.
        QTest::keyClick(bouton, Qt::Key_Control);
        bouton->click();
    }
    // Un clic qui montre l'aperçu : vrai quand il est apparu (il est alors refermé).
    bool clicMontreApercu()
    {
        bool vu = false;
        // vu is set only when the active modal widget is a print preview, which is then rejected
        // so click() can return.
        QTimer::singleShot(0, [&] {
            if (auto* apercu = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                vu = true;
                apercu->reject();
            }
        });
        controle<QPushButton>("BitBtn10")->click();
        return vu;
    }

    // folder and script are declared before the window f, so they are built before it and
    // destroyed after it.
    TestAppFolder folder;
    DialoguesScript script;
    TForm1 f;
    QTemporaryDir dossier;
    QPrinter pdf{QPrinter::HighResolution};
};

// The two menu items exclude each other, with the top one checked by default. A search through
// BitBtn11 disables the print button, and choosing a sort order with RadioButton6 enables it
// again.
TEST_F(ImprimerLaFicheTest, BoutonMenuEtAide)
{
    auto* bouton = controle<QPushButton>("BitBtn10");
    EXPECT_EQ(bouton->text(), QStringLiteral("Imprimer la fiche"));
    EXPECT_EQ(bouton->toolTip(),
              QStringLiteral("Imprime avec preview, par défaut la fiche du haut, clic droit "
                             "pour imprimer la fiche du bas."));
    ASSERT_NE(action("Ficheduhaut1"), nullptr);
    ASSERT_NE(action("Fichedubas1"), nullptr);
    EXPECT_EQ(action("Ficheduhaut1")->text(), QStringLiteral("Fiche du haut"));
    EXPECT_EQ(action("Fichedubas1")->text(), QStringLiteral("Fiche du bas"));
    EXPECT_TRUE(action("Ficheduhaut1")->isChecked());
    EXPECT_FALSE(action("Fichedubas1")->isChecked());
    action("Fichedubas1")->trigger();
    EXPECT_FALSE(action("Ficheduhaut1")->isChecked());
    EXPECT_TRUE(action("Fichedubas1")->isChecked());
    action("Ficheduhaut1")->trigger();
    EXPECT_TRUE(action("Ficheduhaut1")->isChecked());
    EXPECT_FALSE(action("Fichedubas1")->isChecked());

    // Une recherche neutralise le bouton, un ordre de tri le rend.
    controle<QLineEdit>("Edit4")->setText(QStringLiteral("Bis"));
    controle<QPushButton>("BitBtn11")->click();
    EXPECT_FALSE(bouton->isEnabled());
    controle<QRadioButton>("RadioButton6")->click();
    EXPECT_TRUE(bouton->isEnabled());
}

// After a direct bottom print of Biscuits, the choice returns to the top. With focus moved away,
// the next click only previews. Pressing Ctrl again while keeping focus makes the following click
// print the top half directly.
TEST_F(ImprimerLaFicheTest, FicheDuBasAvecPiecesImprimeeDirectementPuisRetourAuHaut)
{
    choisit(QStringLiteral("Biscuits"));
    action("Fichedubas1")->trigger();
    imprimeDirectement();
    const QList<PagePdf> pages = pagesPdf(chemin());
    ASSERT_EQ(pages.size(), 1);
    // kBande + 4.2 places the name in the bottom half.
    verifiePlace(pages.first(), QStringLiteral("Biscuits"), 80.4, kBande + 4.2);
    verifiePlace(pages.first(), QStringLiteral("ticket"), 4.2, kBande + 49.2);
    EXPECT_EQ(codesLusSurPagePdf(chemin()), QStringLiteral("EAN-13:3017620422003"));
    EXPECT_TRUE(action("Ficheduhaut1")->isChecked());
    EXPECT_FALSE(action("Fichedubas1")->isChecked());

    // Le bouton a perdu le focus : le clic suivant montre l'aperçu, sans rien imprimer.
    QFile::remove(chemin());
    controle<QLineEdit>("Edit4")->setFocus();
    EXPECT_TRUE(clicMontreApercu());
    // The file was deleted beforehand, so its absence shows the preview printed nothing.
    EXPECT_FALSE(QFile::exists(chemin()));

    // Ctrl retenu d'un clic à l'autre tant que le bouton garde le focus : la fiche du haut.
    imprimeDirectement();
    // No new Ctrl press: the button kept focus, so this click still prints directly.
    controle<QPushButton>("BitBtn10")->click();
    ASSERT_TRUE(QFile::exists(chemin()));
    verifiePlace(pagesPdf(chemin()).first(), QStringLiteral("Biscuits"), 80.4, 4.2);
}

// Confiture prints without pieces on the bottom half, with accueil.test from Kalvo.ini and its
// Adresse6 on the last line, and the choice stays on the bottom. Then the top sheet with focus
// elsewhere shows the preview.
TEST_F(ImprimerLaFicheTest, FicheSansPiecesEnBasAvecLAdresseDuSite)
{
    choisit(QStringLiteral("Confiture"));
    action("Fichedubas1")->trigger();
    imprimeDirectement();
    const QList<PagePdf> pages = pagesPdf(chemin());
    ASSERT_EQ(pages.size(), 1);
    verifiePlace(pages.first(), QStringLiteral("Confiture"), 80.4, kBande + 2.1);
    verifiePlace(pages.first(), QStringLiteral("remarque"), 4.2, kBande + 25.4);
    verifiePlace(pages.first(), QStringLiteral("accueil.test"), 165.1, kBande + 105.8);
    verifiePlace(pages.first(), QStringLiteral("CEDEX"), 192.6, kBande + 105.8);
    // Seuls les états avec pièces ramènent le choix au haut après l'impression.
    EXPECT_TRUE(action("Fichedubas1")->isChecked());

    // Par défaut, l'aperçu de la fiche du haut.
    action("Ficheduhaut1")->trigger();
    controle<QLineEdit>("Edit4")->setFocus();
    EXPECT_TRUE(clicMontreApercu());
}

} // namespace
