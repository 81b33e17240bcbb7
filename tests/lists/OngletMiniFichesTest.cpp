/*
 * Drives the mini-fiches tab of the main form through its controls. The clock is fixed and a
 * params file gives a home address, so the dated headers, footers and exported files are
 * predictable. Tests add products to TableProduits, load the candidates with BitBtn15 and create
 * the list with BitBtn17. Filters, enseigne selection, sorting, printing, and the personal list
 * export and editor then work on that list. Printing is checked against the band and footer
 * rectangles of MiseEnPageMiniFiches, and DialoguesScript records every message box.
 */
#include "main/lists/OngletMiniFiches.h"

#include "common/Horloge.h"
#include "letters/PdfDeTest.h"
#include "main/app/FenetresSecondaires.h"
#include "main/app/TForm1.h"
#include "main/letters/TForm5.h"
#include "main/lists/EtatMiniFiches.h"
#include "main/lists/ListePerso.h"
#include "main/lists/TFormPrintListe.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/OuverturesNotees.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using M = Listes::MiseEnPageMiniFiches;

class OngletMiniFichesTest : public ::testing::Test
{
protected:
    // The clock and the params file are set before demarre so that startup already sees them; the
    // tab is made current only after startup.
    void SetUp() override
    {
        Horloge::fixe(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        ecrit(folder.path(QStringLiteral("params/Kalvo.ini")), "[home]\naddress=https://accueil.exemple/\n");
        f.show();
        ASSERT_TRUE(f.demarre());
        auto* onglets = f.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        onglets->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("TabSheet5")));
    }
    // Releases the fixed clock so that later tests see real time.
    void TearDown() override { Horloge::libere(); }

    // Every product gets the same proof and gencod. The default offer "ODR" makes a product a
    // candidate, unlike a "bon plan" offer.
    void ajoute(const QString& nom, const QString& date, const QString& rayon, const QString& enseigne,
                int note, const QString& offre = QStringLiteral("ODR"))
    {
        ajouteEnregistrement(f.tables().TableProduits,
                             {{Champs::NomProduit, nom},
                              {Champs::Offre1, offre},
                              {Champs::DateLimite, date},
                              {Champs::Rayon, rayon},
                              {Champs::Enseigne, enseigne},
                              {Champs::Interet, note},
                              {Champs::Preuve, QStringLiteral("Ticket de caisse")},
                              {Champs::GencodDefaut, QStringLiteral("3 017 620 422 003")}});
    }
    template <typename T> T* controle(const char* nom) { return ::controle<T>(&f, nom); }
    void clique(const char* bouton) { controle<QPushButton>(bouton)->click(); }
    // Reads one column of any item view's model, in row order.
    QStringList lignes(const char* vue, int colonne = 0)
    {
        const QAbstractItemModel* modele = controle<QAbstractItemView>(vue)->model();
        QStringList l;
        for (int i = 0; i < modele->rowCount(); ++i)
            l << modele->index(i, colonne).data().toString();
        return l;
    }
    QStringList grille() { return lignes("DBGridFiches"); }
    // Sets the check state through the model, as a click on the box would.
    void decoche(int ligne)
    {
        QAbstractItemModel* modele = controle<QListView>("MaListe")->model();
        modele->setData(modele->index(ligne, 0), Qt::Unchecked, Qt::CheckStateRole);
    }
    QString compte() { return controle<QLineEdit>("Editnbproduits")->text(); }

    TestAppFolder folder;
    DialoguesScript script;
    TForm1 f;
};

// Ten fiches with dates 10/01 to 19/01/2027 and notes 0 to 9 are added, with rayons cycling
// through four values and "Carrefour" when i % 3 == 0. The "bon plan" product is never loaded, so
// the candidate list has ten rows.
TEST_F(OngletMiniFichesTest, ChargerDecocherCreerFiltrerEtAnnuler)
{
    const char* const rayons[] = {"Rayon Frais", "Rayon épicerie", "rayon frais et surgelés", "Rayon Bio"};
    for (int i = 0; i < 10; ++i)
        ajoute(QStringLiteral("Fiche%1").arg(i), QStringLiteral("%1/01/2027").arg(10 + i),
               QString::fromUtf8(rayons[i % 4]),
               i % 3 ? QStringLiteral("Leclerc") : QStringLiteral("Carrefour"), i);
    ajoute(QStringLiteral("Affaire"), QStringLiteral("01/01/2027"), {}, {}, 1,
           QStringLiteral("Offre bon plan"));

    // Creating a list is disabled until the candidates are loaded.
    EXPECT_FALSE(controle<QPushButton>("BitBtn17")->isEnabled());
    clique("BitBtn15");
    EXPECT_EQ(lignes("MaListe").size(), 10);
    EXPECT_EQ(lignes("ListBox2").first(), QStringLiteral("10/01/2027"));
    // The last row of ListBox3 is the note of Fiche9.
    EXPECT_EQ(lignes("ListBox3").last(), QStringLiteral("9"));
    EXPECT_EQ(lignes("ListBox4").first(), QStringLiteral("Carrefour"));
    EXPECT_FALSE(controle<QListView>("MaListe")->isHidden());
    for (const char* bouton : {"BitBtn16", "BitBtn17", "BitBtn49", "BitBtn50"})
        EXPECT_TRUE(controle<QPushButton>(bouton)->isEnabled()) << bouton;
    EXPECT_FALSE(controle<QPushButton>("BitBtn18")->isEnabled());
    EXPECT_FALSE(controle<QLineEdit>("Edit9")->isEnabled());
    // Before a list is created, the count field holds only its label.
    EXPECT_EQ(compte(), QStringLiteral("Nb produits :"));

    // Unchecking rows 1, 4 and 9 leaves seven fiches, which fit on one page.
    for (int ligne : {1, 4, 9})
        decoche(ligne);
    clique("BitBtn17");
    const QStringList sept = strings({"Fiche0", "Fiche2", "Fiche3", "Fiche5", "Fiche6", "Fiche7", "Fiche8"});
    EXPECT_EQ(grille(), sept);
    EXPECT_EQ(compte(), QStringLiteral("Nb produits :   7          1 page"));
    EXPECT_EQ(controle<QLabel>("Label47")->text(), QStringLiteral("Nb produits : 7"));
    EXPECT_TRUE(controle<QListView>("MaListe")->isHidden());
    EXPECT_TRUE(controle<QPushButton>("BitBtn18")->isEnabled());
    EXPECT_TRUE(controle<QLineEdit>("Edit9")->isEnabled());
    EXPECT_FALSE(controle<QCheckBox>("CheckBox8")->isEnabled());
    EXPECT_EQ(controle<QLineEdit>("DBListeNomProduit")->text(), QStringLiteral("Fiche0"));

    // Le rayon tapé avec ou sans son mot de tête, en toute casse, filtre de même.
    for (const char* saisie : {"rayon FRAIS", "frais"}) {
        controle<QLineEdit>("Edit9")->clear();
        QTest::keyClicks(controle<QLineEdit>("Edit9"), QString::fromUtf8(saisie));
        EXPECT_TRUE(controle<QCheckBox>("CheckBoxRayon")->isChecked());
        clique("BitBtn38");
        EXPECT_EQ(grille(), strings({"Fiche0", "Fiche2", "Fiche6", "Fiche8"})) << saisie;
        EXPECT_EQ(compte(), QStringLiteral("Nb produits :   4          1 page"));
        EXPECT_TRUE(controle<QPushButton>("BitBtn38")->isHidden());
        EXPECT_FALSE(controle<QPushButton>("RbButton30")->isHidden());
        clique("RbButton30");
        EXPECT_EQ(grille(), sept);
        EXPECT_TRUE(controle<QLineEdit>("Edit9")->text().isEmpty());
        EXPECT_FALSE(controle<QCheckBox>("CheckBoxRayon")->isChecked());
    }

    // Note et date limite ensemble.
    QTest::keyClicks(controle<QLineEdit>("Edit11"), QStringLiteral("3"));
    EXPECT_TRUE(controle<QCheckBox>("CheckBox8")->isChecked());
    controle<QDateTimeEdit>("DateTimePicker3")->setDate(QDate(2027, 1, 18));
    EXPECT_TRUE(controle<QCheckBox>("CheckBoxDate3")->isChecked());
    clique("BitBtn38");
    EXPECT_EQ(grille(), strings({"Fiche5", "Fiche6", "Fiche7"}));
    clique("RbButton30");
    EXPECT_EQ(grille(), sept);

    // Une note qui n'est pas un nombre : le message du moteur, et la liste reste entière.
    QTest::keyClicks(controle<QLineEdit>("Edit11"), QStringLiteral("bof"));
    clique("BitBtn38");
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_TRUE(script.appels()[0].texte.contains(QStringLiteral("bof")));
    EXPECT_EQ(grille(), sept);
    clique("RbButton30");

    // Sélection par enseigne : suppressions réelles, puis la liste se refait.
    QTest::keyClicks(controle<QLineEdit>("Edit10"), QStringLiteral("CARREFOUR"));
    clique("validenseigne");
    EXPECT_EQ(grille(), strings({"Fiche0", "Fiche3", "Fiche6"}));
    EXPECT_TRUE(controle<QPushButton>("validenseigne")->isHidden());
    EXPECT_FALSE(controle<QPushButton>("razenseigne")->isHidden());
    clique("razenseigne");
    EXPECT_EQ(grille(), sept);
    EXPECT_TRUE(controle<QLineEdit>("Edit10")->text().isEmpty());

    // Tris : note la meilleure d'abord, puis nouveautés.
    controle<QRadioButton>("RadioButton17")->click();
    EXPECT_EQ(grille(), strings({"Fiche8", "Fiche7", "Fiche6", "Fiche5", "Fiche3", "Fiche2", "Fiche0"}));
    controle<QRadioButton>("RadioButton14")->click();
    EXPECT_EQ(lignes("DBGridFiches", 1).first(), QStringLiteral("Rayon Bio"));
    controle<QRadioButton>("RadioButton13")->click();
    EXPECT_EQ(grille(), sept);

    // « Tout décocher » puis créer : une liste vide, 0 page.
    clique("BitBtn49");
    clique("BitBtn50");
    EXPECT_TRUE(grille().isEmpty());
    EXPECT_EQ(compte(), QStringLiteral("Nb produits :   0          0 page"));
    // The only dialog so far is the one from the "bof" note.
    EXPECT_EQ(script.appels().size(), 1);
}

// Fifteen fiches fill pages of seven, seven and one. The preview opened by BitBtn18 is closed from
// a zero-delay timer inside its modal loop. Printing then goes straight to a PDF with the home
// address.
TEST_F(OngletMiniFichesTest, QuinzeFichesImprimeesSurTroisPagesDansLeursBandes)
{
    for (int i = 1; i <= 15; ++i)
        ajoute(QStringLiteral("Fiche%1").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("%1/03/2027").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("Rayon R%1").arg(i), {}, 5);
    clique("BitBtn15");
    clique("BitBtn17");
    EXPECT_EQ(compte(), QStringLiteral("Nb produits :   15          3 pages "));

    // L'aperçu s'ouvre sur l'état ; on le ferme.
    QString titre;
    QTimer::singleShot(0, [&] {
        if (auto* apercu = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            titre = apercu->windowTitle();
            apercu->reject();
        }
    });
    clique("BitBtn18");
    EXPECT_EQ(titre, QStringLiteral("Impression mini fiches"));

    const QString pdf = folder.path(QStringLiteral("minifiches.pdf"));
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf);
    ASSERT_TRUE(f.fenetres().FormPrintListe->imprimeVers(
        f.tables().tableliste, QStringLiteral("https://accueil.exemple/"), imprimante));
    const QList<PagePdf> pages = pagesPdf(pdf);
    ASSERT_EQ(pages.size(), 3);
    // Slack in millimetres added around each rectangle before the containment test.
    const double jeu = 0.3;
    const auto dans = [&](const QRectF& boite, const QRectF& cadre) {
        return cadre.adjusted(-jeu, -jeu, jeu, jeu).contains(boite);
    };
    for (int p = 0; p < 3; ++p) {
        EXPECT_NEAR(pages[p].taille.width(), 210, 0.5);
        EXPECT_NEAR(pages[p].taille.height(), 297, 0.5);
        QStringList nomsDeLaPage;
        for (const MotPdf& mot : pages[p].mots) {
            EXPECT_TRUE(dans(mot.boite, QRectF(0, 0, 210, 297))) << mot.texte.toStdString();
            // Chaque mot tient dans une bande ou dans le pied : aucun ne chevauche deux bandes.
            bool range = dans(mot.boite, M::pied());
            // Each page has seven bands, numbered 0 to 6.
            for (int rang = 0; rang < 7 && !range; ++rang)
                range = dans(mot.boite, M::bande(rang));
            EXPECT_TRUE(range) << mot.texte.toStdString() << " page " << p + 1;
            if (mot.texte.startsWith(QLatin1String("Fiche")))
                nomsDeLaPage << mot.texte;
        }
        // 15 = 7 + 7 + 1, so the third page holds a single fiche.
        EXPECT_EQ(nomsDeLaPage.size(), p < 2 ? 7 : 1) << p + 1;
        const auto pied = [&](const QString& texte) {
            return std::any_of(pages[p].mots.begin(), pages[p].mots.end(), [&](const MotPdf& mot) {
                return mot.texte == texte && dans(mot.boite, M::pied());
            });
        };
        // The footer holds the page number, the home address and today's date from the fixed
        // clock.
        EXPECT_TRUE(pied(QString::number(p + 1)));
        EXPECT_TRUE(pied(QStringLiteral("https://accueil.exemple/")));
        EXPECT_TRUE(pied(QStringLiteral("15/12/2026")));
    }
    // Nom, date limite et rayon de chaque fiche dans sa bande, dans l'ordre de la liste.
    for (int i = 0; i < 15; ++i) {
        // Fiche i + 1 is on page i / 7 in band i % 7; for example, i = 8 gives Fiche09 on page 2,
        // band 1. Names and dates are zero-padded to two digits but rayons are not, so the rayon
        // reads "R9".
        const PagePdf& page = pages[i / 7];
        const QRectF bande = M::bande(i % 7);
        const QString n = QString::number(i + 1);
        const QString deux = n.rightJustified(2, QLatin1Char('0'));
        const QStringList attendus = {QStringLiteral("Fiche") + deux, deux + QStringLiteral("/03/2027"),
                                      QStringLiteral("R") + n};
        for (const QString& attendu : attendus) {
            int trouves = 0;
            for (const MotPdf& mot : page.mots)
                if (mot.texte == attendu) {
                    ++trouves;
                    EXPECT_TRUE(dans(mot.boite, bande)) << attendu.toStdString();
                }
            // Each expected word appears exactly once on its page.
            EXPECT_EQ(trouves, 1) << attendu.toStdString();
        }
    }
}

// Fiche1 has no rayon, and no product has a price. The column choice is saved with RbButton10, and
// showing the tab again reloads it, so the later unchecking of CheckBox5 is undone.
TEST_F(OngletMiniFichesTest, ListePersoAvecLesColonnesChoisies)
{
    for (int i = 0; i < 3; ++i)
        ajoute(QStringLiteral("Fiche%1").arg(i), QStringLiteral("1%1/01/2027").arg(i),
               i == 1 ? QString() : QStringLiteral("Rayon %1").arg(i), QStringLiteral("Leclerc"), i);
    // Le fichier du choix manquait à l'affichage de l'onglet : il est écrit, les cases décochées.
    EXPECT_EQ(Listes::LisSelection(folder.path()), Listes::ChoixColonnes{});
    for (const char* c : {"CheckBox4", "CheckBox5", "CheckBox11"})
        controle<QCheckBox>(c)->setChecked(true);
    clique("RbButton10");
    controle<QCheckBox>("CheckBox5")->setChecked(false);
    auto* onglets = f.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    onglets->setCurrentIndex(0);
    onglets->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("TabSheet5")));
    EXPECT_TRUE(controle<QCheckBox>("CheckBox5")->isChecked());
    EXPECT_FALSE(controle<QCheckBox>("CheckBox9")->isChecked());

    // The export button stays disabled until a list has been created.
    clique("BitBtn15");
    EXPECT_FALSE(controle<QPushButton>("BitBtn66")->isEnabled());
    clique("BitBtn17");
    ASSERT_TRUE(controle<QPushButton>("BitBtn66")->isEnabled());
    clique("BitBtn66");
    const QList<Classeurs::Ligne> lignes =
        Classeurs::LitXls(folder.path(Listes::kClasseurListe)).feuilles.first().lignes;
    ASSERT_EQ(lignes.size(), 6);
    EXPECT_EQ(lignes.at(0).value(0), QStringLiteral("Ma liste du  15/12/2026"));
    EXPECT_EQ(lignes.at(0).value(1), QStringLiteral("https://accueil.exemple/"));
    EXPECT_EQ(lignes.at(3),
              (QVariantList{QStringLiteral("Fiche0"), QStringLiteral("Rayon 0"), QStringLiteral("0 €")}));
    // A missing rayon gives a null cell, and a product with no price shows "0 €".
    EXPECT_EQ(lignes.at(4), (QVariantList{QStringLiteral("Fiche1"), QVariant(), QStringLiteral("0 €")}));
    EXPECT_FALSE(controle<QPushButton>("Button3")->isVisible());

    // Records the addresses opened, so the test checks that BitBtn47 opens the workbook as a local
    // file URL.
    OuverturesNotees ouvertures;
    clique("BitBtn47");
    EXPECT_EQ(ouvertures.adresses,
              QStringList{QUrl::fromLocalFile(folder.path(Listes::kClasseurListe)).toString()});

    TForm5* editeur = f.fenetres().Form5;
    QString titre;
    QString texte;
    // The editor's title and text are read from inside its event loop, then a No answer is queued
    // before Quitter1Click closes it.
    QTimer::singleShot(0, editeur, [&] {
        titre = editeur->windowTitle();
        texte = editeur->texte()->toPlainText();
        script.repond(false);
        editeur->Quitter1Click();
    });
    clique("RbButton9");
    EXPECT_EQ(titre, QStringLiteral("Editeur de liste"));
    // Sans prix, la colonne choisie ne laisse que ses deux blancs.
    EXPECT_EQ(
        texte.toStdString(),
        "Ma liste du  15/12/2026\n  \n  Fiche0  Rayon 0  \n  \n  Fiche1    \n  \n  Fiche2  Rayon 2  \n  ");
    // The editor's dialog name is also set to the list title.
    EXPECT_EQ(editeur->nomDialogue(), QStringLiteral("Ma liste"));
}

} // namespace
