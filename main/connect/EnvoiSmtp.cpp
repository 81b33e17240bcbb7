#include "main/connect/EnvoiSmtp.h"

#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace Courriels {

const QString kConnexionEchouee = QStringLiteral("La connexion a échoué, vérifiez vos paramètres");
const QString kChiffrementAbsent = QStringLiteral(
    "Le serveur SMTP ne propose pas de connexion chiffrée (STARTTLS) : le mot de passe n'a pas été "
    "envoyé. Indiquez un serveur qui la propose, souvent sur le port 587 (par exemple "
    "\"smtp.exemple.fr:587\").");

namespace {

struct Lecture
{
    const QByteArray* message;
    qsizetype position = 0;
};

size_t lisSuite(char* tampon, size_t taille, size_t nombre, void* donnees)
{
    auto* lecture = static_cast<Lecture*>(donnees);
    const qsizetype reste = lecture->message->size() - lecture->position;
    const qsizetype n = qMin<qsizetype>(reste, qsizetype(taille * nombre));
    std::memcpy(tampon, lecture->message->constData() + lecture->position, size_t(n));
    lecture->position += n;
    return size_t(n);
}

QByteArray enveloppe(const QString& adresse)
{
    QString simple = adresse.trimmed();
    simple.removeIf([](QChar c) { return c == u'\r' || c == u'\n' || c == u'<' || c == u'>'; });
    return '<' + simple.toUtf8() + '>';
}

void initialiseCurl()
{
    static std::once_flag fait;
    std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

ServeurSmtp LisServeurSmtp(const QString& reglage)
{
    ServeurSmtp serveur;
    QString texte = reglage.trimmed();
    if (texte.startsWith(QLatin1Char('['))) {
        const qsizetype fin = texte.indexOf(QLatin1Char(']'));
        serveur.hote = texte.mid(1, fin - 1);
        texte = fin < 0 ? QString() : texte.mid(fin + 1);
        if (texte.startsWith(QLatin1Char(':')))
            serveur.port = texte.mid(1).toInt();
        return serveur;
    }
    const qsizetype deuxPoints = texte.lastIndexOf(QLatin1Char(':'));
    bool nombre = false;
    const int port = deuxPoints < 0 ? 0 : texte.mid(deuxPoints + 1).toInt(&nombre);
    if (nombre && texte.count(QLatin1Char(':')) == 1) {
        serveur.hote = texte.left(deuxPoints);
        serveur.port = port;
    } else {
        serveur.hote = texte;
    }
    return serveur;
}

ResultatEnvoi EnvoieMessage(const ServeurSmtp& serveur, const QString& expediteur,
                            const QString& destinataire, const QByteArray& message)
{
    if (serveur.hote.isEmpty() || serveur.port <= 0 || serveur.port > 65535)
        return {IssueEnvoi::ConnexionEchouee, kConnexionEchouee};
    initialiseCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return {IssueEnvoi::EnvoiEchoue, QStringLiteral("L'envoi du message a échoué.")};
    CURL* c = curl.get();
    // Le port 465 parle TLS d'emblée ; les autres commencent en clair et passent par STARTTLS.
    const QString schema = serveur.port == 465 ? QStringLiteral("smtps://") : QStringLiteral("smtp://");
    const QString hote = serveur.hote.contains(QLatin1Char(':')) ? u'[' + serveur.hote + u']' : serveur.hote;
    const QByteArray url = (schema + hote + u':' + QString::number(serveur.port)).toUtf8();
    const QByteArray de = enveloppe(expediteur);
    const QByteArray login = serveur.login.toUtf8();
    QByteArray motDePasse = serveur.motDePasse.toUtf8();
    const QByteArray certificats = serveur.certificats.toLocal8Bit();
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> destinataires(
        curl_slist_append(nullptr, enveloppe(destinataire).constData()), &curl_slist_free_all);
    char erreur[CURL_ERROR_SIZE] = {};
    Lecture lecture{&message};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    const bool authentifie = !serveur.login.isEmpty();
    // Avec un mot de passe, pas de repli en clair : sans STARTTLS, curl s'arrête avant AUTH.
    curl_easy_setopt(c, CURLOPT_USE_SSL, authentifie ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    if (!certificats.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, certificats.constData());
    if (authentifie) {
        curl_easy_setopt(c, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, motDePasse.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinataires.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &lisSuite);
    curl_easy_setopt(c, CURLOPT_READDATA, &lecture);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));

    const CURLcode code = curl_easy_perform(c);
    curl.reset();
    motDePasse.fill('\0');
    switch (code) {
    case CURLE_OK:
        return {IssueEnvoi::Envoye, {}};
    case CURLE_USE_SSL_FAILED:
        return {IssueEnvoi::ChiffrementAbsent, kChiffrementAbsent};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_GOT_NOTHING:
    case CURLE_URL_MALFORMAT:
        return {IssueEnvoi::ConnexionEchouee, kConnexionEchouee};
    default: {
        const QString detail =
            erreur[0] ? QString::fromUtf8(erreur) : QString::fromUtf8(curl_easy_strerror(code));
        return {IssueEnvoi::EnvoiEchoue, QStringLiteral("L'envoi du message a échoué : ") + detail};
    }
    }
}

} // namespace Courriels
