/*
 * Reads and writes small line-based files found under the application folder. path() resolves the
 * name anew on every call, so read(), write() and exists() see the file as it is now spelled on
 * disk. Bytes pass through encode() and decode(), and writes go through QSaveFile, throwing
 * SettingsError when they fail.
 */
#include "common/SettingsFile.h"

#include "common/AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <utility>

namespace {

constexpr char kCodePage[] = "windows-1252";

} // namespace

SettingsFile::SettingsFile(QString appFolder, QString relativePath)
    : m_appFolder(std::move(appFolder))
    , m_relativePath(std::move(relativePath))
{
}

QString SettingsFile::path() const
{
    return AppFolder::findCaseInsensitive(m_appFolder, m_relativePath);
}

bool SettingsFile::exists() const
{
    return QFileInfo(path()).isFile();
}

std::optional<QStringList> SettingsFile::read() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after opening also counts as unreadable, so partial content is never returned.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decode(bytes);
}

QStringList SettingsFile::readWithDefault(const QStringList& defaults) const
{
    if (std::optional<QStringList> lines = read())
        return *lines;
    // A missing file and an unreadable one are treated alike. A failed rewrite throws from here,
    // and the defaults are then not returned.
    write(defaults);
    return defaults;
}

void SettingsFile::write(const QStringList& lines) const
{
    const QString target = path();
    QSaveFile file(target);
    // Un dossier où l'on ne peut créer de fichier temporaire n'empêche pas d'écrire un
    // fichier existant et modifiable.
    file.setDirectWriteFallback(true);
    const QByteArray bytes = encode(lines);
    // A short write or a failed commit is reported with QSaveFile's error text and the resolved
    // path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw SettingsError(file.errorString(), target);
}

bool SettingsFile::writeIfExists(const QStringList& lines) const noexcept
{
    // Any exception, SettingsError included, becomes false, which keeps the noexcept promise.
    try {
        if (!exists())
            return false;
        write(lines);
        return true;
    } catch (...) {
        return false;
    }
}

QString SettingsFile::line(const QStringList& lines, int index)
{
    // Negative or past-the-end indexes give an empty string rather than failing.
    return index >= 0 && index < lines.size() ? lines.at(index) : QString();
}

QByteArray SettingsFile::encode(const QStringList& lines)
{
    QStringEncoder encoder(kCodePage);
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += encoder.encode(l);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList SettingsFile::decode(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    const QString text = decoder.decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        // Each of CR LF, CR and LF ends one line: "a\r\nb\rc\n\nd" gives "a", "b", "c", "" and
        // "d", and a final line break adds no empty line.
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Dernière ligne sans fin de ligne.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}
