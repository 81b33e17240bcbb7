// Démarrage de Vigilo : avec Kalvo, selon le drapeau "tagalerte.txt" du dossier d'application, et
// avec la session de l'utilisateur, par l'entrée de démarrage automatique "Vigilo.desktop"
// (freedesktop) du dossier autostart de l'utilisateur.
#pragma once

#include <QString>

namespace Alertes {

// Lit le drapeau ; le lance quand il dit "oui", le réécrit "non" quand il dit autre chose, le crée
// "oui" quand il ne se lit pas (sans lancer Vigilo cette fois-là). Rend l'état de la case
// « Actif à l'ouverture de Kalvo ». Lève SettingsError si le drapeau ne peut être écrit.
bool lanceVigilo(const QString& dossier);
// Réécrit le drapeau existant selon la case ; un drapeau absent n'est pas créé.
void ecritDrapeauVigilo(const QString& dossier, bool coche);

// Dossier autostart de l'utilisateur ($XDG_CONFIG_HOME/autostart).
QString SpecialFolder();
// Contenu de l'entrée : Vigilo du dossier d'application, lancé dans ce dossier.
QString CreFicLien(const QString& cible, const QString& dossierTravail);
// Pose l'entrée ; faux quand elle n'a pu être écrite.
bool AjouterRaccourci(const QString& dossier);
void SupprimerRaccourci();
bool TesteRaccourci();

} // namespace Alertes
