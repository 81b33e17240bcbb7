#include "main/lists/EtatMiniFiches.h"

#include "common/Horloge.h"
#include "main/barcode/CodeBarreEan13.h"
#include "main/lists/MiniFiches.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/Table.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace Listes {

namespace {

using M = MiseEnPageMiniFiches;

QFont police(StyleTexte style)
{
    QFont f(style == StyleTexte::PetitArial ? QStringLiteral("Arial") : QStringLiteral("Times New Roman"));
    switch (style) {
    case StyleTexte::Titre:
        f.setPointSizeF(11);
        f.setBold(true);
        break;
    case StyleTexte::Gras:
        f.setPointSizeF(8);
        f.setBold(true);
        break;
    case StyleTexte::Italique:
        f.setPointSizeF(8);
        f.setItalic(true);
        break;
    case StyleTexte::Normal:
        f.setPointSizeF(8);
        break;
    case StyleTexte::Petit:
    case StyleTexte::PetitArial:
        f.setPointSizeF(7);
        break;
    }
    return f;
}

// Dessin en millimètres sur une sortie dont l'unité est le point de la sortie.
class Crayon
{
public:
    Crayon(QPainter& p, const QPaintDevice& sortie)
        : p(p)
        , parMm(sortie.logicalDpiX() / 25.4)
        , sortie(sortie)
    {
    }

    QRectF enPoints(const QRectF& mm) const
    {
        return {mm.x() * parMm, mm.y() * parMm, mm.width() * parMm, mm.height() * parMm};
    }

    // Une ligne, coupée à la largeur du cadre : rien ne déborde sur le texte voisin.
    void ligne(const QRectF& cadreMm, const QString& texte, StyleTexte style) const
    {
        if (texte.isEmpty())
            return;
        const QFont f = police(style);
        const QFontMetricsF mesures(f, &sortie);
        const QRectF cadre = enPoints(cadreMm);
        p.setFont(f);
        p.drawText(QRectF(cadre.topLeft(), QSizeF(cadre.width(), mesures.height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   mesures.elidedText(texte.simplified(), Qt::ElideRight, cadre.width()));
    }

    // Texte sur plusieurs lignes : seules les lignes entières qui tiennent dans le cadre.
    void paragraphe(const QRectF& cadreMm, const QString& texte, StyleTexte style) const
    {
        if (texte.isEmpty())
            return;
        const QRectF cadre = enPoints(cadreMm);
        QTextLayout mise(QString(texte).replace(QLatin1Char('\n'), QChar::LineSeparator), police(style),
                         &sortie);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        mise.setTextOption(option);
        mise.beginLayout();
        double y = 0;
        while (true) {
            QTextLine l = mise.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(cadre.width());
            if (y + l.height() > cadre.height()) {
                l.setNumColumns(0);
                break;
            }
            l.setPosition(QPointF(0, y));
            y += l.height();
        }
        mise.endLayout();
        for (int i = 0; i < mise.lineCount(); ++i) {
            const QTextLine l = mise.lineAt(i);
            if (l.y() + l.height() <= cadre.height() + 1e-6 && l.textLength() > 0)
                l.draw(&p, cadre.topLeft());
        }
    }

    QPainter& p;
    double parMm;
    const QPaintDevice& sortie;
};

// Le gencod par défaut de la liste tient en 13 chiffres : regroupés 1-3-3-3-3 pour le dessin.
QString codeGroupe(const QString& gencod)
{
    QString chiffres = gencod;
    chiffres.remove(QLatin1Char(' '));
    if (chiffres.size() != 13)
        return {};
    return chiffres.left(1) + QLatin1Char(' ') + chiffres.mid(1, 3) + QLatin1Char(' ') + chiffres.mid(4, 3) +
           QLatin1Char(' ') + chiffres.mid(7, 3) + QLatin1Char(' ') + chiffres.mid(10, 3);
}

// Barres en traits vectoriels, à l'échelle du cadre : une image rangée passerait en JPEG.
void dessineCodeBarre(const Crayon& c, const QRectF& cadreMm, const QString& gencod)
{
    std::optional<CodeBarre::ChiffresGencod> chiffres;
    try {
        chiffres = CodeBarre::CodeBarreEan13::LisChiffres(codeGroupe(gencod));
    } catch (const CodeBarre::GencodConversionError&) {
        return;
    }
    if (!chiffres)
        return;
    CodeBarre::CodeBarreEan13 code;
    const QString barres = code.CouleursBarres(chiffres->d1, chiffres->gauche, chiffres->droite);
    const QRectF cadre = c.enPoints(cadreMm);
    c.p.save();
    c.p.translate(cadre.topLeft());
    c.p.scale(cadre.width() / CodeBarre::CodeBarreEan13::LargeurImage,
              cadre.height() / CodeBarre::CodeBarreEan13::HauteurImage);
    c.p.setBrush(QBrush(Qt::white));
    CodeBarre::CodeBarreEan13::InitialisePen(c.p);
    CodeBarre::CodeBarreEan13::TraceLignes(c.p, barres);
    CodeBarre::CodeBarreEan13::AfficheNombres(c.p, chiffres->d1, chiffres->gauche, chiffres->droite);
    c.p.restore();
}

QString texteChamp(const Table& liste, const QString& champ)
{
    if (champ == Champs::PrixEuro) {
        const QVariant prix = liste.value(champ);
        return prix.isNull() ? QString()
                             : QLocale(QLocale::French, QLocale::France).toString(prix.toDouble(), 'f', 2) +
                                   QStringLiteral(" €");
    }
    return liste.text(champ);
}

void dessineBande(const Crayon& c, const QRectF& bande, const Table& liste)
{
    for (const ElementBande& e : elementsBande()) {
        const QRectF cadre = e.cadre.translated(bande.topLeft());
        const QString texte = e.champ.isEmpty() ? e.libelle : texteChamp(liste, e.champ);
        if (e.champ == Champs::Remarques)
            c.paragraphe(cadre, texte, e.style);
        else
            c.ligne(cadre, texte, e.style);
    }
    dessineCodeBarre(c, cadreCodeBarre().translated(bande.topLeft()), liste.text(Champs::GencodDefaut));
    const QLineF trait = separateur().translated(bande.topLeft());
    c.p.save();
    c.p.setPen(QPen(Qt::black, 0.2 * c.parMm, Qt::DotLine));
    c.p.drawLine(QLineF(trait.p1() * c.parMm, trait.p2() * c.parMm));
    c.p.restore();
}

void dessinePied(const Crayon& c, int page, const QString& adresse)
{
    const QRectF pied = M::pied();
    const auto cadre = [&](const ElementPied& e) {
        return QRectF(pied.left() + e.gauche, pied.top(), e.largeur, pied.height());
    };
    c.ligne(cadre(kPiedNumero), QString::number(page), StyleTexte::Normal);
    c.ligne(cadre(kPiedAdresse), adresse, StyleTexte::Normal);
    c.ligne(cadre(kPiedDate), Horloge::maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
            StyleTexte::Normal);
}

} // namespace

int MiseEnPageMiniFiches::bandesParPage()
{
    const double hauteurUtile = HauteurPage - MargeHaut - MargeBas - HauteurPied;
    return int(std::floor(hauteurUtile / HauteurBande));
}

QRectF MiseEnPageMiniFiches::bande(int rang)
{
    return {MargeGauche, MargeHaut + rang * HauteurBande, LargeurBande, HauteurBande};
}

QRectF MiseEnPageMiniFiches::pied()
{
    return {MargeGauche, HauteurPage - MargeBas - HauteurPied, LargeurPage - MargeGauche - MargeDroite,
            HauteurPied};
}

const QList<ElementBande>& elementsBande()
{
    static const QList<ElementBande> elements = {
        {Champs::NomProduit, {}, {1.1, 0.3, 141, 0}, StyleTexte::Titre},
        {Champs::Preuve, {}, {1.1, 5.3, 73.3, 0}, StyleTexte::Italique},
        {Champs::Cree, {}, {74.1, 5.3, 68, 0}, StyleTexte::Petit},
        {Champs::Offre1, {}, {1.1, 9.5, 113.5, 0}, StyleTexte::Normal},
        {{}, QStringLiteral("Prix :"), {116.4, 9.5, 7.1, 0}, StyleTexte::Normal},
        {Champs::PrixEuro, {}, {127, 9.5, 13, 0}, StyleTexte::Gras},
        {Champs::Rayon, {}, {1.1, 14.3, 44.7, 0}, StyleTexte::Gras},
        {Champs::Timbre, {}, {47.6, 14.3, 50, 0}, StyleTexte::Normal},
        {Champs::Piece1, {}, {97.4, 14.3, 44.7, 0}, StyleTexte::Petit},
        {Champs::Piece2, {}, {1.1, 18.5, 47.9, 0}, StyleTexte::Petit},
        {Champs::Piece3, {}, {48.9, 18.5, 44.5, 0}, StyleTexte::Petit},
        {Champs::Piece4, {}, {94.2, 18.5, 62.7, 0}, StyleTexte::Petit},
        // Les remarques s'arrêtent au bas de la bande, qui vient avant leur propre hauteur.
        {Champs::Remarques, {}, {1.1, 23.3, 141, M::HauteurBande - 23.3}, StyleTexte::PetitArial},
        {{}, QStringLiteral("Reste:"), {145, 31.5, 9, 0}, StyleTexte::Normal},
        {Champs::Reste, {}, {155.6, 31.5, 7.7, 0}, StyleTexte::Gras},
        {{}, QStringLiteral("Date limite:"), {164, 31.5, 15.9, 0}, StyleTexte::Normal},
        {Champs::DateLimite, {}, {181, 31.5, 18.3, 0}, StyleTexte::Gras},
    };
    return elements;
}

QRectF cadreCodeBarre()
{
    return {142.9, 0, 56.4, 31.5};
}

QLineF separateur()
{
    return {QPointF(-1.1, 30.2), QPointF(-1.1 + 201.3, 30.2)};
}

EtatMiniFiches::EtatMiniFiches(QString adresseSite)
    : m_adresseSite(std::move(adresseSite))
{
}

int EtatMiniFiches::imprime(Table& liste, QPagedPaintDevice& sortie,
                            const std::function<bool(int, int)>& progression) const
{
    const int parPage = M::bandesParPage();
    const int total = pagesListe(liste.recordCount());
    QPainter p(&sortie);
    const Crayon c(p, sortie);
    int page = 0;
    int rang = 0;
    const Table::SignalHold retenue(liste);
    for (liste.first(); !liste.eof(); liste.next()) {
        if (rang == parPage) {
            if (progression && !progression(page, total))
                return page;
            sortie.newPage();
            rang = 0;
        }
        if (rang == 0)
            dessinePied(c, ++page, m_adresseSite);
        dessineBande(c, M::bande(rang++), liste);
    }
    if (progression)
        progression(page, total);
    return page;
}

} // namespace Listes
