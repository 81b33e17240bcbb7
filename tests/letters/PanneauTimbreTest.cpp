// Panneau du timbre : créé, affiché puis validé, relu à chaque ajout.
#include "main/letters/PanneauTimbre.h"

#include "main/letters/ReglagesCourrier.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// In a fresh folder, AfficheTimbre fills the box with 0,48 and also writes that value to
// params/Timbre.txt with a CRLF ending. The validate button stays disabled until then.
TEST(PanneauTimbre, TimbreCreeAffichePuisValide)
{
    TestAppFolder folder;
    PanneauTimbre panneau(folder.path());
    auto* boite = panneau.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"));
    auto* valider = panneau.findChild<QPushButton*>(QStringLiteral("BitBtn28"));
    panneau.AfficheTimbre();
    EXPECT_EQ(boite->text(), QStringLiteral("0,48"));
    EXPECT_EQ(contenu(folder.path(QStringLiteral("params/Timbre.txt"))), QByteArray("0,48\r\n"));
    EXPECT_FALSE(valider->isEnabled());

    panneau.show();
    // Clicking into the box enables the validate button before anything is typed.
    QTest::mouseClick(boite, Qt::LeftButton);
    EXPECT_TRUE(valider->isEnabled());
    boite->selectAll();
    // Only the digits are typed; the field supplies the comma itself, so 053 shows as 0,53.
    QTest::keyClicks(boite, QStringLiteral("053"));
    EXPECT_EQ(boite->text(), QStringLiteral("0,53"));
    // Validating disables the button again and stores the value, which the next read from disk
    // returns.
    valider->click();
    EXPECT_FALSE(valider->isEnabled());
    EXPECT_EQ(Courriers::lisTimbre(folder.path()),
              QStringLiteral("0,53")); // lue à chaque ajout, sans redémarrer
}

} // namespace
