// Serveur HTTP de test sur 127.0.0.1 qui note chaque requête entière (en-têtes et corps) et
// répond des octets donnés : statut, en-têtes et corps au choix, ou les en-têtes puis le silence.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <stdexcept>

// Listens on loopback and keeps one byte buffer per socket until a full request is in: headers,
// then as many body bytes as Content-Length says. Each full request is recorded and answered with
// whatever reply is set at that moment. A change made through repond or setTaitApresEntetes
// therefore applies only to requests read after it.
class ServeurBrut
{
public:
    ServeurBrut()
    {
        // Port 0 lets the system pick a free port, and racine() reads it back. A failed listen
        // throws, so a test never runs against a dead address.
        if (!m_serveur.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error(m_serveur.errorString().toStdString());
        QObject::connect(&m_serveur, &QTcpServer::newConnection, &m_serveur, [this] {
            // One newConnection signal may stand for several waiting sockets, so the loop drains
            // them all.
            while (QTcpSocket* client = m_serveur.nextPendingConnection()) {
                QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] { lit(client); });
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }

    QString racine() const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_serveur.serverPort());
    }

    // Réponse complète : statut, corps, en-têtes supplémentaires.
    void repond(int statut, const QByteArray& corps, const QByteArray& entetes = {})
    {
        m_statut = statut;
        m_corps = corps;
        m_entetes = entetes;
        // Clearing silent mode means a repond call after setTaitApresEntetes brings back full
        // replies.
        m_muet = false;
    }
    // En-têtes d'une réponse de 200 octets annoncés, puis plus rien.
    void setTaitApresEntetes() { m_muet = true; }

    struct Requete
    {
        QByteArray entetes;
        QByteArray corps;
    };
    const QList<Requete>& requetes() const { return m_requetes; }

private:
    void lit(QTcpSocket* client)
    {
        // operator[] creates an empty buffer the first time a socket sends data. Later readyRead
        // calls add to the same buffer.
        QByteArray& recu = m_tampons[client];
        recu += client->readAll();
        // readyRead may deliver only part of a request, so nothing is parsed until the blank line
        // that ends the headers has arrived.
        const qsizetype fin = recu.indexOf("\r\n\r\n");
        if (fin < 0)
            return;
        const QByteArray entetes = recu.left(fin);
        qsizetype longueur = 0;
        // The match ignores case. mid(15) skips "content-length:", so "Content-Length: 35\r" gives
        // " 35\r", which trims to 35. With no such header the body length stays 0.
        for (const QByteArray& ligne : entetes.split('\n'))
            if (ligne.toLower().startsWith("content-length:"))
                longueur = ligne.mid(15).trimmed().toLongLong();
        // The +4 skips the CRLFCRLF. Example: headers ending at offset 120 with a length of 35
        // need at least 159 bytes in the buffer.
        if (recu.size() < fin + 4 + longueur)
            return;
        m_requetes.append({entetes, recu.mid(fin + 4, longueur)});
        // Emptying the buffer lets a second request on a kept-alive socket be parsed from its
        // start.
        recu.clear();
        if (m_muet) {
            // This promises 200 bytes, sends none and leaves the socket open. The client therefore
            // gets headers followed by silence.
            client->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 200\r\n\r\n");
            return;
        }
        // m_entetes goes in as given, just before Content-Length, so each extra header must end
        // with its own CRLF.
        client->write("HTTP/1.1 " + QByteArray::number(m_statut) + " X\r\nContent-Type: text/html\r\n" +
                      m_entetes + "Content-Length: " + QByteArray::number(m_corps.size()) +
                      "\r\nConnection: close\r\n\r\n" + m_corps);
        // disconnectFromHost waits for pending writes before closing, so the whole reply goes out
        // first.
        client->disconnectFromHost();
    }

    QTcpServer m_serveur;
    QHash<QTcpSocket*, QByteArray> m_tampons;
    QList<Requete> m_requetes;
    int m_statut = 200;
    QByteArray m_corps;
    QByteArray m_entetes;
    bool m_muet = false;
};
