// Erreur qui porte son message en français, prêt à être montré à l'utilisateur.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class ErreurMessage : public std::exception
{
public:
    explicit ErreurMessage(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
