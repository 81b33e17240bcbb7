// Remise d'un message au serveur SMTP de l'utilisateur par libcurl. Le mot de passe ne passe
// jamais en clair : STARTTLS est exigé avant toute authentification.
#pragma once

#include <QByteArray>
#include <QString>

namespace Courriels {

struct ServeurSmtp
{
    QString hote;
    int port = 25;
    QString login;
    QString motDePasse;
    // Autorités de certification à croire en plus du système (fichier PEM), vide sinon.
    QString certificats;
};

// Hôte et port du réglage « Serveur SMTP : », qui s'écrit "hôte" (port 25) ou "hôte:port"
// ("[::1]:587" pour une adresse IPv6).
ServeurSmtp LisServeurSmtp(const QString& reglage);

enum class IssueEnvoi { Envoye, ConnexionEchouee, ChiffrementAbsent, EnvoiEchoue };

struct ResultatEnvoi
{
    IssueEnvoi issue = IssueEnvoi::EnvoiEchoue;
    // Message à montrer à l'utilisateur (vide quand le message est parti).
    QString message;
};

extern const QString kConnexionEchouee;
extern const QString kChiffrementAbsent;

// Remet `message` (composé, lignes en CR LF) de `expediteur` à `destinataire`. Synchrone.
ResultatEnvoi EnvoieMessage(const ServeurSmtp& serveur, const QString& expediteur,
                            const QString& destinataire, const QByteArray& message);

} // namespace Courriels
