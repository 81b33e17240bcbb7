// Fiche imprimée sur une moitié de feuille A4 : la fiche avec ses pièces à joindre ou sans,
// en haut de la page ou en bas (une bande de titre vide de même hauteur la repousse), pour
// que deux fiches se partagent une feuille passée deux fois dans l'imprimante.
#pragma once

#include "main/shell/Etat.h"

#include <QHash>
#include <QString>

class Table;

namespace FichesImprimees {

enum class Disposition { AvecPieces, SansPieces };
enum class Moitie { Haut, Bas };

// Texte affiché de chaque champ imprimé, par nom de champ ; un champ illisible reste vide.
using ValeursFiche = QHash<QString, QString>;
ValeursFiche LisFiche(const Table& fiches);

// `adresseSite` : adresse du site d'accueil, imprimée au bas de la fiche sans pièces.
Etats::Etat EtatFiche(Disposition disposition, Moitie moitie, const ValeursFiche& fiche,
                      const QString& adresseSite);

} // namespace FichesImprimees
