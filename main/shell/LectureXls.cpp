/*
 * Reads an Excel 97 workbook into a Classeur without running FreeXL in this process. A forked
 * child opens the file, walks every sheet and non-empty cell, streams them through a pipe in a
 * small tagged format, then exits with a status code. The parent collects the bytes under a
 * 60-second limit, reaps the child, maps its status to an ErreurClasseur, and decodes the bytes
 * with Lecture. Both sides write and read values in the same native layout, since they run the
 * same binary.
 */
#include "main/shell/ClasseurXls.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// FreeXL peut planter ou boucler sur un classeur abîmé : la lecture se fait dans un processus fils,
// qui n'utilise que FreeXL et l'écriture dans un tube, et renvoie les cellules en octets bruts.
// Le programme n'en souffre pas ; il montre son message.

namespace Classeurs {

namespace {

constexpr auto kDelaiLecture = std::chrono::seconds(60);

// Pipe format: per sheet kFeuille, its name and row count, then kCellule records (row, column,
// type byte, value) closed by kFinCellules; kFinFeuilles ends the stream. The reader only tests
// for kFeuille and kCellule, so any other byte closes a level.
enum : unsigned char { kFinFeuilles = 0, kFeuille = 1, kCellule = 2, kFinCellules = 3 };

// ------------------------------------------------------------------ dans le fils

class Envoi
{
public:
    // Buffers in memory and writes to fd only when past 64 KiB or on an explicit vide; octet never
    // flushes by itself.
    explicit Envoi(int fd)
        : m_fd(fd)
    {
    }
    void octet(unsigned char v) { m_tampon.push_back(char(v)); }
    void brut(const void* p, size_t n)
    {
        m_tampon.append(static_cast<const char*>(p), n);
        if (m_tampon.size() > 65536)
            vide();
    }
    // Sends the raw bytes of v in native layout; Lecture::valeur reads them back with the same
    // type.
    template <typename T> void valeur(T v) { brut(&v, sizeof v); }
    void texte(const char* t)
    {
        // A null text is sent as length 0 and is read back as an empty string.
        const unsigned int n = t ? unsigned(std::strlen(t)) : 0;
        valeur(n);
        brut(t, n);
    }
    // Writes the whole buffer, retrying on EINTR; returns false on any error or a zero-length
    // write.
    bool vide()
    {
        size_t fait = 0;
        while (fait < m_tampon.size()) {
            const ssize_t n = ::write(m_fd, m_tampon.data() + fait, m_tampon.size() - fait);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            fait += size_t(n);
        }
        m_tampon.clear();
        return true;
    }

private:
    int m_fd;
    std::string m_tampon;
};

// Code de sortie du fils : 0, ou 100 + l'opposé du code de FreeXL.
int lisDansLeFils(const char* chemin, int fd)
{
    const void* h = nullptr;
    int code = freexl_open(chemin, &h);
    if (code != FREEXL_OK)
        return 100 - code;
    Envoi envoi(fd);
    unsigned int info = 0;
    if ((code = freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info)) != FREEXL_OK)
        return 100 - code;
    if (info != FREEXL_BIFF_PLAIN)
        return 99;
    unsigned int feuilles = 0;
    if ((code = freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &feuilles)) != FREEXL_OK)
        return 100 - code;
    // FreeXL addresses sheets with an unsigned short, hence the 0xFFFF cap.
    for (unsigned int i = 0; i < feuilles && i <= 0xFFFF; ++i) {
        const char* nom = nullptr;
        unsigned int lignes = 0;
        unsigned short colonnes = 0;
        if ((code = freexl_get_worksheet_name(h, (unsigned short)i, &nom)) != FREEXL_OK ||
            (code = freexl_select_active_worksheet(h, (unsigned short)i)) != FREEXL_OK ||
            (code = freexl_worksheet_dimensions(h, &lignes, &colonnes)) != FREEXL_OK)
            return 100 - code;
        // More rows than kLignesMax end the child with 98, which the parent reports as a damaged
        // workbook.
        if (lignes > unsigned(kLignesMax))
            return 98;
        envoi.octet(kFeuille);
        envoi.texte(nom);
        envoi.valeur(lignes);
        for (unsigned int l = 0; l < lignes; ++l) {
            for (unsigned short c = 0; c < colonnes; ++c) {
                FreeXL_CellValue v;
                if ((code = freexl_get_cell_value(h, l, c, &v)) != FREEXL_OK)
                    return 100 - code;
                // Empty cells are not sent; on the parent side they stay null variants.
                if (v.type == FREEXL_CELL_NULL)
                    continue;
                envoi.octet(kCellule);
                envoi.valeur(l);
                envoi.valeur(c);
                // The type is sent as an offset from FREEXL_CELL_NULL so it fits in one byte;
                // valeurLue adds the offset back.
                envoi.octet((unsigned char)(v.type - FREEXL_CELL_NULL));
                // Integers go as 8 bytes and doubles as raw bytes; every other type, dates and
                // times included, goes as FreeXL's text.
                if (v.type == FREEXL_CELL_INT)
                    envoi.valeur(qint64(v.value.int_value));
                else if (v.type == FREEXL_CELL_DOUBLE)
                    envoi.valeur(v.value.double_value);
                else
                    envoi.texte(v.value.text_value);
            }
        }
        envoi.octet(kFinCellules);
    }
    envoi.octet(kFinFeuilles);
    freexl_close(h);
    // Only this final flush is checked; a failure here gives exit code 97.
    return envoi.vide() ? 0 : 97;
}

// ------------------------------------------------------------------ dans le programme

QString nomDe(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}

ErreurClasseur endommage(const QString& chemin)
{
    return ErreurClasseur(
        QStringLiteral("Le classeur %1 est endommagé ou n'est pas un classeur Excel 97.").arg(nomDe(chemin)));
}

// Tout ce que le fils écrit, jusqu'à sa fin ; vide et `ok` faux s'il dépasse le délai.
QByteArray recoitDuFils(int fd, pid_t fils, bool& ok)
{
    QByteArray recu;
    // One deadline covers the whole transfer, not each read.
    const auto limite = std::chrono::steady_clock::now() + kDelaiLecture;
    char tampon[65536];
    ok = true;
    for (;;) {
        const auto reste =
            std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        // Once time is up the child is killed and whatever already arrived is dropped, so a
        // looping FreeXL costs at most kDelaiLecture.
        if (reste.count() <= 0) {
            ::kill(fils, SIGKILL);
            ok = false;
            return {};
        }
        pollfd attente{fd, POLLIN, 0};
        const int pret = ::poll(&attente, 1, int(reste.count()));
        if (pret < 0 && errno == EINTR)
            continue;
        // A poll timeout loops back so the remaining time is recomputed and, once it reaches zero,
        // triggers the kill.
        if (pret <= 0)
            continue;
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file: the child has closed its end of the pipe, normally by exiting.
        if (n <= 0)
            return recu;
        recu.append(tampon, n);
    }
}

// Bounds-checked cursor over the received bytes: any read past the end throws std::out_of_range,
// which LitXls turns into a damaged-workbook error. It keeps a reference, so the array must
// outlive it.
class Lecture
{
public:
    explicit Lecture(const QByteArray& octets)
        : m_octets(octets)
    {
    }
    bool reste(qsizetype n) const { return m_position + n <= m_octets.size(); }
    unsigned char octet()
    {
        exige(1);
        return static_cast<unsigned char>(m_octets.at(m_position++));
    }
    template <typename T> T valeur()
    {
        exige(sizeof(T));
        T v;
        std::memcpy(&v, m_octets.constData() + m_position, sizeof v);
        m_position += qsizetype(sizeof v);
        return v;
    }
    QString texte()
    {
        // The length comes from the stream itself, so it is checked against the remaining bytes
        // before they are read.
        const auto n = valeur<unsigned int>();
        exige(n);
        const QString t = QString::fromUtf8(m_octets.constData() + m_position, qsizetype(n));
        m_position += qsizetype(n);
        return t;
    }

private:
    void exige(qsizetype n) const
    {
        if (!reste(n))
            throw std::out_of_range("classeur");
    }
    const QByteArray& m_octets;
    qsizetype m_position = 0;
};

// "aaaa-mm-jj" et "hh:mm:ss" lus à la main : QDate::fromString coûte cher sur des milliers de cellules.
int nombreDe(QStringView t, qsizetype debut, qsizetype longueur)
{
    // No digit check: each character's offset from '0' is accumulated, so "0042" gives 42; reading
    // stops at the view's end.
    int n = 0;
    for (qsizetype i = debut; i < debut + longueur && i < t.size(); ++i)
        n = n * 10 + (t.at(i).unicode() - u'0');
    return n;
}

QDate dateDe(QStringView t)
{
    // Fewer than 10 characters give an invalid date; the year is read at 0–3, the month at 5–6 and
    // the day at 8–9.
    return t.size() >= 10 ? QDate(nombreDe(t, 0, 4), nombreDe(t, 5, 2), nombreDe(t, 8, 2)) : QDate();
}

QTime heureDe(QStringView t)
{
    return t.size() >= 8 ? QTime(nombreDe(t, 0, 2), nombreDe(t, 3, 2), nombreDe(t, 6, 2)) : QTime();
}

QVariant valeurLue(Lecture& lecture, int genre)
{
    switch (genre + FREEXL_CELL_NULL) {
    case FREEXL_CELL_INT:
        return QVariant(qlonglong(lecture.valeur<qint64>()));
    case FREEXL_CELL_DOUBLE:
        return QVariant(lecture.valeur<double>());
    case FREEXL_CELL_DATE:
        return QVariant(dateDe(lecture.texte()));
    case FREEXL_CELL_DATETIME: {
        const QString t = lecture.texte();
        // The time part starts at index 11, just after the date and its separator.
        return QVariant(QDateTime(dateDe(t), heureDe(QStringView(t).mid(11))));
    }
    case FREEXL_CELL_TIME:
        return QVariant(heureDe(lecture.texte()));
    // Text cells and any unlisted type are read as a string.
    default:
        return QVariant(lecture.texte());
    }
}

Classeur decode(const QByteArray& octets)
{
    Lecture lecture(octets);
    Classeur classeur;
    while (lecture.octet() == kFeuille) {
        Feuille feuille;
        feuille.nom = lecture.texte();
        // Rows are sized from the announced count; columns grow per row as cells arrive, so rows
        // may differ in length.
        feuille.lignes.resize(lecture.valeur<unsigned int>());
        while (lecture.octet() == kCellule) {
            const auto l = lecture.valeur<unsigned int>();
            const auto c = lecture.valeur<unsigned short>();
            const int genre = lecture.octet();
            QVariant v = valeurLue(lecture, genre);
            // A cell row beyond the announced count is treated like a truncated stream.
            if (l >= unsigned(feuille.lignes.size()))
                throw std::out_of_range("ligne");
            Ligne& ligne = feuille.lignes[l];
            if (ligne.size() <= c)
                ligne.resize(c + 1);
            ligne[c] = std::move(v);
        }
        classeur.feuilles << std::move(feuille);
    }
    return classeur;
}

} // namespace

Classeur LitXls(const QString& chemin)
{
    // Checked before forking, so a missing file gets its own message instead of "damaged".
    if (!QFileInfo(chemin).isFile())
        throw ErreurClasseur(QStringLiteral("Le classeur %1 n'existe pas.").arg(nomDe(chemin)));
    const QByteArray cheminNatif = QFile::encodeName(chemin);
    int tube[2];
    // O_CLOEXEC keeps both pipe ends from being inherited by any program the process executes.
    if (::pipe2(tube, O_CLOEXEC) != 0)
        throw ErreurClasseur(QString::fromLocal8Bit(std::strerror(errno)));
    const pid_t fils = ::fork();
    if (fils < 0) {
        ::close(tube[0]);
        ::close(tube[1]);
        throw ErreurClasseur(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (fils == 0) {
        ::close(tube[0]);
        ::_exit(lisDansLeFils(cheminNatif.constData(), tube[1]));
    }
    ::close(tube[1]);
    bool aTemps = false;
    // The parent's write end was closed first; while it stays open, read never sees end of file.
    const QByteArray recu = recoitDuFils(tube[0], fils, aTemps);
    ::close(tube[0]);
    int etat = 0;
    // Retried on EINTR so the child is always reaped, including after a kill.
    while (::waitpid(fils, &etat, 0) < 0 && errno == EINTR) {
    }
    // A timeout, a death by signal or a crash inside FreeXL all become "damaged"; only 99, the
    // password case, has a message of its own.
    if (!aTemps || !WIFEXITED(etat))
        throw endommage(chemin);
    if (WEXITSTATUS(etat) == 99)
        throw ErreurClasseur(
            QStringLiteral("Le classeur %1 est protégé par un mot de passe.").arg(nomDe(chemin)));
    if (WEXITSTATUS(etat) != 0)
        throw endommage(chemin);
    try {
        return decode(recu);
    } catch (const std::out_of_range&) {
        throw endommage(chemin);
    }
}

} // namespace Classeurs
