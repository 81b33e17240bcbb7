/*
 * Builds the text lines of a letter: the address, sender, bank details, offer address and
 * enclosures blocks come from plain strings, and helpers write the town and date line and amounts
 * with a decimal comma. lignesLettre lays out a ContenuLettre line by line, with each optional
 * block preceded by one blank line.
 */
#include "main/letters/CompositionCourrier.h"

#include <QLocale>

namespace Courriers {

namespace {

const QString kBlanc = QStringLiteral(" ");

QString blancs(int nombre)
{
    return QString(nombre, QLatin1Char(' '));
}

QString ligneUn(const CompteLettre& compte)
{
    return compte.Mr + kBlanc + compte.Nom;
}

// Texte décimal d'une valeur, virgule comprise, sans zéros inutiles.
QString texteDecimal(double valeur)
{
    // Up to 15 significant digits, so 12.5 gives "12,5" and 3.0 gives "3".
    return QString::number(valeur, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

void ajouteBloc(QStringList& lignes, const QString& texte)
{
    lignes << kBlanc;
    // A block with line breaks adds one entry per line.
    lignes << texte.split(QLatin1Char('\n'));
}

} // namespace

QStringList blocAdresse(const CompteLettre& compte)
{
    return {ligneUn(compte), compte.Adresse1, compte.Adresse2, compte.Ville};
}

QStringList blocExpediteur(const CompteLettre& compte)
{
    return {QStringLiteral("Exp: ") + ligneUn(compte), compte.Adresse1, compte.Adresse2, compte.Ville};
}

QStringList blocRib(const CompteLettre& compte, bool occasionnel)
{
    // The blank counts depend on the flag. With false, the titles are separated by 14, 13 and 11
    // blanks and the values by 21, 14 and 13. With true, the titles get 9, 10 and 9 and the values
    // 20, 14 and 13. Each value line starts with 4 blanks.
    const int titres[3] = {occasionnel ? 9 : 14, occasionnel ? 10 : 13, occasionnel ? 9 : 11};
    const int valeurs[3] = {occasionnel ? 20 : 21, 14, 13};
    return {compte.banque, compte.banque2, QStringLiteral("   "),
            QStringLiteral("Etablissement") + blancs(titres[0]) + QStringLiteral("Guichet") +
                blancs(titres[1]) + QStringLiteral("Numero compte") + blancs(titres[2]) +
                QStringLiteral("Cle"),
            blancs(4) + compte.etablissement + blancs(valeurs[0]) + compte.guichet + blancs(valeurs[1]) +
                compte.numerocompte + blancs(valeurs[2]) + compte.cle};
}

QStringList blocAdresseOffre(const QStringList& adresses1a5)
{
    QStringList a = adresses1a5;
    while (a.size() < 5)
        a << QString();
    // A third line containing "Gestionnaire" is emptied, which then ends the block there: {"A",
    // "B", "C Gestionnaire", "D"} gives a blank line followed by "A" and "B".
    if (a[2].contains(QStringLiteral("Gestionnaire")))
        a[2].clear();
    // Les lignes qui suivent le premier champ vide ne sont pas reprises.
    int n = 5;
    for (int i = 1; i < 5; ++i) {
        if (a[i].isEmpty()) {
            n = i;
            break;
        }
    }
    QStringList bloc{kBlanc};
    for (int i = 0; i < n; ++i)
        bloc << (a[i].isEmpty() ? kBlanc : a[i]);
    return bloc;
}

QStringList blocPieces(const QStringList& pieces1a5)
{
    QStringList bloc;
    // The heading appears only when the first piece is filled, but five piece lines always follow,
    // empty for missing entries.
    if (!pieces1a5.value(0).isEmpty())
        bloc << QStringLiteral("Pièces jointes:");
    for (int i = 0; i < 5; ++i)
        bloc << pieces1a5.value(i);
    return bloc;
}

QString ligneCodeBarre(const QString& gencodDefaut)
{
    return QStringLiteral("Code barre : ") + gencodDefaut;
}

QString ligneMontant(const QString& montant)
{
    return QStringLiteral("Montant du remboursement : ") + montant;
}

QString VilleDate(const QString& ville, const QDate& jour)
{
    // Sans le code postal et son blanc ; la casse ne change que pour les lettres non accentuées.
    QString nom = ville.mid(6, 30);
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const char16_t c = nom[i].unicode();
        if (i == 0 && c >= u'a' && c <= u'z')
            nom[i] = QChar(c - u'a' + u'A');
        else if (i > 0 && c >= u'A' && c <= u'Z')
            nom[i] = QChar(c - u'A' + u'a');
    }
    return nom + QStringLiteral(" le ") +
           QLocale(QLocale::French, QLocale::France).toString(jour, QStringLiteral("dd/MM/yyyy"));
}

QString EnleveDecimale(const QString& montant)
{
    const qsizetype virgule = montant.indexOf(QLatin1Char(','));
    // Un nombre entier (un chiffre, ou une somme ronde comme 9,52 + 0,48) reçoit ses deux
    // décimales nulles.
    if (montant.size() == 1 || virgule < 0)
        return montant + QStringLiteral(",00");
    // Keeps two decimals and rounds on the third: "12,345" keeps "12,34", and the third digit 5
    // adds 0,01, giving "12,35"; "12,3" has no third digit and stays "12,3".
    const QString garde = montant.left(virgule + 3);
    double valeur = QLocale(QLocale::French).toDouble(garde);
    const QChar troisieme = virgule + 3 < montant.size() ? montant[virgule + 3] : QChar();
    if (troisieme.isDigit() && troisieme >= QLatin1Char('5'))
        valeur += 0.01;
    return texteDecimal(valeur);
}

QString montantTimbre(double prixEuro, const QString& timbre, bool ajoute)
{
    const float valeurTimbre = QLocale(QLocale::French).toFloat(timbre.trimmed());
    // La somme se fait en simple précision, comme le montant affiché l'a toujours été.
    const float somme = ajoute ? float(prixEuro) + valeurTimbre : float(prixEuro) - valeurTimbre;
    // The float sum carries noise into its double text, which EnleveDecimale rounds away: 1 plus
    // "0,2" gives "1,20000004768372", then "1,2".
    return EnleveDecimale(texteDecimal(double(somme)));
}

int CompteMots(const QString& texte)
{
    int mots = 0;
    // A word is counted at each blank that follows a non-blank, so "un deux trois" gives 2 and "un
    // deux trois " gives 3.
    for (qsizetype i = 1; i < texte.size(); ++i)
        if (texte[i] == QLatin1Char(' ') && texte[i - 1] != QLatin1Char(' '))
            ++mots;
    return mots;
}

QStringList lignesLettre(const ContenuLettre& contenu)
{
    // Four opening lines come first, then the town and date; the address always takes four lines,
    // empty ones included.
    QStringList lignes{blancs(9), kBlanc, kBlanc, kBlanc};
    lignes << contenu.villeDate.split(QLatin1Char('\n'));
    lignes << kBlanc << kBlanc << contenu.phrase1 << contenu.nomProduit << contenu.phrase2 << kBlanc;
    for (int i = 0; i < 4; ++i)
        lignes << contenu.adresse.value(i);
    if (contenu.avecRib)
        ajouteBloc(lignes, contenu.rib);
    if (contenu.avecCodeBarre)
        ajouteBloc(lignes, contenu.codeBarre);
    if (contenu.avecMontant)
        ajouteBloc(lignes, contenu.montant);
    if (contenu.avecPieces)
        ajouteBloc(lignes, contenu.pieces);
    // The free text always closes the letter, after the optional blocks in their fixed order.
    ajouteBloc(lignes, contenu.texteLibre);
    return lignes;
}

} // namespace Courriers
