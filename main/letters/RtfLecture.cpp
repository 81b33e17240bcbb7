#include "PageDeCode.h"
#include "Rtf.h"
#include "RtfCommun.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

namespace Courriers {

using namespace rtf;

namespace {

// Where the characters and words of the current group go. It is saved and restored with the group,
// so closing a table's group returns to the text.
enum class Destination {
    Texte,
    Polices,
    Couleurs,
    Puce,
    TexteDePuce,
    Listes,
    TexteDeNiveau,
    Remplacements,
    Ignoree
};

// Character formatting of a group. The equality test lets formatCourant reuse a format it has
// already built.
struct EtatCaracteres
{
    int police = -1;
    int demiPoints = 24; // 12 points quand le document ne dit rien (\fs24)
    bool gras = false;
    bool italique = false;
    bool souligne = false;
    bool cache = false;
    // Index into m_couleurs. 0, the automatic colour, sets no foreground.
    int couleur = 0;

    bool operator==(const EtatCaracteres&) const = default;
};

struct EtatGroupe
{
    Destination destination = Destination::Texte;
    EtatCaracteres car;
    int uc = 1;
};

// Paragraph properties. They sit outside the group stack: they persist across groups until \pard
// resets them, and are applied at each paragraph end. Measurements are in twips and are divided by
// 20 in formatDeParagraphe.
struct EtatParagraphe
{
    Qt::Alignment alignement = Qt::AlignLeft;
    int retraitPremiereLigne = 0;
    int retraitGauche = 0;
    int retraitDroit = 0;
    int espaceAvant = 0;
    int espaceApres = 0;
    int interligne = 0; // \sl : 0 simple, > 0 au moins, < 0 exactement ; en 240es avec \slmult1
    bool interligneMultiple = false;
    // Liste de la table des listes (\lsN, niveau \ilvlN), sinon liste à l'ancienne (\pn).
    int ls = 0;
    int niveau = 0;
    bool pn = false;
    bool pnPuce = false;
    // Qt list indent for \pn, from 1 to 9.
    int pnNiveau = 1;
    QTextListFormat::Style pnNumero = QTextListFormat::ListDecimal;
    QString pnAvant;
    QString pnApres;
};

// Forme d'un élément de liste : le style, le niveau (retrait de la liste, de 1 à 9) et, pour
// une liste numérotée, le texte avant et après le numéro.
struct FormeListe
{
    // The defaults are a level-1 disc with no prefix and a "." suffix, like Qt's unset numbering.
    // appliqueParagraphe therefore sets a prefix or suffix only when it differs.
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int niveau = 1;
    QString avant;
    QString apres = QStringLiteral(".");

    bool operator==(const FormeListe&) const = default;
};

// Un niveau de la table des listes : sa numérotation (\levelnfc) et son texte (\leveltext :
// longueur, puis le texte où les octets 0 à 8 tiennent la place des numéros).
struct NiveauListe
{
    // Stays 23 until \levelnfc says otherwise, and formeDuNiveau reads 23 as a bullet.
    int numerotation = 23;
    // Raw \leveltext content, including its leading length character; caractere caps it at 64.
    QString texte;
};

// Maps the first character of a bullet to a style. The letter o and the circle characters give a
// circle, the square ones a square, anything else a disc.
QTextListFormat::Style styleDePuce(QChar c)
{
    switch (c.unicode()) {
    case u'o':
    case kCercle:
    case 0x25CB:
        return QTextListFormat::ListCircle;
    case kCarre:
    case 0x25A0:
    case 0x00A7: // carré de Wingdings
    case 0xF0A7:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

// Forme d'un niveau de la table des listes ; rien pour un niveau sans numéro ni puce.
std::optional<FormeListe> formeDuNiveau(const NiveauListe& niveau, int indice)
{
    FormeListe forme;
    forme.niveau = indice + 1;
    // The first character gives the length of the text that follows it. Characters beyond that
    // length, such as a trailing ";", are left out.
    const QString texte = niveau.texte.mid(1, niveau.texte.isEmpty() ? 0 : niveau.texte.front().unicode());
    // Characters 0 to 8 stand for the level numbers.
    const auto estNumero = [](QChar c) { return c.unicode() < 9; };
    const qsizetype premier = std::find_if(texte.begin(), texte.end(), estNumero) - texte.begin();
    // Code 255 gives no form, so formeListe returns nothing and the paragraph is left out of any
    // list.
    if (niveau.numerotation == 255) {
        return std::nullopt;
    }
    // Read as a bullet when the code is 23 or when the text has no placeholder. The bullet is the
    // first character of the text, or a disc when the text is empty.
    if (niveau.numerotation == 23 || premier >= texte.size()) {
        forme.style = styleDePuce(texte.isEmpty() ? QChar(kDisque) : texte.front());
        return forme;
    }
    switch (niveau.numerotation) {
    case 1:
        forme.style = QTextListFormat::ListUpperRoman;
        break;
    case 2:
        forme.style = QTextListFormat::ListLowerRoman;
        break;
    case 3:
        forme.style = QTextListFormat::ListUpperAlpha;
        break;
    case 4:
        forme.style = QTextListFormat::ListLowerAlpha;
        break;
    // Any other code, 0 included, is decimal.
    default:
        forme.style = QTextListFormat::ListDecimal;
        break;
    }
    // Qt ne montre que le numéro du niveau : on garde ce qui l'entoure, "1.1." devient "1.".
    const qsizetype dernier = std::find_if(texte.rbegin(), texte.rend(), estNumero).base() - texte.begin();
    // Example: the bytes 02 00 2E give the text [0x00, '.']. premier is 0 and dernier is 1, so
    // avant is "" and apres is ".".
    forme.avant = texte.left(premier);
    forme.apres = texte.mid(dernier);
    return forme;
}

// Formats de caractères gardés pour resservir ; un document en a d'ordinaire bien moins.
constexpr qsizetype kFormatsRetenus = 32;

// Taille des morceaux d'une liste à puces lue (voir appliqueParagraphe).
constexpr int kElementsParMorceau = 64;

// Au-delà, les groupes sont comptés sans garder d'état : un fichier malveillant ne fait pas
// grossir la pile sans fin.
constexpr qsizetype kProfondeurMax = 512;

// Retraits et espacements bornés à la taille d'une grande page (22 pouces, en twips) : un
// fichier abîmé ne fait pas calculer une mise en page démesurée.
int mesure(int twips)
{
    // 22 inches times 1440 twips gives 31680. Example: \li99999 becomes 31680.
    return std::clamp(twips, -31680, 31680);
}

bool estLettre(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool estChiffre(char c)
{
    return c >= '0' && c <= '9';
}

bool estTexteBrut(char c)
{
    // Bytes that can belong to a run of plain text. CR and LF end a run because the main loop
    // skips them.
    return c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n';
}

// Les caractères de commande du fichier, sauf la tabulation, ne vont pas dans le texte.
bool estDuTexte(char16_t u)
{
    return u >= 0x20 || u == u'\t';
}

int valeurHex(char c)
{
    if (estChiffre(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Not a hex digit, so the caller stops. \' with fewer than two digits then yields nothing.
    return -1;
}

// Mots de contrôle du texte du document, reconnus d'une seule recherche dans une table triée :
// chaque suite de texte en porte plusieurs.
enum class Mot {
    Inconnu,
    Pn,
    ListTable,
    ListOverrideTable,
    DestinationIgnoree,
    FontTbl,
    ColorTbl,
    Par,
    Line,
    Tab,
    Unicode,
    AnsiCpg,
    Deff,
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Fi,
    Li,
    Ri,
    Sb,
    Sa,
    Sl,
    SlMult,
    Cell,
    Row,
    Ls,
    Ilvl,
    Plain,
    F,
    Fs,
    B,
    I,
    V,
    Souligne,
    UlNone,
    Cf,
    EmDash,
    EnDash,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote
};

// The table is built and sorted once, on the first call, and each lookup is a binary search.
// Several words share one Mot: page and sect end a paragraph like par, and u and uc both go to
// unicode().
Mot motDuTexte(std::string_view mot)
{
    using Entree = std::pair<std::string_view, Mot>;
    static const auto table = [] {
        constexpr Mot ignoree = Mot::DestinationIgnoree;
        std::array entrees{Entree{"stylesheet", ignoree},
                           Entree{"info", ignoree},
                           Entree{"pict", ignoree},
                           Entree{"header", ignoree},
                           Entree{"footer", ignoree},
                           Entree{"headerl", ignoree},
                           Entree{"headerr", ignoree},
                           Entree{"headerf", ignoree},
                           Entree{"footerl", ignoree},
                           Entree{"footerr", ignoree},
                           Entree{"footerf", ignoree},
                           Entree{"footnote", ignoree},
                           Entree{"annotation", ignoree},
                           Entree{"object", ignoree},
                           Entree{"shp", ignoree},
                           Entree{"shpinst", ignoree},
                           Entree{"nonshppict", ignoree},
                           Entree{"pntext", ignoree},
                           Entree{"listtext", ignoree},
                           Entree{"fldinst", ignoree},
                           Entree{"xe", ignoree},
                           Entree{"tc", ignoree},
                           Entree{"bkmkstart", ignoree},
                           Entree{"bkmkend", ignoree},
                           Entree{"rxe", ignoree},
                           Entree{"txe", ignoree},
                           Entree{"template", ignoree},
                           Entree{"themedata", ignoree},
                           Entree{"colorschememapping", ignoree},
                           Entree{"datastore", ignoree},
                           Entree{"latentstyles", ignoree},
                           Entree{"rsidtbl", ignoree},
                           Entree{"generator", ignoree},
                           Entree{"private", ignoree},
                           Entree{"author", ignoree},
                           Entree{"operator", ignoree},
                           Entree{"title", ignoree},
                           Entree{"subject", ignoree},
                           Entree{"comment", ignoree},
                           Entree{"keywords", ignoree},
                           Entree{"doccomm", ignoree},
                           Entree{"revtbl", ignoree},
                           Entree{"filetbl", ignoree},
                           Entree{"xmlnstbl", ignoree},
                           Entree{"mmathPr", ignoree},
                           Entree{"pn", Mot::Pn},
                           Entree{"listtable", Mot::ListTable},
                           Entree{"listoverridetable", Mot::ListOverrideTable},
                           Entree{"fonttbl", Mot::FontTbl},
                           Entree{"colortbl", Mot::ColorTbl},
                           Entree{"par", Mot::Par},
                           Entree{"page", Mot::Par},
                           Entree{"sect", Mot::Par},
                           Entree{"line", Mot::Line},
                           Entree{"tab", Mot::Tab},
                           Entree{"u", Mot::Unicode},
                           Entree{"uc", Mot::Unicode},
                           Entree{"ansicpg", Mot::AnsiCpg},
                           Entree{"deff", Mot::Deff},
                           Entree{"pard", Mot::Pard},
                           Entree{"ql", Mot::Ql},
                           Entree{"qc", Mot::Qc},
                           Entree{"qr", Mot::Qr},
                           Entree{"qj", Mot::Qj},
                           Entree{"fi", Mot::Fi},
                           Entree{"li", Mot::Li},
                           Entree{"ri", Mot::Ri},
                           Entree{"sb", Mot::Sb},
                           Entree{"sa", Mot::Sa},
                           Entree{"sl", Mot::Sl},
                           Entree{"slmult", Mot::SlMult},
                           Entree{"cell", Mot::Cell},
                           Entree{"nestcell", Mot::Cell},
                           Entree{"row", Mot::Row},
                           Entree{"nestrow", Mot::Row},
                           Entree{"ls", Mot::Ls},
                           Entree{"ilvl", Mot::Ilvl},
                           Entree{"plain", Mot::Plain},
                           Entree{"f", Mot::F},
                           Entree{"fs", Mot::Fs},
                           Entree{"b", Mot::B},
                           Entree{"i", Mot::I},
                           Entree{"v", Mot::V},
                           Entree{"ul", Mot::Souligne},
                           Entree{"uld", Mot::Souligne},
                           Entree{"uldb", Mot::Souligne},
                           Entree{"uldash", Mot::Souligne},
                           Entree{"ulw", Mot::Souligne},
                           Entree{"ulth", Mot::Souligne},
                           Entree{"ulwave", Mot::Souligne},
                           Entree{"ulnone", Mot::UlNone},
                           Entree{"cf", Mot::Cf},
                           Entree{"emdash", Mot::EmDash},
                           Entree{"endash", Mot::EnDash},
                           Entree{"bullet", Mot::Bullet},
                           Entree{"lquote", Mot::LQuote},
                           Entree{"rquote", Mot::RQuote},
                           Entree{"ldblquote", Mot::LDblQuote},
                           Entree{"rdblquote", Mot::RDblQuote}};
        std::sort(entrees.begin(), entrees.end(),
                  [](const Entree& a, const Entree& b) { return a.first < b.first; });
        return entrees;
    }();
    const auto it = std::lower_bound(table.begin(), table.end(), mot,
                                     [](const Entree& e, std::string_view m) { return e.first < m; });
    // Only an exact match counts, so a prefix such as "pa" is Inconnu.
    return it != table.end() && it->first == mot ? it->second : Mot::Inconnu;
}

// Reads one RTF byte array into a document through a cursor at its start. It keeps a reference to
// the data, which must outlive it, and lis is called once.
class Lecteur
{
public:
    // The cursor starts in the single block of the document that LitRtf has just cleared.
    Lecteur(const QByteArray& donnees, QTextDocument& document)
        : m_donnees(donnees)
        , m_curseur(&document)
    {
    }

    // True once a hidden-text object has been inserted. LitRtf then registers its layout.
    bool texteCacheLu() const { return m_texteCacheLu; }

    // Vrai quand le groupe racine a été refermé.
    bool lis()
    {
        bool complet = false;
        const qsizetype n = m_donnees.size();
        while (m_i < n) {
            const char c = m_donnees[m_i++];
            if (c == '{') {
                vide();
                m_aSauter = 0;
                m_etoile = false;
                // Past kProfondeurMax only a count is kept. Changes made inside those deeper
                // groups are not undone when they close.
                if (m_pile.size() >= kProfondeurMax) {
                    ++m_groupesPerdus;
                } else {
                    m_pile.push_back(m_etat);
                }
            } else if (c == '}') {
                vide();
                m_aSauter = 0;
                m_etoile = false;
                if (m_groupesPerdus > 0) {
                    --m_groupesPerdus;
                    continue;
                }
                // A font entry may end with "}" instead of ";", and its name is kept either way.
                // After a ";" the name is already empty, so nothing is added twice.
                if (m_etat.destination == Destination::Polices) {
                    retientPolice();
                }
                // A "}" with nothing saved stops the reading, and the result stays false.
                if (m_pile.isEmpty()) {
                    break;
                }
                m_etat = m_pile.takeLast();
                if (m_pile.isEmpty()) {
                    complet = true;
                    break; // fin du groupe racine : la suite n'appartient pas au document
                }
            } else if (c == '\\') {
                controle();
            } else if (c != '\r' && c != '\n') {
                // Plain text cancels a pending \*.
                m_etoile = false;
                // Le texte brut qui suit se lit d'un trait, dans la même page de code.
                const qsizetype debut = m_i - 1;
                while (m_i < n && estTexteBrut(m_donnees[m_i])) {
                    ++m_i;
                }
                texteBrut(debut, m_i);
            }
        }
        // At the end, a trailing high surrogate is written as U+FFFD, any pending hidden text is
        // inserted, and an open block gets its paragraph format. After a final \par no block is
        // open, so nothing is added.
        vide(true);
        videCache();
        if (m_blocOuvert) {
            appliqueParagraphe();
        }
        return complet;
    }

private:
    // Called after a backslash. A non-letter is a control symbol. Otherwise it reads the letters,
    // an optional "-", the digits and one delimiting space.
    void controle()
    {
        const qsizetype n = m_donnees.size();
        if (m_i >= n) {
            return;
        }
        const char c = m_donnees[m_i];
        // Example: \'e9, \{, \~ and \* go to symbole with the character after the backslash.
        if (!estLettre(c)) {
            ++m_i;
            symbole(c);
            return;
        }
        // Le mot, vu dans les données sans copie, est borné à 32 lettres.
        const qsizetype debut = m_i;
        while (m_i < n && estLettre(m_donnees[m_i])) {
            ++m_i;
        }
        // Longer words are cut to 32 letters. No word in the tables is that long, so a cut word
        // matches nothing.
        const std::string_view mot(m_donnees.constData() + debut,
                                   std::size_t(std::min<qsizetype>(m_i - debut, 32)));
        bool negatif = false;
        // A "-" counts only when a digit follows: \li-720 gives -720, while in \b- the "-" stays
        // as text.
        if (m_i + 1 < n && m_donnees[m_i] == '-' && estChiffre(m_donnees[m_i + 1])) {
            negatif = true;
            ++m_i;
        }
        bool aParametre = false;
        long long valeur = 0;
        while (m_i < n && estChiffre(m_donnees[m_i])) {
            aParametre = true;
            // Capped at 10^10 while digits accumulate, so a long run cannot overflow. It is then
            // clamped to ±2·10^9 to fit an int: \fs99999999999 gives 2000000000, which Fs then
            // clamps to 2000.
            valeur = std::min(valeur * 10 + (m_donnees[m_i] - '0'), 10'000'000'000LL);
            ++m_i;
        }
        // The single space after a control word is its delimiter, not text.
        if (m_i < n && m_donnees[m_i] == ' ') {
            ++m_i;
        }
        const int parametre =
            static_cast<int>(std::clamp(negatif ? -valeur : valeur, -2'000'000'000LL, 2'000'000'000LL));
        // \bin is handled before any destination or skip count, so its bytes are never parsed.
        // \bin5 skips the next 5 bytes, or up to the end when fewer remain; a negative count skips
        // nothing.
        if (mot == "bin") {
            // Données binaires brutes, quelle que soit la destination : on les saute.
            m_i += std::clamp<qsizetype>(parametre, 0, n - m_i);
            return;
        }
        motDeControle(mot, aParametre, parametre);
    }

    // Characters go one by one through caractere while the destination is not the text or fallback
    // characters remain to skip. Once in the text with nothing to skip, the rest of the run is
    // decoded straight into m_enAttente.
    void texteBrut(qsizetype debut, qsizetype fin)
    {
        const PageDeCode& page = pageCourante();
        for (; debut < fin && (m_aSauter > 0 || m_etat.destination != Destination::Texte); ++debut) {
            caractere(page.caractere(static_cast<unsigned char>(m_donnees[debut])));
        }
        if (debut == fin) {
            return;
        }
        // Cas courant, le texte du document : écrit d'un trait à la suite du texte en attente.
        const qsizetype avant = m_enAttente.size();
        // The buffer grows by the whole run and then shrinks to what was written, because control
        // characters are dropped.
        m_enAttente.resize(avant + (fin - debut));
        QChar* ecrit = m_enAttente.data() + avant;
        for (; debut < fin; ++debut) {
            const char16_t u = page.caractere(static_cast<unsigned char>(m_donnees[debut]));
            if (estDuTexte(u)) {
                *ecrit++ = QChar(u);
            }
        }
        m_enAttente.resize(ecrit - m_enAttente.constData());
    }

    void symbole(char c)
    {
        switch (c) {
        // \'hh takes exactly two hex digits and decodes the byte in the current code page.
        case '\'': {
            int octet = 0;
            int chiffres = 0;
            while (chiffres < 2 && m_i < m_donnees.size() && valeurHex(m_donnees[m_i]) >= 0) {
                octet = octet * 16 + valeurHex(m_donnees[m_i]);
                ++m_i;
                ++chiffres;
            }
            if (chiffres == 2) {
                caractere(pageCourante().caractere(static_cast<unsigned char>(octet)));
            }
            break;
        }
        case '*':
            // Marks the next control word as an optional destination; motDeControle consumes the
            // flag.
            m_etoile = true;
            break;
        case '\\':
        case '{':
        case '}':
            caractere(static_cast<char16_t>(c));
            break;
        case '~':
            caractere(kEspaceInsecable);
            break;
        case '-':
            caractere(kCesureOptionnelle);
            break;
        case '_':
            caractere(kTraitInsecable);
            break;
        case '\r':
        case '\n':
            // A backslash before a line break acts as \par.
            motDeControle("par", false, 0);
            break;
        default:
            break;
        }
    }

    void caractere(char16_t u)
    {
        if (m_aSauter > 0) {
            --m_aSauter;
            return;
        }
        switch (m_etat.destination) {
        case Destination::Texte:
            if (estDuTexte(u)) {
                m_enAttente += QChar(u);
            }
            break;
        case Destination::Polices:
            // A ";" ends the font name, and every other character adds to it.
            if (u == u';') {
                retientPolice();
            } else {
                m_nomPolice += QChar(u);
            }
            break;
        case Destination::Couleurs:
            if (u == u';') {
                // Each ";" closes one colour, and a colour without a component is stored as
                // invalid (the automatic entry). Cached formats are dropped because the colour at
                // an index may have changed.
                m_couleurs << (m_composante ? QColor(m_rouge, m_vert, m_bleu) : QColor());
                m_formatsFaits.clear();
                m_composante = false;
                m_rouge = m_vert = m_bleu = 0;
            }
            break;
        case Destination::TexteDePuce:
            // Text before or after the number, depending on \pntxtb or \pntxta, capped at 64
            // characters.
            if (QString& texte = m_texteApres ? m_para.pnApres : m_para.pnAvant; texte.size() < 64) {
                texte += QChar(u);
            }
            break;
        case Destination::TexteDeNiveau:
            if (!m_definition.isEmpty() && m_definition.last().texte.size() < 64) {
                m_definition.last().texte += QChar(u);
            }
            break;
        default:
            break;
        }
    }

    // \uN dans une destination qui garde ses caractères.
    bool unicode(std::string_view mot, int parametre)
    {
        if (mot == "u") {
            caractere(static_cast<char16_t>(parametre & 0xFFFF));
            m_aSauter = m_etat.uc;
            return true;
        }
        if (mot == "uc") {
            m_etat.uc = std::clamp(parametre, 0, 16);
            return true;
        }
        return false;
    }

    // Dispatches a control word. Table destinations handle their own words and return; only words
    // in the document text are looked up in motDuTexte.
    void motDeControle(std::string_view mot, bool aParametre, int parametre)
    {
        if (m_aSauter > 0) {
            --m_aSauter;
            return;
        }
        const bool etoile = std::exchange(m_etoile, false);
        // A toggle without a parameter, or with a non-zero one, turns on: \b turns bold on and \b0
        // turns it off.
        const bool actif = !aParametre || parametre != 0;
        switch (m_etat.destination) {
        case Destination::Ignoree:
            return;
        case Destination::Puce:
            motDePuce(mot, parametre);
            return;
        case Destination::TexteDePuce:
        case Destination::TexteDeNiveau:
            unicode(mot, parametre);
            return;
        case Destination::Listes:
            if (mot == "list") {
                // {\list starts a new definition, and its levels gather until \listid stores them.
                m_definition.clear();
            } else if (mot == "listlevel") {
                // At most nine levels are kept, matching the writer's nine levels, 0 to 8.
                if (m_definition.size() < 9) {
                    m_definition.append(NiveauListe());
                }
            } else if ((mot == "levelnfc" || mot == "levelnfcn") && !m_definition.isEmpty()) {
                m_definition.last().numerotation = parametre;
            } else if (mot == "leveltext" && !m_definition.isEmpty()) {
                m_definition.last().texte.clear();
                // Only the state of the \leveltext group switches, so its closing brace returns to
                // Listes.
                m_etat.destination = Destination::TexteDeNiveau;
            } else if (mot == "listid") {
                // No new id is stored past 4096 entries; a repeated id replaces the earlier
                // definition while there is room.
                if (m_definitions.size() < 4096) {
                    m_definitions[parametre] = m_definition;
                }
            } else if (etoile) {
                m_etat.destination = Destination::Ignoree;
            }
            return;
        case Destination::Remplacements:
            // m_idListe links the \listid of each \listoverride to the \ls that follows it in the
            // same override.
            if (mot == "listoverride") {
                m_idListe = 0;
            } else if (mot == "listid") {
                m_idListe = parametre;
            } else if (mot == "ls") {
                if (m_remplacements.size() < 4096) {
                    m_remplacements[parametre] = m_idListe;
                }
            } else if (etoile) {
                m_etat.destination = Destination::Ignoree;
            }
            return;
        case Destination::Polices:
            if (mot == "f") {
                m_policeEnCours = parametre;
                // A new \fN entry forgets the charset and name of the previous one.
                m_pagePoliceEnCours = nullptr;
                m_nomPolice.clear();
            } else if (mot == "fcharset") {
                // The charset chooses the code page for this font's bytes, both for its name and
                // for later text in that font.
                m_pagePoliceEnCours = PageDeCode::duJeu(parametre);
            } else if (etoile) {
                m_etat.destination = Destination::Ignoree;
            }
            return;
        case Destination::Couleurs: {
            // Components outside 0 to 255 are clamped, and other words in the colour table are
            // ignored. m_composante marks that the entry defines a colour.
            const int composante = std::clamp(parametre, 0, 255);
            if (mot == "red") {
                m_rouge = composante;
            } else if (mot == "green") {
                m_vert = composante;
            } else if (mot == "blue") {
                m_bleu = composante;
            } else {
                return;
            }
            m_composante = true;
            return;
        }
        case Destination::Texte:
            break;
        }

        // Pending text is written before the word changes anything, so it keeps the format it was
        // read in. It also completes a surrogate pair held back by vide.
        vide();
        const Mot reconnu = motDuTexte(mot);
        // A starred word opens an ignored destination unless it is \pn or one of the two list
        // tables.
        if (etoile && reconnu != Mot::Pn && reconnu != Mot::ListTable && reconnu != Mot::ListOverrideTable) {
            m_etat.destination = Destination::Ignoree;
            return;
        }
        switch (reconnu) {
        case Mot::Inconnu:
            break;
        case Mot::Pn:
            m_etat.destination = Destination::Puce;
            // A \pn group restarts the old-style numbering of the paragraph from the defaults:
            // decimal, level 1, empty texts.
            m_para.pn = true;
            m_para.pnPuce = false;
            m_para.pnNiveau = 1;
            m_para.pnNumero = QTextListFormat::ListDecimal;
            m_para.pnAvant.clear();
            m_para.pnApres.clear();
            break;
        case Mot::ListTable:
            m_etat.destination = Destination::Listes;
            break;
        case Mot::ListOverrideTable:
            m_etat.destination = Destination::Remplacements;
            break;
        case Mot::DestinationIgnoree:
            m_etat.destination = Destination::Ignoree;
            break;
        case Mot::FontTbl:
            m_etat.destination = Destination::Polices;
            break;
        case Mot::ColorTbl:
            m_etat.destination = Destination::Couleurs;
            // A new colour table replaces the old one. Cached formats are dropped because their
            // indices now point to other colours.
            m_couleurs.clear();
            m_formatsFaits.clear();
            break;
        case Mot::Par:
        case Mot::Row:
            finDeParagraphe();
            break;
        case Mot::Line:
            caractere(kSautDeLigne);
            break;
        case Mot::Tab:
        case Mot::Cell:
            // Tableaux : les cellules d'une ligne restent sur un paragraphe, séparées.
            caractere(u'\t');
            break;
        case Mot::Unicode:
            unicode(mot, parametre);
            break;
        case Mot::AnsiCpg:
            // Sets the code page used for bytes of fonts that have no charset of their own.
            m_pageDocument = &PageDeCode::windows(parametre);
            break;
        case Mot::Deff:
            m_policeDefaut = parametre;
            break;
        case Mot::Pard:
            // \pard resets the paragraph state, list membership included.
            m_para = EtatParagraphe();
            break;
        case Mot::Ql:
            m_para.alignement = Qt::AlignLeft;
            break;
        case Mot::Qc:
            m_para.alignement = Qt::AlignHCenter;
            break;
        case Mot::Qr:
            m_para.alignement = Qt::AlignRight;
            break;
        case Mot::Qj:
            m_para.alignement = Qt::AlignJustify;
            break;
        case Mot::Fi:
            m_para.retraitPremiereLigne = mesure(parametre);
            break;
        case Mot::Li:
            m_para.retraitGauche = mesure(parametre);
            break;
        case Mot::Ri:
            m_para.retraitDroit = mesure(parametre);
            break;
        case Mot::Sb:
            m_para.espaceAvant = mesure(parametre);
            break;
        case Mot::Sa:
            m_para.espaceApres = mesure(parametre);
            break;
        case Mot::Sl:
            m_para.interligne = mesure(parametre);
            break;
        case Mot::SlMult:
            m_para.interligneMultiple = actif;
            break;
        case Mot::Ls:
            // A negative \ls counts as 0, meaning no list from the table.
            m_para.ls = std::max(parametre, 0);
            break;
        case Mot::Ilvl:
            m_para.niveau = std::clamp(parametre, 0, 8);
            break;
        case Mot::Plain:
            m_etat.car = EtatCaracteres();
            break;
        case Mot::F:
            m_etat.car.police = parametre;
            break;
        case Mot::Fs:
            // \fs without a number returns to 24 half points. Otherwise the value is kept between
            // 1 and 2000 half points, that is 0.5 to 1000 pt.
            m_etat.car.demiPoints = aParametre ? std::clamp(parametre, 1, 2000) : 24;
            break;
        case Mot::B:
            m_etat.car.gras = actif;
            break;
        case Mot::I:
            m_etat.car.italique = actif;
            break;
        case Mot::V:
            m_etat.car.cache = actif;
            break;
        case Mot::Souligne:
            m_etat.car.souligne = actif;
            break;
        case Mot::UlNone:
            m_etat.car.souligne = false;
            break;
        case Mot::Cf:
            // Not checked here; nouveauFormat ignores indices outside the table.
            m_etat.car.couleur = parametre;
            break;
        case Mot::EmDash:
            caractere(0x2014);
            break;
        case Mot::EnDash:
            caractere(0x2013);
            break;
        case Mot::Bullet:
            caractere(0x2022);
            break;
        case Mot::LQuote:
            caractere(0x2018);
            break;
        case Mot::RQuote:
            caractere(0x2019);
            break;
        case Mot::LDblQuote:
            caractere(0x201C);
            break;
        case Mot::RDblQuote:
            caractere(0x201D);
            break;
        }
    }

    // Mots d'un groupe \pn : puce ou numérotation, niveau, textes avant et après le numéro.
    void motDePuce(std::string_view mot, int parametre)
    {
        // \pnlvlblt is a bullet at level 1, \pnlvlbody numbering at level 1, and \pnlvlN numbering
        // at level N.
        if (mot == "pnlvlblt") {
            m_para.pnPuce = true;
            m_para.pnNiveau = 1;
        } else if (mot == "pnlvlbody") {
            m_para.pnPuce = false;
            m_para.pnNiveau = 1;
        } else if (mot == "pnlvl") {
            m_para.pnPuce = false;
            m_para.pnNiveau = std::clamp(parametre, 1, 9);
        } else if (mot == "pndec") {
            m_para.pnNumero = QTextListFormat::ListDecimal;
        } else if (mot == "pnucltr") {
            m_para.pnNumero = QTextListFormat::ListUpperAlpha;
        } else if (mot == "pnlcltr") {
            m_para.pnNumero = QTextListFormat::ListLowerAlpha;
        } else if (mot == "pnucrm") {
            m_para.pnNumero = QTextListFormat::ListUpperRoman;
        } else if (mot == "pnlcrm") {
            m_para.pnNumero = QTextListFormat::ListLowerRoman;
        } else if (mot == "pntxta" || mot == "pntxtb") {
            // \pntxtb gives the text before the number and \pntxta the text after it. The group's
            // characters go to the matching string.
            m_texteApres = mot == "pntxta";
            (m_texteApres ? m_para.pnApres : m_para.pnAvant).clear();
            m_etat.destination = Destination::TexteDePuce;
        }
    }

    // A group without \f uses the font named by \deff.
    int policeCourante() const { return m_etat.car.police >= 0 ? m_etat.car.police : m_policeDefaut; }

    // Les octets se lisent dans la page de la police (\fcharset), sinon dans celle du document.
    const PageDeCode& pageCourante() const
    {
        // Inside the font table the entry being read decides, so each name is decoded in its own
        // charset.
        if (m_etat.destination == Destination::Polices) {
            return m_pagePoliceEnCours != nullptr ? *m_pagePoliceEnCours : *m_pageDocument;
        }
        // A known font with a charset wins; otherwise the document code page from \ansicpg
        // applies.
        if (const auto it = m_polices.constFind(policeCourante()); it != m_polices.constEnd() && it->page) {
            return *it->page;
        }
        return *m_pageDocument;
    }

    void retientPolice()
    {
        // An entry without a name leaves m_polices unchanged. A repeated \fN number replaces the
        // earlier entry, and cached formats are dropped.
        const QString nom = m_nomPolice.trimmed();
        if (!nom.isEmpty()) {
            m_polices[m_policeEnCours] = {nom, m_pagePoliceEnCours};
            m_formatsFaits.clear();
        }
        m_nomPolice.clear();
    }

    // Un format déjà fait pour le même état et la même police resert tel quel : ni le format ni
    // son empreinte dans le document ne sont refaits à chaque suite de texte.
    QTextCharFormat formatCourant()
    {
        const int police = policeCourante();
        for (const FormatFait& fait : std::as_const(m_formatsFaits)) {
            if (fait.police == police && fait.car == m_etat.car) {
                return fait.format;
            }
        }
        // The cache is cleared, not trimmed, when full. A document with more than 32 combinations
        // rebuilds formats as it goes.
        if (m_formatsFaits.size() >= kFormatsRetenus) {
            m_formatsFaits.clear();
        }
        m_formatsFaits.append({m_etat.car, police, nouveauFormat(police)});
        return m_formatsFaits.last().format;
    }

    QTextCharFormat nouveauFormat(int police) const
    {
        QTextCharFormat format;
        if (const auto it = m_polices.constFind(police); it != m_polices.constEnd()) {
            format.setFontFamilies({it->nom});
        }
        // Example: \fs21 gives 10.5 pt.
        format.setFontPointSize(m_etat.car.demiPoints / 2.0);
        if (m_etat.car.gras) {
            format.setFontWeight(QFont::Bold);
        }
        if (m_etat.car.italique) {
            format.setFontItalic(true);
        }
        if (m_etat.car.souligne) {
            format.setFontUnderline(true);
        }
        const int couleur = m_etat.car.couleur;
        // \cf0, an index outside the table or an invalid entry leaves the foreground unset, so the
        // writer writes no \cf.
        if (couleur > 0 && couleur < m_couleurs.size() && m_couleurs[couleur].isValid()) {
            format.setForeground(m_couleurs[couleur]);
        }
        return format;
    }

    // Le bloc suivant un \par n'est créé qu'au premier texte : le \par final d'un fichier ne
    // laisse pas de paragraphe vide en trop. Il naît hors de toute liste (et non dans celle du
    // précédent) : il n'entre dans la sienne qu'une fois, en fin de paragraphe.
    void ouvreBloc()
    {
        if (!m_blocOuvert) {
            // A fresh default block format, so the new block does not inherit the previous block's
            // list or layout.
            m_curseur.insertBlock(QTextBlockFormat());
            m_blocOuvert = true;
        }
    }

    // Écrit le texte en attente. Une moitié haute de paire de substitution en fin attend sa
    // moitié basse, qu'un mot de contrôle sépare d'elle (\uN\uN) ; en fin de paragraphe, ou
    // suivie d'autre chose, c'est une moitié seule (fichier abîmé) : elle devient U+FFFD.
    void vide(bool finDeTexte = false)
    {
        // Le texte en attente garde sa place d'une suite à l'autre (resize et non clear).
        if (m_etat.destination != Destination::Texte) {
            // Text left over outside the document text is discarded.
            m_enAttente.resize(0);
            return;
        }
        QString& texte = m_enAttente;
        QChar moitieHaute;
        if (!finDeTexte && !texte.isEmpty() && texte.back().isHighSurrogate()) {
            moitieHaute = texte.back();
            texte.chop(1);
        }
        if (!texte.isEmpty()) {
            ecrit(texte);
        }
        texte.resize(0);
        if (!moitieHaute.isNull()) {
            texte += moitieHaute;
        }
    }

    void ecrit(QString& texte)
    {
        QChar* c = texte.data();
        const qsizetype n = texte.size();
        for (qsizetype i = 0; i < n; ++i) {
            // Valid pairs are kept; each lone half becomes U+FFFD, in place.
            if (c[i].isHighSurrogate() && i + 1 < n && c[i + 1].isLowSurrogate()) {
                ++i;
            } else if (c[i].isSurrogate()) {
                c[i] = QChar::ReplacementCharacter;
            }
        }
        const QTextCharFormat format = formatCourant();
        // Hidden text is gathered, not inserted. A change of format between hidden runs first
        // closes the current object.
        if (m_etat.car.cache) {
            // Le texte caché d'une même forme fait une seule suite, même coupée par des mots.
            if (!m_cache.isEmpty() && format != m_formatCache) {
                videCache();
            }
            m_formatCache = format;
            m_cache += texte;
            return;
        }
        // Visible text first writes out any pending hidden run, keeping the order of the file.
        videCache();
        ouvreBloc();
        m_curseur.insertText(texte, format);
    }

    void videCache()
    {
        if (m_cache.isEmpty()) {
            return;
        }
        ouvreBloc();
        insereObjetCache(m_curseur, m_cache, m_formatCache);
        m_cache.clear();
        m_texteCacheLu = true;
    }

    void finDeParagraphe()
    {
        vide(true);
        videCache();
        // ouvreBloc here lets an empty paragraph such as \par\par still give a block.
        ouvreBloc();
        appliqueParagraphe();
        // The next block is created only when text arrives.
        m_blocOuvert = false;
    }

    // Forme de liste du paragraphe : la table des listes l'emporte sur \pn ; une liste \ls
    // inconnue de la table est une liste à puces.
    std::optional<FormeListe> formeListe() const
    {
        if (m_para.ls > 0) {
            const auto remplacement = m_remplacements.constFind(m_para.ls);
            if (remplacement != m_remplacements.constEnd()) {
                const auto definition = m_definitions.constFind(*remplacement);
                // The level must exist in the definition; otherwise the paragraph falls back to a
                // bullet below.
                if (definition != m_definitions.constEnd() && m_para.niveau < definition->size()) {
                    return formeDuNiveau(definition->at(m_para.niveau), m_para.niveau);
                }
            }
            // An \ls that the tables cannot resolve becomes a disc at the paragraph's level.
            FormeListe puce;
            puce.niveau = m_para.niveau + 1;
            return puce;
        }
        if (!m_para.pn) {
            return std::nullopt;
        }
        FormeListe forme;
        forme.niveau = m_para.pnNiveau;
        if (m_para.pnPuce) {
            // For an old-style bullet, the bullet character is the \pntxtb text.
            forme.style = styleDePuce(m_para.pnAvant.isEmpty() ? QChar(kDisque) : m_para.pnAvant.front());
        } else {
            forme.style = m_para.pnNumero;
            forme.avant = m_para.pnAvant;
            forme.apres = m_para.pnApres;
        }
        return forme;
    }

    // Le format du paragraphe précédent resert quand sa mise en page est la même.
    QTextBlockFormat formatDeParagraphe()
    {
        // Key of a one-entry cache: every field that goes into the block format.
        const MiseEnPage mise{int(m_para.alignement), m_para.retraitPremiereLigne, m_para.retraitGauche,
                              m_para.retraitDroit,    m_para.espaceAvant,          m_para.espaceApres,
                              m_para.interligne,      m_para.interligneMultiple};
        if (m_formatParagraphe && m_formatParagraphe->first == mise) {
            return m_formatParagraphe->second;
        }
        QTextBlockFormat format;
        format.setAlignment(m_para.alignement);
        format.setTextIndent(m_para.retraitPremiereLigne / 20.0);
        format.setLeftMargin(m_para.retraitGauche / 20.0);
        format.setRightMargin(m_para.retraitDroit / 20.0);
        format.setTopMargin(m_para.espaceAvant / 20.0);
        format.setBottomMargin(m_para.espaceApres / 20.0);
        const int interligne = m_para.interligne;
        // With \slmult1 the absolute value counts in 240ths of a line: \sl360\slmult1 gives 150%.
        if (interligne != 0 && m_para.interligneMultiple) {
            format.setLineHeight(std::abs(interligne) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        } else if (interligne > 0) {
            // Without it, \sl is in twips: \sl280 gives at least 14 pt, and \sl-280 gives exactly
            // 14 pt.
            format.setLineHeight(interligne / 20.0, QTextBlockFormat::MinimumHeight);
        } else if (interligne < 0) {
            format.setLineHeight(-interligne / 20.0, QTextBlockFormat::FixedHeight);
        }
        m_formatParagraphe.emplace(mise, format);
        return format;
    }

    void appliqueParagraphe()
    {
        // The cursor is still in the block just ended, so the format goes to that paragraph.
        m_curseur.setBlockFormat(formatDeParagraphe());
        const QTextBlock bloc = m_curseur.block();
        // Les listes \ls se suivent à travers les paragraphes ordinaires ; celles de \pn, non.
        const int source = m_para.ls;
        const std::optional<FormeListe> forme = formeListe();
        if (!forme) {
            // A paragraph outside any list closes every open \pn list, so a later \pn item
            // restarts its numbering. Lists from the table stay open.
            m_listes.removeIf([](const ListeOuverte& l) { return l.source == 0; });
            return;
        }
        // Un élément referme les niveaux plus profonds de sa liste : leur numérotation repart.
        m_listes.removeIf(
            [&](const ListeOuverte& l) { return l.source == source && l.forme.niveau > forme->niveau; });
        // Looks for an open list of the same source and level that this item could continue.
        const auto ouverte = std::find_if(m_listes.begin(), m_listes.end(), [&](const ListeOuverte& l) {
            return l.source == source && l.forme.niveau == forme->niveau;
        });
        // Qt revoit chaque élément d'une liste à chaque ajout : une longue liste à puces est faite
        // de morceaux bornés, qui se suivent sans que rien ne le montre (pas de numéro à suivre).
        if (ouverte != m_listes.end() && ouverte->forme == *forme &&
            (!estPuce(forme->style) || ouverte->liste->count() < kElementsParMorceau)) {
            // Reached only when the open list has the same form and is numbered, or holds fewer
            // than 64 items. Example: the 65th bullet of a run starts a new list; numbered lists
            // are never split.
            ouverte->liste->add(bloc);
            return;
        }
        QTextListFormat formatListe;
        formatListe.setStyle(forme->style);
        formatListe.setIndent(forme->niveau);
        if (!estPuce(forme->style)) {
            if (!forme->avant.isEmpty()) {
                formatListe.setNumberPrefix(forme->avant);
            }
            // Prefix and suffix are set only when they differ from Qt's default, so the writer's
            // hasProperty checks read an unset suffix as ".".
            if (forme->apres != QLatin1String(".")) {
                formatListe.setNumberSuffix(forme->apres);
            }
        }
        // createList makes the cursor's current block the first item of the new list.
        QTextList* liste = m_curseur.createList(formatListe);
        // The new list takes the place of the full or differently formed one at that level, so
        // later items join it.
        if (ouverte != m_listes.end()) {
            *ouverte = {source, *forme, liste};
        } else {
            m_listes.append({source, *forme, liste});
        }
    }

    // Referenced, not copied: the data must outlive the Lecteur.
    const QByteArray& m_donnees;
    qsizetype m_i = 0;
    QTextCursor m_curseur;
    // States of the enclosing groups; m_etat is the innermost one.
    QList<EtatGroupe> m_pile;
    EtatGroupe m_etat;
    // Groups opened beyond kProfondeurMax and not yet closed.
    qsizetype m_groupesPerdus = 0;
    EtatParagraphe m_para;
    struct Police
    {
        QString nom;
        const PageDeCode* page = nullptr;
    };
    QMap<int, Police> m_polices;
    // Windows-1252 until \ansicpg says otherwise.
    const PageDeCode* m_pageDocument = &PageDeCode::windows(1252);
    const PageDeCode* m_pagePoliceEnCours = nullptr;
    int m_policeDefaut = 0;
    int m_policeEnCours = 0;
    QString m_nomPolice;
    QList<QColor> m_couleurs;
    bool m_composante = false;
    int m_rouge = 0;
    int m_vert = 0;
    int m_bleu = 0;
    QString m_enAttente;
    int m_aSauter = 0;
    bool m_etoile = false;
    // True from the start, so the document's first, existing block takes the first paragraph.
    bool m_blocOuvert = true;
    bool m_texteCacheLu = false;
    QString m_cache;
    QTextCharFormat m_formatCache;
    struct FormatFait
    {
        EtatCaracteres car;
        int police;
        QTextCharFormat format;
    };
    QList<FormatFait> m_formatsFaits;
    using MiseEnPage = std::tuple<int, int, int, int, int, int, int, bool>;
    // Last paragraph layout and the block format built for it.
    std::optional<std::pair<MiseEnPage, QTextBlockFormat>> m_formatParagraphe;
    // Table des listes : définitions par \listid, et \lsN vers \listid.
    QList<NiveauListe> m_definition;
    QMap<int, QList<NiveauListe>> m_definitions;
    QMap<int, int> m_remplacements;
    int m_idListe = 0;
    bool m_texteApres = false;
    struct ListeOuverte
    {
        int source; // \lsN, 0 pour \pn
        FormeListe forme;
        QTextList* liste;
    };
    // Lists open for continuation, at most one per source and level.
    QList<ListeOuverte> m_listes;
};

} // namespace

bool LitRtf(const QByteArray& rtf, QTextDocument& document)
{
    // Checked before the document is touched, so a file that is not RTF leaves it as it was.
    if (!rtf.startsWith("{\\rtf")) {
        throw ErreurRtf(QStringLiteral("Ce fichier n'est pas un document RTF."));
    }
    // Le chargement ne doit pas pouvoir s'annuler dans l'éditeur.
    const bool annulation = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // Cleared while undo is off, so the reset cannot be undone either.
    document.clear();
    Lecteur lecteur(rtf, document);
    // Tout le fichier en une seule modification : sans elle, chaque insertion ferait recalculer au
    // curseur sa place sur la ligne, en disposant le paragraphe entier.
    QTextCursor modification(&document);
    modification.beginEditBlock();
    const bool complet = lecteur.lis();
    modification.endEditBlock();
    // Après la lecture seulement : une mise en page présente se referait à chaque insertion.
    if (lecteur.texteCacheLu()) {
        PrepareTexteCache(document);
    }
    // Restored once the read has ended, whether it was complete or not.
    document.setUndoRedoEnabled(annulation);
    // False for a truncated file; the document still holds everything read up to that point.
    return complet;
}

} // namespace Courriers
