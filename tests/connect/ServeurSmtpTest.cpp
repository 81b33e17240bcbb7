/*
 * Runs the Python SMTP test script named by KALVO_SERVEUR_SMTP as a child process. It passes the
 * temporary folder, the login and the password, and in STARTTLS mode also a certificate and key
 * made by openssl. The constructor blocks until the child prints its port as the first line of
 * stdout. To stop, the parent closes the child's stdin and waits for it to exit. arreteEtLis then
 * collects the numbered JSON files the child wrote into the folder.
 */
#include "ServeurSmtpTest.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

ServeurSmtpTest::ServeurSmtpTest(Chiffrement chiffrement, const QString& login, const QString& motDePasse)
{
    QStringList arguments{QStringLiteral(KALVO_SERVEUR_SMTP), m_dossier.path(), login, motDePasse};
    if (chiffrement == Chiffrement::Starttls) {
        QProcess openssl;
        // -x509 makes a self-signed certificate, and -nodes leaves the key unencrypted so the
        // server can load it without a passphrase. The IP subjectAltName lets a client that checks
        // the host name accept 127.0.0.1.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), m_dossier.filePath(QStringLiteral("cle.pem")),
                       QStringLiteral("-out"), certificat()});
        openssl.waitForFinished(-1);
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();
        // The certificate and key paths go after the login and password, and only in STARTTLS
        // mode.
        arguments << certificat() << m_dossier.filePath(QStringLiteral("cle.pem"));
    }
    // The child's stderr goes straight to the test output, leaving stdout free for the port line.
    m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processus.start(QStringLiteral("/usr/bin/python3"), arguments);
    // The loop ends once a whole line is ready or the child has died. A dead child yields an empty
    // line, so the port is 0 and EXPECT_GT reports it.
    while (!m_processus.canReadLine() && m_processus.state() != QProcess::NotRunning)
        m_processus.waitForReadyRead(-1);
    m_port = m_processus.readLine().trimmed().toInt();
    EXPECT_GT(m_port, 0) << "serveur SMTP de test non démarré";
}

ServeurSmtpTest::~ServeurSmtpTest()
{
    arrete();
}

void ServeurSmtpTest::arrete()
{
    // This guard makes stopping idempotent: arreteEtLis calls arrete, and the destructor calls it
    // again.
    if (m_processus.state() == QProcess::NotRunning)
        return;
    m_processus.closeWriteChannel();
    m_processus.waitForFinished(-1);
}

QList<QJsonObject> ServeurSmtpTest::arreteEtLis(const QString& genre)
{
    arrete();
    QList<QJsonObject> notes;
    // Numbering starts at 1, and the first missing file ends the list, so files after a gap are
    // never read.
    for (int n = 1;; ++n) {
        QFile fichier(m_dossier.filePath(genre + u'-' + QString::number(n) + QStringLiteral(".json")));
        if (!fichier.open(QIODevice::ReadOnly))
            return notes;
        // Text that is not valid JSON yields an empty object rather than an error.
        notes << QJsonDocument::fromJson(fichier.readAll()).object();
    }
}
