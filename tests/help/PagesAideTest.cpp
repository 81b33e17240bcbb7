/*
 * Checks the installed help pages end to end. Each file named by Aide::FichiersAide must be in the
 * test folder's aide directory and be served unchanged by a ProcessusHejmo started on it, along
 * with every file it links to. Anchors from Aide::EntreesAide must exist as id attributes, and
 * paths outside the help folder get 404. AdressePageAide switches from a file URL to an HTTP one
 * once a home address is configured.
 */
#include "main/help/PagesAide.h"

#include "../connect/ProcessusHejmo.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct Reponse
{
    int statut = 0;
    QByteArray corps;
};

// Waits in a local event loop for the GET to finish, so the reply can be read synchronously; a
// reply without an HTTP status reads as 0.
Reponse telecharge(const QString& adresse)
{
    QNetworkAccessManager reseau;
    QNetworkReply* reponse = reseau.get(QNetworkRequest(QUrl(adresse)));
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    boucle.exec();
    Reponse r{reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reponse->readAll()};
    reponse->deleteLater();
    return r;
}

QByteArray lu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Chaque page du tableau des menus est installée, avec ses ancres, et Hejmo la sert telle quelle.
TEST(PagesAide, ChaquePageEstInstalleeAvecSesAncresEtServieParHejmo)
{
    TestAppFolder folder;
    ProcessusHejmo hejmo({QStringLiteral("--aide"), folder.path(QStringLiteral("aide"))});
    const QStringList fichiers = Aide::FichiersAide();
    // The exact page count is asserted, so changing the page list needs this number changed too.
    EXPECT_EQ(fichiers.size(), 13);
    for (const QString& fichier : fichiers) {
        SCOPED_TRACE(fichier.toStdString());
        const QByteArray page = lu(folder.path(QStringLiteral("aide/") + fichier));
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(page.contains("<html lang=\"fr\">"));
        const Reponse servie = telecharge(hejmo.racine() + Aide::DossierAideServeur() + fichier);
        EXPECT_EQ(servie.statut, 200);
        EXPECT_EQ(servie.corps, page);
        // Images, feuille de style et liens de la page sont là, et servis eux aussi.
        static const QRegularExpression lien(QStringLiteral("(?:src|href)=\"([^\"#]+)"));
        // Captures each src or href value up to a quote or '#': href="courrier.htm#gmi" yields
        // courrier.htm, while a link such as href="#gmi" does not match at all.
        for (auto it = lien.globalMatch(QString::fromUtf8(page)); it.hasNext();) {
            const QString cible = it.next().captured(1);
            SCOPED_TRACE(cible.toStdString());
            EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("aide/") + cible)));
            EXPECT_EQ(telecharge(hejmo.racine() + Aide::DossierAideServeur() + cible).statut, 200);
        }
    }
    for (const Aide::EntreeAide& entree : Aide::EntreesAide()) {
        // For courrier.htm#gmi the anchor is gmi and the file read below is courrier.htm; entries
        // without '#' are skipped.
        const QString ancre = entree.page.section(QLatin1Char('#'), 1);
        if (ancre.isEmpty())
            continue;
        SCOPED_TRACE(entree.page.toStdString());
        const QByteArray page =
            lu(folder.path(QStringLiteral("aide/") + entree.page.section(QLatin1Char('#'), 0, 0)));
        EXPECT_TRUE(page.contains(QByteArray("id=\"" + ancre.toUtf8() + "\"")));
    }
    // Le dossier d'aide ne laisse rien lire d'autre.
    EXPECT_EQ(telecharge(hejmo.racine() + QStringLiteral("/images%20kalvo/..%2Fparams%2FKalvo.ini")).statut,
              404);
    // A file missing from the help folder also gives 404.
    EXPECT_EQ(telecharge(hejmo.racine() + QStringLiteral("/images%20kalvo/absente.htm")).statut, 404);
}

TEST(PagesAide, ServeurMaisonQuandSonAdresseEstRegleeSinonPageInstallee)
{
    TestAppFolder folder;
    EXPECT_EQ(Aide::AdressePageAide(folder.path(), QStringLiteral("courrier.htm#gmi")),
              QUrl::fromLocalFile(folder.path(QStringLiteral("aide/courrier.htm"))).toString() +
                  QStringLiteral("#gmi"));
    // With the [home] address written, the same call returns that address, then the images%20kalvo
    // folder, then the page with its anchor.
    ecrit(folder.path(QStringLiteral("params/Kalvo.ini")), "[home]\naddress=http://127.0.0.1:8420/\n");
    EXPECT_EQ(Aide::AdressePageAide(folder.path(), QStringLiteral("courrier.htm#gmi")),
              QStringLiteral("http://127.0.0.1:8420/images%20kalvo/courrier.htm#gmi"));
}

} // namespace
