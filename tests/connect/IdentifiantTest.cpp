/*
 * Checks how card addresses become identifier strings and how the product table gets them filled.
 * Address lines are normalised into upper-case letters and digits without accents, blanks or
 * signs, six counts are taken from that text, and CodeIdentif turns each count into a code; the
 * six codes joined form the identifier. ChercheAdresse pulls a proposed address out of a captured
 * page and ConstruitIdentif2 counts it the same way. The fixture tests build produits.db in a
 * temporary app folder and run the startup steps of CatalogueTables to see when Identif is added,
 * filled, marked done through userVersion and then left alone.
 */
#include "main/connect/Identifiant.h"

#include "main/shell/CatalogueTables.h"
#include "main/shell/TableSchemas.h"
#include "support/AjoutEnregistrement.h"
#include "support/TestAppFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

// Les textes comparés s'écrivent en clair dans les messages d'échec.
static void PrintTo(const QString& texte, std::ostream* os)
{
    *os << '"' << texte.toStdString() << '"';
}

namespace {

// Lignes d'adresse 1 à 5 d'une fiche et leur identifiant, compté à la main (N V1 V2 C1 C2 C3).
struct CasAdresse
{
    // Used only to name the generated test case.
    const char* nom;
    // Address lines one to five of the card, in field order.
    std::array<const char*, 5> lignes;
    // Expected identifier; empty when no identifier is produced.
    const char* identif;
};

// Worked example for the codes: counts 3 0 0 1 0 1 give 93 90 90 91 90 91, so "939090919091". The
// first count is the sum of the digits, as "exemple" shows: 4+5+2+1, then 1+3+7+6+6, then 3, makes
// 38. Read together, the cases show lines four and five dropped when they contain Gestionnaire
// with its capital, while the same word in lines one to three, or in lower case, is counted.
const CasAdresse kAdresses[] = {
    // 38 10 9 6 12 4
    {"exemple",
     {"Offre Crème Lumi", "Opération 4521", "13766 Aix-en-Provence Cedex 3", "", ""},
     "381099961294"},
    // 3 0 0 1 0 1
    {"boite postale", {"BP 12", "", "", "", ""}, "939090919091"},
    {"premiere ligne vide", {"", "Opération 12", "BP 7", "", ""}, ""},
    {"premiere ligne vide seule", {"", "Rue", "", "", ""}, ""},
    // Blancs seuls : la ligne n'est pas vide, le texte recadré l'est.
    {"premiere ligne de blancs", {"   ", "", "", "", ""}, "909090909090"},
    // 0 0 2 2 0 0
    {"accents minuscules", {"Bébé", "", "", "", ""}, "909092929090"},
    // Capitales accentuées comptées nulle part : 2 0 0 1 0 0
    {"capitale accentuee", {"ÉTÉ 2", "", "", "", ""}, "929090919090"},
    {"capitales accentuees seules", {"ÀÙÇÎ", "", "", "", ""}, "909090909090"},
    // éèëê àùû çîï âô -> EEEEAUUCIIAO : 0 7 4 1 0 0
    {"toutes les voyelles remplacees", {"éèëê àùû çîï âô", "", "", "", ""}, "909794919090"},
    // N5CA10DOR : 6 2 0 2 2 0
    {"signes ôtés", {"N° 5 « ça » 10 % & d'or", "", "", "", ""}, "969290929290"},
    // ABCD : 0 1 0 3 0 0
    {"guillemets et barres", {"\"A\"/B\\C\u201DD", "", "", "", ""}, "909190939090"},
    // ZENRUE8PARIS : 8 3 2 0 4 2
    {"gestionnaire en quatrieme", {"Zen", "Rue 8", "", "Gestionnaire Axa", "Paris"}, "989392909492"},
    // KIWI : 0 2 0 1 0 1
    {"gestionnaire en cinquieme", {"Kiwi", "", "", "", "Gestionnaire"}, "909290919091"},
    // DAX : 0 1 0 1 0 1
    {"gestionnaire en quatrieme et cinquieme",
     {"Dax", "", "", "Société Gestionnaire", "Gestionnaire 2"},
     "909190919091"},
    // LOT + deux fois GESTIONNAIRE : 0 9 4 5 9 0
    {"gestionnaire en deuxieme et troisieme",
     {"Lot", "Gestionnaire", "Gestionnaire", "", ""},
     "909994959990"},
    // MO + GESTIONNAIRE : 0 5 2 2 5 0
    {"gestionnaire en troisieme", {"Mo", "", "Gestionnaire", "", ""}, "909592929590"},
    // GESTIONNAIREPROMO : 0 6 2 2 6 1
    {"gestionnaire en premiere", {"Gestionnaire Promo", "", "", "", ""}, "909692929691"},
    // Sans sa capitale, le mot compte : SELGESTIONNAIRE : 0 4 3 2 6 0
    {"gestionnaire en minuscules", {"Sel", "", "", "gestionnaire", ""}, "909493929690"},
    // THE, tabulation de fin recadrée : 0 0 1 1 1 0
    {"blancs et tabulation aux bouts", {"  Thé\t", "", "", "", ""}, "909091919190"},
    // CASEPOSTALE351100REIMS : 10 4 3 2 6 1
    {"lignes vides au milieu", {"Case", "", "Postale 3", "", "51100 Reims"}, "109493929691"},
    // Onze 9 : 99
    {"grande somme de chiffres", {"99999 99999 9", "", "", "", ""}, "999090909090"},
    // Dix E : 10
    {"compte de dix", {"EEEEEEEEEE", "", "", "", ""}, "909010909090"},
    // YQUEMWAX7 : 7 3 1 1 1 2
    {"lettres rares", {"Yquem Wax 7", "", "", "", ""}, "979391919192"},
    // NOELCREDIT2024 : 8 2 2 3 3 0
    {"trema et date", {"Noël Crédit 2024", "", "", "", ""}, "989292939390"},
};

// Turns the five UTF-8 literals into the QStringList that IdentifAdresse takes, keeping empty
// lines so positions stay fixed.
QStringList lignesDe(const CasAdresse& cas)
{
    QStringList lignes;
    for (const char* l : cas.lignes)
        lignes << QString::fromUtf8(l);
    return lignes;
}

class IdentifiantAdresse : public ::testing::TestWithParam<CasAdresse>
{
};

// An empty first line gives an empty identifier whatever follows, as the two "premiere ligne vide"
// cases show.
TEST_P(IdentifiantAdresse, CompteALaMain)
{
    EXPECT_EQ(Connexion::IdentifAdresse(lignesDe(GetParam())), QString::fromUtf8(GetParam().identif));
}

// gtest case names accept only letters, digits and underscores, so every other character of the
// readable name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Adresses, IdentifiantAdresse, ::testing::ValuesIn(kAdresses), [](const auto& info) {
    std::string nom;
    for (const char c : std::string(info.param.nom))
        nom += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nom;
});

// Checks each step on the example's five lines already joined, so the six counts can be compared
// one by one with the expected identifier 381099961294.
TEST(Identifiant, NormalisationEtComptesDeLExemple)
{
    const QString normalise = Connexion::NormaliseAdresse(
        QStringLiteral("Offre Crème LumiOpération 452113766 Aix-en-Provence Cedex 3"));
    EXPECT_EQ(normalise, QStringLiteral("OFFRECREMELUMIOPERATION452113766AIXENPROVENCECEDEX3"));
    EXPECT_EQ(Connexion::CalculeCodeNombre(normalise), 38);
    EXPECT_EQ(Connexion::CalculeCodeVoy1(normalise), 10);
    EXPECT_EQ(Connexion::CalculeCodeVoy2(normalise), 9);
    EXPECT_EQ(Connexion::CalculeCodeCons1(normalise), 6);
    EXPECT_EQ(Connexion::CalculeCodeCons2(normalise), 12);
    EXPECT_EQ(Connexion::CalculeCodeCons3(normalise), 4);

    // Only lower-case accented vowels and ç are replaced; É and Ç keep their accents, which is why
    // accented capitals count nowhere.
    EXPECT_EQ(Connexion::RemplaceVoyelles(QStringLiteral("Élève à Noël, ÇA")),
              QStringLiteral("Éleve a Noel, ÇA"));
    // Dashes, quotes, slashes, guillemets, apostrophe, degree, percent and ampersand are all
    // removed.
    EXPECT_EQ(Connexion::enlevesignes(QStringLiteral("a-b”c\"d/e\\f«g»h'i°j%k&l")),
              QStringLiteral("abcdefghijkl"));
    // Spaces go, including inner ones, but the tab between b and c stays.
    EXPECT_EQ(Connexion::SupprimeEspaces(QStringLiteral(" a b\tc ")), QStringLiteral("ab\tc"));
    const struct
    {
        int compte;
        const char* code;
    } codes[] = {{0, "90"}, {9, "99"}, {10, "10"}, {99, "99"}, {123, "123"}};
    for (const auto& [compte, code] : codes)
        EXPECT_EQ(Connexion::CodeIdentif(compte), QLatin1String(code)) << compte;
}

// Texte d'une page capturée, l'adresse proposée qu'on y trouve, et son identifiant compté à la main.
struct CasPage
{
    const char* nom;
    // Page text split into lines, as captured.
    std::vector<const char*> lignes;
    // What ChercheAdresse should return: the lines after the phrase joined with no separator.
    const char* adresse;
    // Identifier from ConstruitIdentif2 on that address.
    const char* identif;
};

// The lower-case phrase "votre demande" is looked for from the second line on; the lines after it
// form the address until a line starting with Gencod or Gestionnaire, or the end of the page.
const CasPage kPages[] = {
    {"adresse complete",
     {"Fiche créée le : 01/12/2026", "Envoyez votre demande à :", "Offre Thé", "BP 12", "Gencod", "Rue",
      "Ville", "après"},
     "Offre ThéBP 12",
     // OFFRETHEBP12 : 3 1 2 2 4 1
     "939192929491"},
    {"gestionnaire en troisieme",
     {"", "de votre demande", "Lot A", "CS 5", "Gestionnaire X", "Rue", "Ville"},
     "Lot ACS 5",
     "959290929290"},
    {"gestionnaire en quatrieme puis gencod en troisieme",
     {"", "votre demande", "Ab", "Cd", "Gencod 3", "Gestionnaire", "Z"},
     "AbCd",
     "909190939090"},
    {"gencod en cinquieme", {"", "votre demande", "Ab", "", "", "", "Gencod"}, "Ab", "909190919090"},
    {"lignes manquantes en fin", {"", "votre demande", "Ab"}, "Ab", "909190919090"},
    // Seule la première ligne n'est pas lue : sans autre ligne, pas d'adresse.
    {"mot en premiere ligne seulement", {"votre demande", "Ab", "Cd"}, "", "909090909090"},
    {"premiere occurrence a partir de la deuxieme ligne",
     {"votre demande", "x", "votre demande", "Ab", "", "", "", "", "votre demande"},
     "Ab",
     "909190919090"},
    {"mot avec capitale", {"", "Votre demande", "Ab"}, "", "909090909090"},
};

// Parameterised suite over kPages; the same search feeds the identifier check.
class AdresseProposee : public ::testing::TestWithParam<CasPage>
{
};

TEST_P(AdresseProposee, TrouveeDansLaPageEtComptee)
{
    QStringList lignes;
    for (const char* l : GetParam().lignes)
        lignes << QString::fromUtf8(l);
    // When nothing is found the address is empty, yet ConstruitIdentif2 still gives
    // "909090909090", unlike IdentifAdresse with an empty first line.
    const QString adresse = Connexion::ChercheAdresse(lignes);
    EXPECT_EQ(adresse, QString::fromUtf8(GetParam().adresse));
    EXPECT_EQ(Connexion::ConstruitIdentif2(adresse), QString::fromUtf8(GetParam().identif));
}

// Same renaming of cases as for the addresses.
INSTANTIATE_TEST_SUITE_P(Pages, AdresseProposee, ::testing::ValuesIn(kPages), [](const auto& info) {
    std::string nom;
    for (const char c : std::string(info.param.nom))
        nom += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nom;
});

// -------------------------------------------------------------- sur les tables

QByteArray empreinte(const QString& fichier)
{
    // On a read failure the test is marked failed and the hash is taken over no bytes, so the
    // comparison still runs.
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "illisible : " << fichier.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class IdentifiantsFiches : public ::testing::Test
{
protected:
    // The catalogue expects a tables folder inside the app folder; produits.db is created there.
    void SetUp() override { QDir().mkpath(dossier.path(QStringLiteral("tables"))); }

    QString produits() const { return dossier.path(QStringLiteral("tables/produits.db")); }

    // Les fiches de quatre adresses de la table des cas, dans l'ordre des noms.
    void ajouteFiches(Table& t)
    {
        // Four cards named "Fiche 0" to "Fiche 3"; cases two and three have an empty first line,
        // so their expected identifier is empty.
        for (int i = 0; i < 4; ++i) {
            const QStringList l = lignesDe(kAdresses[i]);
            ajouteEnregistrement(t, {{Champs::NomProduit, QStringLiteral("Fiche %1").arg(i)},
                                     {Champs::Adresse1, l[0]},
                                     {Champs::Adresse2, l[1]},
                                     {Champs::Adresse3, l[2]},
                                     {Champs::Adresse4, l[3]},
                                     {Champs::Adresse5, l[4]}});
        }
    }

    // Reads Identif through the product-name index, so the order is Fiche 0 to Fiche 3 and matches
    // attendus.
    QStringList identifs()
    {
        Table t(produits());
        t.open();
        t.setIndexName(QStringLiteral("IdxNomProduit"));
        QStringList lus;
        for (t.first(); !t.eof(); t.next())
            lus << t.text(Champs::Identif);
        return lus;
    }

    // Expected identifiers of the four cards, in the same order as identifs reads them.
    static QStringList attendus()
    {
        return {QLatin1String(kAdresses[0].identif), QLatin1String(kAdresses[1].identif),
                QLatin1String(kAdresses[2].identif), QLatin1String(kAdresses[3].identif)};
    }

    // Un démarrage, pour ce qui touche Identif ; rend l'avancement reçu.
    QList<std::pair<int, int>> demarre()
    {
        // Each (done, total) pair sent while Identif is filled; an empty list means nothing was
        // recalculated.
        QList<std::pair<int, int>> avancement;
        Catalogue::CatalogueTables c(dossier.path());
        c.OuvreTables();
        // The callback is set before the three steps so every progress report of the fill is
        // captured.
        c.progressionIdentif = [&](int fait, int total) { avancement << std::pair{fait, total}; };
        c.AjouteChampIdentif();
        c.AjouteChampIdentif2();
        c.AjouteChampIdentif3();
        return avancement;
    }

    // Temporary app folder, one per test.
    TestAppFolder dossier;
};

} // namespace

// A table created with the schema minus its last field, Identif, stands for a table that predates
// the field.
TEST_F(IdentifiantsFiches, TableSansIdentifLeRecoitRempliUneFois)
{
    {
        Table t(produits());
        QList<FieldDef> anciens = TableSchemas::produits().fields;
        anciens.removeLast();
        t.createTable(anciens, TableSchemas::produits().indexes);
        t.open();
        ajouteFiches(t);
    }
    // Progress starts at 0 of 4 and ends at 4 of 4, one report each, for the four cards.
    EXPECT_EQ(demarre(), (QList<std::pair<int, int>>{{0, 4}, {4, 4}}));
    EXPECT_EQ(identifs(), attendus());
    // The table's userVersion is set to kIdentifsCalcules once the fill is done; later startups
    // test this mark.
    EXPECT_EQ(Table(produits()).userVersion(), Catalogue::CatalogueTables::kIdentifsCalcules);

    // Le démarrage suivant ne recalcule rien et n'écrit rien.
    const QByteArray avant = empreinte(produits());
    EXPECT_TRUE(demarre().isEmpty());
    EXPECT_EQ(empreinte(produits()), avant);
}

// userVersion still 0 with the field present is what marks the table as never filled.
TEST_F(IdentifiantsFiches, ChampAjouteSansRemplissageParUneVersionPrecedenteRempliAuDemarrage)
{
    // La table d'une version qui ajoutait Identif sans le remplir : le champ est là, vide partout.
    {
        Catalogue::CatalogueTables c(dossier.path());
        c.OuvreTables();
        c.TableProduits.open();
        ajouteFiches(c.TableProduits);
    }
    ASSERT_EQ(Table(produits()).userVersion(), 0);
    // The field exists but every value is empty.
    ASSERT_EQ(identifs(), (QStringList{{}, {}, {}, {}}));

    EXPECT_EQ(demarre(), (QList<std::pair<int, int>>{{0, 4}, {4, 4}}));
    EXPECT_EQ(identifs(), attendus());

    // Une fois rempli, un identifiant changé à la main reste tel quel aux démarrages suivants.
    {
        Table t(produits());
        t.open();
        ASSERT_TRUE(t.locate(Champs::NomProduit, QStringLiteral("Fiche 1")));
        t.edit();
        t.setValue(Champs::Identif, QStringLiteral("999"));
        t.post();
    }
    EXPECT_TRUE(demarre().isEmpty());
    QStringList changes = attendus();
    changes[1] = QStringLiteral("999");
    EXPECT_EQ(identifs(), changes);
}

// An empty table is marked done directly, with no progress report.
TEST_F(IdentifiantsFiches, TableNeuveMarqueeSansAvancement)
{
    EXPECT_TRUE(demarre().isEmpty());
    EXPECT_EQ(Table(produits()).userVersion(), Catalogue::CatalogueTables::kIdentifsCalcules);
    Table t(produits());
    t.open();
    EXPECT_EQ(t.recordCount(), 0);
}

// MajProduitsIdentif recomputes every card, overwriting a wrong value and an empty one alike, and
// returns how many it processed.
TEST_F(IdentifiantsFiches, MajRecalculeChaqueFicheEtFinitSurLaDerniere)
{
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    c.TableProduits.open();
    c.TableProduits.setIndexName(QStringLiteral("IdxNomProduit"));
    ajouteFiches(c.TableProduits);
    // Un identifiant faux est remplacé, un identifiant vide aussi.
    ASSERT_TRUE(c.TableProduits.locate(Champs::NomProduit, QStringLiteral("Fiche 0")));
    c.TableProduits.edit();
    c.TableProduits.setValue(Champs::Identif, QStringLiteral("faux"));
    c.TableProduits.post();

    EXPECT_EQ(c.MajProduitsIdentif(), 4);
    // After the loop the table is back in Browse state on the last card in index order, Fiche 3.
    EXPECT_EQ(c.TableProduits.state(), Table::State::Browse);
    EXPECT_EQ(c.TableProduits.text(Champs::NomProduit), QStringLiteral("Fiche 3"));
    EXPECT_EQ(identifs(), attendus());
}

// ConstruitIdentif puts the current record in Edit and sets Identif without posting; cancel drops
// the value, so nothing reaches the file.
TEST_F(IdentifiantsFiches, ConstruitIdentifEcritSansValider)
{
    Catalogue::CatalogueTables c(dossier.path());
    c.OuvreTables();
    c.TableProduits.open();
    c.TableProduits.setIndexName(QStringLiteral("IdxNomProduit"));
    ajouteFiches(c.TableProduits);
    for (int i : {0, 2}) {
        ASSERT_TRUE(c.TableProduits.locate(Champs::NomProduit, QStringLiteral("Fiche %1").arg(i)));
        Connexion::ConstruitIdentif(c.TableProduits);
        EXPECT_EQ(c.TableProduits.state(), Table::State::Edit);
        EXPECT_EQ(c.TableProduits.text(Champs::Identif), QLatin1String(kAdresses[i].identif));
        c.TableProduits.cancel();
    }
    EXPECT_EQ(identifs(), (QStringList{{}, {}, {}, {}}));
}

// Without an Identif field the write raises EngineError instead of being silently skipped.
TEST_F(IdentifiantsFiches, TableSansIdentifLEcritureEchoue)
{
    Table t(produits());
    QList<FieldDef> anciens = TableSchemas::produits().fields;
    anciens.removeLast();
    t.createTable(anciens, {});
    t.open();
    ajouteFiches(t);
    t.first();
    EXPECT_THROW(Connexion::ConstruitIdentif(t), EngineError);
}
