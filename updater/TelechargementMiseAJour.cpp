/*
 * Implements the download module's side of InstallationMiseAJour. installe checks the target,
 * fetches the small signature into memory and streams the program into a hidden temporary file
 * beside the target. It then verifies the file, sets its permissions and renames it over the
 * target. telecharge runs each fetch in a local event loop until the reply finishes, so the caller
 * waits while Qt still processes events.
 */
#include "updater/TelechargementMiseAJour.h"

#include "updater/Signature.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Relevo {

namespace {

// Un programme en cours d'exécution ne s'ouvre pas en écriture (ETXTBSY) : c'est ainsi qu'on sait
// que Kalvo tourne encore, ce qui empêcherait le nouveau de démarrer.
bool enCoursDExecution(const QString& chemin)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // Any other failure, such as a missing file (ENOENT), returns false, so a target that doesn't
    // exist yet can still be installed.
    return errno == ETXTBSY;
}

bool synchroniseDossier(const QString& dossier)
{
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

TelechargementMiseAJour::TelechargementMiseAJour(int delaiSilenceMs)
    : m_delaiSilenceMs(delaiSilenceMs)
{
}

bool TelechargementMiseAJour::telecharge(const QUrl& adresse, QIODevice& sortie, qint64 limite,
                                         const std::function<void(qint64, qint64)>& progression)
{
    QNetworkAccessManager reseau;
    QNetworkRequest requete(adresse);
    // Only a transfer idle for longer than the delay is aborted, not a slow one.
    requete.setTransferTimeout(m_delaiSilenceMs);
    QNetworkReply* reponse = reseau.get(requete);
    qint64 recus = 0;
    bool ecrit = true;
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::readyRead, &boucle, [&] {
        const QByteArray bloc = reponse->readAll();
        recus += bloc.size();
        // Going over the limit or a short write aborts the reply, and ecrit records it. With
        // limite 1024, the chunk that brings the count past 1024 bytes ends the fetch.
        if ((limite >= 0 && recus > limite) || sortie.write(bloc) != bloc.size()) {
            ecrit = false;
            reponse->abort();
        }
    });
    if (progression)
        QObject::connect(reponse, &QNetworkReply::downloadProgress, &boucle, progression);
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    // A reply that has already finished won't emit finished again, so exec would never return.
    if (!reponse->isFinished())
        boucle.exec();
    // Any HTTP status but 200 fails, even without a network error.
    const bool ok = ecrit && reponse->error() == QNetworkReply::NoError &&
                    reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    delete reponse;
    return ok;
}

bool TelechargementMiseAJour::installe(const QUrl& adresse, const QString& cible, const QString& clePublique,
                                       const std::function<void(qint64, qint64)>& progression)
{
    const QFileInfo ancien(cible);
    const QDir dossier = ancien.absoluteDir();
    if (!dossier.exists() || ancien.isDir() || enCoursDExecution(cible))
        return false;

    QBuffer signature;
    signature.open(QIODevice::WriteOnly);
    QUrl adresseSignature = adresse;
    // The signature lives at the same URL with ".sig" appended to the path; the host and query
    // stay unchanged.
    adresseSignature.setPath(adresse.path() + QStringLiteral(".sig"));
    // Fetched first because it is small, and a missing signature skips the full download.
    if (!telecharge(adresseSignature, signature, 1024, {}))
        return false;

    // Le fichier temporaire disparaît avec lui, sauf une fois renommé.
    QTemporaryFile nouveau(
        dossier.filePath(QLatin1Char('.') + ancien.fileName() + QStringLiteral(".XXXXXX")));
    // Keeping the file in the same directory puts the later rename on one filesystem. flush and
    // fsync put the bytes on disk before verification maps the file and before the rename.
    if (!nouveau.open() || !telecharge(adresse, nouveau, -1, progression) || !nouveau.flush() ||
        ::fsync(nouveau.handle()) != 0)
        return false;
    const std::optional<QByteArray> cle = Signature::clePublique(clePublique);
    if (!cle || !Signature::verifie(nouveau.fileName(), signature.data(), *cle))
        return false;
    // A new target gets rwxr-xr-x; an existing one keeps its own permissions.
    const QFileDevice::Permissions droits =
        ancien.exists() ? ancien.permissions()
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::ExeOther;
    if (!nouveau.setPermissions(droits))
        return false;
    nouveau.close();
    if (std::rename(QFile::encodeName(nouveau.fileName()).constData(),
                    QFile::encodeName(cible).constData()) != 0)
        return false;
    // After the rename, the temporary name no longer exists, so auto-removal is turned off.
    nouveau.setAutoRemove(false);
    synchroniseDossier(dossier.absolutePath());
    return QFileInfo::exists(cible);
}

} // namespace Relevo

// The unmangled name matches kFabriqueInstallation for lookup by symbol. The caller owns the
// returned object and deletes it.
extern "C" Q_DECL_EXPORT Relevo::InstallationMiseAJour* creeInstallationMiseAJour(int delaiSilenceMs)
{
    return new Relevo::TelechargementMiseAJour(delaiSilenceMs);
}
