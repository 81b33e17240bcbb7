/*
 * Builds a BIFF8 workbook stream in memory, then wraps it in a compound file with a single
 * "Workbook" stream. fluxClasseur first turns every sheet into cells, which fills the shared
 * string table and raises any limit error before output begins. It then writes the global records:
 * fonts, formats, XFs, BOUNDSHEETs with placeholder offsets, and the SST. The sheets follow, and
 * each BOUNDSHEET offset is patched once its sheet's position is known. fichierCompose lays the
 * stream out in 512-byte sectors with its directory, FAT and DIFAT. EnregistreXls writes the
 * result through QSaveFile.
 */
#include "main/shell/ClasseurXls.h"

#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace Classeurs {

namespace {

// Enregistrements BIFF8 employés.
enum : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodepage = 0x0042,
    kWindow1 = 0x003D,
    kDatemode = 0x0022,
    kFont = 0x0031,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundsheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtsst = 0x00FF,
    kDimensions = 0x0200,
    kColinfo = 0x007D,
    kWindow2 = 0x023E,
    kLabelsst = 0x00FD,
    kNumber = 0x0203,
};

// The SST splits its content into CONTINUE records at this size; other records are built whole.
constexpr int kDonneesMax = 8224; // taille maximale des données d'un enregistrement
// Text cells are truncated to this many characters before entering the string table.
constexpr int kTexteMax = 32767;

// Formats : 164 et suivants sont les nôtres ; 2 est le « 0.00 » intégré.
constexpr quint16 kFormatDate = 164;
constexpr quint16 kFormatDateHeure = 165;
constexpr quint16 kFormatHeure = 166;
constexpr quint16 kFormatMontant = 2;
// Index des XF de cellule, après les quinze XF de style imposés.
constexpr quint16 kXfGeneral = 15;
// These indexes must follow the order of the cell-XF loop in fluxClasseur: general, date,
// date-time, time, amount, after the 15 style XFs.
constexpr quint16 kXfDate = 16;
constexpr quint16 kXfDateHeure = 17;
constexpr quint16 kXfHeure = 18;
constexpr quint16 kXfMontant = 19;

// jourDuTableur counts days from this origin. For example, a date 45 days later gets serial 45.
const QDate kOrigine(1899, 12, 30); // jour 0 du calendrier 1900 du tableur

// Growable byte buffer. Every multi-byte value is written little-endian.
class Flux
{
public:
    void u8(quint8 v) { m_octets.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_octets.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_octets.append(b, 4);
    }
    void f64(double v)
    {
        quint64 brut;
        // memcpy copies the double's bit pattern into an integer, which is then byte-ordered like
        // any 64-bit value.
        std::memcpy(&brut, &v, sizeof brut);
        char b[8];
        qToLittleEndian(brut, b);
        m_octets.append(b, 8);
    }
    void octets(const QByteArray& b) { m_octets.append(b); }
    qsizetype taille() const { return m_octets.size(); }
    QByteArray& brut() { return m_octets; }

    // Enregistrement complet : en-tête puis données.
    void enregistrement(quint16 type, const QByteArray& donnees)
    {
        u16(type);
        // The length field is 16 bits. The SST, which can exceed one record, does not go through
        // here: it writes its header by hand and patches the length later.
        u16(quint16(donnees.size()));
        octets(donnees);
    }
    // Overwrites four bytes already written. fluxClasseur uses it to fill the BOUNDSHEET offsets
    // once each sheet's position is known.
    void patchU32(qsizetype position, quint32 v) { qToLittleEndian(v, m_octets.data() + position); }

private:
    QByteArray m_octets;
};

// Runs the filler on a fresh Flux and returns its bytes, so a record's data length is known before
// its header is written.
QByteArray donnees(const std::function<void(Flux&)>& remplis)
{
    Flux f;
    remplis(f);
    return f.brut();
}

// When true, strings are stored one byte per character; otherwise they are stored as UTF-16 units.
bool tientEnLatin1(const QString& texte)
{
    return std::all_of(texte.begin(), texte.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// In the narrow case only the low byte is kept, which is why callers first check tientEnLatin1. In
// the wide case a surrogate pair is written as two units.
void caracteres(Flux& f, QStringView texte, bool large)
{
    for (const QChar c : texte) {
        if (large)
            f.u16(c.unicode());
        else
            f.u8(quint8(c.unicode()));
    }
}

// Chaîne à un octet de longueur (noms de police et de feuille).
void chaineCourte(Flux& f, const QString& texte)
{
    // The length field is one byte, so the text is cut to 255 characters. The option byte that
    // follows is 1 for UTF-16.
    const QString t = texte.left(255);
    const bool large = !tientEnLatin1(t);
    f.u8(quint8(t.size()));
    f.u8(large ? 1 : 0);
    caracteres(f, t, large);
}

void chaineLongue(Flux& f, const QString& texte)
{
    // 16-bit character count, then the option byte; used for the number-format strings.
    const bool large = !tientEnLatin1(texte);
    f.u16(quint16(texte.size()));
    f.u8(large ? 1 : 0);
    caracteres(f, texte, large);
}

void bof(Flux& f, quint16 genre)
{
    // Callers pass 0x0005 for the workbook globals and 0x0010 for each sheet.
    f.enregistrement(kBof, donnees([genre](Flux& d) {
                         d.u16(0x0600);
                         d.u16(genre);
                         d.u16(0x0DBB);
                         d.u16(0x07CC);
                         d.u32(0);
                         d.u32(0x00000006);
                     }));
}

void xf(Flux& f, quint16 format, bool style)
{
    // style chooses the word written for the 15 style XFs versus the cell XFs that refer to them.
    f.enregistrement(kXf, donnees([&](Flux& d) {
                         d.u16(0);      // police
                         d.u16(format); // format de nombre
                         d.u16(style ? 0xFFF5 : 0x0001);
                         d.u8(0x20); // alignement bas
                         d.u8(0);
                         d.u8(0);
                         // The format-used flag is set only on cell XFs with a non-zero format, so
                         // general cells carry no format override.
                         d.u8(style || format == 0 ? 0 : 0x04); // attribut de format employé
                         d.u32(0);
                         d.u32(0);
                         d.u16(0x20C0);
                     }));
}

// Table des chaînes partagées, coupée en CONTINUE quand elle dépasse un enregistrement ; un
// CONTINUE qui reprend une chaîne commence par son octet d'options.
class TableChaines
{
public:
    // m_total counts every use, while each distinct text is stored once. For example, "a", "b",
    // "a" gives indices 0, 1, 0, with a total of 3 and 2 unique strings.
    int indice(const QString& texte)
    {
        ++m_total;
        const auto it = m_indices.constFind(texte);
        if (it != m_indices.constEnd())
            return *it;
        const int i = int(m_chaines.size());
        m_indices.insert(texte, i);
        m_chaines << texte;
        return i;
    }

    void ecris(Flux& f)
    {
        // The SST header is written with a zero length that fermeEnregistrement patches later,
        // because the content may spill into CONTINUE records.
        m_debutEnregistrement = f.taille();
        f.u16(kSst);
        f.u16(0);
        m_longueur = 0;
        // L'index des chaînes tient en un enregistrement : 128 paquets au plus.
        m_parPaquet = std::max<qsizetype>(8, (m_chaines.size() + 127) / 128);
        // The first 8 bytes hold the total number of uses and the number of unique strings.
        ajoute(
            f,
            [&] {
                f.u32(quint32(m_total));
                f.u32(quint32(m_chaines.size()));
            },
            8);
        for (int i = 0; i < m_chaines.size(); ++i) {
            const QString& s = m_chaines.at(i);
            const bool large = !tientEnLatin1(s);
            const int unite = large ? 2 : 1;
            // L'en-tête d'une chaîne et son premier caractère restent ensemble.
            if (m_longueur + 3 + unite > kDonneesMax)
                nouveauContinue(f);
            // Each bucket records the absolute stream position of its first string's header, plus
            // that header's offset from the start of the current SST or CONTINUE record.
            if (i % m_parPaquet == 0)
                m_paquets.push_back({quint32(f.taille()), quint16(f.taille() - m_debutEnregistrement)});
            ajoute(
                f,
                [&] {
                    f.u16(quint16(s.size()));
                    f.u8(large ? 1 : 0);
                },
                3);
            qsizetype fait = 0;
            while (fait < s.size()) {
                // n is the number of characters that still fit in this record. For example, at
                // length 8220 with UTF-16, (8224-8220)/2 gives 2 characters.
                qsizetype n = std::min<qsizetype>(s.size() - fait, (kDonneesMax - m_longueur) / unite);
                // Une paire de substitution ne se coupe pas.
                if (n > 0 && fait + n < s.size() && s.at(fait + n - 1).isHighSurrogate())
                    --n;
                // When nothing fits, the loop restarts with a fresh record. The repeated option
                // byte counts 1 byte toward its length.
                if (n <= 0) {
                    nouveauContinue(f);
                    ajoute(
                        f, [&] { f.u8(large ? 1 : 0); }, 1);
                    continue;
                }
                ajoute(
                    f, [&] { caracteres(f, QStringView(s).mid(fait, n), large); }, int(n * unite));
                fait += n;
            }
        }
        // Patches the length of the last SST or CONTINUE record written.
        fermeEnregistrement(f);

        const quint16 parPaquet = quint16(m_parPaquet);
        // Each bucket entry holds the position, the offset, and a reserved zero.
        f.enregistrement(kExtsst, donnees([&](Flux& d) {
                             d.u16(parPaquet);
                             for (const Paquet& p : m_paquets) {
                                 d.u32(p.position);
                                 d.u16(p.decalage);
                                 d.u16(0);
                             }
                         }));
    }

private:
    struct Paquet
    {
        quint32 position;
        quint16 decalage;
    };

    // The Flux argument is unused. The size passed must equal the bytes actually written, because
    // m_longueur alone decides the splits and the patched lengths.
    template <typename F> void ajoute(Flux&, F&& ecriture, int taille)
    {
        ecriture();
        m_longueur += taille;
    }
    void fermeEnregistrement(Flux& f)
    {
        // The length field sits 2 bytes after the record type of the record being closed.
        qToLittleEndian(quint16(m_longueur), f.brut().data() + m_debutEnregistrement + 2);
    }
    void nouveauContinue(Flux& f)
    {
        fermeEnregistrement(f);
        m_debutEnregistrement = f.taille();
        f.u16(kContinue);
        f.u16(0);
        m_longueur = 0;
    }

    QHash<QString, int> m_indices;
    QStringList m_chaines;
    qsizetype m_total = 0;
    qsizetype m_debutEnregistrement = 0;
    int m_longueur = 0;
    std::vector<Paquet> m_paquets;
    qsizetype m_parPaquet = 8;
};

// A text cell uses chaine, an index into the SST; any other cell uses nombre, displayed through
// xf.
struct CelluleEcrite
{
    quint16 ligne;
    quint16 colonne;
    quint16 xf;
    bool texte;
    int chaine;
    double nombre;
};

double jourDuTableur(const QDate& d)
{
    return double(kOrigine.daysTo(d));
}

// Les cellules d'une feuille dans l'ordre des lignes puis des colonnes ; les textes entrent dans
// la table des chaînes.
std::vector<CelluleEcrite> cellulesDe(const Feuille& feuille, TableChaines& chaines, int& colonnes)
{
    // Limits are checked here, before any byte of the workbook is produced.
    if (feuille.lignes.size() > kLignesMax)
        throw ErreurClasseur(
            QStringLiteral("La feuille « %1 » dépasse %2 lignes.").arg(feuille.nom).arg(kLignesMax));
    std::vector<CelluleEcrite> cellules;
    colonnes = 0;
    for (qsizetype l = 0; l < feuille.lignes.size(); ++l) {
        const Ligne& ligne = feuille.lignes.at(l);
        if (ligne.size() > kColonnesMax)
            throw ErreurClasseur(
                QStringLiteral("La feuille « %1 » dépasse %2 colonnes.").arg(feuille.nom).arg(kColonnesMax));
        for (qsizetype c = 0; c < ligne.size(); ++c) {
            const QVariant& v = ligne.at(c);
            // Every cell starts with the general XF. Empty variants, empty strings, invalid dates
            // or times and non-finite doubles skip the push, so they produce no record and do not
            // widen colonnes.
            CelluleEcrite e{quint16(l), quint16(c), kXfGeneral, false, 0, 0};
            switch (v.typeId()) {
            case QMetaType::UnknownType:
                continue;
            case QMetaType::QString: {
                const QString t = v.toString().left(kTexteMax);
                if (t.isEmpty())
                    continue;
                e.texte = true;
                e.chaine = chaines.indice(t);
                break;
            }
            case QMetaType::QDate:
                if (!v.toDate().isValid())
                    continue;
                e.xf = kXfDate;
                e.nombre = jourDuTableur(v.toDate());
                break;
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                if (!dt.isValid())
                    continue;
                e.xf = kXfDateHeure;
                // The time becomes a fraction of a day, so noon adds 43200000/86400000 = 0.5.
                e.nombre = jourDuTableur(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
                break;
            }
            case QMetaType::QTime:
                if (!v.toTime().isValid())
                    continue;
                e.xf = kXfHeure;
                e.nombre = v.toTime().msecsSinceStartOfDay() / 86400000.0;
                break;
            // Only Double and Float get the "0.00" amount XF. An int 3 reaches the default branch
            // and keeps the general XF.
            case QMetaType::Double:
            case QMetaType::Float:
                if (!std::isfinite(v.toDouble()))
                    continue;
                e.xf = kXfMontant;
                e.nombre = v.toDouble();
                break;
            default:
                // Bools are excluded from numbers and fall to text, written as their toString
                // form.
                if (v.canConvert<double>() && v.typeId() != QMetaType::Bool) {
                    e.nombre = v.toDouble();
                    break;
                }
                e.texte = true;
                // Empty strings are not skipped here, unlike in the QString case.
                e.chaine = chaines.indice(v.toString().left(kTexteMax));
                break;
            }
            // colonnes ends up one past the highest column that produced a cell; DIMENSIONS uses
            // it.
            colonnes = std::max(colonnes, int(c) + 1);
            cellules.push_back(e);
        }
    }
    return cellules;
}

void ecrisFeuille(Flux& f, const Feuille& feuille, const std::vector<CelluleEcrite>& cellules, int colonnes,
                  bool active)
{
    bof(f, 0x0010);
    f.enregistrement(kDimensions, donnees([&](Flux& d) {
                         d.u32(0);
                         // The last-row bound is the number of rows given, including trailing rows
                         // that have no cells.
                         d.u32(quint32(feuille.lignes.size()));
                         d.u16(0);
                         d.u16(quint16(colonnes));
                         d.u16(0);
                     }));
    for (qsizetype c = 0; c < feuille.largeurs.size() && c < kColonnesMax; ++c) {
        if (feuille.largeurs.at(c) <= 0)
            continue;
        f.enregistrement(kColinfo, donnees([&](Flux& d) {
                             d.u16(quint16(c));
                             d.u16(quint16(c));
                             // Widths are in 1/256 of a character and capped at 255 characters, so
                             // 20 becomes 5120. Widths of zero or less are skipped.
                             d.u16(quint16(std::min(feuille.largeurs.at(c), 255) * 256));
                             d.u16(kXfGeneral);
                             d.u16(0);
                             d.u16(0);
                         }));
    }
    for (const CelluleEcrite& e : cellules) {
        if (e.texte) {
            // LABELSST carries 10 data bytes: row, column and XF (6 bytes) plus the 4-byte string
            // index.
            f.u16(kLabelsst);
            f.u16(10);
            f.u16(e.ligne);
            f.u16(e.colonne);
            f.u16(e.xf);
            f.u32(quint32(e.chaine));
        } else {
            // NUMBER carries 14 data bytes: the same 6 bytes plus the 8-byte double.
            f.u16(kNumber);
            f.u16(14);
            f.u16(e.ligne);
            f.u16(e.colonne);
            f.u16(e.xf);
            f.f64(e.nombre);
        }
    }
    f.enregistrement(kWindow2, donnees([&](Flux& d) {
                         // Only the first sheet, the one that opens, gets the active option word.
                         d.u16(active ? 0x06B6 : 0x00B6);
                         d.u16(0);
                         d.u16(0);
                         d.u32(0x40);
                         d.u16(0);
                         d.u16(0);
                         d.u32(0);
                     }));
    f.enregistrement(kEof, {});
}

QByteArray fluxClasseur(const Classeur& classeur)
{
    QList<Feuille> feuilles = classeur.feuilles;
    // A workbook with no sheets still gets one empty sheet named Feuil1.
    if (feuilles.isEmpty())
        feuilles << Feuille{QStringLiteral("Feuil1"), {}};
    TableChaines chaines;
    std::vector<std::vector<CelluleEcrite>> cellules;
    std::vector<int> colonnes(size_t(feuilles.size()));
    // Every sheet is converted before writing, so the SST is complete when written and a limit
    // error leaves no partial output.
    for (qsizetype i = 0; i < feuilles.size(); ++i)
        cellules.push_back(cellulesDe(feuilles.at(i), chaines, colonnes[size_t(i)]));

    Flux f;
    bof(f, 0x0005);
    f.enregistrement(kCodepage, donnees([](Flux& d) { d.u16(0x04B0); }));
    f.enregistrement(kWindow1, donnees([](Flux& d) {
                         for (quint16 v : {0, 0, 0x3000, 0x1E00, 0x0038, 0, 0, 1, 0x0258})
                             d.u16(v);
                     }));
    f.enregistrement(kDatemode, donnees([](Flux& d) { d.u16(0); }));
    // Quatre polices : l'index 4 n'existe pas dans ce format, la cinquième serait la 5.
    for (int i = 0; i < 4; ++i)
        f.enregistrement(kFont, donnees([](Flux& d) {
                             d.u16(200); // 10 points, en vingtièmes
                             d.u16(0);
                             d.u16(0x7FFF);
                             d.u16(400);
                             d.u16(0);
                             d.u8(0);
                             d.u8(0);
                             d.u8(0);
                             d.u8(0);
                             chaineCourte(d, QStringLiteral("Arial"));
                         }));
    const std::pair<quint16, QString> formats[] = {
        {kFormatDate, QStringLiteral("DD/MM/YYYY")},
        {kFormatDateHeure, QStringLiteral("DD/MM/YYYY HH:MM:SS")},
        {kFormatHeure, QStringLiteral("HH:MM:SS")},
    };
    // Declares the custom formats 164 to 166 that the date, date-time and time XFs refer to.
    for (const auto& [numero, texte] : formats)
        f.enregistrement(kFormat, donnees([&](Flux& d) {
                             d.u16(numero);
                             chaineLongue(d, texte);
                         }));
    // 15 style XFs come first, then 5 cell XFs, in the order the kXf* indexes assume.
    for (int i = 0; i < 15; ++i)
        xf(f, 0, true);
    for (quint16 format : {quint16(0), kFormatDate, kFormatDateHeure, kFormatHeure, kFormatMontant})
        xf(f, format, false);
    f.enregistrement(kStyle, donnees([](Flux& d) {
                         d.u16(0x8000);
                         d.u8(0);
                         d.u8(0xFF);
                     }));
    std::vector<qsizetype> positionsFeuilles;
    for (const Feuille& feuille : feuilles) {
        // An unnamed sheet is called Feuil<n> after its position. Other names are cut to 31
        // characters.
        const QString nom = feuille.nom.isEmpty()
                                ? QStringLiteral("Feuil%1").arg(positionsFeuilles.size() + 1)
                                : feuille.nom.left(31);
        // The +4 skips the record header, so the patch lands on the offset field.
        positionsFeuilles.push_back(f.taille() + 4);
        f.enregistrement(kBoundsheet, donnees([&](Flux& d) {
                             d.u32(0); // position de la feuille, posée quand elle est écrite
                             d.u16(0);
                             chaineCourte(d, nom);
                         }));
    }
    // The SST follows the BOUNDSHEETs, and EOF then closes the globals.
    chaines.ecris(f);
    f.enregistrement(kEof, {});

    for (qsizetype i = 0; i < feuilles.size(); ++i) {
        // Each sheet's offset is the stream size just before its BOF.
        f.patchU32(positionsFeuilles[size_t(i)], quint32(f.taille()));
        ecrisFeuille(f, feuilles.at(i), cellules[size_t(i)], colonnes[size_t(i)], i == 0);
    }
    return f.brut();
}

// Fichier composé version 3, secteurs de 512 octets : le flux, le répertoire, la FAT et, pour
// un gros flux, les secteurs DIFAT. Un flux de moins de 4 096 octets irait dans le mini-flux :
// il est complété par des zéros pour rester dans les secteurs ordinaires.
constexpr quint32 kFinDeChaine = 0xFFFFFFFE;
constexpr quint32 kLibre = 0xFFFFFFFF;
constexpr quint32 kSecteurFat = 0xFFFFFFFD;
constexpr quint32 kSecteurDifat = 0xFFFFFFFC;
constexpr int kSecteur = 512;
constexpr int kDifatEnTete = 109;

void entreeRepertoire(Flux& f, const QString& nom, quint8 genre, quint32 enfant, quint32 debut,
                      quint32 taille)
{
    const qsizetype depart = f.taille();
    for (const QChar c : nom)
        f.u16(c.unicode());
    f.brut().append(64 - nom.size() * 2, '\0');
    f.u16(nom.isEmpty() ? 0 : quint16((nom.size() + 1) * 2));
    f.u8(genre);
    f.u8(1); // noir
    f.u32(kLibre);
    f.u32(kLibre);
    f.u32(enfant);
    f.brut().append(16 + 4 + 8 + 8, '\0');
    f.u32(debut);
    f.u32(taille);
    f.u32(0);
    Q_ASSERT(f.taille() - depart == 128);
}

// Layout after the 512-byte header: stream sectors from 0, then one directory sector, then the FAT
// sectors, then any DIFAT sectors.
QByteArray fichierCompose(QByteArray flux)
{
    if (flux.size() < 4096)
        flux.append(4096 - flux.size(), '\0');
    // taille is taken after padding, so the Workbook entry's size includes the added zeros.
    const quint32 taille = quint32(flux.size());
    flux.append((kSecteur - flux.size() % kSecteur) % kSecteur, '\0');
    const quint32 secteursFlux = quint32(flux.size() / kSecteur);

    quint32 secteursFat = 1;
    quint32 secteursDifat = 0;
    // Each FAT sector maps 128 sectors, and its count must cover the stream, the directory, the
    // FAT itself and the DIFAT. The header holds 109 FAT positions, and each DIFAT sector holds
    // 127 more. For example, 8 stream sectors give a total of 10, which needs one FAT sector.
    for (;;) {
        secteursDifat = secteursFat > kDifatEnTete ? (secteursFat - kDifatEnTete + 126) / 127 : 0;
        const quint32 total = secteursFlux + 1 + secteursFat + secteursDifat;
        if (secteursFat * 128 >= total)
            break;
        ++secteursFat;
    }
    const quint32 repertoire = secteursFlux;
    const quint32 premiereFat = repertoire + 1;
    const quint32 premiereDifat = premiereFat + secteursFat;

    Flux f;
    f.brut().reserve(qsizetype(premiereDifat + secteursDifat + 1) * kSecteur);
    f.octets(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    f.brut().append(16, '\0');
    f.u16(0x003E);
    f.u16(0x0003);
    f.u16(0xFFFE);
    f.u16(0x0009);
    f.u16(0x0006);
    f.brut().append(6, '\0');
    f.u32(0);
    f.u32(secteursFat);
    f.u32(repertoire);
    f.u32(0);
    // The mini-stream cutoff, matching the 4096-byte padding above.
    f.u32(0x1000);
    f.u32(kFinDeChaine);
    f.u32(0);
    f.u32(secteursDifat ? premiereDifat : kFinDeChaine);
    f.u32(secteursDifat);
    // The first 109 FAT sector numbers are stored in the header itself.
    for (quint32 i = 0; i < kDifatEnTete; ++i)
        f.u32(i < secteursFat ? premiereFat + i : kLibre);

    f.octets(flux);
    // The root has child 1, the Workbook entry, and no mini-stream. Two empty entries fill out the
    // 512-byte directory sector.
    entreeRepertoire(f, QStringLiteral("Root Entry"), 5, 1, kFinDeChaine, 0);
    entreeRepertoire(f, QStringLiteral("Workbook"), 2, kLibre, 0, taille);
    entreeRepertoire(f, QString(), 0, kLibre, 0, 0);
    entreeRepertoire(f, QString(), 0, kLibre, 0, 0);

    // Stream sectors chain to the next one, and the last ends the chain, as does the single
    // directory sector. For example, with 8 stream sectors, entries 0 to 6 point to 1 to 7,
    // entries 7 and 8 end their chains, entry 9 marks the FAT, and the rest are free.
    for (quint32 s = 0; s < secteursFat * 128; ++s) {
        if (s + 1 < secteursFlux)
            f.u32(s + 1);
        else if (s + 1 == secteursFlux || s == repertoire)
            f.u32(kFinDeChaine);
        else if (s >= premiereFat && s < premiereDifat)
            f.u32(kSecteurFat);
        else if (s >= premiereDifat && s < premiereDifat + secteursDifat)
            f.u32(kSecteurDifat);
        else
            f.u32(kLibre);
    }
    for (quint32 d = 0; d < secteursDifat; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 n = kDifatEnTete + d * 127 + i;
            f.u32(n < secteursFat ? premiereFat + n : kLibre);
        }
        // The last field of each DIFAT sector links to the next one, or ends the chain.
        f.u32(d + 1 < secteursDifat ? premiereDifat + d + 1 : kFinDeChaine);
    }
    return f.brut();
}

} // namespace

QByteArray EcritXls(const Classeur& classeur)
{
    return fichierCompose(fluxClasseur(classeur));
}

void EnregistreXls(const Classeur& classeur, const QString& chemin)
{
    const QByteArray octets = EcritXls(classeur);
    // QSaveFile writes to a temporary file and replaces chemin only on commit. Any failed step
    // throws with the file's error string.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
        throw ErreurClasseur(
            QStringLiteral("Impossible d'écrire %1 : %2").arg(chemin, fichier.errorString()));
}

} // namespace Classeurs
