/*
 * Damages a SQLite table file in ways that repeat from run to run. Before the file is opened for
 * writing, dbstat gives the leaf page numbers of the donnees table and of its key index. The
 * chosen damage then either truncates the file or overwrites whole pages with the fixed bytes from
 * dechets. Any failed ASSERT returns at once and leaves the file as changed so far.
 */
#include "support/TablesAbimees.h"

#include "main/shell/SqliteSupport.h"

#include <QFile>
#include <QList>
#include <gtest/gtest.h>

const char* nomDegat(Degat degat)
{
    switch (degat) {
    case Degat::CoupeAZero:
        return "CoupeAZero";
    case Degat::CoupeEnDeux:
        return "CoupeEnDeux";
    case Degat::PagesDuMilieu:
        return "PagesDuMilieu";
    case Degat::IndexDuMilieu:
        return "IndexDuMilieu";
    case Degat::FichesVisibles:
        return "FichesVisibles";
    case Degat::ToutEcrase:
        return "ToutEcrase";
    }
    return "";
}

// Fills the buffer with a 32-bit xorshift sequence from a fixed starting value, so calls of the
// same size give the same bytes, and a longer call begins with the bytes of a shorter one.
QByteArray dechets(qint64 taille)
{
    QByteArray octets(taille, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char& c : octets) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return octets;
}

// Numéros des pages feuilles d'un arbre du fichier (table ou index), dans l'ordre de ses clés, par
// la table virtuelle dbstat de SQLite.
namespace {

QList<qint64> pagesFeuilles(const QString& chemin, const QString& arbre)
{
    // The connection is closed on return, so each lookup is over before endommage opens the file
    // for writing.
    sqlitesupport::Connection c(chemin, sqlitesupport::OpenMode::ReadOnly);
    sqlitesupport::Statement st(
        c.handle(),
        QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path"));
    st.bind({arbre});
    QList<qint64> pages;
    while (st.step())
        pages << st.integer(0);
    return pages;
}

} // namespace

void endommage(const QString& chemin, Degat degat)
{
    // Both lookups run for every kind of damage, before any byte changes.
    const QList<qint64> pagesCle = pagesFeuilles(chemin, QStringLiteral("sqlite_autoindex_donnees_1"));
    const QList<qint64> pagesFiches = pagesFeuilles(chemin, QStringLiteral("donnees"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 taille = f.size();
    switch (degat) {
    case Degat::CoupeAZero:
        ASSERT_TRUE(f.resize(0));
        break;
    case Degat::CoupeEnDeux:
        ASSERT_TRUE(f.resize(taille / 2));
        break;
    case Degat::PagesDuMilieu: {
        // Taille des pages : octets 16 et 17 de l'en-tête, gros-boutiste.
        const QByteArray entete = f.read(100);
        // With 4096-byte pages the header holds 0x10 0x00, which gives (16 << 8) | 0 = 4096.
        const int page = (uchar(entete[16]) << 8) | uchar(entete[17]);
        ASSERT_GT(page, 0);
        const qint64 pages = taille / page;
        ASSERT_GT(pages, 10);
        // Example: a 409600-byte file with 4096-byte pages has 100 pages, so the two pages
        // starting at offset 50 × 4096 = 204800 are overwritten.
        f.seek((pages / 2) * page);
        f.write(dechets(2 * page));
        break;
    }
    case Degat::IndexDuMilieu: {
        ASSERT_GT(pagesCle.size(), 10);
        const QByteArray entete = f.read(100);
        const int page = (uchar(entete[16]) << 8) | uchar(entete[17]);
        // dbstat numbers pages from 1 and the file offset counts from page 0, hence the minus one;
        // the middle leaf of the key index is overwritten in place.
        f.seek((pagesCle[pagesCle.size() / 2] - 1) * page);
        f.write(dechets(page));
        break;
    }
    case Degat::FichesVisibles: {
        ASSERT_GT(pagesFiches.size(), 10);
        const QByteArray entete = f.read(100);
        const int page = (uchar(entete[16]) << 8) | uchar(entete[17]);
        // Overwrites the first leaf page of donnees in key order, and the file keeps its size.
        f.seek((pagesFiches.first() - 1) * page);
        f.write(dechets(page));
        break;
    }
    case Degat::ToutEcrase:
        // Writes from offset zero, header included, with as many bytes as the file holds, so the
        // size does not change.
        f.write(dechets(taille));
        break;
    }
}
