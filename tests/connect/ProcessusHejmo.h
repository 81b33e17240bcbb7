// Hejmo lancé pour de vrai, sur un port choisi par le système, avec un dossier de données
// temporaire ; arrêté à la destruction.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

class ProcessusHejmo
{
public:
    explicit ProcessusHejmo(const QStringList& options = {})
    {
        m_processus.setProgram(QStringLiteral(HEJMO_CHEMIN));
        // With port 0 the system chooses a port; extra options are appended after the fixed ones.
        m_processus.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                             QStringLiteral("--donnees"), m_dossier.path()} +
                                 options);
        m_processus.start();
        QByteArray sortie;
        static const QRegularExpression ligne(QStringLiteral("port (\\d+)"));
        // Output is accumulated across reads so that a "port N" line split between reads still
        // matches; each wait lasts at most 10 s.
        while (m_processus.waitForReadyRead(10000)) {
            sortie += m_processus.readAllStandardOutput();
            const auto trouve = ligne.match(QString::fromUtf8(sortie));
            if (trouve.hasMatch()) {
                m_port = trouve.captured(1).toUShort();
                return;
            }
        }
        // Reached when output stops or the process ends without the port line; standard error goes
        // into the message.
        throw std::runtime_error("Hejmo n'a pas démarré : " +
                                 m_processus.readAllStandardError().toStdString());
    }
    ~ProcessusHejmo()
    {
        // The process is killed and awaited before m_dossier is destroyed, so its data directory
        // is removed only after the process is gone.
        m_processus.kill();
        m_processus.waitForFinished();
    }
    // A copy would kill the same process a second time.
    ProcessusHejmo(const ProcessusHejmo&) = delete;
    ProcessusHejmo& operator=(const ProcessusHejmo&) = delete;

    QString racine() const { return QStringLiteral("http://127.0.0.1:") + QString::number(m_port); }
    QString dossier() const { return m_dossier.path(); }

private:
    QTemporaryDir m_dossier;
    QProcess m_processus;
    quint16 m_port = 0;
};
