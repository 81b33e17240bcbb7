#include "main/connect/ReglagesCourriel.h"

#include "common/SettingsFile.h"

namespace Courriels {

namespace {

QString premiereLigne(const QString& dossierKalvo, const QString& fichier)
{
    const auto lignes = SettingsFile(dossierKalvo, fichier).read();
    return lignes ? SettingsFile::line(*lignes, 0) : QString();
}

} // namespace

QString LisServeur(const QString& dossierKalvo)
{
    return premiereLigne(dossierKalvo, QStringLiteral("params/Smtp.txt"));
}

QString LisLogin(const QString& dossierKalvo)
{
    return premiereLigne(dossierKalvo, QStringLiteral("params/login.txt"));
}

void EnregistreServeur(const QString& dossierKalvo, const QString& serveur)
{
    SettingsFile(dossierKalvo, QStringLiteral("params/Smtp.txt")).writeIfExists({serveur});
}

void EnregistreLogin(const QString& dossierKalvo, const QString& login)
{
    SettingsFile(dossierKalvo, QStringLiteral("params/login.txt")).writeIfExists({login});
}

} // namespace Courriels
