/*
 * Writes product alerts into per-day files and keeps the automatic-alert setting. enregistre
 * appends an encoded message and product pair to the file named after the given day. litAlerteAuto
 * and ecritAlerteAuto read and write the two-line setting. alerteAutomatique combines that setting
 * with the current product record to choose the alert day and build its text.
 */
#include "main/alerts/AlertesProduit.h"

#include "common/ErreurMessage.h"
#include "common/FichierAlerte.h"
#include "common/SettingsFile.h"
#include "main/shell/Table.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace Alertes {

namespace {

const QString kReglage = QStringLiteral("params/alerteauto.txt");

QString dateCourte(const QDate& jour)
{
    return QLocale(QLocale::French, QLocale::France).toString(jour, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString ligneMessage(const QString& jours, const QString& dateTexte, const QString& enseignes)
{
    // Only a count equal to "0" after trimming switches to the dated wording; any other text, even
    // non-numeric, is used as the day count.
    if (jours.trimmed() == u"0")
        return QStringLiteral("Aujourd'hui ") + dateTexte + QStringLiteral(" à ") + enseignes;
    return QStringLiteral("Dans ") + jours + QStringLiteral(" jour(s) à ") + enseignes;
}

void enregistre(const QString& dossier, const QDate& jour, const QString& message, const QString& produit)
{
    QFile fichier(QDir(dossier).filePath(nomFichier(jour)));
    const QByteArray octets = SettingsFile::encode({message, produit});
    // A failure to open, a short write or a failed flush all end in the same ErreurMessage, which
    // carries the native file path.
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Append) || fichier.write(octets) != octets.size() ||
        !fichier.flush())
        throw ErreurMessage(QDir::toNativeSeparators(fichier.fileName()) + QStringLiteral(" : ") +
                            fichier.errorString());
}

ReglageAlerteAuto litAlerteAuto(const QString& dossier)
{
    const ReglageAlerteAuto defaut;
    const QStringList lignes = SettingsFile(dossier, kReglage)
                                   .readWithDefault({QStringLiteral("non"), QString::number(defaut.jours)});
    bool ok = false;
    const int jours = SettingsFile::line(lignes, 1).trimmed().toInt(&ok);
    // Only an exact "oui" turns the alert on; a day count that is not an integer, or lies outside
    // 0 to kJoursAlerteAutoMax, falls back to 3, so both "75" and "abc" give 3.
    return {SettingsFile::line(lignes, 0).trimmed() == u"oui",
            ok && jours >= 0 && jours <= kJoursAlerteAutoMax ? jours : defaut.jours};
}

void ecritAlerteAuto(const QString& dossier, const ReglageAlerteAuto& reglage)
{
    SettingsFile(dossier, kReglage)
        .write(
            {reglage.actif ? QStringLiteral("oui") : QStringLiteral("non"), QString::number(reglage.jours)});
}

bool alerteAutomatique(const QString& dossier, Table& produits, const QDate& aujourdhui)
{
    const ReglageAlerteAuto reglage = litAlerteAuto(dossier);
    if (!reglage.actif || produits.isEmpty())
        return false;
    const QDate limite = produits.value(QStringLiteral("DateLimite")).toDate();
    if (!limite.isValid() || limite < aujourdhui)
        return false;
    // The alert day is N days before the limit but never before today: with N = 3, a limit in 10
    // days gives day +7 and a count of 3, a limit in 2 days gives today and a count of 2, and a
    // limit of today gives 0, which selects the "Aujourd'hui" wording.
    const QDate jour = std::max(limite.addDays(-reglage.jours), aujourdhui);
    const qint64 jours = jour.daysTo(limite);
    enregistre(
        dossier, jour,
        ligneMessage(QString::number(jours), dateCourte(limite), produits.text(QStringLiteral("Enseigne"))),
        produits.text(QStringLiteral("NomProduit")));
    return true;
}

} // namespace Alertes
