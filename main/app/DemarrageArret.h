// Séquence de démarrage, en une liste d'étapes nommées, et fermeture discrète. Les étapes de la
// fenêtre principale y sont des fonctions qu'elle fournit, appelées à leur place.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace Catalogue {
class CatalogueTables;
}
namespace Sauvegardes {
class Sauvegarde;
}

// Une étape de la séquence de démarrage. Une étape gardée qui échoue est passée ; une étape non
// gardée qui échoue arrête la séquence, son erreur remontant à l'appelant.
struct EtapeDemarrage
{
    QString nom;
    std::function<void()> action;
    bool gardee = false;
};

// Ce que la fenêtre principale fait elle-même, chaque chose à sa place dans la séquence.
struct EtapesFenetrePrincipale
{
    std::function<void()> videSaisie;
    std::function<void()> afficheReglagesSauvegarde;
    std::function<void()> adresseVierge;
    std::function<void()> desactiveBoutons;
    std::function<void()> initialiseRibDefaut;
    std::function<void()> chargeSites;
    std::function<void()> initialiseNavigation;
    std::function<void()> chargePseudo;
    std::function<void()> chargeDept;
    std::function<void()> chargeMail;
    std::function<void()> chargeLogin;
    std::function<void()> chargeMdp;
    std::function<void()> chargeSmtp;
    std::function<void()> lanceVigilo;
};

// La séquence de démarrage, dans son ordre.
std::vector<EtapeDemarrage> EtapesDemarrage(Catalogue::CatalogueTables& tables,
                                            Sauvegardes::Sauvegarde& sauvegarde,
                                            const EtapesFenetrePrincipale& fenetre);

// Exécute les étapes dans l'ordre, jusqu'à la fin ou jusqu'à l'échec d'une étape non gardée.
void Demarre(const std::vector<EtapeDemarrage>& etapes);

// Crée les dossiers de travail manquants ; un échec lève EngineError dont le message est
// le chemin complet du dossier.
void CreeRepertoires(const QString& cheminKalvo);

// Fermeture sans question (mise à jour, seconde instance) : chaque étape est gardée,
// son échec n'empêche pas la suivante.
void FermetureDiscrete(Catalogue::CatalogueTables& tables, const QString& cheminKalvo,
                       const QString& dossierSauvetables);
