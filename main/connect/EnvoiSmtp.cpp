/*
 * Sends a composed message to the user's SMTP server. LisServeurSmtp parses the "host[:port]"
 * setting, with brackets for IPv6. EnvoieMessage checks host and port, loads kalvo_remet_smtp from
 * a separate module, wraps the envelope addresses, and turns the module's IssueEnvoi into a
 * message for the user.
 */
#include "main/connect/EnvoiSmtp.h"

#include "main/capture/ChargeurModule.h"
#include "main/connect/RemiseSmtp.h"

namespace Courriels {

const QString kConnexionEchouee = QStringLiteral("La connexion a échoué, vérifiez vos paramètres");
const QString kChiffrementAbsent = QStringLiteral(
    "Le serveur SMTP ne propose pas de connexion chiffrée (STARTTLS) : le mot de passe n'a pas été "
    "envoyé. Indiquez un serveur qui la propose, souvent sur le port 587 (par exemple "
    "\"smtp.exemple.fr:587\").");

namespace {

QByteArray enveloppe(const QString& adresse)
{
    QString simple = adresse.trimmed();
    simple.removeIf([](QChar c) { return c == u'\r' || c == u'\n' || c == u'<' || c == u'>'; });
    return '<' + simple.toUtf8() + '>';
}

} // namespace

ServeurSmtp LisServeurSmtp(const QString& reglage)
{
    ServeurSmtp serveur;
    QString texte = reglage.trimmed();
    // "[::1]:587" gives host "::1" and port 587. A port that is not a number gives 0, which
    // EnvoieMessage rejects.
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
    // A port is split off only when there is exactly one colon and a numeric suffix.
    // "smtp.x.fr:587" gives port 587; "::1" and "smtp.x.fr:abc" stay whole as the host with port
    // 25.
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
    // Rejects a bad host or port before the module is loaded.
    if (serveur.hote.isEmpty() || serveur.port <= 0 || serveur.port > 65535)
        return {IssueEnvoi::ConnexionEchouee, kConnexionEchouee};
    const QString echec = QStringLiteral("L'envoi du message a échoué");
    // The module's function is looked up by name and cast to the signature declared in
    // RemiseSmtp.h.
    const auto remet = reinterpret_cast<decltype(&kalvo_remet_smtp)>(
        Capture::fabriqueDuModule(QStringLiteral(KALVO_MODULE_SMTP), "kalvo_remet_smtp"));
    if (!remet)
        return {IssueEnvoi::EnvoiEchoue, echec + QStringLiteral(" : le module d'envoi manque.")};
    QString detail;
    const IssueEnvoi issue = remet(serveur, enveloppe(expediteur), enveloppe(destinataire), message, detail);
    switch (issue) {
    case IssueEnvoi::Envoye:
        return {issue, {}};
    case IssueEnvoi::ChiffrementAbsent:
        return {issue, kChiffrementAbsent};
    case IssueEnvoi::ConnexionEchouee:
        return {issue, kConnexionEchouee};
    case IssueEnvoi::EnvoiEchoue:
        break;
    }
    // Only an EnvoiEchoue outcome uses the module's detail text, if it gave any.
    return {issue, detail.isEmpty() ? QString(echec + QLatin1Char('.'))
                                    : QString(echec + QStringLiteral(" : ") + detail)};
}

} // namespace Courriels
