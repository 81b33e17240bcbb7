// Erreurs du moteur rencontrées hors d'une action de l'utilisateur (dessin d'une liste, suivi
// de l'enregistrement courant, filet de l'application) : aucune ne doit traverser la boucle des
// événements. Chacune est montrée une seule fois par clé (le fichier de la table, en général),
// après l'événement en cours : une liste qui redessine cent lignes illisibles n'ouvre qu'une boîte,
// et jamais pendant qu'elle se dessine.
#pragma once

#include <QString>

namespace SignalementErreurs {

// Montre `message` par dialogues().erreur, plus tard, sauf si `cle` a déjà été signalée.
void signaleUneFois(const QString& cle, const QString& message);
// Vrai quand `cle` a déjà été signalée (ou le sera) pendant cette exécution.
bool dejaSignalee(const QString& cle);
// Note `cle` comme signalée sans rien montrer (le message a été donné autrement).
void marqueSignalee(const QString& cle);

} // namespace SignalementErreurs
