/*
 * Protects the mail password kept in Mdp.txt with a libsodium secretbox, under a random per-user
 * key stored in a file of its own, and still reads the older XOR-scrambled form. ProtegeMotDePasse
 * gives the prefix followed by base64 of the nonce and then the tagged ciphertext.
 * DeprotegeMotDePasse reverses this after checking the prefix and the minimum length.
 * LisMotDePasse reads the raw first line, picks the path by the prefix and reports which form it
 * found, while EnregistreMotDePasse always writes the new form. Only the protect path can create
 * the key; reading never does.
 */
#include "main/connect/MotDePasse.h"

#include "common/AppFolder.h"
#include "common/ErreurMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace Courriels {

namespace {

// Marker that tells a protected line from the old form; its byte length is skipped before base64
// decoding.
const QByteArray kPrefixe = QByteArrayLiteral("sodium1:");

// A negative sodium_init result becomes an ErreurMessage, which LisMotDePasse and
// EnregistreMotDePasse catch and drop.
void initialiseSodium()
{
    if (sodium_init() < 0)
        throw ErreurMessage(QStringLiteral("La protection des mots de passe est indisponible."));
}

// La clé est créée au premier usage ; une clé existante n'est jamais remplacée, sans quoi les
// secrets déjà protégés deviendraient illisibles.
QByteArray cleUtilisateur(bool creer)
{
    const QString chemin = FichierCle();
    QFile fichier(chemin);
    if (fichier.open(QIODevice::ReadOnly)) {
        const QByteArray cle = fichier.readAll();
        // A key file of any other length raises an error instead of being used, so a truncated key
        // cannot yield lines that never decrypt.
        if (cle.size() != crypto_secretbox_KEYBYTES)
            throw ErreurMessage(chemin + QStringLiteral(" : clé invalide"));
        return cle;
    }
    // With creer false and no key file, the empty key makes DeprotegeMotDePasse give nothing.
    if (!creer)
        return {};
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    // The key folder is limited to read, write and search by its owner before the key is written
    // into it.
    QFile::setPermissions(QFileInfo(chemin).absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QByteArray cle(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(cle.data(), size_t(cle.size()));
    // O_EXCL makes the open fail when the file already exists, and mode 0600 applies to the file
    // it creates.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // Créée entre-temps par un autre programme : c'est elle qui vaut.
    if (fd < 0)
        return cleUtilisateur(false);
    // After a short write the partial file is removed, so a later call does not find a key of the
    // wrong size.
    const bool ecrit = ::write(fd, cle.constData(), size_t(cle.size())) == cle.size();
    ::close(fd);
    if (!ecrit) {
        QFile::remove(chemin);
        throw ErreurMessage(chemin);
    }
    return cle;
}

} // namespace

QByteArray CryptDeCrypt(const QByteArray& texte, quint16 constante)
{
    const char masque = char(constante >> 8);
    QByteArray resultat = texte;
    for (char& octet : resultat)
        octet = char(octet ^ masque);
    return resultat;
}

QString FichierCle()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kalvo/cle-secrets");
}

bool EstProtege(const QByteArray& ligne)
{
    return ligne.startsWith(kPrefixe);
}

QByteArray ProtegeMotDePasse(const QString& motDePasse)
{
    initialiseSodium();
    const QByteArray cle = cleUtilisateur(true);
    const QByteArray clair = motDePasse.toUtf8();
    // Layout: nonce first, then what crypto_secretbox_easy writes, the tag followed by the
    // ciphertext, which is MACBYTES longer than the plaintext.
    QByteArray sortie(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clair.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sortie.data());
    // A fresh random nonce on every call, so protecting the same password twice gives two
    // different lines.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clair.constData()), size_t(clair.size()),
                          nonce, reinterpret_cast<const unsigned char*>(cle.constData()));
    return kPrefixe + sortie.toBase64();
}

std::optional<QString> DeprotegeMotDePasse(const QByteArray& ligne)
{
    if (!EstProtege(ligne))
        return std::nullopt;
    initialiseSodium();
    const QByteArray cle = cleUtilisateur(false);
    const QByteArray code = QByteArray::fromBase64(ligne.mid(kPrefixe.size()));
    // A missing key, or a payload shorter than nonce plus tag, gives nothing before any pointer
    // arithmetic on the buffer.
    if (cle.isEmpty() || code.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(code.constData());
    // Example: with the 24-byte nonce and 16-byte tag of secretbox, a 50-byte payload holds a
    // 10-byte password.
    const qsizetype taille = code.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    QByteArray clair(taille, Qt::Uninitialized);
    // The tag is verified during opening; a wrong key or an altered line returns non-zero and
    // gives nothing.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clair.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(code.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char*>(cle.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(clair);
}

MotDePasseLu LisMotDePasse(const QString& dossierKalvo)
{
    // Octets bruts : l'ancienne forme brouillée n'est pas un texte Windows-1252 valide.
    QFile fichier(AppFolder::paramsFile(dossierKalvo, QStringLiteral("Mdp.txt")));
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    QByteArray ligne = fichier.readAll();
    // Only the first line counts, and a trailing CR is dropped, matching the "\r\n" that
    // EnregistreMotDePasse writes.
    const qsizetype fin = ligne.indexOf('\n');
    if (fin >= 0)
        ligne.truncate(fin);
    if (ligne.endsWith('\r'))
        ligne.chop(1);
    if (ligne.isEmpty())
        return {};
    if (EstProtege(ligne)) {
        try {
            // A line that does not decrypt and a key or sodium error both give an empty password
            // with ancienneForme false.
            return {DeprotegeMotDePasse(ligne).value_or(QString()), false};
        } catch (const ErreurMessage&) {
            return {};
        }
    }
    // Any other non-empty line is taken as the old form: unscrambled, decoded as Windows-1252 and
    // flagged as such.
    const QByteArray clair = CryptDeCrypt(ligne, kConstanteBrouillage);
    return {QStringDecoder("windows-1252").decode(clair), true};
}

void EnregistreMotDePasse(const QString& dossierKalvo, const QString& motDePasse)
{
    try {
        const QString chemin = AppFolder::paramsFile(dossierKalvo, QStringLiteral("Mdp.txt"));
        if (!QFile::exists(chemin))
            return;
        // An empty password writes an empty line, which LisMotDePasse reads back as empty.
        // Otherwise the key may be created here on first use.
        const QByteArray ligne = motDePasse.isEmpty() ? QByteArray() : ProtegeMotDePasse(motDePasse);
        QFile fichier(chemin);
        if (fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fichier.write(ligne + QByteArrayLiteral("\r\n"));
    } catch (const ErreurMessage&) {
    }
}

} // namespace Courriels
