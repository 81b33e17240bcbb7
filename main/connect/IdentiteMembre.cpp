/*
 * Reads and writes the member's chat identity and checks the pseudo and department the member
 * types. Each value is the first line of its own file under params/ in the given folder. The Lis*
 * functions go through premiereLigne and give nothing when the file cannot be read. The
 * Enregistre* functions go through ecrit, which passes a one-line list to writeIfExists.
 */
#include "main/connect/IdentiteMembre.h"

#include "common/SettingsFile.h"

namespace Connexion {

namespace {
std::optional<QString> premiereLigne(const QString& dossier, const QString& fichier)
{
    const auto lignes = SettingsFile(dossier, QStringLiteral("params/") + fichier).read();
    if (!lignes)
        return std::nullopt;
    return SettingsFile::line(*lignes, 0);
}

void ecrit(const QString& dossier, const QString& fichier, const QString& valeur)
{
    SettingsFile(dossier, QStringLiteral("params/") + fichier).writeIfExists({valeur});
}
} // namespace

QString refusPseudo(const QString& pseudo)
{
    // Sizes are QString lengths in UTF-16 units. Length is tested before characters, so a pseudo
    // that is too long and also has bad characters gets the length message.
    if (pseudo.size() < 3)
        return QStringLiteral("Votre pseudo doit contenir au moins 3 lettres !");
    if (pseudo.size() > 20)
        return QStringLiteral("Votre pseudo doit être de 20 caractères maximum !");
    static const QString valides =
        QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-'");
    for (const QChar c : pseudo)
        if (!valides.contains(c))
            return QStringLiteral("Votre pseudo contient des caractères invalides !");
    return {};
}

QString completeDept(const QString& dept)
{
    const QString net = dept.trimmed();
    // Example: " 5 " trims to "5" and becomes "05". "0", "12" and "ab" come back trimmed but
    // otherwise unchanged, and an empty input stays empty.
    if (net.size() == 1 && net.at(0) >= u'1' && net.at(0) <= u'9')
        return QStringLiteral("0") + net;
    return net;
}

std::optional<QString> LisPseudo(const QString& dossierKalvo)
{
    return premiereLigne(dossierKalvo, QStringLiteral("Pseudo.txt"));
}

std::optional<QString> LisDept(const QString& dossierKalvo)
{
    return premiereLigne(dossierKalvo, QStringLiteral("Dept.txt"));
}

std::optional<QString> LisMail(const QString& dossierKalvo)
{
    return premiereLigne(dossierKalvo, QStringLiteral("email.txt"));
}

void EnregistrePseudo(const QString& dossierKalvo, const QString& pseudo)
{
    ecrit(dossierKalvo, QStringLiteral("Pseudo.txt"), pseudo);
}

void EnregistreDept(const QString& dossierKalvo, const QString& dept)
{
    ecrit(dossierKalvo, QStringLiteral("Dept.txt"), dept);
}

void EnregistreMail(const QString& dossierKalvo, const QString& email)
{
    ecrit(dossierKalvo, QStringLiteral("email.txt"), email);
}

} // namespace Connexion
