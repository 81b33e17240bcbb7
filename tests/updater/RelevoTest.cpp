/*
 * Tests the updater window end to end. The fixture makes a temporary application folder the
 * current directory and places a witness script named Kalvo there. It also publishes a signed
 * witness named Nouveau through a local hejmo server, whose address and public key go into
 * params/Kalvo.ini. miseAJour drives the window with a scripted yes or no, and each test checks
 * the file on disk, the simple messages shown, the progress bar and which witness was launched.
 * Failure cases share verifieEchec: the old program untouched, no leftover file, nothing launched.
 */
#include "connect/ProcessusHejmo.h"
#include "connect/ServeurBrut.h"
#include "main/capture/ChargeurModule.h"
#include "support/DialoguesScript.h"
#include "support/ProgrammeTemoin.h"
#include "support/ServeurHttpTest.h"
#include "support/TestFichiers.h"
#include "updater/TForm1.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kEchec = QStringLiteral("Le téléchargement n'a pu être effectué  !");

// Hejmo, outil de l'éditeur : crée la clé, rend la clé publique qu'il écrit.
QString creeCle(const QString& fichier)
{
    QProcess hejmo;
    hejmo.start(QStringLiteral(HEJMO_CHEMIN), {QStringLiteral("--cree-cle"), fichier});
    hejmo.waitForFinished();
    // Only the last line of standard output is kept as the key; when nothing is printed, split
    // still gives one empty element, and the fixture's size check then reports it.
    return QString::fromUtf8(hejmo.readAllStandardOutput()).trimmed().split(u'\n').last();
}

bool signe(const QString& fichier, const QString& cle)
{
    QProcess hejmo;
    hejmo.start(QStringLiteral(HEJMO_CHEMIN),
                {QStringLiteral("--signe"), fichier, QStringLiteral("--cle"), cle});
    // Success needs the process to finish within the default wait and to exit with code zero.
    return hejmo.waitForFinished() && hejmo.exitCode() == 0;
}

// Un dossier d'application avec son ancien Kalvo (un témoin qui écrit "Kalvo.lance"), et, chez
// Hejmo, le nouveau (un témoin qui écrit "Nouveau.lance"), signé par l'éditeur.
class Relevo : public ::testing::Test
{
protected:
    Relevo()
        : m_precedent(QDir::currentPath())
    {
        // The current directory is set before the witness is placed and stays set for the whole
        // test, because the window proposes app/Kalvo and the witness records its working
        // directory.
        QDir::setCurrent(app.path());
        Capture::remplaceDossierModules(QStringLiteral(KALVO_DOSSIER_MODULES));
        poseTemoin(app.path(), QStringLiteral("Kalvo"));
        ancien = contenu(app.filePath(QStringLiteral("Kalvo")));
        nouveau = scriptTemoin(QStringLiteral("Nouveau"));
        // The served file sits at relevo/Kalvo.exe under the server's folder, matching the Edit1
        // address checked in miseAJour; its signature is expected beside it with a .sig suffix.
        servi = hejmo.dossier() + QStringLiteral("/relevo/Kalvo.exe");
        ecrit(servi, nouveau);
        cle = creeCle(cles.filePath(QStringLiteral("secrete")));
        EXPECT_EQ(cle.size(), 64) << cle.toStdString();
        EXPECT_TRUE(signe(servi, cles.filePath(QStringLiteral("secrete"))));
        // Writes the [home] address and the [relevo] publicKey the window reads; one test writes
        // an empty key here to take it away.
        regle(hejmo.racine(), cle);
    }
    ~Relevo() override
    {
        Capture::remplaceDossierModules({});
        QDir::setCurrent(m_precedent);
    }

    void regle(const QString& adresse, const QString& clePublique)
    {
        ecrit(app.filePath(QStringLiteral("params/Kalvo.ini")),
              "[home]\naddress=" + adresse.toUtf8() + "\n[relevo]\npublicKey=" + clePublique.toUtf8() + "\n");
    }

    // Relevo lancé, « Lancer la mise à jour » cliqué, la question reçoit `oui` ; `edit2` et `racine`
    // remplacent le chemin proposé et le serveur des réglages.
    void miseAJour(bool oui = true, const QString& edit2 = {}, const QString& racine = {})
    {
        ::Relevo::TForm1 fenetre(1000);
        // The window is shown so that the check after the click can tell that it closed.
        fenetre.show();
        auto* chemin = fenetre.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        EXPECT_EQ(chemin->text(), app.filePath(QStringLiteral("Kalvo")));
        EXPECT_EQ(fenetre.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(),
                  hejmo.racine() + QStringLiteral("/relevo/Kalvo.exe"));
        if (!edit2.isEmpty())
            chemin->setText(edit2);
        if (!racine.isEmpty())
            fenetre.findChild<QLineEdit*>(QStringLiteral("Edit1"))
                ->setText(racine + QStringLiteral("/relevo/Kalvo.exe"));
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        script.repond(oui);
        fenetre.findChild<QPushButton*>(QStringLiteral("RbButton1"))->click();
        // These checks right after click() rely on the whole update, download included, finishing
        // within the click handler.
        EXPECT_FALSE(fenetre.isVisible());
        const auto* barre = fenetre.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        // A maximum of zero would let a zero value look complete, hence the first condition.
        barreAuBout = barre->maximum() > 0 && barre->value() == barre->maximum();
    }

    QStringList messages() const
    {
        QStringList sortie;
        for (const auto& appel : script.appels())
            if (appel.genre == DialoguesScript::Genre::MessageSimple)
                sortie << appel.texte;
        return sortie;
    }

    // L'ancien programme intact, rien d'autre dans le dossier, rien de lancé, l'échec dit.
    void verifieEchec()
    {
        // The file is compared with the bytes read at setup, so even a partial overwrite is
        // caught.
        EXPECT_EQ(contenu(app.filePath(QStringLiteral("Kalvo"))), ancien);
        // Hidden files are listed too, so a leftover temporary download file would show up here.
        QStringList restes = QDir(app.path()).entryList(QDir::Files | QDir::Hidden);
        restes.removeAll(QStringLiteral("Kalvo"));
        EXPECT_TRUE(restes.isEmpty()) << restes.join(u',').toStdString();
        EXPECT_EQ(messages(), QStringList{kEchec});
        // The short waits limit how long the test pauses; nothing should have started, so any
        // marker found means something was launched.
        EXPECT_EQ(lancementTemoin(app.path(), QStringLiteral("Nouveau"), 300), QString());
        EXPECT_EQ(lancementTemoin(app.path(), QStringLiteral("Kalvo"), 10), QString());
    }

    QTemporaryDir app;
    QTemporaryDir cles;
    ProcessusHejmo hejmo;
    DialoguesScript script;
    QByteArray ancien;
    QByteArray nouveau;
    QString servi;
    QString cle;
    // La barre d'avancement du dernier téléchargement est allée au bout.
    bool barreAuBout = false;

private:
    QString m_precedent;
};

TEST_F(Relevo, MiseAJourSigneeRemplaceLeProgrammeEtLeLance)
{
    miseAJour();
    EXPECT_EQ(contenu(app.filePath(QStringLiteral("Kalvo"))), nouveau);
    EXPECT_TRUE(QFileInfo(app.filePath(QStringLiteral("Kalvo"))).isExecutable());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Téléchargement réussi!")});
    EXPECT_TRUE(barreAuBout);
    // The first recorded call is the confirmation question, which comes before every message.
    EXPECT_EQ(
        script.appels().first().texte,
        QStringLiteral("Installer la dernière mise à jour de Kalvo ?\nCliquez sur oui pour effectuer "
                       "maintenant le téléchargement, sur non pour quitter. Veuillez patientez durant le "
                       "téléchargement... "));
    // |0 means the new program ran with the application folder as its working directory and with
    // no arguments.
    EXPECT_EQ(lancementTemoin(app.path(), QStringLiteral("Nouveau")), app.path() + QStringLiteral("|0"));
}

// Écrit ailleurs, le programme lancé ensuite reste celui du dossier courant.
TEST_F(Relevo, AutreDossierRecoitLeProgrammeMaisLeDossierCourantEstLance)
{
    QTemporaryDir ailleurs;
    miseAJour(true, ailleurs.filePath(QStringLiteral("Kalvo")));
    EXPECT_EQ(contenu(ailleurs.filePath(QStringLiteral("Kalvo"))), nouveau);
    EXPECT_TRUE(QFileInfo(ailleurs.filePath(QStringLiteral("Kalvo"))).isExecutable());
    EXPECT_EQ(contenu(app.filePath(QStringLiteral("Kalvo"))), ancien);
    // The old program in app is the one launched, not the copy written elsewhere.
    EXPECT_EQ(lancementTemoin(app.path(), QStringLiteral("Kalvo")), app.path() + QStringLiteral("|0"));
}

TEST_F(Relevo, NonFermeSansRienToucher)
{
    miseAJour(false);
    EXPECT_EQ(contenu(app.filePath(QStringLiteral("Kalvo"))), ancien);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Relevo, OctetChangeEstRefuse)
{
    QByteArray abime = nouveau;
    // Flipping the lowest bit of one byte keeps the size but breaks the signature made in the
    // fixture.
    abime[10] = char(abime[10] ^ 1);
    ecrit(servi, abime);
    miseAJour();
    verifieEchec();
}

TEST_F(Relevo, SignatureAbsenteOuCleAbsenteEstRefusee)
{
    QFile::remove(servi + QStringLiteral(".sig"));
    miseAJour();
    verifieEchec();
    // Clearing the recorded calls keeps the second verifieEchec from seeing the message of the
    // first round.
    script.oublieAppels();
    // The signature is restored, so the missing public key alone causes the second failure.
    ASSERT_TRUE(signe(servi, cles.filePath(QStringLiteral("secrete"))));
    regle(hejmo.racine(), QString());
    miseAJour();
    verifieEchec();
}

TEST_F(Relevo, ErreurDuServeurEstUnEchec)
{
    ServeurBrut panne;
    panne.repond(500, "panne");
    // Only the download address is pointed at the failing server; the key and the files stay as
    // the fixture set them.
    miseAJour(true, {}, panne.racine());
    verifieEchec();
}

// Le serveur envoie le début du programme puis se tait : au bout du délai de silence, c'est un échec.
TEST_F(Relevo, ServeurQuiSeTaitEstUnEchec)
{
    ServeurHttpTest muet;
    // The real signature is served, so the failure comes only from the stalled program body.
    muet.sert(QStringLiteral("/relevo/Kalvo.exe.sig"), contenu(servi + QStringLiteral(".sig")),
              "application/octet-stream");
    muet.sertSansFin(QStringLiteral("/relevo/Kalvo.exe"));
    miseAJour(true, {}, muet.racine());
    verifieEchec();
}

// Sans son module de téléchargement, Relevo ne télécharge rien et le dit.
TEST_F(Relevo, ModuleAbsentEstUnEchec)
{
    QTemporaryDir sansModule;
    // An empty directory replaces the module folder for this test only; the fixture's destructor
    // resets it.
    Capture::remplaceDossierModules(sansModule.path());
    miseAJour();
    verifieEchec();
}

TEST_F(Relevo, DossierInexistantEstUnEchec)
{
    miseAJour(true, app.filePath(QStringLiteral("nexiste/Kalvo")));
    verifieEchec();
}

// Kalvo qui tourne encore garde son programme : le nouveau ne pourrait pas démarrer.
TEST_F(Relevo, ProgrammeEnCoursDExecutionEstGarde)
{
    QFile::remove(app.filePath(QStringLiteral("Kalvo")));
    // A copy of /bin/sleep running as app/Kalvo keeps the file busy for 30 seconds, well past the
    // update attempt.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), app.filePath(QStringLiteral("Kalvo"))));
    // ancien is read again because the program file was just replaced.
    ancien = contenu(app.filePath(QStringLiteral("Kalvo")));
    QProcess enCours;
    enCours.start(app.filePath(QStringLiteral("Kalvo")), {QStringLiteral("30")});
    ASSERT_TRUE(enCours.waitForStarted());
    miseAJour();
    // The process is stopped before verifieEchec, so the sleeping program does not outlive the
    // test.
    enCours.kill();
    enCours.waitForFinished();
    verifieEchec();
}

} // namespace
