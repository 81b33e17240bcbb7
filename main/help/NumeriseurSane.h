// Numériseur sur SANE : les périphériques que SANE trouve, leurs options de mode et de
// résolution, et l'acquisition d'une page A4 lue ligne à ligne.
#pragma once

#include "main/help/Numeriseur.h"

#include <mutex>

class NumeriseurSane final : public Numeriseur
{
public:
    NumeriseurSane() = default;

    QList<Source> sources(QString* erreur) override;
    bool reglages(const QString& source, Reglages* reglages, QString* erreur) override;
    QImage numeriseA4(const QString& source, const QString& mode, int resolution,
                      const std::function<void(int)>& avancement, const std::atomic<bool>& annule,
                      QString* erreur) override;

private:
    bool initialise(QString* erreur);

    // SANE n'est pas fait pour deux appels à la fois.
    std::mutex m_mutex;
    bool m_initialise = false;
};
