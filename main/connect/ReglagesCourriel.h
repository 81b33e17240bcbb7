// Réglages de la messagerie dans le dossier params : serveur SMTP ("Smtp.txt") et login
// ("login.txt"), une valeur en ligne 1. Le mot de passe a son propre fichier (MotDePasse.h).
#pragma once

#include <QString>

namespace Courriels {

// Ligne 1 du fichier, ou vide s'il est illisible.
QString LisServeur(const QString& dossierKalvo);
QString LisLogin(const QString& dossierKalvo);
// Réécrivent le fichier seulement s'il existe ; les échecs sont ignorés.
void EnregistreServeur(const QString& dossierKalvo, const QString& serveur);
void EnregistreLogin(const QString& dossierKalvo, const QString& login);

} // namespace Courriels
