// Fichiers d'alerte, que Kalvo écrit et que Vigilo lit puis supprime : un fichier par jour, dans le
// dossier d'application, nommé du jour, du mois et de l'année collés ("05032026.txt").
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace Alertes {

QString nomFichier(const QDate& jour);
// Jour d'un nom de fichier d'alerte, ou rien pour tout autre nom.
std::optional<QDate> jourDuFichier(const QString& nom);

} // namespace Alertes
