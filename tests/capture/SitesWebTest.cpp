/*
 * Pins how a product page's heading line is picked and trimmed to a product name, how addresses
 * are matched against the configured sites, and how those sites are read from params/Kalvo.ini. It
 * also checks how the two-line navigation button files and the Brivol.txt default address are
 * read, repaired and rewritten. The button tests share a fixture that points at params/forum.txt
 * in a test app folder, and its default button fills any missing line.
 */
#include "main/capture/SitesWeb.h"

#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <gtest/gtest.h>

namespace {

using namespace Capture;

// One named case: ligne is fed to EpureTitreFiche and attendu is the name it must return.
struct CasTitre
{
    const char* nom;
    QString ligne;
    QString attendu;
};

// Makes gtest print only the case name when a case fails, instead of dumping the QString contents.
void PrintTo(const CasTitre& cas, std::ostream* os)
{
    *os << cas.nom;
}

class Titre : public ::testing::TestWithParam<CasTitre>
{
};

TEST_P(Titre, NomTireDeLEnTete)
{
    EXPECT_EQ(EpureTitreFiche(GetParam().ligne), GetParam().attendu);
}

// La marque aux positions 40 à 44 : le nom commence en 46 ; sans guillemet, 46 caractères au plus.
const QString k39 = QString(39, QLatin1Char('a'));
// Sixty characters, so the unquoted case actually reaches the cap and the expected value is its
// first 46.
const QString kLong = QString(60, QLatin1Char('N'));

// In the first case, the text after "smurf=" runs up to the quote. In the next two, one character
// (X) after the marker is skipped, so the name starts at position 46 and stops at the end of the
// line or at the cap. Without the marker, the name ends at the first quote.
INSTANTIATE_TEST_SUITE_P(
    Cas, Titre,
    ::testing::Values(
        CasTitre{"marque_puis_guillemet",
                 QStringLiteral("<IMG src=\"heading.php?texttitre=smurf=Lait de coco\" alt>"),
                 QStringLiteral("Lait de coco")},
        CasTitre{"marque_en_40_sans_guillemet", k39 + QStringLiteral("smurfX") + kLong, kLong.left(46)},
        CasTitre{"marque_en_40_fin_de_ligne", k39 + QStringLiteral("smurfXcourt"), QStringLiteral("court")},
        CasTitre{"sans_marque", QStringLiteral("Savon\" reste"), QStringLiteral("Savon")},
        CasTitre{"sans_marque_ni_guillemet", QStringLiteral("Savon"), QStringLiteral("S")}),
    [](const auto& info) { return std::string(info.param.nom); });

// LigneTitreFiche skips leading lines until one holds the heading image tag, matched whatever the
// case of IMG, and returns that line.
TEST(LigneTitre, LesLignesAvantLEnTeteSontRetirees)
{
    const QString entete = QStringLiteral("<td><IMG src=\"heading.php?texttitre=smurf=Savon\"></td>");
    EXPECT_EQ(
        LigneTitreFiche({QStringLiteral("<table>"), QStringLiteral("<tr>"), entete, QStringLiteral("x")}),
        entete);
    const QString minuscules = QStringLiteral("<img src=\"heading.php?texttitre=smurf=Savon\">");
    EXPECT_EQ(LigneTitreFiche({QStringLiteral("<tr>"), minuscules}), minuscules);
    // Au plus 101 lignes retirées : au-delà, c'est la ligne 102 qui est prise.
    QStringList longues;
    for (int i = 0; i < 105; ++i)
        longues << QStringLiteral("ligne %1").arg(i);
    EXPECT_EQ(LigneTitreFiche(longues), QStringLiteral("ligne 101"));
    // With fewer lines than the skip limit and no heading, nothing is left to return, so the
    // result is empty, as it is for an empty list.
    EXPECT_EQ(LigneTitreFiche({QStringLiteral("a"), QStringLiteral("b")}), QString());
    EXPECT_EQ(LigneTitreFiche({}), QString());
}

// Both recognised URLs contain one of the configured site words; the foreign URL contains none.
TEST(Sites, ReconnaissanceDesAdresses)
{
    SitesWeb s;
    s.motSiteFiches = QStringLiteral("fichesodr");
    s.hoteSiteFiches = QStringLiteral("www.fichesodr.fr");
    s.motSiteA = QStringLiteral("brivola");
    s.motSiteB = QStringLiteral("pravimo");
    s.adresseAccueil = QStringLiteral("https://www.kalvo.fr/");
    s.adresseSiteB = QStringLiteral("https://www.pravimo.fr");
    EXPECT_TRUE(s.estSiteConnu(QStringLiteral("https://www.pravimo.fr/offre")));
    EXPECT_TRUE(s.estSiteConnu(QStringLiteral("https://www.brivola.fr/")));
    EXPECT_FALSE(s.estSiteConnu(QStringLiteral("https://www.ailleurs.fr/")));
    // List pages are recognised on any host carrying the fiches word, here a regional subdomain,
    // as long as the path is under /odr; fiche.php at the root is not a list page.
    EXPECT_TRUE(s.estPageListe(QStringLiteral("https://www.fichesodr.fr/odr/liste.php")));
    EXPECT_TRUE(s.estPageListe(QStringLiteral("https://belgique.fichesodr.fr/odr")));
    EXPECT_FALSE(s.estPageListe(QStringLiteral("https://www.fichesodr.fr/fiche.php")));
    // adresseAccueil already ends with a slash and gets phorum/index.php appended; adresseSiteB
    // has none, and the form address adds /ajoutodr.shtml.
    EXPECT_EQ(s.adresseForum(), QStringLiteral("https://www.kalvo.fr/phorum/index.php"));
    EXPECT_EQ(s.formulaireSiteB(), QStringLiteral("https://www.pravimo.fr/ajoutodr.shtml"));
    // Un mot vide ne reconnaît rien.
    s.motSiteA.clear();
    EXPECT_FALSE(s.estSiteA(QStringLiteral("https://www.brivola.fr/")));
}

// Values from [siteFiches] word/host and [home] name fill the fields; a host:port word lets a
// local server's /odr pages count as list pages.
TEST(Sites, LusDansKalvoIni)
{
    TestAppFolder dossier;
    ecrit(dossier.path(QStringLiteral("params/Kalvo.ini")),
          "[siteFiches]\nword=127.0.0.1:4000\nhost=127.0.0.1:4000\n[home]\nname=Maison\n");
    const SitesWeb s = SitesWeb::lus(dossier.path());
    EXPECT_EQ(s.motSiteFiches, QStringLiteral("127.0.0.1:4000"));
    EXPECT_EQ(s.hoteSiteFiches, QStringLiteral("127.0.0.1:4000"));
    EXPECT_EQ(s.nomAccueil, QStringLiteral("Maison"));
    EXPECT_TRUE(s.estPageListe(QStringLiteral("http://127.0.0.1:4000/odr")));
}

// Fixture for the navigation button files: forum() is params/forum.txt in the test folder, and
// defaut supplies the title and address used for any missing or empty line.
class Reglages : public ::testing::Test
{
protected:
    QString forum() const { return dossier.path(QStringLiteral("params/forum.txt")); }
    TestAppFolder dossier;
    const BoutonNavigation defaut{QStringLiteral("Ouvrir Kalvo"), QStringLiteral("https://www.kalvo.fr")};
};

TEST_F(Reglages, FichierAbsentReecritAvecLesDeuxDefauts)
{
    // Removing the file takes the unreadable path: both defaults are returned and written back as
    // two CRLF-terminated lines.
    QFile::remove(forum());
    const BoutonNavigation b = LitBoutonNavigation(dossier.path(), QStringLiteral("forum.txt"), defaut);
    EXPECT_EQ(b.titre, defaut.titre);
    EXPECT_EQ(b.adresse, defaut.adresse);
    EXPECT_EQ(contenu(forum()), QByteArray("Ouvrir Kalvo\r\nhttps://www.kalvo.fr\r\n"));
}

TEST_F(Reglages, LigneVideRemplaceeParSonDefautALaMemePlace)
{
    // Only the empty second line takes its default, at the same position, and the file is
    // rewritten.
    ecrit(forum(), "Mon forum\r\n\r\n");
    const BoutonNavigation b = LitBoutonNavigation(dossier.path(), QStringLiteral("forum.txt"), defaut);
    EXPECT_EQ(b.titre, QStringLiteral("Mon forum"));
    EXPECT_EQ(b.adresse, defaut.adresse);
    EXPECT_EQ(contenu(forum()), QByteArray("Mon forum\r\nhttps://www.kalvo.fr\r\n"));
    // A complete file with Windows-1252 bytes is decoded (0xE9 as é) and left byte for byte
    // unchanged, so a readable complete file is not rewritten.
    ecrit(forum(), "Forum \xe9t\xe9\r\nhttp://x/\r\n");
    EXPECT_EQ(LitBoutonNavigation(dossier.path(), QStringLiteral("forum.txt"), defaut).titre,
              QStringLiteral("Forum été"));
    EXPECT_EQ(contenu(forum()), QByteArray("Forum \xe9t\xe9\r\nhttp://x/\r\n"));
}

TEST_F(Reglages, EnregistrementRemplaceLeVideParLeDefaut)
{
    // Saving with an empty title stores and returns the default title but keeps the given address.
    const BoutonNavigation b = EcritBoutonNavigation(dossier.path(), QStringLiteral("forum.txt"),
                                                     {QString(), QStringLiteral("http://a/")}, defaut);
    EXPECT_EQ(b.titre, defaut.titre);
    EXPECT_EQ(contenu(forum()), QByteArray("Ouvrir Kalvo\r\nhttp://a/\r\n"));
}

TEST_F(Reglages, AdresseParDefautEcriteQuandIllisible)
{
    // When params/Brivol.txt is missing, LitAdresseParDefaut writes and returns the given default;
    // once the file holds an address, that address wins.
    const QString brivol = dossier.path(QStringLiteral("params/Brivol.txt"));
    QFile::remove(brivol);
    EXPECT_EQ(LitAdresseParDefaut(dossier.path(), QStringLiteral("http://a/")), QStringLiteral("http://a/"));
    EXPECT_EQ(contenu(brivol), QByteArray("http://a/\r\n"));
    ecrit(brivol, "http://b/\r\n");
    EXPECT_EQ(LitAdresseParDefaut(dossier.path(), QStringLiteral("http://a/")), QStringLiteral("http://b/"));
}

} // namespace
