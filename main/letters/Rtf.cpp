#include "Rtf.h"

#include "PageDeCode.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr char16_t kSautDeLigne = 0x2028;
constexpr char16_t kEspaceInsecable = 0x00A0;
constexpr char16_t kCesureOptionnelle = 0x00AD;
constexpr char16_t kTraitInsecable = 0x2011;

void ecritTexte(QByteArray& sortie, const QString& texte)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar ch : texte) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\':
            sortie += "\\\\";
            continue;
        case u'{':
            sortie += "\\{";
            continue;
        case u'}':
            sortie += "\\}";
            continue;
        case u'\t':
            sortie += "\\tab ";
            continue;
        case u'\n':
        case u'\r':
        case kSautDeLigne:
            sortie += "\\line ";
            continue;
        case kEspaceInsecable:
            sortie += "\\~";
            continue;
        case kCesureOptionnelle:
            sortie += "\\-";
            continue;
        case kTraitInsecable:
            sortie += "\\_";
            continue;
        case 0xFFFC:
            continue; // objet incrusté : rien à écrire
        default:
            break;
        }
        if (u < 0x20) {
            continue;
        }
        const int octet = PageDeCode::windows(1252).octet(u);
        if (octet >= 0 && octet < 0x80) {
            sortie += char(octet);
        } else if (octet >= 0) {
            sortie += "\\'";
            sortie += hex[octet >> 4];
            sortie += hex[octet & 0xF];
        } else {
            // \uN attend un entier signé sur 16 bits ; "?" pour les lecteurs qui l'ignorent.
            sortie += "\\u" + QByteArray::number(int(static_cast<int16_t>(u))) + "?";
        }
    }
}

QString familleDe(const QTextCharFormat& format, const QTextDocument& document)
{
    const QStringList familles = format.fontFamilies().toStringList();
    if (!familles.isEmpty() && !familles.first().isEmpty()) {
        return familles.first();
    }
    return document.defaultFont().family();
}

qreal tailleDe(const QTextCharFormat& format, const QTextDocument& document)
{
    return format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
}

int enTwips(qreal points)
{
    return qRound(points * 20.0);
}

} // namespace

QByteArray EcritRtf(const QTextDocument& document)
{
    QStringList polices{document.defaultFont().family()};
    QList<QColor> couleurs;
    QByteArray corps;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextBlockFormat fb = bloc.blockFormat();
        corps += "\\pard";
        const Qt::Alignment aligne = fb.alignment();
        if (aligne & Qt::AlignHCenter) {
            corps += "\\qc";
        } else if (aligne & Qt::AlignJustify) {
            corps += "\\qj";
        } else if (aligne & Qt::AlignRight) {
            corps += "\\qr";
        }
        if (const int t = enTwips(fb.textIndent()); t != 0) {
            corps += "\\fi" + QByteArray::number(t);
        }
        if (const int t = enTwips(fb.leftMargin()); t != 0) {
            corps += "\\li" + QByteArray::number(t);
        }
        if (const int t = enTwips(fb.rightMargin()); t != 0) {
            corps += "\\ri" + QByteArray::number(t);
        }
        if (const int t = enTwips(fb.topMargin()); t != 0) {
            corps += "\\sb" + QByteArray::number(t);
        }
        if (const int t = enTwips(fb.bottomMargin()); t != 0) {
            corps += "\\sa" + QByteArray::number(t);
        }
        switch (fb.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (const int sl = qRound(fb.lineHeight() * 240.0 / 100.0); sl != 240 && sl > 0) {
                corps += "\\sl" + QByteArray::number(sl) + "\\slmult1";
            }
            break;
        case QTextBlockFormat::MinimumHeight:
            if (const int sl = enTwips(fb.lineHeight()); sl > 0) {
                corps += "\\sl" + QByteArray::number(sl) + "\\slmult0";
            }
            break;
        case QTextBlockFormat::FixedHeight:
            if (const int sl = enTwips(fb.lineHeight()); sl > 0) {
                corps += "\\sl-" + QByteArray::number(sl) + "\\slmult0";
            }
            break;
        default:
            break;
        }
        if (bloc.textList() != nullptr) {
            // Forme "\pn" des anciens traitements de texte : lue partout, sans table de listes.
            corps += "{\\pntext\\f0\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}";
        }
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            const QTextCharFormat fc = fragment.charFormat();
            const QString famille = familleDe(fc, document);
            qsizetype police = polices.indexOf(famille);
            if (police < 0) {
                polices << famille;
                police = polices.size() - 1;
            }
            corps += "{\\f" + QByteArray::number(police);
            if (const qreal taille = tailleDe(fc, document); taille > 0) {
                corps += "\\fs" + QByteArray::number(qRound(taille * 2));
            }
            if (fc.fontWeight() > QFont::Medium) {
                corps += "\\b";
            }
            if (fc.fontItalic()) {
                corps += "\\i";
            }
            if (fc.fontUnderline()) {
                corps += "\\ul";
            }
            if (fc.foreground().style() != Qt::NoBrush) {
                const QColor couleur = fc.foreground().color();
                qsizetype indice = couleurs.indexOf(couleur);
                if (indice < 0) {
                    couleurs << couleur;
                    indice = couleurs.size() - 1;
                }
                // L'entrée 0 de la table est la couleur automatique.
                corps += "\\cf" + QByteArray::number(indice + 1);
            }
            corps += ' ';
            ecritTexte(corps, fragment.text());
            corps += '}';
        }
        corps += "\\par\n";
    }

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < polices.size(); ++i) {
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        ecritTexte(rtf, QString(polices[i]).remove(QLatin1Char(';')));
        rtf += ";}";
    }
    rtf += "}\n{\\colortbl ;";
    for (const QColor& couleur : std::as_const(couleurs)) {
        rtf += "\\red" + QByteArray::number(couleur.red()) + "\\green" + QByteArray::number(couleur.green()) +
               "\\blue" + QByteArray::number(couleur.blue()) + ";";
    }
    rtf += "}\n" + corps + "}\n";
    return rtf;
}

namespace {

enum class Destination { Texte, Polices, Couleurs, Puce, Ignoree };

struct EtatCaracteres
{
    int police = -1;
    int demiPoints = 0;
    bool gras = false;
    bool italique = false;
    bool souligne = false;
    int couleur = 0;
};

struct EtatGroupe
{
    Destination destination = Destination::Texte;
    EtatCaracteres car;
    int uc = 1;
};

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
    QTextListFormat::Style liste = QTextListFormat::ListStyleUndefined;
};

// Au-delà, les groupes sont comptés sans garder d'état : un fichier malveillant ne fait pas
// grossir la pile sans fin.
constexpr qsizetype kProfondeurMax = 512;

// Retraits et espacements bornés à la taille d'une grande page (22 pouces, en twips) : un
// fichier abîmé ne fait pas calculer une mise en page démesurée.
int mesure(int twips)
{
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
    return -1;
}

bool destinationIgnoree(const QByteArray& mot)
{
    static const QList<QByteArray> mots = {"stylesheet",
                                           "info",
                                           "pict",
                                           "header",
                                           "footer",
                                           "headerl",
                                           "headerr",
                                           "headerf",
                                           "footerl",
                                           "footerr",
                                           "footerf",
                                           "footnote",
                                           "annotation",
                                           "object",
                                           "shp",
                                           "shpinst",
                                           "nonshppict",
                                           "pntext",
                                           "listtext",
                                           "fldinst",
                                           "xe",
                                           "tc",
                                           "bkmkstart",
                                           "bkmkend",
                                           "rxe",
                                           "txe",
                                           "template",
                                           "themedata",
                                           "colorschememapping",
                                           "datastore",
                                           "latentstyles",
                                           "listtable",
                                           "listoverridetable",
                                           "rsidtbl",
                                           "generator",
                                           "private",
                                           "author",
                                           "operator",
                                           "title",
                                           "subject",
                                           "comment",
                                           "keywords",
                                           "doccomm",
                                           "revtbl",
                                           "filetbl",
                                           "xmlnstbl",
                                           "mmathPr"};
    return mots.contains(mot);
}

class Lecteur
{
public:
    Lecteur(const QByteArray& donnees, QTextDocument& document)
        : m_donnees(donnees)
        , m_curseur(&document)
    {
    }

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
                if (m_etat.destination == Destination::Polices) {
                    retientPolice();
                }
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
                m_etoile = false;
                caractere(pageCourante().caractere(static_cast<unsigned char>(c)));
            }
        }
        vide();
        if (m_blocOuvert) {
            appliqueParagraphe();
        }
        return complet;
    }

private:
    void controle()
    {
        const qsizetype n = m_donnees.size();
        if (m_i >= n) {
            return;
        }
        const char c = m_donnees[m_i];
        if (!estLettre(c)) {
            ++m_i;
            symbole(c);
            return;
        }
        QByteArray mot;
        while (m_i < n && estLettre(m_donnees[m_i])) {
            if (mot.size() < 32) {
                mot += m_donnees[m_i];
            }
            ++m_i;
        }
        bool negatif = false;
        if (m_i + 1 < n && m_donnees[m_i] == '-' && estChiffre(m_donnees[m_i + 1])) {
            negatif = true;
            ++m_i;
        }
        bool aParametre = false;
        long long valeur = 0;
        while (m_i < n && estChiffre(m_donnees[m_i])) {
            aParametre = true;
            valeur = std::min(valeur * 10 + (m_donnees[m_i] - '0'), 10'000'000'000LL);
            ++m_i;
        }
        if (m_i < n && m_donnees[m_i] == ' ') {
            ++m_i;
        }
        const int parametre =
            static_cast<int>(std::clamp(negatif ? -valeur : valeur, -2'000'000'000LL, 2'000'000'000LL));
        if (mot == "bin") {
            // Données binaires brutes, quelle que soit la destination : on les saute.
            m_i += std::clamp<qsizetype>(parametre, 0, n - m_i);
            return;
        }
        motDeControle(mot, aParametre, parametre);
    }

    void symbole(char c)
    {
        switch (c) {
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
            motDeControle(QByteArrayLiteral("par"), false, 0);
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
            if (u >= 0x20 || u == u'\t') {
                m_enAttente += QChar(u);
            }
            break;
        case Destination::Polices:
            if (u == u';') {
                retientPolice();
            } else {
                m_nomPolice += QChar(u);
            }
            break;
        case Destination::Couleurs:
            if (u == u';') {
                m_couleurs << (m_composante ? QColor(m_rouge, m_vert, m_bleu) : QColor());
                m_composante = false;
                m_rouge = m_vert = m_bleu = 0;
            }
            break;
        default:
            break;
        }
    }

    void motDeControle(const QByteArray& mot, bool aParametre, int parametre)
    {
        if (m_aSauter > 0) {
            --m_aSauter;
            return;
        }
        const bool etoile = std::exchange(m_etoile, false);
        const bool actif = !aParametre || parametre != 0;
        switch (m_etat.destination) {
        case Destination::Ignoree:
            return;
        case Destination::Puce:
            if (mot == "pnlvlblt") {
                m_para.liste = QTextListFormat::ListDisc;
            } else if (mot == "pnlvlbody") {
                m_para.liste = QTextListFormat::ListDecimal;
            }
            return;
        case Destination::Polices:
            if (mot == "f") {
                m_policeEnCours = parametre;
                m_pagePoliceEnCours = nullptr;
                m_nomPolice.clear();
            } else if (mot == "fcharset") {
                m_pagePoliceEnCours = PageDeCode::duJeu(parametre);
            } else if (etoile) {
                m_etat.destination = Destination::Ignoree;
            }
            return;
        case Destination::Couleurs: {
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

        vide();
        if (mot == "pn") {
            m_etat.destination = Destination::Puce;
        } else if (etoile || destinationIgnoree(mot)) {
            m_etat.destination = Destination::Ignoree;
        } else if (mot == "fonttbl") {
            m_etat.destination = Destination::Polices;
        } else if (mot == "colortbl") {
            m_etat.destination = Destination::Couleurs;
            m_couleurs.clear();
        } else if (mot == "par" || mot == "page" || mot == "sect") {
            finDeParagraphe();
        } else if (mot == "line") {
            caractere(kSautDeLigne);
        } else if (mot == "tab") {
            caractere(u'\t');
        } else if (mot == "u") {
            caractere(static_cast<char16_t>(parametre & 0xFFFF));
            m_aSauter = m_etat.uc;
        } else if (mot == "uc") {
            m_etat.uc = std::clamp(parametre, 0, 16);
        } else if (mot == "ansicpg") {
            m_pageDocument = &PageDeCode::windows(parametre);
        } else if (mot == "deff") {
            m_policeDefaut = parametre;
        } else if (mot == "pard") {
            m_para = EtatParagraphe();
        } else if (mot == "ql") {
            m_para.alignement = Qt::AlignLeft;
        } else if (mot == "qc") {
            m_para.alignement = Qt::AlignHCenter;
        } else if (mot == "qr") {
            m_para.alignement = Qt::AlignRight;
        } else if (mot == "qj") {
            m_para.alignement = Qt::AlignJustify;
        } else if (mot == "fi") {
            m_para.retraitPremiereLigne = mesure(parametre);
        } else if (mot == "li") {
            m_para.retraitGauche = mesure(parametre);
        } else if (mot == "ri") {
            m_para.retraitDroit = mesure(parametre);
        } else if (mot == "sb") {
            m_para.espaceAvant = mesure(parametre);
        } else if (mot == "sa") {
            m_para.espaceApres = mesure(parametre);
        } else if (mot == "sl") {
            m_para.interligne = mesure(parametre);
        } else if (mot == "slmult") {
            m_para.interligneMultiple = actif;
        } else if (mot == "cell" || mot == "nestcell") {
            // Tableaux : les cellules d'une ligne restent sur un paragraphe, séparées.
            caractere(u'\t');
        } else if (mot == "row" || mot == "nestrow") {
            finDeParagraphe();
        } else if (mot == "ls") {
            if (parametre > 0) {
                m_para.liste = QTextListFormat::ListDisc;
            }
        } else if (mot == "plain") {
            m_etat.car = EtatCaracteres();
        } else if (mot == "f") {
            m_etat.car.police = parametre;
        } else if (mot == "fs") {
            m_etat.car.demiPoints = aParametre ? std::clamp(parametre, 1, 2000) : 24;
        } else if (mot == "b") {
            m_etat.car.gras = actif;
        } else if (mot == "i") {
            m_etat.car.italique = actif;
        } else if (mot == "ul" || mot == "uld" || mot == "uldb" || mot == "uldash" || mot == "ulw" ||
                   mot == "ulth" || mot == "ulwave") {
            m_etat.car.souligne = actif;
        } else if (mot == "ulnone") {
            m_etat.car.souligne = false;
        } else if (mot == "cf") {
            m_etat.car.couleur = parametre;
        } else if (mot == "emdash") {
            caractere(0x2014);
        } else if (mot == "endash") {
            caractere(0x2013);
        } else if (mot == "bullet") {
            caractere(0x2022);
        } else if (mot == "lquote") {
            caractere(0x2018);
        } else if (mot == "rquote") {
            caractere(0x2019);
        } else if (mot == "ldblquote") {
            caractere(0x201C);
        } else if (mot == "rdblquote") {
            caractere(0x201D);
        }
    }

    int policeCourante() const { return m_etat.car.police >= 0 ? m_etat.car.police : m_policeDefaut; }

    // Les octets se lisent dans la page de la police (\fcharset), sinon dans celle du document.
    const PageDeCode& pageCourante() const
    {
        if (m_etat.destination == Destination::Polices) {
            return m_pagePoliceEnCours != nullptr ? *m_pagePoliceEnCours : *m_pageDocument;
        }
        if (const auto it = m_polices.constFind(policeCourante()); it != m_polices.constEnd() && it->page) {
            return *it->page;
        }
        return *m_pageDocument;
    }

    void retientPolice()
    {
        const QString nom = m_nomPolice.trimmed();
        if (!nom.isEmpty()) {
            m_polices[m_policeEnCours] = {nom, m_pagePoliceEnCours};
        }
        m_nomPolice.clear();
    }

    QTextCharFormat formatCourant() const
    {
        QTextCharFormat format;
        if (const auto it = m_polices.constFind(policeCourante()); it != m_polices.constEnd()) {
            format.setFontFamilies({it->nom});
        }
        if (m_etat.car.demiPoints > 0) {
            format.setFontPointSize(m_etat.car.demiPoints / 2.0);
        }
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
        if (couleur > 0 && couleur < m_couleurs.size() && m_couleurs[couleur].isValid()) {
            format.setForeground(m_couleurs[couleur]);
        }
        return format;
    }

    // Le bloc suivant un \par n'est créé qu'au premier texte : le \par final d'un fichier ne
    // laisse pas de paragraphe vide en trop.
    void ouvreBloc()
    {
        if (!m_blocOuvert) {
            m_curseur.insertBlock();
            m_blocOuvert = true;
        }
    }

    void vide()
    {
        if (m_enAttente.isEmpty() || m_etat.destination != Destination::Texte) {
            m_enAttente.clear();
            return;
        }
        // Une moitié de paire de substitution isolée (fichier abîmé) devient U+FFFD.
        for (qsizetype i = 0; i < m_enAttente.size(); ++i) {
            if (m_enAttente[i].isHighSurrogate() && i + 1 < m_enAttente.size() &&
                m_enAttente[i + 1].isLowSurrogate()) {
                ++i;
            } else if (m_enAttente[i].isSurrogate()) {
                m_enAttente[i] = QChar::ReplacementCharacter;
            }
        }
        ouvreBloc();
        m_curseur.insertText(m_enAttente, formatCourant());
        m_enAttente.clear();
    }

    void finDeParagraphe()
    {
        ouvreBloc();
        appliqueParagraphe();
        m_blocOuvert = false;
    }

    void appliqueParagraphe()
    {
        QTextBlockFormat format;
        format.setAlignment(m_para.alignement);
        format.setTextIndent(m_para.retraitPremiereLigne / 20.0);
        format.setLeftMargin(m_para.retraitGauche / 20.0);
        format.setRightMargin(m_para.retraitDroit / 20.0);
        format.setTopMargin(m_para.espaceAvant / 20.0);
        format.setBottomMargin(m_para.espaceApres / 20.0);
        const int interligne = m_para.interligne;
        if (interligne != 0 && m_para.interligneMultiple) {
            format.setLineHeight(std::abs(interligne) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        } else if (interligne > 0) {
            format.setLineHeight(interligne / 20.0, QTextBlockFormat::MinimumHeight);
        } else if (interligne < 0) {
            format.setLineHeight(-interligne / 20.0, QTextBlockFormat::FixedHeight);
        }
        m_curseur.setBlockFormat(format);
        const QTextBlock bloc = m_curseur.block();
        if (m_para.liste != QTextListFormat::ListStyleUndefined) {
            if (m_liste != nullptr && m_liste->format().style() == m_para.liste) {
                m_liste->add(bloc);
            } else {
                QTextListFormat formatListe;
                formatListe.setStyle(m_para.liste);
                m_liste = m_curseur.createList(formatListe);
            }
        } else {
            // Le nouveau bloc hérite de la liste du précédent : on l'en retire.
            if (QTextList* liste = bloc.textList()) {
                liste->remove(bloc);
            }
            m_liste = nullptr;
        }
    }

    const QByteArray& m_donnees;
    qsizetype m_i = 0;
    QTextCursor m_curseur;
    QList<EtatGroupe> m_pile;
    EtatGroupe m_etat;
    qsizetype m_groupesPerdus = 0;
    EtatParagraphe m_para;
    struct Police
    {
        QString nom;
        const PageDeCode* page = nullptr;
    };
    QMap<int, Police> m_polices;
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
    bool m_blocOuvert = true;
    QTextList* m_liste = nullptr;
};

} // namespace

bool LitRtf(const QByteArray& rtf, QTextDocument& document)
{
    if (!rtf.startsWith("{\\rtf")) {
        throw ErreurRtf(QStringLiteral("Ce fichier n'est pas un document RTF."));
    }
    // Le chargement ne doit pas pouvoir s'annuler dans l'éditeur.
    const bool annulation = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Lecteur lecteur(rtf, document);
    const bool complet = lecteur.lis();
    document.setUndoRedoEnabled(annulation);
    return complet;
}
