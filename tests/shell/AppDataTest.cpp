// Fichiers installés à côté du programme, vus depuis un dossier d'application de test.
#include "main/shell/Table.h"
#include "main/shell/TableSchemas.h"
#include "support/TestAppFolder.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so the size assertions that follow fail
// instead of reading past the end.
QByteArray contenu(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Reads a little-endian 16-bit value with no bounds check; callers assert the size before each
// read.
quint16 lis16(const QByteArray& octets, qsizetype position)
{
    return qFromLittleEndian<quint16>(octets.constData() + position);
}

quint32 lis32(const QByteArray& octets, qsizetype position)
{
    return qFromLittleEndian<quint32>(octets.constData() + position);
}

} // namespace

TEST(AppDataTest, TablesDuGmiOntTroisColonnesEtDixLignesRemplies)
{
    TestAppFolder dossier;
    const QStringList colonnes{QStringLiteral("LISTE1"), QStringLiteral("LISTE2"), QStringLiteral("LISTE3")};
    // Checks the four files sor1.dbf to sor4.dbf, opened as dBase tables; SCOPED_TRACE tags each
    // failure with its file number.
    for (int numero = 1; numero <= 4; ++numero) {
        SCOPED_TRACE(numero);
        Table table;
        table.setTableType(TableType::DBase);
        table.setTableName(dossier.path(QStringLiteral("sor/sor%1.dbf").arg(numero)));
        table.open();
        for (const QString& colonne : colonnes)
            ASSERT_TRUE(table.hasField(colonne)) << colonne.toStdString();
        // Ten rows are counted twice, once by recordCount and once by walking the cursor, so a
        // count that disagrees with the rows shows up.
        ASSERT_EQ(table.recordCount(), 10);
        int lignes = 0;
        for (table.first(); !table.eof(); table.next()) {
            ++lignes;
            for (const QString& colonne : colonnes) {
                const QString morceau = table.text(colonne);
                EXPECT_FALSE(morceau.isEmpty()) << colonne.toStdString() << " ligne " << lignes;
                // Le GMI met lui-même un blanc entre les morceaux.
                EXPECT_EQ(morceau, morceau.trimmed()) << morceau.toStdString();
            }
        }
        EXPECT_EQ(lignes, 10);
    }
}

TEST(AppDataTest, ModelesDeComptesSontVidesEtOntLaStructureDesComptes)
{
    TestAppFolder dossier;
    const TableSchema schema = TableSchemas::comptes();
    // Both template account files must match the comptes schema field for field and index for
    // index, and hold no rows.
    for (const QString& nom : {QStringLiteral("comptes.db"), QStringLiteral("comptesocas.db")}) {
        SCOPED_TRACE(nom.toStdString());
        Table table(dossier.path(QStringLiteral("courriers/") + nom));
        table.open();
        EXPECT_EQ(table.fields(), schema.fields);
        EXPECT_EQ(table.indexes(), schema.indexes);
        EXPECT_EQ(table.recordCount(), 0);
    }
}

TEST(AppDataTest, SonAppareilPhotoEstUnWavPcmAudible)
{
    TestAppFolder dossier;
    const QByteArray wav = contenu(dossier.path(QStringLiteral("params/Appareil photo 16.wav")));
    // 44 bytes is the smallest canonical WAV: 12 for the RIFF header, 24 for a 16-byte fmt chunk
    // and 8 for a data chunk header.
    ASSERT_GE(wav.size(), 44);
    ASSERT_EQ(wav.left(4), QByteArray("RIFF"));
    // The RIFF size field counts everything after itself, hence the file size minus the 4-byte tag
    // and the 4-byte size.
    EXPECT_EQ(lis32(wav, 4), quint32(wav.size() - 8));
    ASSERT_EQ(wav.mid(8, 4), QByteArray("WAVE"));

    // Parcours des morceaux : « fmt » puis « data ».
    qsizetype position = 12;
    quint16 canaux = 0;
    quint16 bits = 0;
    quint32 frequence = 0;
    QByteArray echantillons;
    while (position + 8 <= wav.size()) {
        const QByteArray nom = wav.mid(position, 4);
        const quint32 taille = lis32(wav, position + 4);
        // Each chunk is a 4-byte name and a 4-byte length, and the body must fit inside the file
        // before any field in it is read.
        ASSERT_LE(position + 8 + qsizetype(taille), wav.size()) << nom.constData();
        if (nom == "fmt ") {
            ASSERT_GE(taille, 16u);
            EXPECT_EQ(lis16(wav, position + 8), 1u); // PCM
            canaux = lis16(wav, position + 10);
            frequence = lis32(wav, position + 12);
            // Byte rate and block align are checked with 2 bytes per sample, which holds only for
            // 16-bit audio; the bits check at data confirms it.
            EXPECT_EQ(lis32(wav, position + 16), frequence * canaux * 2);
            EXPECT_EQ(lis16(wav, position + 20), canaux * 2u);
            bits = lis16(wav, position + 22);
        } else if (nom == "data") {
            ASSERT_EQ(bits, 16u) << "« fmt » doit précéder « data »";
            echantillons = wav.mid(position + 8, taille);
        }
        // A chunk body of odd length is followed by one pad byte, skipped by adding taille & 1.
        position += 8 + taille + (taille & 1);
    }
    EXPECT_EQ(canaux, 1u);
    ASSERT_GT(frequence, 0u);
    ASSERT_FALSE(echantillons.isEmpty());
    // Mono 16-bit data holds one sample per 2 bytes; for example, 8820 bytes at 22050 Hz are 4410
    // samples, or 0.2 seconds.
    const double secondes = double(echantillons.size() / 2) / frequence;
    EXPECT_GT(secondes, 0.1);
    EXPECT_LT(secondes, 1.0);
    int crete = 0;
    for (qsizetype i = 0; i + 1 < echantillons.size(); i += 2)
        crete = std::max(crete, std::abs(int(qFromLittleEndian<qint16>(echantillons.constData() + i))));
    EXPECT_GT(crete, 8000);
}

TEST(AppDataTest, CurseurEstUnFichierCurValide)
{
    TestAppFolder dossier;
    const QString chemin = dossier.path(QStringLiteral("showcur.cur"));
    const QByteArray cur = contenu(chemin);
    // Smallest valid cursor: a 6-byte header, one 16-byte directory entry and a 40-byte bitmap
    // header.
    ASSERT_GE(cur.size(), 6 + 16 + 40);
    EXPECT_EQ(lis16(cur, 0), 0u);
    ASSERT_EQ(lis16(cur, 2), 2u); // curseur, pas icône
    const int images = lis16(cur, 4);
    ASSERT_GE(images, 1);
    ASSERT_GE(cur.size(), 6 + 16 * images);
    quint32 fin = 0;
    for (int i = 0; i < images; ++i) {
        const qsizetype entree = 6 + 16 * i;
        // A width or height byte of 0 stands for 256.
        const int largeur = quint8(cur.at(entree)) == 0 ? 256 : quint8(cur.at(entree));
        const int hauteur = quint8(cur.at(entree + 1)) == 0 ? 256 : quint8(cur.at(entree + 1));
        EXPECT_LT(lis16(cur, entree + 4), largeur); // point actif dans l'image
        EXPECT_LT(lis16(cur, entree + 6), hauteur);
        const quint32 taille = lis32(cur, entree + 8);
        const quint32 debut = lis32(cur, entree + 12);
        ASSERT_GE(debut, quint32(6 + 16 * images));
        ASSERT_LE(qsizetype(debut) + taille, cur.size());
        ASSERT_GE(taille, 40u);
        EXPECT_EQ(lis32(cur, debut), 40u); // BITMAPINFOHEADER
        EXPECT_EQ(lis32(cur, debut + 4), quint32(largeur));
        EXPECT_EQ(lis32(cur, debut + 8), quint32(hauteur * 2)); // couleurs puis masque
        const quint32 bitsParPoint = lis16(cur, debut + 14);
        // Rows are padded to 32 bits: a 32-pixel row at 32 bits per pixel takes 128 bytes and its
        // 1-bit mask row takes 4. Paletted images add 4 bytes per colour, 4 << bits in all. A
        // 32×32, 32-bit image thus needs 40 + (128 + 4) × 32 = 4264 bytes.
        const quint32 ligneCouleurs = (largeur * bitsParPoint + 31) / 32 * 4;
        const quint32 ligneMasque = (largeur + 31) / 32 * 4;
        const quint32 palette = bitsParPoint <= 8 ? (4u << bitsParPoint) : 0u;
        EXPECT_EQ(taille, 40 + palette + (ligneCouleurs + ligneMasque) * hauteur);
        // The furthest image end must equal the file size, so no bytes trail the last image.
        fin = std::max(fin, debut + taille);
    }
    EXPECT_EQ(fin, quint32(cur.size()));

    // Decoding through Qt's cur reader also checks the file as a reader sees it: 32×32 with
    // transparency.
    QImageReader lecteur(chemin, "cur");
    const QImage image = lecteur.read();
    ASSERT_FALSE(image.isNull()) << lecteur.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_TRUE(image.hasAlphaChannel());
}
