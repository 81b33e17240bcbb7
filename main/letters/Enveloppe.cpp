/*
 * Implements the envelope functions declared in the header. It reads and rewrites the three-line
 * settings file and clamps width and height entries to 90–210 mm. It derives editor and report
 * sizes from those millimetres using integer arithmetic only. It also fills a QTextDocument with
 * sender, spacer and address paragraphs. Geometry and composition both call lignesVides, so the
 * blank lines put in the document match the count reported in GeometrieEnveloppe.
 */
#include "main/letters/Enveloppe.h"

#include "common/Garde.h"
#include "common/SettingsFile.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace Courriers {

namespace {

const QString kEnvel = QStringLiteral("params/Envel.txt");

// Arrondi d'une valeur donnée en dixièmes, les moitiés vers le pair (arrondi bancaire) ;
// les calculs en dixièmes entiers évitent les écarts de 2,9 ou 3,7 en virgule flottante.
int arrondiDixiemes(int dixiemes)
{
    // C++ division truncates toward zero, so for a negative input the quotient is moved down by
    // one and the remainder brought back into 0..9: -25 first gives -2 and -5, then -3 and 5.
    int entier = dixiemes / 10;
    int reste = dixiemes % 10;
    if (reste < 0) {
        --entier;
        reste += 10;
    }
    // A remainder above 5 rounds up, and exactly 5 rounds up only from an odd whole part: 25 gives
    // 2, 35 gives 4, and -25 (now -3 and 5) gives -2.
    if (reste > 5 || (reste == 5 && entier % 2 != 0))
        ++entier;
    return entier;
}

// An out-of-range value is replaced by the nearest bound and comes with the matching message,
// while a non-integer entry silently takes the default. An accepted value keeps the entry as
// typed, surrounding blanks included, because entierSaisi only trims a copy: " 150 " is returned
// unchanged.
DimensionControlee controleDimension(const QString& saisie, const QString& parDefaut,
                                     const QString& inferieure, const QString& superieure)
{
    const std::optional<int> valeur = entierSaisi(saisie);
    if (!valeur)
        return {parDefaut, {}};
    if (*valeur < 90)
        return {QStringLiteral("90"), inferieure};
    if (*valeur > 210)
        return {QStringLiteral("210"), superieure};
    return {saisie, {}};
}

// n := Trunc((h − 60) / 4) − 2 ; aucune ligne quand n n'est pas positif.
int lignesVides(int hauteur)
{
    // For a height of 110: (110 − 60) / 4 = 12, minus 2 gives 10 lines; 90 gives 5; any height up
    // to 71 gives 0, including heights below 60 where the truncated quotient is negative.
    return std::max(0, (hauteur - 60) / 4 - 2);
}

// Les `nombre` premières lignes d'un bloc de texte ; celles qui manquent sont vides.
QStringList premieresLignes(const QString& texte, int nombre)
{
    // resize cuts surplus lines or pads with empty strings, so the list holds exactly `nombre`
    // entries; the carriage return left by CRLF text is then removed from each.
    QStringList lignes = texte.split(QLatin1Char('\n'));
    lignes.resize(nombre);
    for (QString& ligne : lignes) {
        if (ligne.endsWith(QLatin1Char('\r')))
            ligne.chop(1);
    }
    return lignes;
}

} // namespace

std::optional<ReglagesEnveloppe> lisReglagesEnveloppe(const QString& dossierKalvo)
{
    const std::optional<QStringList> lignes = SettingsFile(dossierKalvo, kEnvel).read();
    if (!lignes)
        return std::nullopt;
    const std::optional<int> largeur = entierSaisi(SettingsFile::line(*lignes, 1));
    const std::optional<int> hauteur = entierSaisi(SettingsFile::line(*lignes, 2));
    if (!largeur || !hauteur)
        return std::nullopt;
    return ReglagesEnveloppe{SettingsFile::line(*lignes, 0), *largeur, *hauteur};
}

void enregistreReglagesEnveloppe(const QString& dossierKalvo, const ReglagesEnveloppe& reglages)
{
    // A failure inside garde is not reported to the caller.
    garde([&] {
        SettingsFile(dossierKalvo, kEnvel)
            .write(
                {reglages.orientation, QString::number(reglages.largeur), QString::number(reglages.hauteur)});
    });
}

std::optional<int> entierSaisi(const QString& saisie)
{
    bool ok = false;
    // Surrounding blanks are ignored; anything else that is not a plain integer, an empty entry
    // included, yields nothing.
    const int valeur = saisie.trimmed().toInt(&ok);
    return ok ? std::optional<int>(valeur) : std::nullopt;
}

DimensionControlee controleLargeur(const QString& saisie)
{
    return controleDimension(
        saisie, QStringLiteral("210"),
        QStringLiteral("La largeur de l'enveloppe ne peut pas être inférieure à 90 mm."),
        QStringLiteral("La largeur de l'enveloppe ne peut pas être supérieure à 210 mm."));
}

DimensionControlee controleHauteur(const QString& saisie)
{
    return controleDimension(
        saisie, QStringLiteral("110"),
        QStringLiteral("La hauteur de l'enveloppe ne peut pas être inférieure à 90 mm."),
        QStringLiteral("La hauteur de l'enveloppe ne peut pas être supérieure à 210 mm."));
}

GeometrieEnveloppe geometrieEnveloppe(int largeur, int hauteur)
{
    // For 210 × 110 mm: a = 20000 / 29 = 689 and b = 10000 / 29 = 344, giving a window of 769 ×
    // 498 and a text area of 719 × 374; hautPaysage rounds 3700 tenths to 370, there are 10 blank
    // lines, and largeurTexte rounds 7350 tenths to 735.
    GeometrieEnveloppe g;
    // Trunc((x − 10) × 10 / 2,9) = (x − 10) × 100 / 29, tronqué vers zéro comme la division entière.
    g.a = (largeur - 10) * 100 / 29;
    g.b = (hauteur - 10) * 100 / 29;
    g.fenetre = QSize(g.a + 80, g.b + 154);
    g.zoneTexte = QSize(g.a + 30, g.b + 30);
    g.hautPaysage = arrondiDixiemes(7770 - 37 * hauteur);
    g.lignesVides = lignesVides(hauteur);
    g.largeurTexte = arrondiDixiemes(35 * largeur);
    return g;
}

double millimetresEtat(double unites)
{
    // 96 units give 25.4 mm.
    return unites * 25.4 / 96.0;
}

void ComposeEnveloppe(QTextDocument& document, const QString& expediteur, bool avecExpediteur,
                      const QString& adresseOffre, int hauteur)
{
    QTextCharFormat petit;
    petit.setFontFamilies({QStringLiteral("Arial")});
    petit.setFontPointSize(9);
    QTextCharFormat grand = petit;
    grand.setFontPointSize(14);
    QTextBlockFormat gauche;
    gauche.setRightMargin(0);
    QTextBlockFormat droite;
    droite.setAlignment(Qt::AlignRight);
    // Retrait droit de 20 pixels d'écran (96 par pouce), mis à l'échelle à l'impression.
    droite.setRightMargin(20);

    // clear leaves one empty block; the first addition formats that block instead of inserting a
    // new one, so the document does not open with an empty paragraph.
    document.clear();
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    document.setDefaultFont(police);
    QTextCursor curseur(&document);
    bool premiere = true;
    const auto ajoute = [&](const QString& texte, const QTextBlockFormat& bloc, const QTextCharFormat& car) {
        if (premiere) {
            curseur.setBlockFormat(bloc);
            curseur.setBlockCharFormat(car);
            premiere = false;
        } else {
            curseur.insertBlock(bloc, car);
        }
        curseur.insertText(texte, car);
    };
    if (avecExpediteur) {
        for (const QString& ligne : premieresLignes(expediteur, 5))
            ajoute(ligne, gauche, petit);
    }
    // The same formula as GeometrieEnveloppe::lignesVides places the address where the geometry
    // expects it.
    for (int i = 0; i < lignesVides(hauteur); ++i)
        ajoute(QString(), gauche, petit);
    for (const QString& ligne : premieresLignes(adresseOffre, 7))
        ajoute(ligne, droite, grand);
}

} // namespace Courriers
