/*
 * Turns optional refund criteria into one filter expression whose terms are joined by " and ",
 * with each value quoted by FilterExpression::quote. It parses typed amounts in French first and
 * then in C notation. It also reads and writes the reminder delay, in weeks, kept in
 * params/Relances.txt, with 8 as the fallback.
 */
#include "main/refunds/FiltreRembours.h"

#include "common/SettingsFile.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/FilterExpression.h"

#include <QLocale>
#include <QStringList>

namespace Remboursements {

namespace {

const QString kRelances = QStringLiteral("params/Relances.txt");
constexpr int kSemainesParDefaut = 8;

QLocale francais()
{
    return QLocale(QLocale::French, QLocale::France);
}

QString date(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Le plus court texte qui relu redonne le même nombre : la borne est celle qu'on a tapée.
QString montant(double v)
{
    QLocale fr = francais();
    fr.setNumberOptions(QLocale::OmitGroupSeparator);
    // Shortest round-trip text without group separators: 1234.5 gives "1234,5".
    return fr.toString(v, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString FiltreRemboursements(const CriteresRembours& c)
{
    QStringList termes;
    const auto ajoute = [&](const QString& champ, const char* op, const QString& valeur) {
        termes << champ + QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ') +
                      FilterExpression::quote(valeur);
    };
    // Each criterion that is set adds one term; with none set the result is empty.
    if (c.dateEnvoi)
        ajoute(Champs::DateEnvoi, "=", date(*c.dateEnvoi));
    if (c.compte)
        ajoute(Champs::Nom, "=", *c.compte);
    if (c.typeOffre)
        ajoute(Champs::TyOffre, "=", *c.typeOffre);
    if (c.dateRembours)
        ajoute(Champs::DateRembours, "=", date(*c.dateRembours));
    // Amount bounds are strict: > and <, never >= or <=.
    if (c.prevuMini)
        ajoute(Champs::MontantPrevu, ">", montant(*c.prevuMini));
    if (c.prevuMaxi)
        ajoute(Champs::MontantPrevu, "<", montant(*c.prevuMaxi));
    if (c.reelMini)
        ajoute(Champs::MontantReel, ">", montant(*c.reelMini));
    if (c.reelMaxi)
        ajoute(Champs::MontantReel, "<", montant(*c.reelMaxi));
    // The overdue criterion adds two terms: sent before the date, and MontantReel equal to an
    // empty quoted value.
    if (c.envoyeAvant) {
        ajoute(Champs::DateEnvoi, "<", date(*c.envoyeAvant));
        ajoute(Champs::MontantReel, "=", QString());
    }
    return termes.join(QStringLiteral(" and "));
}

std::optional<double> LisMontant(const QString& texte)
{
    const QString t = texte.trimmed();
    bool ok = false;
    double v = francais().toDouble(t, &ok);
    // French is tried first ("12,5"), then C ("12.5"); if both fail there is no amount.
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QDate LimiteRelance(const QDate& aujourdhui, int semaines)
{
    // Widened to qint64 before multiplying so a large week count cannot overflow int; 8 weeks
    // gives 56 days earlier.
    return aujourdhui.addDays(-7 * qint64(semaines));
}

int lisSemainesRelance(const QString& dossierKalvo)
{
    const SettingsFile fichier(dossierKalvo, kRelances);
    const QStringList lignes = fichier.readWithDefault({QString::number(kSemainesParDefaut)});
    bool ok = false;
    const int semaines = SettingsFile::line(lignes, 0).trimmed().toInt(&ok);
    // Zero, negative or unreadable values are replaced by 8, which is also written back to the
    // file.
    if (ok && semaines > 0)
        return semaines;
    fichier.write({QString::number(kSemainesParDefaut)});
    return kSemainesParDefaut;
}

void enregistreSemainesRelance(const QString& dossierKalvo, int semaines)
{
    SettingsFile(dossierKalvo, kRelances).write({QString::number(semaines)});
}

} // namespace Remboursements
