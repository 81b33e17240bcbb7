/*
 * Drives the accounts page and its three dialogs through real widget events under GoogleTest, then
 * checks widget state and table contents. Each test opens fresh tables in a temporary application
 * folder and creates the simple entry dialog, the international entry dialog and the edit dialog.
 * It binds them to the page, then types into line edits and clicks buttons or grid cells. Modal
 * dialogs are driven from a zero-delay timer queued before the click, so the callback runs inside
 * the dialog's own event loop. The DialoguesScript member records the messages the code shows
 * (kind, title, text) and answers questions with the value set by repond.
 */
#include "main/accounts/OngletComptes.h"
#include "main/accounts/TForm14.h"
#include "main/accounts/TForm15.h"
#include "main/accounts/TForm3.h"
#include "main/shell/CatalogueTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns the current text of the line edit that controle finds under the given name in the
// window.
QString texte(QWidget* fenetre, const char* nom)
{
    return controle<QLineEdit>(fenetre, nom)->text();
}

// Replaces a box's contents the way a user would, so the dialog's key-driven handlers, maxLength
// and upper-casing all apply; an empty value just leaves the box cleared.
void tape(QWidget* fenetre, const char* nom, const char* valeur)
{
    auto* boite = controle<QLineEdit>(fenetre, nom);
    // Clearing first makes the typed value replace earlier text instead of appending to it, which
    // the loops that retype the same boxes on one dialog depend on.
    boite->clear();
    // The value is decoded as UTF-8 so accented input reaches the box intact.
    QTest::keyClicks(boite, QString::fromUtf8(valeur));
}

class FenetresComptesTest : public ::testing::Test
{
protected:
    // Order matters: the tables must exist before the page, which takes them by reference, and the
    // dialogs must exist before lieFenetres hands their raw pointers to the page. Showing the page
    // gives the grids real geometry for mouse clicks.
    void SetUp() override
    {
        tables = ouvreTables(folder);
        form3 = std::make_unique<TForm3>();
        form14 = std::make_unique<TForm14>();
        form15 = std::make_unique<TForm15>();
        page = std::make_unique<OngletComptes>(*tables);
        page->lieFenetres(form3.get(), form14.get(), form15.get());
        page->show();
    }
    // Inserts a bare row with only number, name and account count, which is enough for the
    // numbering, lookup and navigation checks below.
    static void ajoute(Table& t, int numero, const QString& nom, int nbComptes)
    {
        ajouteEnregistrement(t,
                             {{Champs::Numero, numero}, {Champs::Nom, nom}, {Champs::NbComptes, nbComptes}});
    }
    // Clique un bouton qui ouvre une fenêtre modale ; `pendant` la conduit.
    void clicModal(QPushButton* bouton, const std::function<void()>& pendant)
    {
        // vu proves the callback ran during click; if the button opened nothing modal, the timer
        // would not fire before click returns and the expectation fails.
        bool vu = false;
        // A zero-delay timer fires from the next event loop that runs, here the modal exec loop
        // started by click, so pendant finds the dialog already open.
        QTimer::singleShot(0, [&] {
            vu = true;
            pendant();
            // Filet : la fenêtre encore ouverte est refermée pour ne pas bloquer le test.
            for (QDialog* d : {static_cast<QDialog*>(form3.get()), static_cast<QDialog*>(form14.get()),
                               static_cast<QDialog*>(form15.get())})
                if (d->isVisible())
                    d->reject();
        });
        // click returns only after the modal dialog has closed, either from pendant or from the
        // fallback reject above.
        bouton->click();
        EXPECT_TRUE(vu);
    }
    // Boîtes communes aux deux fenêtres de saisie ; la dernière tapée est le numéro de compte.
    static void remplitTitulaire(QWidget* f)
    {
        tape(f, "EditNom", "dupont");
        tape(f, "EditPrenom", "jean");
        tape(f, "EditAdresse1", "3 rue de la Loge");
        tape(f, "EditCodePostal", "34000");
        tape(f, "EditVille", "montpellier");
        tape(f, "EditBanque", "LA POSTE");
        tape(f, "EditEtablissement", "20041");
        tape(f, "EditGuichet", "01005");
    }

    // Declared first so it is destroyed last, after the tables opened from it; the page, declared
    // last, goes first, before the dialogs and tables it points at.
    TestAppFolder folder;
    // A fresh instance per test starts with no recorded calls.
    DialoguesScript script;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm14> form14;
    std::unique_ptr<TForm15> form15;
    std::unique_ptr<OngletComptes> page;
};

TEST_F(FenetresComptesTest, LibellesEtLimitesDesFenetresDeSaisie)
{
    EXPECT_EQ(controle<QPushButton>(page.get(), "BitBtn4")->text(), QStringLiteral("  Renuméroter"));
    EXPECT_EQ(controle<QTableView>(page.get(), "GridComptes")->toolTip(),
              QStringLiteral("Cliquez sur un compte pour le modifier"));
    EXPECT_EQ(controle<QTableView>(page.get(), "GridComptesOcas")->toolTip(),
              QStringLiteral("Cliquez sur un compte pour le modifie"));
    // Expected maxLength per box. Boxes whose names start with Edit exist in both entry dialogs,
    // while the Iban and Bic boxes are checked only on the international one.
    const std::pair<const char*, int> limites[] = {
        {"EditCodePostal", 5}, {"EditEtablissement", 5},
        {"EditGuichet", 6},    {"EditNumeroCompte", 11},
        {"EditCle", 2},        {"Iban1", 4},
        {"Iban7", 4},          {"Bic", 13},
    };
    for (const auto& [nom, limite] : limites) {
        EXPECT_EQ(controle<QLineEdit>(form14.get(), nom)->maxLength(), limite) << nom;
        if (QByteArray(nom).startsWith("Edit")) {
            EXPECT_EQ(controle<QLineEdit>(form3.get(), nom)->maxLength(), limite) << nom;
        }
    }
    EXPECT_EQ(controle<QLineEdit>(form3.get(), "EditInitiales")->toolTip(),
              QStringLiteral("On peut modifier ou ajouter des lettres dans initiales"));
    EXPECT_EQ(controle<QLineEdit>(form3.get(), "EditNumero")->toolTip(),
              QStringLiteral("Il est déconseillé de modifier manuellement le numéro de compte. Certaines "
                             "fonctions du logiciel y sont liées."));
    // Textes de départ.
    EXPECT_EQ(texte(form3.get(), "EditBanque"), QStringLiteral("LA POSTE"));
    // Default texts and radio choices before any prepare call.
    EXPECT_EQ(texte(form3.get(), "EditBanque2"), QStringLiteral("MONTPELLIER"));
    EXPECT_TRUE(controle<QRadioButton>(form3.get(), "RadioButtonM")->isChecked());
    EXPECT_TRUE(controle<QRadioButton>(form3.get(), "RadioButtonNon")->isChecked());
}

TEST_F(FenetresComptesTest, SaisieSimpleCleInitialesEtValider)
{
    TForm3* f = form3.get();
    // lie binds the dialog to the tables, and prepare sets the window title and the caption of the
    // second bank label.
    f->lie(*tables);
    f->prepare(QStringLiteral("Formulaire saisie RIB simple"), QStringLiteral("Domiciliation"));
    f->show();
    auto* valider = controle<QPushButton>(f, "BitBtn2");
    EXPECT_FALSE(valider->isEnabled());
    // With an empty accounts table, the proposed number is 1.
    EXPECT_EQ(texte(f, "EditNumero"), QStringLiteral("1"));

    tape(f, "EditPrenom", "Jean");
    // Initials stay empty with only the first name typed; once the name is typed they are its
    // first letter followed by the first name's: D + J = DJ.
    EXPECT_EQ(texte(f, "EditInitiales"), QString());
    tape(f, "EditNom", "dupont");
    EXPECT_EQ(texte(f, "EditNom"), QStringLiteral("DUPONT"));
    EXPECT_EQ(texte(f, "EditInitiales"), QStringLiteral("DJ"));
    tape(f, "EditAdresse1", "3 rue de la Loge");
    tape(f, "EditCodePostal", "34000");
    tape(f, "EditVille", "montpellier");
    tape(f, "EditBanque", "BNP");
    tape(f, "EditEtablissement", "30002");
    tape(f, "EditGuichet", "00550");
    EXPECT_FALSE(valider->isEnabled());
    tape(f, "EditNumeroCompte", "0000157841");
    // With ten characters the key stays empty even though Valider becomes enabled.
    EXPECT_EQ(texte(f, "EditCle"), QString());
    EXPECT_TRUE(valider->isEnabled()); // les neuf boîtes sont remplies, clé ou non
    // One more character, lower case here, is upper-cased and completes the 11-character limit,
    // and only then is the key filled.
    QTest::keyClicks(controle<QLineEdit>(f, "EditNumeroCompte"), QStringLiteral("z"));
    EXPECT_EQ(texte(f, "EditNumeroCompte"), QStringLiteral("0000157841Z"));
    EXPECT_EQ(texte(f, "EditCle"), QStringLiteral("25"));
    // Une boîte vidée ne désactive plus « Valider ».
    tape(f, "EditVille", "");
    EXPECT_TRUE(valider->isEnabled());
    tape(f, "EditVille", "Lunel");
    controle<QRadioButton>(f, "RadioButtonMme")->click();

    // Validating writes one row and shows no message. Name and first name are joined, the civility
    // follows the radio button, and the postal code prefixes the upper-cased city.
    valider->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(script.appels().isEmpty());
    Table& t = tables->TableComptes;
    ASSERT_EQ(t.recordCount(), 1);
    t.first();
    EXPECT_EQ(t.text(QStringLiteral("Nom")), QStringLiteral("DUPONT Jean"));
    EXPECT_EQ(t.text(QStringLiteral("Mr")), QStringLiteral("MME"));
    EXPECT_EQ(t.text(QStringLiteral("Ville")), QStringLiteral("34000 LUNEL"));
    EXPECT_EQ(t.text(QStringLiteral("Cle")), QStringLiteral("25"));
    // The stored spaced form of the account number is pinned by this exact string.
    EXPECT_EQ(t.text(QStringLiteral("NumSpe")), QStringLiteral("0  001  57  8"));
    // NbComptes matches the number of managed accounts after the insert.
    EXPECT_EQ(t.text(QStringLiteral("NbComptes")), QStringLiteral("1"));
    // Boîtes vidées ; pour un RIB la banque aussi.
    for (const char* nom : {"EditNom", "EditPrenom", "EditInitiales", "EditVille", "EditNumero", "EditBanque",
                            "EditBanque2", "EditNumeroCompte", "EditCle"})
        EXPECT_EQ(texte(f, nom), QString()) << nom;
    // After validation the civility returns to its default choice.
    EXPECT_TRUE(controle<QRadioButton>(f, "RadioButtonM")->isChecked());
}

TEST_F(FenetresComptesTest, EcritureRefuseeAnnonceeEtRetiree)
{
    // An existing managed account numbered 1 makes the dialog propose 2.
    ajoute(tables->TableComptes, 1, QStringLiteral("EXISTANT"), 1);
    TForm3* f = form3.get();
    f->lie(*tables);
    f->prepare(QStringLiteral("Formulaire saisie RIP simple"), QStringLiteral("Centre CCP ou ville"));
    f->show();
    EXPECT_EQ(texte(f, "EditNumero"), QStringLiteral("2"));
    remplitTitulaire(f);
    tape(f, "EditNumeroCompte", "0500013M026");
    // Forcing a number that is already taken makes the write fail. The test expects one
    // information message, no new row, and the dialog closed anyway.
    tape(f, "EditNumero", "1"); // numéro déjà pris
    controle<QPushButton>(f, "BitBtn2")->click();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].genre, DialoguesScript::Genre::Information);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Attention !"));
    EXPECT_EQ(script.appels()[0].texte, QStringLiteral("Les donnés ne sont pas remplies correctement."));
    EXPECT_EQ(tables->TableComptes.recordCount(), 1);
    EXPECT_FALSE(f->isVisible());
    // Unlike the RIB case, where EditBanque is emptied after validation, the RIP form shows its
    // default bank text again.
    EXPECT_EQ(texte(f, "EditBanque"), QStringLiteral("LA POSTE")); // légende de RIP
}

// Dans les deux fenêtres, une saisie non convertible vide la boîte « Clé », qu'elle vienne
// du numéro de compte, de l'établissement ou du guichet.
TEST_F(FenetresComptesTest, SaisieNonConvertibleVideLaCle)
{
    // Each value has the full length but contains a space, slash or plus sign, or is a bank or
    // branch code padded with a space.
    const struct
    {
        const char* boite;
        const char* valeur;
    } cas[] = {
        {"EditNumeroCompte", "1234567890 "}, {"EditNumeroCompte", "05000 3M026"},
        {"EditNumeroCompte", "0500013M02/"}, {"EditNumeroCompte", "+500013M026"},
        {"EditEtablissement", "2004 "},      {"EditGuichet", " 1005"},
    };
    // Both entry dialogs are shown directly, without prepare, and reused across all cases.
    for (QDialog* f : {static_cast<QDialog*>(form3.get()), static_cast<QDialog*>(form14.get())}) {
        f->show();
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(f->metaObject()->className()) + " " + c.boite + " [" + c.valeur + "]");
            // Each case first rebuilds a valid entry whose key is 06 and asserts it, so a failure
            // points at the bad value and not at leftover state.
            remplitTitulaire(f);
            tape(f, "EditNumeroCompte", "0500013M026");
            ASSERT_EQ(texte(f, "EditCle"), QStringLiteral("06"));
            tape(f, c.boite, c.valeur);
            EXPECT_EQ(texte(f, "EditCle"), QString());
        }
        f->hide();
    }
}

TEST_F(FenetresComptesTest, QuatreBoutonsQuatreGenresDeComptes)
{
    ajoute(tables->TableComptes, 1, QStringLiteral("PREMIER"), 1);
    ajoute(tables->TableComptes, 2, QStringLiteral("EXEMPLE COMPTE"), 1);
    // One row per page button: which dialog it opens, its captions, whether the agency box is
    // enabled, and whether the account goes to the occasional table.
    const struct
    {
        const char* bouton;
        bool international;
        const char* legende;
        const char* legendeBanque2;
        bool agence;
        bool occasionnel;
        const char* nom;
        bool ibanConserve; // la fenêtre internationale garde IBAN, BIC et adresse de la banque
    } cas[] = {
        {"BitBtn81", false, "Formulaire saisie RIP simple", "Centre CCP ou ville", false, false, "RIPSIMPLE",
         false},
        {"BitBtn1", false, "Formulaire saisie RIB simple", "Domiciliation", false, true, "RIBSIMPLE", false},
        {"BitBtn2", true, "Formulaire saisie RIP international", "Centre CCP ou ville", false, false,
         "RIPINTER", false},
        {"BitBtn3", true, "Formulaire saisie RIB international", "Domiciliation", true, true, "RIBINTER",
         true},
    };
    for (const auto& c : cas) {
        QDialog* f =
            c.international ? static_cast<QDialog*>(form14.get()) : static_cast<QDialog*>(form3.get());
        clicModal(controle<QPushButton>(page.get(), c.bouton), [&] {
            EXPECT_TRUE(f->isVisible()) << c.bouton;
            EXPECT_EQ(f->windowTitle(), QLatin1String(c.legende));
            EXPECT_EQ(controle<QLabel>(f, "LabelBanque2")->text(), QLatin1String(c.legendeBanque2));
            // The agency box exists only on the international dialog and is expected enabled only
            // for the RIB case.
            if (c.international) {
                EXPECT_EQ(controle<QLineEdit>(f, "EditAgence")->isEnabled(), c.agence) << c.bouton;
            }
            auto* valider = controle<QPushButton>(f, "BitBtn2");
            EXPECT_FALSE(valider->isEnabled());
            remplitTitulaire(f);
            tape(f, "EditNom", c.nom);
            tape(f, "EditNumeroCompte", "0500013M026");
            EXPECT_EQ(texte(f, "EditCle"), QStringLiteral("06"));
            // The RIP international case, run just before on the same dialog, typed these values,
            // and the test expects them still present, so Valider is enabled without retyping.
            if (c.ibanConserve) {
                EXPECT_EQ(texte(f, "Iban6"), QStringLiteral("3M02"));
                EXPECT_EQ(texte(f, "Bic"), QStringLiteral("PSSTFRPPMON"));
            } else if (c.international) {
                // For a first international entry, Valider stays disabled until all seven IBAN
                // groups, both bank address lines and the BIC are filled.
                EXPECT_FALSE(valider->isEnabled());
                const char* groupes[] = {"FR14", "2004", "1010", "0505", "0001", "3M02", "606"};
                for (int i = 0; i < 7; ++i)
                    tape(f, QByteArray("Iban" + QByteArray::number(i + 1)).constData(), groupes[i]);
                tape(f, "EditAdrBank1", "1 place");
                tape(f, "EditAdrBank2", "34000 MONTPELLIER");
                EXPECT_FALSE(valider->isEnabled());
                tape(f, "Bic", "PSSTFRPPMON");
            }
            EXPECT_TRUE(valider->isEnabled()) << c.bouton;
            // Choosing Oui sends the account to the occasional table instead of the managed one.
            if (c.occasionnel)
                controle<QRadioButton>(f, "RadioButtonOui")->click();
            valider->click();
        });
        EXPECT_TRUE(script.appels().isEmpty()) << c.bouton;
        Table& cible = c.occasionnel ? tables->TableComptesOcas : tables->TableComptes;
        Table& autre = c.occasionnel ? tables->TableComptes : tables->TableComptesOcas;
        const QString nom = QLatin1String(c.nom) + QStringLiteral(" jean");
        EXPECT_TRUE(cible.locate(QStringLiteral("Nom"), nom)) << c.bouton;
        EXPECT_EQ(cible.text(QStringLiteral("Cle")), QStringLiteral("06"));
        // Simple entries store an empty IBAN group; international ones store what was typed or
        // kept.
        EXPECT_EQ(cible.text(QStringLiteral("Iban6")), c.international ? QStringLiteral("3M02") : QString());
        EXPECT_FALSE(autre.locate(QStringLiteral("Nom"), nom)) << c.bouton;
    }
    // Managed accounts: 2 rows at the start, plus the two RIP entries, minus the example account,
    // gives 3. They are numbered 1 to 3, and each has NbComptes 3. The two RIB entries went to the
    // occasional table.
    Table& t = tables->TableComptes;
    // Le compte d'exemple a disparu ; la saisie internationale a renuméroté les comptes gérés.
    EXPECT_FALSE(t.locate(QStringLiteral("Nom"), QStringLiteral("EXEMPLE COMPTE")));
    ASSERT_EQ(t.recordCount(), 3);
    int numero = 0;
    for (t.first(); !t.eof(); t.next()) {
        EXPECT_EQ(t.value(QStringLiteral("Numero")).toInt(), ++numero);
        EXPECT_EQ(t.value(QStringLiteral("NbComptes")).toInt(), 3);
    }
    EXPECT_EQ(tables->TableComptesOcas.recordCount(), 2);
}

TEST_F(FenetresComptesTest, ModificationDUnCompteGerePuisRenumerotation)
{
    Table& t = tables->TableComptes;
    // Managed rows numbered 2 and 5 leave a gap that the edit dialog's save is expected to close.
    ajoute(t, 2, QStringLiteral("A"), 2);
    ajoute(t, 5, QStringLiteral("B"), 2);
    auto* grille = controle<QTableView>(page.get(), "GridComptes");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // Row 1 of the grid is expected to show B; column 1 is used for the click point.
    const QRect rect = grille->visualRect(grille->model()->index(1, 1));
    bool ouvert = false;
    // Clicking a grid cell opens the edit dialog modally, so its checks and clicks run from this
    // timer inside that loop.
    QTimer::singleShot(0, [&] {
        ouvert = form15->isVisible();
        EXPECT_EQ(form15->windowTitle(), QStringLiteral("Formulaire modification de compte"));
        EXPECT_EQ(texte(form15.get(), "DBEditNom"), QStringLiteral("B"));
        // The dialog's own navigator moves to the previous record, A, and the edit applies to it.
        controle<QPushButton>(form15.get(), "NavPrecedent")->click();
        EXPECT_EQ(texte(form15.get(), "DBEditNom"), QStringLiteral("A"));
        // keyClicks appends without clearing; the inserted row has no city, so the result is
        // exactly SETE.
        QTest::keyClicks(controle<QLineEdit>(form15.get(), "DBEditVille"), QStringLiteral("SETE"));
        controle<QPushButton>(form15.get(), "BitBtn2")->click();
    });
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_TRUE(ouvert);
    EXPECT_FALSE(form15->isVisible());
    ASSERT_TRUE(t.locate(QStringLiteral("Nom"), QStringLiteral("A")));
    EXPECT_EQ(t.text(QStringLiteral("Ville")), QStringLiteral("SETE"));
    // After saving, the managed numbers 2 and 5 become 1 and 2, and NbComptes stays at the row
    // count of 2.
    EXPECT_EQ(t.value(QStringLiteral("Numero")).toInt(), 1);
    ASSERT_TRUE(t.locate(QStringLiteral("Nom"), QStringLiteral("B")));
    EXPECT_EQ(t.value(QStringLiteral("Numero")).toInt(), 2);
    EXPECT_EQ(t.value(QStringLiteral("NbComptes")).toInt(), 2);
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(FenetresComptesTest, ModificationDUnCompteOccasionnelEtNavigateurs)
{
    Table& ocas = tables->TableComptesOcas;
    // Occasional rows numbered 4 and 7 with count 0, plus one managed row numbered 3, show which
    // table gets renumbered.
    ajoute(ocas, 4, QStringLiteral("X"), 0);
    ajoute(ocas, 7, QStringLiteral("Y"), 0);
    ajoute(tables->TableComptes, 3, QStringLiteral("G"), 1);
    auto* grille = controle<QTableView>(page.get(), "GridComptesOcas");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(texte(form15.get(), "DBEditNom"), QStringLiteral("X"));
        // The Bic field of the inserted row is empty, so the appended text becomes its whole
        // value.
        QTest::keyClicks(controle<QLineEdit>(form15.get(), "DBEditBic"), QStringLiteral("AGRIFRPP"));
        controle<QPushButton>(form15.get(), "BitBtn2")->click();
    });
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                      grille->visualRect(grille->model()->index(0, 1)).center());
    ASSERT_TRUE(ocas.locate(QStringLiteral("Nom"), QStringLiteral("X")));
    EXPECT_EQ(ocas.text(QStringLiteral("Bic")), QStringLiteral("AGRIFRPP"));
    EXPECT_EQ(ocas.value(QStringLiteral("Numero")).toInt(), 4); // jamais renumérotés
    // Saving an occasional account still renumbers the single managed row from 3 to 1.
    EXPECT_EQ(tables->TableComptes.value(QStringLiteral("Numero")).toInt(), 1);

    // Navigateur des comptes occasionnels : dernier puis suppression confirmée.
    controle<QPushButton>(page.get(), "Nav4Dernier")->click();
    EXPECT_EQ(ocas.text(QStringLiteral("Nom")), QStringLiteral("Y"));
    // The deletion asks for confirmation, so a yes answer is scripted before the click.
    script.repond(true);
    controle<QPushButton>(page.get(), "Nav4Supprimer")->click();
    EXPECT_EQ(ocas.recordCount(), 1);
    EXPECT_FALSE(ocas.locate(QStringLiteral("Nom"), QStringLiteral("Y")));
    // Renuméroter ne touche que les comptes gérés.
    ajoute(tables->TableComptes, 8, QStringLiteral("H"), 1);
    controle<QPushButton>(page.get(), "BitBtn4")->click();
    Table& t = tables->TableComptes;
    ASSERT_TRUE(t.locate(QStringLiteral("Nom"), QStringLiteral("H")));
    EXPECT_EQ(t.value(QStringLiteral("Numero")).toInt(), 2);
    EXPECT_EQ(t.value(QStringLiteral("NbComptes")).toInt(), 2);
    // The remaining occasional row, X, keeps its number 4.
    EXPECT_EQ(ocas.value(QStringLiteral("Numero")).toInt(), 4);
}

TEST_F(FenetresComptesTest, AbandonVideLaSaisieSimpleMaisPasLInternationale)
{
    // Each dialog is paired with whether Abandon is expected to empty its boxes.
    const std::pair<QDialog*, bool> cas[] = {{form3.get(), true}, {form14.get(), false}};
    for (const auto& [f, vide] : cas) {
        f->show();
        tape(f, "EditNom", "dupont");
        tape(f, "EditEtablissement", "30002");
        tape(f, "EditGuichet", "00550");
        // These eleven characters give key 25, as in the simple-entry test.
        tape(f, "EditNumeroCompte", "0000157841Z");
        controle<QPushButton>(f, "BitBtn1")->click();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(texte(f, "EditNom"), vide ? QString() : QStringLiteral("DUPONT"))
            << f->objectName().toStdString();
        EXPECT_EQ(texte(f, "EditCle"), vide ? QString() : QStringLiteral("25"));
    }
    // Abandon writes nothing to either table.
    EXPECT_EQ(tables->TableComptes.recordCount(), 0);
    EXPECT_EQ(tables->TableComptesOcas.recordCount(), 0);
}

} // namespace

// L'IBAN et le BIC faux sont signalés à côté des boîtes puis par une question avant l'écriture,
// qui ne l'empêche jamais.
TEST_F(FenetresComptesTest, IbanOuBicFauxAvertisEtQuestionAvantValider)
{
    // The first case alters the last IBAN group and uses a BIC from another country, giving two
    // warning lines joined by a newline. The second keeps the valid IBAN and uses a ten-character
    // BIC.
    const struct
    {
        const char* dernierGroupe;
        const char* bic;
        const char* question;
        const char* avertissement;
    } cas[] = {
        {"607", "DEUTDEFF", "L'IBAN saisi n'est pas valide : voulez-vous enregistrer le compte quand même ?",
         "Les chiffres de contrôle de l'IBAN ne correspondent pas : un caractère est mal recopié ou deux "
         "sont "
         "inversés.\nLe BIC est d'un autre pays (DE) que l'IBAN (FR)."},
        {"606", "PSSTFRPPMO",
         "Le BIC saisi n'est pas valide : voulez-vous enregistrer le compte quand même ?",
         "Un BIC compte 8 ou 11 caractères ; celui-ci en compte 10."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.bic);
        // The row count before the case, so each case checks exactly one new row.
        const int avant = tables->TableComptes.recordCount();
        clicModal(controle<QPushButton>(page.get(), "BitBtn3"), [&] {
            QDialog* f = form14.get();
            // The warning label starts empty each time the dialog opens.
            EXPECT_EQ(controle<QLabel>(f, "LabelAvertissementIban")->text(), QString());
            remplitTitulaire(f);
            // The account is named after the BIC so each case's row can be found afterwards.
            tape(f, "EditNom", c.bic);
            tape(f, "EditNumeroCompte", "0500013M026");
            const char* groupes[] = {"FR14", "2004", "1010", "0505", "0001", "3M02", c.dernierGroupe};
            for (int i = 0; i < 7; ++i)
                tape(f, QByteArray("Iban" + QByteArray::number(i + 1)).constData(), groupes[i]);
            tape(f, "EditAdrBank1", "1 place");
            tape(f, "EditAdrBank2", "34000 MONTPELLIER");
            tape(f, "Bic", c.bic);
            // The warning label is checked after editingFinished, emitted directly rather than by
            // moving focus.
            emit controle<QLineEdit>(f, "Bic")->editingFinished();
            EXPECT_EQ(controle<QLabel>(f, "LabelAvertissementIban")->text(),
                      QString::fromUtf8(c.avertissement));
            auto* valider = controle<QPushButton>(f, "BitBtn2");
            // Answering no keeps the dialog open and writes nothing; answering yes on the second
            // click writes the row and closes it.
            script.repond(false);
            valider->click();
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(tables->TableComptes.recordCount(), avant);
            script.repond(true);
            valider->click();
            EXPECT_FALSE(f->isVisible());
        });
        // Each case asks the same question twice, once per click.
        ASSERT_EQ(script.appels().size(), 2);
        for (const auto& appel : script.appels()) {
            EXPECT_EQ(appel.genre, DialoguesScript::Genre::Question);
            EXPECT_EQ(appel.titre, QStringLiteral("Attention !"));
            EXPECT_EQ(appel.texte, QString::fromUtf8(c.question));
        }
        // Clearing the recorded calls lets the next case count its own questions from zero.
        script.oublieAppels();
        EXPECT_EQ(tables->TableComptes.recordCount(), avant + 1);
        EXPECT_TRUE(tables->TableComptes.locate(QStringLiteral("Nom"),
                                                QString(QString::fromUtf8(c.bic) + QStringLiteral(" jean"))));
        EXPECT_EQ(tables->TableComptes.text(QStringLiteral("Bic")), QString::fromUtf8(c.bic));
    }
}
