// États imprimés : une page en millimètres, une bande de titre, une bande de détail répétée
// par enregistrement, un pied de page, et les éléments posés dans chaque bande à des positions
// en millimètres. L'état se dessine page par page sur n'importe quelle sortie paginée (aucune
// page n'est gardée une fois dessinée) ; l'aperçu est celui de Qt.
#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;
class QWidget;

namespace Etats {

struct Police
{
    QString famille = QStringLiteral("Times New Roman");
    double taille = 10; // points
    bool gras = false;
    bool italique = false;
};

// Boîte d'un texte. Largeur nulle : la boîte s'ajuste au texte, jusqu'au bord droit de la
// bande où il revient à la ligne. Hauteur nulle : autant de lignes qu'il en faut ; sinon le
// texte est coupé au bas de la boîte.
struct BoiteTexte
{
    double largeur = 0;
    double hauteur = 0;
    Qt::Alignment alignement = Qt::AlignLeft;
    bool retourLigne = true;
};

// Surface d'une bande en cours d'impression : coordonnées en millimètres depuis son coin
// haut-gauche.
class Bande
{
public:
    Bande(QPainter& peintre, QPointF origineMm, double largeurMm, double hauteurMm, double pointsParMm,
          int page, int nombrePages, int enregistrement);

    double largeur() const { return m_largeur; }
    double hauteur() const { return m_hauteur; }
    int page() const { return m_page; }                     // à partir de 1
    int nombrePages() const { return m_nombrePages; }       // pour « page N / M »
    int enregistrement() const { return m_enregistrement; } // détail : à partir de 0 ; -1 ailleurs

    // Coin haut-gauche de la boîte du texte en (x, y) ; rend la boîte occupée (mm).
    QRectF texte(double x, double y, const QString& texte, const Police& police = {},
                 const BoiteTexte& boite = {});
    void ligne(QPointF debut, QPointF fin, Qt::PenStyle style = Qt::SolidLine, double epaisseur = 0.2);
    void rectangle(const QRectF& boite, double epaisseur = 0.2);
    // Image réduite ou agrandie dans la boîte en gardant ses proportions.
    void image(const QRectF& boite, const QImage& image, Qt::Alignment alignement = Qt::AlignCenter);
    // Code-barre EAN-13 du code groupé, en barres vectorielles, dessiné comme l'image du
    // code-barre de la fiche et mis à l'échelle dans la boîte ; rien quand ce n'est pas un code.
    void codeBarre(const QRectF& boite, const QString& codeGroupe);
    // Document de texte riche mis en page à la largeur donnée, sans marge de document, son
    // coin haut-gauche en (x, y). Les retraits des paragraphes, comptés en pixels d'un écran à
    // 96 points par pouce, sont mis à l'échelle de la sortie ; le document n'est pas modifié.
    void document(double x, double y, double largeur, const QTextDocument& document);

    QPainter& peintre() { return m_peintre; }
    QRectF versPoints(const QRectF& mm) const;

    // Texte réduit par demi-point depuis la taille de la police, au plus jusqu'à
    // `tailleMinimale`, tant qu'il ne tient pas dans la boîte : sa largeur, et sa hauteur si elle
    // est donnée. Encore trop long à la taille minimale, il est abrégé sur une ligne par des
    // points de suspension plutôt que de sortir de sa boîte. Rend la boîte occupée (mm).
    QRectF texteReduit(double x, double y, const QString& texte, const Police& police,
                       const BoiteTexte& boite, double tailleMinimale);

private:
    QPointF versPoints(QPointF mm) const;

    QPainter& m_peintre;
    QPointF m_origine;
    double m_largeur;
    double m_hauteur;
    double m_pointsParMm;
    int m_page;
    int m_nombrePages;
    int m_enregistrement;
};

struct MiseEnPage
{
    QPageSize taille = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marges = {10, 10, 10, 10}; // mm : gauche, haut, droite, bas
};

using DessinBande = std::function<void(Bande&)>;
// Appelée après chaque page dessinée ; faux interrompt l'impression.
using Progression = std::function<bool(int pageFaite, int nombrePages)>;

class Etat
{
public:
    explicit Etat(const MiseEnPage& page = {});

    // Bande de titre : en haut de la première page seulement.
    void setTitre(double hauteur, DessinBande dessin);
    // Bande de détail : une par enregistrement, 0 à nombre - 1, d'une hauteur fixe. Celle qui
    // ne tient plus au-dessus du pied de page passe à la page suivante.
    void setDetail(double hauteur, int nombre, DessinBande dessin);
    // Pied de page : au bas de chaque page, au-dessus de la marge basse.
    void setPiedDePage(double hauteur, DessinBande dessin);

    const MiseEnPage& miseEnPage() const { return m_page; }
    // Largeur des bandes : celle de la page hors marges.
    double largeurBandes() const;
    // Au moins une : un état sans enregistrement imprime sa page, titre et pied compris.
    int nombrePages() const;

    // Dessine l'état page par page, l'origine au coin de la feuille ; faux si la sortie a
    // échoué ou que la progression a interrompu l'impression.
    bool imprime(QPagedPaintDevice& sortie, const Progression& progression = {}) const;
    // Même chose avec une fenêtre de progression qui permet d'annuler.
    bool imprimeAvecProgression(QPagedPaintDevice& sortie, QWidget* parent) const;
    // Aperçu modal de Qt sur cette imprimante, d'où l'utilisateur peut imprimer ; vrai quand
    // il a imprimé.
    bool apercu(QPrinter& imprimante, QWidget* parent, const QString& titre) const;

private:
    struct Place
    {
        int page;
        double haut; // mm depuis le haut de la feuille
    };
    // Place de chaque bande de détail, dans l'ordre ; une seule règle de saut de page.
    void disposition(const std::function<void(int enregistrement, Place place)>& visite) const;
    void prepare(QPagedPaintDevice& sortie) const;
    void dessineBande(QPainter& peintre, double pointsParMm, double haut, double hauteur,
                      const DessinBande& dessin, int page, int nombrePages, int enregistrement) const;

    MiseEnPage m_page;
    double m_hauteurTitre = 0;
    DessinBande m_titre;
    double m_hauteurDetail = 0;
    int m_nombreDetails = 0;
    DessinBande m_detail;
    double m_hauteurPied = 0;
    DessinBande m_pied;
};

} // namespace Etats
