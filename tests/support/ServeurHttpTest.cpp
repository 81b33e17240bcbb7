#include "ServeurHttpTest.h"

#include <QTcpSocket>

ServeurHttpTest::ServeurHttpTest()
{
    m_serveur.listen(QHostAddress::LocalHost, 0);
    connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_serveur.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { repond(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

ServeurHttpTest::~ServeurHttpTest() = default;

QUrl ServeurHttpTest::url(const QString& chemin) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_serveur.serverPort()).arg(chemin));
}

void ServeurHttpTest::sert(const QString& chemin, const QByteArray& corps, const QByteArray& type)
{
    m_routes.insert(chemin, {corps, type});
}

void ServeurHttpTest::sertSansFin(const QString& chemin)
{
    m_sansFin.insert(chemin);
}

void ServeurHttpTest::repond(QTcpSocket* socket)
{
    QByteArray requete = socket->property("requete").toByteArray() + socket->readAll();
    socket->setProperty("requete", requete);
    if (!requete.contains("\r\n\r\n") || socket->property("repondu").toBool())
        return;
    socket->setProperty("repondu", true);
    const QList<QByteArray> premiere = requete.left(requete.indexOf("\r\n")).split(' ');
    const QString chemin = premiere.size() > 1 ? QUrl(QString::fromLatin1(premiere[1])).path() : QString();
    m_demandes << chemin;
    if (m_sansFin.contains(chemin)) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000000\r\n\r\n"
                      "<html><body><p>Chargement");
        socket->flush();
        return;
    }
    const auto it = m_routes.constFind(chemin);
    const QByteArray statut = it == m_routes.constEnd() ? "404 Not Found" : "200 OK";
    const Reponse reponse = it == m_routes.constEnd() ? Reponse{"introuvable", "text/plain"} : *it;
    socket->write("HTTP/1.1 " + statut + "\r\nContent-Type: " + reponse.type + "\r\nContent-Length: " +
                  QByteArray::number(reponse.corps.size()) + "\r\nConnection: close\r\n\r\n" + reponse.corps);
    socket->disconnectFromHost();
}
