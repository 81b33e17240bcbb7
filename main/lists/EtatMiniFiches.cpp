/*
 * Builds the mini-record report: one detail band per record in the list, plus a footer with the
 * page number, the site address and the print time. Each band draws a fixed table of text
 * positions, a barcode of the default code and a dotted separator. etatMiniFiches moves the table
 * cursor inside the detail callback: to the first record on band 0 and to the next record on every
 * later band. So bands must be drawn in order, and the table must stay open while the report is
 * used. Boxes without height get one line cut with an ellipsis; a box with a height wraps inside
 * it.
 */
#include "main/lists/EtatMiniFiches.h"

#include "common/Horloge.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/Table.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace Listes {

namespace {

using M = MiseEnPageMiniFiches;

// Times New Roman by default; only kPetitArial sets another family.
Etats::Police police(double taille, bool gras = false, bool italique = false,
                     const QString& famille = QStringLiteral("Times New Roman"))
{
    return {famille, taille, gras, italique};
}

const Etats::Police kNormal = police(8);
const Etats::Police kGras = police(8, true);
const Etats::Police kTitre = police(11, true);
const Etats::Police kItalique = police(8, false, true);
const Etats::Police kPetit = police(7);
const Etats::Police kPetitArial = police(7, false, false, QStringLiteral("Arial"));

// Une ligne coupée à la largeur de son cadre : rien ne déborde sur le texte voisin.
void ligne(Etats::Bande& bande, const QRectF& cadre, const QString& texte, const Etats::Police& p)
{
    // Empty text draws nothing, so an empty field leaves its box blank.
    if (texte.isEmpty())
        return;
    QFont f(p.famille);
    f.setPointSizeF(p.taille);
    f.setBold(p.gras);
    f.setItalic(p.italique);
    // Metrics use the band's paint device, so the cut point follows the printed glyph widths.
    const QFontMetricsF mesures(f, bande.peintre().device());
    const double largeur = bande.versPoints(cadre).width();
    // simplified() turns line breaks and runs of spaces into single spaces before eliding, so a
    // multi-line field still prints on one line.
    bande.texte(cadre.x(), cadre.y(), mesures.elidedText(texte.simplified(), Qt::ElideRight, largeur), p,
                {.largeur = cadre.width(), .retourLigne = false});
}

// Le gencod par défaut de la liste tient en 13 chiffres : regroupés 1-3-3-3-3 pour le dessin.
QString codeGroupe(const QString& gencod)
{
    // Any length other than 13 gives an empty string; "3017620422003" becomes "3 017 620 422 003".
    if (gencod.size() != 13)
        return {};
    return gencod.left(1) + QLatin1Char(' ') + gencod.mid(1, 3) + QLatin1Char(' ') + gencod.mid(4, 3) +
           QLatin1Char(' ') + gencod.mid(7, 3) + QLatin1Char(' ') + gencod.mid(10, 3);
}

QString texteChamp(const Table& liste, const QString& champ)
{
    // Price is the only field formatted here, in the French locale with two decimals and a euro
    // sign. For example 12.5 gives "12,50 €", and a null value gives an empty string.
    if (champ == Champs::PrixEuro) {
        const QVariant prix = liste.value(champ);
        return prix.isNull() ? QString()
                             : QLocale(QLocale::French, QLocale::France).toString(prix.toDouble(), 'f', 2) +
                                   QStringLiteral(" €");
    }
    return liste.text(champ);
}

void dessineFiche(Etats::Bande& bande, const Table& liste)
{
    for (const ElementBande& e : elementsBande()) {
        const QString texte = e.champ.isEmpty() ? e.libelle : texteChamp(liste, e.champ);
        // A height above zero (only the remarks have one) means a wrapped block held to that
        // height; otherwise the text is one elided line.
        if (e.cadre.height() > 0) {
            if (!texte.isEmpty())
                bande.texte(e.cadre.x(), e.cadre.y(), texte, e.police,
                            {.largeur = e.cadre.width(), .hauteur = e.cadre.height()});
        } else {
            ligne(bande, e.cadre, texte, e.police);
        }
    }
    bande.codeBarre(cadreCodeBarre(), codeGroupe(liste.text(Champs::GencodDefaut)));
    const QLineF trait = separateur();
    bande.ligne(trait.p1(), trait.p2(), Qt::DotLine);
}

} // namespace

QRectF MiseEnPageMiniFiches::bande(int rang)
{
    // Rank 2 starts at 10 + 2 × 37.6 = 85.2 mm from the top of the page.
    return {MargeGauche, MargeHaut + rang * HauteurBande, LargeurBande, HauteurBande};
}

QRectF MiseEnPageMiniFiches::pied()
{
    // The footer sits just above the bottom margin: top at 297 − 10 − 6.9 = 280.1 mm, width 210 −
    // 5 − 5 = 200 mm.
    return {MargeGauche, HauteurPage - MargeBas - HauteurPied, LargeurPage - MargeGauche - MargeDroite,
            HauteurPied};
}

const QList<ElementBande>& elementsBande()
{
    // Millimetres from the band's top-left corner; a height of 0 marks a single-line box.
    static const QList<ElementBande> elements = {
        {Champs::NomProduit, {}, {1.1, 0.3, 141, 0}, kTitre},
        {Champs::Preuve, {}, {1.1, 5.3, 73.3, 0}, kItalique},
        {Champs::Cree, {}, {74.1, 5.3, 68, 0}, kPetit},
        {Champs::Offre1, {}, {1.1, 9.5, 113.5, 0}, kNormal},
        {{}, QStringLiteral("Prix :"), {116.4, 9.5, 7.1, 0}, kNormal},
        {Champs::PrixEuro, {}, {127, 9.5, 13, 0}, kGras},
        {Champs::Rayon, {}, {1.1, 14.3, 44.7, 0}, kGras},
        {Champs::Timbre, {}, {47.6, 14.3, 50, 0}, kNormal},
        {Champs::Piece1, {}, {97.4, 14.3, 44.7, 0}, kPetit},
        {Champs::Piece2, {}, {1.1, 18.5, 47.9, 0}, kPetit},
        {Champs::Piece3, {}, {48.9, 18.5, 44.5, 0}, kPetit},
        {Champs::Piece4, {}, {94.2, 18.5, 62.7, 0}, kPetit},
        // Les remarques s'arrêtent au bas de la bande, qui vient avant leur propre hauteur.
        {Champs::Remarques, {}, {1.1, 23.3, 141, M::HauteurBande - 23.3}, kPetitArial},
        {{}, QStringLiteral("Reste:"), {145, 31.5, 9, 0}, kNormal},
        {Champs::Reste, {}, {155.6, 31.5, 7.7, 0}, kGras},
        {{}, QStringLiteral("Date limite:"), {164, 31.5, 15.9, 0}, kNormal},
        {Champs::DateLimite, {}, {181, 31.5, 18.3, 0}, kGras},
    };
    return elements;
}

QRectF cadreCodeBarre()
{
    return {142.9, 0, 56.4, 31.5};
}

QLineF separateur()
{
    // Starts 1.1 mm left of the band and runs 201.3 mm, so it ends at 200.2 mm, 30.2 mm below the
    // band top.
    return {QPointF(-1.1, 30.2), QPointF(-1.1 + 201.3, 30.2)};
}

Etats::Etat etatMiniFiches(Table& liste, const QString& adresseSite)
{
    Etats::Etat etat({.marges = {M::MargeGauche, M::MargeHaut, M::MargeDroite, M::MargeBas}});
    // Les bandes viennent dans l'ordre de la liste : la table avance d'une fiche par bande.
    etat.setDetail(M::HauteurBande, liste.recordCount(), [&liste](Etats::Bande& bande) {
        // Band 0 goes back to the first record, so drawing the report again starts from the top;
        // each later band moves forward one record.
        if (bande.enregistrement() == 0)
            liste.first();
        else
            liste.next();
        dessineFiche(bande, liste);
    });
    // The address is copied into the callback, so the footer does not rely on the caller's string
    // after return.
    etat.setPiedDePage(M::HauteurPied, [adresseSite](Etats::Bande& bande) {
        // Footer boxes have zero height, so ligne cuts each text to one line within its width.
        const auto cadre = [&](const ElementPied& e) { return QRectF(e.gauche, 0, e.largeur, 0); };
        ligne(bande, cadre(kPiedNumero), QString::number(bande.page()), kNormal);
        ligne(bande, cadre(kPiedAdresse), adresseSite, kNormal);
        // The time is read when the footer is drawn, not when the report is built.
        ligne(bande, cadre(kPiedDate), Horloge::maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
              kNormal);
    });
    return etat;
}

} // namespace Listes
