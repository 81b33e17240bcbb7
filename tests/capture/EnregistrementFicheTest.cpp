/*
 * Checks how a read fiche is written into the product table by EcritFicheLue. The number it
 * returns follows the engine's record order. A valid barcode is regrouped and drawn as an image,
 * and an invalid one falls back to the all-zero code. A refused write leaves neither a
 * half-written record nor a table stuck in edit state. It also covers reimbursement lookup in
 * Memoire, the current account's request count, the record built by ProduitAEnvoyer, reading the
 * member department file and the creation line. The fixture gives each test its own application
 * folder and freshly opened tables.
 */
#include "main/capture/EnregistrementFiche.h"

#include "FichesAttendues.h"
#include "LectureCodeBarre.h"
#include "support/AjoutEnregistrement.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <gtest/gtest.h>

using namespace Capture;

namespace {

const QString kNom = QStringLiteral("NomProduit");

class EnregistrementFicheTest : public ::testing::Test
{
protected:
    // The fiche is read with the given name, the "RIB" document, one account and a null date.
    FicheLue lue(const char* fichier, const QString& nom)
    {
        return EcrireTableProduits(litFiche(QString::fromUtf8(fichier)),
                                   {nom, QStringLiteral("RIB"), 1, QDate()});
    }
    TestAppFolder dossier;
    std::unique_ptr<Catalogue::CatalogueTables> tables = ouvreTables(dossier);
};

TEST_F(EnregistrementFicheTest, RemboursementChercheSansEgardALaCassePuisSansBlancsDeFin)
{
    ajouteEnregistrement(tables->Memoire, {{kNom, QStringLiteral("Thé Lumio")},
                                           {QStringLiteral("DateEnvoi"), QDate(2026, 3, 12)},
                                           {QStringLiteral("Nom"), QStringLiteral("Compte Paul")}});
    ajouteEnregistrement(tables->Memoire, {{kNom, QStringLiteral("Savon")},
                                           {QStringLiteral("DateEnvoi"), QDate(2025, 11, 2)},
                                           {QStringLiteral("Nom"), QStringLiteral("Compte Anne")}});
    const struct
    {
        const char* cherche;
        const char* compte; // vide : rien de trouvé
    } cas[] = {
        {"Thé Lumio", "Compte Paul"},
        {"THÉ LUMIO", "Compte Paul"},
        {"Savon   ", "Compte Anne"},
        {"savon ", "Compte Anne"},
        {" Savon", ""},
        {"Thé", ""},
        {"", ""},
    };
    // Matching ignores case and then trailing blanks. A leading blank, a mere prefix such as
    // "Thé", or an empty name finds nothing.
    for (const auto& c : cas) {
        const auto trouve = ChercheRemboursement(*tables, QString::fromUtf8(c.cherche));
        EXPECT_EQ(trouve ? trouve->nom : QString(), QString::fromUtf8(c.compte)) << c.cherche;
    }
    const auto paul = ChercheRemboursement(*tables, QStringLiteral("thé lumio"));
    ASSERT_TRUE(paul);
    // The question repeats the record's send date as dd/MM/yyyy and its account name.
    EXPECT_EQ(
        QuestionRemboursement(*paul),
        QStringLiteral("Ce produit a déjà fait l'objet d'au moins un remboursement le :12/03/2026 sur le "
                       "compte : Compte Paul voulez-vous l'enregistrer ?"));
}

TEST_F(EnregistrementFicheTest, NumeroDeFicheDonneParLeMoteurEtCodeBarreLisible)
{
    // Des fiches déjà là, dont une supprimée : le numéro suit le plus haut jamais donné.
    for (const char* nom : {"Un", "Deux", "Trois"})
        ajouteEnregistrement(tables->TableProduits, {{kNom, QString::fromUtf8(nom)}});
    tables->TableProduits.last();
    // The last fiche, number 3, is removed. The next fiche must still get 4, not reuse 3.
    tables->TableProduits.remove();
    // Un code dont la clé est juste, que le lecteur accepte.
    QStringList lignes = litFiche(QStringLiteral("01-odr-voir-produit.txt"));
    ASSERT_EQ(lignes[19], QStringLiteral("EAN : 3 245 678 90 12 34"));
    // For 324567890123, the digits in odd positions sum to 23 and those in even positions to 27,
    // which is 81 once tripled. The total of 104 gives a check digit of (10 - 4) % 10 = 6.
    lignes[19] = QStringLiteral("EAN : 3 245 678 90 12 36");
    const QString numero = EcritFicheLue(
        *tables,
        EcrireTableProduits(lignes, {QStringLiteral("Thé vert"), QStringLiteral("RIB"), 1, QDate()}));
    EXPECT_EQ(numero, QStringLiteral("4"));

    Table relue(dossier.path(QStringLiteral("tables/produits.db")));
    relue.open();
    ASSERT_TRUE(relue.locate(kNom, QStringLiteral("Thé vert")));
    EXPECT_EQ(relue.text(QStringLiteral("NumOrdre")), QStringLiteral("4"));
    EXPECT_EQ(relue.text(QStringLiteral("NumProduit")), QStringLiteral("4"));
    // The code is stored regrouped as 1, 3, 3, 3 and 3 digits, whatever grouping the capture used.
    EXPECT_EQ(relue.text(QStringLiteral("GencodDefaut")), QStringLiteral("3 245 678 901 236"));
    // Reste is "1" because the context passed one account.
    EXPECT_EQ(relue.text(QStringLiteral("Reste")), QStringLiteral("1"));
    EXPECT_EQ(relue.text(QStringLiteral("DateLimite")), QStringLiteral("31/01/2027"));
    EXPECT_DOUBLE_EQ(relue.value(QStringLiteral("PrixEuro")).toDouble(), 3.49);
    EXPECT_EQ(codeLuParZbar(relue.value(QStringLiteral("ImageGencod")).toByteArray()),
              QStringLiteral("EAN-13:3245678901236"));
    // La fiche écrite reste la fiche courante, pour son visuel.
    EXPECT_EQ(tables->TableProduits.text(kNom), QStringLiteral("Thé vert"));
    // The write ends back in Browse state on the new record.
    EXPECT_EQ(tables->TableProduits.state(), Table::State::Browse);
}

TEST_F(EnregistrementFicheTest, SansCodeBarreNiLectureCompleteRienDePlus)
{
    const struct
    {
        const char* fichier;
        bool numero;
    } cas[] = {{"05-bon-plan-avec-demande.txt", true},
               {"07-sans-date-limite.txt", true},
               {"04-bon-plan-sans-demande.txt", false},
               {"15-vide.txt", true}};
    // Fiches without a barcode never get an image. When a number is given, it equals NumOrdre and
    // GencodDefaut is the all-zero code. In the case without one, both stay empty. Each time the
    // returned number matches the stored NumProduit.
    for (const auto& c : cas) {
        const QString nom = QString::fromUtf8(c.fichier);
        const QString numero = EcritFicheLue(*tables, lue(c.fichier, nom));
        Table relue(dossier.path(QStringLiteral("tables/produits.db")));
        relue.open();
        ASSERT_TRUE(relue.locate(kNom, nom)) << c.fichier;
        EXPECT_TRUE(relue.isNull(QStringLiteral("ImageGencod"))) << c.fichier;
        EXPECT_EQ(relue.text(QStringLiteral("NumProduit")),
                  c.numero ? relue.text(QStringLiteral("NumOrdre")) : QString())
            << c.fichier;
        EXPECT_EQ(numero, relue.text(QStringLiteral("NumProduit"))) << c.fichier;
        EXPECT_EQ(relue.text(QStringLiteral("GencodDefaut")),
                  c.numero ? QStringLiteral("0000000000000") : QString())
            << c.fichier;
    }
}

TEST_F(EnregistrementFicheTest, UnCodeQuiNeSeDessinePasRemetLeCodeParDefautAZero)
{
    FicheLue fiche = lue("01-odr-voir-produit.txt", QStringLiteral("Code abîmé"));
    // The 'x' makes the code undrawable, so the zero code is stored and no image is made.
    fiche.GencodDefaut = QStringLiteral("3 245 6x8 901 234");
    EcritFicheLue(*tables, fiche);
    Table relue(dossier.path(QStringLiteral("tables/produits.db")));
    relue.open();
    ASSERT_TRUE(relue.locate(kNom, QStringLiteral("Code abîmé")));
    EXPECT_EQ(relue.text(QStringLiteral("GencodDefaut")), QStringLiteral("0000000000000"));
    EXPECT_TRUE(relue.isNull(QStringLiteral("ImageGencod")));
}

TEST_F(EnregistrementFicheTest, UneFicheRefuseeNeLaissePasDeDemiFiche)
{
    ajouteEnregistrement(tables->TableProduits, {{kNom, QStringLiteral("Pris")}});
    // A fiche whose name is already taken must throw.
    EXPECT_THROW(EcritFicheLue(*tables, lue("01-odr-voir-produit.txt", QStringLiteral("Pris"))),
                 std::exception);
    EXPECT_EQ(tables->TableProduits.state(), Table::State::Browse);
    Table relue(dossier.path(QStringLiteral("tables/produits.db")));
    relue.open();
    // The existing record is unchanged: it is still the only one, and no proof was written into
    // it.
    EXPECT_EQ(relue.recordCount(), 1);
    EXPECT_TRUE(relue.isNull(QStringLiteral("Preuve")));
    // La table reste utilisable : la fiche suivante s'écrit.
    EcritFicheLue(*tables, lue("01-odr-voir-produit.txt", QStringLiteral("Libre")));
    relue.close();
    // The table is reopened so the count reflects the write made through the other handle.
    relue.open();
    EXPECT_EQ(relue.recordCount(), 2);
}

TEST_F(EnregistrementFicheTest, NombreDeDemandesDuCompteCourant)
{
    // With no account record there is no count.
    EXPECT_FALSE(NbComptesCourant(*tables));
    ajouteEnregistrement(tables->TableComptes, {{QStringLiteral("Numero"), 1},
                                                {QStringLiteral("Nom"), QStringLiteral("Paul")},
                                                {QStringLiteral("NbComptes"), 3}});
    // The count is read from the current account record, so the cursor is placed on it first.
    tables->TableComptes.first();
    EXPECT_EQ(NbComptesCourant(*tables), 3);
}

TEST_F(EnregistrementFicheTest, FicheAEnvoyerAvecSesChampsEtSansTypeInventePourUnChampJamaisEcrit)
{
    const struct
    {
        const char* nom;
        QVariant tyOffre;
        const char* envoye;
    } cas[] = {
        // Le moteur range un texte vide comme un champ jamais écrit : il reste sans type.
        {"Vide", QStringLiteral(""), ""},
        {"Jamais ecrit", QVariant(), ""},
        {"Satisfait", QStringLiteral("SOR"), "SOR"},
    };
    for (const auto& c : cas)
        ajouteEnregistrement(tables->TableProduits,
                             {{kNom, QString::fromUtf8(c.nom)},
                              {QStringLiteral("TyOffre"), c.tyOffre},
                              {QStringLiteral("Identif"), QStringLiteral("381099961294")},
                              {QStringLiteral("DateLimite"), QDate(2027, 1, 31)}});
    Table& produits = tables->TableProduits;
    for (const auto& c : cas) {
        ASSERT_TRUE(produits.locate(kNom, QString::fromUtf8(c.nom)));
        // The send date and department come from the arguments, with the date formatted as
        // dd/MM/yyyy.
        const Connexion::EnvoiProduit envoi =
            ProduitAEnvoyer(produits, QDate(2026, 12, 15), QStringLiteral("13"));
        EXPECT_EQ(envoi.identif, QStringLiteral("381099961294"));
        EXPECT_EQ(envoi.nomproduit, QString::fromUtf8(c.nom));
        EXPECT_EQ(envoi.dateenvoi, QStringLiteral("15/12/2026"));
        EXPECT_EQ(envoi.datelimite, QStringLiteral("31/01/2027"));
        EXPECT_EQ(envoi.dept, QStringLiteral("13"));
        EXPECT_EQ(envoi.tyoffre, QString::fromUtf8(c.envoye)) << c.nom;
        // Un type jamais écrit le reste.
        EXPECT_EQ(produits.text(QStringLiteral("TyOffre")), QString::fromUtf8(c.envoye)) << c.nom;
        // Both the empty and the never-written type must still read as null afterwards, so
        // ProduitAEnvoyer does not store a type of its own.
        EXPECT_EQ(produits.isNull(QStringLiteral("TyOffre")), !*c.envoye) << c.nom;
    }
}

TEST_F(EnregistrementFicheTest, DepartementDuMembreLuSansEgardALaCasseDuFichier)
{
    // The freshly installed department file yields an empty string.
    EXPECT_EQ(DepartementMembre(dossier.path()), QString());
    // Le fichier installé, vide, cède la place à celui du membre, écrit en minuscules.
    QFile::remove(dossier.path(QStringLiteral("params/Dept.txt")));
    ecrit(dossier.path(QStringLiteral("params/dept.txt")), "06\r\n");
    EXPECT_EQ(DepartementMembre(dossier.path()), QStringLiteral("06"));
}

TEST(LigneCreation, DateDuJourAuFormatCourt)
{
    // Day and month are zero-padded.
    EXPECT_EQ(LigneCreation(QDate(2027, 1, 5)), QStringLiteral("Fiche créée le : 05/01/2027"));
}

} // namespace
