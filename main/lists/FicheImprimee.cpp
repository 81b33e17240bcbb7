/*
 * Reads a record's fields into a map and builds a one-record A4 report that draws it in the top or
 * bottom half of the page, with or without the block of parts to join. LisFiche copies each field
 * named in kChamps, with each read wrapped in garde. EtatFiche picks the drawing function by
 * layout. For the bottom half it first adds an empty title band of the same height, which pushes
 * the record down. Coordinates are millimetres inside the band; selon picks the top-half or
 * bottom-half value where the two differ.
 */
#include "main/lists/FicheImprimee.h"

#include "common/Garde.h"
#include "main/shell/Table.h"

namespace FichesImprimees {

namespace {

constexpr double kHauteurBande = 143.4;
constexpr double kMarge = 5;

const char* const kChamps[] = {"Cree",         "NomProduit", "Preuve",   "Offre1",   "Offre2",   "DateLimite",
                               "Timbre",       "Rayon",      "PrixIndi", "Piece1",   "Piece2",   "Piece3",
                               "Piece4",       "Piece5",     "Adresse1", "Adresse2", "Adresse3", "Adresse4",
                               "Adresse5",     "Adresse6",   "Gencod1",  "Gencod2",  "Gencod3",  "Gencod4",
                               "GencodDefaut", "Enseigne",   "Remarques"};

const Etats::Police kTexte{.taille = 9};
const Etats::Police kGras{.taille = 9, .gras = true};
const Etats::Police kNom{.taille = 13, .gras = true};
const Etats::BoiteTexte kCentre{.alignement = Qt::AlignHCenter};

// La valeur de la moitié haute, ou de la moitié basse quand elle diffère.
double selon(Moitie moitie, double haut, double bas)
{
    // Any half other than Haut takes the bottom value; for example selon(Bas, 9.5, 9.0) gives 9.0.
    return moitie == Moitie::Haut ? haut : bas;
}

void dessineAvecPieces(Etats::Bande& b, Moitie m, const ValeursFiche& f)
{
    const auto v = [&](const char* champ) { return f.value(QLatin1String(champ)); };
    // A y of −1.1 puts the creation date slightly above the band top.
    b.texte(0, -1.1, v("Cree"), kTexte);
    b.texte(80.4, 4.2, v("NomProduit"), kNom, kCentre);
    b.texte(85.2, selon(m, 9.5, 9.0), v("Preuve"), kTexte, kCentre);
    b.texte(86.0, 14.8, v("Offre1"), kTexte, kCentre);
    b.texte(86.0, 19.1, v("Offre2"), kTexte, kCentre);
    b.texte(163.0, 0, QStringLiteral("Date limite :"), kTexte);
    b.texte(182.0, 0, v("DateLimite"), kGras);
    b.texte(4.2, selon(m, 26.7, 22.5), v("Timbre"), kTexte);
    b.texte(4.2, selon(m, 32.3, 28.0), QStringLiteral("Rayon :"), kTexte);
    b.texte(16.9, selon(m, 31.8, 27.5), v("Rayon"), kGras);
    b.texte(4.2, selon(m, 37.8, 33.6), v("PrixIndi"), kTexte);
    b.texte(4.2, 44.5, QStringLiteral("Pièces à joindre :"), kTexte);
    // Five lines for Piece1 to Piece5, about 3.7 to 4 mm apart.
    const double piece[] = {49.2, 52.9, 56.9, 60.6, 64.6};
    for (int i = 0; i < 5; ++i)
        b.texte(4.2, piece[i], f.value(QStringLiteral("Piece%1").arg(i + 1)), kTexte);
    b.texte(4.2, 69.6, QStringLiteral("Adresse de l'offre :"), kTexte);
    const double adresse[] = {74.6, 78.1, 81.8, 85.5, 89.2};
    for (int i = 0; i < 5; ++i)
        b.texte(4.2, adresse[i], f.value(QStringLiteral("Adresse%1").arg(i + 1)), kTexte);
    const double colonneGencods = selon(m, 103.7, 101.6);
    b.texte(colonneGencods, 25.7, QStringLiteral("Gencod(s) :"), kTexte);
    const double gencod[] = {30.7, 34.9, 39.2, 43.4};
    for (int i = 0; i < 4; ++i)
        b.texte(colonneGencods, gencod[i], f.value(QStringLiteral("Gencod%1").arg(i + 1)), kTexte);
    b.texte(colonneGencods, selon(m, 51.9, 49.7), QStringLiteral("Gencod defaut :"), kTexte);
    b.texte(127.0, selon(m, 51.9, 49.7), v("GencodDefaut"), kTexte);
    // The barcode box is 72.2 × 42.6 mm in the top half and 74.3 × 36.2 mm in the bottom half.
    b.codeBarre(QRectF(103.7, 52.9, selon(m, 72.2, 74.3), selon(m, 42.6, 36.2)), v("GencodDefaut"));
    b.texte(93.1, 90.0, QStringLiteral("Enseigne(s) :"), kTexte);
    b.texte(selon(m, 112.2, 114.3), 90.0, v("Enseigne"), kTexte);
    b.texte(80.4, selon(m, 94.7, 96.8), QStringLiteral("Notes :"), kTexte);
    b.texte(4.2, selon(m, 99.5, 101.6), v("Remarques"), kTexte,
            {.largeur = 192.9, .hauteur = selon(m, 42.6, 40.5)});
}

void dessineSansPieces(Etats::Bande& b, Moitie m, const ValeursFiche& f, const QString& adresseSite)
{
    const auto v = [&](const char* champ) { return f.value(QLatin1String(champ)); };
    b.texte(0, -1.1, v("Cree"), kTexte);
    b.texte(80.4, selon(m, 4.2, 2.1), v("NomProduit"), kNom, kCentre);
    b.texte(85.2, selon(m, 9.5, 6.9), v("Preuve"), kTexte, kCentre);
    b.texte(86.0, selon(m, 14.8, 12.7), v("Offre1"), kTexte, kCentre);
    b.texte(86.0, selon(m, 19.1, 16.9), v("Offre2"), kTexte, kCentre);
    b.texte(4.2, selon(m, 27.5, 25.4), v("Remarques"), kTexte,
            {.largeur = 192.9, .hauteur = selon(m, 112.4, 114.6)});
    // The site address and Adresse6 are printed only in the bottom half.
    if (m == Moitie::Bas) {
        b.texte(165.1, 105.8, adresseSite, kTexte);
        b.texte(192.6, 105.8, v("Adresse6"), kTexte);
    }
}

} // namespace

ValeursFiche LisFiche(const Table& fiches)
{
    ValeursFiche valeurs;
    for (const char* champ : kChamps) {
        const QString nom = QLatin1String(champ);
        // Every name in kChamps is read through the same call; only garde stands between a failing
        // read and the fields after it.
        garde([&] { valeurs.insert(nom, fiches.text(nom)); });
    }
    return valeurs;
}

Etats::Etat EtatFiche(Disposition disposition, Moitie moitie, const ValeursFiche& fiche,
                      const QString& adresseSite)
{
    Etats::Etat etat({QPageSize(QPageSize::A4), QPageLayout::Portrait, {kMarge, kMarge, kMarge, kMarge}});
    // Bottom half: an empty 143.4 mm title band fills the top of the page, so the single detail
    // band lands below it.
    if (moitie == Moitie::Bas)
        etat.setTitre(kHauteurBande, {});
    // La fiche s'imprime même quand la table est vide : ses champs sont alors blancs.
    etat.setDetail(kHauteurBande, 1, [=](Etats::Bande& b) {
        if (disposition == Disposition::AvecPieces)
            dessineAvecPieces(b, moitie, fiche);
        else
            dessineSansPieces(b, moitie, fiche, adresseSite);
        // Ligne de coupe entre les deux moitiés.
        if (moitie == Moitie::Haut)
            b.ligne(QPointF(0, 138.9), QPointF(199.2, 138.9), Qt::DotLine);
    });
    return etat;
}

} // namespace FichesImprimees
