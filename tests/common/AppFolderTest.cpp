/*
 * Checks case-insensitive lookup of files under an app folder's params directory. Also checks
 * ImplementationSettings, whose built-in site values are overridden key by key by
 * params/Kalvo.ini. Files are written with a local helper that creates their parent directories
 * first.
 */
#include "common/AppFolder.h"

#include "common/ImplementationSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void ecrit(const QString& chemin, const QByteArray& contenu)
{
    // section(..., 0, -2) keeps everything before the last slash, which is the parent directory,
    // and creates it first.
    QDir().mkpath(chemin.section(QLatin1Char('/'), 0, -2));
    QFile f(chemin);
    // An ASSERT in a void helper only returns from the helper; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

} // namespace

TEST(AppFolder, ParamsChercheSansEgardALaCasseEtGardeLOrthographeDonneeSinon)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString d = dossier.path();

    // Sans dossier params : l'orthographe du catalogue.
    EXPECT_EQ(AppFolder::paramsFile(d, QStringLiteral("brivol.txt")),
              d + QStringLiteral("/params/brivol.txt"));

    // Once Params/Brivol.TXT exists, any casing of the name resolves to that spelling; a name with
    // no match (forum.txt) keeps its own spelling but still takes the on-disk Params directory.
    ecrit(d + QStringLiteral("/Params/Brivol.TXT"), "x");
    const struct
    {
        const char* nom;
        const char* attendu;
    } cas[] = {
        {"brivol.txt", "/Params/Brivol.TXT"},
        {"BRIVOL.txt", "/Params/Brivol.TXT"},
        {"forum.txt", "/Params/forum.txt"},
    };
    for (const auto& [nom, attendu] : cas)
        EXPECT_EQ(AppFolder::paramsFile(d, QLatin1String(nom)), d + QLatin1String(attendu)) << nom;
    // Path components that exist take their on-disk spelling; from the first missing one (absent)
    // onward, the given spelling is kept.
    EXPECT_EQ(AppFolder::findCaseInsensitive(d, QStringLiteral("PARAMS/absent/BRIVOL.txt")),
              d + QStringLiteral("/Params/absent/BRIVOL.txt"));
}

TEST(ImplementationSettings, ValeursIntegreesPuisFichierDeReglages)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const ImplementationSettings defaut(dossier.path());
    const QStringList valeurs = {defaut.siteAName(), defaut.siteAAddress(), defaut.siteBName(),
                                 defaut.siteBAddress()};
    for (const QString& v : valeurs)
        EXPECT_FALSE(v.isEmpty());
    // The two built-in addresses must differ.
    EXPECT_NE(defaut.siteAAddress(), defaut.siteBAddress());

    // Overriding only the [siteA] address leaves every other value at its built-in default.
    ecrit(dossier.path() + QStringLiteral("/params/Kalvo.ini"), "[siteA]\naddress=http://127.0.0.1:8080/\n");
    const ImplementationSettings lu(dossier.path());
    EXPECT_EQ(lu.siteAAddress(), QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(lu.siteAName(), defaut.siteAName());
    EXPECT_EQ(lu.siteBAddress(), defaut.siteBAddress());
}
