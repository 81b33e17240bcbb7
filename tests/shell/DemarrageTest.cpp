/*
 * Builds the startup step list from EtapesDemarrage for a fresh folder, with every interface
 * callback a no-op. One named step is replaced by a throw of EngineError, and the list is run
 * through Demarre. Each action is wrapped to record its step name before running, so the recorded
 * list shows how far the sequence went. The test checks whether the failure stops the sequence or
 * is passed over.
 */
#include "main/app/DemarrageArret.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/Sauvegarde.h"
#include "main/shell/TypesTables.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct CasPanne
{
    // Name of the step made to fail; it must match an EtapeDemarrage name.
    const char* etape;
    // True when a failure of this step must stop the sequence and reach the caller.
    bool arrete;
};

// Lets gtest print a case by its step name.
void PrintTo(const CasPanne& cas, std::ostream* os)
{
    *os << cas.etape;
}

class PanneAuDemarrage : public ::testing::TestWithParam<CasPanne>
{
};

// L'étape en panne lève une erreur ; les autres font leur vrai travail dans un dossier neuf.
TEST_P(PanneAuDemarrage, SeuleUneEtapeNonGardeeArreteLaSequence)
{
    const CasPanne& cas = GetParam();
    TestAppFolder dossier;
    DialoguesScript script;
    Catalogue::CatalogueTables tables(dossier.path());
    Sauvegardes::Sauvegarde sauvegarde(dossier.path());
    const auto rien = [] {};
    std::vector<EtapeDemarrage> etapes = EtapesDemarrage(tables, sauvegarde,
                                                         {.videSaisie = rien,
                                                          .afficheReglagesSauvegarde = rien,
                                                          .adresseVierge = rien,
                                                          .desactiveBoutons = rien,
                                                          .initialiseRibDefaut = rien,
                                                          .chargeSites = rien,
                                                          .initialiseNavigation = rien,
                                                          .chargePseudo = rien,
                                                          .chargeDept = rien,
                                                          .chargeMail = rien,
                                                          .chargeLogin = rien,
                                                          .chargeMdp = rien,
                                                          .chargeSmtp = rien,
                                                          .lanceVigilo = rien});
    QStringList faites;
    qsizetype enPanne = -1;
    for (EtapeDemarrage& etape : etapes) {
        // The original action is copied before etape.action is replaced by the wrapper.
        std::function<void()> action = etape.action;
        if (etape.nom == QLatin1String(cas.etape)) {
            // Position of the failing step, used to know how many steps should have been recorded.
            enPanne = &etape - etapes.data();
            action = [] { throw EngineError(QStringLiteral("panne")); };
        }
        // The wrapper captures the name and the action by value, since etape.action is overwritten
        // here.
        etape.action = [&faites, nom = etape.nom, action] {
            faites << nom;
            action();
        };
    }
    // A misspelt step name would otherwise pass unnoticed.
    ASSERT_GE(enPanne, 0) << cas.etape;

    QString erreur;
    try {
        Demarre(etapes);
    } catch (const EngineError& e) {
        erreur = e.message();
    }
    if (cas.arrete) {
        EXPECT_EQ(erreur, QStringLiteral("panne"));
        // enPanne + 1 because the failing step records its name before throwing.
        EXPECT_EQ(faites.size(), enPanne + 1); // rien après l'étape en panne
    } else {
        EXPECT_TRUE(erreur.isEmpty());
        EXPECT_EQ(faites.size(), qsizetype(etapes.size()));
        // After a full run the products table has Identif, so the steps after the failure did
        // their real work.
        EXPECT_TRUE(tables.TableProduits.hasField(QStringLiteral("Identif")));
    }
}

// Failures of the first two steps stop startup; a failure of AchevePurgeInterrompue does not.
const CasPanne kPannes[] = {
    {"CreeRepertoires", true},
    {"OuvreTables", true},
    {"AchevePurgeInterrompue", false},
};

// Each instance is named after its step.
INSTANTIATE_TEST_SUITE_P(Etapes, PanneAuDemarrage, ::testing::ValuesIn(kPannes),
                         [](const auto& info) { return std::string(info.param.etape); });

} // namespace
