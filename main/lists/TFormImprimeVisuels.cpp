/*
 * Builds an A4 portrait report for one page of mini visuals, then shows it in Qt's print preview
 * or passes it to an injected preview function. setCase and videCases fill a fixed array of
 * image-and-name cells, and setAdresseSite sets the title address. etat() copies the address, the
 * current time and the cells into the band lambdas, so the report it returns does not change when
 * the dialog changes afterwards. ImprimeVisuels builds that report first and only then chooses
 * where it goes.
 */
#include "main/lists/TFormImprimeVisuels.h"

#include "common/Horloge.h"
#include "ui_TFormImprimeVisuels.h"

#include <QPrinter>

namespace {

// Margin on all four sides, also the page offset of the title band's top.
constexpr double kMarge = 10;
constexpr double kHauteurTitre = 7.1;
// Une seule bande de détail porte les seize cases : du bas du titre au bas de la zone utile.
constexpr double kHautCases = kMarge + kHauteurTitre;
// Height of the single detail band: from the bottom of the title to the bottom margin of A4, 297 -
// 10 - 17.1 = 269.9.
constexpr double kHauteurCases = 297 - kMarge - kHautCases;
// Le visuel réduit s'imprime à sa taille d'écran (96 points par pouce) : 170 pixels font
// la largeur de la case.
constexpr double kMmParPixel = 25.4 / 96;

} // namespace

TFormImprimeVisuels::TFormImprimeVisuels(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormImprimeVisuels>())
{
    ui->setupUi(this);
}

TFormImprimeVisuels::~TFormImprimeVisuels() = default;

void TFormImprimeVisuels::setCase(int numero, const QImage& image, const QString& nom)
{
    // at() throws std::out_of_range for any number outside 0 to kVisuelsParPage - 1.
    m_cases.at(numero) = {image, nom};
}

void TFormImprimeVisuels::videCases()
{
    // An emptied cell has a null image and an empty name: etat() then draws no image but still
    // writes the empty name.
    m_cases.fill({});
}

Etats::Etat TFormImprimeVisuels::etat() const
{
    Etats::Etat etat({QPageSize(QPageSize::A4), QPageLayout::Portrait, {kMarge, kMarge, kMarge, kMarge}});
    const QString adresse = m_adresseSite;
    // The time is taken once, when the report is built, not when a page is drawn.
    const QString maintenant = Horloge::maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The three title texts sit at fixed x offsets 0, 76.2 and 158.8 within the band.
    etat.setTitre(kHauteurTitre, [adresse, maintenant](Etats::Bande& b) {
        b.texte(0, 0, QStringLiteral("Mini visuels"));
        b.texte(76.2, 0, adresse);
        b.texte(158.8, 0, maintenant);
    });
    // Copied so later setCase or videCases calls leave an already built report unchanged.
    const auto cases = m_cases;
    etat.setDetail(kHauteurCases, 1, [cases](Etats::Bande& b) {
        // CaseImage and CaseTexte give page positions; subtracting the band's page origin makes
        // them band-relative, so a cell whose corner is at (10, 17.1) lands at (0, 0).
        const QPointF origine(kMarge, kHautCases);
        for (int i = 0; i < Visuels::kVisuelsParPage; ++i) {
            const Case& c = cases.at(i);
            if (!c.image.isNull()) {
                // The image keeps its screen size: 170 pixels × 25.4 / 96 ≈ 45 mm.
                b.image(
                    QRectF(Visuels::CaseImage(i).topLeft() - origine, QSizeF(c.image.size()) * kMmParPixel),
                    c.image, Qt::AlignLeft | Qt::AlignTop);
            }
            const QRectF texte = Visuels::CaseTexte(i);
            b.texte(texte.left() - origine.x(), texte.top() - origine.y(), c.nom, {.taille = 10},
                    {.largeur = texte.width(), .hauteur = texte.height()});
        }
    });
    return etat;
}

void TFormImprimeVisuels::ImprimeVisuels()
{
    const Etats::Etat page = etat();
    // With an injected preview, no printer is created at all.
    if (m_apercu) {
        m_apercu(page);
        return;
    }
    // Created on first use and kept, so printer settings survive from one preview to the next.
    if (!m_imprimante)
        m_imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    page.apercu(*m_imprimante, this, QStringLiteral("Mini visuels"));
}
