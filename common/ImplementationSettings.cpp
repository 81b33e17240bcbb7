/*
 * Loads the optional INI file once, in the constructor, into a map keyed by lowercased names. Each
 * getter then looks up one key through text() and falls back to a built-in value when the key is
 * absent. The file is never read again, so later changes need a new instance.
 */
#include "common/ImplementationSettings.h"

#include "common/AppFolder.h"

#include <QFileInfo>
#include <QSettings>

ImplementationSettings::ImplementationSettings(const QString& appFolder)
    : m_filePath(AppFolder::paramsFile(appFolder, QStringLiteral("Kalvo.ini")))
{
    // With no file the map stays empty, and every getter returns its default.
    if (!QFileInfo(m_filePath).isFile())
        return;
    const QSettings settings(m_filePath, QSettings::IniFormat);
    // Clés sans égard à la casse, comme un fichier INI écrit à la main sous Windows.
    for (const QString& key : settings.allKeys())
        m_values.insert(key.toLower(), settings.value(key));
}

QString ImplementationSettings::text(const QString& key, const QString& defaultValue) const
{
    // The asked key is lowercased too, so "SiteA/Name" written in the file answers the lookup of
    // "siteA/name".
    const auto it = m_values.constFind(key.toLower());
    return it == m_values.constEnd() ? defaultValue : it->toString();
}

QString ImplementationSettings::siteAName() const
{
    return text(QStringLiteral("siteA/name"), QStringLiteral("Brivola"));
}

QString ImplementationSettings::siteAAddress() const
{
    return text(QStringLiteral("siteA/address"), QStringLiteral("https://www.brivola.fr/"));
}

QString ImplementationSettings::siteBName() const
{
    return text(QStringLiteral("siteB/name"), QStringLiteral("Pravimo"));
}

QString ImplementationSettings::siteBAddress() const
{
    return text(QStringLiteral("siteB/address"), QStringLiteral("https://www.pravimo.fr/"));
}

QString ImplementationSettings::siteFichesAddress() const
{
    return text(QStringLiteral("siteFiches/address"), QStringLiteral("https://www.fichesodr.fr/"));
}

QString ImplementationSettings::siteFichesWord() const
{
    return text(QStringLiteral("siteFiches/word"), QStringLiteral("fichesodr"));
}

QString ImplementationSettings::siteFichesHost() const
{
    return text(QStringLiteral("siteFiches/host"), QStringLiteral("www.fichesodr.fr"));
}

QString ImplementationSettings::siteAWord() const
{
    return text(QStringLiteral("siteA/word"), QStringLiteral("brivola"));
}

QString ImplementationSettings::siteAHost() const
{
    return text(QStringLiteral("siteA/host"), QStringLiteral("www.brivola.fr"));
}

QString ImplementationSettings::siteAFormAddress() const
{
    return text(QStringLiteral("siteA/formAddress"),
                QStringLiteral("https://brivola.pagesperso.fr/formulaire.html"));
}

QString ImplementationSettings::siteBWord() const
{
    return text(QStringLiteral("siteB/word"), QStringLiteral("pravimo"));
}

QString ImplementationSettings::siteBHost() const
{
    return text(QStringLiteral("siteB/host"), QStringLiteral("www.pravimo.fr"));
}

QString ImplementationSettings::homeName() const
{
    return text(QStringLiteral("home/name"), QStringLiteral("Kalvo"));
}

QString ImplementationSettings::homeAddress() const
{
    return text(QStringLiteral("home/address"), QStringLiteral("https://www.kalvo.fr"));
}

bool ImplementationSettings::homeAddressSet() const
{
    // Unlike homeAddress(), the fallback here is empty, so a key that is absent, empty or only
    // blanks counts as unset.
    return !text(QStringLiteral("home/address"), QString()).trimmed().isEmpty();
}

QString ImplementationSettings::trackingAddress() const
{
    return text(QStringLiteral("tracking/address"), QStringLiteral("https://www.laposte.fr"));
}

QString ImplementationSettings::smtpCaFile() const
{
    return text(QStringLiteral("mail/caFile"), QString());
}

QString ImplementationSettings::homeToken() const
{
    return text(QStringLiteral("home/ident"), QStringLiteral("KalvoIdentClient"));
}

quint16 ImplementationSettings::chatPort() const
{
    bool ok = false;
    const uint port = text(QStringLiteral("chat/port"), QStringLiteral("25")).trimmed().toUInt(&ok);
    // Anything that is not a whole number from 1 to 65535 gives 25: "0", "70000" and "abc" all do,
    // while " 2525 " gives 2525.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : 25;
}

quint16 ImplementationSettings::chatPeerPort() const
{
    bool ok = false;
    const uint port = text(QStringLiteral("chat/peerPort"), QString()).trimmed().toUInt(&ok);
    // An invalid or absent peer port falls back to chatPort(), not to 25: with chat/port=2525 and
    // no chat/peerPort, both ports are 2525.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : chatPort();
}

QString ImplementationSettings::updateKey() const
{
    // Blanks around the key are dropped, and an absent key gives an empty string.
    return text(QStringLiteral("relevo/publicKey"), QString()).trimmed();
}
