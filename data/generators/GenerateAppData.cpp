// Fabrique, à la construction, les fichiers installés à côté du programme : tables de
// morceaux de phrases du GMI, modèles vides des tables de comptes, bruit d'appareil photo
// curseur et classeurs vides des remboursements. Rien n'est téléchargé : tout vient des sources texte et du
// calcul ci-dessous.
//
//   GenerateAppData sor <morceaux.txt> <table.dbf>
//   GenerateAppData comptes <table.db>
//   GenerateAppData son <fichier.wav>
//   GenerateAppData curseur <fichier.cur>
//   GenerateAppData classeur <archives.xls>
#include "main/refunds/ExportRembours.h"
#include "main/shell/ClasseurXls.h"
#include "main/shell/Table.h"
#include "main/shell/TableSchemas.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Each GMI source file must hold exactly this many records.
constexpr int LignesParTable = 10;
// Longest piece accepted; it is also the width of each string column in the dBase table.
constexpr int TailleMorceau = 120;

// Every failure becomes a std::runtime_error. main() catches it, prints it and deletes the target.
[[noreturn]] void echec(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

void prepareDossier(const QString& cible)
{
    if (!QDir().mkpath(QFileInfo(cible).absolutePath()))
        echec(QStringLiteral("Dossier impossible à créer pour ") + cible);
}

void ecrisFichier(const QString& cible, const QByteArray& octets)
{
    prepareDossier(cible);
    QSaveFile fichier(cible);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failure
    // leaves no half-written file behind.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
        echec(QStringLiteral("Écriture impossible : ") + cible);
}

// --- Tables du GMI ---

// Une ligne par enregistrement, les trois morceaux séparés par « | ».
QList<QStringList> lisMorceaux(const QString& source)
{
    QFile fichier(source);
    if (!fichier.open(QIODevice::ReadOnly))
        echec(QStringLiteral("Lecture impossible : ") + source);
    QList<QStringList> lignes;
    // Sources with CR LF endings still work, because trimming each piece drops the trailing CR.
    const QStringList texte =
        QString::fromUtf8(fichier.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& ligne : texte) {
        if (ligne.trimmed().isEmpty())
            continue;
        QStringList morceaux = ligne.split(QLatin1Char('|'));
        // A line with more or fewer than two "|" stops the build rather than shifting columns.
        if (morceaux.size() != 3)
            echec(QStringLiteral("Trois morceaux attendus par ligne dans ") + source);
        for (QString& morceau : morceaux) {
            // Le GMI ajoute lui-même un blanc entre les morceaux.
            morceau = morceau.trimmed();
            if (morceau.isEmpty() || morceau.size() > TailleMorceau)
                echec(QStringLiteral("Morceau vide ou trop long dans ") + source);
        }
        lignes.append(morceaux);
    }
    // Blank lines are skipped before counting, so only real records count toward the ten.
    if (lignes.size() != LignesParTable)
        echec(QStringLiteral("Dix lignes attendues dans ") + source);
    return lignes;
}

void ecrisTableSor(const QString& source, const QString& cible)
{
    const QList<QStringList> lignes = lisMorceaux(source);
    // The dBase table gets three string columns, LISTE1 to LISTE3, each TailleMorceau characters
    // wide, filled one piece per column in the order of the source lines.
    const QStringList colonnes{QStringLiteral("LISTE1"), QStringLiteral("LISTE2"), QStringLiteral("LISTE3")};
    QList<FieldDef> champs;
    for (const QString& colonne : colonnes)
        champs.append(FieldDef{colonne, FieldType::String, TailleMorceau});

    prepareDossier(cible);
    Table table;
    table.setTableType(TableType::DBase);
    table.setTableName(cible);
    table.createTable(champs, {});
    table.open();
    for (const QStringList& ligne : lignes) {
        // append() starts a record, setValue() fills it and post() stores it, once for each line.
        table.append();
        for (int i = 0; i < colonnes.size(); ++i)
            table.setValue(colonnes.at(i), ligne.at(i));
        table.post();
    }
    table.close();
}

void ecrisModeleComptes(const QString& cible)
{
    const TableSchema schema = TableSchemas::comptes();
    prepareDossier(cible);
    Table table;
    table.setTableType(TableType::Paradox);
    table.setTableName(cible);
    // Only the structure and indexes are created, so the model table holds no records.
    table.createTable(schema.fields, schema.indexes);
}

// --- Petits écrivains binaires little-endian ---

void ajoute16(QByteArray& octets, quint16 valeur)
{
    char tampon[2];
    // Values are written least significant byte first whatever the host's byte order, as the WAV
    // and CUR formats need.
    qToLittleEndian(valeur, tampon);
    octets.append(tampon, 2);
}

void ajoute32(QByteArray& octets, quint32 valeur)
{
    char tampon[4];
    qToLittleEndian(valeur, tampon);
    octets.append(tampon, 4);
}

// --- Bruit d'appareil photo ---

// Générateur pseudo-aléatoire à graine fixe : le fichier produit est toujours le même.
class Bruit
{
public:
    double suivant()
    {
        // Three shift-and-xor steps on a nonzero 32-bit state; the fixed seed makes every run
        // produce the same sequence.
        m_etat ^= m_etat << 13;
        m_etat ^= m_etat >> 17;
        m_etat ^= m_etat << 5;
        // Dividing by 2^31 and subtracting 1 maps the state, which runs from 0 to 2^32 - 1, to a
        // value from -1 up to just under 1.
        return static_cast<double>(m_etat) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_etat = 0x2545F491u;
};

// Deux déclics (ouverture puis retour de l'obturateur) : souffle filtré à décroissance
// rapide, sur un bref coup sourd.
QByteArray sonAppareilPhoto()
{
    constexpr int Frequence = 44100;
    constexpr double Duree = 0.25;
    constexpr double Pi = 3.14159265358979323846;
    // 0.25 s at 44100 samples per second gives 11025 mono samples, which is 22050 bytes of data.
    const int total = static_cast<int>(Frequence * Duree);

    struct Declic
    {
        double debut;
        double force;
    };
    // The two clicks start 5 ms and 115 ms in, and the second has three quarters of the first's
    // strength.
    const std::array<Declic, 2> declics{{{0.005, 1.0}, {0.115, 0.75}}};

    std::vector<double> signal(static_cast<std::size_t>(total), 0.0);
    // One generator serves both clicks, so the second click continues the first one's sequence
    // instead of repeating it.
    Bruit bruit;
    for (const Declic& declic : declics) {
        double passeBas = 0.0;
        double precedent = 0.0;
        // Truncation puts the starts at samples 220 and 5071, and each click adds to the signal
        // from there to the end.
        const int premier = static_cast<int>(declic.debut * Frequence);
        for (int i = premier; i < total; ++i) {
            const double t = static_cast<double>(i - premier) / Frequence;
            const double blanc = bruit.suivant();
            // Passe-bande grossier : un passe-bas suivi d'une différence.
            passeBas += 0.45 * (blanc - passeBas);
            const double aigu = passeBas - 0.6 * precedent;
            precedent = passeBas;
            // The crack fades with a 6 ms time constant and the 170 Hz thump with 18 ms, so both
            // are nearly gone well before the next click.
            const double claquement = aigu * std::exp(-t / 0.006);
            const double sourd = 0.5 * std::sin(2.0 * Pi * 170.0 * t) * std::exp(-t / 0.018);
            signal[static_cast<std::size_t>(i)] += declic.force * (claquement + sourd);
        }
    }

    double crete = 0.0;
    for (double valeur : signal)
        crete = std::max(crete, std::abs(valeur));
    // The loudest sample is scaled to 80 % of full scale, about 26214. An all-zero signal gets a
    // gain of 0 instead of a division by zero.
    const double gain = crete > 0.0 ? 0.8 * 32767.0 / crete : 0.0;

    QByteArray donnees;
    for (double valeur : signal)
        ajoute16(donnees, static_cast<quint16>(static_cast<qint16>(std::lround(valeur * gain))));

    QByteArray wav;
    wav.append("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4 bytes), the fmt chunk header (8)
    // and body (16), the data chunk header (8) and the samples.
    ajoute32(wav, static_cast<quint32>(4 + 8 + 16 + 8 + donnees.size()));
    wav.append("WAVE", 4);
    wav.append("fmt ", 4);
    ajoute32(wav, 16);
    ajoute16(wav, 1); // PCM
    ajoute16(wav, 1); // mono
    ajoute32(wav, Frequence);
    // The byte rate is samples per second times 2 bytes per mono 16-bit sample. The next two
    // fields are a block size of 2 and 16 bits per sample.
    ajoute32(wav, Frequence * 2);
    ajoute16(wav, 2);
    ajoute16(wav, 16);
    wav.append("data", 4);
    ajoute32(wav, static_cast<quint32>(donnees.size()));
    wav.append(donnees);
    return wav;
}

// --- Curseur ---

// Flèche avec un sablier : le curseur sert pendant les chargements.
// X noir, o blanc, espace transparent.
// clang-format off
constexpr std::array<const char*, 20> Fleche{
    "X",
    "XX",
    "XoX",
    "XooX",
    "XoooX",
    "XooooX",
    "XoooooX",
    "XooooooX",
    "XoooooooX",
    "XooooooooX",
    "XoooooooooX",
    "XooooooXXXXX",
    "XoooXooX",
    "XooX XooX",
    "XoX  XooX",
    "XX    XooX",
    "X     XooX",
    "       XooX",
    "       XooX",
    "        XX",
};

constexpr std::array<const char*, 13> Sablier{
    "XXXXXXXXXXXXX",
    " XoooooooooX",
    " XoXXXXXXXoX",
    "  XoXXXXXoX",
    "   XoXXXoX",
    "    XoXoX",
    "     XoX",
    "    XoXoX",
    "   XoooooX",
    "  XoooXoooX",
    " XoooXXXoooX",
    " XoXXXXXXXoX",
    "XXXXXXXXXXXXX",
};
// clang-format on

QByteArray curseur()
{
    constexpr int Cote = 32;
    // The grid starts fully transparent, and each drawn motif overwrites cells with its own
    // characters, spaces included.
    std::array<std::array<char, Cote>, Cote> grille{};
    for (auto& ligne : grille)
        ligne.fill(' ');
    // Each row is drawn up to its own terminating zero, so the rows of a motif may differ in
    // length.
    const auto dessine = [&grille](const auto& motif, int haut, int gauche) {
        for (std::size_t y = 0; y < motif.size(); ++y)
            for (int x = 0; motif[y][x] != '\0'; ++x)
                grille[static_cast<std::size_t>(haut) + y][static_cast<std::size_t>(gauche + x)] =
                    motif[y][x];
    };
    dessine(Fleche, 0, 0);
    // The hourglass fills rows 18 to 30 and columns 17 to 29; in the rows it shares with the
    // arrow, the arrow stops at column 10, so the two never overlap.
    dessine(Sablier, 18, 17);

    constexpr int TailleEntete = 40;
    constexpr int TailleCouleurs = Cote * Cote * 4;
    constexpr int TailleMasque = Cote * Cote / 8;
    // 4096 bytes of colour and a 128-byte mask after the 40-byte header make an image of 4264
    // bytes.
    constexpr int TailleImage = TailleEntete + TailleCouleurs + TailleMasque;

    QByteArray cur;
    // ICONDIR : réservé, type 2 (curseur), une image.
    ajoute16(cur, 0);
    ajoute16(cur, 2);
    ajoute16(cur, 1);
    // ICONDIRENTRY : la pointe de la flèche est le point actif.
    cur.append(char(Cote));
    cur.append(char(Cote));
    cur.append(char(0));
    cur.append(char(0));
    // In a cursor entry these two words are the hot spot's x and y, here the top-left pixel.
    ajoute16(cur, 0);
    ajoute16(cur, 0);
    ajoute32(cur, TailleImage);
    // The image starts after the 6-byte directory and its single 16-byte entry, at offset 22.
    ajoute32(cur, 6 + 16);
    // BITMAPINFOHEADER : hauteur doublée (couleurs puis masque), 32 bits par point.
    ajoute32(cur, TailleEntete);
    ajoute32(cur, Cote);
    ajoute32(cur, Cote * 2);
    ajoute16(cur, 1);
    ajoute16(cur, 32);
    // No compression; the image size follows, then resolution and palette fields left at zero.
    ajoute32(cur, 0);
    ajoute32(cur, TailleCouleurs + TailleMasque);
    ajoute32(cur, 0);
    ajoute32(cur, 0);
    ajoute32(cur, 0);
    ajoute32(cur, 0);
    // Lignes de bas en haut, points en BGRA.
    for (int y = Cote - 1; y >= 0; --y)
        for (int x = 0; x < Cote; ++x) {
            const char point = grille[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Read little-endian, 0xFF000000 is opaque black and 0xFFFFFFFF is opaque white in
            // BGRA, while 0 is fully transparent.
            ajoute32(cur, point == 'X' ? 0xFF000000u : point == 'o' ? 0xFFFFFFFFu : 0u);
        }
    // Masque ET : 1 laisse voir l'écran.
    for (int y = Cote - 1; y >= 0; --y)
        for (int octet = 0; octet < Cote / 8; ++octet) {
            // Each mask row takes 4 bytes for 32 points, with the leftmost point in the highest
            // bit; transparent points set their bit.
            unsigned bits = 0;
            for (int b = 0; b < 8; ++b)
                if (grille[static_cast<std::size_t>(y)][static_cast<std::size_t>(octet * 8 + b)] == ' ')
                    bits |= 0x80u >> b;
            cur.append(char(bits));
        }
    return cur;
}

} // namespace

// Dispatches on the first argument. The target is always the last argument, and the argument count
// must match the mode exactly.
int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString mode = arguments.value(0);
    // With no arguments, value(-1) gives an empty string, so the usage text is printed.
    const QString cible = arguments.value(arguments.size() - 1);
    try {
        if (mode == QLatin1String("sor") && arguments.size() == 3)
            ecrisTableSor(arguments.at(1), cible);
        else if (mode == QLatin1String("comptes") && arguments.size() == 2)
            ecrisModeleComptes(cible);
        else if (mode == QLatin1String("son") && arguments.size() == 2)
            ecrisFichier(cible, sonAppareilPhoto());
        else if (mode == QLatin1String("curseur") && arguments.size() == 2)
            ecrisFichier(cible, curseur());
        else if (mode == QLatin1String("classeur") && arguments.size() == 2) {
            QDir().mkpath(QFileInfo(cible).absolutePath());
            Classeurs::EnregistreXls(Remboursements::ModeleClasseur(), cible);
        } else {
            std::fputs("usage : GenerateAppData sor|comptes|son|curseur|classeur [source] cible\n", stderr);
            // Exit code 2 marks bad usage, 1 a failed generation and 0 success.
            return 2;
        }
    } catch (const std::exception& erreur) {
        std::fprintf(stderr, "%s\n", erreur.what());
        // Removing the target after any failure means the build never finds a stale or partial
        // output file.
        QFile::remove(cible);
        return 1;
    }
    return 0;
}
