/*
 * Drives the main window TForm1 and its alert dialog TForm2 through their widgets and checks the
 * files the clicks leave behind: day alert files, tagalerte.txt, params/alerteauto.txt and the
 * Vigilo autostart entry. The fixture fixes the clock, points XDG_CONFIG_HOME at a temporary
 * directory, writes a Kalvo.ini whose home address is the root of a ProcessusHejmo, and records
 * every dialog through DialoguesScript. The window is created lazily on first use, after all of
 * this is in place. Launches of Relevo are observed through a witness program placed in the
 * application folder.
 */
#include "common/Horloge.h"
#include "connect/ProcessusHejmo.h"
#include "main/alerts/TForm2.h"
#include "main/app/FenetresSecondaires.h"
#include "main/app/TForm1.h"
#include "main/capture/OngletWeb.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/ProgrammeTemoin.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Le dossier autostart des tests est celui d'un $XDG_CONFIG_HOME temporaire, posé avant la fenêtre.
struct ConfigTemporaire
{
    // Set in the body, once dossier exists, and restored by the destructor, so each test gets an
    // autostart directory of its own.
    ConfigTemporaire()
        : precedent(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", dossier.path().toUtf8());
    }
    ~ConfigTemporaire() { qputenv("XDG_CONFIG_HOME", precedent); }
    QString entree() const { return dossier.filePath(QStringLiteral("autostart/Vigilo.desktop")); }
    QTemporaryDir dossier;
    QByteArray precedent;
};

// Member order matters: config comes first, so the environment is redirected before anything else,
// and f last, so the window is destroyed before the process, folder and environment it uses.
class FenetresAlertes : public ::testing::Test
{
protected:
    FenetresAlertes()
    {
        // 03/01/2026 is also the default date the alert dialog must show.
        Horloge::fixe(QDateTime(QDate(2026, 1, 3), QTime(9, 0)));
        ecrit(folder.path(QStringLiteral("params/Kalvo.ini")),
              "[home]\naddress=" + hejmo.racine().toUtf8() + "\n");
    }
    ~FenetresAlertes() override { Horloge::libere(); }

    TForm1& kalvo()
    {
        // Created on the first call only; demarre must succeed for the rest of the test to mean
        // anything.
        if (!f) {
            f = std::make_unique<TForm1>();
            f->show();
            EXPECT_TRUE(f->demarre());
        }
        return *f;
    }
    void ouvreOnglet(const char* nom)
    {
        kalvo()
            .findChild<QTabWidget*>(QStringLiteral("PageControl1"))
            ->setCurrentWidget(kalvo().findChild<QWidget*>(QLatin1String(nom)));
    }
    template <typename T> T* controle(const char* nom) { return ::controle<T>(&kalvo(), nom); }
    // « Alerte Produit » ouvre la fenêtre, que `saisie` remplit pendant qu'elle est montrée.
    void alerte(const std::function<void(TForm2&)>& saisie)
    {
        TForm2& form2 = *kalvo().fenetres().Form2;
        // The zero-delay timer fires once the dialog's own event loop runs, while the click below
        // is still blocked showing it; capturing by reference holds because the click returns only
        // after saisie has closed the dialog.
        QTimer::singleShot(0, &form2, [&] { saisie(form2); });
        controle<QPushButton>("BoutonAlerte")->click();
        EXPECT_FALSE(form2.isVisible());
    }

    ConfigTemporaire config;
    TestAppFolder folder;
    ProcessusHejmo hejmo{{QStringLiteral("--version"), QStringLiteral("999999")}};
    DialoguesScript script;
    std::unique_ptr<TForm1> f;
};

TEST_F(FenetresAlertes, AlerteProduitDeLaFicheCouranteEcriteAuJourDeLAlerte)
{
    // Added straight to the product table so the Alerte Produit button has a current record to
    // prefill from.
    ajouteEnregistrement(kalvo().tables().TableProduits, {{Champs::NomProduit, QStringLiteral("Café moulu")},
                                                          {Champs::Enseigne, QStringLiteral("Auchan")}});
    ouvreOnglet("TabSheet2");
    ASSERT_TRUE(controle<QPushButton>("BoutonAlerte")->isEnabled());
    // Builds a saisie that checks the prefill from the current record and today, sets the limit
    // date and lead days, checks the preview label and confirms with OK.
    const auto valide = [](const QDate& date, const char* jours, const QString& message) {
        return [=](TForm2& form2) {
            EXPECT_EQ(form2.findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(),
                      QStringLiteral("Café moulu"));
            EXPECT_EQ(form2.findChild<QLineEdit*>(QStringLiteral("Edit3"))->text(), QStringLiteral("Auchan"));
            EXPECT_EQ(form2.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(),
                      QDate(2026, 1, 3));
            form2.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(date);
            form2.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentText(QLatin1String(jours));
            EXPECT_EQ(form2.findChild<QLabel*>(QStringLiteral("Label5"))->text(), message);
            form2.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        };
    };
    // Limit 10/01/2026 with 3 days writes into 07012026.txt; with 0 days the alert falls on the
    // limit day itself, 10012026.txt, in the "Aujourd'hui" form; the two 3-day alerts are both
    // kept, in order.
    alerte(valide(QDate(2026, 1, 10), "3", QStringLiteral("Dans 3 jour(s) à Auchan")));
    alerte(valide(QDate(2026, 1, 10), "0", QStringLiteral("Aujourd'hui 10/01/2026 à Auchan")));
    alerte(valide(QDate(2026, 1, 10), "3", QStringLiteral("Dans 3 jour(s) à Auchan")));
    EXPECT_EQ(contenu(folder.path(QStringLiteral("07012026.txt"))),
              QByteArray("Dans 3 jour(s) \xe0 Auchan\r\nCaf\xe9 moulu\r\nDans 3 jour(s) \xe0 "
                         "Auchan\r\nCaf\xe9 moulu\r\n"));
    EXPECT_EQ(contenu(folder.path(QStringLiteral("10012026.txt"))),
              QByteArray("Aujourd'hui 10/01/2026 \xe0 Auchan\r\nCaf\xe9 moulu\r\n"));

    // Un nombre de jours qui n'en est pas un n'écrit rien ; « Annuler » non plus.
    alerte([](TForm2& form2) {
        form2.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("trois"));
        form2.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        // The invalid count leaves the dialog open after OK; only Cancel closes it.
        EXPECT_TRUE(form2.isVisible());
        form2.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    });
    // The rejected text is quoted back in the error recorded by the dialog script.
    EXPECT_EQ(script.textes().last(), QStringLiteral("'trois' n'est pas une valeur entière correcte"));
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("????????.txt")}).size(), 2);
}

TEST_F(FenetresAlertes, VigiloAuDemarrageDeKalvoEtDeLaSession)
{
    ouvreOnglet("TabSheet3");
    // Starting the window already created the flag as oui, matching the checked box; one click
    // rewrites it at once.
    EXPECT_EQ(contenu(folder.path(QStringLiteral("tagalerte.txt"))), QByteArray("oui\r\n"));
    auto* caseVigilo = controle<QCheckBox>("CheckBox2");
    EXPECT_TRUE(caseVigilo->isChecked());
    caseVigilo->click();
    EXPECT_EQ(contenu(folder.path(QStringLiteral("tagalerte.txt"))), QByteArray("non\r\n"));

    auto* ajouter = controle<QPushButton>("BitBtn9");
    auto* supprimer = controle<QPushButton>("BitBtn19");
    // Only one of add and remove is shown at a time, following whether the autostart entry exists.
    EXPECT_TRUE(ajouter->isVisible() && ajouter->isEnabled());
    EXPECT_FALSE(supprimer->isVisible());
    ajouter->click();
    EXPECT_TRUE(QFile::exists(config.entree()));
    // The entry's Path is the application folder, so Vigilo runs there at session start.
    EXPECT_TRUE(contenu(config.entree()).contains(QByteArray("\nPath=" + folder.path().toUtf8() + "\n")));
    EXPECT_FALSE(ajouter->isVisible());
    EXPECT_TRUE(supprimer->isVisible() && supprimer->isEnabled());
    supprimer->click();
    EXPECT_FALSE(QFile::exists(config.entree()));
    EXPECT_TRUE(ajouter->isVisible() && ajouter->isEnabled());
    EXPECT_FALSE(supprimer->isVisible());
}

// L'alerte automatique, réglée sur le panneau, suit la fiche enregistrée à la main.
TEST_F(FenetresAlertes, AlerteAutomatiqueALaFicheManuelle)
{
    ouvreOnglet("TabSheet3");
    // The day count is set before the box is checked; checking writes both values.
    controle<QSpinBox>("SpinBoxAlerteAuto")->setValue(5);
    controle<QCheckBox>("CheckBoxAlerteAuto")->click();
    EXPECT_EQ(contenu(folder.path(QStringLiteral("params/alerteauto.txt"))), QByteArray("oui\r\n5\r\n"));
    ouvreOnglet("TabSheet2");
    auto* manuelle = controle<QPushButton>("BitBtn45");
    manuelle->click();
    // Emitting editingFinished commits each typed value the way leaving the box would, since
    // keyClicks alone does not end editing.
    for (const auto& [nom, texte] :
         {std::pair{"DBEditDateLimite", "01/02/2026"}, std::pair{"DBEditEnseigne", "Lidl"}}) {
        auto* boite = controle<QLineEdit>(nom);
        boite->selectAll();
        QTest::keyClicks(boite, QLatin1String(texte));
        emit boite->editingFinished();
    }
    // The second click ends the manual entry; 5 days before 01/02/2026 is 27/01/2026, hence
    // 27012026.txt.
    manuelle->click();
    qWarning() << "DBG" << manuelle->text() << kalvo().tables().TableProduits.value(Champs::DateLimite)
               << kalvo().tables().TableProduits.text(Champs::NomProduit)
               << QDir(folder.path()).entryList(QDir::Files) << script.textes();
    EXPECT_EQ(contenu(folder.path(QStringLiteral("27012026.txt"))),
              QByteArray("Dans 5 jour(s) \xe0 Lidl\r\nXXXX\r\n"));
}

TEST_F(FenetresAlertes, InstallerMiseAJourLanceRelevoPuisFermeSansQuestion)
{
    // Sans Relevo, Kalvo reste ouvert et le dit.
    ouvreOnglet("TabSheet3");
    // No Relevo in the folder yet, so the launch fails and the window stays open.
    controle<QPushButton>("RbButton45")->click();
    EXPECT_TRUE(kalvo().isVisible());
    EXPECT_EQ(script.textes().last(),
              QStringLiteral("Le programme de mise à jour Relevo n'a pu être lancé."));

    ASSERT_TRUE(poseTemoin(folder.path(), QStringLiteral("Relevo")));
    // Clears the recorded dialogs so the checks below see only the second click.
    script.oublieAppels();
    controle<QPushButton>("RbButton45")->click();
    // With the witness present the window closes without asking anything, and Relevo is recorded
    // as started in the folder with no argument.
    EXPECT_FALSE(kalvo().isVisible());
    EXPECT_TRUE(script.appels().isEmpty());
    EXPECT_EQ(lancementTemoin(folder.path(), QStringLiteral("Relevo")), folder.path() + QStringLiteral("|0"));
}

// Le serveur annonce une version plus récente ; « Oui » installe la mise à jour.
TEST_F(FenetresAlertes, NouvelleVersionAccepteeLanceRelevo)
{
    ASSERT_TRUE(poseTemoin(folder.path(), QStringLiteral("Relevo")));
    // Pre-answers yes to the next question, which the version check asks when the server reports a
    // newer version.
    script.repond(true);
    kalvo().ongletWeb()->Verifieversion();
    EXPECT_EQ(script.appels().first().texte,
              QStringLiteral("Une nouvelle version de Kalvo est disponible, voulez-vous l'installer ?"));
    EXPECT_EQ(lancementTemoin(folder.path(), QStringLiteral("Relevo")), folder.path() + QStringLiteral("|0"));
    EXPECT_FALSE(kalvo().isVisible());
}

} // namespace
