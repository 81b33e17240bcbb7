// Requêtes du programme au serveur maison : vérification de version, avis avant la mise à
// jour, connexion et déconnexion des membres, envoi et proposition de noms de produits.
// Chaque requête crée son client, poste ses champs, attend et rend l'usage de la réponse.
#pragma once

#include "main/connect/THttpPost.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Connexion {

// Délai de silence de toutes les requêtes du programme.
inline constexpr int kDelaiRequetes = 10000;

struct ServeurMaison
{
    // Adresse de base, sans "/" final ; chaque requête y ajoute son chemin.
    QString adresse;
    // Jeton d'identification du client (16 caractères), champ "ident".
    QString ident;

    // Adresse et jeton lus dans params/Kalvo.ini du dossier d'application.
    static ServeurMaison depuisReglages(const QString& appFolder);
};

struct EnvoiProduit
{
    QString identif;
    QString nomproduit;
    QString dateenvoi;
    QString datelimite;
    QString dept;
    QString tyoffre;
};

class RequetesMaison
{
public:
    // Les clients appartiennent à cet objet, que la fenêtre principale possède.
    explicit RequetesMaison(ServeurMaison serveur);
    ~RequetesMaison();
    RequetesMaison(const RequetesMaison&) = delete;
    RequetesMaison& operator=(const RequetesMaison&) = delete;

    const ServeurMaison& serveur() const { return m_serveur; }

    // Client d'un chemin du serveur, délai de 10 s.
    std::unique_ptr<THttpPost> creeClient(const QString& chemin) const;

    // Les clients de la version et de l'avis de mise à jour vivent autant que le programme.
    THttpPost& CreateHttpPost();
    THttpPost& CreateHttpPost2();

    // Adresse IP de l'ordinateur (la dernière de son nom) ; la précédente reste quand le nom
    // ne se résout pas.
    QString RechercheIp();
    QString ip() const { return m_ip; }
    // Nom de l'ordinateur, remplaçable pour que les tests ne résolvent que des noms locaux.
    void setNomMachine(std::function<QString()> nomMachine) { m_nomMachine = std::move(nomMachine); }
    // Avis envoyé avant de lancer le programme de mise à jour ; la réponse ne sert pas.
    void EnvoieIp();

    // Texte pour Edit21 : la réponse, ou l'erreur ; rien quand les deux sont vides.
    std::optional<QString> EnvoieVersion();
    // Vrai quand `versionServeur` (Edit21) dépasse `versionPropre` (EditVersion), les deux
    // lus comme des entiers ; faux dès que l'un ne se lit pas.
    static bool versionPlusRecente(const QString& versionPropre, const QString& versionServeur);
    // Pose la question de la mise à jour quand le serveur a mieux ; Oui lance `installe`.
    static void compareversion(const QString& versionPropre, const QString& versionServeur,
                               const std::function<void()>& installe);
    // EnvoieVersion puis compareversion ; rend le nouveau texte d'Edit21.
    QString Verifieversion(const QString& versionPropre, const QString& edit21,
                           const std::function<void()>& installe);

    // Connexion d'un membre : la réponse sans ses blancs (vide en cas d'échec).
    QString Post3(const QString& pseudo, const QString& dept, const QString& email);
    // Déconnexion : le nombre de membres connectés, en texte (vide en cas d'échec).
    QString Post4(const QString& pseudo);
    void PostEnvoiProduit(const EnvoiProduit& produit);
    // Nom le plus souvent soumis pour cet identifiant, ou vide.
    QString PostProposeNom(const QString& identif);

private:
    QString reponseNette(THttpPost& client, int pauseMs) const;

    ServeurMaison m_serveur;
    std::unique_ptr<THttpPost> m_httpPost;
    std::unique_ptr<THttpPost> m_httpPost2;
    QString m_ip;
    std::function<QString()> m_nomMachine;
};

} // namespace Connexion
