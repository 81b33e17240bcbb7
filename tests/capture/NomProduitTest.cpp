/*
 * Table-driven checks of the product-name helpers of Capture: removing punctuation, removing offer
 * wording, taking the line after the request line, and finding the name in the site's list by
 * offer number. Inputs go through QString::fromUtf8 because the literals hold accented characters,
 * and each failure prints its input or the expected name.
 */
#include "main/capture/NomProduit.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

using namespace Capture;

// The cases show every kind of quote, slashes, backslashes and hyphens dropped without closing the
// gap, so "50/50 - A\B" becomes "5050  AB" with two spaces, and a run of hyphens becomes empty.
TEST(NomProduit, Ponctuation)
{
    const struct
    {
        const char* texte;
        const char* attendu;
    } cas[] = {
        {"«Crème» \"Nivéa\" 50/50 - A\\B ”x”", "Crème Nivéa 5050  AB x"},
        {"Savon doux", "Savon doux"},
        {"---", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(enlevetirets(QString::fromUtf8(c.texte)), QString::fromUtf8(c.attendu)) << c.texte;
}

// Offer wording is removed wherever it appears, outer spaces are trimmed and inner runs of spaces
// kept; the uppercase OFFRE survives while the lowercase opération is removed.
TEST(NomProduit, MotsDeLOffre)
{
    const struct
    {
        const char* texte;
        const char* attendu;
    } cas[] = {
        {"ODR Opération Sogec Gestion Café Moka 100%", "Café Moka"},
        {"satisfaite ou remboursée Thé", "Thé"},
        {"  Satisfait ou remboursé  Gel   douche  ", "Gel   douche"},
        {"OFFRE spéciale opération Lait", "OFFRE spéciale Lait"},
        // Chaque occurrence part, au milieu d'un mot comme ailleurs.
        {"Coffre Offre fort", "Cfort"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(elaguenomproduit(QString::fromUtf8(c.texte)), QString::fromUtf8(c.attendu)) << c.texte;
}

TEST(NomProduit, LigneDOffreRameneeAuNom)
{
    EXPECT_EQ(elaguenomproduit(enlevetirets(QStringLiteral("Offre 100% remboursée - Savon doux Lavéa"))),
              QStringLiteral("Savon doux Lavéa"));
}

TEST(NomProduit, LigneQuiSuitLaDemande)
{
    EXPECT_EQ(Cherchenomproduit(strings({"a", "b", "Envoi de votre demande", "Thé vert", "c"})),
              QStringLiteral("Thé vert"));
    EXPECT_EQ(Cherchenomproduit(strings({"a", "Envoi de votre demande"})), QString());
    EXPECT_EQ(Cherchenomproduit(strings({"a", "b"})), QString());

    // With 103 lines, the marker is found at index 100 but not at 101; at index 100 the result is
    // the following line, which here still holds the marker text.
    QStringList loin;
    for (int i = 0; i < 103; ++i)
        loin << QStringLiteral("ligne %1").arg(i);
    loin[101] = QStringLiteral("de votre demande");
    EXPECT_EQ(Cherchenomproduit(loin), QString());
    loin[100] = QStringLiteral("de votre demande");
    EXPECT_EQ(Cherchenomproduit(loin), QStringLiteral("de votre demande"));

    EXPECT_EQ(
        NomProduitDuTexte(strings({"Fiche", "Envoi de votre demande", "Offre 100% remboursée - Savon doux"})),
        QStringLiteral("Savon doux"));
}

TEST(NomProduit, NomDansLaListeDuSite)
{
    const QStringList capture = strings({"Fiche créée le : 02/12/2026", "Quorvel 48213"});
    const QStringList liste = strings({
        "<tr><td><a href=\"fiche.php?id=47000\">Savon</a></td>",
        "<tr><td><a href=\"fiche.php?id=48213\">Thé vert Lumio</a></td>",
        "<td>Dernière</td>",
    });
    // numero is both read and written: each case gives its value before and after the call. It is
    // taken from a second capture line with Quorvel, kept from the caller otherwise, and stays
    // empty when nothing supplies one.
    const struct
    {
        QStringList capture;
        QStringList liste;
        const char* numeroAvant;
        const char* nom;
        const char* numeroApres;
    } cas[] = {
        {capture, liste, "", "Thé vert Lumio", "48213"},
        // Sans ligne qui porte le numéro : la dernière, lue depuis son début.
        {strings({"x", "Quorvel 99999"}), liste, "", "Dernière", "99999"},
        // L1 sans « Quorvel » : le numéro précédent sert.
        {strings({"x", "Fiche 48213"}), liste, "47000", "Savon", "47000"},
        {capture, strings({"id=48213\">Nom sans fin"}), "", "Nom sans fin", "48213"},
        {capture, strings({"48213 sans chevron"}), "", "", "48213"},
        {capture, {}, "", "", "48213"},
        // Un numéro vide ne désigne aucune ligne.
        {strings({"x", "y"}), strings({"<b>Premier</b>", "<i>Second</i>"}), "", "Second", ""},
    };
    for (const auto& c : cas) {
        QString numero = QString::fromUtf8(c.numeroAvant);
        EXPECT_EQ(ChercheLigneMemo11(c.capture, c.liste, numero), QString::fromUtf8(c.nom)) << c.nom;
        EXPECT_EQ(numero, QString::fromUtf8(c.numeroApres)) << c.nom;
    }
}

} // namespace
