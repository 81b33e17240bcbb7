/*
 * Tests the password file helpers: the XOR done by CryptDeCrypt, saving and reading Mdp.txt in its
 * protected form, reading the older scrambled form, and rewriting the server and login files. The
 * fixture points XDG_CONFIG_HOME at a temporary directory and gives each test its own
 * TestAppFolder, so the key file named by FichierCle() and the params files stay within one test.
 * In these tests, saving rewrites only files that already exist, so most tests first create an
 * empty Mdp.txt with ecris.
 */
#include "main/connect/MotDePasse.h"

#include "main/connect/ReglagesCourriel.h"
#include "support/TestAppFolder.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Courriels;

namespace {

// Chaque test a sa propre clé d'utilisateur, dans un dossier de configuration temporaire.
class MotDePasseTest : public ::testing::Test
{
protected:
    // The previous value is captured before the change so the destructor can put it back for later
    // tests in the same process.
    MotDePasseTest()
        : m_ancien(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    ~MotDePasseTest() override { qputenv("XDG_CONFIG_HOME", m_ancien); }

    // A missing or unopenable file yields an empty array, so an absent file and an empty one
    // compare equal.
    QByteArray contenu(const QString& relatif)
    {
        QFile fichier(m_dossier.path(relatif));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }
    void ecris(const QString& relatif, const QByteArray& octets)
    {
        QFile fichier(m_dossier.path(relatif));
        // For QFile, WriteOnly truncates an existing file, so writing {} empties it; a failing
        // ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(octets);
    }

    QTemporaryDir m_config;
    QByteArray m_ancien;
    TestAppFolder m_dossier;
};

} // namespace

TEST(CryptDeCrypt, OuExclusifAvecLOctetDePoidsFort)
{
    // Only the high byte of the key is used: 0x00^0x5A=0x5A, 0xFF^0x5A=0xA5, 0x41^0x5A=0x1B. With
    // 0x00ff the high byte is 0, so the text is unchanged, and applying the same key twice gives
    // the input back.
    EXPECT_EQ(CryptDeCrypt(QByteArray("\x00\xff\x41", 3), 0x5A00), QByteArray("\x5a\xa5\x1b", 3));
    EXPECT_EQ(CryptDeCrypt(QByteArray("abc"), 0x00ff), QByteArray("abc"));
    const QByteArray texte = "Mot de passe";
    EXPECT_EQ(CryptDeCrypt(CryptDeCrypt(texte, kConstanteBrouillage), kConstanteBrouillage), texte);
}

TEST_F(MotDePasseTest, ProtegeEtRelu)
{
    // The three values cover plain ASCII, characters outside Latin-1 such as €, and the quote,
    // backslash and colon characters.
    for (const QString& mdp :
         {QStringLiteral("s3cret"), QStringLiteral("é à ç €"), QStringLiteral("a:b\\c\"d")}) {
        // The file is recreated empty each round because saving does not create a missing Mdp.txt
        // (see FichierAbsentNiLuNiCree).
        ecris(QStringLiteral("params/Mdp.txt"), {});
        EnregistreMotDePasse(m_dossier.path(), mdp);
        const QByteArray ecrit = contenu(QStringLiteral("params/Mdp.txt"));
        EXPECT_TRUE(EstProtege(ecrit)) << ecrit.constData();
        // The UTF-8 bytes of the password must not appear anywhere in what was saved.
        EXPECT_FALSE(ecrit.contains(mdp.toUtf8()));
        const MotDePasseLu lu = LisMotDePasse(m_dossier.path());
        EXPECT_EQ(lu.motDePasse, mdp);
        EXPECT_FALSE(lu.ancienneForme);
    }
    // This is checked once after the loop: the key file must not be readable by group or others.
    EXPECT_EQ(QFile::permissions(FichierCle()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(MotDePasseTest, UneAutreCleNeLitPasLeMotDePasse)
{
    ecris(QStringLiteral("params/Mdp.txt"), {});
    EnregistreMotDePasse(m_dossier.path(), QStringLiteral("s3cret"));
    // With the key removed and another value protected, the stored text must be read under a
    // different key, and the expected result is an empty password.
    QFile::remove(FichierCle());
    ProtegeMotDePasse(QStringLiteral("autre"));
    EXPECT_EQ(LisMotDePasse(m_dossier.path()).motDePasse, QString());
}

TEST_F(MotDePasseTest, AncienneFormeLueEtReecriteProtegee)
{
    const QString mdp = QStringLiteral("Pâques2003");
    // The old form is the password's windows-1252 bytes XORed with kConstanteBrouillage, followed
    // by CRLF; "â" encodes differently in windows-1252 and UTF-8, so a wrong decoding would show.
    ecris(QStringLiteral("params/Mdp.txt"),
          CryptDeCrypt(QStringEncoder("windows-1252").encode(mdp), kConstanteBrouillage) + "\r\n");
    const MotDePasseLu lu = LisMotDePasse(m_dossier.path());
    EXPECT_EQ(lu.motDePasse, mdp);
    EXPECT_TRUE(lu.ancienneForme);
    // Saving what was read rewrites the file in the protected form, which must then read back to
    // the same password.
    EnregistreMotDePasse(m_dossier.path(), lu.motDePasse);
    EXPECT_TRUE(EstProtege(contenu(QStringLiteral("params/Mdp.txt"))));
    EXPECT_EQ(LisMotDePasse(m_dossier.path()).motDePasse, mdp);
}

TEST_F(MotDePasseTest, FichierAbsentNiLuNiCree)
{
    QFile::remove(m_dossier.path(QStringLiteral("params/Mdp.txt")));
    EXPECT_EQ(LisMotDePasse(m_dossier.path()).motDePasse, QString());
    EnregistreMotDePasse(m_dossier.path(), QStringLiteral("s3cret"));
    EXPECT_FALSE(QFile::exists(m_dossier.path(QStringLiteral("params/Mdp.txt"))));
}

TEST_F(MotDePasseTest, ServeurEtLoginReecritsSeulementSIlsExistent)
{
    for (const QString& nom : {QStringLiteral("params/Smtp.txt"), QStringLiteral("params/login.txt")})
        QFile::remove(m_dossier.path(nom));
    EnregistreServeur(m_dossier.path(), QStringLiteral("smtp.exemple.fr:587"));
    EnregistreLogin(m_dossier.path(), QStringLiteral("moi"));
    EXPECT_EQ(LisServeur(m_dossier.path()), QString());
    EXPECT_EQ(LisLogin(m_dossier.path()), QString());
    // The file is named smtp.TXT, yet it is still found and rewritten in place, ending with CRLF.
    ecris(QStringLiteral("params/smtp.TXT"), "ancien\r\n");
    ecris(QStringLiteral("params/login.txt"), {});
    EnregistreServeur(m_dossier.path(), QStringLiteral("smtp.exemple.fr:587"));
    EnregistreLogin(m_dossier.path(), QStringLiteral("moi"));
    EXPECT_EQ(LisServeur(m_dossier.path()), QStringLiteral("smtp.exemple.fr:587"));
    EXPECT_EQ(contenu(QStringLiteral("params/smtp.TXT")), QByteArray("smtp.exemple.fr:587\r\n"));
    EXPECT_EQ(LisLogin(m_dossier.path()), QStringLiteral("moi"));
}
