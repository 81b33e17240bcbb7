/*
 * Unit tests for the account helpers of Comptes: the French bank key, the letter-to-digit
 * conversion, initials, postal number formatting and the completeness check of the nine input
 * boxes. Fixture tests follow that write and renumber records in the managed and occasional
 * account tables. Before each of these tests the fixture opens a new set of catalogue tables in a
 * TestAppFolder. Its helpers add bare records holding only Numero and Nom, read back (Nom, Numero,
 * NbComptes) triples, and build one filled CompteSaisi. The table tests check both the stored
 * values and that the table ends in Browse state with no stray record.
 */
#include "main/accounts/Comptes.h"

#include "main/shell/CatalogueTables.h"
#include "main/shell/TableModel.h"
#include "support/AjoutEnregistrement.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Contrôle IBAN (ISO 13616) : les quatre premiers caractères passent en fin, chaque lettre
// vaut 10 à 35, et le nombre obtenu vaut 1 modulo 97.
bool ibanValide(const QString& iban)
{
    // Moving the four leading characters to the end puts the country code and check digits last,
    // where the mod 97 rule expects them.
    const QString tourne = iban.mid(4) + iban.left(4);
    int reste = 0;
    for (const QChar c : tourne) {
        // Letters map to 10 to 35 whatever their case: 'F' gives 15 and 'R' gives 27.
        const int valeur = c.isDigit() ? c.digitValue() : c.toUpper().unicode() - u'A' + 10;
        // Folding digit by digit keeps the remainder below 97 instead of building a huge number. A
        // two-digit letter value shifts by 100: with reste 5, 'F' gives (500 + 15) % 97 = 30.
        reste = valeur >= 10 ? (reste * 100 + valeur) % 97 : (reste * 10 + valeur) % 97;
    }
    return reste == 1;
}

// The first two rows are valid RIBs with their expected key. Every other row breaks one rule and
// must give an empty key: an account length other than 11, an empty bank or branch code, a letter
// in the bank code, or a symbol in the account number.
TEST(CleRib, ExemplesEtCasLimites)
{
    const struct
    {
        const char* etablissement;
        const char* guichet;
        const char* numero;
        const char* cle;
    } cas[] = {
        {"30002", "00550", "0000157841Z", "25"}, {"20041", "01005", "0500013M026", "06"},
        {"30002", "00550", "0000157841", ""},   // 10 caractères
        {"30002", "00550", "0000157841ZZ", ""}, // 12 caractères
        {"", "00550", "0000157841Z", ""},        {"30002", "", "0000157841Z", ""},
        {"300A2", "00550", "0000157841Z", ""},   {"30002", "00550", "00001578*1Z", ""},
    };
    // Streaming the account number names the failing row in the gtest output.
    for (const auto& c : cas)
        EXPECT_EQ(Comptes::CleRib(QLatin1String(c.etablissement), QLatin1String(c.guichet),
                                  QLatin1String(c.numero)),
                  QLatin1String(c.cle))
            << c.numero;
}

// Seuls les chiffres et les lettres de la table se convertissent : un blanc, un signe ou une
// lettre hors table (minuscule, accentuée) fait échouer la conversion, et la clé reste vide.
TEST(CleRib, CaractereNonConvertibleDonneUneCleVide)
{
    const struct
    {
        const char* etablissement;
        const char* guichet;
        const char* numero;
    } cas[] = {
        {"12345", "12345", "1234567890 "},        {"30002", "00550", " 000157841Z"},
        {"30002", "00550", "00001 57841"},        {"30002", "00550", "0000 157841"},
        {"30002", "00550", "+0000157841"},        {"30002", "00550", "00001+57841"},
        {"30002", "00550", "00001-57841"},        {"30002", "00550", "0000157841z"},
        {"30002", "00550", "0000157841\xc3\x89"}, {"3000 ", "00550", "0000157841Z"},
        {" 3002", "00550", "0000157841Z"},        {"+3002", "00550", "0000157841Z"},
        {"30002", "0055 ", "0000157841Z"},        {"30002", "-0550", "0000157841Z"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Comptes::CleRib(QString::fromUtf8(c.etablissement), QString::fromUtf8(c.guichet),
                                  QString::fromUtf8(c.numero)),
                  QString())
            << c.etablissement << "|" << c.guichet << "|" << c.numero;
}

// Each published IBAN is first checked with ibanValide, so a mistyped sample fails on the ASSERT
// instead of being blamed on CleRib.
TEST(CleRib, CleDesIbanPublies)
{
    const char* ibans[] = {
        "FR7630006000011234567890189", "FR1420041010050500013M02606", "FR7630001007941234567890185",
        "FR7610107001011234567890129", "FR7630004000031234567890143", "FR7611315000011234567890138",
    };
    for (const char* texte : ibans) {
        const QString iban = QLatin1String(texte);
        ASSERT_TRUE(ibanValide(iban)) << texte;
        // Dropping the country code and the check digits leaves the 23-character French RIB: 5 for
        // the bank, 5 for the branch, 11 for the account, and a 2-digit key at offset 21.
        const QString rib = iban.mid(4);
        EXPECT_EQ(Comptes::CleRib(rib.mid(0, 5), rib.mid(5, 5), rib.mid(10, 11)), rib.mid(21, 2)) << texte;
    }
    // Le contrôle lui-même refuse un IBAN altéré.
    EXPECT_FALSE(ibanValide(QStringLiteral("FR7630006000011234567890188")));
}

TEST(CleRib, LettresRemplaceesParLeurChiffre)
{
    // Each letter group shares one digit: A and J give 1, B, K and S give 2, and so on up to I, R
    // and Z giving 9. The last row shows that lower case, '-', digits and spaces pass through
    // unchanged.
    const std::pair<const char*, const char*> cas[] = {
        {"AJ", "11"},     {"BKS", "222"}, {"CLT", "333"}, {"DMU", "444"}, {"ENV", "555"},
        {"FOW", "666"},   {"GPX", "777"}, {"HQY", "888"}, {"IRZ", "999"}, {"0000157841Z", "00001578419"},
        {"a-9 ", "a-9 "},
    };
    for (const auto& [entree, attendu] : cas)
        EXPECT_EQ(Comptes::EpureChaine2(QLatin1String(entree)), QLatin1String(attendu)) << entree;
}

TEST(Comptes, Initiales)
{
    const struct
    {
        const char* nom;
        const char* prenom;
        const char* initiales;
    } cas[] = {{"DUPONT", "Jean", "DJ"}, {"", "Jean", ""}, {"DUPONT", "", ""}, {"martin", "élise", "MÉ"}};
    for (const auto& c : cas)
        EXPECT_EQ(Comptes::Initiales(QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom)),
                  QString::fromUtf8(c.initiales))
            << c.nom << " " << c.prenom;
}

TEST(Comptes, NumeroAuFormatPostal)
{
    // The result groups the characters at offsets 1, 2 to 4, 5 to 6 and 7, separated by two
    // spaces, so the first character and anything past the eighth are dropped. "01234567A21" and
    // "01234567" both give "1  234  56  7", and fewer than eight characters give an empty string.
    const std::pair<const char*, const char*> cas[] = {
        {"01234567A21", "1  234  56  7"},
        {"01234567", "1  234  56  7"},
        {"0500013M026", "5  000  13  M"},
        {"0123456", ""},
        {"", ""},
    };
    for (const auto& [numero, attendu] : cas)
        EXPECT_EQ(Comptes::NumSpe(QLatin1String(numero)), QLatin1String(attendu)) << numero;
}

TEST(Comptes, ValiderSeulementQuandToutEstRempli)
{
    // Nine non-empty boxes make the complete case. The loop then clears each box in turn to show
    // that any single empty box blocks validation.
    const QStringList neuf = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"),
                              QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("i")};
    EXPECT_EQ(Comptes::NombreBoitesRemplies(neuf), 9);
    EXPECT_TRUE(Comptes::SaisieComplete(neuf));
    for (int i = 0; i < neuf.size(); ++i) {
        QStringList manque = neuf;
        manque[i].clear();
        EXPECT_EQ(Comptes::NombreBoitesRemplies(manque), 8);
        EXPECT_FALSE(Comptes::SaisieComplete(manque)) << i;
    }
}

class ComptesTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { tables = ouvreTables(folder); }
    // Only Numero and Nom are set, so NbComptes stays null unless the code under test writes it.
    static void ajoute(Table& t, const QVariant& numero, const QString& nom)
    {
        ajouteEnregistrement(t, {{Champs::Numero, numero}, {Champs::Nom, nom}});
    }
    // (Nom, Numero, NbComptes) dans l'ordre des numéros.
    static QList<std::tuple<QString, QVariant, QVariant>> contenu(Table& t)
    {
        QList<std::tuple<QString, QVariant, QVariant>> lignes;
        for (t.first(); !t.eof(); t.next())
            lignes << std::make_tuple(t.text(QStringLiteral("Nom")), t.value(QStringLiteral("Numero")),
                                      t.value(QStringLiteral("NbComptes")));
        return lignes;
    }
    static Comptes::CompteSaisi compte(const QString& numero)
    {
        // The surname, initials and account number are in lower case so that EcrireUnCompteSimple
        // can check that EcritCompte stores them in upper case.
        Comptes::CompteSaisi c;
        c.numero = numero;
        c.nom = QStringLiteral("dupont");
        c.prenom = QStringLiteral("Jean");
        c.civilite = QStringLiteral("M.");
        c.initiales = QStringLiteral("dj");
        c.adresse1 = QStringLiteral("3 rue de la Loge");
        c.codePostal = QStringLiteral("34000");
        c.ville = QStringLiteral("Montpellier");
        c.banque = QStringLiteral("LA POSTE");
        c.banque2 = QStringLiteral("MONTPELLIER");
        c.etablissement = QStringLiteral("20041");
        c.guichet = QStringLiteral("01005");
        c.numeroCompte = QStringLiteral("0500013m026");
        c.cle = QStringLiteral("06");
        return c;
    }

    TestAppFolder folder;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
};

TEST_F(ComptesTablesTest, RenumeroterLesComptesGeres)
{
    Table& geres = tables->TableComptes;
    ajoute(geres, 9, QStringLiteral("C"));
    ajoute(geres, 2, QStringLiteral("A"));
    ajoute(geres, 5, QStringLiteral("B"));
    Table& ocas = tables->TableComptesOcas;
    ajoute(ocas, 4, QStringLiteral("X"));
    ajoute(ocas, 7, QStringLiteral("Y"));

    // Renumbering 9, 2 and 5 gives 1, 2 and 3 in their original order and sets NbComptes to the
    // new count on every record. The occasional table has its own numbers and must stay as it was.
    Comptes::renumeroteComptes(geres);
    using L = std::tuple<QString, QVariant, QVariant>;
    const QList<L> attendu = {L{QStringLiteral("A"), 1, 3}, L{QStringLiteral("B"), 2, 3},
                              L{QStringLiteral("C"), 3, 3}};
    EXPECT_EQ(contenu(geres), attendu);
    const QList<L> ocasAttendu = {L{QStringLiteral("X"), 4, QVariant()},
                                  L{QStringLiteral("Y"), 7, QVariant()}};
    EXPECT_EQ(contenu(ocas), ocasAttendu);
}

// La liste des comptes liée à la table ne se redessine qu'une fois, sur les numéros définitifs,
// et non à chacun des passages de la renumérotation.
TEST_F(ComptesTablesTest, RenumeroterRafraichitLaListeLieeUneSeuleFois)
{
    Table& geres = tables->TableComptes;
    for (int numero : {9, 2, 5, 7})
        ajoute(geres, numero, QStringLiteral("N%1").arg(numero));
    DataSource source(&geres);
    TableModel liste(source);
    ASSERT_EQ(liste.rowCount(), 4);
    const int colonne = geres.fieldIndex(QStringLiteral("Numero"));
    // Before renumbering, row 3 shows 9 because the list follows the order 2, 5, 7, 9.
    EXPECT_EQ(liste.data(liste.index(3, colonne)).toString(), QStringLiteral("9"));
    QSignalSpy resets(&liste, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&liste, &QAbstractItemModel::dataChanged);

    Comptes::renumeroteComptes(geres);
    // One reset and no per-cell change signal: the list is rebuilt once, after all the numbers are
    // final.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    QStringList numeros;
    for (int ligne = 0; ligne < liste.rowCount(); ++ligne)
        numeros << liste.data(liste.index(ligne, colonne)).toString();
    EXPECT_EQ(numeros, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4")}));
}

TEST_F(ComptesTablesTest, RenumeroterAvecNumeroVideEtCompteEnEdition)
{
    Table& geres = tables->TableComptes;
    ajoute(geres, 3, QStringLiteral("B"));
    // A null number sorts before 1 and so receives number 1.
    ajoute(geres, QVariant(), QStringLiteral("VIDE"));
    ajoute(geres, 1, QStringLiteral("A"));
    ASSERT_TRUE(geres.locate(QStringLiteral("Numero"), 3));
    // Leaving record 3 in edit state checks that renumbering keeps the pending change instead of
    // discarding it: the record comes back as "B modifié" with number 3.
    geres.edit();
    geres.setValue(QStringLiteral("Nom"), QStringLiteral("B modifié"));

    Comptes::renumeroteComptes(geres);
    using L = std::tuple<QString, QVariant, QVariant>;
    const QList<L> attendu = {L{QStringLiteral("VIDE"), 1, 3}, L{QStringLiteral("A"), 2, 3},
                              L{QStringLiteral("B modifié"), 3, 3}};
    EXPECT_EQ(contenu(geres), attendu);
}

TEST_F(ComptesTablesTest, EcrireUnCompteSimple)
{
    Table& t = tables->TableComptes;
    // With Append and false the record keeps its typed number 4. The expected fields show the
    // normalisations: the surname upper-cased and followed by the first name, the initials and
    // account number upper-cased, the postal code joined to the city in upper case, NumSpe derived
    // from the account number, and IBAN and BIC left empty.
    ASSERT_TRUE(Comptes::EcritCompte(t, compte(QStringLiteral("4")), Comptes::Ajout::Append, false));
    ASSERT_EQ(t.recordCount(), 1);
    t.first();
    const std::pair<const char*, const char*> champs[] = {
        {"Numero", "4"},
        {"Nom", "DUPONT Jean"},
        {"Mr", "M."},
        {"Initiales", "DJ"},
        {"Adresse1", "3 rue de la Loge"},
        {"Adresse2", ""},
        {"Ville", "34000 MONTPELLIER"},
        {"NbComptes", "4"},
        {"Banque", "LA POSTE"},
        {"Banque2", "MONTPELLIER"},
        {"Etablissement", "20041"},
        {"Guichet", "01005"},
        {"NumeroCompte", "0500013M026"},
        {"NumSpe", "5  000  13  M"},
        {"Cle", "06"},
        {"Iban1", ""},
        {"Bic", ""},
    };
    for (const auto& [champ, valeur] : champs)
        EXPECT_EQ(t.text(QLatin1String(champ)), QString::fromUtf8(valeur)) << champ;
}

TEST_F(ComptesTablesTest, EcrireUnCompteInternationalRenumerote)
{
    Table& t = tables->TableComptes;
    ajoute(t, 7, QStringLiteral("AVANT"));
    Comptes::CompteSaisi c = compte(QStringLiteral("8"));
    c.international = true;
    // The seven input groups map one to one onto Iban1 to Iban7, and the last group holds the
    // three remaining characters.
    c.iban = QStringList{QStringLiteral("FR14"), QStringLiteral("2004"), QStringLiteral("1010"),
                         QStringLiteral("0505"), QStringLiteral("0001"), QStringLiteral("3M02"),
                         QStringLiteral("606")};
    c.bic = QStringLiteral("PSSTFRPPMON");
    c.adrBank1 = QStringLiteral("1 place");
    c.adrBank2 = QStringLiteral("34000 MONTPELLIER");
    c.agence = QStringLiteral("Comédie");
    // The record is inserted with number 8 after an existing 7 and with the last argument true.
    // The table ends renumbered 1 and 2, with NbComptes 2 on both records.
    ASSERT_TRUE(Comptes::EcritCompte(t, c, Comptes::Ajout::Insert, true));
    using L = std::tuple<QString, QVariant, QVariant>;
    const QList<L> attendu = {L{QStringLiteral("AVANT"), 1, 2}, L{QStringLiteral("DUPONT Jean"), 2, 2}};
    EXPECT_EQ(contenu(t), attendu);
    ASSERT_TRUE(t.locate(QStringLiteral("Numero"), 2));
    EXPECT_EQ(t.text(QStringLiteral("Iban6")), QStringLiteral("3M02"));
    EXPECT_EQ(t.text(QStringLiteral("Iban7")), QStringLiteral("606"));
    EXPECT_EQ(t.text(QStringLiteral("Bic")), QStringLiteral("PSSTFRPPMON"));
    EXPECT_EQ(t.text(QStringLiteral("AdrBank2")), QStringLiteral("34000 MONTPELLIER"));
    EXPECT_EQ(t.text(QStringLiteral("Agence")), QStringLiteral("Comédie"));
}

TEST_F(ComptesTablesTest, EcritureRefuseeRetireLEnregistrement)
{
    Table& t = tables->TableComptes;
    ajoute(t, 1, QStringLiteral("EXISTANT"));
    // An unreadable number and a number already in use must both be refused, whether the record is
    // appended or inserted.
    const std::pair<const char*, Comptes::Ajout> cas[] = {
        {"abc", Comptes::Ajout::Append}, // numéro illisible
        {"1", Comptes::Ajout::Append},   // numéro déjà pris
        {"1", Comptes::Ajout::Insert},
    };
    for (const auto& [numero, ajout] : cas) {
        QString erreur;
        EXPECT_FALSE(Comptes::EcritCompte(t, compte(QLatin1String(numero)), ajout, false, &erreur)) << numero;
        EXPECT_FALSE(erreur.isEmpty());
        // After a refusal the half-written record must be cancelled: the table is back in Browse
        // and holds only the existing record.
        EXPECT_EQ(t.state(), Table::State::Browse);
        using L = std::tuple<QString, QVariant, QVariant>;
        EXPECT_EQ(contenu(t), QList<L>{L(QStringLiteral("EXISTANT"), 1, QVariant())}) << numero;
    }
}

} // namespace
