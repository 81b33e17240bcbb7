// Mise à jour de Kalvo : le nouveau programme est téléchargé à côté de l'ancien, avec sa signature,
// vérifié, écrit sur le disque, puis renommé par-dessus l'ancien ; à la moindre erreur, l'ancien
// reste tel quel et le fichier téléchargé disparaît.
#pragma once

#include "updater/InstallationMiseAJour.h"

class QIODevice;

namespace Relevo {

class TelechargementMiseAJour final : public InstallationMiseAJour
{
public:
    explicit TelechargementMiseAJour(int delaiSilenceMs);

    bool installe(const QUrl& adresse, const QString& cible, const QString& clePublique,
                  const std::function<void(qint64 recus, qint64 total)>& progression) override;

private:
    // Écrit dans `sortie` le corps d'une réponse 200 ; faux sur une erreur, un silence trop long ou
    // plus de `limite` octets (-1 : sans limite).
    bool telecharge(const QUrl& adresse, QIODevice& sortie, qint64 limite,
                    const std::function<void(qint64, qint64)>& progression);

    int m_delaiSilenceMs;
};

} // namespace Relevo
