// Petit serveur HTTP des tests, sur 127.0.0.1 et un port libre : chaque chemin sert des octets
// fixés par le test ; un chemin peut ne jamais finir sa réponse.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

class ServeurHttpTest : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServeurHttpTest)

public:
    ServeurHttpTest();
    ~ServeurHttpTest() override;

    QUrl url(const QString& chemin) const;
    void sert(const QString& chemin, const QByteArray& corps, const QByteArray& type);
    // La réponse commence puis reste en suspens : le chargement ne s'achève jamais.
    void sertSansFin(const QString& chemin);
    // Chemins demandés, dans l'ordre.
    const QStringList& demandes() const { return m_demandes; }

private:
    struct Reponse
    {
        QByteArray corps;
        QByteArray type;
    };
    void repond(class QTcpSocket* socket);

    QTcpServer m_serveur;
    QHash<QString, Reponse> m_routes;
    QSet<QString> m_sansFin;
    QStringList m_demandes;
};
