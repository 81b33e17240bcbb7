// Mot de passe de la messagerie dans "Mdp.txt" : protégé par libsodium (secretbox) avec une clé
// propre à l'utilisateur, que seul son compte peut relire. L'ancienne forme brouillée se lit encore.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Courriels {

// Constante de brouillage de l'ancienne forme : seul son octet de poids fort sert.
inline constexpr quint16 kConstanteBrouillage = 0xB74E;

// Brouillage de l'ancienne forme : chaque octet combiné par ou exclusif avec l'octet de poids
// fort de `constante`. La même opération brouille et débrouille.
QByteArray CryptDeCrypt(const QByteArray& texte, quint16 constante);

// Ligne protégée du fichier : un préfixe, puis le nonce et le chiffré en base64.
QByteArray ProtegeMotDePasse(const QString& motDePasse);
// Mot de passe d'une ligne protégée ; rien si la ligne n'est pas protégée ou ne se déchiffre pas.
std::optional<QString> DeprotegeMotDePasse(const QByteArray& ligne);
bool EstProtege(const QByteArray& ligne);

// Fichier de la clé de l'utilisateur ($XDG_CONFIG_HOME/kalvo/cle-secrets, mode 0600).
QString FichierCle();

struct MotDePasseLu
{
    QString motDePasse;
    // Vrai quand le fichier était sous l'ancienne forme brouillée.
    bool ancienneForme = false;
};

// Première ligne de "Mdp.txt" déprotégée, sous l'une ou l'autre forme ; vide si illisible.
MotDePasseLu LisMotDePasse(const QString& dossierKalvo);
// Réécrit "Mdp.txt" protégé, seulement s'il existe ; les échecs sont ignorés.
void EnregistreMotDePasse(const QString& dossierKalvo, const QString& motDePasse);

} // namespace Courriels
