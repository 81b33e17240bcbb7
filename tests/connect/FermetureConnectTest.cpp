// Un membre connecté ferme Kalvo : la fenêtre principale le déconnecte du vrai serveur maison,
// qu'on lui pose la question de la sauvegarde ou que la mise à jour la ferme sans rien demander.
#include "ProcessusHejmo.h"
#include "ReglagesMembre.h"
#include "main/app/TForm1.h"
#include "main/connect/Discussion.h"
#include "main/connect/RequetesMaison.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FermetureDeKalvo : public ::testing::Test
{
protected:
    // Both settings ports get the same free port, with member alice and code 75; the witness is
    // built from the same settings so it reaches the server the window will use.
    FermetureDeKalvo()
    {
        const quint16 port = portLibre();
        ecritReglagesMembre(dossier.path(), hejmo.racine(), port, port,
                            {QStringLiteral("alice"), QStringLiteral("75")});
        temoin = std::make_unique<Connexion::RequetesMaison>(
            Connexion::ServeurMaison::depuisReglages(dossier.path()));
    }

    // Un autre membre se connecte, lit la liste dans la réponse du serveur, et repart.
    QStringList listeDuServeur() const
    {
        // The witness joins with its own pseudo and code and no mail, which is why its own entry
        // appears in what it reads.
        const QStringList membres =
            Connexion::triresultat(temoin->Post3(QStringLiteral("temoin"), QStringLiteral("13"), {})).membres;
        // Disconnecting the witness right after reading keeps it from staying listed, so each read
        // shows the window's member beside the witness alone.
        temoin->Post4(QStringLiteral("temoin"));
        return membres;
    }

    // Declared before hejmo and temoin, so it exists when the constructor writes settings and
    // builds the witness.
    TestAppFolder dossier;
    DialoguesScript script;
    ProcessusHejmo hejmo;
    std::unique_ptr<Connexion::RequetesMaison> temoin;
};

// The window itself must remove alice from the live home server when it closes, whichever close
// path runs.
TEST_F(FermetureDeKalvo, LeMembreConnecteQuitteLaListeDuServeurMaison)
{
    // The same checks run for a close that asks the save question and for the timer path that
    // closes without asking.
    for (const bool discrete : {false, true}) {
        SCOPED_TRACE(discrete ? "fermeture discrète" : "fermeture normale");
        // Dialogs recorded in the previous pass are cleared so the count below starts from zero.
        script.oublieAppels();
        {
            TForm1 f;
            f.show();
            ASSERT_TRUE(f.demarre());
            controle<QTabWidget>(&f, "PageControl1")
                ->setCurrentWidget(controle<QWidget>(&f, "TabSheetConnect"));
            controle<QPushButton>(&f, "RbButton49")->click();
            // Only alice is counted here, since the witness leaves after every read.
            ASSERT_EQ(controle<QLineEdit>(&f, "Editmessage")->text(), QStringLiteral("Il y a 1 connecté."));
            EXPECT_EQ(listeDuServeur(), strings({"alice 75 no mail", "temoin 13 no mail"}));
            if (discrete) {
                // Timer6Timer closes the window without showing any dialog.
                f.Timer6Timer();
                EXPECT_TRUE(script.appels().isEmpty());
            } else {
                // Queues the "no" answer for the save question that close raises.
                script.repond(false);
                f.close();
                ASSERT_EQ(script.appels().size(), 1);
                EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Fermeture de Kalvo"));
                EXPECT_EQ(script.appels()[0].texte, QStringLiteral("Voulez-vous sauvegarder ?"));
            }
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(controle<QLineEdit>(&f, "Editmessage")->text(),
                      QStringLiteral("Vous êtes déconnecté."));
        }
        // The window has been destroyed by now, so this read shows what the server kept after the
        // whole teardown.
        EXPECT_EQ(listeDuServeur(), strings({"temoin 13 no mail"}));
    }
}

} // namespace
