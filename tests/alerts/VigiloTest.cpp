/*
 * Tests FenetreVigilo, the window that reads the day alert files from the current directory and
 * shows their message and product lines in two columns, and the Vigilo program built around it.
 * Files of today and earlier days are read and then deleted; later days are left for their own
 * day. With alerts the memos show and the timer is 180000 ms, without them an all-clear image
 * shows and the timer is 3000 ms. The fixture moves into a temporary directory and fixes the
 * clock, so each case controls which files exist and what day it is.
 */
#include "alert/FenetreVigilo.h"
#include "common/Horloge.h"
#include "support/AttenteBoucle.h"
#include "support/TestFichiers.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// 11012026.txt, the day after, is the only future file the cases use.
const QDate kAujourdhui(2026, 1, 10);

struct CasVigilo
{
    const char* nom;
    // Fichiers posés : nom, octets.
    std::vector<std::pair<const char*, QByteArray>> fichiers;
    QStringList messages; // vide : « R.A.S. »
    // Product lines expected in Memo2, paired by position with messages.
    QStringList produits;
};

class Vigilo : public ::testing::TestWithParam<CasVigilo>
{
protected:
    Vigilo()
        : m_precedent(QDir::currentPath())
    {
        // The window looks for day files in the current directory, so the test moves there and the
        // destructor moves back.
        QDir::setCurrent(m_dossier.path());
        Horloge::fixe(QDateTime(kAujourdhui, QTime(8, 30)));
    }
    ~Vigilo() override
    {
        Horloge::libere();
        QDir::setCurrent(m_precedent);
    }
    QString chemin(const char* nom) const { return m_dossier.filePath(QLatin1String(nom)); }

    QTemporaryDir m_dossier;
    QString m_precedent;
};

TEST_P(Vigilo, MontreLesAlertesDuJourEtDesJoursManquesPuisLesSupprime)
{
    const CasVigilo& cas = GetParam();
    for (const auto& [nom, octets] : cas.fichiers)
        ecrit(chemin(nom), octets);
    FenetreVigilo fenetre;
    fenetre.show();
    const bool alerte = !cas.messages.isEmpty();
    EXPECT_EQ(fenetre.Image2->isVisible(), alerte);
    EXPECT_EQ(fenetre.Memo1->isVisible(), alerte);
    EXPECT_EQ(fenetre.Memo2->isVisible(), alerte);
    EXPECT_EQ(fenetre.Image3->isVisible(), !alerte);
    EXPECT_TRUE(fenetre.Timer1.isActive());
    // 180000 ms is three minutes of display with alerts; the all-clear closes after 3000 ms.
    EXPECT_EQ(fenetre.Timer1.interval(), alerte ? 180000 : 3000);
    if (alerte) {
        EXPECT_EQ(fenetre.Memo1->toPlainText().split(u'\n'), cas.messages);
        EXPECT_EQ(fenetre.Memo2->toPlainText().split(u'\n'), cas.produits);
    }
    // Les fichiers du jour et d'avant sont lus une fois ; ceux des jours à venir attendent.
    for (const auto& [nom, octets] : cas.fichiers) {
        const bool avenir = QLatin1String(nom) == QLatin1String("11012026.txt");
        // Only the future file survives; every file of today or earlier is gone after one showing.
        EXPECT_EQ(QFile::exists(chemin(nom)), avenir) << nom;
    }
    EXPECT_EQ(fenetre.size(), QSize(398, 322));
    EXPECT_TRUE(fenetre.windowFlags().testFlag(Qt::FramelessWindowHint));
    // L'image de la fenêtre : le fond jaune pâle, la croix rouge, et le titre rouge sombre de l'état.
    const QImage image = fenetre.grab().toImage();
    EXPECT_EQ(image.pixelColor(4, 300), QColor(246, 252, 119));
    // Sampled at 16 pixels right and down from (368, 5); it must be strongly red with little
    // green.
    const QColor croix = image.pixelColor(368 + 16, 5 + 16);
    EXPECT_GT(croix.red(), 180);
    EXPECT_LT(croix.green(), 60);
    // Whichever title image is shown must contain at least one (139, 0, 0) pixel.
    const QImage titre = (alerte ? fenetre.Image2 : fenetre.Image3)->pixmap().toImage();
    bool rougeSombre = false;
    for (int y = 0; y < titre.height() && !rougeSombre; ++y)
        for (int x = 0; x < titre.width() && !rougeSombre; ++x)
            rougeSombre = titre.pixelColor(x, y) == QColor(139, 0, 0);
    EXPECT_TRUE(rougeSombre);
}

// In "impair" the last message has no product line, so the product column gets an empty entry. In
// "manques" the 05/01 and 08/01 files were missed: each day gets a header in both columns, oldest
// first although 05012026 was written last, today's block titled "Alertes d'aujourd'hui :"; the
// 11/01 file is neither shown nor deleted.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, Vigilo,
    ::testing::Values(
        CasVigilo{"aucun", {}, {}, {}},
        CasVigilo{"avenirSeul", {{"11012026.txt", "Dans 1 jour(s) \xe0 Lidl\r\nTh\xe9\r\n"}}, {}, {}},
        CasVigilo{"une",
                  {{"10012026.txt", "Aujourd'hui 10/01/2026 \xe0 Auchan\r\nCaf\xe9 moulu\r\n"}},
                  {QStringLiteral("Aujourd'hui 10/01/2026 à Auchan")},
                  {QStringLiteral("Café moulu")}},
        CasVigilo{"trois",
                  {{"10012026.txt", "m1\r\np1\r\nm2\r\np2\r\nm3\r\np3\r\n"}},
                  {QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m3")},
                  {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")}},
        CasVigilo{"impair",
                  {{"10012026.txt", "m1\r\np1\r\nm2"}},
                  {QStringLiteral("m1"), QStringLiteral("m2")},
                  {QStringLiteral("p1"), QString()}},
        CasVigilo{"manques",
                  {{"08012026.txt", "Dans 2 jour(s) \xe0 Lidl\r\nTh\xe9\r\n"},
                   {"10012026.txt", "m1\r\np1\r\n"},
                   {"11012026.txt", "futur\r\nplus tard\r\n"},
                   {"05012026.txt", "m0\r\np0\r\n"}},
                  {QStringLiteral("Alertes du 05/01/2026 :"), QStringLiteral("m0"),
                   QStringLiteral("Alertes du 08/01/2026 :"), QStringLiteral("Dans 2 jour(s) à Lidl"),
                   QStringLiteral("Alertes d'aujourd'hui :"), QStringLiteral("m1")},
                  {QStringLiteral("Alertes du 05/01/2026 :"), QStringLiteral("p0"),
                   QStringLiteral("Alertes du 08/01/2026 :"), QStringLiteral("Thé"),
                   QStringLiteral("Alertes d'aujourd'hui :"), QStringLiteral("p1")}}),
    [](const ::testing::TestParamInfo<CasVigilo>& info) { return std::string(info.param.nom); });

TEST(VigiloFenetre, LaCroixFermeLaFenetre)
{
    QTemporaryDir dossier;
    const QString precedent = QDir::currentPath();
    QDir::setCurrent(dossier.path());
    FenetreVigilo fenetre;
    fenetre.show();
    ASSERT_TRUE(fenetre.isVisible());
    QTest::mouseClick(fenetre.Image1, Qt::LeftButton);
    EXPECT_FALSE(fenetre.isVisible());
    QDir::setCurrent(precedent);
}

// Le vrai programme, lancé dans le dossier : « R.A.S. » le ferme seul en trois secondes ; des alertes
// le gardent ouvert, leurs fichiers lus disparaissent, celui d'un jour à venir reste.
TEST(VigiloProgramme, SeFermeSeulSansAlerteEtSupprimeLesFichiersLus)
{
    QTemporaryDir dossier;
    QProcess vigilo;
    vigilo.setWorkingDirectory(dossier.path());
    // In an empty directory the program has nothing to show and must exit by itself, with code 0,
    // well within 8 s.
    vigilo.start(QStringLiteral(VIGILO_CHEMIN), {});
    ASSERT_TRUE(vigilo.waitForStarted());
    EXPECT_TRUE(vigilo.waitForFinished(8000));
    EXPECT_EQ(vigilo.exitCode(), 0);

    // The separate process does not share the fixed clock, so names come from the real date.
    const QDate aujourdhui = QDate::currentDate();
    const auto nom = [&](int decalage) {
        return dossier.filePath(aujourdhui.addDays(decalage).toString(QStringLiteral("ddMMyyyy")) +
                                QStringLiteral(".txt"));
    };
    ecrit(nom(0), "m\r\np\r\n");
    ecrit(nom(-3), "m\r\np\r\n");
    ecrit(nom(1), "m\r\np\r\n");
    vigilo.start(QStringLiteral(VIGILO_CHEMIN), {});
    ASSERT_TRUE(vigilo.waitForStarted());
    // Today's file and the one from three days before are read and removed within 5 s.
    EXPECT_TRUE(attendQue([&] { return !QFile::exists(nom(0)) && !QFile::exists(nom(-3)); }, 5000));
    EXPECT_TRUE(QFile::exists(nom(1)));
    // With alerts the timer runs three minutes, so the process must still be alive after 3.5 s; it
    // is then killed.
    EXPECT_FALSE(vigilo.waitForFinished(3500)); // trois minutes d'alerte
    vigilo.kill();
    vigilo.waitForFinished();
}

} // namespace
