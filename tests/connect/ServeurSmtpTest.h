// Serveur SMTP réel des tests (aiosmtpd de Debian) sur 127.0.0.1, avec ou sans STARTTLS ; son
// certificat auto-signé est fabriqué par openssl dans un dossier temporaire.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

class ServeurSmtpTest
{
public:
    enum class Chiffrement { Starttls, Aucun };
    ServeurSmtpTest(Chiffrement chiffrement, const QString& login, const QString& motDePasse);
    ~ServeurSmtpTest();
    ServeurSmtpTest(const ServeurSmtpTest&) = delete;
    ServeurSmtpTest& operator=(const ServeurSmtpTest&) = delete;

    int port() const { return m_port; }
    // Certificat à croire pour joindre ce serveur.
    QString certificat() const { return m_dossier.filePath(QStringLiteral("cert.pem")); }
    // Arrête le serveur et rend ce qu'il a noté ("message" ou "auth"), dans l'ordre.
    QList<QJsonObject> arreteEtLis(const QString& genre);

private:
    void arrete();

    QTemporaryDir m_dossier;
    QProcess m_processus;
    int m_port = 0;
};
