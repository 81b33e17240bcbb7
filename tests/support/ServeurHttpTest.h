// Petit serveur HTTP des tests, sur 127.0.0.1 (port choisi par le système) : chaque chemin
// servi rend ses octets et leur type ; un chemin « sans fin » envoie son début puis se tait.
// Un chemin inconnu reçoit un 404.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <memory>

class QTcpServer;
class QTcpSocket;

class ServeurHttpTest
{
public:
    ServeurHttpTest();
    ~ServeurHttpTest();
    ServeurHttpTest(const ServeurHttpTest&) = delete;
    ServeurHttpTest& operator=(const ServeurHttpTest&) = delete;

    // Adresse complète d'un chemin ("/odr/scans/12A.jpg").
    QUrl url(const QString& chemin) const;
    // Adresse du serveur lui-même, sans chemin ni "/" final.
    QString racine() const;
    void sert(const QString& chemin, const QByteArray& corps, const QByteArray& type);
    void sertSansFin(const QString& chemin);
    // Chemins demandés, dans l'ordre.
    const QStringList& demandes() const { return m_demandes; }

private:
    struct Reponse
    {
        QByteArray corps;
        QByteArray type;
        bool sansFin = false;
    };
    void lit(QTcpSocket* client);

    std::unique_ptr<QTcpServer> m_serveur;
    QHash<QString, Reponse> m_routes;
    QHash<QTcpSocket*, QByteArray> m_recus;
    QStringList m_demandes;
};
