/*
 * Checks how EcrireTableProduits splits the stored sample files into fiche fields, comparing each
 * file against its expectations from fichesAttendues. Each file is read with a fixed context, and
 * single tests vary one setting: bank document, missing account count, or a date line without a
 * space. It also pins down LitDateCourte, the single pass of SupprimeEspacesMemo1, and which
 * capture lines Remplislesremarques appends.
 */
#include "main/capture/AnalyseFiche.h"

#include "FichesAttendues.h"
#include "support/TestText.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace Capture;

const ContexteFiche kContexte{QStringLiteral("Produit essai"), QStringLiteral("RIP"), 2, QDate(2026, 12, 15)};

class LectureFiche : public ::testing::TestWithParam<CasFiche>
{
};

TEST_P(LectureFiche, ChampsDecoupesLigneALigne)
{
    const CasFiche& cas = GetParam();
    const QMap<QString, QString> attendus =
        attendusPour(cas, QStringLiteral("Produit essai"), QStringLiteral("2"));
    const QMap<QString, QString> lus =
        champs(EcrireTableProduits(litFiche(QString::fromUtf8(cas.fichier)), kContexte));
    for (auto it = attendus.cbegin(); it != attendus.cend(); ++it)
        EXPECT_EQ(lus.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fiches, LectureFiche, ::testing::ValuesIn(fichesAttendues()), [](const auto& info) {
    // The test is named after the file's two-character prefix, e.g. "01" gives fiche_01.
    std::string nom = std::string(info.param.fichier).substr(0, 2);
    return QStringLiteral("fiche_%1").arg(QString::fromStdString(nom)).toStdString();
});

TEST(LectureFiche, LaPieceBancaireSuitLeDocumentParDefaut)
{
    ContexteFiche rib = kContexte;
    rib.documentBancaire = QStringLiteral("RIB");
    // Piece1 is built from the context's documentBancaire, prefixed with "- ".
    EXPECT_EQ(EcrireTableProduits(litFiche(QStringLiteral("02-sor-voir-modalites.txt")), rib).Piece1,
              QStringLiteral("- RIB"));
}

TEST(LectureFiche, SansComptesLeResteNEstPasEcrit)
{
    ContexteFiche sansComptes = kContexte;
    sansComptes.nbComptes.reset();
    // With nbComptes unset, Reste stays an empty optional.
    EXPECT_FALSE(EcrireTableProduits(litFiche(QStringLiteral("01-odr-voir-produit.txt")), sansComptes).Reste);
}

TEST(LectureFiche, DateLimiteSansBlancAvantLesDeuxPoints)
{
    // Les 14 premiers caractères sautés prennent le premier chiffre du jour.
    QStringList lignes = litFiche(QStringLiteral("01-odr-voir-produit.txt"));
    lignes[10] = QStringLiteral("Date limite: 31/12/2026");
    // "Date limite: " is 13 characters long, so skipping 14 also eats the "3" of 31. "1/12/2026"
    // is left, which reads as 1 December.
    EXPECT_EQ(EcrireTableProduits(lignes, kContexte).DateLimite, QDate(2026, 12, 1));
}

TEST(DateCourte, Lecture)
{
    // A two-digit year is read as 20xx, so 99 gives 2099. Surrounding spaces are accepted, but an
    // impossible day, trailing text or an empty string gives an invalid date.
    EXPECT_EQ(LitDateCourte(QStringLiteral("31/01/2027")), QDate(2027, 1, 31));
    EXPECT_EQ(LitDateCourte(QStringLiteral(" 1/2/27 ")), QDate(2027, 2, 1));
    EXPECT_EQ(LitDateCourte(QStringLiteral("11/11/99")), QDate(2099, 11, 11));
    EXPECT_FALSE(LitDateCourte(QStringLiteral("31/02/2027")).isValid());
    EXPECT_FALSE(LitDateCourte(QStringLiteral("31/12/2026 inclus")).isValid());
    EXPECT_FALSE(LitDateCourte(QString()).isValid());
}

TEST(SupprimeEspaces, UnPassage)
{
    const struct
    {
        QStringList avant;
        QStringList apres;
    } cas[] = {
        {strings({"a", "", "b"}), strings({"a", "b"})},
        // La ligne qui remonte à la place d'une ligne retirée n'est pas regardée.
        {strings({"a", "", "", "", "", "b"}), strings({"a", "", "", "b"})},
        {strings({"   ", "a", " \t", "b", ""}), strings({"a", "b"})},
        {strings({"", ""}), strings({""})},
        {strings({"\u00A0", "x"}), strings({"x"})},
        {strings({" a ", "b"}), strings({" a ", "b"})},
        {{}, {}},
    };
    for (const auto& c : cas) {
        QStringList lignes = c.avant;
        SupprimeEspacesMemo1(lignes);
        // Lines holding only whitespace, including a no-break space, are removed, while text with
        // spaces around it is kept. Because the line that moves up is skipped, four blanks in a
        // row shrink to two in one pass.
        EXPECT_EQ(lignes, c.apres) << c.avant.join(QLatin1Char('|')).toStdString();
    }
}

TEST(SupprimeEspaces, TroisPassagesLaissentUneLigneDeHuitBlanches)
{
    QStringList lignes = strings({"a"});
    for (int i = 0; i < 8; ++i)
        lignes << QString();
    lignes << QStringLiteral("b");
    // Each pass halves the run: 8 blanks become 4, then 2, then 1. A fourth pass removes the last
    // one.
    for (int passage = 0; passage < 3; ++passage)
        SupprimeEspacesMemo1(lignes);
    EXPECT_EQ(lignes, strings({"a", "", "b"}));
    SupprimeEspacesMemo1(lignes);
    EXPECT_EQ(lignes, strings({"a", "b"}));
}

TEST(Remarques, BonPlanLignes14A44AjouteesALaSuite)
{
    QStringList capture;
    for (int i = 0; i < 50; ++i)
        capture << QStringLiteral("L%1").arg(i);
    QString remarques = QStringLiteral("déjà");
    Remplislesremarques(capture, remarques);
    QStringList attendu{QStringLiteral("déjà")};
    for (int i = 14; i <= 44; ++i)
        attendu << QStringLiteral("L%1").arg(i);
    EXPECT_EQ(remarques, attendu.join(QLatin1Char('\n')));
}

} // namespace
