// Dossier d'application d'un membre pour les essais de la discussion : Kalvo.ini pointé sur le
// serveur maison, avec les ports de discussion, et l'identité du membre.
#pragma once

#include "common/SettingsFile.h"

#include <QDir>
#include <QStringList>
#include <QTcpServer>

// Un port libre à cet instant : les essais qui tournent ensemble n'écoutent pas le même.
inline quint16 portLibre()
{
    QTcpServer essai;
    essai.listen(QHostAddress::LocalHost, 0);
    return essai.serverPort();
}

// `port` : l'écoute du membre ; `portPairs` : celui où il écrit aux autres. `identite` : pseudo,
// département et courriel, dans cet ordre, autant qu'il en faut.
inline void ecritReglagesMembre(const QString& dossier, const QString& racineHejmo, quint16 port,
                                quint16 portPairs, const QStringList& identite)
{
    QDir(dossier).mkpath(QStringLiteral("params"));
    SettingsFile(dossier, QStringLiteral("params/Kalvo.ini"))
        .write({QStringLiteral("[home]"), QStringLiteral("address=") + racineHejmo, QStringLiteral("[chat]"),
                QStringLiteral("port=%1").arg(port), QStringLiteral("peerPort=%1").arg(portPairs)});
    const char* fichiers[] = {"params/Pseudo.txt", "params/Dept.txt", "params/email.txt"};
    for (int i = 0; i < identite.size(); ++i)
        SettingsFile(dossier, QString::fromLatin1(fichiers[i])).write({identite.at(i)});
}
