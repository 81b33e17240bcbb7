/*
 * Builds THttpPost clients on the configured home-server address and runs each request
 * synchronously: fill the fields, PostFields, attendFin with a pause, then read Response. The
 * branche.php and version.php clients are created on first use and reused, so their fields are
 * cleared before each post. Every other request makes a new client that is destroyed on return.
 * The version check asks whether to install only when both versions parse as integers and the
 * server's is larger.
 */
#include "main/connect/RequetesMaison.h"

#include "common/Dialogues.h"
#include "common/ImplementationSettings.h"

#include <QHostAddress>
#include <QHostInfo>

namespace Connexion {

ServeurMaison ServeurMaison::depuisReglages(const QString& appFolder)
{
    const ImplementationSettings reglages(appFolder);
    QString adresse = reglages.homeAddress().trimmed();
    while (adresse.endsWith(u'/'))
        adresse.chop(1);
    return {adresse, reglages.homeToken()};
}

RequetesMaison::RequetesMaison(ServeurMaison serveur)
    : m_serveur(std::move(serveur))
    , m_nomMachine([] { return QHostInfo::localHostName(); })
{
}

RequetesMaison::~RequetesMaison() = default;

std::unique_ptr<THttpPost> RequetesMaison::creeClient(const QString& chemin) const
{
    auto client = std::make_unique<THttpPost>();
    client->URL = m_serveur.adresse + chemin;
    client->Timeout = kDelaiRequetes;
    return client;
}

THttpPost& RequetesMaison::CreateHttpPost()
{
    if (!m_httpPost)
        m_httpPost = creeClient(QStringLiteral("/relevo/branche.php"));
    return *m_httpPost;
}

THttpPost& RequetesMaison::CreateHttpPost2()
{
    if (!m_httpPost2)
        m_httpPost2 = creeClient(QStringLiteral("/relevo/version.php"));
    return *m_httpPost2;
}

QString RequetesMaison::RechercheIp()
{
    // The name is cut to 64 characters before the lookup. The reverse loop keeps the last IPv4
    // address in the list. With no IPv4 address, m_ip keeps its previous value.
    const QString nom = m_nomMachine().left(64);
    const QHostInfo info = QHostInfo::fromName(nom);
    const QList<QHostAddress> adresses = info.addresses();
    for (auto it = adresses.crbegin(); it != adresses.crend(); ++it) {
        if (it->protocol() == QAbstractSocket::IPv4Protocol) {
            m_ip = it->toString();
            break;
        }
    }
    return m_ip;
}

void RequetesMaison::EnvoieIp()
{
    THttpPost& client = CreateHttpPost();
    client.ClearFields();
    client.AddField(QStringLiteral("pseudo"), RechercheIp());
    client.PostFields();
    // The reply is never read, since this post only serves as a notice.
    client.attendFin(50);
}

std::optional<QString> RequetesMaison::EnvoieVersion()
{
    THttpPost& client = CreateHttpPost2();
    client.ClearFields();
    client.PostFields();
    client.attendFin(50);
    // Response has priority over ErrorText. With both empty the result is nullopt, and
    // Verifieversion then keeps the caller's old text.
    if (!client.Response.isEmpty())
        return client.Response;
    if (!client.ErrorText.isEmpty())
        return client.ErrorText;
    return std::nullopt;
}

bool RequetesMaison::versionPlusRecente(const QString& versionPropre, const QString& versionServeur)
{
    bool okPropre = false;
    bool okServeur = false;
    const qlonglong propre = versionPropre.trimmed().toLongLong(&okPropre);
    const qlonglong serveur = versionServeur.trimmed().toLongLong(&okServeur);
    // Example: "12" against "13" is true. "12" against "13b" is false because the parse fails, and
    // equal values are false too.
    return okPropre && okServeur && propre < serveur;
}

void RequetesMaison::compareversion(const QString& versionPropre, const QString& versionServeur,
                                    const std::function<void()>& installe)
{
    if (!versionPlusRecente(versionPropre, versionServeur))
        return;
    // installe runs only when the user answers Yes and a function was supplied.
    if (dialogues().question(QStringLiteral("Message Kalvo"),
                             QStringLiteral("Une nouvelle version de Kalvo est disponible, voulez-vous "
                                            "l'installer ?")) &&
        installe)
        installe();
}

QString RequetesMaison::Verifieversion(const QString& versionPropre, const QString& edit21,
                                       const std::function<void()>& installe)
{
    // When the server gives nothing, the previous Edit21 text is compared again and returned.
    const QString texte = EnvoieVersion().value_or(edit21);
    compareversion(versionPropre, texte, installe);
    return texte;
}

QString RequetesMaison::reponseNette(THttpPost& client, int pauseMs) const
{
    client.PostFields();
    client.attendFin(pauseMs);
    return client.Response.trimmed();
}

QString RequetesMaison::Post3(const QString& pseudo, const QString& dept, const QString& email)
{
    const auto client = creeClient(QStringLiteral("/compteur/connects.php3"));
    client->AddField(QStringLiteral("pseudo"), pseudo);
    client->AddField(QStringLiteral("dept"), dept);
    // An empty email is sent as the text "no mail".
    client->AddField(QStringLiteral("email"), email.isEmpty() ? QStringLiteral("no mail") : email);
    client->AddField(QStringLiteral("ident"), m_serveur.ident);
    return reponseNette(*client, 20);
}

QString RequetesMaison::Post4(const QString& pseudo)
{
    const auto client = creeClient(QStringLiteral("/compteur/deconnect.php3"));
    client->AddField(QStringLiteral("pseudo"), pseudo);
    return reponseNette(*client, 50);
}

void RequetesMaison::PostEnvoiProduit(const EnvoiProduit& produit)
{
    const auto client = creeClient(QStringLiteral("/produits/nomproduit.php3"));
    client->AddField(QStringLiteral("ident"), m_serveur.ident);
    client->AddField(QStringLiteral("identif"), produit.identif);
    client->AddField(QStringLiteral("nomproduit"), produit.nomproduit);
    client->AddField(QStringLiteral("dateenvoi"), produit.dateenvoi);
    client->AddField(QStringLiteral("datelimite"), produit.datelimite);
    client->AddField(QStringLiteral("dept"), produit.dept);
    client->AddField(QStringLiteral("tyoffre"), produit.tyoffre);
    // The server's reply is discarded.
    reponseNette(*client, 20);
}

QString RequetesMaison::PostProposeNom(const QString& identif)
{
    const auto client = creeClient(QStringLiteral("/produits/proposenom.php3"));
    client->AddField(QStringLiteral("identif"), identif);
    client->AddField(QStringLiteral("ident"), m_serveur.ident);
    return reponseNette(*client, 20);
}

} // namespace Connexion
