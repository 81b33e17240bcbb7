// Générateur de motifs d'insatisfaction : type de produit, longueur demandée, et phrases tirées
// des vraies listes sor du dossier d'application.
#include "main/letters/GenerateurMotifs.h"

#include "main/shell/Table.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace Courriers;

namespace {

// Pairs a shelf text with the product type expected from it.
struct CasRayon
{
    const char* rayon;
    const char* type;
};

// Tous les rayons connus, puis la règle du « s » final et le reste.
const CasRayon kTypesExacts[] = {
    {"alcool", "produit alcoolisé"},
    {"entretien du linge", "produit d'entretien du linge"},
    {"pâtes", "sorte de pâtes"},
    {"alimentation pour chiens", "aliment pour chien"},
    {"céréales", "sorte de céréales"},
    {"hygiène féminine", "produit d'hygiène féminine"},
    {"désodorisants", "désodorisant"},
    {"lessives", "lessive"},
    {"lessive", "lessive"},
    {"charcuterie ls", "charcuterie"},
    {"charcuterie", "charcuterie"},
    {"traiteur ls", "produit traiteur"},
    {"traiteur", "produit traiteur"},
    {"cacahuètes", "espèce de cacahuètes"},
    {"biscuits apéritif", "biscuit pour apéritif"},
    {"biscuits apéritifs", "biscuit pour apéritif"},
    {"parfumeries, pharmacies", "produit de parfumerie"},
    {"bio", "spécialité bio"},
    {"yahourts", "yahourt"},
    {"alimentation bébé", "aliment pour bébé"},
    {"alimentation pour bébés", "aliment pour bébé"},
    {"légumes surgelés", "légume surgelé"},
    {"conserves", "produit en conserve"},
    {"frais", "produit frais"},
    {"laitages", "spécialité laitière"},
    {"biscuits", "biscuit"},
    {"biscotte", "biscotte"},
    {"bière", "bière"},
    {"puériculture", "produit de puériculture"},
    {"droguerie", "produit de droguerie"},
    {"entretien ménager", "produit d'entretien ménager"},
    {"jardinerie", "produit de jardinerie"},
    {"poisson ls", "poisson"},
    {"produits d'entretien", "produit d'entretien"},
    {"surgelés", "produit surgelé"},
    {"animalerie", "produit pour animaux"},
    {"boissons", "produit de boisson"},
    {"épicerie", "produit de épicerie"},
    {"Alcool", "produit de Alcool"}, // comparaison sensible à la casse
    {"alcool ", "produit de alcool "},
    {"s", "produit de "},
    {"", "produit de "},
};

TEST(GenerateurMotifs, TypeDeProduitDUnRayonEnMinuscules)
{
    for (const CasRayon& cas : kTypesExacts) {
        SCOPED_TRACE(cas.rayon);
        EXPECT_EQ(formatetypeproduit(QString::fromUtf8(cas.rayon)).toStdString(), cas.type);
    }
}

// Rayon tel qu'il est dans la fiche.
const CasRayon kRayonsDeFiche[] = {
    {"Rayon frais", "produit frais"},
    {"Boissons", "produit de boisson"},
    {"boissons", "produit de boisson"},
    {"animalerie", "produit pour animaux"},
    {"CÉRÉALES", "sorte de céréales"},
    {"RAYON ALCOOL", "produit alcoolisé"},
    {"Rayon ", "produit de "},                 // six caractères : plus rien
    {"rayon", "produit de "},                  // moins de six
    {"Gros rayon bio", "produit de ayon bio"}, // ce sont les six premiers qui partent, où que soit le mot
    {"       ", "produit de        "},         // rayon illisible
};

TEST(GenerateurMotifs, TypeDeProduitDuRayonDeLaFiche)
{
    for (const CasRayon& cas : kRayonsDeFiche) {
        SCOPED_TRACE(cas.rayon);
        EXPECT_EQ(typeProduitDuRayon(QString::fromUtf8(cas.rayon)).toStdString(), cas.type);
    }
}

struct CasLongueur
{
    const char* conditions;
    const char* nombre;
    const char* unite;
    const char* borne;
    const char* quelquesLignes;
};

// Expected values record current output exactly: " 10" keeps a leading blank, "1500" yields "500",
// "lignes" is chosen over "mots" when both appear, "maximum" over "minimum", and words are only
// found in lower case.
const CasLongueur kLongueurs[] = {
    {"Expliquez en 10 lignes maximum", "10", "lignes", "maximum", ""},
    {"au minimum 150 mots", "150", "mots", "minimum", ""},
    {"entre 5 et 10 lignes", " 10", "lignes", "maximum", ""},
    {"pas de longueur imposée", "", "", "", "quelques lignes"},
    {"", "", "", "", "quelques lignes"},
    {"expliquez en quelques lignes au maximum 5", "", "", "", "quelques lignes"},
    {"Expliquez pourquoi le produit déçoit", "", "", "maximum", ""},
    {"motifs en lignes : 8", "8", "lignes", "maximum", ""},
    {"en 1500 mots", "500", "mots", "maximum", ""},
    {"minimum 5 lignes et maximum 20", "5", "lignes", "maximum", ""},
    {"200 mots soit environ 10 lignes", "200", "lignes", "maximum", ""},
    {"10 LIGNES MINIMUM", "10", "", "maximum", ""}, // mots cherchés en minuscules seulement
};

TEST(GenerateurMotifs, LongueurDesConditions)
{
    for (const CasLongueur& cas : kLongueurs) {
        SCOPED_TRACE(cas.conditions);
        const LongueurDemandee l = longueurDesConditions(QString::fromUtf8(cas.conditions));
        EXPECT_EQ(l.nombre.toStdString(), cas.nombre);
        EXPECT_EQ(l.unite.toStdString(), cas.unite);
        EXPECT_EQ(l.borne.toStdString(), cas.borne);
        EXPECT_EQ(l.quelquesLignes.toStdString(), cas.quelquesLignes);
    }
}

TEST(GenerateurMotifs, PhrasesJointesParUnBlanc)
{
    // Twelve labelled pieces make the joining order visible: three per list, with the product name
    // after the first three and "votre" plus the product type after the ninth.
    const std::array<Morceaux, 4> phrases = {
        Morceaux{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")},
        Morceaux{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")},
        Morceaux{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")},
        Morceaux{QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")}};
    ParametresMotifs parametres{QStringLiteral("Yaourt nature"), QStringLiteral("spécialité laitière"),
                                longueurDesConditions(QStringLiteral("entre 5 et 10 lignes"))};
    // Here nombre, unite and borne follow d2 with one blank between each, so the leading blank of
    // " 10" shows as a double space.
    EXPECT_EQ(composeMotifs(phrases, parametres),
              QStringLiteral("a1 a2 a3 Yaourt nature b1 b2 b3 c1 c2 c3 votre spécialité laitière d1 d2  10 "
                             "lignes maximum d3"));
    // When quelquesLignes is set it replaces the three length fields, leaving no extra blanks.
    parametres.longueur = longueurDesConditions(QString());
    EXPECT_EQ(
        composeMotifs(phrases, parametres),
        QStringLiteral("a1 a2 a3 Yaourt nature b1 b2 b3 c1 c2 c3 votre spécialité laitière d1 d2 quelques "
                       "lignes d3"));
    // Cases modifiées à la main : nombre, unité et borne, même vides, gardent leurs blancs.
    parametres.longueur = {QStringLiteral("12"), QString(), QStringLiteral("minimum"), QString()};
    EXPECT_EQ(
        composeMotifs(phrases, parametres),
        QStringLiteral("a1 a2 a3 Yaourt nature b1 b2 b3 c1 c2 c3 votre spécialité laitière d1 d2 12  minimum "
                       "d3"));
}

// Lignes d'une liste, lues à part de celle que le générateur utilise.
QList<QStringList> lignesDe(const TestAppFolder& dossier, int numero)
{
    Table liste;
    liste.setTableType(TableType::DBase);
    liste.setTableName(dossier.path(QStringLiteral("sor/sor%1.dbf").arg(numero)));
    liste.open();
    QList<QStringList> lignes;
    for (liste.first(); !liste.eof(); liste.next())
        lignes.append({liste.text(QStringLiteral("LISTE1")), liste.text(QStringLiteral("LISTE2")),
                       liste.text(QStringLiteral("LISTE3"))});
    return lignes;
}

// Holds the four sor tables open for the lifetime of a test and hands them to the generator in
// list order.
struct ListesOuvertes
{
    explicit ListesOuvertes(const TestAppFolder& dossier)
    {
        for (int i = 0; i < 4; ++i) {
            tables[i].setTableType(TableType::DBase);
            tables[i].setTableName(dossier.path(QStringLiteral("sor/sor%1").arg(i + 1)));
            tables[i].open();
        }
    }
    ListesMorceaux listes() const { return {tables[0], tables[1], tables[2], tables[3]}; }
    Table tables[4];
};

// Texte attendu pour ces douze tirages, composé à la main : le n-ième tirage donne le morceau de la
// liste n / 3, colonne n % 3 ; une liste trop courte donne sa dernière ligne.
QString attendu(const QList<QStringList> lignes[4], const QList<int>& tirages, const ParametresMotifs& p)
{
    QStringList m;
    for (int n = 0; n < 12; ++n) {
        const QList<QStringList>& liste = lignes[n / 3];
        m.append(liste[std::min<qsizetype>(tirages[n], liste.size() - 1)][n % 3]);
    }
    const QString sp(QLatin1Char(' '));
    return m[0] + sp + m[1] + sp + m[2] + sp + p.nomProduit + sp + m[3] + sp + m[4] + sp + m[5] + sp + m[6] +
           sp + m[7] + sp + m[8] + QStringLiteral(" votre ") + p.typeProduit + sp + m[9] + sp + m[10] + sp +
           p.longueur.nombre + sp + p.longueur.unite + sp + p.longueur.borne + sp + m[11];
}

// Replays the draws a generator with this seed would produce, assuming genereMotifs asks for
// bounded(10) twelve times in piece order; any other sequence breaks the comparison.
QList<int> douzeTirages(quint32 graine)
{
    QRandomGenerator hasard(graine);
    QList<int> tirages;
    for (int i = 0; i < 12; ++i)
        tirages.append(int(hasard.bounded(10)));
    return tirages;
}

class GenerationDepuisLesListes : public ::testing::TestWithParam<int>
{
};

// Paramètre : nombre de lignes laissées dans sor1 (10 = la liste installée).
TEST_P(GenerationDepuisLesListes, MorceauxDeLaBonneListeEtDeLaBonneColonne)
{
    TestAppFolder dossier;
    const int lignesSor1 = GetParam();
    {
        Table sor1;
        sor1.setTableType(TableType::DBase);
        sor1.setTableName(dossier.path(QStringLiteral("sor/sor1")));
        sor1.open();
        while (sor1.recordCount() > lignesSor1) {
            sor1.last();
            sor1.remove();
        }
    }
    const QList<QStringList> lignes[4] = {lignesDe(dossier, 1), lignesDe(dossier, 2), lignesDe(dossier, 3),
                                          lignesDe(dossier, 4)};
    ASSERT_EQ(lignes[0].size(), lignesSor1);
    ListesOuvertes ouvertes(dossier);
    const ParametresMotifs parametres{QStringLiteral("Lait Bio 1L"), QStringLiteral("spécialité bio"),
                                      longueurDesConditions(QStringLiteral("au minimum 150 mots"))};
    // Three seeds give three independent draw sequences for each row count.
    for (quint32 graine : {1u, 42u, 2024u}) {
        SCOPED_TRACE(graine);
        const QList<int> tirages = douzeTirages(graine);
        // Chaque morceau tire pour lui seul : les douze tirages ne sont pas une seule ligne.
        ASSERT_GT(QSet<int>(tirages.begin(), tirages.end()).size(), 1);
        // A fresh generator with the same seed reproduces exactly the draws used for the
        // expectation.
        QRandomGenerator hasard(graine);
        EXPECT_EQ(genereMotifs(ouvertes.listes(), parametres, hasard), attendu(lignes, tirages, parametres));
    }
}

// 10 keeps the installed list, 3 and 1 make draws beyond the last row fall back to it.
INSTANTIATE_TEST_SUITE_P(GenerateurMotifs, GenerationDepuisLesListes, ::testing::Values(10, 3, 1));

TEST(GenerateurMotifs, FicheLueAvecSesValeursParDefaut)
{
    TestAppFolder dossier;
    // ouvreTables provides the product table in the test folder; one record is appended and posted
    // so it can be read back.
    auto tables = ouvreTables(dossier);
    Table& produits = tables->TableProduits;
    produits.append();
    produits.setValue(QStringLiteral("NomProduit"), QStringLiteral("Lessive Azur"));
    produits.setValue(QStringLiteral("TyOffre"), QStringLiteral("SOR"));
    produits.setValue(QStringLiteral("Rayon"), QStringLiteral("Rayon lessives"));
    produits.setValue(QStringLiteral("Offre2"), QStringLiteral("en 5 lignes"));
    produits.post();
    FicheMotifs fiche = lisFicheMotifs(produits);
    EXPECT_EQ(fiche.nomProduit, QStringLiteral("Lessive Azur"));
    EXPECT_EQ(fiche.rayon, QStringLiteral("Rayon lessives"));
    EXPECT_EQ(fiche.conditions, QStringLiteral("en 5 lignes"));
    // Only the exact text "SOR" counts; the loop shows that another offer type, lower case or an
    // empty value are refused.
    EXPECT_TRUE(estSOR(produits));

    for (const char* type : {"ODR", "sor", ""}) {
        SCOPED_TRACE(type);
        produits.edit();
        produits.setValue(QStringLiteral("TyOffre"), QString::fromUtf8(type));
        produits.post();
        EXPECT_FALSE(estSOR(produits));
    }

    // Fiche illisible : table fermée.
    produits.close();
    fiche = lisFicheMotifs(produits);
    EXPECT_EQ(fiche.nomProduit, QString());
    EXPECT_EQ(fiche.rayon, QStringLiteral("       "));
    EXPECT_EQ(fiche.conditions, QString());
    EXPECT_FALSE(estSOR(produits));
}

} // namespace
