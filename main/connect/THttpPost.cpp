/*
 * Sends one URL-encoded form POST at a time and gathers the reply without blocking the window.
 * PostFields starts the request. readyRead appends chunks to m_recu and refreshes LastActivity,
 * metaDataChanged keeps the session cookie, and finished runs requestDone. requestDone turns the
 * status and body into Response or ErrorText and emits termine. Callers poll IsDone, directly or
 * through attendFin, and IsDone also applies the silence timeout.
 */
#include "main/connect/THttpPost.h"

#include "main/connect/ReponseMaison.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
// Bodies longer than this are refused before any request is made; PostFields then only sets
// ErrorText.
constexpr qsizetype kCorpsMax = 7999999;
}

THttpPost::THttpPost(QObject* owner)
    : QObject(owner)
    , LastActivity(maintenant())
    , m_reseau(new QNetworkAccessManager(this))
{
    // Les cookies sont tenus ici, un par client, et non par le magasin partagé de Qt.
    m_reseau->setCookieJar(nullptr);
}

THttpPost::~THttpPost()
{
    if (m_reponse) {
        // Disconnecting before abort keeps the finished signal raised by abort from running
        // requestDone on an object being destroyed.
        m_reponse->disconnect(this);
        m_reponse->abort();
    }
}

qint64 THttpPost::maintenant()
{
    // The timer starts on the first call, so all values share that origin and only differences
    // between them are used.
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return depart.elapsed();
}

void THttpPost::ClearFields()
{
    Fields.clear();
    ErrorText.clear();
}

void THttpPost::AddField(const QString& name, const QString& value)
{
    const QByteArray paire = Connexion::paireFormulaire(name, value);
    if (!paire.isEmpty())
        Fields << paire;
}

void THttpPost::PostFields()
{
    // Example: the fields "a=1" and "b=2" give the body "a=1&b=2".
    const QByteArray corps = Fields.join('&');
    if (corps.size() > kCorpsMax) {
        ErrorText = QStringLiteral("Erreur : Requête trop longue (8Mo max).");
        return;
    }
    LastActivity = maintenant();
    ErrorText.clear();
    Response.clear();
    Done = false;
    m_recu.clear();
    if (m_reponse) {
        // The previous reply is cut off before its finished signal can reach requestDone and
        // overwrite the new request's state.
        m_reponse->disconnect(this);
        m_reponse->abort();
        m_reponse->deleteLater();
    }

    QNetworkRequest requete{QUrl(URL)};
    requete.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    requete.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    requete.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Redirects are not followed: a 3xx reply reaches requestDone with its own status and body.
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!Cookie.isEmpty())
        requete.setRawHeader("Cookie", Cookie);
    m_reponse = m_reseau->post(requete, corps);
    connect(m_reponse, &QNetworkReply::readyRead, this, [this] {
        const QByteArray bloc = m_reponse->readAll();
        if (!bloc.isEmpty()) {
            m_recu += bloc;
            // Only non-empty chunks count as activity, so the timeout measures the server's
            // silence.
            LastActivity = maintenant();
        }
    });
    connect(m_reponse, &QNetworkReply::metaDataChanged, this, [this] {
        const QByteArray cookie = m_reponse->rawHeader("Set-Cookie");
        if (!cookie.isEmpty())
            Cookie = cookie.left(cookie.indexOf(';')).trimmed();
    });
    connect(m_reponse, &QNetworkReply::finished, this, &THttpPost::requestDone);
}

void THttpPost::requestDone()
{
    QNetworkReply* reponse = m_reponse;
    if (!reponse)
        return;
    m_recu += reponse->readAll();
    const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reponse->deleteLater();
    m_reponse = nullptr;

    Done = true;
    // A 404 that arrives with ErrorText already set falls to the next branch and becomes "Requête
    // abandonnée.". A status of 0, when there is no HTTP status, fails only if no body arrived.
    if (statut == 404 && ErrorText.isEmpty())
        ErrorText = QStringLiteral("Serveur introuvable :\r") + URL;
    else if (statut >= 400)
        ErrorText = QStringLiteral("Requête abandonnée.");
    else if (m_recu.isEmpty())
        ErrorText = QStringLiteral("Aucune donnée réceptionnée.");
    if (ErrorText.isEmpty()) {
        const Connexion::Reponse lue = Connexion::lisReponse(m_recu);
        if (lue.reussie)
            Response = lue.texte;
        else
            ErrorText = lue.texte;
    }
    emit termine();
}

bool THttpPost::IsDone()
{
    // Example: Timeout 30000, LastActivity 1000 and now 31500 give 30500, which times out. A
    // Timeout of zero or less makes every call time out.
    const qint64 ecoule = Timeout <= 0 ? Timeout : maintenant() - LastActivity;
    if (ecoule >= Timeout) {
        ErrorText = QStringLiteral("TimeOut.");
        // Le serveur muet est laissé là : sa réponse tardive ne doit plus rien écrire.
        if (m_reponse) {
            QNetworkReply* reponse = m_reponse;
            m_reponse = nullptr;
            reponse->disconnect(this);
            reponse->abort();
            reponse->deleteLater();
            Done = true;
        }
    }
    return Done || !ErrorText.isEmpty();
}

QString THttpPost::HtmlToText(const QString& text)
{
    return Connexion::htmlVersTexte(text);
}

void THttpPost::attendFin(int pauseMs)
{
    while (!IsDone()) {
        QCoreApplication::processEvents();
        // Checked again because termine may have been emitted during processEvents, before the
        // pause is connected to it, which would otherwise cost a full pauseMs.
        if (IsDone())
            break;
        QEventLoop pause;
        QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
        connect(this, &THttpPost::termine, &pause, &QEventLoop::quit);
        pause.exec();
    }
}
