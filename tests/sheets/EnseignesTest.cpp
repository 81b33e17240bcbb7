/*
 * Tests the store-name (enseigne) helpers of Fiches. RempliEnseigne turns a list of text lines
 * into a space-separated string of the store names it finds. AjouteEnseigne appends one name to
 * such a string unless it is already there. capture builds the input lines and cas[] pairs each
 * input with the expected string.
 */
#include "main/sheets/Enseignes.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

// Dix lignes d'en-tête, jamais lues, suivies des lignes données.
QStringList capture(std::initializer_list<const char*> suite)
{
    // The ten filler lines name stores on purpose, so any case that expects an empty or short
    // result shows that these header lines are skipped.
    QStringList lignes;
    for (int i = 1; i <= 10; ++i)
        lignes << QStringLiteral("Carrefour Auchan Lidl, ligne %1").arg(i);
    return lignes + strings(suite);
}

} // namespace

TEST(Enseignes, Reconnaissance)
{
    // Each expected string ends with a trailing space. Lowercase "carrefour" finds nothing, so
    // matching is case-sensitive. The Spar case stops before Monoprix and Match. A list of only
    // two lines yields nothing because both lines fall within the skipped header.
    const struct
    {
        QStringList lignes;
        const char* attendu;
    } cas[] = {
        {capture({}), ""},
        {strings({"Carrefour", "Auchan"}), ""},
        {capture({"Offre valable chez Casino Petit"}), "Casino Petit "},
        {capture({"Chez Casino Supermarché"}), "Casino Casino Supermarché "},
        {capture({"Leclerc et Géant"}), "E.Leclerc Géant  "},
        {capture({"Carrefour et Auchan"}), "Auchan Carrefour "},
        {capture({"Lidl", "Lidl encore", "Super U"}), "Lidl Super U "},
        {capture({"Spar", "enseigne commerciale mentionnée : Monoprix", "Match"}), "Spar "},
        {capture({"carrefour en minuscules"}), ""},
        {capture({"Hyper U ou Marché U, Monsieur Bricolage"}), "Hyper U Marché U Monsieur Bricolage "},
    };
    // On failure the input lines are printed joined with '|', which shows which case broke.
    for (const auto& c : cas)
        EXPECT_EQ(Fiches::RempliEnseigne(c.lignes), QString::fromUtf8(c.attendu))
            << c.lignes.join(QLatin1Char('|')).toStdString();
}

// Trace: "Atac " plus Cora gives "Atac Cora ". Adding Atac or Cora again leaves the string
// unchanged.
TEST(Enseignes, AjouteSansDoublon)
{
    QString enseignes = QStringLiteral("Atac ");
    Fiches::AjouteEnseigne(enseignes, QStringLiteral("Cora"));
    Fiches::AjouteEnseigne(enseignes, QStringLiteral("Atac"));
    Fiches::AjouteEnseigne(enseignes, QStringLiteral("Cora"));
    EXPECT_EQ(enseignes, QStringLiteral("Atac Cora "));
}
