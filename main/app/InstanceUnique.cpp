/*
 * Detects a running instance through a local socket in the abstract namespace. dejaLancee first
 * connects as a client: on success it writes the announcement line and reports true; otherwise
 * this object becomes the server. The server reads one line from each incoming client and emits
 * autreInstanceDemarree only when that line equals the announcement exactly.
 */
#include "InstanceUnique.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace {

const QByteArray annonce = QByteArrayLiteral("Kalvo:autre-instance\n");
constexpr int attenteMs = 2000;

} // namespace

QString InstanceUnique::nomParDefaut()
{
    // Combines the executable's file name with the numeric user id, so different users and
    // differently named executables use different names.
    return QStringLiteral("Kalvo-UnPas2-") + QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
           QLatin1Char('-') + QString::number(::getuid());
}

InstanceUnique::InstanceUnique(QObject* parent)
    : InstanceUnique(nomParDefaut(), parent)
{
}

InstanceUnique::InstanceUnique(const QString& nom, QObject* parent)
    : QObject(parent)
    , m_nom(nom)
{
}

InstanceUnique::~InstanceUnique() = default;

bool InstanceUnique::dejaLancee()
{
    // Once this object listens, later calls return false without probing.
    if (m_serveur)
        return false;

    QLocalSocket sonde;
    sonde.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    sonde.connectToServer(m_nom);
    if (sonde.waitForConnected(attenteMs)) {
        sonde.write(annonce);
        sonde.waitForBytesWritten(attenteMs);
        sonde.disconnectFromServer();
        return true;
    }

    auto* serveur = new QLocalServer(this);
    // Un nom abstrait disparaît avec le processus : une instance tuée ne bloque pas la suivante.
    serveur->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!serveur->listen(m_nom)) {
        // A name that is still registered is removed and listening is tried once more.
        QLocalServer::removeServer(m_nom);
        serveur->listen(m_nom);
    }
    connect(serveur, &QLocalServer::newConnection, this, &InstanceUnique::connexionEntrante);
    m_serveur = serveur;
    return false;
}

void InstanceUnique::connexionEntrante()
{
    while (QLocalSocket* client = m_serveur->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        auto lit = [this, client] {
            // Returns until a full line or at least the announcement's length has arrived; each
            // readyRead calls the lambda again.
            if (client->bytesAvailable() < annonce.size() && !client->canReadLine())
                return;
            const QByteArray ligne = client->readLine();
            // Disconnects this object's handlers from the client before the comparison, so the
            // lambda reads a single line per client.
            client->disconnect(this);
            client->disconnectFromServer();
            if (ligne == annonce)
                emit autreInstanceDemarree();
        };
        connect(client, &QLocalSocket::readyRead, this, lit);
        lit();
    }
}
