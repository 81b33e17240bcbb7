// Textes tirés au hasard (graine fixe) ou abîmés à partir des fiches d'essai : la lecture rend
// toujours une fiche, dont les champs restent de la forme attendue.
#include "OffresSitesAB.h"
#include "main/capture/AnalyseFiche.h"
#include "main/capture/AnalyseFicheSiteA.h"
#include "main/capture/AnalyseFicheSiteB.h"
#include "main/capture/NomProduit.h"
#include "main/sheets/ValeursFiche.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace Capture;

// Shared by all readings: verifieFiche expects NomProduit to equal nomProduit and Reste to equal
// nbComptes.
const ContexteFiche kContexte{QStringLiteral("Produit essai"), QStringLiteral("RIP"), 3, QDate(2026, 12, 15)};

// Reads every .txt file from the directory given by KALVO_FICHES_CAPTURE in name order, so sample
// indices are stable between runs. A file that fails to open is skipped, and each file becomes its
// lines split on '\n'.
QList<QStringList> fichesDEssai()
{
    QList<QStringList> fiches;
    const QDir dossier(QStringLiteral(KALVO_FICHES_CAPTURE));
    for (const QString& nom : dossier.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dossier.filePath(nom));
        if (f.open(QIODevice::ReadOnly))
            fiches << QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }
    return fiches;
}

// All random draws go through one seeded generator, so each trial is reproducible. Adding,
// removing or reordering any draw changes every later trial.
class Hasard
{
public:
    explicit Hasard(quint32 graine)
        : m_gen(graine)
    {
    }
    // bounded(low, high) excludes high, so the +1 makes both ends reachable: entre(0, 3) gives 0,
    // 1, 2 or 3.
    int entre(int bas, int haut) { return int(m_gen.bounded(bas, haut + 1)); }
    // True with probability 1 in n, e.g. one trial in five for uneFoisSur(5).
    bool uneFoisSur(int n) { return entre(1, n) == 1; }

    // Ligne faite de morceaux : marques de la fiche, lettres accentuées, chiffres, euro, NUL,
    // caractère de remplacement, octets UTF-8 invalides décodés.
    QString ligne(int longueurMax)
    {
        static const QStringList kMorceaux = {QStringLiteral("Date limite : "),
                                              QStringLiteral("Gencod"),
                                              QStringLiteral("Remarques"),
                                              QStringLiteral("Gestionnaire"),
                                              QStringLiteral("Offre bon plan"),
                                              QStringLiteral("Indiquez vos nom"),
                                              QStringLiteral("Voir modalités"),
                                              QStringLiteral("Voir produit"),
                                              QStringLiteral("Adresse"),
                                              QStringLiteral("Envoi de votre demande"),
                                              QStringLiteral("Offre partielle"),
                                              QStringLiteral("Offre satisfait ou remboursé"),
                                              QStringLiteral("Offre 1er achat remboursé"),
                                              QStringLiteral("RIB"),
                                              QStringLiteral("Prix : "),
                                              QStringLiteral("Quorvel"),
                                              QStringLiteral("€"),
                                              QStringLiteral("é"),
                                              QStringLiteral("."),
                                              QStringLiteral(","),
                                              QStringLiteral("/"),
                                              QStringLiteral(" "),
                                              QStringLiteral("   "),
                                              QString(QChar(0)),
                                              QString(QChar(0xFFFD)),
                                              QStringLiteral("31/12/2026"),
                                              QStringLiteral("11/11/99"),
                                              QStringLiteral("Carrefour"),
                                              QStringLiteral("commerciale mentionnée"),
                                              QStringLiteral("- "),
                                              QStringLiteral(">"),
                                              QStringLiteral("<"),
                                              QStringLiteral("\""),
                                              QStringLiteral("\t"),
                                              QStringLiteral("code-barre "),
                                              QStringLiteral("Envoyez le tout"),
                                              QStringLiteral("Attention"),
                                              QStringLiteral("Photo Tessaro"),
                                              QStringLiteral("Tessaro du Jour"),
                                              QStringLiteral("Enseigne(s) porteuse(s) de l'offre:"),
                                              QStringLiteral("Produit non porteur de l'offre"),
                                              QStringLiteral("Code-Barres"),
                                              QStringLiteral("Modalités"),
                                              QStringLiteral("Info +"),
                                              QStringLiteral("Prix"),
                                              QStringLiteral("("),
                                              QStringLiteral(" specifiee"),
                                              QStringLiteral("collector"),
                                              QStringLiteral("Preuve d'achat spécifique nécessaire"),
                                              QStringLiteral("-")};
        QString texte;
        // The loop appends whole pieces until the target is reached, so a line may overshoot by
        // its last piece. A target of 0 gives an empty line.
        const int longueur = entre(0, longueurMax);
        while (texte.size() < longueur) {
            // Four equally likely kinds of piece: a fixed fragment, a number, decoded random bytes
            // or one character.
            switch (entre(0, 3)) {
            case 0:
                texte += kMorceaux.at(entre(0, int(kMorceaux.size()) - 1));
                break;
            case 1:
                // Decimal form of a random 64-bit value, up to 20 digits.
                texte += QString::number(m_gen.generate64());
                break;
            case 2:
                texte += octetsDecodes(entre(1, 12));
                break;
            default:
                // One UTF-16 unit from 0x20 to 0x17F, printable ASCII plus Latin letters with
                // accents.
                texte += QChar(char16_t(entre(0x20, 0x17F)));
            }
        }
        return texte;
    }

    QStringList texte(int lignes, int longueurMax)
    {
        QStringList t;
        for (int i = 0; i < lignes; ++i)
            t << ligne(longueurMax);
        return t;
    }

    void abime(QStringList& t)
    {
        // Applies 1 to 8 edits, each at a freshly drawn index.
        const int n = entre(1, 8);
        for (int k = 0; k < n; ++k) {
            // On an empty list the index is 0, which insert accepts; removal and replacement are
            // skipped when the list is empty.
            const int i = t.isEmpty() ? 0 : entre(0, int(t.size()) - 1);
            switch (entre(0, 4)) {
            case 0:
                if (!t.isEmpty())
                    t.removeAt(i);
                break;
            case 1:
                t.insert(i, ligne(60));
                break;
            case 2:
                if (!t.isEmpty())
                    t[i] = ligne(60);
                break;
            case 3:
                if (!t.isEmpty())
                    t[i].insert(entre(0, int(t[i].size())), ligne(20));
                break;
            default:
                t.insert(i, QString());
            }
        }
    }

private:
    // Octets pris au hasard, la fin de ligne exceptée, lus comme de l'UTF-8.
    QString octetsDecodes(int nombre)
    {
        QByteArray octets;
        for (int i = 0; i < nombre; ++i) {
            const char c = char(entre(0, 255));
            // A '\n' byte is replaced so a fragment never splits one list entry into two lines,
            // matching how the sample files are split.
            octets += c == '\n' ? 'x' : c;
        }
        // Invalid UTF-8 sequences come back as replacement characters, putting such characters
        // into the text.
        return QString::fromUtf8(octets);
    }

    QRandomGenerator m_gen;
};

// Ce que toute fiche lue respecte, quel que soit le texte.
void verifieFiche(const QStringList& lignes, const FicheLue& f)
{
    const QSet<QString> lues(lignes.cbegin(), lignes.cend());
    // A field passes when it is empty or equals a whole input line exactly, i.e. copied unchanged
    // from the text.
    const auto estUneLigne = [&](const QString& champ) { return champ.isEmpty() || lues.contains(champ); };
    static const QRegularExpression kCodeGroupe(QStringLiteral("^\\d \\d{3} \\d{3} \\d{3} \\d{3}$"));
    static const QRegularExpression kChiffreNonNul(QStringLiteral("[1-9]"));

    EXPECT_EQ(f.NomProduit, kContexte.nomProduit);
    // Interet is expected to be 10 whatever the text.
    EXPECT_EQ(f.Interet, 10);
    EXPECT_EQ(f.Reste, kContexte.nbComptes);
    EXPECT_TRUE(f.Adresse6.isEmpty());
    for (const QString* champ :
         {&f.Cree, &f.Preuve, &f.Piece2, &f.Piece3, &f.Piece4, &f.Piece5, &f.Timbre, &f.Adresse1, &f.Adresse2,
          &f.Adresse3, &f.Adresse4, &f.Adresse5, &f.Gencod1, &f.Gencod2, &f.Gencod3, &f.Gencod4})
        EXPECT_TRUE(estUneLigne(*champ));
    // Piece1 may also be the fixed "- RIP" instead of a line of the text.
    EXPECT_TRUE(estUneLigne(f.Piece1) || f.Piece1 == QStringLiteral("- RIP"));
    EXPECT_TRUE(QStringList({QString(), QStringLiteral("ODR"), QStringLiteral("SOR"), QStringLiteral("PAR")})
                    .contains(f.TyOffre));

    // An incomplete reading must fall back to the bon plan form: at most 31 remark lines, with no
    // date, price or default gencod.
    if (!f.lectureComplete) {
        EXPECT_TRUE(f.bonPlan);
        EXPECT_EQ(f.Offre1, QStringLiteral("Offre bon plan"));
        EXPECT_LE(f.Remarques.count(QLatin1Char('\n')), 30);
        EXPECT_TRUE(f.DateLimite.isNull());
        EXPECT_FALSE(f.PrixEuro.has_value());
        EXPECT_TRUE(f.GencodDefaut.isEmpty());
        return;
    }
    // A complete reading keeps at most 15 remark lines and must have a valid date, a price label
    // and a price.
    EXPECT_LE(f.Remarques.count(QLatin1Char('\n')), 14);
    EXPECT_TRUE(f.DateLimite.isValid());
    EXPECT_TRUE(f.PrixIndi.startsWith(QStringLiteral("Prix indicatif")));
    ASSERT_TRUE(f.PrixEuro.has_value());
    EXPECT_TRUE(std::isfinite(*f.PrixEuro) && *f.PrixEuro >= 0);
    // PrixFranc must be exactly the conversion of PrixEuro, not read separately.
    EXPECT_EQ(f.PrixFranc, Fiches::PrixFrancDepuisEuro(*f.PrixEuro));
    // Either the thirteen-zero text or a grouped code with at least one nonzero digit, so a
    // grouped all-zero code fails.
    EXPECT_TRUE(f.GencodDefaut == QStringLiteral("0000000000000") ||
                (kCodeGroupe.match(f.GencodDefaut).hasMatch() && f.GencodDefaut.contains(kChiffreNonNul)))
        << f.GencodDefaut.toStdString();
}

// Le parcours complet d'un texte, comme la capture le fait : lignes blanches, nom, lecture.
void lis(QStringList lignes)
{
    // Taking lignes by value lets each step modify its own copy without touching the caller's
    // list.
    for (int passage = 0; passage < 3; ++passage)
        SupprimeEspacesMemo1(lignes);
    QString numero;
    // The same list is passed as both arguments; numero is not checked afterwards.
    ChercheLigneMemo11(lignes, lignes, numero);
    NomProduitDuTexte(lignes);
    // verifieFiche receives the lines as changed by the steps above, so fields are compared with
    // the processed text.
    verifieFiche(lignes, EcrireTableProduits(lignes, kContexte));
}

TEST(LectureFicheRobustesse, TextesAbimesOuTiresAuHasard)
{
    const QList<QStringList> fiches = fichesDEssai();
    // All 15 sample files must be found, so a missing directory fails here instead of reducing
    // every trial to random text.
    ASSERT_EQ(fiches.size(), 15);
    Hasard hasard(20261215);
    // The loop stops after the first failing trial so one defect is not reported up to 2000 times;
    // SCOPED_TRACE names the trial.
    for (int essai = 0; essai < 2000 && !::testing::Test::HasFailure(); ++essai) {
        QStringList lignes;
        // One trial in five reads random text of up to 60 lines of up to 80 characters; the others
        // read a damaged sample.
        if (hasard.uneFoisSur(5)) {
            lignes = hasard.texte(hasard.entre(0, 60), 80);
        } else {
            lignes = fiches.at(hasard.entre(0, int(fiches.size()) - 1));
            hasard.abime(lignes);
        }
        // One trial in fifty also gets a single line of up to 200000 characters.
        if (hasard.uneFoisSur(50) && !lignes.isEmpty())
            lignes[hasard.entre(0, int(lignes.size()) - 1)] = hasard.ligne(200000);
        SCOPED_TRACE(essai);
        lis(lignes);
    }
}

// Offres des sites A, C et B abîmées ou tirées au hasard : les deux lectures rendent toujours
// une fiche complète, aux champs fixes en place.
TEST(LectureFicheRobustesse, OffresDesSitesAEtBAbimeesOuTireesAuHasard)
{
    QList<QStringList> offres;
    for (const auto& offre : offresSiteA())
        offres << offre.lignes;
    for (const auto& offre : offresSiteB())
        offres << offre.lignes;
    Hasard hasard(20261218);
    for (int essai = 0; essai < 3000 && !::testing::Test::HasFailure(); ++essai) {
        QStringList lignes;
        if (hasard.uneFoisSur(5)) {
            lignes = hasard.texte(hasard.entre(0, 40), 80);
        } else {
            lignes = offres.at(hasard.entre(0, int(offres.size()) - 1));
            hasard.abime(lignes);
        }
        if (hasard.uneFoisSur(50) && !lignes.isEmpty())
            lignes[hasard.entre(0, int(lignes.size()) - 1)] = hasard.ligne(200000);
        SCOPED_TRACE(essai);

        // Site A reading works on the copy a, leaving lignes as they were for site B reading.
        QStringList a = lignes;
        EpureMemo1(a);
        const ModeSiteA mode = ModeDe(a);
        VerifiePhoto(a);
        // Half the time the name passed is empty; otherwise it is the first line of a, which
        // value(0) gives as empty if a has no lines.
        const QString nom = NomFicheBrivola(a, hasard.uneFoisSur(2) ? QString() : a.value(0));
        const FicheSiteA lueA = EcrireTableProduitsBrivola(a, kContexte, mode, essai);
        EXPECT_TRUE(lueA.fiche.lectureComplete);
        EXPECT_EQ(lueA.fiche.Piece2, QStringLiteral("- ticket de caisse"));
        EXPECT_EQ(lueA.fiche.Rayon, QStringLiteral("rayon"));
        EXPECT_TRUE(lueA.fiche.NumProduit.has_value());
        // A photo number may only come out in SiteA mode.
        EXPECT_TRUE(mode == ModeSiteA::SiteA || lueA.numeroPhoto.isEmpty());
        // The remarks never hold more line breaks than the input had lines.
        EXPECT_LE(lueA.fiche.Remarques.count(QLatin1Char('\n')), lignes.size());

        const std::optional<QString> nomB = TesteSelectionSiteB(lignes);
        // A site B name is only found for texts of 5 to 15 lines.
        EXPECT_TRUE(!nomB || (lignes.size() >= 5 && lignes.size() <= 15));
        const FicheLue lueB =
            EcrireTableProduits4(lignes, nomB.value_or(nom), NumeroSiteB(essai, 99), kContexte);
        EXPECT_TRUE(lueB.DateLimite.isValid());
        EXPECT_TRUE(lueB.Piece1.startsWith(QStringLiteral("- ")));
        EXPECT_EQ(lueB.Rayon, QStringLiteral("rayon"));
        EXPECT_TRUE(!lueB.PrixEuro || std::isfinite(*lueB.PrixEuro));
    }
}

TEST(LectureFicheRobustesse, CentMilleLignes)
{
    Hasard hasard(7);
    // value(0) gives an empty list when no sample file was read.
    QStringList lignes = fichesDEssai().value(0);
    // Pads to 100000 lines, about half of them empty and the rest up to 30 characters.
    while (lignes.size() < 100000)
        lignes << (hasard.uneFoisSur(2) ? QString() : hasard.ligne(30));
    lis(lignes);
    // Only lis checks its fiche here; the two other readers are only required to return on this
    // input.
    EcrireTableProduitsBrivola(lignes, kContexte, ModeSiteA::SiteA, 0);
    EcrireTableProduits4(lignes, QStringLiteral("Nom"), NumeroSiteB(0, 99), kContexte);
}

} // namespace
