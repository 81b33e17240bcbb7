// Lecture d'une offre du site A sélectionnée dans la page : le texte est consommé par le haut,
// ligne à ligne, avec quelques marques ; ce qui ne sert à aucun champ finit dans les remarques.
// Une offre du site C montrée sur le site A se reconnaît à sa dernière ligne et a moins de champs.
#pragma once

#include "main/capture/AnalyseFiche.h"

#include <QString>
#include <QStringList>

namespace Capture {

enum class ModeSiteA {
    SiteA = 0,
    SiteC = 1,
};

// Dernière des trois lignes finales qui n'est pas vide.
QString DerniereLigne(const QStringList& capture);
// Les 3 derniers caractères de la dernière ligne lus comme un entier ; 0 quand ce n'en est pas un.
int VerifiePhoto(const QStringList& capture);
bool VerifiePhotoTessaro(const QStringList& capture);
ModeSiteA ModeDe(const QStringList& capture);
// Numéro de l'offre : les 5 derniers caractères de la dernière ligne.
QString RecupNumBrivola(const QStringList& capture);

// Quatre fois : une première ligne vide est ôtée, puis une de plus par type d'offre qu'elle nomme.
void EpureMemo1(QStringList& capture);
// Genre de preuve nommé dans la ligne de la date limite ; vide quand il n'y en a pas.
QString Cherchepreuve(const QString& ligne);
// Adresse coupée à ses tirets, ou en morceaux de 44 caractères ; la première ligne est ôtée.
void CaptureAdresse1Brivola(QStringList& capture, FicheLue& fiche);
void CaptureAdresse2Brivola(QStringList& capture, FicheLue& fiche);

// Nom sous lequel une fiche de même nom est cherchée : le nom saisi, ou L1 sans lui ; après
// « Tessaro du Jour », la première ligne est ôtée et la suivante donne le nom.
QString NomFicheBrivola(QStringList& capture, const QString& nomSaisi);

struct FicheSiteA
{
    FicheLue fiche;
    // Numéro de la photo à télécharger comme visuel ; vide quand l'offre n'en a pas.
    QString numeroPhoto;
};

// `nombreFiches` : les fiches de produits avant celle-ci, numéro d'une offre du site C.
FicheSiteA EcrireTableProduitsBrivola(QStringList capture, const ContexteFiche& contexte, ModeSiteA mode,
                                      int nombreFiches);

} // namespace Capture
