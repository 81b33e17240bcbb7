/*
 * Serves fixed bodies over HTTP on a loopback port chosen by the system. Each client's bytes are
 * gathered per socket until the end of the headers. The path from the request line is then
 * recorded in m_demandes and answered from m_routes, or with a 404. Ordinary answers close the
 * connection after writing; a never-ending route announces a length far beyond its body and leaves
 * the socket open.
 */
#include "ServeurHttpTest.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

ServeurHttpTest::ServeurHttpTest()
    : m_serveur(std::make_unique<QTcpServer>())
{
    // Les mesures s'en servent aussi : un serveur qui n'écoute pas arrête tout de suite.
    if (!m_serveur->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error(m_serveur->errorString().toStdString());
    // Every pending connection is taken in one pass; the sockets are children of the server, which
    // is how the destructor finds the ones still open.
    QObject::connect(m_serveur.get(), &QTcpServer::newConnection, m_serveur.get(), [this] {
        while (QTcpSocket* client = m_serveur->nextPendingConnection()) {
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] { lit(client); });
            // Dropping the socket's buffer on disconnect stops m_recus from keeping entries for
            // deleted sockets.
            QObject::connect(client, &QTcpSocket::disconnected, client, [this, client] {
                m_recus.remove(client);
                client->deleteLater();
            });
        }
    });
}

ServeurHttpTest::~ServeurHttpTest()
{
    // Les connexions encore ouvertes (réponses sans fin) se ferment sans plus rien noter ici.
    for (QTcpSocket* client : m_serveur->findChildren<QTcpSocket*>())
        QObject::disconnect(client, nullptr, nullptr, nullptr);
    // Resetting the server here deletes its child sockets while this object is still whole.
    m_serveur.reset();
}

QString ServeurHttpTest::racine() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_serveur->serverPort());
}

QUrl ServeurHttpTest::url(const QString& chemin) const
{
    return QUrl(racine() + chemin);
}

void ServeurHttpTest::sert(const QString& chemin, const QByteArray& corps, const QByteArray& type)
{
    m_routes.insert(chemin, {corps, type, false});
}

void ServeurHttpTest::sertSansFin(const QString& chemin)
{
    // The route stores only 64 bytes, and lit announces 1000 times that length, so the client
    // keeps waiting for the rest.
    m_routes.insert(chemin, {QByteArray(64, '\xFF'), "image/jpeg", true});
}

void ServeurHttpTest::lit(QTcpSocket* client)
{
    QByteArray& recu = m_recus[client];
    recu += client->readAll();
    // Nothing is answered until the blank line that ends the headers has arrived, possibly over
    // several reads.
    const qsizetype fin = recu.indexOf("\r\n\r\n");
    if (fin < 0)
        return;
    // For "GET /relevo/Kalvo.exe HTTP/1.1" the second space-separated word is the path; any query
    // string stays part of it, so a route must match it exactly.
    const QList<QByteArray> premiereLigne = recu.left(recu.indexOf("\r\n")).split(' ');
    recu.clear();
    // A request line without a second word gives an empty path, which is recorded and answered
    // with 404 unless a route exists for the empty path.
    const QString chemin = premiereLigne.size() > 1 ? QString::fromLatin1(premiereLigne[1]) : QString();
    m_demandes << chemin;
    const auto route = m_routes.constFind(chemin);
    if (route == m_routes.constEnd()) {
        const QByteArray corps = "<html><body>Introuvable</body></html>";
        client->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
        client->disconnectFromHost();
        return;
    }
    // Sans fin : une longueur annoncée bien plus grande que ce qui viendra jamais.
    const qsizetype longueur = route->sansFin ? route->corps.size() * 1000 : route->corps.size();
    client->write("HTTP/1.1 200 OK\r\nContent-Type: " + route->type + "\r\nContent-Length: " +
                  QByteArray::number(longueur) + "\r\nConnection: close\r\n\r\n" + route->corps);
    if (!route->sansFin)
        client->disconnectFromHost();
}
