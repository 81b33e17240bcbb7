// Client des formulaires du serveur maison : un envoi POST de champs nommés, une réponse
// courte. L'appelant poste puis attend dans une boucle qui laisse vivre la fenêtre ; le délai
// compte le silence du serveur, pas la durée totale.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class THttpPost : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(THttpPost)

public:
    explicit THttpPost(QObject* owner = nullptr);
    ~THttpPost() override;

    QString URL;
    int Timeout = 30000;
    qint64 LastActivity = 0;
    QList<QByteArray> Fields;
    bool Done = true;
    QString ErrorText;
    QString Response;
    QByteArray Cookie;

    void ClearFields();
    void AddField(const QString& name, const QString& value);
    void PostFields();
    bool IsDone();
    static QString HtmlToText(const QString& text);

    // Boucle d'attente : les événements de la fenêtre sont traités, puis une pause de
    // `pauseMs` que la fin de la requête abrège, jusqu'à ce que IsDone signale la fin.
    void attendFin(int pauseMs);

    // Millisecondes depuis le démarrage, horloge monotone (timeGetTime).
    static qint64 maintenant();

signals:
    void termine();

private:
    void requestDone();

    QNetworkAccessManager* m_reseau;
    QPointer<QNetworkReply> m_reponse;
    QByteArray m_recu;
};
