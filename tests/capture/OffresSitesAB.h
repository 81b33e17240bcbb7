// Offres des sites A, C et B des tests, telles que l'utilisateur les sélectionne, et les champs
// de la fiche qu'elles donnent, écrits à la main : lues par la logique de la capture comme par la
// saisie dans les fenêtres, sur des pages servies en local.
#pragma once

#include "FichesAttendues.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// One test offer: a case name, the lines as selected on the page, and the non-empty expected
// fields as name and value pairs that attendusOffre turns into a full field map.
struct OffreSite
{
    const char* cas;
    QStringList lignes;
    // Champs attendus autres que vides, hors Interet et Reste.
    std::vector<std::pair<const char*, QString>> attendus;
};

// Lets GoogleTest print an offer as its case name instead of raw bytes, for instance in
// parameterised test output.
inline void PrintTo(const OffreSite& offre, std::ostream* os)
{
    *os << offre.cas;
}

// Builds the full expected map: keys come from champs of an empty FicheLue with every value
// cleared, and bonPlan and lectureComplete are dropped, the two keys champsEnregistres skips.
// Interet is fixed at 10 and Reste comes from the caller. The offer's pairs are applied last and
// in order, so a field listed twice keeps its last value and an unknown field is added.
inline QMap<QString, QString> attendusOffre(const OffreSite& offre, const QString& reste)
{
    QMap<QString, QString> attendus = champs(Capture::FicheLue{});
    for (QString& v : attendus)
        v.clear();
    attendus.remove(QStringLiteral("bonPlan"));
    attendus.remove(QStringLiteral("lectureComplete"));
    attendus[QStringLiteral("Interet")] = QStringLiteral("10");
    attendus[QStringLiteral("Reste")] = reste;
    for (const auto& [champ, valeur] : offre.attendus)
        attendus[QLatin1String(champ)] = valeur;
    return attendus;
}

// Morceaux d'adresse de 44 caractères exactement.
inline const QString kMorceau1 = QStringLiteral("OFFRE - LESSIVE LIQUIDE PARTIELLEMENT REMBOU");
// Joined end to end with RESTE PERDU after them, the four pieces form one address line of the
// A-par case, whose expected Adresse1 to Adresse4 are the pieces themselves, so text past four
// slices of 44 is dropped and the hyphen in the first slice does not split it.
inline const QString kMorceau2 = QStringLiteral("RSEE CEDEX 4478 SOGEC GESTION SERVICE CLIENT");
inline const QString kMorceau3 = QStringLiteral("S 13102 ROUSSET CEDEX FRANCE METROPOLITAINE ");
inline const QString kMorceau4 = QStringLiteral("ET CORSE UNIQUEMENT HORS DOM TOM ET MONACO 1");

// Pads with spaces on the right up to largeur; leftJustified leaves a longer text whole. "achat
// reduit" at width 22 gets ten spaces, so the next column starts at character 22.
inline QString colonne(const char* texte, int largeur)
{
    return QString::fromUtf8(texte).leftJustified(largeur);
}

// Site A : le numéro de l'offre finit la dernière ligne ; site C : « Photo Tessaro ».
inline std::vector<OffreSite> offresSiteA()
{
    // Fourteen filler lines for the long-description case, also used, joined by newlines, in its
    // expected Remarques.
    QStringList description;
    for (int i = 1; i <= 14; ++i)
        description << QStringLiteral("Ligne de description %1").arg(i);
    // In the A cases a hyphenated address is cut at each hyphen with its spaces kept ("Crème Hydra
    // ", " Service Consommateurs "). Only four barcodes get Gencod fields, the fifth staying in
    // Remarques, and GencodDefaut is the first code grouped as 1, 3, 3, 3, 3 digits. Remarques
    // gathers the lines no field took, joined by newlines, and the Réf. number gives NumProduit.
    // Without a proof line, Preuve holds a fixed sentence.
    std::vector<OffreSite> offres = {
        {"A-sor-deux-codes-tiret-tot",
         {QStringLiteral("Satisfait ou remboursé"), QStringLiteral("Crème Hydra Plus 50 ml"),
          QStringLiteral("Une crème légère pour le visage."), QStringLiteral("code-barre 3245678901236"),
          QStringLiteral("code-barre 3245678901243"),
          QStringLiteral("Envoyez le tout avec 2 preuves d'achat avant le 30/06/2027"),
          QStringLiteral("Crème Hydra - Service Consommateurs - BP 40021 - 59650 Villeneuve d'Ascq"),
          QStringLiteral("Produit non porteur de l'offre : ticket de caisse entouré"),
          QStringLiteral("Remboursement par virement."),
          QStringLiteral("Enseigne(s) porteuse(s) de l'offre: Carrefour, Leclerc"),
          QStringLiteral("Voir la photo"), QStringLiteral("Réf. 20123")},
         {{"NomProduit", QStringLiteral("Crème Hydra Plus 50 ml")},
          {"TyOffre", QStringLiteral("SOR")},
          {"Offre1", QStringLiteral("Satisfait ou remboursé")},
          {"Preuve", QStringLiteral("Produit non porteur de l'offre : ticket de caisse entouré")},
          {"Piece4", QStringLiteral("- preuves")},
          {"DateLimite", QStringLiteral("30/06/2027")},
          {"Timbre", QStringLiteral("Timbre remboursé sur demande")},
          {"Adresse1", QStringLiteral("Crème Hydra ")},
          {"Adresse2", QStringLiteral(" Service Consommateurs ")},
          {"Adresse3", QStringLiteral(" BP 40021 ")},
          {"Adresse4", QStringLiteral(" 59650 Villeneuve d'Ascq")},
          {"Gencod1", QStringLiteral("3245678901236")},
          {"Gencod2", QStringLiteral("3245678901243")},
          {"GencodDefaut", QStringLiteral("3 245 678 901 236")},
          {"Enseigne", QStringLiteral("Carrefour, Leclerc")},
          {"NumProduit", QStringLiteral("20123")},
          {"Remarques", QStringLiteral("Une crème légère pour le visage.\n"
                                       "Envoyez le tout avec 2 preuves d'achat avant le 30/06/2027\n"
                                       "Remboursement par virement.\nRéf. 20123")}}},
        {"A-odr-sans-code-description-longue-attention",
         QStringList{QString(), QStringLiteral("Attention : offre réservée aux 1000 premières demandes"),
                     QStringLiteral("1er achat remboursé"), QStringLiteral("Biscuits Choco Lait 200 g")} +
             description +
             QStringList{QStringLiteral("Envoyez le tout avant le 15/03/2027"),
                         QStringLiteral("Timbre non remboursé"),
                         QStringLiteral("Votre achat doit obligatoirement mentionner la marque"),
                         QStringLiteral("Votre achat doit obligatoirement mentionner le format"),
                         QStringLiteral("Enseigne(s) porteuse(s) de l'offre: Intermarché"),
                         QStringLiteral("Voir la photo"), QStringLiteral("Réf. 10457")},
         // Le nom est la première ligne de la sélection, ici celle de l'avertissement.
         {{"NomProduit", QStringLiteral("Attention : offre réservée aux 1000 premières demandes")},
          {"TyOffre", QStringLiteral("ODR")},
          {"Offre1", QStringLiteral("1er achat remboursé")},
          {"Preuve", QStringLiteral("Votre achat doit obligatoirement mentionner la marque")},
          {"Timbre", QStringLiteral("Timbre non remboursé")},
          {"Adresse1", QStringLiteral("Envoyez le tout avant le 15/03/2027")},
          {"Enseigne", QStringLiteral("Intermarché")},
          {"NumProduit", QStringLiteral("10457")},
          {"Remarques",
           QStringLiteral("Attention : offre réservée aux 1000 premières demandes\n") +
               description.join(QLatin1Char('\n')) +
               QStringLiteral("\nTimbre non remboursé\n"
                              "Votre achat doit obligatoirement mentionner le format\nRéf. 10457")}}},
        {"A-par-quatre-codes-morceaux-44",
         {QStringLiteral("Offre partiellement remboursée"), QStringLiteral("Lessive Liquide 2 L"),
          QStringLiteral("Lessive concentrée."), QStringLiteral("code-barre 3245678901236"),
          QStringLiteral("code-barre 3245678901243"), QStringLiteral("code-barre 3245678901250"),
          QStringLiteral("code-barre 3245678901267"), QStringLiteral("code-barre 3245678901274"),
          QStringLiteral("Envoyez le tout avec 2 coupons avant le 31/12/2005"),
          kMorceau1 + kMorceau2 + kMorceau3 + kMorceau4 + QStringLiteral("RESTE PERDU"),
          QStringLiteral("Conservez une copie de votre envoi."),
          QStringLiteral("Enseigne(s) porteuse(s) de l'offre: Leclerc"), QStringLiteral("Voir la photo"),
          QStringLiteral("Réf. 30789")},
         {{"NomProduit", QStringLiteral("Lessive Liquide 2 L")},
          {"TyOffre", QStringLiteral("PAR")},
          {"Offre1", QStringLiteral("Offre partiellement remboursée")},
          {"Preuve", QStringLiteral("Aucune preuve d'achat spécifique n'est réclamée.")},
          {"Piece4", QStringLiteral("- coupons")},
          {"DateLimite", QStringLiteral("31/12/2005")},
          {"Timbre", QStringLiteral("Timbre remboursé sur demande")},
          {"Adresse1", kMorceau1},
          {"Adresse2", kMorceau2},
          {"Adresse3", kMorceau3},
          {"Adresse4", kMorceau4},
          {"Gencod1", QStringLiteral("3245678901236")},
          {"Gencod2", QStringLiteral("3245678901243")},
          {"Gencod3", QStringLiteral("3245678901250")},
          {"Gencod4", QStringLiteral("3245678901267")},
          {"GencodDefaut", QStringLiteral("3 245 678 901 236")},
          {"Enseigne", QStringLiteral("Leclerc")},
          {"NumProduit", QStringLiteral("30789")},
          {"Remarques", QStringLiteral("Lessive concentrée.\ncode-barre 3245678901274\n"
                                       "Envoyez le tout avec 2 coupons avant le 31/12/2005\n"
                                       "Conservez une copie de votre envoi.\nRéf. 30789")}}},
        {"C-tessaro",
         {QStringLiteral("Tessaro du Jour : Thé Vert Bio 20 sachets"),
          QStringLiteral("Thé Vert Bio 20 sachets"), QStringLiteral("Un thé vert doux."),
          QStringLiteral("Voir code-barre sur l'emballage"),
          QStringLiteral("Tessaro - 12 rue des Lilas - 75011 Paris"), QStringLiteral("Timbre non remboursé"),
          QStringLiteral("Enseigne(s) porteuse(s) de l'offre: Monoprix"), QStringLiteral("Voir la photo"),
          QStringLiteral("Photo Tessaro 55")},
         // Le nom de la fiche est celui de la sélection ; la fiche de même nom est cherchée sous la
         // ligne qui suit « Tessaro du Jour ».
         {{"NomProduit", QStringLiteral("Tessaro du Jour : Thé Vert Bio 20 sachets")},
          {"Preuve", QStringLiteral("Aucune preuve d'achat spécifique n'est réclamée.")},
          {"Timbre", QStringLiteral("Timbre non remboursé")},
          {"Adresse1", QStringLiteral("Tessaro ")},
          {"Adresse2", QStringLiteral(" 12 rue des Lilas ")},
          {"Adresse3", QStringLiteral(" 75011 Paris")},
          {"Enseigne", QStringLiteral("Monoprix")},
          {"Remarques", QStringLiteral("Un thé vert doux.\nVoir code-barre sur l'emballage\n"
                                       "Timbre non remboursé\nPhoto Tessaro 55")}}},
    };
    // Champs que la lecture du site A écrit toujours.
    for (OffreSite& offre : offres)
        offre.attendus.insert(offre.attendus.end(), {{"Cree", QStringLiteral("Fiche créé le : 15/12/2026")},
                                                     {"Piece1", QStringLiteral("- RIP")},
                                                     {"Piece2", QStringLiteral("- ticket de caisse")},
                                                     {"Piece3", QStringLiteral("- code-barre")},
                                                     {"Rayon", QStringLiteral("rayon")},
                                                     {"PrixEuro", QStringLiteral("0")}});
    // The shared fields are appended after each case's own, so through attendusOffre they would
    // win over a case listing the same field; PrixEuro 0 is written as champsEnregistres formats a
    // number.
    return offres;
}

// Prefix of the modalities line, three trailing spaces included. Each B case follows it with a
// comma-separated list that the expected Piece1 to Piece4 give item by item with a leading "- ",
// RIB being expected as "- RIP".
inline const QString kModalites = QStringLiteral("Modalités de l'offre :   ");

// Site B : 5 à 15 lignes, la date limite au bout de la première.
inline std::vector<OffreSite> offresSiteB()
{
    // Fixed-width line: a first column of 32 characters, a second of 41, then the rest. The B-15
    // case expects the first column as Offre1, the second as Preuve, and the rest at the head of
    // Remarques, with the Info + text appended without a separator.
    const QString l5b1 = colonne("Satisfait ou remboursé", 32) +
                         colonne("Preuve d'achat spécifique indispensable", 41) +
                         QStringLiteral("    Remboursement sous 6 semaines par virement bancaire");
    // Same layout with columns of 29 and 42; its trailing Merci appears in no expected field.
    const QString l5b3 = colonne("1er achat remboursé", 29) +
                         colonne("Preuve d'achat spécifique non nécessaire", 42) +
                         QStringLiteral("    Merci");
    // Columns of 22 and 38; the rest becomes the whole of Remarques in the B-par case.
    const QString l5b4 = colonne("achat reduit", 22) + colonne("Preuve d'achat spécifique nécessaire", 38) +
                         QStringLiteral("    Offre limitée à un remboursement par foyer");
    // In the B cases the name is the first line up to its parenthesis and DateLimite the date in
    // that line; without a parenthesis the expected name stops at the first slash of the date. The
    // case whose date is non specifiee expects a fixed DateLimite, type COL and Offre1 collector.
    // PrixEuro takes a point and no trailing zeros (25,00 gives 25, 12,90 gives 12.9), as
    // champsEnregistres writes a read-back price, while PrixFranc keeps a comma and two decimals,
    // even for 164,00.
    std::vector<OffreSite> offres = {
        {"B-15-lignes-sor-rib-4e",
         {QStringLiteral("Gel Douche Fraîcheur 250 ml (valable jusqu'au 31/12/2026)."),
          QStringLiteral("Satisfait ou remboursé"), QStringLiteral("Code-Barres : 3245678901236"),
          QStringLiteral("Adresse  : ODR GEL DOUCHE CEDEX 2020"), QStringLiteral("13102 ROUSSET CEDEX"), l5b1,
          QStringLiteral("Vous trouverez peut-être ce produit chez    Carrefour, Auchan"),
          QStringLiteral("Timbre remboursé sur demande"),
          QStringLiteral("Info + : offre cumulable avec les bons de réduction"),
          QStringLiteral("Ligne libre 1"), QStringLiteral("Ligne libre 2"), QStringLiteral("Ligne libre 3"),
          kModalites + QStringLiteral("ticket de caisse, code-barres découpé, RIB, bon de participation."),
          QStringLiteral("Prix : 2,99€ "), QStringLiteral("Fin de l'offre")},
         {{"NomProduit", QStringLiteral("Gel Douche Fraîcheur 250 ml")},
          {"DateLimite", QStringLiteral("31/12/2026")},
          {"TyOffre", QStringLiteral("SOR")},
          {"Offre1", QStringLiteral("Satisfait ou remboursé")},
          {"Preuve", QStringLiteral("Preuve d'achat spécifique indispensable")},
          {"Remarques", QStringLiteral("Remboursement sous 6 semaines par virement bancaire"
                                       "Info + : offre cumulable avec les bons de réduction")},
          {"GencodDefaut", QStringLiteral("3 245 678 901 236")},
          {"Gencod1", QStringLiteral("3 245 678 901 236")},
          {"Adresse1", QStringLiteral("ODR GEL DOUCHE CEDEX 2020")},
          {"Adresse2", QStringLiteral("13102 ROUSSET CEDEX")},
          {"Enseigne", QStringLiteral("Carrefour, Auchan")},
          {"Timbre", QStringLiteral("Timbre remboursé sur demande")},
          {"PrixEuro", QStringLiteral("2.99")},
          {"PrixFranc", QStringLiteral("19,61")},
          {"Piece1", QStringLiteral("- ticket de caisse")},
          {"Piece2", QStringLiteral("- code-barres découpé")},
          {"Piece3", QStringLiteral("- RIP")},
          {"Piece4", QStringLiteral("- bon de participation")}}},
        {"B-5-lignes-specifiee-collector-point-3e",
         {QStringLiteral("Dentifrice Blancheur (date limite non specifiee)."),
          QStringLiteral("Satisfait ou rembourse - édition collector"),
          QStringLiteral("Timbre non remboursé, montant non précisé"),
          kModalites + QStringLiteral("RIB, ticket de caisse, code-barres. "),
          QStringLiteral("Prix : 25,00€ ")},
         {{"NomProduit", QStringLiteral("Dentifrice Blancheur")},
          {"DateLimite", QStringLiteral("30/12/1899")},
          {"TyOffre", QStringLiteral("COL")},
          {"Offre1", QStringLiteral("collector")},
          {"Timbre", QStringLiteral("Timbre non précisé")},
          {"PrixEuro", QStringLiteral("25")},
          {"PrixFranc", QStringLiteral("164,00")},
          {"Piece1", QStringLiteral("- RIP")},
          {"Piece2", QStringLiteral("- ticket de caisse")},
          {"Piece3", QStringLiteral("- code-barres")}}},
        {"B-sans-parenthese-odr-remarque-courte",
         {QStringLiteral("Shampooing Doux jusqu'au 30/06/2027 !"), QStringLiteral("1er achat remboursé"),
          QStringLiteral("Code-Barres : 3 245 678 901 243"), QStringLiteral("Adresse  : SHAMPOOING DOUX"),
          QStringLiteral("Vous trouverez peut-être ce produit chez    Leclerc"), l5b3,
          QStringLiteral("Info + : nouvelle formule"),
          kModalites + QStringLiteral("ticket de caisse, code-barres, bulletin, RIB."),
          QStringLiteral("Prix : 3,49€ "), QStringLiteral("Dernière ligne")},
         {{"NomProduit", QStringLiteral("Shampooing Doux jusqu'au 30")},
          {"DateLimite", QStringLiteral("30/06/2027")},
          {"TyOffre", QStringLiteral("ODR")},
          {"Offre1", QStringLiteral("1er achat remboursé")},
          {"Preuve", QStringLiteral("Preuve d'achat spécifique non nécessaire")},
          {"GencodDefaut", QStringLiteral("3 245 678 901 243")},
          {"Gencod1", QStringLiteral("3 245 678 901 243")},
          {"Adresse1", QStringLiteral("SHAMPOOING DOUX")},
          {"Adresse2", QStringLiteral("Vous trouverez peut-être ce produit chez    Leclerc")},
          {"Enseigne", QStringLiteral("Leclerc")},
          {"PrixEuro", QStringLiteral("3.49")},
          {"PrixFranc", QStringLiteral("22,89")},
          {"Piece1", QStringLiteral("- ticket de caisse")},
          {"Piece2", QStringLiteral("- code-barres")},
          {"Piece3", QStringLiteral("- bulletin")},
          {"Piece4", QStringLiteral("- RIP")}}},
        {"B-par-necessaire",
         {QStringLiteral("Café Grains 1 kg (offre valable jusqu'au 28/02/2027)."),
          QStringLiteral("achat reduit"), QStringLiteral("Timbre non remboursé"),
          QStringLiteral("Prix : 12,90€"),
          kModalites + QStringLiteral("ticket de caisse, code-barres, bulletin. "), l5b4},
         {{"NomProduit", QStringLiteral("Café Grains 1 kg")},
          {"DateLimite", QStringLiteral("28/02/2027")},
          {"TyOffre", QStringLiteral("PAR")},
          {"Offre1", QStringLiteral("achat reduit")},
          {"Preuve", QStringLiteral("Preuve d'achat spécifique nécessaire")},
          {"Remarques", QStringLiteral("Offre limitée à un remboursement par foyer")},
          {"Timbre", QStringLiteral("Timbre non remboursé")},
          {"PrixEuro", QStringLiteral("12.9")},
          {"PrixFranc", QStringLiteral("84,62")},
          {"Piece1", QStringLiteral("- ticket de caisse")},
          {"Piece2", QStringLiteral("- code-barres")},
          {"Piece3", QStringLiteral("- bulletin")}}},
    };
    // Champs que la lecture du site B écrit toujours.
    for (OffreSite& offre : offres)
        offre.attendus.insert(offre.attendus.end(), {{"Cree", QStringLiteral("Fiche créé le : 15/12/2026")},
                                                     {"Rayon", QStringLiteral("rayon")}});
    // Only Cree and Rayon are shared by every B case; each case lists its own Piece fields from
    // its modalities line.
    return offres;
}

// Sélections du site B refusées : 4 et 16 lignes, sans date, avant-dernière ligne incomplète,
// première ligne vide.
inline std::vector<std::pair<const char*, QStringList>> selectionsSiteBRefusees()
{
    // Each variant starts from a fresh call to offresSiteB, so editing one list never touches
    // another. The 15-line case with one line inserted at index 9 gives 16 lines, one over the
    // accepted range.
    QStringList seize = offresSiteB().front().lignes;
    seize.insert(9, QStringLiteral("Ligne de trop"));
    // The 5-line case without its line at index 2 gives 4, one under the range.
    QStringList quatre = offresSiteB().at(1).lignes;
    quatre.removeAt(2);
    QStringList sansDate = offresSiteB().at(1).lignes;
    sansDate[0] = QStringLiteral("Dentifrice Blancheur (sans date du tout).");
    // Index 3 of the 5-line case is its modalities line; the new text lacks the kModalites prefix,
    // which leaves the next-to-last line incomplete.
    QStringList avantDerniere = offresSiteB().at(1).lignes;
    avantDerniere[3] = QStringLiteral("Modalités coupées au milieu");
    // First line emptied while the count stays at five.
    QStringList premiereVide = offresSiteB().at(1).lignes;
    premiereVide[0].clear();
    return {{"16-lignes", seize},
            {"4-lignes", quatre},
            {"sans-date", sansDate},
            {"avant-derniere", avantDerniere},
            {"premiere-vide", premiereVide}};
}
