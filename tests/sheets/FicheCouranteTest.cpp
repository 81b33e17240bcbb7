/*
 * Tests FicheCourante, which holds the name of the last chosen sheet and a restoration-buffer
 * flag, both exposed through Qt signals. QSignalSpy records each emission, and the tests compare
 * the count or arguments with what is expected. The buffer test is parameterised by CasTampon
 * rows. Each row gives a sequence of fill and empty gestures, the boolean argument expected from
 * each tamponRestaurationChange emission in order, and the final tamponPlein value.
 */
#include "main/sheets/FicheCourante.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace {

// choisit emits ficheChoisie on every call, even for a repeated choice. retiens stores the name
// and emits nothing, so the count stays at 2.
TEST(FicheCourante, ChaqueChoixEstAnnonceEtLaFicheRetenueSansAnnonce)
{
    Fiches::FicheCourante fiche;
    QSignalSpy choix(&fiche, &Fiches::FicheCourante::ficheChoisie);
    EXPECT_TRUE(fiche.derniereFiche().isEmpty());
    fiche.choisit();
    fiche.choisit(); // la même fiche choisie deux fois est refaite deux fois
    EXPECT_EQ(choix.count(), 2);
    fiche.retiens(QStringLiteral("Biscuits"));
    EXPECT_EQ(fiche.derniereFiche(), QStringLiteral("Biscuits"));
    EXPECT_EQ(choix.count(), 2);
}

enum class Geste { Remplit, Vide };

// One table row: the gestures to replay, the expected signal arguments in emission order, and the
// expected final state.
struct CasTampon
{
    const char* nom;
    std::vector<Geste> gestes;
    std::vector<bool> annonces;
    bool plein;
};

// Lets gtest print a failing parameter by its name instead of raw bytes.
void PrintTo(const CasTampon& cas, std::ostream* os)
{
    *os << cas.nom;
}

class TamponDeRestauration : public ::testing::TestWithParam<CasTampon>
{
};

TEST_P(TamponDeRestauration, AnnonceChaqueFicheRangeeEtLeVidage)
{
    const CasTampon& cas = GetParam();
    Fiches::FicheCourante fiche;
    QSignalSpy changements(&fiche, &Fiches::FicheCourante::tamponRestaurationChange);
    for (Geste geste : cas.gestes) {
        if (geste == Geste::Remplit)
            fiche.remplitTampon();
        else
            fiche.videTampon();
    }
    // Keeps only the first signal argument, the new full or empty flag, so the sequence can be
    // compared directly with cas.annonces.
    std::vector<bool> annonces;
    for (const QList<QVariant>& arguments : changements)
        annonces.push_back(arguments.at(0).toBool());
    EXPECT_EQ(annonces, cas.annonces);
    EXPECT_EQ(fiche.tamponPlein(), cas.plein);
}

// Each fill emits true, even when the buffer is already full. Emptying emits false only when the
// buffer was full, so VideDejaVide and the second empty in RecuperationRepetee emit nothing.
const CasTampon kCasTampon[] = {
    {"Neuf", {}, {}, false},
    {"UneSuppression", {Geste::Remplit}, {true}, true},
    // Chaque suppression range une autre fiche : les deux boutons redeviennent utilisables.
    {"DeuxSuppressions", {Geste::Remplit, Geste::Remplit}, {true, true}, true},
    {"SuppressionPuisRecuperation", {Geste::Remplit, Geste::Vide}, {true, false}, false},
    {"VideDejaVide", {Geste::Vide}, {}, false},
    {"RecuperationRepetee", {Geste::Remplit, Geste::Vide, Geste::Vide}, {true, false}, false},
    {"RempliApresVidage", {Geste::Remplit, Geste::Vide, Geste::Remplit}, {true, false, true}, true},
};

// Names each instance after its nom field, so a failure reads as
// Cas/TamponDeRestauration.AnnonceChaqueFicheRangeeEtLeVidage/Neuf.
INSTANTIATE_TEST_SUITE_P(Cas, TamponDeRestauration, ::testing::ValuesIn(kCasTampon),
                         [](const auto& info) { return std::string(info.param.nom); });

} // namespace
