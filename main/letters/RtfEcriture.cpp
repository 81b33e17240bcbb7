/*
 * Serializes a QTextDocument to RTF. The body is built first, block by block, while the font,
 * colour and list tables are collected as they are met. Only then is the header with those tables
 * written in front of it. Font 0 is always the document's default family, which matches \deff0.
 * Each block writes its list marker, its paragraph properties and its list reference, then one
 * braced group per fragment with font, size, bold, italic, underline, colour and text.
 */
#include "PageDeCode.h"
#include "Rtf.h"
#include "RtfCommun.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>

namespace Courriers {

using namespace rtf;

namespace {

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
        // The hidden text of an object character comes from its format and is written by EcritRtf,
        // not here.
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

// Any style other than circle or square, disc included, falls back to the disc character.
char16_t caracterePuce(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListCircle   ? kCercle
           : style == QTextListFormat::ListSquare ? kCarre
                                                  : kDisque;
}

// Numérotation d'un niveau de liste RTF (\levelnfc).
int numerotationRtf(QTextListFormat::Style style)
{
    // These are the \levelnfc codes that formeDuNiveau maps back when reading. Every style that is
    // not numbered, bullets included, gets 23.
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDecimal:
        return 0;
    default:
        return 23; // puce
    }
}

// Sans valeur, Qt numérote "1." : pas de préfixe, un point après.
QString avantNumero(const QTextListFormat& format)
{
    return format.hasProperty(QTextFormat::ListNumberPrefix) ? format.numberPrefix() : QString();
}

QString apresNumero(const QTextListFormat& format)
{
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
}

// Niveau RTF (\ilvl, de 0 à 8) d'une liste de QTextDocument (retrait 1 à 9).
int niveauRtf(const QTextListFormat& format)
{
    // Example: indent 0 or below gives level 0, and indent 12 gives level 8.
    return std::clamp(format.indent(), 1, 9) - 1;
}

// Définition d'une liste pour la table des listes : ses neuf niveaux ont le style de la liste,
// chacun avec son propre numéro, et l'élément est placé au niveau de son retrait.
QByteArray definitionListe(const QTextListFormat& format, int id)
{
    // \listtemplateid and \listid both take the same id, which is the list's position in the table
    // counted from 1.
    QByteArray rtf = "{\\list\\listtemplateid" + QByteArray::number(id);
    const QTextListFormat::Style style = format.style();
    const QByteArray nfc = QByteArray::number(numerotationRtf(style));
    for (int niveau = 0; niveau < 9; ++niveau) {
        rtf += "{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc +
               "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1{\\leveltext";
        if (estPuce(style)) {
            rtf += "\\'01\\u" + QByteArray::number(int(caracterePuce(style))) + " ?;}{\\levelnumbers;}";
        } else {
            // Le ";" clôt le texte du niveau : il ne peut pas en faire partie.
            const QString avant = avantNumero(format).remove(QLatin1Char(';'));
            const QString apres = apresNumero(format).remove(QLatin1Char(';'));
            const auto octet = [](qsizetype n) -> QByteArray {
                static const char hex[] = "0123456789abcdef";
                return QByteArray("\\'") + hex[(n >> 4) & 0xF] + hex[n & 0xF];
            };
            // The level text is a length byte, then the prefix, the placeholder byte holding the
            // level, then the suffix. \levelnumbers gives the 1-based position of the placeholder.
            // Example: an empty prefix and "." at level 2 give
            // {\leveltext\'02\'02.;}{\levelnumbers\'01;}.
            QByteArray texte;
            ecritTexte(texte, avant);
            texte += octet(niveau);
            ecritTexte(texte, apres);
            rtf += octet(avant.size() + 1 + apres.size()) + texte + ";}{\\levelnumbers" +
                   octet(avant.size() + 1) + ";}";
        }
        // Hanging indent: the first line starts 360 twips left of a left indent that grows by 360
        // per level, from 720 at level 0 to 3600 at level 8.
        rtf += "\\fi-360\\li" + QByteArray::number(720 + 360 * niveau) + "}";
    }
    // \listid comes after the levels because the reader files the levels gathered so far under the
    // id when it meets this word.
    return rtf + "\\listid" + QByteArray::number(id) + "}";
}

int enTwips(qreal points)
{
    // One point is 20 twips, rounded: 12.5 pt gives 250, and 0.03 pt gives 1.
    return qRound(points * 20.0);
}

} // namespace

QByteArray EcritRtf(const QTextDocument& document)
{
    // Families are added in order of first use, and each index becomes the \fN of a fragment.
    // Entry 0 is the default family named by \deff0.
    QStringList polices{document.defaultFont().family()};
    QList<QColor> couleurs;
    // Entrées de la table des listes (\lsN, dans l'ordre) et celle de chaque liste du document.
    QList<QTextListFormat> listes;
    QHash<const QTextList*, qsizetype> entreeDeListe;
    // Holds the list of the previous block, or null. A plain paragraph between two bullet lists
    // resets it, so those lists are not merged.
    const QTextList* precedente = nullptr;
    QByteArray corps;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextBlockFormat fb = bloc.blockFormat();
        const QTextList* liste = bloc.textList();
        if (liste != nullptr) {
            // La marque calculée, pour les lecteurs qui ne connaissent pas les listes.
            const QString marque = estPuce(liste->format().style())
                                       ? QString(QChar(caracterePuce(liste->format().style())))
                                       : liste->itemText(bloc);
            // \listtext shows the marker to readers that lack list support. The reader in
            // RtfLecture.cpp lists it among its ignored destinations.
            corps += "{\\listtext\\pard\\plain ";
            ecritTexte(corps, marque);
            corps += "\\tab}";
        }
        // \pard comes first so that nothing from the previous paragraph carries over.
        corps += "\\pard";
        const Qt::Alignment aligne = fb.alignment();
        // Centre is checked first, then justify, then right. Left writes nothing, because \pard
        // already means left.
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
            // A proportional height is in percent, and an RTF multiple is in 240ths of a line.
            // 150% gives \sl360\slmult1, while 100% (240) writes nothing.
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
                // A negative \sl means exactly this height; the reader turns it back into
                // FixedHeight.
                corps += "\\sl-" + QByteArray::number(sl) + "\\slmult0";
            }
            break;
        default:
            break;
        }
        if (liste != nullptr) {
            // Chaque liste du document a sa propre entrée (\lsN) ; son retrait donne le niveau.
            // Une liste à puces qui en suit une autre de même forme la continue : c'est ainsi
            // qu'une longue liste lue est faite de morceaux.
            qsizetype n = entreeDeListe.value(liste, -1);
            if (n < 0) {
                const bool suite = precedente != nullptr && estPuce(liste->format().style()) &&
                                   precedente->format() == liste->format();
                if (suite) {
                    n = entreeDeListe.value(precedente);
                } else {
                    listes << liste->format();
                    n = listes.size() - 1;
                }
                entreeDeListe.insert(liste, n);
            }
            // \ls numbers start at 1: entry n of listes is \ls(n+1), the same number the override
            // table gives it below.
            corps += "\\ls" + QByteArray::number(n + 1) + "\\ilvl" +
                     QByteArray::number(niveauRtf(liste->format()));
        }
        precedente = liste;
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            const QTextCharFormat fc = fragment.charFormat();
            // An identical family reuses its index. Example: with the default being neither,
            // Arial, Times, Arial give \f1, \f2, \f1.
            const QString famille = FamilleEcrite(fc, document);
            qsizetype police = polices.indexOf(famille);
            if (police < 0) {
                polices << famille;
                police = polices.size() - 1;
            }
            corps += "{\\f" + QByteArray::number(police);
            if (const qreal taille = TailleEcrite(fc, document); taille > 0) {
                // \fs is in half points: 10.5 pt gives \fs21.
                corps += "\\fs" + QByteArray::number(qRound(taille * 2));
            }
            // Any weight above Medium is written as \b. The reader sets QFont::Bold, so a DemiBold
            // fragment comes back as Bold.
            if (fc.fontWeight() > QFont::Medium) {
                corps += "\\b";
            }
            if (fc.fontItalic()) {
                corps += "\\i";
            }
            if (fc.fontUnderline()) {
                corps += "\\ul";
            }
            // Only an explicit foreground brush gets \cf, and equal colours share one table entry.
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
            const QString cache = TexteCache(fc);
            if (cache.isEmpty()) {
                // The space ends the last control word, so the first letter of the text is not
                // read as part of it.
                corps += ' ';
                ecritTexte(corps, fragment.text());
            } else {
                // Des suites cachées voisines de même texte et de même forme font un seul fragment.
                corps += "\\v ";
                // One fragment can hold several adjacent objects. Each U+FFFC writes its text once
                // more inside the same \v group.
                for (const QChar c : fragment.text()) {
                    if (c == QChar::ObjectReplacementCharacter) {
                        ecritTexte(corps, cache);
                    }
                }
            }
            corps += '}';
        }
        corps += "\\par\n";
    }

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < polices.size(); ++i) {
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        // A ";" would end the font entry early, so it is removed from the name.
        ecritTexte(rtf, QString(polices[i]).remove(QLatin1Char(';')));
        rtf += ";}";
    }
    // The bare ";" is entry 0, the automatic colour, so the first collected colour is \cf1.
    rtf += "}\n{\\colortbl ;";
    for (const QColor& couleur : std::as_const(couleurs)) {
        rtf += "\\red" + QByteArray::number(couleur.red()) + "\\green" + QByteArray::number(couleur.green()) +
               "\\blue" + QByteArray::number(couleur.blue()) + ";";
    }
    rtf += "}\n";
    if (!listes.isEmpty()) {
        QByteArray table = "{\\*\\listtable\n";
        // List i+1 gets an override \ls(i+1) that points to \listid(i+1). The reader needs both
        // tables to resolve \lsN.
        QByteArray remplacements = "{\\*\\listoverridetable";
        for (qsizetype i = 0; i < listes.size(); ++i) {
            const QByteArray id = QByteArray::number(i + 1);
            table += definitionListe(listes[i], int(i + 1)) + "\n";
            remplacements += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + "}";
        }
        rtf += table + "}\n" + remplacements + "}\n";
    }
    // The body comes last, after every table, and its closing brace ends the root group opened by
    // {\rtf1.
    rtf += corps + "}\n";
    return rtf;
}

} // namespace Courriers
