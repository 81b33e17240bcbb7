// Onglet « Produits » : liste des fiches avec ses ordres et sa recherche, fiche complète
// liée à la fiche courante, visuel, code-barre et outils (suppression, restauration,
// purge des fiches périmées, fiche manuelle).
#pragma once

#include "main/sheets/AffichageFiches.h"
#include "main/shell/DataSource.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
namespace Fiches {
class FicheCourante;
}
class FenetreFicheImprimee;
class TForm2;
class FieldBinding;
class ListeLiee;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
namespace Ui {
class OngletProduits;
}

class OngletProduits : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletProduits)

public:
    // `DataSourceProduits` est partagée avec les listes des autres onglets, et `fiche` avec
    // les autres onglets : un choix fait dans leurs listes est fait ici.
    OngletProduits(Catalogue::CatalogueTables& tables, DataSource& DataSourceProduits,
                   Fiches::FicheCourante& fiche, QWidget* parent = nullptr);
    ~OngletProduits() override;

    bool modeRecherche() const { return m_modeRecherche == 1; }
    // « Edition fiche » : il ouvre le panneau de la copie du texte de saisie, qui vit avec la saisie.
    QPushButton* RbButton32() const;

    void TabSheet2Show();
    void TabSheet2Exit();

    void DBLookupListBox2Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton12Click();
    void BitBtn11Click();
    void BitBtn80Click();
    void BitBtn43Click();
    void BitBtn5Click();
    void BitBtn45Click();
    void RbButton38Click();
    void ComboBox2Change();
    void ComboBox3Change();
    void DBEdit48Exit();
    void DBEdit2Change();
    // « Restaurer la fiche » n'est utilisable que tant que le tampon de restauration est plein.
    void activeRestauration(bool plein);
    void ActiveBoutons();
    void NeutraliseBoutons();
    // Les quatre états de la fiche imprimée : avec pièces en haut et en bas, sans pièces en
    // haut et en bas.
    void lieFichesImprimees(FenetreFicheImprimee* FormFicheHaut, FenetreFicheImprimee* Formfichebas,
                            FenetreFicheImprimee* FormFicheHaut2, FenetreFicheImprimee* FormFicheBas2);
    void BitBtn10Click();
    // La fenêtre d'alerte produit, ouverte par « Alerte Produit ».
    void lieAlerte(TForm2* form2) { m_form2 = form2; }
    void BoutonAlerteClick();
    void BitBtn10KeyDown(int touche);
    void BitBtn10Exit();
    void Ficheduhaut1Click();
    void Fichedubas1Click();
    void MajMemoPreuve();
    void AfficheVisuel();
    // Image du visuel montré (Image7), et une autre à montrer à sa place.
    QPixmap image7() const;
    void montreImage7(const QPixmap& image);
    // Dessine le code-barre par défaut de la fiche ; rend l'image à ranger (vide : aucun).
    QByteArray AfficheLeGencod();
    // Double-clic sur une boîte de code-barre (Gencod1 à 4, GencodDefaut).
    void GencodDblClick(QLineEdit* boite);
    // Même double-clic venu d'une autre page : c'est la boîte de ce champ-ci qui est lue.
    void GencodDblClickChamp(const QString& champ);
    void TailleImage3();
    void TailleImage4();

signals:
    // « Copie visuel » (BitBtn12) : le visuel est remplacé par l'image du presse-papier.
    void copieVisuel();
    // « Nouveautés » arrête aussi le chargement d'une page dans le navigateur.
    void nouveautesChoisies();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    Table& fiches() const;
    void trie(const OrdreListe& ordre);
    void disposeRemarques();
    void termineFicheManuelle();
    // Une fiche manuelle non validée est retirée avant que le curseur ne bouge : un
    // déplacement la validerait, sans nom.
    void abandonneFicheManuelle();

    std::unique_ptr<Ui::OngletProduits> ui;
    Catalogue::CatalogueTables& m_tables;
    DataSource& m_source;
    Fiches::FicheCourante& m_fiche;
    ListeLiee* m_liste = nullptr;
    QImage m_imageCodeBarre;
    int m_modeRecherche = 0;     // Tag de RbPanel47
    int m_etatFicheManuelle = 0; // Tag de BitBtn45
    int m_moitieFiche = 0;       // Tag de BitBtn10 : 0 fiche du haut, 1 fiche du bas
    // Ctrl appuyé sur « Imprimer la fiche » : impression sans aperçu, jusqu'à ce que le bouton
    // perde le focus. Gardé à part du mode recherche, que la conception range au même endroit.
    int m_impressionDirecte = 0;
    QMenu* PopupMenuFiche = nullptr;
    QAction* Ficheduhaut1 = nullptr;
    QAction* Fichedubas1 = nullptr;
    FenetreFicheImprimee* m_fichesImprimees[2][2] = {}; // [avec pièces ? 0 : 1][moitié]
    TForm2* m_form2 = nullptr;
    QWidget* m_boiteImages = nullptr;
};
