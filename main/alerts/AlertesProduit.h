// Alertes produit : une alerte est un message et un produit écrits, ligne après ligne, à la fin du
// fichier du jour où elle doit paraître ; Vigilo le lira ce jour-là. L'alerte automatique en
// écrit une, à l'enregistrement d'une fiche, quelques jours avant sa date limite.
#pragma once

#include <QDate>
#include <QString>

class Table;

namespace Alertes {

// Ligne du message : "Dans 3 jour(s) à …", ou "Aujourd'hui 10/01/2026 à …" pour 0 jour.
QString ligneMessage(const QString& jours, const QString& dateTexte, const QString& enseignes);

// Ajoute l'alerte à la fin du fichier de `jour` dans `dossier` (créé au besoin), en Windows-1252,
// lignes terminées par CR LF. Lève ErreurMessage quand le fichier ne peut être écrit.
void enregistre(const QString& dossier, const QDate& jour, const QString& message, const QString& produit);

// Réglage de l'alerte automatique (params/alerteauto.txt : "oui"/"non", puis le nombre de jours).
struct ReglageAlerteAuto
{
    bool actif = false;
    int jours = 3;
};
inline constexpr int kJoursAlerteAutoMax = 60;
ReglageAlerteAuto litAlerteAuto(const QString& dossier);
void ecritAlerteAuto(const QString& dossier, const ReglageAlerteAuto& reglage);

// Alerte automatique de la fiche courante de `produits`, quand le réglage est actif et que sa date
// limite est réelle (aujourd'hui ou plus tard) : le jour de l'alerte est N jours avant, ou
// aujourd'hui s'il est déjà passé. Rend vrai quand une alerte a été écrite.
bool alerteAutomatique(const QString& dossier, Table& produits, const QDate& aujourdhui);

} // namespace Alertes
