// Gestes communs aux listes de fiches des onglets : choisir un ordre, montrer le bandeau
// de preuve d'achat.
#pragma once

#include <QString>

class DataSource;
class QLabel;
class Table;

// Un ordre d'une liste de fiches : l'index et la légende du panneau au-dessus.
struct OrdreListe
{
    const char* index;
    const char* legende; // UTF-8
};

// Les quatre ordres des listes des onglets Produits et Archives.
inline constexpr OrdreListe kOrdreNouveautes{"idxNumOrdre", "   Liste des offres (nouveautés)"};
inline constexpr OrdreListe kOrdreAlphabetique{"idxNomProduit", "   Liste des offres (alphabétique)"};
inline constexpr OrdreListe kOrdreUrgentes{"idxDateLimite", "   Liste des offres (urgentes)"};
inline constexpr OrdreListe kOrdreNote{"idxInteret", "   Liste des offres (par côte)"};

// La liste revient à sa table (quittant une recherche), dans cet ordre, avec sa légende
// au-dessus, sur sa première fiche. Une erreur du moteur est montrée.
void trieListe(DataSource& source, Table& table, const OrdreListe& ordre, QLabel* panneau);

// Bandeau tiré du texte de preuve ; sans règle applicable, il garde texte et couleur.
void afficheBandeauPreuve(QLabel* bandeau, const QString& preuve);
