/*
 * Builds the dissatisfaction text for a satisfaction-or-refund offer. A product type is derived
 * from the sheet's shelf name, and a requested length is parsed from the offer's conditions text.
 * Three random fragments are drawn from each of four phrase tables, and all the parts are joined
 * with single spaces. Field reads on the product table turn engine errors into defaults. The
 * random generator is passed in, so a seeded generator reproduces the same text as long as the
 * tables and the drawing order stay the same.
 */
#include "main/letters/GenerateurMotifs.h"

#include "main/shell/Table.h"

#include <QRandomGenerator>
#include <algorithm>
#include <optional>

namespace Courriers {

namespace {

struct RayonConnu
{
    const char* rayon;
    const char* type;
};

// Comparaison exacte du texte entier, sensible à la casse.
constexpr RayonConnu kRayonsConnus[] = {
    {"alcool", "produit alcoolisé"},
    {"entretien du linge", "produit d'entretien du linge"},
    {"pâtes", "sorte de pâtes"},
    {"alimentation pour chiens", "aliment pour chien"},
    {"céréales", "sorte de céréales"},
    {"hygiène féminine", "produit d'hygiène féminine"},
    {"désodorisants", "désodorisant"},
    {"lessives", "lessive"},
    {"lessive", "lessive"},
    {"charcuterie ls", "charcuterie"},
    {"charcuterie", "charcuterie"},
    {"traiteur ls", "produit traiteur"},
    {"traiteur", "produit traiteur"},
    {"cacahuètes", "espèce de cacahuètes"},
    {"biscuits apéritif", "biscuit pour apéritif"},
    {"biscuits apéritifs", "biscuit pour apéritif"},
    {"parfumeries, pharmacies", "produit de parfumerie"},
    {"bio", "spécialité bio"},
    {"yahourts", "yahourt"},
    {"alimentation bébé", "aliment pour bébé"},
    {"alimentation pour bébés", "aliment pour bébé"},
    {"légumes surgelés", "légume surgelé"},
    {"conserves", "produit en conserve"},
    {"frais", "produit frais"},
    {"laitages", "spécialité laitière"},
    {"biscuits", "biscuit"},
    {"biscotte", "biscotte"},
    {"bière", "bière"},
    {"puériculture", "produit de puériculture"},
    {"droguerie", "produit de droguerie"},
    {"entretien ménager", "produit d'entretien ménager"},
    {"jardinerie", "produit de jardinerie"},
    {"poisson ls", "poisson"},
    {"produits d'entretien", "produit d'entretien"},
    {"surgelés", "produit surgelé"},
    {"animalerie", "produit pour animaux"},
};

const QString kQuelquesLignes = QStringLiteral("quelques lignes");

// An EngineError raised while reading becomes nothing, and each caller chooses its own default.
std::optional<QString> champ(const Table& fiche, const QString& nom)
{
    try {
        return fiche.text(nom);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

QString morceau(const Table& liste, int ligne, const QString& colonne)
{
    const int index = liste.fieldIndex(colonne);
    return liste.formatValue(index, liste.valueAt(ligne, index));
}

QString joint(std::initializer_list<QString> textes)
{
    // Parts are joined as given, empty ones included, so an empty part leaves two adjacent spaces.
    QStringList liste(textes);
    return liste.join(QLatin1Char(' '));
}

} // namespace

QString formatetypeproduit(const QString& rayon)
{
    // Only the whole text is compared; a shelf that is not listed falls through to the plural rule
    // below.
    for (const RayonConnu& connu : kRayonsConnus) {
        if (rayon == QString::fromUtf8(connu.rayon))
            return QString::fromUtf8(connu.type);
    }
    // One trailing 's' is dropped from an unlisted shelf: "boissons" gives "produit de boisson",
    // and an empty shelf gives "produit de " with its trailing space.
    if (rayon.endsWith(QLatin1Char('s')))
        return QStringLiteral("produit de ") + rayon.chopped(1);
    return QStringLiteral("produit de ") + rayon;
}

QString typeProduitDuRayon(const QString& rayon)
{
    QString texte = rayon.toLower();
    // The first six characters are dropped whenever "rayon" appears anywhere: "rayon frais"
    // becomes "frais", which the table maps to "produit frais".
    if (texte.contains(QStringLiteral("rayon")))
        texte = texte.mid(6);
    return formatetypeproduit(texte);
}

FicheMotifs lisFicheMotifs(const Table& produits)
{
    return {champ(produits, QStringLiteral("NomProduit")).value_or(QString()),
            champ(produits, QStringLiteral("Rayon")).value_or(QStringLiteral("       ")),
            champ(produits, QStringLiteral("Offre2")).value_or(QString())};
}

bool estSOR(const Table& produits)
{
    // An unreadable TyOffre is nothing, which never equals "SOR".
    return champ(produits, QStringLiteral("TyOffre")) == QStringLiteral("SOR");
}

LongueurDemandee longueurDesConditions(const QString& conditions)
{
    LongueurDemandee longueur;
    // An empty text, or one that asks for no particular length, fills only quelquesLignes; the
    // other three cases stay empty.
    if (conditions.isEmpty() || conditions.contains(QStringLiteral("pas de longueur")) ||
        conditions.contains(kQuelquesLignes)) {
        longueur.quelquesLignes = kQuelquesLignes;
        return longueur;
    }
    // Later tests win: a text holding both bound words ends as "maximum", "lignes" overrides
    // "mots", and a text with neither unit word leaves unite empty.
    if (conditions.contains(QStringLiteral("minimum")))
        longueur.borne = QStringLiteral("minimum");
    if (conditions.contains(QStringLiteral("maximum")))
        longueur.borne = QStringLiteral("maximum");
    if (conditions.contains(QStringLiteral("mots")))
        longueur.unite = QStringLiteral("mots");
    if (conditions.contains(QStringLiteral("lignes")))
        longueur.unite = QStringLiteral("lignes");

    // Le nombre : jusqu'à trois caractères finissant au dernier chiffre des onze caractères qui
    // commencent au premier chiffre ("entre 5 et 10" donne donc " 10").
    const auto estChiffre = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const auto premier = std::find_if(conditions.begin(), conditions.end(), estChiffre);
    if (premier != conditions.end()) {
        // The window starts on a digit, so the backward scan always stops inside it. For "au moins
        // 1500 mots" the window is "1500 mots", the last digit is at index 3 and the start at 1,
        // so nombre is "500".
        const QString fenetre = conditions.mid(premier - conditions.begin(), 11);
        qsizetype dernier = fenetre.size() - 1;
        while (!estChiffre(fenetre[dernier]))
            --dernier;
        const qsizetype debut = std::max<qsizetype>(0, dernier - 2);
        longueur.nombre = fenetre.mid(debut, dernier - debut + 1);
    }
    // Without a bound word, the length is read as a maximum.
    if (longueur.borne.isEmpty())
        longueur.borne = QStringLiteral("maximum");
    return longueur;
}

QString texteLongueur(const LongueurDemandee& longueur)
{
    // A quelquesLignes text, whether parsed or edited by the user, takes precedence; otherwise
    // nombre "200", unite "mots" and borne "maximum" give "200 mots maximum".
    if (longueur.quelquesLignes.contains(kQuelquesLignes))
        return longueur.quelquesLignes;
    return joint({longueur.nombre, longueur.unite, longueur.borne});
}

Morceaux tireMorceaux(const Table& liste, QRandomGenerator& hasard)
{
    const int lignes = liste.recordCount();
    // An empty table gives three empty fragments and consumes no random draw, which shifts the
    // draws taken for the lists after it.
    if (lignes == 0)
        return {};
    const auto tire = [&](const QString& colonne) {
        // bounded(10) yields 0 to 9, so for a 4-row list the draws 4 to 9 all land on row 3; each
        // of the three columns gets its own draw.
        const int a = int(hasard.bounded(10));
        return morceau(liste, std::min(a, lignes - 1), colonne);
    };
    Morceaux m;
    m.debut = tire(QStringLiteral("LISTE1"));
    m.milieu = tire(QStringLiteral("LISTE2"));
    m.fin = tire(QStringLiteral("LISTE3"));
    return m;
}

QString composeMotifs(const std::array<Morceaux, 4>& phrases, const ParametresMotifs& parametres)
{
    const auto& [sor1, sor2, sor3, sor4] = phrases;
    const QString phrase1 = joint({sor1.debut, sor1.milieu, sor1.fin, parametres.nomProduit});
    const QString demande = joint({sor2.debut, sor2.milieu, sor2.fin});
    const QString demande2 = joint({sor3.debut, sor3.milieu, sor3.fin});
    // The fourth sentence opens with "votre" and the product type, and it places the length text
    // between the middle and last fragments.
    const QString demande3 = joint({QStringLiteral("votre ") + parametres.typeProduit, sor4.debut,
                                    sor4.milieu, texteLongueur(parametres.longueur), sor4.fin});
    return joint({phrase1, demande, demande2, demande3});
}

QString genereMotifs(const ListesMorceaux& listes, const ParametresMotifs& parametres,
                     QRandomGenerator& hasard)
{
    // Tirages dans l'ordre des phrases : sor1 d'abord.
    std::array<Morceaux, 4> phrases;
    // The twelve draws happen in this fixed order, so reordering these lines changes the text that
    // a given seed produces.
    phrases[0] = tireMorceaux(listes.sor1, hasard);
    phrases[1] = tireMorceaux(listes.sor2, hasard);
    phrases[2] = tireMorceaux(listes.sor3, hasard);
    phrases[3] = tireMorceaux(listes.sor4, hasard);
    return composeMotifs(phrases, parametres);
}

} // namespace Courriers
