// Hejmo, le serveur maison d'une communauté : numéro de version et fichiers de mise à jour,
// membres connectés, noms de produits soumis et proposés. Chaque chemin répond au format que
// lit le programme : le texte utile entre deux marqueurs, précédé de la puce en cas de réussite.
#pragma once

#include "BaseHejmo.h"

#include <QHttpServer>
#include <QString>

struct OptionsHejmo
{
    quint16 port = 8420;
    QString donnees;
    // Vide : le fichier relevo/version.txt du dossier de données, sinon "210104".
    QString version;
    QString jeton = QStringLiteral("KalvoIdentClient");
    // Durée en secondes après laquelle un membre qui ne s'est pas reconnecté quitte la liste.
    int expiration = 600;
    // Dossier des pages d'aide, servies sous "/images%20kalvo/" ; vide : aide/ à côté du serveur.
    QString aide;
};

class Hejmo
{
public:
    explicit Hejmo(OptionsHejmo options);
    Hejmo(const Hejmo&) = delete;
    Hejmo& operator=(const Hejmo&) = delete;

    // Port d'écoute effectif (utile avec le port 0), ou 0 en cas d'échec.
    quint16 demarre(QString* erreur);

private:
    using Champs = QHash<QString, QString>;
    static Champs champs(const QHttpServerRequest& requete);
    QString version() const;
    QHttpServerResponse relevo(const QString& nom, const QHttpServerRequest& requete);
    QHttpServerResponse connexion(const QHttpServerRequest& requete);
    QHttpServerResponse deconnexion(const QHttpServerRequest& requete);
    QHttpServerResponse envoiProduit(const QHttpServerRequest& requete);
    QHttpServerResponse proposeNom(const QHttpServerRequest& requete);
    QHttpServerResponse pageAide(const QString& nom) const;

    OptionsHejmo m_options;
    BaseHejmo m_base;
    QHttpServer m_http;
};
