/*
 * Table-driven checks of the Courriers functions that build the lines of a refund letter: city and
 * date, rounded amounts, word count, address, bank details, attachments and the final assembly.
 * They also cover the Remboursements helpers that name a request and mark an account already
 * served for a product. Each case gives an input and the exact expected text, so spacing and line
 * counts are checked as well. The last test fills a real rembours3 table in a temporary folder.
 */
#include "main/letters/CompositionCourrier.h"

#include "main/refunds/NomRembours.h"
#include "main/shell/Table.h"
#include "main/shell/TableSchemas.h"
#include "support/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Courriers;

const QDate kJour(2026, 12, 14);

TEST(CompositionCourrier, VilleEtDate)
{
    const struct
    {
        const char* ville;
        const char* attendu;
    } cas[] = {
        {"75011 PARIS", "Paris le 14/12/2026"},
        {"69003 lyon", "Lyon le 14/12/2026"},
        // Seules les lettres non accentuées changent de casse.
        {"13100 ÉVRY-COURCOURONNES", "Évry-courcouronnes le 14/12/2026"},
        {"75011", " le 14/12/2026"},
        {"", " le 14/12/2026"},
        // Trente caractères au plus après le code postal.
        {"12345 SAINT-REMY-EN-BOUZEMONT-SAINT-GENEST", "Saint-remy-en-bouzemont-saint- le 14/12/2026"},
    };
    // The postal code and its space are dropped, and the first letter is capitalised. Then ' le '
    // and the date follow, so a code alone or an empty string gives a line starting with ' le '.
    // In the long case the cut ends on the hyphen after the second SAINT.
    for (const auto& c : cas)
        EXPECT_EQ(VilleDate(QString::fromUtf8(c.ville), kJour), QString::fromUtf8(c.attendu)) << c.ville;
}

TEST(CompositionCourrier, ArrondiDuMontantEtTimbre)
{
    const struct
    {
        const char* montant;
        const char* attendu;
    } arrondis[] = {
        {"12,819", "12,82"},
        {"12,345", "12,35"},
        {"7,1", "7,1"},
        {"5", "5,00"},
        {"12,8199996948242", "12,82"},
        {"12,344", "12,34"},
        {"12,34x", "12,34"},
        // Une somme ronde de deux chiffres ou plus reçoit aussi ses décimales.
        {"10", "10,00"},
    };
    // Amounts round half up to two decimals, so 12,345 gives 12,35 and the float text
    // 12,8199996948242 gives 12,82. Characters after the digits are ignored, and a whole number
    // gains ,00, but a single decimal as in 7,1 is kept as is.
    for (const auto& c : arrondis)
        EXPECT_EQ(EnleveDecimale(QLatin1String(c.montant)), QLatin1String(c.attendu)) << c.montant;

    // The stamp price is added when the flag is true and subtracted when false: 12,34 + 0,48 =
    // 12,82, 12,82 − 0,48 = 12,34, and 9,52 + 0,48 prints as 10,00.
    EXPECT_EQ(montantTimbre(12.34, QStringLiteral("0,48"), true), QStringLiteral("12,82"));
    EXPECT_EQ(montantTimbre(12.82, QStringLiteral("0,48"), false), QStringLiteral("12,34"));
    EXPECT_EQ(montantTimbre(9.52, QStringLiteral("0,48"), true), QStringLiteral("10,00"));
}

TEST(CompositionCourrier, MotsDuTexteLibre)
{
    const struct
    {
        const char* texte;
        int mots;
    } cas[] = {
        {"un deux trois", 2}, {"un deux trois ", 3}, {"  a", 0},
        {"un  deux", 1},      {"un\ndeux trois", 1}, {"", 0},
        {"fin.\n ", 1},
    };
    // The counts match one word per space that follows a non-space character, with the text after
    // the last space not counted. 'un deux trois' gives 2, a second space in a row adds nothing, a
    // leading space counts for nothing, and a space after a newline counts.
    for (const auto& c : cas)
        EXPECT_EQ(CompteMots(QLatin1String(c.texte)), c.mots) << c.texte;
}

TEST(CompositionCourrier, AdresseDeLOffreJusquAuPremierChampVide)
{
    const struct
    {
        QStringList adresses;
        QStringList attendu;
    } cas[] = {
        {strings({"A1", "A2", "Gestionnaire XYZ", "A4", "A5"}), strings({" ", "A1", "A2"})},
        {strings({"A1", "", "A3", "", ""}), strings({" ", "A1"})},
        {strings({"A1", "A2", "A3", "A4", "A5"}), strings({" ", "A1", "A2", "A3", "A4", "A5"})},
        {strings({"A1", "A2", "A3", "", "A5"}), strings({" ", "A1", "A2", "A3"})},
        {strings({"", "A2", "", "", ""}), strings({" ", " ", "A2"})},
        {{}, strings({" ", " "})},
    };
    // The block always opens with ' ' and always takes the first field, as ' ' when it is empty or
    // missing. Later fields are added up to the first empty one, and, as the first case shows, a
    // 'Gestionnaire XYZ' field also ends it.
    for (const auto& c : cas)
        EXPECT_EQ(blocAdresseOffre(c.adresses), c.attendu) << c.adresses.join(u'|').toStdString();
}

TEST(CompositionCourrier, BlocsDuCompte)
{
    CompteLettre compte;
    compte.Mr = QStringLiteral("MME");
    compte.Nom = QStringLiteral("DUPONT Anne");
    compte.Adresse1 = QStringLiteral("3 rue des Lilas");
    compte.Ville = QStringLiteral("75011 PARIS");
    compte.banque = QStringLiteral("Banque du Nord");
    compte.etablissement = QStringLiteral("30004");
    compte.guichet = QStringLiteral("00123");
    compte.numerocompte = QStringLiteral("12345678901");
    compte.cle = QStringLiteral("76");
    // Mr and Nom share the first line, and the unset second address line stays as an empty string.
    EXPECT_EQ(blocAdresse(compte), strings({"MME DUPONT Anne", "3 rue des Lilas", "", "75011 PARIS"}));
    EXPECT_EQ(blocExpediteur(compte).first(), QStringLiteral("Exp: MME DUPONT Anne"));
    EXPECT_EQ(blocExpediteur(compte).size(), 4);

    // Les numéros sous leur titre : colonnes propres aux comptes gérés et occasionnels.
    for (const bool occasionnel : {false, true}) {
        // Only the column spacing differs by account kind. Titles are separated by 14, 13 and 11
        // spaces for managed accounts and by 9, 10 and 9 for occasional ones, and the gap after
        // the bank code is 21 or 20 spaces.
        const QStringList rib = blocRib(compte, occasionnel);
        ASSERT_EQ(rib.size(), 5);
        EXPECT_EQ(rib[0], QStringLiteral("Banque du Nord"));
        EXPECT_EQ(rib[2], QStringLiteral("   "));
        const QString blancsTitre[3] = {QString(occasionnel ? 9 : 14, u' '),
                                        QString(occasionnel ? 10 : 13, u' '),
                                        QString(occasionnel ? 9 : 11, u' ')};
        EXPECT_EQ(rib[3], QStringLiteral("Etablissement") + blancsTitre[0] + QStringLiteral("Guichet") +
                              blancsTitre[1] + QStringLiteral("Numero compte") + blancsTitre[2] +
                              QStringLiteral("Cle"));
        EXPECT_EQ(rib[4], QStringLiteral("    30004") + QString(occasionnel ? 20 : 21, u' ') +
                              QStringLiteral("00123") + QString(14, u' ') + QStringLiteral("12345678901") +
                              QString(13, u' ') + QStringLiteral("76"));
    }
}

TEST(CompositionCourrier, PiecesCodeBarreEtMontant)
{
    // A non-empty first piece brings a 'Pièces jointes:' heading first. In both cases the pieces
    // are padded with empty strings to five lines, giving six and five lines here.
    EXPECT_EQ(blocPieces(strings({"Le ticket", "", "Le code-barres"})),
              strings({"Pièces jointes:", "Le ticket", "", "Le code-barres", "", ""}));
    EXPECT_EQ(blocPieces(strings({"", "Le ticket"})), strings({"", "Le ticket", "", "", ""}));
    EXPECT_EQ(ligneCodeBarre(QStringLiteral("3 245 678 901 234")),
              QStringLiteral("Code barre : 3 245 678 901 234"));
    EXPECT_EQ(ligneMontant(QStringLiteral("3,49")), QStringLiteral("Montant du remboursement : 3,49"));
}

TEST(CompositionCourrier, LettreDansLOrdreAvecLesSeulsBlocsChoisis)
{
    ContenuLettre c;
    c.villeDate = QStringLiteral("Paris le 14/12/2026");
    c.phrase1 = QStringLiteral("P1");
    c.nomProduit = QStringLiteral("Produit");
    c.phrase2 = QStringLiteral("P2");
    c.adresse = strings({"Nom", "Adr1", "", "Ville"});
    c.rib = QStringLiteral("R1\nR2");
    c.codeBarre = QStringLiteral("CB");
    c.montant = QStringLiteral("M");
    c.pieces = QStringLiteral("Pj1\nPj2");
    c.texteLibre = QStringLiteral("Libre");
    // Fixed opening: nine spaces, three ' ' lines, the date line, two ' ' lines, the three phrase
    // lines, a ' ' line and the address lines.
    const QStringList debut =
        QStringList{QString(9, u' ')} + strings({" ", " ", " ", "Paris le 14/12/2026", " ", " ", "P1",
                                                 "Produit", "P2", " ", "Nom", "Adr1", "", "Ville"});
    // Each chosen block is preceded by ' ' and its text is split at newlines. The order is bank
    // details, bar code, amount, then attachments, and the free text always comes last.
    EXPECT_EQ(lignesLettre(c), debut + strings({" ", "Libre"}));
    c.avecRib = true;
    c.avecMontant = true;
    EXPECT_EQ(lignesLettre(c), debut + strings({" ", "R1", "R2", " ", "M", " ", "Libre"}));
    c.avecCodeBarre = true;
    c.avecPieces = true;
    EXPECT_EQ(lignesLettre(c),
              debut + strings({" ", "R1", "R2", " ", "CB", " ", "M", " ", "Pj1", "Pj2", " ", "Libre"}));
}

TEST(NomRembours, NomDeLaDemandeEtParentheses)
{
    EXPECT_EQ(
        Remboursements::ComposeNomRembours(QStringLiteral("Thé vert Lumio 20 sachets"), QStringLiteral("AD")),
        QStringLiteral("Thé vert Lumio 20 sachets AD"));
    // Les 25 premiers caractères, moins / : * ? " < > ; la barre oblique inverse et | restent.
    EXPECT_EQ(Remboursements::ComposeNomRembours(QStringLiteral("A/B:C*D?E\"F<G>H\\I|J 123456789012345"),
                                                 QStringLiteral("ZL")),
              QStringLiteral("ABCDEFGH\\I|J 12345 ZL"));
    // All parentheses are removed, nested ones included.
    EXPECT_EQ(Remboursements::EnleveParentheses(QStringLiteral("(DUPONT (Anne))")),
              QStringLiteral("DUPONT Anne"));
}

// Les comptes déjà servis pour un produit : la casse ne compte pas, et deux produits dont les 25
// premiers caractères se confondent partagent leurs demandes, comme leur nom de demande.
TEST(NomRembours, ComptesDejaServisPourLeProduit)
{
    QTemporaryDir dossier;
    Table rembours(dossier.filePath(QStringLiteral("rembours3")));
    const TableSchema schema = TableSchemas::rembours3();
    rembours.createTable(schema.fields, schema.indexes);
    rembours.open();
    for (const char* nom :
         {"THÉ VERT LUMIO AD", "Thé vert Lumio bio AD", "Café moulu Arôme intense  ZL", "L'eau d'Évian AD"}) {
        rembours.append();
        rembours.setValue(QStringLiteral("NomRembours"), QString::fromUtf8(nom));
        rembours.post();
    }
    const struct
    {
        const char* produit;
        const char* initiales;
        bool servi;
    } cas[] = {
        {"Thé vert Lumio", "AD", true},
        {"thé vert lumio", "ad", true},
        {"Thé vert Lumio", "ZL", false},
        {"Thé vert", "AD", false},
        {"Café moulu Arôme intense 4×250 g", "ZL", true},
        {"Café moulu Arôme intense 4×500 g", "ZL", true},
        {"L'eau d'Évian", "AD", true},
        {"", "AD", false},
    };
    // Case does not matter, accented letters included: 'thé vert lumio' with 'ad' is served by THÉ
    // VERT LUMIO AD, while 'Thé vert' with AD is not served although that name begins with it.
    // Both Café products cut at 25 characters to 'Café moulu Arôme intense ', which with ' ZL'
    // gives the stored name with its two spaces.
    for (const auto& c : cas) {
        const QString produit = QString::fromUtf8(c.produit);
        const QStringList demandes = Remboursements::demandesDuProduit(rembours, produit);
        EXPECT_EQ(Remboursements::TesteHistoriqueRembours(demandes, produit, QStringLiteral("DUPONT Anne"),
                                                          QString::fromUtf8(c.initiales)),
                  c.servi ? QStringLiteral("(DUPONT Anne)") : QStringLiteral("DUPONT Anne"))
            << c.produit << " " << c.initiales;
    }
}

} // namespace
