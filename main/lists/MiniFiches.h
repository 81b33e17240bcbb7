// Listes de mini-fiches : les fiches candidates d'une liste (tout sauf les bons plans), la copie
// des fiches cochées dans tableliste, son filtre, la sélection par enseigne et les comptes.
// Logique sans fenêtre : l'onglet « Mini-fiches » lit ses contrôles et appelle ces fonctions.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Table;

namespace Listes {

// Une ligne de la liste à cocher et des quatre listes qui l'accompagnent.
struct LignesCandidates
{
    QStringList noms;
    QStringList rayons;
    QStringList datesLimites;
    QStringList interets;
    QStringList enseignes;
};

// Lit la requête des candidates dans son ordre, de son premier enregistrement : une ligne par fiche.
// Un champ illisible laisse sa ligne vide, sauf la note, qui montre alors "10".
LignesCandidates lisCandidates(Table& candidates);

// Champs copiés d'une fiche dans la liste, un pour un.
const QStringList& champsCopies();

// Vide la liste puis y copie, dans l'ordre de la requête, la fiche i quand `cochees[i]` est vrai.
// Tout ou rien ; rend le nombre de fiches copiées.
int genereListe(Table& candidates, Table& liste, const QList<bool>& cochees);

// Pages de la liste imprimée : sept fiches par page.
int pagesListe(int nombreFiches);
// "Nb produits :  9          2 pages " ; texte de la page « Liste perso » : "Nb produits : 9".
QString texteCompteMiniFiches(int nombreFiches);
QString texteCompteListePerso(int nombreFiches);

// Nom de rayon tapé, sans son mot « rayon » de tête, en minuscules.
QString normaliseRayon(const QString& saisie);

struct CriteresListe
{
    std::optional<QDate> dateLimiteAvant = {};
    bool noteCochee = false;
    QString noteSuperieureA = {};      // sans effet quand vide
    std::optional<QString> rayon = {}; // tel que tapé
};
// Expression de filtre de la liste : date, note puis rayon, joints par " and ".
QString filtreListe(const CriteresListe& criteres);

// Supprime de la liste chaque fiche dont les enseignes ne contiennent pas le texte (sans égard
// à la casse) ; un texte vide garde tout. Tout ou rien ; rend le nombre de fiches supprimées.
int gardeEnseigne(Table& liste, const QString& texte);

} // namespace Listes
