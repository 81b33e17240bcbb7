// Visuel de l'onglet « Web » : l'image téléchargée ou copiée de la fiche en cours (Image4),
// sa vue agrandie (Panel64), le bouton « Copie visuel » et « Bloquer les visuels ». Le rangement d'un
// visuel passe par ici, qu'il vienne de cet onglet ou de l'onglet Produits.
#pragma once

#include "main/capture/TelechargementImage.h"

#include <QByteArray>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>

namespace Catalogue {
class CatalogueTables;
} // namespace Catalogue
namespace Fiches {
class FicheCourante;
}
class OngletProduits;
class QFrame;
class QLabel;
class QPushButton;
namespace Ui {
class PanneauVisuelWeb;
}

class PanneauVisuelWeb : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanneauVisuelWeb)

public:
    // `parent` est l'onglet Web : la vue agrandie s'y place, par-dessus la liste des fiches.
    // `produits` rend l'onglet Produits, construit au besoin.
    PanneauVisuelWeb(Catalogue::CatalogueTables& tables, std::function<OngletProduits&()> produits,
                     Fiches::FicheCourante& fiche, QWidget* parent);
    ~PanneauVisuelWeb() override;

    // Limites des téléchargements (les tests en raccourcissent le délai).
    void setLimites(const Capture::LimitesTelechargement& limites) { m_limites = limites; }

    // Tag de Image4 : 0 après un téléchargement réussi, 1 après un échec.
    int tagImage4() const { return m_tagImage4; }
    bool visuelsBloques() const;

    // Scan de la fiche `numeroFiche` du site de fiches, dans Image4.
    void SaisieImage(const QString& numeroFiche);
    // Photo `numeroPhoto` du site A, dans Image4.
    void SaisieImage2(const QString& numeroPhoto);
    // Image4 vidée au début d'une saisie.
    void videImage4();
    // Range l'image téléchargée comme visuel de la fiche courante ; la saisie d'une fiche retire
    // en même temps un visuel resté sans nom.
    void EnregistreVisuel2(bool retireVisuelSansNom = false);
    // Range l'image du presse-papier comme visuel de la fiche courante.
    void EnregistreVisuel();

    // Le produit courant cherché, l'image copiée (clic droit, copier) rangée comme son visuel.
    void RangeVisuelCopiePourProduit();
    QPushButton* boutonCopieVisuel() const;
    void BitBtn12Click() { EnregistreVisuel(); }
    void TailleImage();
    void Image20DblClick() { reduitImage4(); }
    void Panel64DblClick() { reduitImage4(); }
    void TailleImage2();
    void TabSheet1Hide();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void chargeImage4(const QUrl& adresse);
    void montreImage4(const QPixmap& image);
    void afficheImage4(bool visible);
    void reduitImage4();

    std::unique_ptr<Ui::PanneauVisuelWeb> ui;
    Catalogue::CatalogueTables& m_tables;
    std::function<OngletProduits&()> m_produits;
    Fiches::FicheCourante& m_fiche;
    QFrame* m_panel64 = nullptr;
    QLabel* m_image20 = nullptr;
    Capture::LimitesTelechargement m_limites;
    QPixmap m_image4;          // l'image entière, que Image4 montre réduite
    QByteArray m_octetsImage4; // tels que téléchargés
    int m_tagImage4 = 0;
};
