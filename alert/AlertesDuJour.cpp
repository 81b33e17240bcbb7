/*
 * Gathers the alert files dated today or earlier from a folder and returns them oldest day first.
 * Each file is read as alternating message and product lines, and every file it selected is then
 * deleted. lignesAMontrer flattens those days into the two lists the window shows. It puts a date
 * heading before each day when more than one day is shown, or when the only day is not today.
 */
#include "alert/AlertesDuJour.h"

#include "common/FichierAlerte.h"
#include "common/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <map>

namespace Vigilo {

QList<AlertesDUnJour> releveAlertes(const QString& dossier, const QDate& aujourdhui)
{
    // std::map keeps the days in date order. emplace ignores a second file with the same date, so
    // that file is neither read nor deleted.
    std::map<QDate, QString> fichiers;
    const QDir d(dossier);
    for (const QString& nom : d.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const std::optional<QDate> jour = Alertes::jourDuFichier(nom);
        // Files whose name gives no date, or a date after today, are left on disk.
        if (jour && *jour <= aujourdhui)
            fichiers.emplace(*jour, d.filePath(nom));
    }
    QList<AlertesDUnJour> jours;
    for (const auto& [jour, chemin] : fichiers) {
        QFile fichier(chemin);
        if (fichier.open(QIODevice::ReadOnly)) {
            const QStringList lignes = SettingsFile::decode(fichier.readAll());
            AlertesDUnJour alertes{jour, {}, {}};
            // Une ligne de message sans sa ligne de produit en donne une vide.
            for (qsizetype i = 0; i < lignes.size(); i += 2) {
                alertes.messages << lignes.at(i);
                alertes.produits << SettingsFile::line(lignes, int(i + 1));
            }
            jours << alertes;
            fichier.close();
        }
        // Removal happens even when opening failed, so an unreadable file is dropped without its
        // alerts.
        QFile::remove(chemin);
    }
    return jours;
}

Lignes lignesAMontrer(const QList<AlertesDUnJour>& jours, const QDate& aujourdhui)
{
    Lignes lignes;
    // Example: a single day dated today gets no heading. A single earlier day, or today together
    // with any earlier day, puts a heading on every day.
    const bool enTete = jours.size() > 1 || (!jours.isEmpty() && jours.first().jour != aujourdhui);
    const QLocale francais(QLocale::French, QLocale::France);
    for (const AlertesDUnJour& jour : jours) {
        if (enTete) {
            const QString titre = jour.jour == aujourdhui
                                      ? QStringLiteral("Alertes d'aujourd'hui :")
                                      : QStringLiteral("Alertes du ") +
                                            francais.toString(jour.jour, QStringLiteral("dd/MM/yyyy")) +
                                            QStringLiteral(" :");
            lignes.messages << titre;
            lignes.produits << titre;
        }
        lignes.messages << jour.messages;
        lignes.produits << jour.produits;
    }
    return lignes;
}

} // namespace Vigilo
