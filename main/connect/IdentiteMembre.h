// Identité du membre pour la discussion : pseudo ("Pseudo.txt"), département ("Dept.txt") et
// adresse électronique ("email.txt") du dossier params, une valeur en ligne 1, et leurs contrôles.
#pragma once

#include <QString>
#include <optional>

namespace Connexion {

// Message qui refuse le pseudo, ou vide quand il est valide (3 à 20 caractères parmi les chiffres,
// les lettres non accentuées, "-" et "'").
QString refusPseudo(const QString& pseudo);
// Département débarrassé de ses blancs ; un seul chiffre 1 à 9 est complété en "01" .. "09".
QString completeDept(const QString& dept);

// Ligne 1 du fichier, ou rien s'il est illisible.
std::optional<QString> LisPseudo(const QString& dossierKalvo);
std::optional<QString> LisDept(const QString& dossierKalvo);
std::optional<QString> LisMail(const QString& dossierKalvo);
// Réécrivent le fichier seulement s'il existe ; les échecs sont ignorés.
void EnregistrePseudo(const QString& dossierKalvo, const QString& pseudo);
void EnregistreDept(const QString& dossierKalvo, const QString& dept);
void EnregistreMail(const QString& dossierKalvo, const QString& email);

} // namespace Connexion
