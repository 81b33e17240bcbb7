/*
 * Checks that offer selections from sites A and B are read into the expected fiche fields, using
 * the offer tables from offresSiteA and offresSiteB. Site A offers, and the offers whose case name
 * starts with 'C', go through litSiteA. litSiteA replays the capture steps in a fixed order before
 * reading. Site B offers must first be accepted by TesteSelectionSiteB, whose returned name is
 * then passed to EcrireTableProduits4. Other tests pin down the site A helpers for photo, proof
 * word and dashed address, and check that NumeroSiteBLibre keeps drawing until no product, archive
 * or Memoire record holds the number.
 */
#include "OffresSitesAB.h"
#include "main/capture/AnalyseFicheSiteA.h"
#include "main/capture/AnalyseFicheSiteB.h"
#include "main/capture/EnregistrementFiche.h"
#include "support/AjoutEnregistrement.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

using namespace Capture;

namespace {

// The product name is left empty so that each reading supplies its own. The count 2 here goes with
// the "2" that compare passes to attendusOffre.
const ContexteFiche kContexte{QString(), QStringLiteral("RIP"), 2, QDate(2026, 12, 15)};

// Only the keys present in the expected map are checked, so extra fields that were read are
// ignored. NumProduit is an optional and is copied in by hand, empty when unset, so that an
// expectation on it can still be compared. A failure names the case and the key.
void compare(const OffreSite& offre, const FicheLue& lue)
{
    const QMap<QString, QString> attendus = attendusOffre(offre, QStringLiteral("2"));
    QMap<QString, QString> lus = champs(lue);
    lus[QStringLiteral("NumProduit")] = lue.NumProduit.value_or(QString());
    for (auto it = attendus.cbegin(); it != attendus.cend(); ++it)
        EXPECT_EQ(lus.value(it.key()).toStdString(), it.value().toStdString())
            << offre.cas << " " << it.key().toStdString();
}

// Comme la saisie : la sélection épurée, le nom pris de sa première ligne, la fiche de même nom
// cherchée, puis la lecture.
FicheSiteA litSiteA(QStringList lignes, int nombreFiches)
{
    EpureMemo1(lignes);
    ContexteFiche contexte = kContexte;
    contexte.nomProduit = lignes.value(0);
    const ModeSiteA mode = ModeDe(lignes);
    NomFicheBrivola(lignes, contexte.nomProduit);
    return EcrireTableProduitsBrivola(lignes, contexte, mode, nombreFiches);
}

class OffreSiteA : public ::testing::TestWithParam<OffreSite>
{
};

TEST_P(OffreSiteA, ChampsDeLaFiche)
{
    const OffreSite& offre = GetParam();
    // The fiche count 7 matters only for site C: there it becomes the expected NumProduit "7".
    const FicheSiteA lue = litSiteA(offre.lignes, 7);
    OffreSite avecNumero = offre;
    // Case names starting with 'C' are site C offers, read through the same site A path but with a
    // number and no photo.
    const bool siteC = QLatin1String(offre.cas).startsWith(QLatin1Char('C'));
    if (siteC)
        avecNumero.attendus.emplace_back("NumProduit", QStringLiteral("7"));
    compare(avecNumero, lue.fiche);
    // La photo : le numéro de l'offre sans ses deux premiers caractères ; aucune sur le site C.
    EXPECT_EQ(lue.numeroPhoto,
              siteC ? QString() : attendusOffre(offre, QString()).value(QStringLiteral("NumProduit")).mid(2));
}

// gtest only accepts letters, digits and underscores in parameter names, so the dashes are removed
// from the case name.
INSTANTIATE_TEST_SUITE_P(LectureSiteA, OffreSiteA, ::testing::ValuesIn(offresSiteA()), [](const auto& info) {
    return QString::fromUtf8(info.param.cas).remove(QLatin1Char('-')).toStdString();
});

// The expectations show that RecupNumBrivola returns the last five characters of the last
// non-empty line, and nothing when only the first line has text. VerifiePhoto reads what follows
// the first two characters of that number: "20123" gives 123, "ro 55" gives 55, "20000" gives
// "000", which is 0, and "photo" gives 0.
TEST(LectureSiteA, NumeroPhotoEtModeDeLaDerniereLigneNonVide)
{
    const struct
    {
        QStringList lignes;
        int photo;
        bool tessaro;
        QString numero;
    } cas[] = {
        {{QStringLiteral("Offre"), QStringLiteral("Réf. 20123"), QString(), QString()},
         123,
         false,
         QStringLiteral("20123")},
        {{QStringLiteral("Offre"), QStringLiteral("Réf. 20000")}, 0, false, QStringLiteral("20000")},
        {{QStringLiteral("Offre"), QStringLiteral("Voir la photo")}, 0, false, QStringLiteral("photo")},
        {{QStringLiteral("Réf. 1"), QString(), QString(), QString()}, 0, false, QString()},
        {{QStringLiteral("Photo Tessaro 55"), QString()}, 55, true, QStringLiteral("ro 55")},
        {{}, 0, false, QString()},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(VerifiePhoto(c.lignes), c.photo) << c.lignes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(VerifiePhotoTessaro(c.lignes), c.tessaro);
        EXPECT_EQ(RecupNumBrivola(c.lignes), c.numero);
    }
}

// Each line gives the proof word Cherchepreuve should return. "3 points" must give "points", not
// "point". A line with only "ticket" gives an empty string, so ticket is not counted as a proof.
TEST(LectureSiteA, PreuveCherchéeAuPlurielAvantLeSingulier)
{
    const std::pair<const char*, const char*> cas[] = {
        {"Envoyez le tout avec 3 points", "points"},
        {"Envoyez le tout avec le point vert", "point"},
        {"avec 2 stickers et 1 coupon", "stickers"},
        {"avec la collerette", "collerette"},
        {"avec 2 étiquettes", "étiquettes"},
        {"avec l'autocollant", "autocollant"},
        {"avec les vignettes", "vignettes"},
        {"avec l'encart et la pastille", "encart"},
        {"avec le ticket", ""},
    };
    for (const auto& [ligne, mot] : cas)
        EXPECT_EQ(Cherchepreuve(QString::fromUtf8(ligne)), QString::fromUtf8(mot)) << ligne;
}

// The first line is split on dashes into at most five address fields, and the fifth keeps the
// remainder: "A-B-C-D-E-F" leaves "E-F". The consumed line is removed from the list.
TEST(LectureSiteA, AdresseAuxTiretsJusquACinqMorceaux)
{
    QStringList lignes = {QStringLiteral("A-B-C-D-E-F"), QStringLiteral("suite")};
    FicheLue f;
    CaptureAdresse1Brivola(lignes, f);
    EXPECT_EQ(QStringList({f.Adresse1, f.Adresse2, f.Adresse3, f.Adresse4, f.Adresse5}),
              QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           QStringLiteral("E-F")}));
    EXPECT_EQ(lignes, QStringList{QStringLiteral("suite")});
}

// With an empty context name, "Savon" becomes the name and the only other line ends up in
// Remarques.
TEST(LectureSiteA, SansNomSaisiLeNomEstLaPremiereLigneEtUnTexteEpuiseNeDonneQueLesChampsFixes)
{
    ContexteFiche contexte = kContexte;
    const FicheSiteA lue = EcrireTableProduitsBrivola({QStringLiteral("Savon"), QStringLiteral("Réf. 20123")},
                                                      contexte, ModeSiteA::SiteA, 0);
    EXPECT_EQ(lue.fiche.NomProduit, QStringLiteral("Savon"));
    EXPECT_EQ(lue.fiche.Remarques, QStringLiteral("Réf. 20123"));
    // Le texte épuisé avant l'adresse : ni adresse, ni preuve, ni photo.
    const FicheSiteA vide = EcrireTableProduitsBrivola({}, contexte, ModeSiteA::SiteA, 0);
    EXPECT_TRUE(vide.fiche.Preuve.isEmpty());
    EXPECT_TRUE(vide.numeroPhoto.isEmpty());
    // Piece2 is filled even when there is no text at all.
    EXPECT_EQ(vide.fiche.Piece2, QStringLiteral("- ticket de caisse"));
    EXPECT_TRUE(vide.fiche.Remarques.isEmpty());
}

TEST(LectureSiteA, UneLigneQuiPorteLesDeuxPhrasesDePreuveNOteQuElle)
{
    const QString deux =
        QStringLiteral("Votre achat doit obligatoirement mentionner le produit. Produit non porteur de "
                       "l'offre exclu.");
    const FicheSiteA lue =
        EcrireTableProduitsBrivola({QStringLiteral("Savon"), QStringLiteral("code-barre 3245678901236"),
                                    QStringLiteral("Envoyez le tout"), QStringLiteral("ADRESSE SANS TIRET"),
                                    deux, QStringLiteral("Ligne gardée"), QStringLiteral("Enseigne"),
                                    QStringLiteral("Photo"), QStringLiteral("Réf. 20123")},
                                   kContexte, ModeSiteA::SiteA, 0);
    EXPECT_EQ(lue.fiche.Preuve, deux);
    // Of the lines after the name, only these three reach Remarques, joined by newlines; the
    // barcode, address, proof, store and photo lines do not.
    EXPECT_EQ(lue.fiche.Remarques, QStringLiteral("Envoyez le tout\nLigne gardée\nRéf. 20123"));
}

class OffreSiteB : public ::testing::TestWithParam<OffreSite>
{
};

TEST_P(OffreSiteB, SelectionAccepteeEtChampsDeLaFiche)
{
    const OffreSite& offre = GetParam();
    // The name used for reading comes from the accepted selection, not from the context.
    const std::optional<QString> nom = TesteSelectionSiteB(offre.lignes);
    ASSERT_TRUE(nom.has_value()) << offre.cas;
    OffreSite avecNumero = offre;
    // NumeroSiteB(3, 500) gives "PV3500", which is also what compare expects for NumProduit.
    avecNumero.attendus.emplace_back("NumProduit", QStringLiteral("PV3500"));
    compare(avecNumero, EcrireTableProduits4(offre.lignes, *nom, NumeroSiteB(3, 500), kContexte));
}

INSTANTIATE_TEST_SUITE_P(LectureSiteB, OffreSiteB, ::testing::ValuesIn(offresSiteB()), [](const auto& info) {
    return QString::fromUtf8(info.param.cas).remove(QLatin1Char('-')).toStdString();
});

TEST(LectureSiteB, SelectionsRefusees)
{
    // Every refused selection must yield no name at all.
    for (const auto& [cas, lignes] : selectionsSiteBRefusees())
        EXPECT_FALSE(TesteSelectionSiteB(lignes).has_value()) << cas;
}

// Le numéro d'une fiche du site B, tiré de nouveau tant qu'une fiche, une fiche archivée ou un
// remboursement le porte : chaque table en porte un des premiers tirages.
TEST(NumeroSiteB, TireDeNouveauTantQuIlEstPris)
{
    TestAppFolder dossier;
    auto tables = ouvreTables(dossier);
    const QString numProduit = QStringLiteral("NumProduit");
    // This number is written in lower case, and draw 100 still counts as taken, so the comparison
    // ignores case.
    ajouteEnregistrement(tables->TableProduits, {{QStringLiteral("NomProduit"), QStringLiteral("Déjà là")},
                                                 {numProduit, QStringLiteral("pv1100")}});
    ajouteEnregistrement(tables->TableArchives, {{QStringLiteral("NomProduit"), QStringLiteral("Archivée")},
                                                 {numProduit, QStringLiteral("PV1200")}});
    ajouteEnregistrement(tables->Memoire, {{QStringLiteral("NomProduit"), QStringLiteral("Remboursée")},
                                           {numProduit, QStringLiteral("PV1300")}});
    // Draws 100, 200 and 300 give PV1100, PV1200 and PV1300, which are all taken. Draw 400 gives
    // the free PV1400, so four draws are consumed. The "1" after PV tracks the single product
    // record.
    QList<int> tirages = {100, 200, 300, 400, 500};
    int tires = 0;
    EXPECT_EQ(NumeroSiteBLibre(*tables, [&] { return tirages.at(tires++); }), QStringLiteral("PV1400"));
    EXPECT_EQ(tires, 4);

    // À 1 000 fiches, le numéro rangé est coupé à 8 caractères : c'est coupé qu'il est comparé.
    {
        Table& produits = tables->TableProduits;
        // The 999 appends are grouped in one transaction, committed once the loop ends, so the
        // table holds 1000 fiches.
        Table::Transaction transaction(produits);
        for (int i = 1; i < 1000; ++i) {
            produits.append();
            produits.setValue(QStringLiteral("NomProduit"), QStringLiteral("Fiche %1").arg(i));
            produits.post();
        }
        transaction.commit();
    }
    ajouteEnregistrement(tables->TableArchives, {{QStringLiteral("NomProduit"), QStringLiteral("Coupée")},
                                                 {numProduit, QStringLiteral("PV1000500")}});
    tirages = {505, 611};
    tires = 0;
    // With 1000 fiches, draw 505 gives PV1000505. Cut to 8 characters this is PV100050, the same
    // as the stored PV1000500, so it is refused. Draw 611 gives PV100061 once cut, which is free,
    // and the full value is returned.
    EXPECT_EQ(NumeroSiteBLibre(*tables, [&] { return tirages.at(tires++); }), QStringLiteral("PV1000611"));
    EXPECT_EQ(NumeroSiteB(200000, 998), QStringLiteral("PV200000998"));
}

} // namespace
