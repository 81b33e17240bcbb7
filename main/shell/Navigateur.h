// Habillage des boutons d'un navigateur de table : chaque bouton, reconnu à la fin de son nom
// (Premier, Precedent, Suivant, Dernier, Supprimer, Modifier, Valider, Annuler, Actualiser),
// reçoit l'icône du style au lieu d'un signe tapé ; sa bulle française reste.
#pragma once

class QWidget;

void habilleNavigateur(QWidget* navigateur);
