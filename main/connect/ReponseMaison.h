// Codage des échanges avec le serveur maison : corps des formulaires envoyés et lecture des
// réponses (texte utile entre deux marqueurs, balises retirées, puce de réussite).
#pragma once

#include <QByteArray>
#include <QString>

namespace Connexion {

// Marqueurs du texte utile et puce de réussite, en Windows-1252 (B7 A4 B7, 95).
inline constexpr char kMarqueur[] = "\xB7\xA4\xB7";
inline constexpr char kPuce = '\x95';

// Valeur encodée octet par octet après passage en Windows-1252 : chiffres et lettres non
// accentuées restent, tout autre octet devient %XX (majuscules).
QByteArray encodeValeur(const QString& valeur);
// Paire "nom=valeur encodée", ou vide quand le nom, débarrassé de ses blancs, est vide.
QByteArray paireFormulaire(const QString& nom, const QString& valeur);
// Décodage inverse, pour le serveur : "+" vaut un blanc, %XX un octet, le tout en Windows-1252.
QString decodeValeur(const QByteArray& encodee);

// Balises retirées, BR (BR/, BR /, toute casse) changées en CR LF ; entités laissées telles quelles.
QString htmlVersTexte(const QString& html);
// Ce qui suit le premier marqueur jusqu'au second (tout le corps sans premier marqueur).
QByteArray entreMarqueurs(const QByteArray& corps);

struct Reponse
{
    bool reussie = false;
    // La charge utile en cas de réussite, le message d'erreur du serveur sinon.
    QString texte;
};
Reponse lisReponse(const QByteArray& corps);

// Côté serveur : corps d'une réponse réussie (lignes jointes par BR) ou d'un refus.
QByteArray reponseReussie(const QString& texte);
QByteArray reponseRefus(const QString& message);

QByteArray versWindows1252(const QString& texte);
QString depuisWindows1252(const QByteArray& octets);

} // namespace Connexion
