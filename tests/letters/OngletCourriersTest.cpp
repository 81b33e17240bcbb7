/*
 * These tests drive the letters tab through its widgets the way a user would. SetUp pins the
 * clock, starts the window, adds two product records, two managed accounts and one occasional
 * account, then brings the tab forward. Each test picks an offer and an account by clicking list
 * rows, then checks the text blocks, the enabled buttons, the messages caught by the dialog script
 * and the records written to the tables. Dialog answers are queued on the script before the click
 * that raises them. Windows that block inside a click are closed by zero-delay timers queued just
 * before that click.
 */
#include "main/letters/OngletCourriers.h"

#include "PdfDeTest.h"
#include "common/Horloge.h"
#include "main/app/FenetresSecondaires.h"
#include "main/app/TForm1.h"
#include "main/letters/TForm17.h"
#include "main/letters/TForm5.h"
#include "main/letters/TFormGMI.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class OngletCourriersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is pinned to 14/12/2026 10:00, so the date lines ("Lyon le 14/12/2026") and
        // the DateEnvoi field have fixed expected values. TearDown releases it.
        Horloge::fixe(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        f.show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // window that did not start.
        ASSERT_TRUE(f.demarre());
        // This is the full record: two attached pieces, an offer address, a barcode and Reste 3.
        // Saving a demand is expected to lower Reste from 3 to 2.
        ajouteEnregistrement(f.tables().TableProduits,
                             {{Champs::NomProduit, QStringLiteral("Thé vert Lumio")},
                              {Champs::PrixEuro, 12.34},
                              {Champs::TyOffre, QStringLiteral("ODR")},
                              {Champs::Piece1, QStringLiteral("Le ticket de caisse")},
                              {Champs::Piece2, QStringLiteral("Le code-barres")},
                              {Champs::Adresse1, QStringLiteral("Offre Thé Lumio")},
                              {Champs::Adresse2, QStringLiteral("CEDEX 3021")},
                              {Champs::Adresse3, QStringLiteral("13766 Rousset Cedex")},
                              {Champs::GencodDefaut, QStringLiteral("3 245 678 901 234")},
                              {Champs::Reste, 3}});
        // This SOR record has no pieces, no address and no barcode. It is used for the empty
        // blocks, for the GMI button and for the "Enregistrement impossible" refusal.
        ajouteEnregistrement(f.tables().TableProduits,
                             {{Champs::NomProduit, QStringLiteral("Gel douche Écume")},
                              {Champs::PrixEuro, 3.5},
                              {Champs::TyOffre, QStringLiteral("SOR")},
                              {Champs::Rayon, QStringLiteral("rayon hygiène")},
                              {Champs::Offre2, QStringLiteral("Expliquez en 10 lignes maximum")}});
        Table& comptes = f.tables().TableComptes;
        // Initiales is the first letter of the name plus "X", so DUPONT Anne gives "DX" and MARTIN
        // Paul gives "MX". These appear in the expected demand and file names, e.g. "Thé vert
        // Lumio DX .rtf". NumeroCompte appends numero, giving "12345678901" and "12345678902".
        for (const auto& [numero, nom, mr, ville] : {std::tuple{1, "DUPONT Anne", "MME", "75011 PARIS"},
                                                     std::tuple{2, "MARTIN Paul", "M", "69003 LYON"}}) {
            comptes.append();
            comptes.setValue(QStringLiteral("Numero"), numero);
            comptes.setValue(QStringLiteral("Nom"), QString::fromUtf8(nom));
            comptes.setValue(QStringLiteral("Mr"), QString::fromUtf8(mr));
            comptes.setValue(QStringLiteral("Initiales"),
                             QString::fromUtf8(nom).left(1) + QStringLiteral("X"));
            comptes.setValue(QStringLiteral("Adresse1"), QStringLiteral("3 rue des Lilas"));
            comptes.setValue(QStringLiteral("Ville"), QString::fromUtf8(ville));
            comptes.setValue(QStringLiteral("Banque"), QStringLiteral("Banque du Nord"));
            comptes.setValue(QStringLiteral("Etablissement"), QStringLiteral("30004"));
            comptes.setValue(QStringLiteral("Guichet"), QStringLiteral("00123"));
            comptes.setValue(QStringLiteral("NumeroCompte"), QStringLiteral("1234567890%1").arg(numero));
            comptes.setValue(QStringLiteral("Cle"), QStringLiteral("76"));
            comptes.post();
        }
        Table& ocas = f.tables().TableComptesOcas;
        // The occasional table may not be open yet, and append needs it open. The record has no
        // street, which gives the blank second and third lines of its address block.
        if (!ocas.isOpen())
            ocas.open();
        ocas.append();
        ocas.setValue(QStringLiteral("Nom"), QStringLiteral("LEROY Léa"));
        ocas.setValue(QStringLiteral("Mr"), QStringLiteral("MLLE"));
        ocas.setValue(QStringLiteral("Ville"), QStringLiteral("13100 AIX"));
        ocas.setValue(QStringLiteral("NumeroCompte"), QStringLiteral("99999999999"));
        ocas.post();
        fenetres = &f.fenetres();
        onglet = f.findChild<OngletCourriers*>();
        ASSERT_NE(onglet, nullptr);
        // Brings the letters tab forward so its widgets are actually shown; the isVisible checks
        // on Edit8, DBEdit41 and the list views depend on this.
        f.findChild<QTabWidget*>(QStringLiteral("PageControl1"))
            ->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("TabSheet6")));
    }
    // Unpins the clock so the next fixture starts from a clean Horloge state.
    void TearDown() override { Horloge::libere(); }

    // Looks up a named child of the tab with the shared controle helper; T defaults to QWidget
    // when only the widget itself is needed.
    template <typename T = QWidget> T* c(const char* nom) { return ::controle<T>(onglet, nom); }
    QString texte(const char* nom) { return c<QPlainTextEdit>(nom)->toPlainText(); }
    // Scans the view's display column for an exact text match and clicks the centre of that row.
    // If no row matches, it records a non-fatal failure and the test goes on.
    void cliqueLigne(QListView* vue, const QString& texteLigne)
    {
        for (int i = 0; i < vue->model()->rowCount(); ++i) {
            const QModelIndex index = vue->model()->index(i, vue->modelColumn());
            if (index.data().toString() == texteLigne) {
                // Clicking the viewport goes through the view's own mouse handling, so the
                // selection signals the tab reacts to are emitted as for a real click.
                QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "ligne absente : " << texteLigne.toStdString();
    }
    void choisitOffre(const QString& nom) { cliqueLigne(c<QListView>("DBLookupListBox3"), nom); }
    void choisitCompte(const QString& nom)
    {
        auto* liste = c<QListWidget>("ListBoxcomptes");
        const auto trouves = liste->findItems(nom, Qt::MatchExactly);
        // An ASSERT in a void helper returns only from the helper. A missing or duplicated name
        // fails the test, but the caller keeps running.
        ASSERT_EQ(trouves.size(), 1) << nom.toStdString();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(trouves.first()).center());
    }
    // True only when all three action buttons are enabled; a single disabled one makes it false.
    bool actionsActives()
    {
        return c<QPushButton>("BitBtn20")->isEnabled() && c<QPushButton>("BitBtn23")->isEnabled() &&
               c<QPushButton>("RbButton4")->isEnabled();
    }

    // Members are built in declaration order, so the folder and dialog script exist before f and
    // are destroyed after it.
    TestAppFolder folder;
    DialoguesScript script;
    TForm1 f;
    FenetresSecondaires* fenetres = nullptr;
    OngletCourriers* onglet = nullptr;
};

TEST_F(OngletCourriersTest, UneOffrePuisUnCompteRemplissentLesBlocs)
{
    // L'onglet montré : rien de choisi, actions éteintes, l'expéditeur du compte courant.
    EXPECT_FALSE(actionsActives());
    EXPECT_FALSE(onglet->offreChoisie());
    EXPECT_TRUE(texte("MemoExpediteur").startsWith(QStringLiteral("Exp: ")));
    EXPECT_TRUE(texte("MemoPrix").isEmpty());
    EXPECT_TRUE(c<QLineEdit>("Edit8")->isVisible());

    // Un compte géré avant l'offre : refusé.
    choisitCompte(QStringLiteral("DUPONT Anne"));
    EXPECT_EQ(script.textes(), strings({"Il faut d'abord sélectionner une offre !"}));
    EXPECT_EQ(script.appels().last().titre, QStringLiteral("Attention!"));
    EXPECT_FALSE(actionsActives());

    choisitOffre(QStringLiteral("Thé vert Lumio"));
    EXPECT_TRUE(onglet->offreChoisie());
    // With two pieces the memo is the header, two lines, then three line breaks. The offer without
    // pieces, checked at the end, yields four bare line breaks.
    EXPECT_EQ(texte("MemoPieces"),
              QStringLiteral("Pièces jointes:\nLe ticket de caisse\nLe code-barres\n\n\n"));
    EXPECT_EQ(texte("MemoCodeBarre"), QStringLiteral("Code barre : 3 245 678 901 234"));
    // The amount uses a decimal comma and no currency sign here; the stamp test expects "12,82 €"
    // once a stamp is added.
    EXPECT_EQ(texte("MemoPrix"), QStringLiteral("Montant du remboursement : 12,34"));
    EXPECT_EQ(texte("MemoAdresseOffre"),
              QStringLiteral(" \nOffre Thé Lumio\nCEDEX 3021\n13766 Rousset Cedex"));
    EXPECT_TRUE(texte("MemoAdresse").isEmpty());
    EXPECT_FALSE(actionsActives());
    EXPECT_TRUE(c<QLineEdit>("DBEdit41")->isVisible());
    EXPECT_EQ(c<QLineEdit>("DBEdit41")->text(), QStringLiteral("Thé vert Lumio"));

    choisitCompte(QStringLiteral("MARTIN Paul"));
    EXPECT_TRUE(actionsActives());
    // The address block is civility, name, street, a blank line for the unset second address line,
    // then the city. The sender block is the same text after "Exp: ".
    EXPECT_EQ(texte("MemoAdresse"), QStringLiteral("M MARTIN Paul\n3 rue des Lilas\n\n69003 LYON"));
    EXPECT_EQ(texte("MemoExpediteur"), QStringLiteral("Exp: M MARTIN Paul\n3 rue des Lilas\n\n69003 LYON"));
    // The place in the date line follows the chosen account's city: "69003 LYON" gives "Lyon" and,
    // below, "13100 AIX" gives "Aix".
    EXPECT_EQ(texte("Memo5"), QStringLiteral("Lyon le 14/12/2026"));
    const QStringList rib = c<QTextEdit>("memorib")->toPlainText().split(u'\n');
    // The RIB block must hold exactly five lines. The last one carries account number 12345678902
    // and key 76 at fixed column positions, hence the run of spaces.
    ASSERT_EQ(rib.size(), 5);
    EXPECT_TRUE(rib[4].endsWith(QStringLiteral("12345678902             76")));
    EXPECT_EQ(onglet->civiliteLettre(), QStringLiteral("M"));
    EXPECT_FALSE(onglet->compteOccasionnel());

    // Un compte occasionnel : ses blocs, ses colonnes, la marque.
    cliqueLigne(c<QListView>("DBLookupListBox5"), QStringLiteral("LEROY Léa"));
    EXPECT_TRUE(onglet->compteOccasionnel());
    EXPECT_EQ(texte("MemoAdresse"), QStringLiteral("MLLE LEROY Léa\n\n\n13100 AIX"));
    EXPECT_EQ(texte("Memo5"), QStringLiteral("Aix le 14/12/2026"));
    EXPECT_TRUE(
        c<QTextEdit>("memorib")->toPlainText().contains(QStringLiteral("Etablissement         Guichet")));

    // Une autre offre : retour à l'état « offre choisie ».
    choisitOffre(QStringLiteral("Gel douche Écume"));
    // Choosing another offer drops the chosen account: the buttons go off and the address and RIB
    // blocks are emptied.
    EXPECT_FALSE(actionsActives());
    EXPECT_TRUE(texte("MemoAdresse").isEmpty());
    EXPECT_TRUE(c<QTextEdit>("memorib")->toPlainText().isEmpty());
    EXPECT_EQ(texte("MemoAdresseOffre"), QStringLiteral(" \n "));
    EXPECT_EQ(texte("MemoPieces"), QStringLiteral("\n\n\n\n"));
}

TEST_F(OngletCourriersTest, CasesNoiresOuGrisesEtTimbre)
{
    choisitOffre(QStringLiteral("Thé vert Lumio"));
    auto* caseRib = c<QCheckBox>("CheckBoxRib");
    // Checking the box makes the RIB text black; clearing it makes the text gray. The loop checks
    // both directions in one pass.
    for (const bool coche : {true, false}) {
        caseRib->setChecked(coche);
        EXPECT_EQ(c<QTextEdit>("memorib")->palette().color(QPalette::Text),
                  coche ? QColor(Qt::black) : QColor(Qt::gray));
    }
    // Les cases enregistrées reviennent au prochain affichage de l'onglet.
    c<QCheckBox>("CheckBoxprix")->setChecked(true);
    c<QCheckBox>("CheckBox1")->setChecked(false);
    // RbButton8 stores the boxes as they are now; CheckBoxprix is then cleared without storing, so
    // TabSheet6Show must bring back the stored true.
    c<QPushButton>("RbButton8")->click();
    c<QCheckBox>("CheckBoxprix")->setChecked(false);
    onglet->TabSheet6Show();
    EXPECT_TRUE(c<QCheckBox>("CheckBoxprix")->isChecked());
    EXPECT_FALSE(c<QCheckBox>("CheckBox1")->isChecked());

    choisitOffre(QStringLiteral("Thé vert Lumio"));
    Table& fiches = f.tables().TableProduits;
    auto* timbre = c<QCheckBox>("CheckBox6");
    // Each click toggles the stamp on the current product record: 12.34 + 0.48 = 12.82, written to
    // PrixEuro and shown with "€". A second click takes the 0.48 back off.
    timbre->click();
    EXPECT_EQ(timbre->text(), QStringLiteral("Timbre ajouté"));
    EXPECT_EQ(texte("MemoPrix"), QStringLiteral("Montant du remboursement : 12,82 €"));
    EXPECT_DOUBLE_EQ(fiches.value(QStringLiteral("PrixEuro")).toDouble(), 12.82);
    timbre->click();
    EXPECT_EQ(timbre->text(), QStringLiteral("Ajoute timbre"));
    EXPECT_DOUBLE_EQ(fiches.value(QStringLiteral("PrixEuro")).toDouble(), 12.34);

    // Timbre ajouté puis une autre offre : son montant ne bouge pas, la case revient.
    timbre->click();
    // With the stamp on, another offer resets the box and its label for the new record (3.5). The
    // first record keeps 12.82, which is checked after moving the cursor back with locate.
    choisitOffre(QStringLiteral("Gel douche Écume"));
    EXPECT_FALSE(timbre->isChecked());
    EXPECT_EQ(timbre->text(), QStringLiteral("Ajoute timbre"));
    EXPECT_DOUBLE_EQ(fiches.value(QStringLiteral("PrixEuro")).toDouble(), 3.5);
    ASSERT_TRUE(fiches.locate(QStringLiteral("NomProduit"), QStringLiteral("Thé vert Lumio")));
    EXPECT_DOUBLE_EQ(fiches.value(QStringLiteral("PrixEuro")).toDouble(), 12.82);

    // Le texte libre et ses compteurs.
    c<QPlainTextEdit>("MemoTexteLibre")->setPlainText(QStringLiteral("un deux trois\nquatre "));
    EXPECT_EQ(c<QLabel>("Label45")->text(), QStringLiteral("3"));
    EXPECT_EQ(c<QLabel>("Label36")->text(), QStringLiteral("2"));
}

TEST_F(OngletCourriersTest, LettreDansLEditeurEtImpressionDirecteEnPdf)
{
    choisitOffre(QStringLiteral("Thé vert Lumio"));
    // Sans compte, l'éditeur ne s'ouvre pas.
    c<QPushButton>("BitBtn20")->setEnabled(true);
    c<QPushButton>("BitBtn20")->click();
    EXPECT_EQ(script.textes(), strings({"Vous devez sélectionner un compte !"}));

    choisitCompte(QStringLiteral("DUPONT Anne"));
    c<QCheckBox>("CheckBoxRib")->setChecked(true);
    c<QCheckBox>("CheckBoxcodebarre")->setChecked(false);
    c<QCheckBox>("CheckBoxprix")->setChecked(true);
    c<QCheckBox>("CheckBoxPiecesJointes")->setChecked(false);
    c<QPlainTextEdit>("MemoTexteLibre")->setPlainText(QStringLiteral("Le produit ne m'a pas convenu."));

    // L'éditeur montré : la lettre y est, le nom proposé aussi ; il se ferme sans enregistrer.
    script.oublieAppels();
    // Queued before the click, because the click does not return while the editor is open. The
    // timer fires inside that loop, queues a "no" for the save prompt and quits the editor.
    QTimer::singleShot(0, fenetres->Form5, [this] {
        EXPECT_TRUE(fenetres->Form5->isVisible());
        EXPECT_EQ(fenetres->Form5->windowTitle(), QStringLiteral("Editeur de courrier"));
        script.repond(false);
        fenetres->Form5->Quitter1Click();
    });
    c<QPushButton>("BitBtn20")->click();
    // The editor keeps its text after closing. The date shows Paris from account 1, and the
    // proposed name is product, initials and " .rtf".
    const QString lettre = fenetres->Form5->texte()->toPlainText();
    EXPECT_TRUE(lettre.contains(QStringLiteral("Paris le 14/12/2026")));
    EXPECT_EQ(fenetres->Form5->nomDialogue(), QStringLiteral("Thé vert Lumio DX .rtf"));

    // CTRL sur le bouton : impression directe dans un PDF, puis la lettre enregistrée.
    const QString pdf = folder.path(QStringLiteral("lettre.pdf"));
    // Replaces the printing step with a lambda that renders the document into a PDF file in the
    // test folder; pdftotext reads that file below.
    onglet->setImpressionDirecte([&](QTextDocument& document) {
        QPdfWriter sortie(pdf);
        document.print(&sortie);
        return true;
    });
    c<QPushButton>("BitBtn20")->setFocus();
    // Control pressed while the button has focus sets the direct-print flag. The following click
    // consumes it, as the check after the click shows.
    QTest::keyPress(c<QPushButton>("BitBtn20"), Qt::Key_Control);
    EXPECT_TRUE(onglet->impressionDirecteDemandee());
    script.oublieAppels();
    // Answers are consumed in the order they are queued: "yes" to the first prompt saves the
    // letter, "no" covers any later prompt on closing.
    script.repond(true);  // enregistrer le courrier
    script.repond(false); // pas une seconde fois à la fermeture
    c<QPushButton>("BitBtn20")->click();
    EXPECT_FALSE(onglet->impressionDirecteDemandee());
    EXPECT_FALSE(fenetres->Form5->isVisible());
    EXPECT_EQ(script.textes().value(0), QStringLiteral("Voulez-vous enregistrer le courrier?"));
    // The letter is saved under courriers/ in the app folder. The demand stores that relative
    // path, and the product's Reste drops from 3 to 2.
    EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("courriers/Thé vert Lumio DX .rtf"))));
    // La demande est enregistrée avec sa lettre, et la fiche compte une demande de moins.
    Table& rembours = f.tables().TableRembours3;
    ASSERT_TRUE(rembours.locate(QStringLiteral("NomRembours"), QStringLiteral("Thé vert Lumio DX")));
    EXPECT_EQ(rembours.text(QStringLiteral("NomFichierRTF")),
              QStringLiteral("courriers/Thé vert Lumio DX .rtf"));
    EXPECT_EQ(f.tables().TableProduits.text(QStringLiteral("Reste")), QStringLiteral("2"));

    QProcess texte;
    // -layout keeps the page's column positions, which the RIB column checks rely on; "-" sends
    // the text to standard output. The wait is capped at 20 s.
    texte.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texte.waitForFinished(20000));
    const QStringList lignes = QString::fromUtf8(texte.readAllStandardOutput()).split(u'\n');
    // Les blocs dans l'ordre de la lettre, seulement ceux des cases cochées.
    const QStringList reperes =
        strings({"Paris le 14/12/2026", "Veuillez me rembourser", "Thé vert Lumio", "Ainsi que les frais",
                 "MME DUPONT Anne", "Banque du Nord", "Guichet", "Montant du remboursement : 12,34",
                 "Le produit ne m'a pas convenu."});
    // Each marker is searched from the line of the previous match, so the markers must appear in
    // this order; two markers may share a line.
    qsizetype depuis = 0;
    for (const QString& repere : reperes) {
        const auto it = std::find_if(lignes.cbegin() + depuis, lignes.cend(),
                                     [&](const QString& l) { return l.contains(repere); });
        ASSERT_NE(it, lignes.cend()) << repere.toStdString();
        depuis = it - lignes.cbegin();
    }
    const QString tout = lignes.join(u'\n');
    EXPECT_FALSE(tout.contains(QStringLiteral("Code barre")));
    EXPECT_FALSE(tout.contains(QStringLiteral("Pièces jointes")));
    // Les numéros du compte sous leurs titres, aux colonnes d'un compte géré.
    const auto titre = std::find_if(lignes.cbegin(), lignes.cend(), [](const QString& l) {
        return l.contains(QStringLiteral("Numero compte"));
    });
    ASSERT_NE(titre, lignes.cend());
    const QString numeros = *(titre + 1);
    // The Etablissement header must start no later than the 30004 below it. The account number
    // must sit within three columns of its header.
    EXPECT_LT(titre->indexOf(QStringLiteral("Etablissement")), numeros.indexOf(QStringLiteral("30004")) + 1);
    EXPECT_LT(std::abs(titre->indexOf(QStringLiteral("Numero compte")) -
                       numeros.indexOf(QStringLiteral("12345678901"))),
              4);
}

TEST_F(OngletCourriersTest, MontantNulEtCompteOccasionnelSansOffre)
{
    // Un compte occasionnel peut se choisir avant toute offre.
    cliqueLigne(c<QListView>("DBLookupListBox5"), QStringLiteral("LEROY Léa"));
    // An occasional account needs no offer: the buttons come on and no warning is raised, unlike a
    // managed account chosen first.
    EXPECT_TRUE(actionsActives());
    EXPECT_TRUE(script.textes().isEmpty());

    choisitOffre(QStringLiteral("Gel douche Écume"));
    choisitCompte(QStringLiteral("DUPONT Anne"));
    c<QLineEdit>("DBEdit36")->setFocus();
    // Selecting all and typing "0" replaces the amount; Return commits it, so the block reads
    // "0,00" and the letter is then refused.
    c<QLineEdit>("DBEdit36")->selectAll();
    QTest::keyClicks(c<QLineEdit>("DBEdit36"), QStringLiteral("0"));
    QTest::keyClick(c<QLineEdit>("DBEdit36"), Qt::Key_Return);
    EXPECT_EQ(texte("MemoPrix"), QStringLiteral("Montant du remboursement : 0,00"));
    c<QPushButton>("BitBtn20")->click();
    EXPECT_EQ(script.textes().last(),
              QStringLiteral("Vous devez renseigner le montant du remboursement prévu !"));
    EXPECT_FALSE(fenetres->Form5->isVisible());
}

TEST_F(OngletCourriersTest, ComptesDejaUtilisesEntreParentheses)
{
    Table& rembours = f.tables().TableRembours3;
    if (!rembours.isOpen())
        rembours.open();
    // The stored name differs in case from "Thé vert Lumio DX", yet DUPONT Anne is expected in
    // parentheses, so the match ignores case.
    ajouteEnregistrement(rembours, {{QStringLiteral("NomRembours"), QStringLiteral("thé vert lumio DX")},
                                    {QStringLiteral("NomProduit"), QStringLiteral("Thé vert Lumio")}});
    choisitOffre(QStringLiteral("Thé vert Lumio"));
    auto* liste = c<QListWidget>("ListBoxcomptes");
    QStringList entrees;
    for (int i = 0; i < liste->count(); ++i)
        entrees << liste->item(i)->text();
    EXPECT_EQ(entrees, strings({"(DUPONT Anne)", "MARTIN Paul"}));
    // The entry is picked by its text with the parentheses, and it still fills the blocks from the
    // same account.
    choisitCompte(QStringLiteral("(DUPONT Anne)"));
    EXPECT_EQ(texte("MemoAdresse").section(u'\n', 0, 0), QStringLiteral("MME DUPONT Anne"));

    // La liste simple des comptes, sans marques.
    c<QCheckBox>("RbCheckBox1")->click();
    EXPECT_TRUE(c<QListView>("DBLookupListBox7")->isVisible());
    cliqueLigne(c<QListView>("DBLookupListBox7"), QStringLiteral("MARTIN Paul"));
    EXPECT_EQ(texte("MemoAdresse").section(u'\n', 0, 0), QStringLiteral("M MARTIN Paul"));
}

TEST_F(OngletCourriersTest, LancerGMISeulementPourUneSOREtDirectementAvecCtrl)
{
    auto* gmi = c<QPushButton>("BoutonGMi");
    choisitOffre(QStringLiteral("Thé vert Lumio"));
    // The GMI button stays off for the ODR offer and turns on only for the SOR one.
    EXPECT_FALSE(gmi->isEnabled());
    choisitOffre(QStringLiteral("Gel douche Écume"));
    EXPECT_TRUE(gmi->isEnabled());
    choisitCompte(QStringLiteral("DUPONT Anne"));

    // CTRL tenu sur le bouton : le texte est généré sans montrer la fenêtre, et remplace le
    // précédent à chaque fois.
    QStringList textes;
    // Two runs with Control held. Each must leave the product name exactly once in the text, which
    // shows that the second run replaced the first text rather than appending to it.
    for (int fois = 0; fois < 2; ++fois) {
        gmi->setFocus();
        QTest::keyPress(gmi, Qt::Key_Control);
        EXPECT_TRUE(onglet->generationDirecteDemandee());
        gmi->click();
        EXPECT_FALSE(onglet->generationDirecteDemandee());
        EXPECT_FALSE(fenetres->FormGMI->isVisible());
        textes << texte("MemoTexteLibre");
        EXPECT_TRUE(textes.last().contains(QStringLiteral("Gel douche Écume"))) << fois;
        // The wording comes from the record: Rayon "rayon hygiène" gives "votre produit de
        // hygiène", and Offre2 supplies "10 lignes maximum".
        EXPECT_TRUE(textes.last().contains(QStringLiteral("votre produit de hygiène"))) << fois;
        EXPECT_TRUE(textes.last().contains(QStringLiteral("10 lignes maximum"))) << fois;
        EXPECT_EQ(textes.last().count(QStringLiteral("Gel douche Écume")), 1) << fois;
    }
    EXPECT_NE(c<QLabel>("Label45")->text(), QStringLiteral("0"));

    // Sans CTRL, la fenêtre s'ouvre ; l'annuler laisse le texte.
    QTimer::singleShot(0, fenetres->FormGMI, [this] {
        EXPECT_TRUE(fenetres->FormGMI->isVisible());
        fenetres->FormGMI->reject();
    });
    gmi->click();
    EXPECT_EQ(texte("MemoTexteLibre"), textes.last());
}

TEST_F(OngletCourriersTest, EnveloppeEditeeOuImprimeeAvecLesBlocsDeLOnglet)
{
    choisitOffre(QStringLiteral("Thé vert Lumio"));
    choisitCompte(QStringLiteral("DUPONT Anne"));
    // With CheckBox1 checked, RbButton4 shows the envelope editor; the timer reads its text and
    // rejects it so the click returns.
    c<QCheckBox>("CheckBox1")->setChecked(true);
    TForm17* enveloppe = fenetres->Form17;

    // « Editer enveloppe » : l'éditeur montré avec l'expéditeur puis l'adresse de l'offre.
    QString texteMontre;
    QTimer::singleShot(0, enveloppe, [&] {
        texteMontre = enveloppe->texte()->toPlainText();
        enveloppe->reject();
    });
    c<QPushButton>("RbButton4")->click();
    EXPECT_TRUE(texteMontre.startsWith(QStringLiteral("Exp: MME DUPONT Anne\n3 rue des Lilas")));
    EXPECT_TRUE(texteMontre.contains(QStringLiteral("Offre Thé Lumio\nCEDEX 3021\n13766 Rousset Cedex")));

    // «  Imprimer enveloppe » : sans dialogue, sur l'imprimante de l'état.
    const QString chemin = folder.path(QStringLiteral("enveloppe.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(chemin);
    // The envelope prints to a high-resolution PDF printer. The pointer is reset right after the
    // click so the window no longer refers to this local printer.
    enveloppe->setImprimanteEtat(&pdf);
    c<QCheckBox>("CheckBox1")->setChecked(false);
    c<QPushButton>("BitBtn23")->click();
    enveloppe->setImprimanteEtat(nullptr);
    const QString imprime = lignesPdf(chemin).join(u'\n');
    EXPECT_TRUE(imprime.contains(QStringLiteral("13766 Rousset Cedex")));
    // With CheckBox1 cleared, the printed envelope carries the offer address but no account name,
    // and no window stays open.
    EXPECT_FALSE(imprime.contains(QStringLiteral("DUPONT")));
    EXPECT_FALSE(enveloppe->isVisible());
}

// «  Enregistrer remboursement » : ses refus, une demande nouvelle puis la même remplacée ou
// gardée, et la fiche décomptée.
TEST_F(OngletCourriersTest, EnregistrerUneDemandeSansLettre)
{
    Table& fiches = f.tables().TableProduits;
    Table& rembours = f.tables().TableRembours3;
    auto* bouton = c<QPushButton>("BitBtn31");
    // Reads the demands through a separate Table on the same file, so it sees what was written to
    // disk rather than the shared table's cursor. Each row becomes six '|'-joined fields.
    const auto demandes = [&] {
        Table t(rembours.filePath());
        t.open();
        QStringList noms;
        for (t.first(); !t.eof(); t.next())
            noms << t.text(QStringLiteral("NomRembours")) + u'|' + t.text(QStringLiteral("Nom")) + u'|' +
                        t.text(QStringLiteral("TyOffre")) + u'|' + t.text(QStringLiteral("MontantPrevu")) +
                        u'|' + t.text(QStringLiteral("DateEnvoi")) + u'|' +
                        t.text(QStringLiteral("Initiales"));
        return noms;
    };
    const auto traces = [&] {
        // Counts the records in Memoire, also read afresh from its file; one record is expected
        // per new demand, none for a replacement.
        Table t(f.tables().Memoire.filePath());
        t.open();
        return t.recordCount();
    };

    // Un compte occasionnel n'enregistre rien.
    choisitOffre(QStringLiteral("Gel douche Écume"));
    cliqueLigne(c<QListView>("DBLookupListBox5"), QStringLiteral("LEROY Léa"));
    EXPECT_TRUE(bouton->isEnabled());
    bouton->click();
    // The button is enabled for an occasional account, but its handler refuses and writes nothing.
    EXPECT_EQ(script.textes(), strings({"Pas d'enregistrement pour les comptes occasionnels !"}));

    // Une fiche sans pièce jointe ne s'enregistre pas.
    choisitCompte(QStringLiteral("DUPONT Anne"));
    script.oublieAppels();
    bouton->click();
    // The SOR record has no attached piece, so saving is refused and the demand table stays empty.
    EXPECT_EQ(script.textes(), strings({"Enregistrement impossible !"}));
    EXPECT_TRUE(demandes().isEmpty());

    // Une demande nouvelle : la fiche sans type devient une SOR, son reste baisse d'un.
    choisitOffre(QStringLiteral("Thé vert Lumio"));
    ASSERT_TRUE(fiches.locate(QStringLiteral("NomProduit"), QStringLiteral("Thé vert Lumio")));
    fiches.edit();
    // TyOffre is blanked to check that a new demand stores the type as SOR and writes SOR back to
    // the product record.
    fiches.setValue(QStringLiteral("TyOffre"), QString());
    fiches.post();
    choisitCompte(QStringLiteral("DUPONT Anne"));
    script.oublieAppels();
    bouton->click();
    EXPECT_TRUE(script.textes().isEmpty());
    EXPECT_EQ(demandes(), strings({"Thé vert Lumio DX|DUPONT Anne|SOR|12,34|14/12/2026|DX"}));
    EXPECT_EQ(traces(), 1);
    EXPECT_EQ(fiches.text(QStringLiteral("TyOffre")), QStringLiteral("SOR"));
    EXPECT_EQ(fiches.text(QStringLiteral("Reste")), QStringLiteral("2"));
    // Le compte utilisé passe entre parenthèses.
    EXPECT_EQ(c<QListWidget>("ListBoxcomptes")->item(0)->text(), QStringLiteral("(DUPONT Anne)"));

    // La même demande : non, rien ne change ; oui, elle est remplacée, la fiche garde son reste.
    choisitCompte(QStringLiteral("(DUPONT Anne)"));
    // "No" keeps the demand at 12,34. "Yes", after the amount is typed as 15,50, replaces it in
    // place: still one demand, one Memoire record, and Reste still 2.
    for (const bool remplace : {false, true}) {
        script.oublieAppels();
        script.repond(remplace);
        if (remplace) {
            c<QLineEdit>("DBEdit36")->setFocus();
            c<QLineEdit>("DBEdit36")->selectAll();
            QTest::keyClicks(c<QLineEdit>("DBEdit36"), QStringLiteral("15,50"));
            QTest::keyClick(c<QLineEdit>("DBEdit36"), Qt::Key_Return);
        }
        bouton->click();
        EXPECT_EQ(script.textes(), strings({"Ce remboursement existe déjà ! Voulez-vous le remplacer ?"}));
        EXPECT_EQ(demandes(), strings({remplace ? "Thé vert Lumio DX|DUPONT Anne|SOR|15,50|14/12/2026|DX"
                                                : "Thé vert Lumio DX|DUPONT Anne|SOR|12,34|14/12/2026|DX"}));
        EXPECT_EQ(traces(), 1);
        EXPECT_EQ(fiches.text(QStringLiteral("Reste")), QStringLiteral("2"));
    }

    // Un autre compte : une seconde demande ; au reste épuisé, l'archivage est proposé.
    fiches.edit();
    // Reste is set to 1, so the next new demand brings it to 0 and triggers the archiving prompt.
    // Answering "no" keeps the product record.
    fiches.setValue(QStringLiteral("Reste"), 1);
    fiches.post();
    choisitCompte(QStringLiteral("MARTIN Paul"));
    script.oublieAppels();
    script.repond(false);
    bouton->click();
    EXPECT_EQ(script.textes(),
              strings({"Reste vide, supprimer la fiche produit après l'impression de l'enveloppe ?"}));
    EXPECT_EQ(demandes().size(), 2);
    EXPECT_EQ(fiches.text(QStringLiteral("Reste")), QStringLiteral("0"));
    EXPECT_TRUE(fiches.locate(QStringLiteral("NomProduit"), QStringLiteral("Thé vert Lumio")));
}

// La lettre montrée puis enregistrée en la fermant : la demande porte le nom de son fichier ;
// fermée sans l'enregistrer, rien n'est écrit.
TEST_F(OngletCourriersTest, LaLettreEnregistreeDepuisLEditeurEnregistreLaDemande)
{
    choisitOffre(QStringLiteral("Thé vert Lumio"));
    choisitCompte(QStringLiteral("MARTIN Paul"));
    for (const bool enregistre : {false, true}) {
        // The timer answers the save prompt with the loop value and quits the editor that the
        // click below keeps open.
        QTimer::singleShot(0, fenetres->Form5, [this, enregistre] {
            script.repond(enregistre);
            fenetres->Form5->Quitter1Click();
        });
        c<QPushButton>("BitBtn20")->click();
        Table t(f.tables().TableRembours3.filePath());
        t.open();
        // The table is reopened from its file after each close: "no" leaves it empty, "yes" writes
        // one demand named after MARTIN Paul's "MX" initials.
        EXPECT_EQ(t.recordCount(), enregistre ? 1 : 0);
        if (enregistre) {
            EXPECT_EQ(t.text(QStringLiteral("NomFichierRTF")),
                      QStringLiteral("courriers/Thé vert Lumio MX .rtf"));
        }
    }
}

} // namespace
