// Courriels de l'onglet « Email » : contrôle des adresses et composition du message (en-têtes,
// corps et pièce jointe en MIME), prêt à être remis au serveur SMTP.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace Courriels {

// Une adresse est acceptée quand elle contient "@" et "." et dépasse 6 caractères.
bool AdresseMailAcceptee(const QString& adresse);

struct Courriel
{
    QString expediteur;
    QString destinataire;
    QString sujet;
    // Lignes du message, jointes par CR LF.
    QString corps;
    // Chemin du fichier joint, vide sans pièce jointe.
    QString fichierJoint;
};

// Pièce jointe lue : son nom et ses octets.
struct PieceJointe
{
    QString nom;
    QByteArray octets;
};

// Date d'un en-tête "Date:" (RFC 5322), heure comprise : « Thu, 17 Dec 2026 22:48:01 +0100 ».
QByteArray DateCourriel(const QDateTime& date);
// Identifiant unique "<...@domaine de l'expéditeur>" pour l'en-tête "Message-ID:".
QByteArray NouvelIdentifiant(const QString& expediteur);

// Message complet, lignes terminées par CR LF. La date et l'identifiant sont donnés par l'appelant.
QByteArray ComposeMessage(const Courriel& courriel, const std::optional<PieceJointe>& piece,
                          const QDateTime& date, const QByteArray& identifiant);

// Lit le fichier joint du courriel ; lève ErreurMessage avec le message du système s'il est illisible.
std::optional<PieceJointe> LisPieceJointe(const QString& chemin);

} // namespace Courriels
