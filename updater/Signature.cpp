/*
 * Signs and verifies whole files with libsodium's detached Ed25519 signatures, and creates the key
 * pair behind them. Files reach libsodium through Projection, which maps them into memory instead
 * of copying them, and a null octets marks an unreadable file. The secret key is stored raw in its
 * own file, read back for signing, and wiped from memory after use.
 */
#include "updater/Signature.h"

#include "common/ErreurMessage.h"

#include <QFile>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace Signature {

namespace {

void initialise()
{
    if (sodium_init() < 0)
        throw ErreurMessage(QStringLiteral("libsodium ne peut s'initialiser."));
}

// Le fichier entier, projeté en mémoire plutôt que copié ; vide s'il ne se lit pas.
struct Projection
{
    QFile fichier;
    const uchar* octets = nullptr;
    qint64 taille = 0;
    // An empty file can't be mapped, so octets points at a static zero byte with taille 0, and
    // such a file still signs and verifies; a failed open or map leaves octets null.
    explicit Projection(const QString& chemin)
        : fichier(chemin)
    {
        if (!fichier.open(QIODevice::ReadOnly))
            return;
        taille = fichier.size();
        static const uchar vide = 0;
        octets = taille > 0 ? fichier.map(0, taille) : &vide;
    }
};

} // namespace

// Exactly 64 hex digits after trimming, checked first because fromHex would silently skip other
// characters and yield a short key.
std::optional<QByteArray> clePublique(const QString& hex)
{
    const QByteArray texte = hex.trimmed().toLatin1();
    if (texte.size() != 2 * crypto_sign_PUBLICKEYBYTES)
        return std::nullopt;
    for (const char c : texte)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return QByteArray::fromHex(texte);
}

bool verifie(const QString& fichier, const QByteArray& signature, const QByteArray& clePublique)
{
    // Wrong sizes are refused before libsodium reads its fixed-length buffers.
    if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES ||
        clePublique.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const Projection p(fichier);
    if (!p.octets)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       p.octets, static_cast<unsigned long long>(p.taille),
                                       reinterpret_cast<const unsigned char*>(clePublique.constData())) == 0;
}

QString creeCle(const QString& fichierCle)
{
    initialise();
    unsigned char publique[crypto_sign_PUBLICKEYBYTES];
    unsigned char secrete[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publique, secrete);
    // O_EXCL fails on an existing file, so a secret key is never overwritten; mode 0600 leaves it
    // to the owner.
    const int fd = ::open(QFile::encodeName(fichierCle).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        sodium_memzero(secrete, sizeof secrete);
        throw ErreurMessage(fichierCle +
                            QStringLiteral(" : fichier impossible à créer (existe-t-il déjà ?)"));
    }
    // A short write or a failed fsync removes the partial file, so no truncated key is left
    // behind.
    const bool ecrit =
        ::write(fd, secrete, sizeof secrete) == static_cast<ssize_t>(sizeof secrete) && ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(secrete, sizeof secrete);
    if (!ecrit) {
        QFile::remove(fichierCle);
        throw ErreurMessage(fichierCle + QStringLiteral(" : écriture impossible"));
    }
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(publique), sizeof publique).toHex());
}

QByteArray signe(const QString& fichier, const QString& fichierCle)
{
    initialise();
    QFile cle(fichierCle);
    QByteArray secrete;
    if (cle.open(QIODevice::ReadOnly))
        secrete = cle.readAll();
    // A file that can't be opened leaves the array empty, so it fails this same size check.
    if (secrete.size() != crypto_sign_SECRETKEYBYTES)
        throw ErreurMessage(fichierCle + QStringLiteral(" : clé secrète illisible"));
    const Projection p(fichier);
    if (!p.octets) {
        sodium_memzero(secrete.data(), size_t(secrete.size()));
        throw ErreurMessage(fichier + QStringLiteral(" : fichier illisible"));
    }
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, p.octets,
                         static_cast<unsigned long long>(p.taille),
                         reinterpret_cast<const unsigned char*>(secrete.constData()));
    sodium_memzero(secrete.data(), size_t(secrete.size()));
    return signature;
}

} // namespace Signature
