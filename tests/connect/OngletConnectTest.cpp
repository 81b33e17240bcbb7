/*
 * Drives the Connect tab against a real home server started by ProcessusHejmo, with one or two
 * members. Each member owns a temporary application folder, a window, a tab widget and two status
 * labels. Membre writes the settings with ecritReglagesMembre, builds OngletConnect, and loads the
 * pseudo, department and email before any test step. Controls are found by object name through
 * c(), so the tests click and type as a user would, and attendQue waits for network results.
 * DialoguesScript collects dialog calls, read back through appels(), and Horloge fixes the time
 * printed in front of messages.
 */
#include "main/connect/OngletConnect.h"

#include "ProcessusHejmo.h"
#include "ReglagesMembre.h"
#include "common/Horloge.h"
#include "common/SettingsFile.h"
#include "support/AttenteBoucle.h"
#include "support/DialoguesScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Un membre : son dossier d'application, ses pages de l'onglet Connect et sa barre d'état.
struct Membre
{
    // The settings are written first so that the three Charge calls below find the pseudo,
    // department and email files.
    Membre(const QString& racine, quint16 port, quint16 portPairs, const QStringList& identite)
    {
        ecritReglagesMembre(dossier.path(), racine, port, portPairs, identite);
        pages = new QTabWidget(&fenetre);
        pages->addTab(new QWidget, QStringLiteral("Email"));
        for (auto*& l : statut)
            l = new QLabel(&fenetre);
        // The lambda hands out statut[n] for n of 0 or 1. It captures this, so the Membre must
        // outlive onglet.
        onglet = std::make_unique<OngletConnect>(dossier.path(), pages, &fenetre, nullptr,
                                                 [this](int n) { return statut[n]; });
        onglet->ChargePseudo();
        onglet->ChargeDept();
        onglet->ChargeMail();
    }
    // Looks up a child of fenetre by object name; the default type QWidget is enough for
    // visibility and geometry checks.
    template <class W = QWidget> W* c(const char* nom) { return fenetre.findChild<W*>(QLatin1String(nom)); }
    QStringList liste()
    {
        QStringList l;
        for (int i = 0; i < c<QListWidget>("ListBox5")->count(); ++i)
            l << c<QListWidget>("ListBox5")->item(i)->text();
        return l;
    }
    QString etat() { return c<QLineEdit>("Editmessage")->text(); }
    void connecte() { c<QPushButton>("RbButton49")->click(); }
    // Switches to the message page, selects the last row starting with the pseudo and a space (so
    // "bob" would not match "bobby"), waits up to 10 s for "Connecté avec <pseudo>" in the first
    // status label, then types the text and presses send.
    void ecritA(const QString& pseudo, const QString& texte)
    {
        pages->setCurrentWidget(c("TabSheetMessage"));
        const QStringList l = liste();
        int rang = -1;
        for (int i = 0; i < l.size(); ++i)
            if (l.at(i).startsWith(pseudo + u' '))
                rang = i;
        ASSERT_GE(rang, 0) << pseudo.toStdString();
        onglet->ListBox5Click(rang);
        ASSERT_TRUE(
            attendQue([&] { return statut[0]->text() == QStringLiteral("Connecté avec ") + pseudo; }, 10000))
            << statut[0]->text().toStdString();
        c<QLineEdit>("Edit23")->setText(texte);
        c<QPushButton>("BoutonEnvoi")->click();
    }
    QString recus() { return c<QPlainTextEdit>("RichEdit4")->toPlainText(); }

    QTemporaryDir dossier;
    QWidget fenetre;
    QTabWidget* pages = nullptr;
    QLabel* statut[2] = {};
    // Declared last so it is destroyed first, before the labels and the window that the tab and
    // the lambda refer to.
    std::unique_ptr<OngletConnect> onglet;
};

// Deux membres et le vrai serveur maison sur 127.0.0.1, chacun avec son port de discussion.
TEST(OngletConnect, DeuxMembresSeVoientEtSEcrivent)
{
    DialoguesScript script;
    ProcessusHejmo hejmo;
    // The two ports are crossed below: alice listens on pa and writes to pb, and bob does the
    // reverse, so each reaches the other's listener.
    const quint16 pa = portLibre();
    const quint16 pb = portLibre();
    Membre alice(hejmo.racine(), pa, pb,
                 {QStringLiteral("alice"), QStringLiteral("75"), QStringLiteral("a@x.fr")});
    Membre bob(hejmo.racine(), pb, pa, {QStringLiteral("bob"), QStringLiteral("7")});

    // After alice's first connect she is the only one registered, and the disconnect button
    // RbButton50 takes the place of RbButton49.
    alice.connecte();
    EXPECT_EQ(alice.etat(), QStringLiteral("Il y a 1 connecté."));
    EXPECT_TRUE(alice.c("RbButton50")->isVisibleTo(&alice.fenetre));
    EXPECT_FALSE(alice.c("RbButton49")->isVisibleTo(&alice.fenetre));
    bob.connecte();
    EXPECT_EQ(bob.etat(), QStringLiteral("Il y a 2 connectés."));
    EXPECT_EQ(bob.statut[0]->text(), QStringLiteral("Il y a 2 connectés."));
    // click() still fires on the now hidden connect button, and this second click is what brings
    // bob into alice's list below.
    alice.connecte();
    // Bob's department "7" is shown as "07", and his missing email as "no mail".
    const QStringList attendus{QStringLiteral("alice 75 a@x.fr"), QStringLiteral("bob 07 no mail")};
    EXPECT_EQ(alice.liste(), attendus);
    EXPECT_EQ(bob.liste(), attendus);

    // The clock is fixed so that the received line starts with "14:05".
    Horloge::fixe(QDateTime(QDate(2026, 12, 17), QTime(14, 5)));
    alice.ecritA(QStringLiteral("bob"), QStringLiteral("bonjour <b>Bob</b>"));
    // Once sent, the input is cleared and the send button stays disabled.
    EXPECT_TRUE(alice.c<QLineEdit>("Edit23")->text().isEmpty());
    EXPECT_FALSE(alice.c("BoutonEnvoi")->isEnabled());
    ASSERT_TRUE(attendQue([&] { return !bob.recus().isEmpty(); }, 15000));
    // The text arrives exactly as typed, tags included, after the time and the sender.
    EXPECT_EQ(bob.recus(), QStringLiteral("14:05 alice > bonjour <b>Bob</b>"));
    EXPECT_EQ(bob.statut[1]->text(), QStringLiteral("Vous avez reçu un nouveau message"));
    EXPECT_TRUE(alice.recus().isEmpty());
    // L'envoi a reconnecté l'expéditeur : il écoute de nouveau.
    EXPECT_TRUE(alice.onglet->ecoute().enEcoute());

    Horloge::fixe(QDateTime(QDate(2026, 12, 17), QTime(14, 7)));
    bob.ecritA(QStringLiteral("alice"), QStringLiteral("salut"));
    ASSERT_TRUE(attendQue([&] { return !alice.recus().isEmpty(); }, 15000));
    EXPECT_EQ(alice.recus(), QStringLiteral("14:07 bob > salut"));
    bob.ecritA(QStringLiteral("alice"), QStringLiteral("encore"));
    ASSERT_TRUE(attendQue([&] { return alice.recus().contains(u'\n'); }, 15000));
    // The newest message is on top: "encore" comes before "salut".
    EXPECT_EQ(alice.recus(), QStringLiteral("14:07 bob > encore\n14:07 bob > salut"));
    Horloge::libere();
    // Entering the page clears the new-message status, and RbButton51 then empties the received
    // text.
    bob.onglet->PageControl1Enter();
    EXPECT_TRUE(bob.statut[1]->text().isEmpty());
    bob.c<QPushButton>("RbButton51")->click();
    EXPECT_TRUE(bob.recus().isEmpty());

    // Disconnecting empties the list, stops listening and swaps the buttons back.
    alice.c<QPushButton>("RbButton50")->click();
    EXPECT_EQ(alice.etat(), QStringLiteral("Vous êtes déconnecté."));
    EXPECT_TRUE(alice.liste().isEmpty());
    EXPECT_EQ(alice.c<QLineEdit>("Edit22")->text(), QStringLiteral("1"));
    EXPECT_FALSE(alice.onglet->ecoute().enEcoute());
    EXPECT_FALSE(alice.c("RbButton49")->isHidden());
    EXPECT_TRUE(alice.c("RbButton50")->isHidden());
    // Bob now sees only himself, so alice's disconnect reached the server.
    bob.connecte();
    EXPECT_EQ(bob.liste(), QStringList{QStringLiteral("bob 07 no mail")});
    // No dialog appeared during the whole exchange.
    EXPECT_TRUE(script.appels().isEmpty());
}

// Port déjà pris : la ligne d'état le dit et nomme le réglage ; le membre est inscrit quand même.
TEST(OngletConnect, EcouteImpossibleLaisseLeMembreInscrit)
{
    DialoguesScript script;
    ProcessusHejmo hejmo;
    // occupant holds the port on all interfaces for the whole test, and zoe is told to listen
    // there, so her listening fails.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, 0));
    Membre zoe(hejmo.racine(), occupant.serverPort(), occupant.serverPort(),
               {QStringLiteral("zoe"), QStringLiteral("13")});
    zoe.connecte();
    EXPECT_TRUE(
        zoe.etat().startsWith(QStringLiteral("Il y a 1 connecté. Vous ne pouvez pas recevoir de messages")))
        << zoe.etat().toStdString();
    EXPECT_TRUE(zoe.etat().contains(QStringLiteral("« chat/port » de params/Kalvo.ini")));
    // The failed listen does not undo the registration: zoe is still listed.
    EXPECT_EQ(zoe.liste(), QStringList{QStringLiteral("zoe 13 no mail")});
}

// Pseudo refusé : les messages, puis l'échec, sans rien envoyer au serveur.
TEST(OngletConnect, PseudoRefuseEmpecheLaConnexion)
{
    const std::pair<const char*, const char*> cas[] = {
        {"ab", "Votre pseudo doit contenir au moins 3 lettres !"},
        {"jean dupont", "Votre pseudo contient des caractères invalides !"},
    };
    for (const auto& [pseudo, refus] : cas) {
        DialoguesScript script;
        // The server address is never reached: the pseudo is refused first, and exactly two
        // dialogs are expected.
        Membre m(QStringLiteral("http://127.0.0.1:1"), portLibre(), 1, {QString::fromUtf8(pseudo)});
        m.c<QLineEdit>("EditPseudo2")->setText(QString::fromUtf8(pseudo));
        m.connecte();
        // The first dialog gives the reason for the refusal and the second the general failure.
        ASSERT_EQ(script.appels().size(), 2);
        EXPECT_EQ(script.appels().at(0).texte, QString::fromUtf8(refus));
        EXPECT_EQ(script.appels().at(1).texte, QStringLiteral("La connexion a échoué !"));
        EXPECT_EQ(m.etat(), QStringLiteral("Vous êtes déconnecté."));
    }
}

// Panneaux du démarrage : montrés quand le pseudo ou le département manquent.
TEST(OngletConnect, PanneauxDuDemarrage)
{
    DialoguesScript script;
    // With an empty identity no Pseudo.txt or Dept.txt is written, so both startup panels show.
    Membre m(QStringLiteral("http://127.0.0.1:1"), portLibre(), 1, {});
    EXPECT_TRUE(m.c("RbPanelPseudo")->isVisibleTo(&m.fenetre));
    EXPECT_TRUE(m.c("RbPanel54")->isVisibleTo(&m.fenetre));
    EXPECT_EQ(m.c("RbPanelPseudo")->y(), 306);
    // A two-letter pseudo is refused: Label81 appears and the panel stays open.
    m.c<QLineEdit>("EditPseudo")->setText(QStringLiteral("ab"));
    m.c<QToolButton>("Image31")->click();
    EXPECT_TRUE(m.c("Label81")->isVisibleTo(&m.fenetre));
    EXPECT_TRUE(m.c("RbPanelPseudo")->isVisibleTo(&m.fenetre));
    // Both files are set to a single empty line before valid entries are made, then read back
    // below with the saved values.
    SettingsFile(m.dossier.path(), QStringLiteral("params/Pseudo.txt")).write({QString()});
    SettingsFile(m.dossier.path(), QStringLiteral("params/Dept.txt")).write({QString()});
    m.c<QLineEdit>("EditPseudo")->setText(QStringLiteral("marie"));
    m.c<QToolButton>("Image31")->click();
    EXPECT_FALSE(m.c("RbPanelPseudo")->isVisibleTo(&m.fenetre));
    EXPECT_EQ(m.c<QLineEdit>("EditPseudo2")->text(), QStringLiteral("marie"));
    // Department "7" is stored and shown zero-padded, as "07".
    m.c<QLineEdit>("MaskEdit2")->setText(QStringLiteral("7"));
    m.c<QToolButton>("Image32")->click();
    EXPECT_FALSE(m.c("RbPanel54")->isVisibleTo(&m.fenetre));
    EXPECT_EQ(m.c<QLineEdit>("MaskEdit3")->text(), QStringLiteral("07"));
    EXPECT_EQ(SettingsFile(m.dossier.path(), QStringLiteral("params/Pseudo.txt")).read(),
              std::optional<QStringList>(QStringList{QStringLiteral("marie")}));
    EXPECT_EQ(SettingsFile(m.dossier.path(), QStringLiteral("params/Dept.txt")).read(),
              std::optional<QStringList>(QStringList{QStringLiteral("07")}));
}

} // namespace
