// Ce que Vigilo montre : les alertes du jour, et celles des jours passés dont les fichiers sont
// restés (l'ordinateur était éteint), chaque jour sous sa date ; les fichiers lus sont supprimés,
// ceux des jours à venir laissés.
#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace Vigilo {

struct AlertesDUnJour
{
    QDate jour;
    QStringList messages;
    QStringList produits;
};

// Alertes des fichiers de `dossier` datés d'aujourd'hui ou d'avant, du plus ancien jour au jour
// même ; vide quand il n'y en a aucun. Chaque fichier lu est supprimé (un échec est ignoré).
QList<AlertesDUnJour> releveAlertes(const QString& dossier, const QDate& aujourdhui);

// Lignes des deux boîtes : messages en haut, produits en bas. Les jours passés ont chacun leur
// date en tête, le jour même aussi quand il vient après eux.
struct Lignes
{
    QStringList messages;
    QStringList produits;
};
Lignes lignesAMontrer(const QList<AlertesDUnJour>& jours, const QDate& aujourdhui);

} // namespace Vigilo
