#include "main/capture/TelechargementImage.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace Capture {

namespace {

// L'adresse d'un site se donne avec ou sans "/" final.
QString sansBarreFinale(QString adresse)
{
    while (adresse.endsWith(QLatin1Char('/')))
        adresse.chop(1);
    return adresse;
}

} // namespace

QUrl AdresseScan(const QString& adresseSiteFiches, const QString& numeroFiche)
{
    return QUrl(sansBarreFinale(adresseSiteFiches) + QStringLiteral("/odr/scans/") + numeroFiche +
                QStringLiteral("A.jpg"));
}

QUrl AdressePhoto(const QString& adresseSiteA, const QString& numeroPhoto)
{
    return QUrl(sansBarreFinale(adresseSiteA) + QStringLiteral("/Photo/Photo") + numeroPhoto +
                QStringLiteral(".jpg"));
}

std::optional<ImageTelechargee> TelechargeImage(const QUrl& adresse, const LimitesTelechargement& limites)
{
    if (!adresse.isValid() || adresse.isRelative())
        return std::nullopt;
    QNetworkAccessManager reseau;
    QNetworkRequest requete(adresse);
    // Le délai de Qt se compte sans donnée reçue, et non sur toute la durée.
    requete.setTransferTimeout(limites.inactiviteMs);
    QNetworkReply* reponse = reseau.get(requete);
    bool tropGros = false;
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::downloadProgress, &boucle, [&](qint64 recus, qint64 total) {
        if (!tropGros && (recus > limites.tailleMax || total > limites.tailleMax)) {
            tropGros = true;
            reponse->abort();
        }
    });
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    // La fenêtre reste bloquée pendant le téléchargement : les clics ne sont pas traités.
    if (!reponse->isFinished())
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    if (tropGros || reponse->error() != QNetworkReply::NoError)
        return std::nullopt;
    ImageTelechargee resultat{reponse->readAll(), {}};
    if (resultat.octets.size() > limites.tailleMax || !resultat.image.loadFromData(resultat.octets))
        return std::nullopt;
    return resultat;
}

} // namespace Capture
