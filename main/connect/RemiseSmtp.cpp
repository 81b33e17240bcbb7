// Module d'envoi, seul à relier libcurl et ses bibliothèques (TLS, Kerberos, LDAP…) : chargé au
// premier envoi, il ne retarde pas le démarrage du programme.
#include "main/connect/RemiseSmtp.h"

#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

// Cursor over the message that curl reads through CURLOPT_READDATA. The message is borrowed and
// must outlive the transfer; position counts the bytes already handed over.
struct Lecture
{
    const QByteArray* message;
    qsizetype position = 0;
};

// Copies as many bytes as curl's buffer holds (taille × nombre), starting at position. Returning 0
// tells curl the upload is finished. Example: a 10 000-byte message with a 16 384-byte buffer
// returns 10 000 on the first call and 0 on the next.
size_t lisSuite(char* tampon, size_t taille, size_t nombre, void* donnees)
{
    auto* lecture = static_cast<Lecture*>(donnees);
    const qsizetype reste = lecture->message->size() - lecture->position;
    const qsizetype n = qMin<qsizetype>(reste, qsizetype(taille * nombre));
    std::memcpy(tampon, lecture->message->constData() + lecture->position, size_t(n));
    lecture->position += n;
    return size_t(n);
}

void initialiseCurl()
{
    static std::once_flag fait;
    // call_once runs the global libcurl setup a single time, even when several sends start
    // together.
    std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

extern "C" Q_DECL_EXPORT Courriels::IssueEnvoi kalvo_remet_smtp(const Courriels::ServeurSmtp& serveur,
                                                                const QByteArray& de, const QByteArray& a,
                                                                const QByteArray& message, QString& detail)
{
    using Courriels::IssueEnvoi;
    initialiseCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return IssueEnvoi::EnvoiEchoue;
    CURL* c = curl.get();
    // Le port 465 parle TLS d'emblée ; les autres commencent en clair et passent par STARTTLS.
    const QString schema = serveur.port == 465 ? QStringLiteral("smtps://") : QStringLiteral("smtp://");
    const QString hote = serveur.hote.contains(QLatin1Char(':')) ? u'[' + serveur.hote + u']' : serveur.hote;
    const QByteArray url = (schema + hote + u':' + QString::number(serveur.port)).toUtf8();
    const QByteArray login = serveur.login.toUtf8();
    QByteArray motDePasse = serveur.motDePasse.toUtf8();
    const QByteArray certificats = serveur.certificats.toLocal8Bit();
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> destinataires(
        curl_slist_append(nullptr, a.constData()), &curl_slist_free_all);
    // curl writes its own error text here. The buffer starts zero-filled, so an empty first byte
    // means curl wrote nothing.
    char erreur[CURL_ERROR_SIZE] = {};
    Lecture lecture{&message};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur);
    // Stops curl from using signals for its timeouts. It allows 20 s to connect and aborts a
    // transfer that stays under 1 byte/s for 60 s.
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
        // Forces the LOGIN authentication mechanism.
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinataires.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &lisSuite);
    curl_easy_setopt(c, CURLOPT_READDATA, &lecture);
    // Upload mode with a known size makes curl send the message body by calling lisSuite.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));

    const CURLcode code = curl_easy_perform(c);
    // Frees the handle first, then overwrites this UTF-8 copy of the password with zeros.
    curl.reset();
    motDePasse.fill('\0');
    // The listed codes become ConnexionEchouee without any detail. Only the default branch fills
    // detail, preferring curl's own text and falling back to the generic text for the code.
    switch (code) {
    case CURLE_OK:
        return IssueEnvoi::Envoye;
    case CURLE_USE_SSL_FAILED:
        return IssueEnvoi::ChiffrementAbsent;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_GOT_NOTHING:
    case CURLE_URL_MALFORMAT:
        return IssueEnvoi::ConnexionEchouee;
    default:
        detail = erreur[0] ? QString::fromUtf8(erreur) : QString::fromUtf8(curl_easy_strerror(code));
        return IssueEnvoi::EnvoiEchoue;
    }
}
