// Lecture d'une fiche capturée : les champs de la fiche d'offre découpés, ligne à ligne, dans le
// texte de la page (une ligne au-delà de la fin se lit vide). La fenêtre écrit ensuite la fiche.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace Capture {

// Ce que la lecture prend hors du texte capturé.
struct ContexteFiche
{
    QString nomProduit;       // le nom validé dans le panneau du nom
    QString documentBancaire; // « RIB » ou « RIP »
    std::optional<int> nbComptes;
    QDate aujourdhui; // date de création des fiches des sites A et B
};

// Champs de la fiche lue ; un texte vide est un champ laissé nul.
struct FicheLue
{
    QString NomProduit;
    QString TyOffre;
    QString Cree;
    QString Preuve;
    QString Offre1;
    QString Offre2;
    QString Piece1;
    QString Piece2;
    QString Piece3;
    QString Piece4;
    QString Piece5;
    QDate DateLimite; // nulle quand la lecture s'est arrêtée avant
    QString Timbre;
    QString Rayon;
    QString PrixIndi;
    std::optional<double> PrixEuro;
    QString PrixFranc;
    QString Adresse1;
    QString Adresse2;
    QString Adresse3;
    QString Adresse4;
    QString Adresse5;
    QString Adresse6;
    QString Gencod1;
    QString Gencod2;
    QString Gencod3;
    QString Gencod4;
    QString GencodDefaut;
    QString Remarques; // lignes séparées par « \n »
    QString Enseigne;
    int Interet = 10;
    std::optional<int> Reste;
    // Bon plan : ni visuel ni, sans demande de nom, rien après les remarques.
    bool bonPlan = false;
    // Fausse pour un bon plan sans demande de nom : ni NumProduit, ni code-barres, ni visuel.
    bool lectureComplete = false;
    // Numéro lu dans le texte ; sans lui, la fiche prend le NumOrdre que le moteur lui donne.
    std::optional<QString> NumProduit;
};

// Un passage sur les lignes : chaque ligne blanche est retirée, et celle qui glisse à sa place
// n'est pas regardée dans ce passage ; on en fait trois.
void SupprimeEspacesMemo1(QStringList& lignes);

// Ajoute aux remarques les lignes L14 à L44 d'un bon plan.
void Remplislesremarques(const QStringList& capture, QString& remarques);

FicheLue EcrireTableProduits(const QStringList& capture, const ContexteFiche& contexte);

// Date limite lue au format court (jj/mm/aa ou jj/mm/aaaa) ; nulle quand le texte n'en est pas une.
QDate LitDateCourte(const QString& texte);
// Nombre écrit à la française (virgule décimale), blancs autour permis ; rien quand ce n'en est pas un.
std::optional<double> LitNombre(const QString& texte);

} // namespace Capture
