/*
 * Tests params/ParamSon.txt, the camera-sound setting. SonActive reads its first line and creates
 * the file with "oui\r\n" when it is absent. ChangeSonAppareil rewrites the file as one line.
 */
#include "main/capture/ReglageSon.h"

#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Capture;

TEST(ReglageSonTest, SeulOuiActiveLeSon)
{
    TestAppFolder dossier;
    const QString fichier = dossier.path(QStringLiteral("params/ParamSon.txt"));
    // Only a first line exactly "oui" turns sound on. The check is case-sensitive, a blank first
    // line turns it off even when "oui" follows, and a missing final CRLF is still accepted.
    const std::pair<QByteArray, bool> cas[] = {
        {"oui\r\n", true}, {"non\r\n", false}, {"OUI\r\n", false}, {"\r\noui\r\n", false}, {"oui", true}};
    for (const auto& [contenuFichier, actif] : cas) {
        ecrit(fichier, contenuFichier);
        // The file content is printed on failure, to show which case broke.
        EXPECT_EQ(SonActive(dossier.path()), actif) << contenuFichier.constData();
    }
}

TEST(ReglageSonTest, UnFichierAbsentEstEcritAvecOui)
{
    TestAppFolder dossier;
    // The file is removed first, so SonActive must both answer true and create it.
    QFile::remove(dossier.path(QStringLiteral("params/ParamSon.txt")));
    EXPECT_TRUE(SonActive(dossier.path()));
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/ParamSon.txt"))), "oui\r\n");
}

TEST(ReglageSonTest, ChangerLeSonEcritSaSeuleLigne)
{
    TestAppFolder dossier;
    // The extra line "reste" must not survive either rewrite.
    ecrit(dossier.path(QStringLiteral("params/ParamSon.txt")), "oui\r\nreste\r\n");
    ChangeSonAppareil(dossier.path(), false);
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/ParamSon.txt"))), "non\r\n");
    ChangeSonAppareil(dossier.path(), true);
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/ParamSon.txt"))), "oui\r\n");
    // FichierSonAppareil must name the file that was just written.
    EXPECT_TRUE(QFileInfo(FichierSonAppareil(dossier.path())).isFile());
}
