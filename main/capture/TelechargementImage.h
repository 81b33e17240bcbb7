// Téléchargement des visuels des sites d'offres : scans du site de fiches, photos du site A.
// Le téléchargement est synchrone, comme dans le reste du programme, et borné : un silence
// trop long, une réponse trop grosse ou qui n'est pas une image, et c'est un échec.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

namespace Capture {

struct LimitesTelechargement
{
    int inactiviteMs = 10000;            // sans donnée reçue pendant ce temps, on abandonne
    qint64 tailleMax = 20 * 1024 * 1024; // au-delà, la réponse est refusée
};

struct ImageTelechargee
{
    QByteArray octets; // tels que reçus
    QImage image;
};

// Scan d'une fiche du site de fiches : "/odr/scans/", le numéro de la fiche, "A.jpg".
QUrl AdresseScan(const QString& adresseSiteFiches, const QString& numeroFiche);
// Photo d'une offre du site A : "/Photo/Photo", le numéro, ".jpg".
QUrl AdressePhoto(const QString& adresseSiteA, const QString& numeroPhoto);

// Rien quand la réponse manque, est une erreur, dépasse les limites ou ne se lit pas comme une image.
std::optional<ImageTelechargee> TelechargeImage(const QUrl& adresse,
                                                const LimitesTelechargement& limites = {});

} // namespace Capture
