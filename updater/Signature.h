// Signature des mises à jour : Ed25519 détachée (libsodium) du fichier entier. L'éditeur signe
// avec sa clé secrète ; Relevo vérifie avec la clé publique des réglages.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Signature {

// Clé publique (32 octets) écrite en 64 chiffres hexadécimaux ; rien si le texte n'en est pas une.
std::optional<QByteArray> clePublique(const QString& hex);

// Vrai quand `signature` (64 octets) est celle du fichier pour cette clé publique.
bool verifie(const QString& fichier, const QByteArray& signature, const QByteArray& clePublique);

// Crée une paire de clés : la clé secrète dans `fichierCle` (créé, droits 0600, jamais écrasé) ;
// rend la clé publique en hexadécimal. Lève ErreurMessage sur un échec.
QString creeCle(const QString& fichierCle);
// Signe `fichier` avec la clé secrète de `fichierCle` ; rend la signature de 64 octets.
QByteArray signe(const QString& fichier, const QString& fichierCle);

} // namespace Signature
