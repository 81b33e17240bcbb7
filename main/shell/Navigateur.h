// Habillage des boutons d'un navigateur de table : chaque bouton, reconnu à la fin de son nom
// (Premier, Precedent, Suivant, Dernier, Supprimer, Modifier, Valider, Annuler, Actualiser),
// reçoit l'icône du style au lieu d'un signe tapé ; sa bulle française reste.
#pragma once

class QWidget;

void habilleNavigateur(QWidget* navigateur);

class DataSource;

// Relie chaque bouton du navigateur (reconnu à la fin de son nom) à la table désignée par
// `source` au moment du clic ; une erreur du moteur est montrée, sans aller plus loin.
void lieNavigateur(QWidget* navigateur, DataSource& source);
