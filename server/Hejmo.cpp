/*
 * HTTP server for Hejmo, built on Qt HTTP Server. demarre creates the data folder, opens the
 * BaseHejmo database, registers the routes and starts listening. Each handler reads fields from
 * the request body and URL query through champs and, where required, compares the "ident" field
 * with the configured token. Every text is filtered with acceptable before it is stored or sent
 * back, and the answer is built by Connexion's reply helpers. Update files and help pages are
 * served only when the requested name matches a strict pattern, so a request can never name a
 * path.
 */
#include "Hejmo.h"

#include "main/connect/ReponseMaison.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

QHttpServerResponse html(const QByteArray& corps)
{
    return QHttpServerResponse(QByteArray("text/html; charset=windows-1252"), corps);
}

QHttpServerResponse reussite(const QString& texte)
{
    return html(Connexion::reponseReussie(texte));
}

QHttpServerResponse refus(const QString& message)
{
    return html(Connexion::reponseRefus(message));
}

// Un texte rendu tel quel dans une réponse : ni balise, ni saut de ligne, ni marqueur, longueur bornée.
bool acceptable(const QString& texte, qsizetype longueurMax, bool videAdmis = true)
{
    // An empty text is judged by videAdmis before any other check. Otherwise the length is counted
    // in UTF-16 units, and any character below a blank (tab, CR and LF included), '<', '>', or one
    // of the three listed code points rejects the text.
    if (texte.isEmpty())
        return videAdmis;
    if (texte.size() > longueurMax)
        return false;
    for (const QChar c : texte) {
        if (c < u' ' || c == u'<' || c == u'>' || c == QChar(0xA4) || c == QChar(0xB7) || c == QChar(0x2022))
            return false;
    }
    return true;
}

qint64 maintenant()
{
    // Seconds since the epoch, the unit used for the stored deadlines and for
    // m_options.expiration.
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

Hejmo::Hejmo(OptionsHejmo options)
    : m_options(std::move(options))
{
}

quint16 Hejmo::demarre(QString* erreur)
{
    // mkpath creates the data folder and its "relevo" subfolder together, and also succeeds when
    // they already exist.
    if (!QDir().mkpath(m_options.donnees + QStringLiteral("/relevo"))) {
        *erreur = QStringLiteral("Dossier de données impossible à créer : ") + m_options.donnees;
        return 0;
    }
    if (!m_base.ouvre(m_options.donnees + QStringLiteral("/hejmo.db"), erreur))
        return 0;

    using M = QHttpServerRequest::Method;
    // Every exchange route accepts both GET and POST, because champs reads fields from the body
    // and the query alike.
    const auto methodes = M::Get | M::Post;
    m_http.route(QStringLiteral("/compteur/connects.php3"), methodes,
                 [this](const QHttpServerRequest& r) { return connexion(r); });
    m_http.route(QStringLiteral("/compteur/deconnect.php3"), methodes,
                 [this](const QHttpServerRequest& r) { return deconnexion(r); });
    m_http.route(QStringLiteral("/produits/nomproduit.php3"), methodes,
                 [this](const QHttpServerRequest& r) { return envoiProduit(r); });
    m_http.route(QStringLiteral("/produits/proposenom.php3"), methodes,
                 [this](const QHttpServerRequest& r) { return proposeNom(r); });
    m_http.route(QStringLiteral("/relevo/<arg>"), methodes,
                 [this](const QString& nom, const QHttpServerRequest& r) { return relevo(nom, r); });

    // Le chemin arrive décodé : "%20" y est un blanc.
    m_http.route(QStringLiteral("/images kalvo/<arg>"), M::Get,
                 [this](const QString& nom) { return pageAide(nom); });

    // listen returns the port actually bound, or 0 on failure; 0 also tells the caller that
    // demarre failed.
    const quint16 port = m_http.listen(QHostAddress::Any, m_options.port);
    if (port == 0)
        *erreur = QStringLiteral("Port d'écoute indisponible : ") + QString::number(m_options.port);
    return port;
}

Hejmo::Champs Hejmo::champs(const QHttpServerRequest& requete)
{
    Champs sortie;
    QByteArray brut = requete.body();
    // Query fields are appended after the body's fields. Because the first occurrence of a name
    // wins, a body value beats the query: a body "pseudo=a" with "?pseudo=b" gives "a".
    const QByteArray requeteUrl = requete.url().query(QUrl::FullyEncoded).toLatin1();
    if (!requeteUrl.isEmpty())
        brut = brut.isEmpty() ? requeteUrl : brut + '&' + requeteUrl;
    for (const QByteArray& paire : brut.split('&')) {
        const qsizetype egal = paire.indexOf('=');
        // Pairs with no '=' and pairs with an empty name, such as "=x", are skipped.
        if (egal <= 0)
            continue;
        // Names are trimmed as well as values, so " pseudo" is read as "pseudo".
        const QString nom = Connexion::decodeValeur(paire.left(egal)).trimmed();
        if (!sortie.contains(nom))
            sortie.insert(nom, Connexion::decodeValeur(paire.mid(egal + 1)).trimmed());
    }
    return sortie;
}

QString Hejmo::version() const
{
    // The configured version comes first, then the trimmed contents of relevo/version.txt if that
    // file is not empty, then the fixed default.
    if (!m_options.version.isEmpty())
        return m_options.version;
    QFile fichier(m_options.donnees + QStringLiteral("/relevo/version.txt"));
    if (fichier.open(QIODevice::ReadOnly)) {
        const QString lu = QString::fromLatin1(fichier.readAll()).trimmed();
        if (!lu.isEmpty())
            return lu;
    }
    return QStringLiteral("210104");
}

QHttpServerResponse Hejmo::relevo(const QString& nom, const QHttpServerRequest& requete)
{
    // version.php and branche.php are answered before any file lookup, so files with those names
    // in relevo are never served.
    if (nom == u"version.php")
        return reussite(version());
    if (nom == u"branche.php") {
        // The address for an update notice is taken from the "pseudo" field and is limited to 45
        // characters.
        const QString ip = champs(requete).value(QStringLiteral("pseudo"));
        if (!acceptable(ip, 45))
            return refus(QStringLiteral("Adresse refusée."));
        m_base.noteAvis(ip, maintenant());
        return reussite(QStringLiteral("ok"));
    }
    // Fichiers de mise à jour : un nom simple, jamais un chemin.
    static const QRegularExpression nomSimple(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$"));
    QFile fichier(m_options.donnees + QStringLiteral("/relevo/") + nom);
    // Because of short-circuit evaluation, the file is opened only when its name matches the
    // pattern.
    if (!nomSimple.match(nom).hasMatch() || !fichier.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    return QHttpServerResponse(QByteArray("application/octet-stream"), fichier.readAll());
}

QHttpServerResponse Hejmo::pageAide(const QString& nom) const
{
    // Une page ou une image du dossier d'aide, par son nom seul, jamais par un chemin.
    static const QRegularExpression nomSimple(
        QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,99}\\.(htm|png|css)$"));
    const auto trouve = nomSimple.match(nom);
    // With no configured folder, help files are read from "aide" next to the executable.
    const QString dossier = m_options.aide.isEmpty()
                                ? QCoreApplication::applicationDirPath() + QStringLiteral("/aide")
                                : m_options.aide;
    QFile fichier(dossier + QLatin1Char('/') + nom);
    if (!trouve.hasMatch() || !fichier.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    // The pattern allows only three extensions, so anything other than htm or png here is css.
    const QString extension = trouve.captured(1);
    const QByteArray genre = extension == u"htm"   ? QByteArray("text/html; charset=utf-8")
                             : extension == u"png" ? QByteArray("image/png")
                                                   : QByteArray("text/css; charset=utf-8");
    return QHttpServerResponse(genre, fichier.readAll());
}

QHttpServerResponse Hejmo::connexion(const QHttpServerRequest& requete)
{
    const Champs c = champs(requete);
    if (c.value(QStringLiteral("ident")) != m_options.jeton)
        return refus(QStringLiteral("Identification refusée."));
    // Écoute double pile : une adresse IPv4 arrive sous sa forme IPv6 ; les pairs veulent la forme pointée.
    bool v4 = false;
    const quint32 ipv4 = requete.remoteAddress().toIPv4Address(&v4);
    const QString ip = v4 ? QHostAddress(ipv4).toString() : requete.remoteAddress().toString();
    const Membre membre{c.value(QStringLiteral("pseudo")), c.value(QStringLiteral("dept")),
                        c.value(QStringLiteral("email")), ip};
    // The pseudo is required and limited to 30 characters; the department and the email may be
    // empty.
    if (!acceptable(membre.pseudo, 30, false))
        return refus(QStringLiteral("Pseudo refusé."));
    if (!acceptable(membre.dept, 5) || !acceptable(membre.email, 100))
        return refus(QStringLiteral("Département ou adresse refusés."));
    const qint64 t = maintenant();
    m_base.connecte(membre, t, t + m_options.expiration);
    const QList<Membre> membres = m_base.connectes();
    // The reply holds the member count, then four lines per member, separated by CRLF: two members
    // give nine lines. acceptable keeps line breaks out of the first three fields of each member,
    // so the line layout holds.
    QStringList lignes{QString::number(membres.size())};
    for (const Membre& m : membres)
        lignes << m.pseudo << m.dept << m.email << m.ip;
    return reussite(lignes.join(QStringLiteral("\r\n")));
}

QHttpServerResponse Hejmo::deconnexion(const QHttpServerRequest& requete)
{
    const QString pseudo = champs(requete).value(QStringLiteral("pseudo"));
    if (!acceptable(pseudo, 30, false))
        return refus(QStringLiteral("Pseudo refusé."));
    m_base.deconnecte(pseudo);
    m_base.purge(maintenant());
    // The address is removed first, then expired members are purged, so the count returned covers
    // only live members.
    return reussite(QString::number(m_base.connectes().size()));
}

QHttpServerResponse Hejmo::envoiProduit(const QHttpServerRequest& requete)
{
    const Champs c = champs(requete);
    if (c.value(QStringLiteral("ident")) != m_options.jeton)
        return refus(QStringLiteral("Identification refusée."));
    const Soumission s{c.value(QStringLiteral("identif")),   c.value(QStringLiteral("nomproduit")),
                       c.value(QStringLiteral("dateenvoi")), c.value(QStringLiteral("datelimite")),
                       c.value(QStringLiteral("dept")),      c.value(QStringLiteral("tyoffre"))};
    // identif and nomproduit are required; the other fields may be empty but are limited in
    // length.
    if (!acceptable(s.identif, 100, false) || !acceptable(s.nomproduit, 200, false))
        return refus(QStringLiteral("Produit refusé."));
    if (!acceptable(s.dateenvoi, 20) || !acceptable(s.datelimite, 20) || !acceptable(s.dept, 5) ||
        !acceptable(s.tyoffre, 30))
        return refus(QStringLiteral("Produit refusé."));
    m_base.enregistre(s, maintenant());
    return reussite(QStringLiteral("ok"));
}

QHttpServerResponse Hejmo::proposeNom(const QHttpServerRequest& requete)
{
    const Champs c = champs(requete);
    if (c.value(QStringLiteral("ident")) != m_options.jeton)
        return refus(QStringLiteral("Identification refusée."));
    const QString identif = c.value(QStringLiteral("identif"));
    if (!acceptable(identif, 100, false))
        return refus(QStringLiteral("Identifiant refusé."));
    // When no name has been submitted for the identifier, the reply text is empty.
    return reussite(m_base.nomPropose(identif));
}
