// État des mini-fiches : les fiches de la liste, dans son ordre et son filtre, sept par page A4,
// chacune dans une bande de 37,6 × 200 mm, et un pied de page (numéro, adresse, date et heure).
// La géométrie est en millimètres depuis le coin haut-gauche de la page.
#pragma once

#include "main/shell/Etat.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

class Table;

namespace Listes {

struct MiseEnPageMiniFiches
{
    static constexpr double LargeurPage = 210;
    static constexpr double HauteurPage = 297;
    static constexpr double MargeHaut = 10;
    static constexpr double MargeBas = 10;
    static constexpr double MargeGauche = 5;
    static constexpr double MargeDroite = 5;
    static constexpr double HauteurBande = 37.6;
    static constexpr double LargeurBande = 200;
    static constexpr double HauteurPied = 6.9;

    // Bande du rang donné (0 en haut) de sa page ; pied de page.
    static QRectF bande(int rang);
    static QRectF pied();
};

// Un texte de la bande : un champ de la liste (libelle vide) ou un libellé fixe (champ vide).
struct ElementBande
{
    QString champ;
    QString libelle;
    QRectF cadre; // dans la bande ; la hauteur n'est donnée que pour les remarques
    Etats::Police police;
};
const QList<ElementBande>& elementsBande();
QRectF cadreCodeBarre(); // dans la bande
QLineF separateur();     // dans la bande, pointillés

// Pied : numéro de page à gauche, adresse du site au milieu, date et heure à droite (mm depuis
// le bord gauche du pied, qui est celui des bandes).
struct ElementPied
{
    double gauche;
    double largeur;
};
inline constexpr ElementPied kPiedNumero{2.1, 40};
inline constexpr ElementPied kPiedAdresse{84.7, 80};
inline constexpr ElementPied kPiedDate{171.4, 28};

// L'état des mini-fiches sur la liste, dans son ordre et son filtre au moment de l'impression :
// la table est parcourue bande après bande (elle doit rester ouverte tant que l'état sert).
Etats::Etat etatMiniFiches(Table& liste, const QString& adresseSite);

} // namespace Listes
