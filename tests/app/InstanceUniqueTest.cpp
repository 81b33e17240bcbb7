/*
 * Exercises InstanceUnique, a lock keyed by a name. The first holder sees dejaLancee() false and
 * later holders see it true, and each later attempt makes the holder emit autreInstanceDemarree.
 * The tests check this inside one process, across processes through the helper program
 * KALVO_INSTANCE_AIDE, after the holder is killed, and for the default name. Each test uses a name
 * built from the process id and the test name.
 */
#include "main/app/InstanceUnique.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Nom propre à ce test et à ce processus : les exécutions en parallèle ne se voient pas.
QString nomDeTest()
{
    // Valid only while a test runs; every caller here is inside a test body.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("kalvo-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QString::fromUtf8(info->name()));
}

// Attend le signal ; le délai ne sert qu'à ne pas bloquer si rien ne vient.
bool attendAutreInstance(InstanceUnique& instance)
{
    QEventLoop boucle;
    bool recu = false;
    // The loop is the connection's context, so the connection ends when the loop is destroyed on
    // return.
    QObject::connect(&instance, &InstanceUnique::autreInstanceDemarree, &boucle, [&] {
        recu = true;
        boucle.quit();
    });
    // After 10 s the loop quits anyway and the function returns false.
    QTimer::singleShot(10000, &boucle, &QEventLoop::quit);
    // The signal is awaited while this nested loop processes events.
    boucle.exec();
    return recu;
}

void demarreAide(QProcess& aide, const QString& nom)
{
    aide.setProgram(QStringLiteral(KALVO_INSTANCE_AIDE));
    aide.setArguments({nom});
    aide.start();
    // A failing assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(aide.waitForStarted());
    ASSERT_TRUE(aide.waitForReadyRead(10000));
    // The helper prints pret only after taking the lock, so the caller can start a rival right
    // away.
    ASSERT_EQ(aide.readLine().trimmed(), QByteArrayLiteral("pret"));
}

} // namespace

TEST(InstanceUnique, LaSecondeEstDetecteeEtLaPremierePrevenue)
{
    const QString nom = nomDeTest();
    {
        InstanceUnique premiere(nom);
        ASSERT_FALSE(premiere.dejaLancee());
        int signaux = 0;
        // Counts every emission, including those caught by attendAutreInstance.
        QObject::connect(&premiere, &InstanceUnique::autreInstanceDemarree, [&] { ++signaux; });
        {
            InstanceUnique seconde(nom);
            EXPECT_TRUE(seconde.dejaLancee());
        }
        // The second instance's attempt is reported to the first, once per attempt, as the counts
        // 1 then 2 show.
        EXPECT_TRUE(attendAutreInstance(premiere));
        EXPECT_EQ(signaux, 1);

        InstanceUnique troisieme(nom);
        EXPECT_TRUE(troisieme.dejaLancee());
        EXPECT_TRUE(attendAutreInstance(premiere));
        EXPECT_EQ(signaux, 2);
    }
    // La première partie, la place est libre.
    InstanceUnique suivante(nom);
    // Destroying the first freed the name, so a new holder gets it and the next one is refused.
    EXPECT_FALSE(suivante.dejaLancee());
    InstanceUnique encore(nom);
    EXPECT_TRUE(encore.dejaLancee());
}

TEST(InstanceUnique, EntreProcessus)
{
    const QString nom = nomDeTest();
    QProcess premiere;
    demarreAide(premiere, nom);

    QProcess seconde;
    seconde.start(QStringLiteral(KALVO_INSTANCE_AIDE), {nom});
    ASSERT_TRUE(seconde.waitForFinished(10000));
    // Code 2 with output deja is the helper's answer when the name is already held.
    EXPECT_EQ(seconde.exitCode(), 2);
    EXPECT_EQ(seconde.readAllStandardOutput().trimmed(), QByteArrayLiteral("deja"));

    ASSERT_TRUE(premiere.waitForFinished(10000));
    EXPECT_EQ(premiere.exitCode(), 0);
    // The pret line was already consumed by demarreAide, so only signal remains.
    EXPECT_EQ(premiere.readAllStandardOutput().trimmed(), QByteArrayLiteral("signal"));
}

TEST(InstanceUnique, UneInstanceTueeNeBloquePasLaSuivante)
{
    const QString nom = nomDeTest();
    QProcess tuee;
    demarreAide(tuee, nom);
    // A kill gives the helper no chance to release the lock; the name must still be reusable.
    tuee.kill();
    ASSERT_TRUE(tuee.waitForFinished(10000));

    InstanceUnique suivante(nom);
    EXPECT_FALSE(suivante.dejaLancee());
    InstanceUnique autre(nom);
    EXPECT_TRUE(autre.dejaLancee());
}

TEST(InstanceUnique, NomParDefautDeLExecutableEtDeLUtilisateur)
{
    const QString nom = InstanceUnique::nomParDefaut();
    // For example Kalvo- followed by text that includes the test executable's file name.
    EXPECT_TRUE(nom.startsWith(QStringLiteral("Kalvo-")));
    EXPECT_TRUE(nom.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    EXPECT_EQ(InstanceUnique().nom(), nom);
}
