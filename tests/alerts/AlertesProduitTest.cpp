/*
 * Tests the product-alert helpers: day files named ddMMyyyy.txt that collect message/product line
 * pairs in Windows-1252 with CRLF endings, the automatic alert that derives such a file from a
 * product's limit date and the params/alerteauto.txt setting, the tagalerte.txt flag that decides
 * whether Vigilo is launched, and the Vigilo autostart entry. Each test works in its own temporary
 * or TestAppFolder directory, so files from one case never reach another. The parameterised tests
 * take small case structs giving the file contents before the call and the expected result after
 * it.
 */
#include "main/alerts/AlertesProduit.h"

#include "common/FichierAlerte.h"
#include "common/Horloge.h"
#include "main/alerts/DemarrageVigilo.h"
#include "main/shell/CatalogueTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/ProgrammeTemoin.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QDate kAujourdhui(2026, 1, 3);

TEST(FichierAlerte, NomDuJourEtJourDuNom)
{
    // The name is day, month and four-digit year, zero-padded, then .txt: 5 March 2026 gives
    // 05032026.txt.
    EXPECT_EQ(Alertes::nomFichier(QDate(2026, 3, 5)), QStringLiteral("05032026.txt"));
    EXPECT_EQ(Alertes::jourDuFichier(QStringLiteral("05032026.txt")), QDate(2026, 3, 5));
    // The extension is matched without regard to case.
    EXPECT_EQ(Alertes::jourDuFichier(QStringLiteral("31122025.TXT")), QDate(2025, 12, 31));
    // Each of these yields no day: 31 February is not a real date, tagalerte.txt has no digits,
    // seven digits are too few, and a suffix after .txt is refused.
    for (const char* autre : {"31022026.txt", "tagalerte.txt", "0503202.txt", "05032026.txt.bak"})
        EXPECT_FALSE(Alertes::jourDuFichier(QLatin1String(autre))) << autre;
}

TEST(AlertesProduit, LigneDuMessage)
{
    // A day count of "0" produces "Aujourd'hui" followed by the date; any other count produces
    // "Dans N jour(s)" and leaves the date out.
    EXPECT_EQ(
        Alertes::ligneMessage(QStringLiteral("0"), QStringLiteral("10/01/2026"), QStringLiteral("Auchan")),
        QStringLiteral("Aujourd'hui 10/01/2026 à Auchan"));
    EXPECT_EQ(
        Alertes::ligneMessage(QStringLiteral("3"), QStringLiteral("10/01/2026"), QStringLiteral("Auchan")),
        QStringLiteral("Dans 3 jour(s) à Auchan"));
}

// Deux alertes du même jour : quatre lignes en Windows-1252, la plus ancienne d'abord.
TEST(AlertesProduit, AlertesAjouteesALaFinDuFichierDuJour)
{
    QTemporaryDir dossier;
    const QDate jour(2026, 1, 7);
    // The second call appends to the same 07012026.txt instead of replacing it; à and é are single
    // Windows-1252 bytes in the expected content.
    Alertes::enregistre(dossier.path(), jour, QStringLiteral("Dans 3 jour(s) à Auchan"),
                        QStringLiteral("Café"));
    Alertes::enregistre(dossier.path(), jour, QStringLiteral("Dans 3 jour(s) à Lidl"), QStringLiteral("Thé"));
    EXPECT_EQ(contenu(dossier.filePath(QStringLiteral("07012026.txt"))),
              QByteArray("Dans 3 jour(s) \xe0 Auchan\r\nCaf\xe9\r\nDans 3 jour(s) \xe0 Lidl\r\nTh\xe9\r\n"));
}

TEST(AlertesProduit, FichierImpossibleAEcrireEstUneErreur)
{
    // A directory that does not exist makes the write fail, and the failure surfaces as
    // ErreurMessage rather than a return value.
    EXPECT_THROW(Alertes::enregistre(QStringLiteral("/nexiste/pas"), kAujourdhui, QStringLiteral("m"),
                                     QStringLiteral("p")),
                 ErreurMessage);
}

struct CasAuto
{
    // Written verbatim to params/alerteauto.txt: an oui/non line, then a day count.
    const char* reglage;
    QDate limite;
    const char* fichier; // nullptr : aucune alerte
    QByteArray attendu;
};

class AlerteAutomatique : public ::testing::TestWithParam<CasAuto>
{
};

TEST_P(AlerteAutomatique, AlerteNJoursAvantLaDateLimite)
{
    const CasAuto& cas = GetParam();
    TestAppFolder dossier;
    // The tables directory must exist before OuvreTables can open the product table in it.
    QDir().mkpath(dossier.path(QStringLiteral("tables")));
    Catalogue::CatalogueTables tables(dossier.path());
    tables.OuvreTables();
    ajouteEnregistrement(tables.TableProduits, {{Champs::NomProduit, QStringLiteral("Café moulu")},
                                                {Champs::Enseigne, QStringLiteral("Auchan")},
                                                {Champs::DateLimite, cas.limite}});
    ecrit(dossier.path(QStringLiteral("params/alerteauto.txt")), cas.reglage);
    const bool ecrite = Alertes::alerteAutomatique(dossier.path(), tables.TableProduits, kAujourdhui);
    EXPECT_EQ(ecrite, cas.fichier != nullptr);
    QDir d(dossier.path());
    // The eight-character wildcard matches day files only, so tagalerte.txt and other files are
    // ignored.
    const QStringList jours = d.entryList({QStringLiteral("????????.txt")}, QDir::Files);
    if (cas.fichier) {
        EXPECT_EQ(jours, QStringList{QLatin1String(cas.fichier)});
        EXPECT_EQ(contenu(dossier.path(QLatin1String(cas.fichier))), cas.attendu);
    } else {
        EXPECT_TRUE(jours.isEmpty()) << jours.join(u',').toStdString();
    }
}

// With today 03/01/2026: a limit of 13/01 and 3 days lands on 10/01, hence 10012026.txt; a limit
// of 04/01 and 3 days would land on 01/01, already past, so the alert goes into today's file with
// the one day really left; 0 days on a limit of today gives the "Aujourd'hui" form; "non", a 1999
// date and a null date write nothing.
INSTANTIATE_TEST_SUITE_P(
    Cas, AlerteAutomatique,
    ::testing::Values(CasAuto{"oui\r\n3\r\n", QDate(2026, 1, 13), "10012026.txt",
                              "Dans 3 jour(s) \xe0 Auchan\r\nCaf\xe9 moulu\r\n"},
                      // Trop près : l'alerte vient aujourd'hui, avec les jours qui restent vraiment.
                      CasAuto{"oui\r\n3\r\n", QDate(2026, 1, 4), "03012026.txt",
                              "Dans 1 jour(s) \xe0 Auchan\r\nCaf\xe9 moulu\r\n"},
                      CasAuto{"oui\r\n0\r\n", QDate(2026, 1, 3), "03012026.txt",
                              "Aujourd'hui 03/01/2026 \xe0 Auchan\r\nCaf\xe9 moulu\r\n"},
                      CasAuto{"non\r\n3\r\n", QDate(2026, 1, 13), nullptr, {}},
                      // Les dates de remplacement des fiches sans date limite sont passées.
                      CasAuto{"oui\r\n3\r\n", QDate(1999, 11, 11), nullptr, {}},
                      CasAuto{"oui\r\n3\r\n", QDate(), nullptr, {}}),
    [](const ::testing::TestParamInfo<CasAuto>& info) { return std::to_string(info.index); });

TEST(AlertesProduit, ReglageAbsentEstEcritInactif)
{
    TestAppFolder dossier;
    // An absent setting reads as inactive and the file is created with the defaults "non" and 3
    // days.
    const Alertes::ReglageAlerteAuto reglage = Alertes::litAlerteAuto(dossier.path());
    EXPECT_FALSE(reglage.actif);
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/alerteauto.txt"))), QByteArray("non\r\n3\r\n"));
    Alertes::ecritAlerteAuto(dossier.path(), {true, 7});
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/alerteauto.txt"))), QByteArray("oui\r\n7\r\n"));
}

struct CasDrapeau
{
    const char* avant; // nullptr : absent
    bool coche;
    bool lance;
    QByteArray apres;
};

class DrapeauVigilo : public ::testing::TestWithParam<CasDrapeau>
{
};

// Le témoin posé sous le nom de Vigilo dit s'il a été lancé, dans quel dossier et sans argument.
TEST_P(DrapeauVigilo, LanceVigiloSelonTagalerte)
{
    const CasDrapeau& cas = GetParam();
    TestAppFolder dossier;
    // A witness program installed under the name Vigilo records how it was launched, so
    // lancementTemoin can check the launch without the real program.
    ASSERT_TRUE(poseTemoin(dossier.path(), QStringLiteral("Vigilo")));
    if (cas.avant)
        ecrit(dossier.path(QStringLiteral("tagalerte.txt")), cas.avant);
    EXPECT_EQ(Alertes::lanceVigilo(dossier.path()), cas.coche);
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("tagalerte.txt"))), cas.apres);
    // A 5000 ms wait when a launch is expected; otherwise 300 ms only confirms that nothing
    // started. "<folder>|0" means launched in the application folder with zero arguments.
    EXPECT_EQ(lancementTemoin(dossier.path(), QStringLiteral("Vigilo"), cas.lance ? 5000 : 300),
              cas.lance ? dossier.path() + QStringLiteral("|0") : QString());
}

// An absent flag counts as checked and is created as "oui" without launching on that call; "oui"
// launches; "non" and any unknown value return false, the unknown value being rewritten as "non".
INSTANTIATE_TEST_SUITE_P(Cas, DrapeauVigilo,
                         ::testing::Values(CasDrapeau{nullptr, true, false, "oui\r\n"},
                                           CasDrapeau{"oui\r\n", true, true, "oui\r\n"},
                                           CasDrapeau{"non\r\n", false, false, "non\r\n"},
                                           CasDrapeau{"peut-etre\r\n", false, false, "non\r\n"}),
                         [](const ::testing::TestParamInfo<CasDrapeau>& info) {
                             return std::to_string(info.index);
                         });

TEST(DrapeauVigilo, CaseEcritLeDrapeauQuandIlExiste)
{
    TestAppFolder dossier;
    // With no tagalerte.txt yet, writing the flag creates nothing; once the file exists it is
    // overwritten.
    Alertes::ecritDrapeauVigilo(dossier.path(), true);
    EXPECT_FALSE(QFile::exists(dossier.path(QStringLiteral("tagalerte.txt"))));
    ecrit(dossier.path(QStringLiteral("tagalerte.txt")), "oui\r\n");
    Alertes::ecritDrapeauVigilo(dossier.path(), false);
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("tagalerte.txt"))), QByteArray("non\r\n"));
}

// Le dossier autostart de l'utilisateur est celui d'un $XDG_CONFIG_HOME temporaire.
TEST(EntreeDemarrage, VigiloDuDossierLanceDansCeDossier)
{
    QTemporaryDir config;
    const QByteArray precedent = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The folder holds a space, double quotes, a percent sign, a dollar, a backtick and a trailing
    // backslash, all special in desktop entries.
    const QString app = QStringLiteral("/opt/mes \"ODR\" 100%/K$v`\\");
    EXPECT_FALSE(Alertes::TesteRaccourci());
    ASSERT_TRUE(Alertes::AjouterRaccourci(app));
    EXPECT_TRUE(Alertes::TesteRaccourci());
    // Per the desktop entry specification, Exec quotes the whole program path, backslash-escapes
    // quote, dollar, backtick and backslash inside it (each backslash then doubled again by string
    // escaping) and doubles the percent sign; Path only escapes the backslash.
    EXPECT_EQ(contenu(config.filePath(QStringLiteral("autostart/Vigilo.desktop"))),
              QByteArray("[Desktop Entry]\nType=Application\nName=Vigilo\nComment=\n"
                         "Exec=\"/opt/mes \\\\\"ODR\\\\\" 100%%/K\\\\$v\\\\`\\\\\\\\/Vigilo\"\n"
                         "Path=/opt/mes \"ODR\" 100%/K$v`\\\\\nTerminal=false\n"));
    Alertes::SupprimerRaccourci();
    EXPECT_FALSE(Alertes::TesteRaccourci());
    qputenv("XDG_CONFIG_HOME", precedent);
}

} // namespace
