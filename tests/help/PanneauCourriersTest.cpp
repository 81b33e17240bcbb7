/*
 * Exercises the letters panel through its buttons. The scan button opens TForm20 with the current
 * request's name, and the tracking button copies the number and opens the configured tracking
 * page. Two more buttons let the user pick a scan or a saved letter. The fixture swaps the system
 * opener for a recorder, opens the tables in a test folder and scripts every dialog, so no real
 * browser or file picker is reached.
 */
#include "main/help/PanneauCourriers.h"

#include "main/capture/OuvertureSysteme.h"
#include "main/help/TForm20.h"
#include "main/letters/TForm5.h"
#include "main/shell/CatalogueTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class PanneauCourriersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each URL the panel asks the system to open lands in ouvertes; the previous opener is
        // kept and put back in TearDown so later tests get it again.
        precedente = Capture::remplaceOuvertureSysteme([this](const QString& a) { ouvertes << a; });
        tables = ouvreTables(folder);
        panneau = std::make_unique<PanneauCourriers>(*tables, folder.path());
        panneau->lieFenetres(&form20, &form5);
    }
    void TearDown() override { Capture::remplaceOuvertureSysteme(precedente); }

    // Clique `bouton`, qui ouvre `fenetre` en modal ; `pendant` la regarde, puis elle est fermée.
    static void clicModal(const char* bouton, QWidget* dans, QDialog& fenetre,
                          const std::function<void()>& pendant)
    {
        // The zero-delay timer runs inside the modal loop that the click starts: it records that
        // the window is showing, runs the checks, then rejects the window so click returns. If the
        // click opens no modal loop, the timer has not fired by the check below and vue stays
        // false.
        bool vue = false;
        QTimer::singleShot(0, [&] {
            vue = fenetre.isVisible();
            pendant();
            fenetre.reject();
        });
        controle<QPushButton>(dans, bouton)->click();
        EXPECT_TRUE(vue) << bouton;
    }

    TestAppFolder folder;
    DialoguesScript script;
    QStringList ouvertes;
    std::function<void(const QString&)> precedente;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
    // The forms and tables are declared before panneau, which is given all of them, so panneau is
    // destroyed first.
    TForm20 form20;
    TForm5 form5;
    std::unique_ptr<PanneauCourriers> panneau;
};

TEST_F(PanneauCourriersTest, NomDuScanCeluiDeLaDemandeCouranteOuScandefaut)
{
    EXPECT_EQ(controle<QPushButton>(panneau.get(), "BitBtn13")->text(),
              QStringLiteral("Numérisation des courriers"));
    // With no record in TableRembours3 the scan name falls back to scandefaut; once a record is
    // added, its NomRembours is used instead.
    clicModal("BitBtn13", panneau.get(), form20,
              [&] { EXPECT_EQ(form20.nomScan(), QStringLiteral("scandefaut")); });
    ajouteEnregistrement(tables->TableRembours3, {{Champs::NomRembours, QStringLiteral("DJ-CAFE-12")}});
    clicModal("BitBtn13", panneau.get(), form20,
              [&] { EXPECT_EQ(form20.nomScan(), QStringLiteral("DJ-CAFE-12")); });
    // Neither click shows any scripted dialog.
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(PanneauCourriersTest, VoirSuiviCopieLeNumeroEtOuvreLaPageDeSuivi)
{
    ecrit(folder.path(QStringLiteral("params/Kalvo.ini")), "[tracking]\naddress=http://127.0.0.1:9/\n");
    auto* suivi = controle<QLineEdit>(panneau.get(), "EditSuivi");
    EXPECT_EQ(suivi->text(), QStringLiteral("1L"));
    EXPECT_EQ(suivi->maxLength(), 13);
    EXPECT_EQ(suivi->toolTip(),
              QStringLiteral("Entrez un numéro de suivi valide, il se copiera dans le presse-papier "
                             "et sera disponible par 'coller'"));
    const struct
    {
        const char* numero;
    } cas[] = {{"1L06012345678"}, {""}};
    // Both a full 13-character number and an empty field are copied as typed and open the
    // [tracking] address followed by csuivi/; each case leaves the field reset to 1L060.
    for (const auto& c : cas) {
        // Cleared per case so each check sees only that click's opening.
        ouvertes.clear();
        suivi->setText(QLatin1String(c.numero));
        controle<QPushButton>(panneau.get(), "BitBtn14")->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QLatin1String(c.numero));
        EXPECT_EQ(ouvertes, QStringList{QStringLiteral("http://127.0.0.1:9/csuivi/")});
        EXPECT_EQ(suivi->text(), QStringLiteral("1L060"));
    }
}

TEST_F(PanneauCourriersTest, VoirCourriersScannesEtCourriersEnregistres)
{
    const QString scan = folder.path(QStringLiteral("scans/DJ-CAFE-12.jpg"));
    ecrit(scan, "jpeg");
    script.choisit(scan);
    controle<QPushButton>(panneau.get(), "BitBtn40")->click();
    // The chosen scan is opened through the system opener as a file URL.
    EXPECT_EQ(ouvertes, QStringList{QUrl::fromLocalFile(scan).toString()});

    const QString lettre = folder.path(QStringLiteral("courriers/DJ-CAFE-12.rtf"));
    ecrit(lettre, "{\\rtf1\\ansi Madame, Monsieur, veuillez trouver ci-joint ma demande.\\par}");
    script.choisit(lettre);
    clicModal("BitBtn24", panneau.get(), form5, [&] {
        EXPECT_TRUE(
            form5.findChild<QTextEdit*>()->toPlainText().contains(QStringLiteral("veuillez trouver")));
        // L'éditeur qu'on ferme propose d'enregistrer.
        script.repond(false);
    });
    // Renoncer ne fait rien.
    script.choisit(QString());
    controle<QPushButton>(panneau.get(), "BitBtn24")->click();
    EXPECT_FALSE(form5.isVisible());

    // Calls 0 and 1 are the scan and letter open dialogs with their folders and filters, and call
    // 3 is the cancelled open dialog.
    ASSERT_EQ(script.appels().size(), 4);
    EXPECT_EQ(script.appels().at(0).dossier, folder.path(QStringLiteral("scans")));
    EXPECT_EQ(script.appels().at(0).filtre, QStringLiteral("fichiers jpg|*.jpg"));
    EXPECT_EQ(script.appels().at(1).dossier, folder.path(QStringLiteral("courriers")));
    EXPECT_EQ(script.appels().at(1).filtre, QStringLiteral("Fichiers RTF|*.rtf"));
    EXPECT_EQ(script.appels().at(3).genre, DialoguesScript::Genre::Ouvrir);
}

} // namespace
