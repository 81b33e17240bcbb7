#include "main/capture/AnalyseFiche.h"

#include "support/TestText.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace Capture;

QStringList litFiche(const QString& fichier)
{
    QFile f(QStringLiteral(KALVO_FICHES_CAPTURE "/") + fichier);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("fichier absent : ") + fichier};
    QString texte = QString::fromUtf8(f.readAll());
    if (texte.endsWith(QLatin1Char('\n')))
        texte.chop(1);
    return texte.isEmpty() ? QStringList() : texte.split(QLatin1Char('\n'));
}

const ContexteFiche kContexte{QStringLiteral("Produit essai"), QStringLiteral("RIP"), 2};

// Tous les champs de la fiche lue, en texte ; un champ non écrit est vide.
QMap<QString, QString> champs(const FicheLue& f)
{
    return {
        {QStringLiteral("NomProduit"), f.NomProduit},
        {QStringLiteral("TyOffre"), f.TyOffre},
        {QStringLiteral("Cree"), f.Cree},
        {QStringLiteral("Preuve"), f.Preuve},
        {QStringLiteral("Offre1"), f.Offre1},
        {QStringLiteral("Offre2"), f.Offre2},
        {QStringLiteral("Piece1"), f.Piece1},
        {QStringLiteral("Piece2"), f.Piece2},
        {QStringLiteral("Piece3"), f.Piece3},
        {QStringLiteral("Piece4"), f.Piece4},
        {QStringLiteral("Piece5"), f.Piece5},
        {QStringLiteral("DateLimite"),
         f.DateLimite.isNull() ? QString() : f.DateLimite.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("Timbre"), f.Timbre},
        {QStringLiteral("Rayon"), f.Rayon},
        {QStringLiteral("PrixIndi"), f.PrixIndi},
        {QStringLiteral("PrixEuro"), f.PrixEuro ? QString::number(*f.PrixEuro) : QString()},
        {QStringLiteral("PrixFranc"), f.PrixFranc},
        {QStringLiteral("Adresse1"), f.Adresse1},
        {QStringLiteral("Adresse2"), f.Adresse2},
        {QStringLiteral("Adresse3"), f.Adresse3},
        {QStringLiteral("Adresse4"), f.Adresse4},
        {QStringLiteral("Adresse5"), f.Adresse5},
        {QStringLiteral("Adresse6"), f.Adresse6},
        {QStringLiteral("Gencod1"), f.Gencod1},
        {QStringLiteral("Gencod2"), f.Gencod2},
        {QStringLiteral("Gencod3"), f.Gencod3},
        {QStringLiteral("Gencod4"), f.Gencod4},
        {QStringLiteral("GencodDefaut"), f.GencodDefaut},
        {QStringLiteral("Remarques"), f.Remarques},
        {QStringLiteral("Enseigne"), f.Enseigne},
        {QStringLiteral("Interet"), QString::number(f.Interet)},
        {QStringLiteral("Reste"), f.Reste ? QString::number(*f.Reste) : QString()},
        {QStringLiteral("bonPlan"), f.bonPlan ? QStringLiteral("oui") : QStringLiteral("non")},
        {QStringLiteral("lectureComplete"),
         f.lectureComplete ? QStringLiteral("oui") : QStringLiteral("non")},
    };
}

struct CasFiche
{
    const char* fichier;
    // Champs attendus autres que vides ; le nom, la note et le reste viennent du contexte.
    std::vector<std::pair<const char*, const char*>> attendus;
};

void PrintTo(const CasFiche& cas, std::ostream* os)
{
    *os << cas.fichier;
}

class LectureFiche : public ::testing::TestWithParam<CasFiche>
{
};

TEST_P(LectureFiche, ChampsDecoupesLigneALigne)
{
    const CasFiche& cas = GetParam();
    QMap<QString, QString> attendus = champs(FicheLue{});
    for (QString& v : attendus)
        v.clear();
    attendus[QStringLiteral("NomProduit")] = QStringLiteral("Produit essai");
    attendus[QStringLiteral("Interet")] = QStringLiteral("10");
    attendus[QStringLiteral("Reste")] = QStringLiteral("2");
    attendus[QStringLiteral("bonPlan")] = QStringLiteral("non");
    for (const auto& [champ, valeur] : cas.attendus)
        attendus[QString::fromUtf8(champ)] = QString::fromUtf8(valeur);

    const QMap<QString, QString> lus =
        champs(EcrireTableProduits(litFiche(QString::fromUtf8(cas.fichier)), kContexte));
    for (auto it = attendus.cbegin(); it != attendus.cend(); ++it)
        EXPECT_EQ(lus.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

const char* const kZeros = "0000000000000";

INSTANTIATE_TEST_SUITE_P(
    Fiches, LectureFiche,
    ::testing::Values(
        CasFiche{"01-odr-voir-produit.txt",
                 {{"TyOffre", "ODR"},
                  {"Cree", "Fiche créée le : 02/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique nécessaire"},
                  {"Offre1", " Offre 1er achat remboursé sur le thé vert Lumio"},
                  {"Offre2", "Remboursement dans la limite de 5 € par foyer"},
                  {"Piece1", "Le ticket de caisse original"},
                  {"Piece2", "Le code-barres découpé"},
                  {"Piece3", "Votre RIB"},
                  {"DateLimite", "31/01/2027"},
                  {"Timbre", "Timbre remboursé au tarif lent"},
                  {"Rayon", "rayon épicerie"},
                  {"PrixIndi", "Prix indicatif : 3.49 € le paquet"},
                  {"PrixEuro", "3.49"},
                  {"PrixFranc", "22,89"},
                  {"Adresse1", "Offre Thé Lumio"},
                  {"Adresse2", "CEDEX 3021"},
                  {"Adresse3", "13766 Rousset Cedex"},
                  {"Gencod1", "EAN : 3 245 678 90 12 34"},
                  {"GencodDefaut", "3 245 678 901 234"},
                  {"Remarques", "Offre valable chez Carrefour et Monoprix.\nUne seule demande par foyer."},
                  {"Enseigne", "Carrefour Monoprix "},
                  {"lectureComplete", "oui"}}},
        CasFiche{"02-sor-voir-modalites.txt",
                 {{"TyOffre", "SOR"},
                  {"Cree", "Fiche créée le : 03/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique non nécessaire"},
                  {"Offre1", "Offre satisfait ou remboursé"},
                  {"Offre2", "Donnez vos motifs en 10 lignes"},
                  {"Piece1", "- RIP"},
                  {"Piece2", "- Le ticket de caisse"},
                  {"Piece3", "- Vos motifs d'insatisfaction"},
                  {"Piece4", "- La preuve d'achat"},
                  {"DateLimite", "15/03/2027"},
                  {"Timbre", "Timbre remboursé"},
                  {"Rayon", "rayon hygiène"},
                  {"PrixIndi", "Prix indicatif : 12.90 €"},
                  {"PrixEuro", "12.9"},
                  {"PrixFranc", "84,62"},
                  {"Adresse1", "Doucéa satisfait ou remboursé"},
                  {"Adresse2", "Service consommateurs"},
                  {"Adresse3", "BP 40021"},
                  {"Adresse4", "59650 Villeneuve d'Ascq"},
                  {"Gencod1", "3 412 345 678 901"},
                  {"Gencod2", "3412345678918"},
                  {"Gencod3", "EAN 3 412 345 000 005"},
                  {"GencodDefaut", "3 412 345 678 901"},
                  {"Remarques", "Offre réservée à la France métropolitaine."},
                  {"lectureComplete", "oui"}}},
        CasFiche{"03-par-gestionnaire-troisieme.txt",
                 {{"TyOffre", "PAR"},
                  {"Cree", "Fiche créée le : 04/12/2026"},
                  {"Preuve", "Votre achat doit obligatoirement mentionner le produit"},
                  {"Offre1", "Offre partielle : 2 € remboursés sur le lot"},
                  {"Piece1", "- Le ticket de caisse entouré"},
                  {"Piece2", "- Le code-barres"},
                  {"DateLimite", "28/02/2027"},
                  {"Timbre", "Timbre non remboursé"},
                  {"Rayon", "rayon frais"},
                  {"PrixIndi", "Prix indicatif : 4 € environ"},
                  {"PrixEuro", "4"},
                  {"PrixFranc", "26,24"},
                  {"Adresse1", "Lot Fromagerie Dubreuil"},
                  {"Adresse2", "13102 Rousset Cedex"},
                  {"Gencod1", "3 560 070 123 457"},
                  {"GencodDefaut", "3 560 070 123 457"},
                  {"Remarques", "Valable dans tous les Super U."},
                  {"Enseigne", "Super U "},
                  {"lectureComplete", "oui"}}},
        CasFiche{"04-bon-plan-sans-demande.txt",
                 {{"Cree", "Fiche créée le : 05/12/2026"},
                  {"Preuve", "Aucune preuve d'achat spécifique"},
                  {"Offre1", "Offre bon plan"},
                  {"Remarques", "Profitez-en vite !\nUne offre par client.\nÀ partir du 1er janvier."},
                  {"bonPlan", "oui"},
                  {"lectureComplete", "non"}}},
        CasFiche{"05-bon-plan-avec-demande.txt",
                 {{"Cree", "Fiche créée le : 06/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique indispensable"},
                  {"Offre1", "Offre bon plan"},
                  {"Piece1", "- Le ticket de caisse"},
                  {"DateLimite", "10/01/2027"},
                  {"Timbre", "Timbre remboursé"},
                  {"Rayon", "rayon électroménager"},
                  {"PrixIndi", "Prix indicatif : 29.90 €"},
                  {"PrixEuro", "29.9"},
                  {"PrixFranc", "196,14"},
                  {"Adresse1", "Vapéo bon plan"},
                  {"Adresse2", "75001 Paris"},
                  {"Gencod1", "0000000000000"},
                  {"GencodDefaut", kZeros},
                  {"Remarques", "Chez Darty seulement."},
                  {"bonPlan", "oui"},
                  {"lectureComplete", "oui"}}},
        CasFiche{"06-deux-phrases-l3.txt",
                 {{"TyOffre", "PAR"},
                  {"Cree", "Fiche créée le : 07/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique nécessaire"},
                  {"Piece1", "- Le ticket de caisse"},
                  {"DateLimite", "01/04/2027"},
                  {"Timbre", "Timbre remboursé"},
                  {"Rayon", "rayon boissons"},
                  {"PrixIndi", "Prix indicatif : 1.99 €"},
                  {"PrixEuro", "1.99"},
                  {"PrixFranc", "13,05"},
                  {"Adresse1", "Jus Pressia"},
                  {"Adresse2", "CS 70010"},
                  {"Adresse3", "13591 Aix Cedex 3"},
                  {"Gencod1", "3 000 000 000 017"},
                  {"GencodDefaut", "3 000 000 000 017"},
                  {"lectureComplete", "oui"}}},
        CasFiche{"07-sans-date-limite.txt",
                 {{"TyOffre", "ODR"},
                  {"Cree", "Fiche créée le : 08/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique nécessaire"},
                  {"Offre1", " Offre satisfait ET remboursé"},
                  {"Offre2", "Offre valable sur le lait demi-écrémé"},
                  {"Piece1", "- Le ticket de caisse"},
                  {"Piece2", "- Le code-barres"},
                  {"Piece3", "- La photo du rayon"},
                  {"Piece4", "- Le bulletin"},
                  {"Piece5", "- Une enveloppe"},
                  {"DateLimite", "11/11/2011"},
                  {"Timbre", "Timbre remboursé au tarif lent"},
                  {"Rayon", "rayon crèmerie"},
                  {"PrixIndi", "Prix indicatif : 0.95 €"},
                  {"PrixEuro", "0.95"},
                  {"PrixFranc", "6,23"},
                  {"Adresse1", "Biolacté ODR"},
                  {"Adresse2", "TSA 60012"},
                  {"Adresse3", "91945 Courtabœuf Cedex"},
                  {"Gencod1", "Code 12345"},
                  {"GencodDefaut", kZeros},
                  {"Remarques", "Limité à une demande."},
                  {"lectureComplete", "oui"}}},
        CasFiche{"08-texte-court.txt",
                 {{"TyOffre", "ODR"},
                  {"Cree", "Fiche créée le : 09/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique nécessaire"},
                  {"Offre1", "Offre 1er achat remboursé"},
                  {"Piece1", "- Le ticket de caisse"},
                  {"DateLimite", "11/11/2099"},
                  {"Timbre", "Timbre remboursé"},
                  {"PrixIndi", "Prix indicatif"},
                  {"PrixEuro", "0"},
                  {"PrixFranc", "0"},
                  {"GencodDefaut", kZeros},
                  {"lectureComplete", "oui"}}},
        CasFiche{"09-demande-en-l8-trois-codes.txt",
                 {{"TyOffre", "ODR"},
                  {"Cree", "Fiche créée le : 10/12/2026"},
                  {"Preuve", "Produit non porteur de l'offre accepté"},
                  {"Offre1", "Offre 1er achat remboursé jusqu'à 10 €"},
                  {"Offre2", "Valable une fois par foyer"},
                  {"Piece1", "- RIP"},
                  {"DateLimite", "30/06/2027"},
                  {"Timbre", "Timbre remboursé"},
                  {"Rayon", "rayon hygiène-beauté"},
                  {"PrixIndi", "Prix indicatif : 24.50 € (soit 160.72 F)"},
                  {"PrixEuro", "24.5"},
                  {"PrixFranc", "160,72"},
                  {"Adresse1", "Tranchex 1er achat"},
                  {"Adresse2", "13100 Aix-en-Provence"},
                  {"Gencod1", "3 700 123 456 789"},
                  {"Gencod2", "Gencod : voir emballage 32"},
                  {"Gencod3", "3700123456796"},
                  {"GencodDefaut", "3 700 123 456 789"},
                  {"Remarques", "Cumulable avec les bons de réduction Leclerc."},
                  {"Enseigne", "E.Leclerc "},
                  {"lectureComplete", "oui"}}},
        CasFiche{"10-prix-virgule-gestionnaire-cinquieme.txt",
                 {{"TyOffre", "ODR"},
                  {"Cree", "Fiche créée le : 11/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique nécessaire"},
                  {"Offre1", "Offre 1er achat remboursé"},
                  {"Piece1", "- Le ticket de caisse original"},
                  {"Piece2", "- Le code-barres"},
                  {"DateLimite", "31/12/2026"},
                  {"Timbre", "Timbre remboursé"},
                  {"Rayon", "rayon entretien"},
                  {"PrixIndi", "Prix indicatif : 12,50 €"},
                  {"PrixEuro", "1250"},
                  {"PrixFranc", "8200"},
                  {"Adresse1", "Offre Lessive Clarté"},
                  {"Adresse2", "Opération 4471"},
                  {"Adresse3", "CS 30015"},
                  {"Adresse4", "13102 Rousset Cedex"},
                  {"Gencod1", "3 250 390 000 011"},
                  {"GencodDefaut", "3 250 390 000 011"},
                  {"Remarques", "Offre non cumulable."},
                  {"lectureComplete", "oui"}}},
        CasFiche{"11-bon-plan-hors-lignes.txt",
                 {{"TyOffre", "ODR"},
                  {"Cree", "Fiche créée le : 12/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique nécessaire"},
                  {"Offre1", "Offre 1er achat remboursé"},
                  {"Piece1", "- Le ticket de caisse"},
                  {"DateLimite", "01/02/2027"},
                  {"Timbre", "Timbre remboursé"},
                  {"Rayon", "rayon jardin"},
                  {"PrixIndi", "Prix indicatif : 15 €"},
                  {"PrixEuro", "15"},
                  {"PrixFranc", "98,4"},
                  {"Adresse1", "Jardinor"},
                  {"Adresse2", "69000 Lyon"},
                  {"Adresse3", "Offre bon plan en magasin"},
                  {"Gencod1", "3 111 222 333 444"},
                  {"GencodDefaut", "3 111 222 333 444"},
                  {"Remarques", "Voir aussi chez Jardiland."},
                  {"Enseigne", "Jardiland "},
                  {"lectureComplete", "oui"}}},
        CasFiche{"12-bon-plan-demande-trop-loin.txt",
                 {{"Cree", "Fiche créée le : 13/12/2026"},
                  {"Preuve", "Aucune preuve demandée"},
                  {"Offre1", "Offre bon plan"},
                  {"Remarques", "Prix barré : 9,99 €\nIndiquez vos nom si vous voulez être informé\nFin"},
                  {"bonPlan", "oui"},
                  {"lectureComplete", "non"}}},
        CasFiche{"13-odr-satisfait-et-cinq-pieces.txt",
                 {{"TyOffre", "ODR"},
                  {"Cree", "Fiche créée le : 14/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique nécessaire"},
                  {"Offre1", "Offre satisfait et remboursé sur la gamme Vitalia"},
                  {"Offre2", "Le ticket de caisse"},
                  {"Piece1", "Le ticket de caisse"},
                  {"Piece2", "Le code-barres"},
                  {"Piece3", "La facture"},
                  {"Piece4", "Le bon de garantie"},
                  {"Piece5", "La photo"},
                  {"DateLimite", "05/05/2027"},
                  {"Timbre", "Timbre remboursé"},
                  {"Rayon", "rayon diététique"},
                  {"PrixIndi", "Prix indicatif : 7.00 €"},
                  {"PrixEuro", "7"},
                  {"PrixFranc", "45,92"},
                  {"Adresse1", "Vitalia"},
                  {"Adresse2", "75015 Paris"},
                  {"Gencod1", "3 333 444 555 666"},
                  {"GencodDefaut", "3 333 444 555 666"},
                  {"Remarques", "Rien."},
                  {"lectureComplete", "oui"}}},
        CasFiche{"14-deux-phrases-l4-quatre-codes.txt",
                 {{"TyOffre", "PAR"},
                  {"Cree", "Fiche créée le : 15/12/2026"},
                  {"Preuve", "Preuve d'achat spécifique nécessaire"},
                  {"Offre1", "Offre 1er achat remboursé - Offre partielle"},
                  {"Piece1", "- Ticket de caisse"},
                  {"DateLimite", "20/01/2027"},
                  {"Timbre", "Timbre remboursé"},
                  {"Rayon", "rayon hygiène"},
                  {"PrixIndi", "Prix indicatif : 3 €"},
                  {"PrixEuro", "3"},
                  {"PrixFranc", "19,68"},
                  {"Adresse1", "Marin"},
                  {"Adresse2", "BP 12"},
                  {"Adresse3", "33000 Bordeaux"},
                  {"Gencod1", "3 210 000 111 222"},
                  {"Gencod2", "3 210 000 111 239"},
                  {"Gencod3", "3 210 000 111 246"},
                  {"Gencod4", "3 210 000 111 253"},
                  {"GencodDefaut", "3 210 000 111 222"},
                  {"Remarques", "Quatre parfums."},
                  {"lectureComplete", "oui"}}},
        CasFiche{"15-vide.txt",
                 {{"DateLimite", "11/11/2011"},
                  {"PrixIndi", "Prix indicatif"},
                  {"PrixEuro", "0"},
                  {"PrixFranc", "0"},
                  {"GencodDefaut", kZeros},
                  {"lectureComplete", "oui"}}}),
    [](const auto& info) {
        std::string nom = std::string(info.param.fichier).substr(0, 2);
        return QStringLiteral("fiche_%1").arg(QString::fromStdString(nom)).toStdString();
    });

TEST(LectureFiche, LaPieceBancaireSuitLeDocumentParDefaut)
{
    ContexteFiche rib = kContexte;
    rib.documentBancaire = QStringLiteral("RIB");
    EXPECT_EQ(EcrireTableProduits(litFiche(QStringLiteral("02-sor-voir-modalites.txt")), rib).Piece1,
              QStringLiteral("- RIB"));
}

TEST(LectureFiche, SansComptesLeResteNEstPasEcrit)
{
    ContexteFiche sansComptes = kContexte;
    sansComptes.nbComptes.reset();
    EXPECT_FALSE(EcrireTableProduits(litFiche(QStringLiteral("01-odr-voir-produit.txt")), sansComptes).Reste);
}

TEST(LectureFiche, DateLimiteSansBlancAvantLesDeuxPoints)
{
    // Les 14 premiers caractères sautés prennent le premier chiffre du jour.
    QStringList lignes = litFiche(QStringLiteral("01-odr-voir-produit.txt"));
    lignes[10] = QStringLiteral("Date limite: 31/12/2026");
    EXPECT_EQ(EcrireTableProduits(lignes, kContexte).DateLimite, QDate(2026, 12, 1));
}

TEST(DateCourte, Lecture)
{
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
        EXPECT_EQ(lignes, c.apres) << c.avant.join(QLatin1Char('|')).toStdString();
    }
}

TEST(SupprimeEspaces, TroisPassagesLaissentUneLigneDeHuitBlanches)
{
    QStringList lignes = strings({"a"});
    for (int i = 0; i < 8; ++i)
        lignes << QString();
    lignes << QStringLiteral("b");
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
