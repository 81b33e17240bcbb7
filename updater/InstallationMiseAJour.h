// Ce que la fenêtre de Relevo demande au module de téléchargement, chargé seulement au clic : Qt
// Network et libsodium, qu'il relie, ne retardent pas l'apparition de la fenêtre.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace Relevo {

// Une minute de silence du serveur n'est pas un téléchargement lent : c'est un échec.
inline constexpr int kDelaiSilenceMs = 30000;

class InstallationMiseAJour
{
public:
    InstallationMiseAJour() = default;
    virtual ~InstallationMiseAJour() = default;
    InstallationMiseAJour(const InstallationMiseAJour&) = delete;
    InstallationMiseAJour& operator=(const InstallationMiseAJour&) = delete;

    // Télécharge `adresse` et sa signature (`adresse` suivie de ".sig"), et remplace `cible` par le
    // fichier quand sa signature est bonne pour `clePublique` (64 chiffres hexadécimaux ; sans elle,
    // aucun fichier ne passe). Vrai quand `cible` est le nouveau
    // programme, exécutable comme l'ancien ; à la moindre erreur, l'ancien reste tel quel.
    virtual bool installe(const QUrl& adresse, const QString& cible, const QString& clePublique,
                          const std::function<void(qint64 recus, qint64 total)>& progression) = 0;
};

// Le module et sa fabrique.
inline constexpr char kModuleTelechargement[] = "librelevo_telechargement.so";
inline constexpr char kFabriqueInstallation[] = "creeInstallationMiseAJour";
using FabriqueInstallation = InstallationMiseAJour* (*)(int delaiSilenceMs);

} // namespace Relevo
