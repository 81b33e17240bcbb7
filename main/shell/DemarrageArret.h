// Étapes du démarrage et de la fermeture discrète qui ne touchent à aucune fenêtre.
#pragma once

#include <QString>

namespace Catalogue {
class CatalogueTables;
}

// Crée les dossiers de travail manquants ; un échec lève EngineError dont le message est
// le chemin complet du dossier.
void CreeRepertoires(const QString& cheminKalvo);

// Fermeture sans question (mise à jour, seconde instance) : chaque étape est gardée,
// son échec n'empêche pas la suivante.
void FermetureDiscrete(Catalogue::CatalogueTables& tables, const QString& cheminKalvo,
                       const QString& dossierSauvetables);
