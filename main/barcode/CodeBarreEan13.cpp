/*
 * Turns a grouped gencod into an EAN-13 symbol drawn with a painter. LisChiffres picks the 13
 * digits out of the spaced text. CouleursBarres builds the 95-character module string by
 * overwriting the blank template from ModeleBarres with seven-module patterns from the four tables
 * filled at construction. DessineGencod then paints those modules and writes the digits under
 * them. The parity word and the module string live in the object, so m_motCourant must be set
 * before CodeN1 reads it. ImageGencodPour chains all of this and returns the picture as PNG bytes.
 */
#include "CodeBarreEan13.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace CodeBarre {

namespace {

// Les tables s'écrivent en 0/1 comme dans la norme, puis passent en "n"/"b".
QString enModules(const char* bits)
{
    // Any character other than '1' becomes "b", so each seven-character code gives seven modules.
    QString modules;
    for (const char* b = bits; *b != '\0'; ++b) {
        modules += *b == '1' ? QLatin1Char('n') : QLatin1Char('b');
    }
    return modules;
}

constexpr int positionsChiffres[13] = {1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17};

bool estModuleDeGarde(int i)
{
    // Module numbers are 1-based: 1–3, 46–50 and 93–95 match the "nbn", "bnbnb" and "nbn" of
    // ModeleBarres, and these bars run down to row 97 instead of 88.
    return i <= 3 || (i >= 46 && i <= 50) || i >= 93;
}

int valeur(QChar chiffre)
{
    // Only meaningful for '0'–'9'; LisChiffres rejects any other character before a digit reaches
    // here.
    return chiffre.unicode() - u'0';
}

} // namespace

CodeBarreEan13::CodeBarreEan13()
{
    RemplisTableaux();
}

QImage CodeBarreEan13::NouvelleImage()
{
    QImage image(LargeurImage, HauteurImage, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool CodeBarreEan13::EstUnGencod(const QString& code)
{
    // Both all-zero forms, compact and grouped, mean there is no code; AnalyseFiche stores
    // thirteen zeros when a gencod has no non-zero digit.
    return code != QLatin1String("0000000000000") && code != QLatin1String("0 000 000 000 000");
}

std::optional<ChiffresGencod> CodeBarreEan13::LisChiffres(const QString& codeGroupe)
{
    // The last digit sits at position 17, so a shorter text cannot hold all thirteen.
    if (codeGroupe.size() < 17) {
        return std::nullopt;
    }
    QString chiffres;
    // Positions are 1-based, hence position - 1; for "3 017 620 422 003" this keeps
    // "3017620422003" and skips the four separators.
    for (int position : positionsChiffres) {
        chiffres += codeGroupe.at(position - 1);
    }
    // An all-zero code counts as absent before the digit check, so it never throws.
    if (chiffres == QLatin1String("0000000000000")) {
        return std::nullopt;
    }
    for (QChar c : chiffres) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            throw GencodConversionError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(c));
        }
    }
    // From "3017620422003": d1 = 3, gauche "017620", droite "422003".
    return ChiffresGencod{valeur(chiffres.at(0)), chiffres.mid(1, 6), chiffres.mid(7, 6)};
}

QString CodeBarreEan13::ModeleBarres()
{
    const QString blancs(42, QLatin1Char('b'));
    // 3 + 42 + 5 + 42 + 3 = 95 modules; CodeN1 and CodeN2 each overwrite one run of 42 blanks with
    // six seven-module digits.
    return QLatin1String("nbn") + blancs + QLatin1String("bnbnb") + blancs + QLatin1String("nbn");
}

void CodeBarreEan13::RemplisTableaux()
{
    RemplisTableauA();
    RemplisTableauC();
    RemplisTableauB();
    RemplisTableauM();
}

void CodeBarreEan13::RemplisTableauA()
{
    static const char* const codes[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                          "0110001", "0101111", "0111011", "0110111", "0001011"};
    for (int i = 0; i < 10; ++i) {
        m_tableauA[i] = enModules(codes[i]);
    }
}

void CodeBarreEan13::RemplisTableauC()
{
    static const char* const codes[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                          "1001110", "1010000", "1000100", "1001000", "1110100"};
    for (int i = 0; i < 10; ++i) {
        m_tableauC[i] = enModules(codes[i]);
    }
}

void CodeBarreEan13::RemplisTableauB()
{
    static const char* const codes[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                          "0111001", "0000101", "0010001", "0001001", "0010111"};
    for (int i = 0; i < 10; ++i) {
        m_tableauB[i] = enModules(codes[i]);
    }
}

void CodeBarreEan13::RemplisTableauM()
{
    static const char* const motifs[10] = {"aaaaaa", "aababb", "aabbab", "aabbba", "abaabb",
                                           "abbaab", "abbbaa", "ababab", "ababba", "abbaba"};
    for (int i = 0; i < 10; ++i) {
        m_tableauM[i] = QLatin1String(motifs[i]);
    }
}

const QString& CodeBarreEan13::affecteMotCourant(int d1)
{
    // at() on std::array throws std::out_of_range for d1 outside 0–9.
    m_motCourant = m_tableauM.at(d1);
    return m_motCourant;
}

QString CodeBarreEan13::CouleursBarres(int d1, const QString& groupeGauche, const QString& groupeDroit)
{
    // The template is rebuilt on each call, so a reused object never keeps bars from an earlier
    // code.
    affecteMotCourant(d1);
    m_barres = ModeleBarres();
    // The two groups fill disjoint ranges, so doing the right group first changes nothing.
    CodeN2(groupeDroit);
    CodeN1(groupeGauche);
    return m_barres;
}

void CodeBarreEan13::CodeN2(const QString& groupeDroit)
{
    for (int k = 1; k <= 6; ++k) {
        // 0-based start 50 + 7(k - 1): k = 1 covers modules 51–57 and k = 6 covers 86–92, just
        // before the end guard.
        m_barres.replace(51 + 7 * (k - 1) - 1, 7, m_tableauC.at(valeur(groupeDroit.at(k - 1))));
    }
}

void CodeBarreEan13::CodeN1(const QString& groupeGauche)
{
    for (int k = 1; k <= 6; ++k) {
        const int chiffre = valeur(groupeGauche.at(k - 1));
        // Letter k of the parity word picks table A ('a') or table B (any other letter) for digit
        // k; with d1 = 0 the word is "aaaaaa", so all six come from table A.
        const QString& motif =
            m_motCourant.at(k - 1) == QLatin1Char('a') ? m_tableauA.at(chiffre) : m_tableauB.at(chiffre);
        // 0-based start 3 + 7(k - 1): k = 1 covers modules 4–10 and k = 6 covers 39–45, just
        // before the centre guard.
        m_barres.replace(4 + 7 * (k - 1) - 1, 7, motif);
    }
}

bool CodeBarreEan13::CalculeGencod(const QString& codeGroupe, QImage& image)
{
    // The painter ends with this call, so painting is complete before the caller uses the image.
    QPainter canevas(&image);
    return DessineGencod(canevas, codeGroupe);
}

bool CodeBarreEan13::DessineGencod(QPainter& canevas, const QString& codeGroupe)
{
    const std::optional<ChiffresGencod> chiffres = LisChiffres(codeGroupe);
    if (!chiffres) {
        return false;
    }
    // LisChiffres may throw above, before anything is painted.
    const QString barres = CouleursBarres(chiffres->d1, chiffres->gauche, chiffres->droite);
    // Brosse d'un canevas neuf : pleine et blanche, elle passe derrière les chiffres.
    canevas.setBrush(QBrush(Qt::white));
    InitialisePen(canevas);
    TraceLignes(canevas, barres);
    AfficheNombres(canevas, chiffres->d1, chiffres->gauche, chiffres->droite);
    return true;
}

void CodeBarreEan13::InitialisePen(QPainter& canevas)
{
    canevas.setPen(QPen(QColor(Qt::black), 2));
}

void CodeBarreEan13::TraceLignes(QPainter& canevas, const QString& barres)
{
    // Un trait de largeur 2 « en x » couvre ici les colonnes x et x + 1 : les modules sont
    // jointifs et le symbole va des colonnes 15 à 204.
    QPen crayon = canevas.pen();
    // The width comes from the pen set by InitialisePen (2), so the modules are 2 pixels wide with
    // no gaps.
    const int largeur = crayon.width();
    for (int i = 1; i <= NombreModules; ++i) {
        crayon.setColor(barres.at(i - 1) == QLatin1Char('n') ? QColor(Qt::black) : QColor(Qt::white));
        canevas.setPen(crayon);
        // Module 1 starts at column 15 and module 95 at 203, ending at 204 inside the 215-pixel
        // width.
        const int x = 15 + 2 * (i - 1);
        const int bas = estModuleDeGarde(i) ? 97 : 88;
        // A rectangle built from two QPoint corners includes both corners, so x + largeur - 1
        // spans exactly largeur columns.
        canevas.fillRect(QRect(QPoint(x, 2), QPoint(x + largeur - 1, bas)), crayon.color());
    }
}

void CodeBarreEan13::AfficheNombres(QPainter& canevas, int d1, const QString& groupeGauche,
                                    const QString& groupeDroit)
{
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(16);
    // Sans crénage (« 11 » se resserre sinon), les chiffres ont tous la même chasse : le fond
    // d'un code recouvre alors exactement les chiffres du précédent.
    police.setKerning(false);
    canevas.setFont(police);
    canevas.setPen(QColor(Qt::black));
    const QFontMetrics mesures(police);
    const auto ecris = [&](const QPoint& coin, const QString& texte) {
        const QRect cadre(coin, QSize(mesures.horizontalAdvance(texte), mesures.height()));
        // Le fond couvre aussi l'encre qui déborde de la chasse (lissage du dernier chiffre).
        const QRect encre = mesures.boundingRect(texte).translated(coin + QPoint(0, mesures.ascent()));
        // Fills with the current brush, which DessineGencod sets to white, before writing.
        canevas.fillRect(cadre.united(encre), canevas.brush());
        canevas.drawText(cadre, Qt::AlignLeft | Qt::AlignTop, texte);
    };
    // d1 stands left of the start guard; the two groups begin at 40 and 130, under the left and
    // right halves.
    ecris(QPoint(1, 90), QString::number(d1));
    ecris(QPoint(40, 90), groupeGauche);
    ecris(QPoint(130, 90), groupeDroit);
}

QByteArray ImageGencodPour(const QString& gencodDefaut, QImage& imageCodeBarre)
{
    if (!CodeBarreEan13::EstUnGencod(gencodDefaut)) {
        return {};
    }
    CodeBarreEan13 code;
    // A false result, from a code shorter than 17 characters or all zeros in its digit positions,
    // also gives empty bytes.
    if (!code.CalculeGencod(gencodDefaut, imageCodeBarre)) {
        return {};
    }
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // PNG of the whole image, blank margins included.
    imageCodeBarre.save(&tampon, "PNG");
    return octets;
}

} // namespace CodeBarre
