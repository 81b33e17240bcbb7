/*
 * Finds a product name for a captured sheet, either in the HTML of the sheets site's list or in
 * the captured text, then cleans it. ChercheLigneMemo11 first refreshes the caller's sheet number
 * from L1, then uses it to pick a list line and read the text after the next '>'.
 * NomProduitDuTexte chains Cherchenomproduit, enlevetirets and elaguenomproduit in that order, so
 * punctuation is gone before offer words are removed.
 */
#include "main/capture/NomProduit.h"

#include "main/sheets/ValeursFiche.h"

namespace Capture {

void LitNumeroFiche(const QStringList& capture, QString& numeroFiche)
{
    // value(1) gives an empty string when the capture has fewer than two lines, so a short capture
    // leaves numeroFiche unchanged.
    const QString l1 = capture.value(1);
    if (l1.contains(QLatin1String("Quorvel")))
        numeroFiche = Fiches::CalculeNumeroFiche(l1);
}

QString ChercheLigneMemo11(const QStringList& capture, const QStringList& liste, QString& numeroFiche)
{
    LitNumeroFiche(capture, numeroFiche);
    // Un numéro vide ne désigne aucune ligne.
    const auto porteNumero = [&](const QString& ligne) {
        return !numeroFiche.isEmpty() && ligne.contains(numeroFiche);
    };
    // Starting from the last line means that when no line carries the number, or the number is
    // empty, the last line is parsed. An empty list gives an empty line and so an empty result.
    QString ligne = liste.isEmpty() ? QString() : liste.last();
    for (const QString& l : liste)
        if (porteNumero(l)) {
            ligne = l;
            break;
        }
    // On a fallback line the '>' search starts at 0. Example: number "12" and line "<a
    // id=12>Name</a>" give numero 6, chevron 8, fin 13, and the result is mid(9, 4) = "Name".
    const qsizetype numero = porteNumero(ligne) ? ligne.indexOf(numeroFiche) : 0;
    const qsizetype chevron = ligne.indexOf(QLatin1Char('>'), numero);
    if (chevron < 0)
        return {};
    const qsizetype fin = ligne.indexOf(QLatin1Char('<'), chevron + 1);
    // With no '<' after the chevron, a length of -1 takes the rest of the line.
    return ligne.mid(chevron + 1, fin < 0 ? -1 : fin - chevron - 1);
}

QString Cherchenomproduit(const QStringList& capture)
{
    // Only L0 to L100 are searched. value(i + 1) gives an empty string when the match is the last
    // line.
    for (qsizetype i = 0; i <= 100 && i < capture.size(); ++i)
        if (capture.at(i).contains(QLatin1String("de votre demande")))
            return capture.value(i + 1);
    return {};
}

QString enlevetirets(QString texte)
{
    // Le guillemet fermant est le caractère 148 de Windows-1252 : U+201D décodé, U+0094 sinon.
    for (const char16_t c : {u'-', u'\u201D', u'\u0094', u'"', u'/', u'\\', u'«', u'»'})
        texte.remove(QChar(c));
    return texte;
}

QString elaguenomproduit(QString texte)
{
    // Removals run in list order, so longer forms go first: if "remboursé" were removed before
    // "remboursée", an "e" would be left behind. The forms with a trailing space take their space
    // with them, and trimmed() removes any spaces left at the edges.
    for (const char16_t* mot : {u"100% ", u"100%", u"ODR ", u"ODR", u"opération ", u"Opération ",
                                u"Sogec Gestion ", u"Offre ", u"offre ", u"satisfaite ou ", u"Satisfaite ou ",
                                u"satisfait ou ", u"Satisfait ou ", u"remboursée", u"remboursé"})
        texte.remove(QString::fromUtf16(mot));
    return texte.trimmed();
}

QString NomProduitDuTexte(const QStringList& capture)
{
    return elaguenomproduit(enlevetirets(Cherchenomproduit(capture)));
}

} // namespace Capture
