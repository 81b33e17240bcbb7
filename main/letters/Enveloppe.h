// Enveloppe : réglages gardés dans "Envel.txt", contrôles avant enregistrement, dimensions de
// l'éditeur et de l'état tirées de la taille de l'enveloppe, composition de son texte.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

class QTextDocument;

namespace Courriers {

struct ReglagesEnveloppe
{
    // "verti" ou "hori" ; toute autre valeur lue se traite comme "hori".
    QString orientation = QStringLiteral("verti");
    int largeur = 210; // mm
    int hauteur = 110; // mm

    bool verticale() const { return orientation == QLatin1String("verti"); }
    bool operator==(const ReglagesEnveloppe&) const = default;
};

// Les trois lignes de "Envel.txt" ; rien quand le fichier ne peut être lu ou qu'une dimension
// n'y est pas un entier.
std::optional<ReglagesEnveloppe> lisReglagesEnveloppe(const QString& dossierKalvo);
// Réécrit "Envel.txt" ; un échec est ignoré.
void enregistreReglagesEnveloppe(const QString& dossierKalvo, const ReglagesEnveloppe& reglages);

// Valeur entière d'une saisie, ou rien.
std::optional<int> entierSaisi(const QString& saisie);

// Saisie d'une dimension corrigée avant enregistrement, et le message qui le dit (vide : aucun).
struct DimensionControlee
{
    QString texte;
    QString message;
};
DimensionControlee controleLargeur(const QString& saisie);
DimensionControlee controleHauteur(const QString& saisie);

// Dimensions tirées de la taille de l'enveloppe (mm) : fenêtre et zone de texte de l'éditeur en
// pixels, position et largeur du texte de l'état en unités d'écran de l'état.
struct GeometrieEnveloppe
{
    int a = 0;
    int b = 0;
    QSize fenetre;
    QSize zoneTexte;
    int hautPaysage = 0;
    int lignesVides = 0; // jamais négatif
    int largeurTexte = 0;
};
GeometrieEnveloppe geometrieEnveloppe(int largeur, int hauteur);

// Les positions de l'état se comptent en pixels d'un écran à 96 points par pouce (environ 3,78
// par millimètre) : unités × 25,4 / 96.
double millimetresEtat(double unites);

// Compose le texte de l'enveloppe : les cinq premières lignes de `expediteur` quand
// `avecExpediteur`, les lignes vides qui descendent l'adresse selon la hauteur, puis les sept
// premières lignes de `adresseOffre` alignées à droite en corps 14 ; le tout en Arial.
void ComposeEnveloppe(QTextDocument& document, const QString& expediteur, bool avecExpediteur,
                      const QString& adresseOffre, int hauteur);

} // namespace Courriers
