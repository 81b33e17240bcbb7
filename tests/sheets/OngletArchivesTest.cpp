/*
 * Checks the archives tab against real test tables. Each test fills TableArchives, and sometimes
 * TableProduits, through ecrit, then builds the page with montre and drives it by clicking its
 * named child controls. The fixture helpers read the lookup list in display order, click a name in
 * it, and read the shown product name and the caption label. Together the tests cover sort orders,
 * search, the list/table toggle, restore, delete and the read-only record view. Five of the six
 * tests end by checking that the scripted dialog recorder saw no calls, so those actions must not
 * open a dialog.
 */
#include "main/sheets/OngletArchives.h"

#include "main/shell/CatalogueTables.h"
#include "support/DialoguesScript.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestText.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One record to write. Only nom must be given; the other fields default to empty text or a note of
// 0, so a test sets just the values it checks.
struct Fiche
{
    const char* nom;
    const char* dateLimite = "";
    int note = 0;
    const char* preuve = "";
    const char* remarques = "";
};

class OngletArchivesTest : public ::testing::Test
{
protected:
    void SetUp() override { tables = ouvreTables(folder); }

    // Appends a record, sets the five Fiche fields plus a fixed Gencod1 barcode, then posts it.
    // Every record written here carries that same barcode, which the double-click test expects to
    // receive.
    void ecrit(Table& t, const Fiche& fiche)
    {
        t.append();
        t.setValue(QStringLiteral("NomProduit"), QString::fromUtf8(fiche.nom));
        t.setValue(QStringLiteral("DateLimite"), QString::fromUtf8(fiche.dateLimite));
        t.setValue(QStringLiteral("Interet"), fiche.note);
        t.setValue(QStringLiteral("Preuve"), QString::fromUtf8(fiche.preuve));
        t.setValue(QStringLiteral("Remarques"), QString::fromUtf8(fiche.remarques));
        t.setValue(QStringLiteral("Gencod1"), QStringLiteral("EAN 3 245 678 901 234"));
        t.post();
    }
    void archive(const Fiche& fiche) { ecrit(tables->TableArchives, fiche); }

    // La page est construite après les fiches, comme l'onglet au démarrage.
    void montre()
    {
        source = std::make_unique<DataSource>(&tables->TableArchives);
        page = std::make_unique<OngletArchives>(*tables, *source);
        page->show();
        // Being an ASSERT inside a void helper, a failure only returns from montre; the calling
        // test keeps running and its later checks will fail too.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    template <typename T> T* controle(const char* nom) { return ::controle<T>(page.get(), nom); }
    QStringList liste()
    {
        // Reads each row at the view's modelColumn, the column actually displayed, so the names
        // come back in the order the user sees.
        auto* vue = controle<QListView>("DBLookupListBox9");
        QStringList noms;
        for (int i = 0; i < vue->model()->rowCount(); ++i)
            noms << vue->model()->index(i, vue->modelColumn()).data().toString();
        return noms;
    }
    void choisit(const QString& nom)
    {
        auto* vue = controle<QListView>("DBLookupListBox9");
        // indexOf gives -1 for a name not in the list; the ASSERT then stops the helper and prints
        // that name.
        const int ligne = int(liste().indexOf(nom));
        ASSERT_GE(ligne, 0) << nom.toStdString();
        const QRect rect = vue->visualRect(vue->model()->index(ligne, vue->modelColumn()));
        // Clicks the centre of the row inside the viewport, so the selection goes through the
        // view's own mouse handling as a real click would.
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QString nomMontre() { return controle<QPlainTextEdit>("DBArchNomProduit")->toPlainText(); }
    QString legende() { return controle<QLabel>("Panel69")->text(); }

    TestAppFolder folder;
    DialoguesScript script;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
    std::unique_ptr<DataSource> source;
    // Declared after source, so page is destroyed first and never outlives the DataSource it was
    // built on.
    std::unique_ptr<OngletArchives> page;
};

TEST_F(OngletArchivesTest, OrdresDeTriEtLegendes)
{
    // Dates and notes are chosen so that every order differs. Newest-first reverses insertion
    // (Confiture, Abricots, Biscuits). Urgency sorts by date (01/01, 01/03, 01/06). Note sorts
    // highest first (18, 10, 5).
    archive({"Biscuits", "01/03/2027", 5});
    archive({"Abricots", "01/06/2027", 18});
    archive({"Confiture", "01/01/2027", 10});
    montre();
    EXPECT_EQ(liste(), strings({"Abricots", "Biscuits", "Confiture"}));
    // Alphabetical order is checked before any click.
    EXPECT_TRUE(controle<QRadioButton>("RbRadioButton2")->isChecked());

    const std::tuple<const char*, const char*, QStringList> ordres[] = {
        {"RbRadioButton1", "   Liste des offres (nouveautés)",
         strings({"Confiture", "Abricots", "Biscuits"})},
        {"RbRadioButton3", "   Liste des offres (urgentes)", strings({"Confiture", "Biscuits", "Abricots"})},
        {"RbRadioButton4", "   Liste des offres (par côte)", strings({"Abricots", "Confiture", "Biscuits"})},
        {"RbRadioButton2", "   Liste des offres (alphabétique)",
         strings({"Abricots", "Biscuits", "Confiture"})},
    };
    for (const auto& [bouton, texte, attendu] : ordres) {
        // Selecting the last expected name first means the nomMontre check below proves the click
        // moved the current record to the first row, not just that it stayed put.
        choisit(attendu.last()); // le tri doit ramener à la première fiche
        controle<QRadioButton>(bouton)->click();
        EXPECT_EQ(legende(), QString::fromUtf8(texte)) << bouton;
        EXPECT_EQ(liste(), attendu) << bouton;
        EXPECT_EQ(nomMontre(), attendu.first()) << bouton;
    }
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(OngletArchivesTest, RechercheAvecApostropheTrouveLeNomLitteral)
{
    // "Lété" has no apostrophe, so it shows whether the apostrophe is kept in the searched text
    // rather than dropped.
    archive({"L'été indien"});
    archive({"Lété"});
    archive({"Thé \"vert\""});
    montre();
    QSignalSpy recherches(page.get(), &OngletArchives::rechercheLancee);

    const std::pair<const char*, QStringList> cas[] = {
        {"'", strings({"L'été indien"})},
        {"l'ÉTÉ", strings({"L'été indien"})},
        {"\"", strings({"Thé \"vert\""})},
        {"' OR '1'='1", {}},
    };
    auto* boite = controle<QLineEdit>("Edit20");
    for (const auto& [texte, attendu] : cas) {
        boite->setText(QString::fromUtf8(texte));
        QTest::keyClick(boite, Qt::Key_Return);
        EXPECT_EQ(boite->text(), QString::fromUtf8(texte)); // Entrée n'est pas passée à la boîte
        EXPECT_EQ(liste(), attendu) << texte;
    }
    // Each of the four Return presses emits rechercheLancee once.
    EXPECT_EQ(recherches.count(), 4);
    EXPECT_TRUE(page->modeRecherche());

    boite->setText(QStringLiteral("été"));
    // The search button gives the same result as Return; "été" matches both names as a plain
    // substring.
    controle<QPushButton>("RbButton41")->click();
    EXPECT_EQ(liste(), strings({"L'été indien", "Lété"}));
    choisit(QStringLiteral("Lété"));
    EXPECT_EQ(nomMontre(), QStringLiteral("Lété"));

    controle<QRadioButton>("RbRadioButton2")->click(); // un ordre termine la recherche
    EXPECT_FALSE(page->modeRecherche());
    EXPECT_EQ(liste().size(), 3);
    // Record count is unchanged, so searching and re-sorting only filter the view.
    EXPECT_EQ(tables->TableArchives.recordCount(), 3); // rien d'autre n'a changé
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(OngletArchivesTest, BasculeEntreListeEtTable)
{
    archive({"Abricots"});
    archive({"Biscuits"});
    montre();
    // The same button toggles between the two panels, and its caption reflects the current state.
    auto* bouton = controle<QPushButton>("RbButton39");
    auto* vueListe = controle<QWidget>("RbPanel50");
    auto* vueTable = controle<QWidget>("RbPanel51");
    auto* grille = controle<QTableView>("DBGrid2");
    EXPECT_EQ(bouton->text(), QStringLiteral("Ouvrir table"));
    EXPECT_TRUE(vueListe->isVisible());
    EXPECT_FALSE(vueTable->isVisible());

    bouton->click();
    EXPECT_EQ(bouton->text(), QStringLiteral("Fermer table"));
    EXPECT_FALSE(vueListe->isVisible());
    EXPECT_TRUE(vueTable->isVisible());
    EXPECT_EQ(grille->model()->rowCount(), 2);
    EXPECT_EQ(nomMontre(), QStringLiteral("Biscuits")); // la dernière fiche archivée
    // The grid's current row follows the current record: row 1 for Biscuits.
    EXPECT_EQ(grille->currentIndex().row(), 1);

    // The navigation buttons move the record and the grid together.
    controle<QPushButton>("NavPremier")->click();
    EXPECT_EQ(nomMontre(), QStringLiteral("Abricots"));
    EXPECT_EQ(grille->currentIndex().row(), 0);
    controle<QPushButton>("NavSuivant")->click();
    EXPECT_EQ(nomMontre(), QStringLiteral("Biscuits"));
    EXPECT_EQ(grille->currentIndex().row(), 1);
    const QRect premiere = grille->visualRect(grille->model()->index(0, 0));
    // A click in the grid also moves the current record, which the name field then shows.
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, premiere.center());
    EXPECT_EQ(nomMontre(), QStringLiteral("Abricots"));

    bouton->click();
    EXPECT_EQ(bouton->text(), QStringLiteral("Ouvrir table"));
    EXPECT_TRUE(vueListe->isVisible());
    EXPECT_FALSE(vueTable->isVisible());
}

TEST_F(OngletArchivesTest, RestaurerRendLaFicheAProduitsEnRemplacant)
{
    // TableProduits already holds a Confiture with different remarks, so restoring must replace
    // that record instead of adding a second one.
    ecrit(tables->TableProduits, {"Confiture", "", 0, "", "ancienne"});
    archive({"Biscuits"});
    archive({"Confiture", "", 0, "", "archivée"});
    montre();
    QSignalSpy restaurees(page.get(), &OngletArchives::ficheRestauree);
    choisit(QStringLiteral("Confiture"));
    EXPECT_EQ(controle<QPlainTextEdit>("DBArchRemarques")->toPlainText(), QStringLiteral("archivée"));

    controle<QPushButton>("RbButton40")->click();
    Table& produits = tables->TableProduits;
    // Still one product, now with the archived remarks; the archive entry is gone and the signal
    // carries the restored name.
    EXPECT_EQ(produits.recordCount(), 1);
    ASSERT_TRUE(produits.locate(QStringLiteral("NomProduit"), QStringLiteral("Confiture")));
    EXPECT_EQ(produits.text(QStringLiteral("Remarques")), QStringLiteral("archivée"));
    EXPECT_FALSE(tables->TableArchives.locate(QStringLiteral("NomProduit"), QStringLiteral("Confiture")));
    EXPECT_EQ(liste(), strings({"Biscuits"}));
    ASSERT_EQ(restaurees.count(), 1);
    EXPECT_EQ(restaurees[0][0].toString(), QStringLiteral("Confiture"));

    // Dans un résultat de recherche, c'est la fiche montrée qui est restaurée.
    controle<QLineEdit>("Edit20")->setText(QStringLiteral("bisc"));
    controle<QPushButton>("RbButton41")->click();
    choisit(QStringLiteral("Biscuits"));
    // After the search only Biscuits is listed. Restoring it empties both the result list and
    // TableArchives.
    controle<QPushButton>("RbButton40")->click();
    EXPECT_TRUE(liste().isEmpty());
    EXPECT_TRUE(produits.locate(QStringLiteral("NomProduit"), QStringLiteral("Biscuits")));
    EXPECT_TRUE(tables->TableArchives.isEmpty());
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(OngletArchivesTest, SupprimerOteLaFicheMontreeDesArchivesSeulement)
{
    ecrit(tables->TableProduits, {"Biscuits"});
    archive({"Abricots"});
    archive({"Biscuits"});
    archive({"Confiture"});
    montre();
    choisit(QStringLiteral("Biscuits"));
    // Deleting acts on the chosen record only; the Biscuits kept in TableProduits is untouched, as
    // the count at the end confirms.
    controle<QPushButton>("RbButton37")->click();
    EXPECT_EQ(liste(), strings({"Abricots", "Confiture"}));

    controle<QLineEdit>("Edit20")->setText(QStringLiteral("confi"));
    controle<QPushButton>("RbButton41")->click();
    // No name is clicked here: the search left Confiture as the current record, so the delete acts
    // on it.
    controle<QPushButton>("RbButton37")->click();
    EXPECT_TRUE(liste().isEmpty());
    // Choosing an order ends the search and shows the one archive left.
    controle<QRadioButton>("RbRadioButton2")->click();
    EXPECT_EQ(liste(), strings({"Abricots"}));
    EXPECT_EQ(tables->TableProduits.recordCount(), 1);
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(OngletArchivesTest, FicheEnLectureSeuleAvecBandeauEtCodesBarres)
{
    archive({"Biscuits", "", 12, "Attention ! Preuve d'achat spécifique nécessaire."});
    archive({"Confiture", "", 25, "Preuve d'achat spécifique non nécessaire"});
    montre();
    choisit(QStringLiteral("Biscuits"));
    auto* bandeau = controle<QLabel>("MemoPreuveArchives");
    EXPECT_TRUE(bandeau->isVisible());
    // The banner adds a trailing space to the stored text.
    EXPECT_EQ(bandeau->text(), QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire. "));
    // Red for the "Attention" text and green for the other, as shown by its Window palette colour.
    EXPECT_EQ(bandeau->palette().color(QPalette::Window), QColor(255, 0, 0));
    choisit(QStringLiteral("Confiture"));
    EXPECT_EQ(bandeau->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_EQ(controle<QLineEdit>("DBEdit51")->text(),
              QStringLiteral("Preuve d'achat spécifique non nécessaire"));

    // La note archivée n'est pas bornée : elle reste telle qu'enregistrée.
    auto* note = controle<QLineEdit>("DBEdit25");
    EXPECT_EQ(note->text(), QStringLiteral("25"));
    EXPECT_TRUE(note->isReadOnly());
    // Typing into the read-only note leaves the stored value at 25.
    QTest::keyClicks(note, QStringLiteral("7"));
    EXPECT_EQ(tables->TableArchives.value(QStringLiteral("Interet")).toInt(), 25);

    // A double-click emits two signals, one with the barcode value and one with the name of the
    // field it came from.
    QSignalSpy doubleClics(page.get(), &OngletArchives::gencodDoubleClique);
    QSignalSpy champs(page.get(), &OngletArchives::gencodDoubleCliqueChamp);
    auto* code = controle<QLineEdit>("DBEdit62");
    EXPECT_TRUE(code->isReadOnly());
    QTest::mouseDClick(code, Qt::LeftButton);
    ASSERT_EQ(doubleClics.count(), 1);
    EXPECT_EQ(doubleClics[0][0].toString(), QStringLiteral("EAN 3 245 678 901 234"));
    ASSERT_EQ(champs.count(), 1);
    EXPECT_EQ(champs[0][0].toString(), QStringLiteral("Gencod1"));
    // The second barcode field reports GencodDefaut as its field name.
    QTest::mouseDClick(controle<QLineEdit>("DBEdit71"), Qt::LeftButton);
    EXPECT_EQ(champs.last()[0].toString(), QStringLiteral("GencodDefaut"));
    EXPECT_TRUE(script.appels().isEmpty());
}

} // namespace
