/*
 * Tests the IBAN and BIC checks of ControleIban on published examples from several countries, on
 * one sample of each kind of typing mistake, and on the comparison between a French IBAN and the
 * RIB typed separately. Inputs go through groupes, which cuts an IBAN into the four-character
 * boxes of the entry form. Each check returns an empty string when the input is valid and a
 * message for the user otherwise, so the tests compare messages by their opening words.
 */
#include "main/accounts/ControleIban.h"

#include <gtest/gtest.h>

namespace {

using namespace Comptes;

QStringList groupes(const char* iban)
{
    QStringList g;
    const QString texte = QString::fromLatin1(iban);
    // The last group keeps what is left: 22 characters give five groups of 4 and one of 2.
    for (int i = 0; i < texte.size(); i += 4)
        g << texte.mid(i, 4);
    return g;
}

// IBAN et BIC d'exemple publiés par les banques et les registres, de plusieurs pays.
struct Exemple
{
    const char* iban;
    const char* bic;
};
const Exemple kExemples[] = {
    {"DE89370400440532013000", "COBADEFFXXX"},
    {"GB29NWBK60161331926819", "NWBKGB2L"},
    {"FR1420041010050500013M02606", "PSSTFRPPMON"},
    {"BE68539007547034", "GKCCBEBB"},
    {"NL91ABNA0417164300", "ABNANL2A"},
    {"CH9300762011623852957", "UBSWCHZH80A"},
    {"ES9121000418450200051332", "CAIXESBBXXX"},
    {"IT60X0542811101000000123456", "UNCRITMM"},
    {"NO9386011117947", "DNBANOKK"},
    {"AT611904300234573201", "BKAUATWW"},
    {"PL61109010140000071219812874", "WBKPPLPP"},
    {"MC5811222000010123456789030", "SOGEMCM1"},
};

TEST(ControleIban, ExemplesPubliesDePlusieursPaysSontValides)
{
    for (const Exemple& e : kExemples) {
        SCOPED_TRACE(e.iban);
        // Round trip: cutting into groups and compacting again must give back the original text.
        const QString iban = IbanCompact(groupes(e.iban));
        EXPECT_EQ(iban, QLatin1String(e.iban));
        EXPECT_EQ(DefautIban(iban), QString());
        // The BIC is checked against the country of the IBAN, taken as its first two letters.
        EXPECT_EQ(DefautBic(QString::fromLatin1(e.bic), iban.left(2)), QString());
    }
    // Blancs et minuscules de la saisie ne comptent pas.
    EXPECT_EQ(IbanCompact({QStringLiteral("de89 "), QStringLiteral("3704"), QStringLiteral("0044 0532"),
                           QStringLiteral("0130"), QStringLiteral("00"), QString(), QString()}),
              QStringLiteral("DE89370400440532013000"));
}

// Chaque genre de faute de frappe, sur des exemples valides.
TEST(ControleIban, ChaqueGenreDeFauteEstSignale)
{
    struct Cas
    {
        const char* faute;
        const char* iban;
        const char* message; // début du message attendu
    };
    // Length is checked before the check digits: a character added or removed reports the length
    // expected for the country. A wrong country of the same length is caught by the checksum
    // instead.
    const Cas cas[] = {
        {"un chiffre changé", "DE89370400440532013001", "Les chiffres de contrôle"},
        {"un chiffre changé", "FR1420041010050500013M02616", "Les chiffres de contrôle"},
        {"une lettre changée", "GB29NWBK60161331926818", "Les chiffres de contrôle"},
        {"deux chiffres inversés", "DE89370400440523013000", "Les chiffres de contrôle"},
        {"deux chiffres inversés", "BE68539007547304", "Les chiffres de contrôle"},
        {"chiffres de contrôle inversés", "NL19ABNA0417164300", "Les chiffres de contrôle"},
        {"un caractère de moins", "DE8937040044053201300",
         "Un IBAN de ce pays (DE) compte 22 caractères ; celui-ci en compte 21."},
        {"un caractère de trop", "NO93860111179470", "Un IBAN de ce pays (NO) compte 15 caractères"},
        {"mauvais pays, même longueur", "IE29NWBK60161331926819", "Les chiffres de contrôle"},
        {"mauvais pays, autre longueur", "FR89370400440532013000", "Un IBAN de ce pays (FR) compte 27"},
        {"pays inconnu", "DX89370400440532013000", "« DX » n'est pas le code"},
        {"pays en chiffres", "1289370400440532013000", "Un IBAN commence par"},
        {"caractère étranger", "DE89-370400440532013000", "L'IBAN ne peut contenir"},
        {"rien de saisi", "", "L'IBAN n'est pas saisi."},
    };
    // Only the start of each message is compared, which leaves the rest of the wording free to
    // change.
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.faute) + " : " + c.iban);
        const QString defaut = DefautIban(QString::fromUtf8(c.iban));
        EXPECT_TRUE(defaut.startsWith(QString::fromUtf8(c.message))) << defaut.toStdString();
    }
}

TEST(ControleIban, BicDeHuitOuOnzeCaracteresDuPaysDeLIban)
{
    struct Cas
    {
        const char* bic;
        const char* pays;
        const char* message; // début du message ; vide : valide
    };
    // Case and spaces are ignored, an empty country skips the country comparison, and 8 and 11 are
    // the only accepted lengths. Digits where the country goes, or a symbol, make the BIC invalid.
    const Cas cas[] = {
        {"PSSTFRPPMON", "FR", ""},
        {"psst fr pp", "FR", ""},
        {"PSSTFRPP", "", ""},
        {"PSSTFRP", "FR", "Un BIC compte 8 ou 11 caractères ; celui-ci en compte 7."},
        {"PSSTFRPPMO", "FR", "Un BIC compte 8 ou 11 caractères ; celui-ci en compte 10."},
        {"PSST12PPMON", "FR", "Un BIC s'écrit avec"},
        {"PSSTFRPP-ON", "FR", "Un BIC s'écrit avec"},
        {"DEUTDEFF", "FR", "Le BIC est d'un autre pays (DE) que l'IBAN (FR)."},
        {"", "FR", "Le BIC n'est pas saisi."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.bic);
        const QString defaut = DefautBic(QString::fromUtf8(c.bic), QString::fromUtf8(c.pays));
        // An empty expected message means the BIC must pass.
        if (*c.message == 0)
            EXPECT_TRUE(defaut.isEmpty()) << defaut.toStdString();
        else
            EXPECT_TRUE(defaut.startsWith(QString::fromUtf8(c.message))) << defaut.toStdString();
    }
}

TEST(ControleIban, IbanFrancaisCompareAuRib)
{
    const QStringList iban = groupes("FR1420041010050500013M02606");
    // Checks the same IBAN against varying RIB fields; the cases below change only the branch, the
    // bank code and the key.
    const auto controle = [&](const char* etab, const char* guichet, const char* compte, const char* cle) {
        return ControleCompteInternational(iban, QStringLiteral("PSSTFRPPMON"), QString::fromLatin1(etab),
                                           QString::fromLatin1(guichet), QString::fromLatin1(compte),
                                           QString::fromLatin1(cle));
    };
    EXPECT_TRUE(controle("20041", "01005", "0500013M026", "06").valide());
    // Letters in the account number are compared without regard to case.
    EXPECT_TRUE(controle("20041", "01005", "0500013m026", "06").valide());
    // Every differing part is named in one message, separated by commas, as in the next case where
    // the bank code and the key both differ.
    EXPECT_EQ(controle("20041", "01006", "0500013M026", "06").iban,
              QStringLiteral("L'IBAN ne reprend pas le RIB saisi : le code guichet diffère."));
    EXPECT_EQ(controle("30002", "01005", "0500013M026", "07").iban,
              QStringLiteral("L'IBAN ne reprend pas le RIB saisi : le code banque, la clé diffère."));
    // Un IBAN étranger n'est pas comparé au RIB ; son BIC l'est à son pays.
    const ControleCompte allemand = ControleCompteInternational(
        groupes("DE89370400440532013000"), QStringLiteral("PSSTFRPPMON"), QStringLiteral("20041"),
        QStringLiteral("01005"), QStringLiteral("0500013M026"), QStringLiteral("06"));
    // A German IBAN gives no IBAN message even though the RIB fields are French: only a French
    // IBAN is compared with the RIB.
    EXPECT_EQ(allemand.iban, QString());
    EXPECT_EQ(allemand.bic, QStringLiteral("Le BIC est d'un autre pays (FR) que l'IBAN (DE)."));
}

TEST(ControleIban, LigneImprimeeSeulementPourUnIbanFaux)
{
    // A valid IBAN prints no warning line at all.
    EXPECT_EQ(AvertissementIbanImprime(groupes("FR1420041010050500013M02606"), QStringLiteral("20041"),
                                       QStringLiteral("01005"), QStringLiteral("0500013M026"),
                                       QStringLiteral("06")),
              QString());
    // Changing the last digit breaks the check digits. The printed warning is a fixed opening
    // sentence followed by the checksum message.
    EXPECT_EQ(
        AvertissementIbanImprime(groupes("FR1420041010050500013M02607"), QStringLiteral("20041"),
                                 QStringLiteral("01005"), QStringLiteral("0500013M026"),
                                 QStringLiteral("06")),
        QStringLiteral("Attention : l'IBAN de ce compte n'est pas valide. Les chiffres de contrôle de "
                       "l'IBAN ne correspondent pas : un caractère est mal recopié ou deux sont inversés."));
}

} // namespace
