// Discussion entre membres connectés : lecture de la réponse du script de connexion, texte des
// messages (un message par connexion TCP, en Windows-1252, sans terminateur), écoute des messages
// reçus avec ses limites, et envoi.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace Connexion {

// Longueur au-delà de laquelle un message est coupé, et ce que l'écoute lit au plus par connexion.
inline constexpr int kLongueurMessage = 2000;
// Une connexion entrante silencieuse plus longtemps est fermée.
inline constexpr int kDelaiSilence = 10000;

struct ResultatConnexion
{
    // Ligne 1 normalisée quand elle se lit comme un entier.
    std::optional<QString> nombre;
    // "pseudo dept email" par membre, et son adresse IP au même rang.
    QStringList membres;
    QStringList ips;
};
// Lignes de la réponse : le nombre, puis quatre lignes par membre ; un reste de une à trois
// lignes est ignoré.
ResultatConnexion triresultat(const QString& reponse);

// Pseudo, département et adresse d'une entrée de la liste : avant le premier blanc, entre le
// premier et le dernier, après le dernier.
struct Membre
{
    QString pseudo;
    QString dept;
    QString email;
};
Membre decoupeMembre(const QString& entree);

// "hh:nn pseudo > message", message coupé à 2 000 caractères, en Windows-1252.
QByteArray composeMessage(QTime heure, const QString& pseudo, const QString& message);
// Texte reçu d'un pair, pour être montré tel quel : Windows-1252 décodé, coupé à 2 000 caractères,
// caractères de contrôle changés en blancs.
QString texteRecu(const QByteArray& octets);

// "Socket Error n°" + code + " : " + description.
QString texteErreurSocket(int code, const QString& edpseudo);

// Écoute des messages : une connexion entrante = un message, montré quand le pair ferme, quand
// la limite de longueur est atteinte ou après le délai de silence.
class EcouteDiscussion : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcouteDiscussion)

public:
    explicit EcouteDiscussion(QObject* parent = nullptr);
    ~EcouteDiscussion() override;

    // Vrai quand l'écoute est ouverte (ou l'était déjà sur ce port) ; sinon erreur() dit pourquoi.
    bool ecoute(quint16 port);
    void arrete();
    bool enEcoute() const;
    quint16 port() const;
    QString erreur() const { return m_erreur; }
    // Connexions entrantes encore ouvertes.
    int connexionsOuvertes() const { return static_cast<int>(m_recus.size()); }
    void setDelaiSilence(int ms) { m_delaiSilence = ms; }

signals:
    void messageRecu(const QString& texte);

private:
    void accepte();
    void lit(QTcpSocket* socket);
    void termine(QTcpSocket* socket);

    QTcpServer* m_serveur;
    QHash<QTcpSocket*, QByteArray> m_recus;
    QString m_erreur;
    int m_delaiSilence = kDelaiSilence;
};

// Connexion vers un membre choisi, qui porte un seul message.
class EnvoiDiscussion : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnvoiDiscussion)

public:
    enum class Operation { Connexion, Ecriture, Lecture, Deconnexion };

    explicit EnvoiDiscussion(QObject* parent = nullptr);
    ~EnvoiDiscussion() override;

    // Ouverture asynchrone ; connecte() suit, ou echec().
    void ouvre(const QString& ip, quint16 port);
    // Écrit le message entier puis ferme la connexion une fois tout parti.
    void envoie(const QByteArray& message);
    void ferme();
    bool connecte() const;

signals:
    void connecteA();
    void recu(const QString& texte);
    void echec(Operation operation, int code);

private:
    QTcpSocket* m_socket;
    bool m_ecriture = false;
};

// Code d'erreur des sockets de Windows qui correspond à une erreur de Qt, pour le texte affiché.
int codeWinsock(int erreurQt);

} // namespace Connexion
