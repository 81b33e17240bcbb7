/*
 * Supports peer-to-peer chat between members. triresultat and decoupeMembre parse the member list
 * returned by the connection script, and composeMessage and texteRecu format outgoing and incoming
 * text. EcouteDiscussion accepts incoming TCP connections and buffers up to kLongueurMessage bytes
 * for each socket in m_recus. termine emits the buffered text once, when the peer closes, the
 * limit is reached, an error occurs or the silence timer fires. EnvoiDiscussion opens one
 * connection, writes one message, closes gracefully once everything is sent, and maps Qt socket
 * errors to Winsock codes through codeWinsock for display.
 */
#include "main/connect/Discussion.h"

#include "main/connect/ReponseMaison.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

namespace Connexion {

ResultatConnexion triresultat(const QString& reponse)
{
    ResultatConnexion r;
    QStringList lignes = reponse.split(QStringLiteral("\n"));
    for (QString& l : lignes)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // Splitting an empty reply yields one empty string; clearing it makes an empty reply produce
    // no members.
    if (lignes.size() == 1 && lignes.front().isEmpty())
        lignes.clear();
    if (!lignes.isEmpty()) {
        bool ok = false;
        // " 007" is accepted and stored as "7". If the first line is not an integer it stays in
        // the list and is read as member data.
        const int n = lignes.front().trimmed().toInt(&ok);
        if (ok) {
            r.nombre = QString::number(n);
            lignes.removeFirst();
        }
    }
    for (qsizetype i = 0; i + 4 <= lignes.size(); i += 4) {
        r.membres << lignes.at(i).trimmed() + u' ' + lignes.at(i + 1).trimmed() + u' ' +
                         lignes.at(i + 2).trimmed();
        // Unlike the member fields, the IP line is kept untrimmed.
        r.ips << lignes.at(i + 3);
    }
    return r;
}

Membre decoupeMembre(const QString& entree)
{
    const qsizetype premier = entree.indexOf(u' ');
    const qsizetype dernier = entree.lastIndexOf(u' ');
    if (premier < 0)
        return {entree, {}, {}};
    return {entree.left(premier), entree.mid(premier + 1, dernier - premier - 1), entree.mid(dernier + 1)};
}

QByteArray composeMessage(QTime heure, const QString& pseudo, const QString& message)
{
    const QString texte =
        heure.toString(QStringLiteral("HH:mm")) + u' ' + pseudo + QStringLiteral(" > ") + message;
    // The limit applies to the whole line, time and pseudo included, before it is encoded.
    return versWindows1252(texte.left(kLongueurMessage));
}

QString texteRecu(const QByteArray& octets)
{
    // The bytes are limited first and the decoded characters again after, so neither the read nor
    // the display can exceed the limit.
    QString texte = depuisWindows1252(octets.left(kLongueurMessage)).left(kLongueurMessage);
    // Replacing control, format and separator characters keeps a peer from adding line breaks or
    // invisible formatting to the displayed text.
    for (QChar& c : texte)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return texte;
}

QString texteErreurSocket(int code, const QString& edpseudo)
{
    static const QHash<int, const char*> descriptions{
        {10004, "Interrupted function call."},
        {10013, "Permission Refusée."},
        {10014, "Mauvaise adresse."},
        {10022, "Arguments Invalides."},
        {10024, "Trop de fichiers ouverts."},
        {10035, "Resource temporarily unavailable."},
        {10036, "Operation en cours."},
        {10037, "Operation déjà en cours."},
        {10038, "Socket operation on non-socket."},
        {10039, "Destination address required."},
        {10040, "Message trop long."},
        {10041, "Protocol wrong type for socket."},
        {10042, "Bad protocol option."},
        {10043, "Protocol not supported."},
        {10044, "Socket type not supported."},
        {10045, "Operation not supported."},
        {10046, "Protocol family not supported."},
        {10047, "Address family not supported by protocol family."},
        {10048, "Address already in use."},
        {10049, "Cannot assign requested address."},
        {10050, "Network is down."},
        {10051, "Network is unreachable."},
        {10052, "Network dropped connection on reset."},
        {10053, "Software caused connection abort."},
        {10054, "Connection reset by peer."},
        {10055, "No buffer space available."},
        {10056, "Socket is already connected."},
        {10057, "Socket is not connected."},
        {10058, "Cannot send after socket shutdown."},
        {10060, "Connection timed out."},
        {10064, "Host is down."},
        {10065, "No route to host."},
        {10067, "Too many processes."},
        {10091, "Network subsystem is unavailable."},
        {10092, "WINSOCK.DLL version out of range."},
        {10093, "Successful WSAStartup not yet performed."},
        {10094, "Graceful shutdown in progress."},
        {11001, "Host not found."},
        {11002, "Non-authoritative host not found."},
        {11003, "This is a non-recoverable error."},
        {11004, "Valid name, no data record of requested type."},
    };
    QString description;
    // Connection refused is the only code whose text names the peer.
    if (code == 10061)
        description = QStringLiteral("La connexion avec ") + edpseudo + QStringLiteral(" a échoué.");
    else if (const auto it = descriptions.constFind(code); it != descriptions.constEnd())
        description = QString::fromUtf8(*it);
    else
        description = QStringLiteral("Unknown socket error.");
    // Code 0, returned by codeWinsock for unmapped errors, gives "Socket Error n°0 : Unknown
    // socket error."
    return QStringLiteral("Socket Error n°") + QString::number(code) + QStringLiteral(" : ") + description;
}

int codeWinsock(int erreurQt)
{
    switch (static_cast<QAbstractSocket::SocketError>(erreurQt)) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10024;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045;
    default:
        return 0;
    }
}

EcouteDiscussion::EcouteDiscussion(QObject* parent)
    : QObject(parent)
    , m_serveur(new QTcpServer(this))
{
    // Une rafale de connexions ne doit pas déborder la file du système : les pairs en trop
    // attendraient des secondes qu'il les reprenne.
    m_serveur->setListenBacklogSize(1024);
    m_serveur->setMaxPendingConnections(1024);
    connect(m_serveur, &QTcpServer::newConnection, this, &EcouteDiscussion::accepte);
}

EcouteDiscussion::~EcouteDiscussion()
{
    arrete();
}

bool EcouteDiscussion::ecoute(quint16 port)
{
    // Listening again on the current port keeps the existing listener and its pending connections.
    if (m_serveur->isListening() && m_serveur->serverPort() == port)
        return true;
    // Closing the server does not touch sockets already accepted; they stay in m_recus until
    // termine.
    m_serveur->close();
    // Cleared before each attempt so erreur() reflects only the latest one.
    m_erreur.clear();
    if (m_serveur->listen(QHostAddress::Any, port))
        return true;
    m_erreur = m_serveur->errorString();
    return false;
}

void EcouteDiscussion::arrete()
{
    m_serveur->close();
}

bool EcouteDiscussion::enEcoute() const
{
    return m_serveur->isListening();
}

quint16 EcouteDiscussion::port() const
{
    return m_serveur->serverPort();
}

void EcouteDiscussion::accepte()
{
    // Drains every pending connection in one call, because a single newConnection can stand for
    // several.
    while (QTcpSocket* socket = m_serveur->nextPendingConnection()) {
        m_recus.insert(socket, {});
        // Qt never buffers more than one message's worth for a socket, whatever the peer sends.
        socket->setReadBufferSize(kLongueurMessage);
        // The timer is a child of the socket, so deleteLater on the socket also removes it.
        auto* silence = new QTimer(socket);
        silence->setSingleShot(true);
        silence->setInterval(m_delaiSilence);
        connect(silence, &QTimer::timeout, this, [this, socket] { termine(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, silence] {
            // Restarting on each readyRead measures the silence from the last data received, not
            // from the connection.
            silence->start();
            lit(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { termine(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { termine(socket); });
        silence->start();
        // Data that is already buffered is read right away rather than waiting for another
        // readyRead.
        if (socket->bytesAvailable() > 0)
            lit(socket);
    }
}

void EcouteDiscussion::lit(QTcpSocket* socket)
{
    const auto it = m_recus.find(socket);
    if (it == m_recus.end())
        return;
    // Reads only the room left. A buffer that reaches the limit ends the connection, and anything
    // the peer sends beyond it is never read.
    it->append(socket->read(kLongueurMessage - it->size()));
    if (it->size() >= kLongueurMessage)
        termine(socket);
}

// Le message est montré une seule fois, quand sa connexion se termine, de quelque façon que ce soit.
void EcouteDiscussion::termine(QTcpSocket* socket)
{
    // termine can be reached from the timer, disconnected, errorOccurred and lit. The lookup makes
    // every call after the first do nothing.
    const auto it = m_recus.find(socket);
    if (it == m_recus.end())
        return;
    if (socket->state() == QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0)
        it->append(socket->read(kLongueurMessage - it->size()));
    const QByteArray octets = std::exchange(*it, {});
    m_recus.erase(it);
    // Removing this object's connections before abort keeps abort's own signals from calling
    // termine again.
    socket->disconnect(this);
    socket->abort();
    // Deferred deletion, because termine usually runs inside one of the socket's own signals.
    socket->deleteLater();
    if (!octets.isEmpty())
        emit messageRecu(texteRecu(octets));
}

EnvoiDiscussion::EnvoiDiscussion(QObject* parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::connected, this, &EnvoiDiscussion::connecteA);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        // Only the first kLongueurMessage bytes of a reply are shown; readAll discards the rest.
        const QByteArray octets = m_socket->read(kLongueurMessage);
        m_socket->readAll();
        if (!octets.isEmpty())
            emit recu(texteRecu(octets));
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        // Once the last byte has left, a graceful disconnect follows, so one connection carries
        // exactly one message.
        if (m_ecriture && m_socket->bytesToWrite() == 0) {
            m_ecriture = false;
            m_socket->disconnectFromHost();
        }
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError erreur) {
        // A peer that closes while nothing is being written is ending normally and is not
        // reported.
        if (erreur == QAbstractSocket::RemoteHostClosedError && !m_ecriture)
            return;
        // A failure before the connection exists is reported as Connexion, a failure during a
        // write as Ecriture, and anything else as Lecture.
        Operation operation = Operation::Lecture;
        if (m_socket->state() != QAbstractSocket::ConnectedState && !m_ecriture)
            operation = Operation::Connexion;
        else if (m_ecriture)
            operation = Operation::Ecriture;
        emit echec(operation, codeWinsock(erreur));
    });
}

EnvoiDiscussion::~EnvoiDiscussion() = default;

void EnvoiDiscussion::ouvre(const QString& ip, quint16 port)
{
    // Dropping any earlier connection and the write flag keeps the previous connection's
    // bytesWritten and error handling from affecting the new one.
    m_socket->abort();
    m_ecriture = false;
    m_socket->connectToHost(ip, port);
}

void EnvoiDiscussion::envoie(const QByteArray& message)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        // 10057 is the "Socket is not connected." code from texteErreurSocket.
        emit echec(Operation::Ecriture, 10057);
        return;
    }
    m_ecriture = true;
    m_socket->write(message);
}

void EnvoiDiscussion::ferme()
{
    // Un message en cours d'écriture part jusqu'au bout avant la fermeture.
    if (m_ecriture && m_socket->bytesToWrite() > 0)
        return;
    m_ecriture = false;
    m_socket->abort();
}

bool EnvoiDiscussion::connecte() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

} // namespace Connexion
