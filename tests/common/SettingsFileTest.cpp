/*
 * Checks SettingsFile, which reads and writes line-based settings files under an app folder.
 * Values are stored one per line in Windows-1252 with CRLF endings and read back whatever the line
 * endings. Paths resolve to existing files whatever their case, and unreadable files are rewritten
 * with defaults. It also pins the error thrown when a default cannot be written and when
 * writeIfExists writes.
 */
#include "common/SettingsFile.h"

#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Names of the plain files in params, sorted by name.
QStringList fichiersParams(const TestAppFolder& app)
{
    return QDir(app.path(QStringLiteral("params"))).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(SettingsFile, EcritEnWindows1252AvecCrLfEtRelitLesMemesValeurs)
{
    TestAppFolder app;
    const SettingsFile fichier(app.path(), QStringLiteral("params/Timbre.txt"));
    const QStringList valeurs = strings({"Éléonore œuf", "0,48 €", "", "«oui»"});
    fichier.write(valeurs);
    // Each value becomes one CRLF-terminated line, the empty value an empty line, and É, œ, € and
    // the guillemets are each stored as one Windows-1252 byte.
    EXPECT_EQ(contenu(app.path(QStringLiteral("params/Timbre.txt"))),
              QByteArray("\xC9l\xE9onore \x9C"
                         "uf\r\n0,48 \x80\r\n\r\n\xABoui\xBB\r\n"));
    EXPECT_EQ(fichier.read(), valeurs);
}

TEST(SettingsFile, DecoupeLesLignesQuellesQueSoientLeursFins)
{
    // CRLF, LF and a lone CR each end a line. A final terminator adds no empty line, an inner
    // blank line is kept, surrounding spaces are kept, and empty input gives no lines.
    const struct
    {
        QByteArray octets;
        QStringList lignes;
    } cas[] = {
        {"", {}},
        {"a\r\nb\r\n", strings({"a", "b"})},
        {"a\nb\n", strings({"a", "b"})},
        {"a\r\n\r\nc", strings({"a", "", "c"})},
        {" d\xE9"
         "but \r\n",
         strings({" début "})},
        {"un\rdeux", strings({"un", "deux"})},
    };
    for (const auto& [octets, lignes] : cas)
        EXPECT_EQ(SettingsFile::decode(octets), lignes) << octets.toStdString();
}

TEST(SettingsFile, LigneAbsenteVideEtLigneEnTropIgnoree)
{
    TestAppFolder app;
    ecrit(app.path(QStringLiteral("params/Envel.txt")), "verti\r\n210\r\n110\r\nen trop\r\n");
    const SettingsFile enveloppe(app.path(), QStringLiteral("params/Envel.txt"));
    // A readable file's lines are returned as they are, including the extra fourth line; the
    // default only serves when the file is unreadable.
    const QStringList lignes = enveloppe.readWithDefault(strings({"hori", "1", "2"}));
    EXPECT_EQ(SettingsFile::line(lignes, 0), QStringLiteral("verti"));
    EXPECT_EQ(SettingsFile::line(lignes, 2), QStringLiteral("110"));
    // Le fichier lisible n'est pas réécrit : la ligne en trop y reste.
    EXPECT_EQ(contenu(enveloppe.path()), QByteArray("verti\r\n210\r\n110\r\nen trop\r\n"));

    ecrit(app.path(QStringLiteral("params/forum.txt")), "Titre seul\r\n");
    const QStringList forum = SettingsFile(app.path(), QStringLiteral("params/forum.txt"))
                                  .readWithDefault(strings({"défaut", "http://défaut/"}));
    EXPECT_EQ(SettingsFile::line(forum, 0), QStringLiteral("Titre seul"));
    // line() gives an empty string for an index past the end or a negative one, so a missing
    // address line reads as empty rather than as its default.
    EXPECT_EQ(SettingsFile::line(forum, 1), QString());
    EXPECT_EQ(SettingsFile::line(forum, -1), QString());
}

TEST(SettingsFile, NomTrouveSansEgardALaCasseSansDoublon)
{
    TestAppFolder app;
    // The directory and the file exist only with casing different from the requested
    // params/save.txt.
    QDir(app.path()).rename(QStringLiteral("params"), QStringLiteral("Params"));
    ecrit(app.path(QStringLiteral("Params/Save.TXT")), "1\r\n");
    const QStringList avant = QDir(app.path(QStringLiteral("Params"))).entryList(QDir::Files, QDir::Name);

    const SettingsFile fichier(app.path(), QStringLiteral("params/save.txt"));
    EXPECT_EQ(fichier.path(), app.path(QStringLiteral("Params/Save.TXT")));
    EXPECT_EQ(fichier.readWithDefault({QStringLiteral("0")}), QStringList{QStringLiteral("1")});
    // write and then writeIfExists both go to the existing Save.TXT: it ends up holding the last
    // value, and no lowercase file or directory appears.
    fichier.write({QStringLiteral("0")});
    EXPECT_TRUE(fichier.writeIfExists({QStringLiteral("2")}));

    EXPECT_EQ(contenu(app.path(QStringLiteral("Params/Save.TXT"))), QByteArray("2\r\n"));
    EXPECT_EQ(QDir(app.path(QStringLiteral("Params"))).entryList(QDir::Files, QDir::Name), avant);
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("params"))));
}

TEST(SettingsFile, FichierIllisibleReecritAvecLesValeursParDefaut)
{
    TestAppFolder app;
    const SettingsFile fichier(app.path(), QStringLiteral("params/Cases.txt"));
    const QStringList defaut = strings({"oui", "oui", "non", "non", "non"});
    ASSERT_FALSE(fichier.exists());
    // A missing file counts as unreadable: the default is returned and written out as CRLF lines.
    EXPECT_EQ(fichier.readWithDefault(defaut), defaut);
    EXPECT_EQ(contenu(app.path(QStringLiteral("params/Cases.txt"))),
              QByteArray("oui\r\noui\r\nnon\r\nnon\r\nnon\r\n"));
    EXPECT_TRUE(fichiersParams(app).contains(QStringLiteral("Cases.txt")));
}

TEST(SettingsFile, EchecDEcritureDuDefautPorteLeMessageDuSysteme)
{
    // Sans dossier params, puis avec un dossier à la place du fichier.
    TestAppFolder app;
    // Two unwritable targets: a directory that does not exist, and a directory standing where the
    // file should be.
    const SettingsFile sansParams(app.path(), QStringLiteral("absent/ribsav.txt"));
    QDir().mkpath(app.path(QStringLiteral("params/ribsav.txt")));
    const SettingsFile dossier(app.path(), QStringLiteral("params/ribsav.txt"));
    // Each must throw SettingsError carrying a system message and the file's resolved path.
    for (const SettingsFile* fichier : {&sansParams, &dossier}) {
        try {
            fichier->readWithDefault({QStringLiteral("RIB")});
            ADD_FAILURE() << fichier->path().toStdString();
        } catch (const SettingsError& e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_EQ(e.path(), fichier->path());
        }
    }
    // The missing directory is not created by the failed write.
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("absent"))));
}

TEST(SettingsFile, EcritureSeulementSiLeFichierExisteEtSansErreur)
{
    TestAppFolder app;
    const SettingsFile pseudo(app.path(), QStringLiteral("params/Pseudo.txt"));
    // Le dossier installé en a un, vide : sans lui, rien ne s'écrit.
    QFile::remove(pseudo.path());
    // writeIfExists does not create a missing file and returns false.
    EXPECT_FALSE(pseudo.writeIfExists({QStringLiteral("Zoé")}));
    EXPECT_FALSE(pseudo.exists());

    ecrit(pseudo.path(), "ancien\r\n");
    // An existing file is overwritten with the new lines in Windows-1252.
    EXPECT_TRUE(pseudo.writeIfExists({QStringLiteral("Zoé")}));
    EXPECT_EQ(contenu(pseudo.path()), QByteArray("Zo\xE9\r\n"));

    // Un dossier portant ce nom n'est pas un fichier de réglages : rien d'écrit, pas d'erreur.
    QFile::remove(app.path(QStringLiteral("params/Dept.txt")));
    QDir().mkpath(app.path(QStringLiteral("params/Dept.txt")));
    const SettingsFile dept(app.path(), QStringLiteral("params/Dept.txt"));
    EXPECT_FALSE(dept.writeIfExists({QStringLiteral("75")}));
    EXPECT_TRUE(QFileInfo(dept.path()).isDir());
}
