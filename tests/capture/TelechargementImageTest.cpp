/*
 * Covers the scan and photo address builders and TelechargeImage, which returns either the raw
 * bytes with their decoded image or no value at all. A local HTTP test server serves a fixed body
 * per path and records the paths requested. LimitesTelechargement bounds idle time and body size.
 */
#include "main/capture/TelechargementImage.h"

#include "ImagesDeTest.h"
#include "support/ServeurHttpTest.h"

#include <gtest/gtest.h>

using namespace Capture;

TEST(TelechargementImageTest, AdressesDesScansEtDesPhotos)
{
    // A trailing slash on the base is not doubled: both bases give /odr/scans/<number>A.jpg.
    EXPECT_EQ(AdresseScan(QStringLiteral("http://fiches.test/"), QStringLiteral("4321")).toString(),
              QStringLiteral("http://fiches.test/odr/scans/4321A.jpg"));
    EXPECT_EQ(AdresseScan(QStringLiteral("http://fiches.test"), QStringLiteral("7")).toString(),
              QStringLiteral("http://fiches.test/odr/scans/7A.jpg"));
    // The photo number is used as given, so its leading zero stays.
    EXPECT_EQ(AdressePhoto(QStringLiteral("http://site-a.test/"), QStringLiteral("0815")).toString(),
              QStringLiteral("http://site-a.test/Photo/Photo0815.jpg"));
}

TEST(TelechargementImageTest, UnScanServiEnJpegSeTelecharge)
{
    ServeurHttpTest serveur;
    const QByteArray jpeg = jpegUni(Qt::blue, 64, 48);
    serveur.sert(QStringLiteral("/odr/scans/4321A.jpg"), jpeg, "image/jpeg");
    const auto image = TelechargeImage(AdresseScan(serveur.racine(), QStringLiteral("4321")));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->octets, jpeg);
    EXPECT_EQ(image->image.size(), QSize(64, 48));
    EXPECT_TRUE(procheDe(milieu(image->image), Qt::blue));
    // One download sends exactly one request.
    EXPECT_EQ(serveur.demandes(), QStringList{QStringLiteral("/odr/scans/4321A.jpg")});
}

// Tout ce qui n'est pas une image complète, dans les limites, est un échec.
TEST(TelechargementImageTest, CeQuiNestPasUneImageDansLesLimitesEstUnEchec)
{
    ServeurHttpTest serveur;
    serveur.sert(QStringLiteral("/page.jpg"), "<html><body>Scan indisponible</body></html>", "text/html");
    serveur.sert(QStringLiteral("/coupe.jpg"), jpegUni(Qt::red).left(20), "image/jpeg");
    serveur.sert(QStringLiteral("/vide.jpg"), QByteArray(), "image/jpeg");
    serveur.sert(QStringLiteral("/grosse.jpg"), jpegUni(Qt::green, 400, 400), "image/jpeg");
    serveur.sertSansFin(QStringLiteral("/sansfin.jpg"));
    // A 2000 ms idle timeout ends the never-finishing response, and 1500 bytes caps the body; the
    // assertion below proves that the 400×400 image really exceeds that cap.
    const LimitesTelechargement limites{.inactiviteMs = 2000, .tailleMax = 1500};
    ASSERT_GT(jpegUni(Qt::green, 400, 400).size(), limites.tailleMax);

    // An HTML body, a truncated JPEG, an empty body, an unserved path, an oversized body and a
    // stalled body must each give no value.
    for (const char* chemin :
         {"/page.jpg", "/coupe.jpg", "/vide.jpg", "/absente.jpg", "/grosse.jpg", "/sansfin.jpg"})
        EXPECT_FALSE(TelechargeImage(serveur.url(QLatin1String(chemin)), limites).has_value()) << chemin;
    // Sous la limite de taille, la même image passe.
    EXPECT_TRUE(TelechargeImage(serveur.url(QStringLiteral("/grosse.jpg"))).has_value());
}

TEST(TelechargementImageTest, UneAdresseSansServeurOuMalFormeeEstUnEchec)
{
    // The server exists only long enough to get a port and is destroyed at the end of the block,
    // so the later request targets a port with nothing behind it.
    quint16 port = 0;
    {
        ServeurHttpTest ferme;
        port = quint16(ferme.url(QStringLiteral("/")).port());
    }
    EXPECT_FALSE(TelechargeImage(QUrl(QStringLiteral("http://127.0.0.1:%1/x.jpg").arg(port))).has_value());
    // A relative URL and an empty URL fail too.
    EXPECT_FALSE(TelechargeImage(QUrl(QStringLiteral("odr/scans/1A.jpg"))).has_value());
    EXPECT_FALSE(TelechargeImage(QUrl()).has_value());
}
