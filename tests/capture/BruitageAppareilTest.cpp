/*
 * Checks BruitageAppareil's camera sound setting. Its menu offers two exclusive checkable actions,
 * found by object name. The choice is saved to params/ParamSon.txt as "oui" or "non" with CRLF and
 * read back by the next instance. The sound player is loaded only on the first sound, is never
 * loaded when sound is off, and a missing module is logged once rather than raising an error.
 */
#include "main/capture/BruitageAppareil.h"

#include "ModulesDeTest.h"
#include "main/capture/LecteurSon.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool coche(const BruitageAppareil& bruitage, const char* nom)
{
    // The test fails if the action is missing, and false is then returned so the caller's check
    // does not dereference null.
    const auto* entree = bruitage.menu()->findChild<QAction*>(QLatin1String(nom));
    EXPECT_NE(entree, nullptr) << nom;
    return entree && entree->isChecked();
}

} // namespace

TEST(BruitageAppareilTest, LeSonSeJoueQuandLeReglageLeDemande)
{
    TestAppFolder dossier;
    QWidget fenetre;
    // Without a settings file, the sound is on by default.
    QFile::remove(dossier.path(QStringLiteral("params/ParamSon.txt")));
    BruitageAppareil bruitage(dossier.path(), &fenetre);
    // Le lecteur n'est chargé de son module qu'au premier son.
    EXPECT_EQ(bruitage.lecteur(), nullptr);
    bruitage.SonAppareil();
    EXPECT_TRUE(coche(bruitage, "Bruitageappareilphoto1"));
    EXPECT_FALSE(coche(bruitage, "sansbruitage1"));
    // After the first sound the player exists and points at the bundled wav file in params.
    ASSERT_NE(bruitage.lecteur(), nullptr);
    EXPECT_EQ(bruitage.lecteur()->source(),
              QUrl::fromLocalFile(dossier.path(QStringLiteral("params/Appareil photo 16.wav"))));
}

TEST(BruitageAppareilTest, SansBruitageLesCapturesSontSilencieuses)
{
    TestAppFolder dossier;
    QWidget fenetre;
    {
        // The file is checked only after this instance is destroyed, and a new instance must read
        // the saved "non".
        BruitageAppareil reglage(dossier.path(), &fenetre);
        reglage.menu()->findChild<QAction*>(QStringLiteral("sansbruitage1"))->trigger();
        EXPECT_TRUE(coche(reglage, "sansbruitage1"));
        EXPECT_FALSE(coche(reglage, "Bruitageappareilphoto1"));
    }
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/ParamSon.txt"))), "non\r\n");

    BruitageAppareil bruitage(dossier.path(), &fenetre);
    bruitage.SonAppareil();
    EXPECT_TRUE(coche(bruitage, "sansbruitage1"));
    EXPECT_FALSE(coche(bruitage, "Bruitageappareilphoto1"));
    EXPECT_EQ(bruitage.lecteur(), nullptr); // pas même chargé

    bruitage.menu()->findChild<QAction*>(QStringLiteral("Bruitageappareilphoto1"))->trigger();
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/ParamSon.txt"))), "oui\r\n");
}

TEST(BruitageAppareilTest, SansModuleDuSonLesCapturesSontSilencieusesSansErreur)
{
    TestAppFolder dossier;
    DossierModulesVide sansModule;
    JournalDeTest journal;
    QWidget fenetre;
    BruitageAppareil bruitage(dossier.path(), &fenetre);
    // Two captures are made so that the single log entry shows the missing module is not reported
    // on each attempt.
    for (int capture = 0; capture < 2; ++capture)
        EXPECT_NO_THROW(bruitage.SonAppareil());
    EXPECT_EQ(bruitage.lecteur(), nullptr);
    EXPECT_TRUE(coche(bruitage, "Bruitageappareilphoto1"));
    // L'absence est notée au journal une fois, avec le dossier où le module était cherché.
    EXPECT_EQ(journal.messages().filter(sansModule.path()).size(), 1)
        << journal.messages().join(u'\n').toStdString();
}
