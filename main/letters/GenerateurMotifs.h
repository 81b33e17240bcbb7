// Générateur de motifs d'insatisfaction (GMI) des offres « satisfait ou remboursé » : quatre
// phrases de trois morceaux tirés des listes sor1 .. sor4, le nom et le type du produit, et la
// longueur que l'offre demande. L'utilisateur ajoute ensuite ses vrais motifs.
#pragma once

#include <QString>
#include <array>

class QRandomGenerator;
class Table;

namespace Courriers {

// Type de produit d'un rayon déjà mis en minuscules ("frais" -> "produit frais").
QString formatetypeproduit(const QString& rayon);
// Type de produit du Rayon d'une fiche : minuscules, "rayon" retiré par ses six premiers
// caractères, puis formatetypeproduit.
QString typeProduitDuRayon(const QString& rayon);

// Champs de la fiche courante dont le GMI se sert ; un champ illisible prend sa valeur par
// défaut (nom et conditions vides, rayon de sept blancs).
struct FicheMotifs
{
    QString nomProduit;
    QString rayon;
    QString conditions; // Offre2
};
FicheMotifs lisFicheMotifs(const Table& produits);

// Vrai quand le TyOffre de la fiche courante est "SOR" ; faux s'il est illisible.
bool estSOR(const Table& produits);

// Les quatre cases « Longueur des conditions ».
struct LongueurDemandee
{
    QString nombre;         // EditConditions3
    QString unite;          // EditConditions4 : "mots" ou "lignes"
    QString borne;          // EditConditions5 : "minimum" ou "maximum"
    QString quelquesLignes; // EditConditions6
};
LongueurDemandee longueurDesConditions(const QString& conditions);
// Texte de longueur placé dans la quatrième phrase.
QString texteLongueur(const LongueurDemandee& longueur);

// Morceaux d'une phrase, des colonnes LISTE1, LISTE2 et LISTE3.
struct Morceaux
{
    QString debut;
    QString milieu;
    QString fin;
};
// Chaque morceau vient d'une ligne tirée pour lui seul parmi les dix premières ; une liste plus
// courte donne sa dernière ligne.
Morceaux tireMorceaux(const Table& liste, QRandomGenerator& hasard);

struct ListesMorceaux
{
    const Table& sor1;
    const Table& sor2;
    const Table& sor3;
    const Table& sor4;
};

// Ce que la fenêtre du GMI donne à la génération, cases modifiées par l'utilisateur comprises.
struct ParametresMotifs
{
    QString nomProduit;
    QString typeProduit;
    LongueurDemandee longueur;
};

// Les quatre phrases jointes, à partir des morceaux de sor1 .. sor4 dans cet ordre.
QString composeMotifs(const std::array<Morceaux, 4>& phrases, const ParametresMotifs& parametres);
// Tire les douze morceaux (sor1 puis sor4, LISTE1 puis LISTE3) et compose les phrases.
QString genereMotifs(const ListesMorceaux& listes, const ParametresMotifs& parametres,
                     QRandomGenerator& hasard);

} // namespace Courriers
