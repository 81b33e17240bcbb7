// Onglet « Mini-fiches » : liste à cocher des fiches (hors bons plans) et ses quatre listes
// compagnes, création de la liste dans tableliste, filtres (date limite, note, rayon), sélection
// par enseigne, tris, grille et fiche de détail, comptes, et état des mini-fiches. La page
// « Liste perso » en partage les boutons de chargement, de décochage et de création, et exporte
// la liste avec les colonnes choisies, en texte ou dans "maliste.xls".
#pragma once

#include "main/lists/ListePerso.h"
#include "main/shell/DataSource.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
class EditeurTexte;
class GrilleLiee;
class QCheckBox;
class ListeACocher;
class QStringListModel;
class TFormPrintListe;
namespace Ui {
class OngletMiniFiches;
}

class OngletMiniFiches : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletMiniFiches)

public:
    // `formPrintListe` donne la fenêtre de l'état, créée avec les fenêtres secondaires.
    OngletMiniFiches(Catalogue::CatalogueTables& tables, QString cheminKalvo,
                     std::function<TFormPrintListe&()> formPrintListe, QWidget* parent = nullptr);
    ~OngletMiniFiches() override;

    DataSource& sourceListe() { return DataSourceTableListe; }
    // L'éditeur où s'ouvre la liste texte.
    void lieEditeur(EditeurTexte* editeur) { m_editeur = editeur; }

    void TabSheet5Show();

    void BitBtn15Click(); // « Charger les produits » (et BitBtn48)
    void BitBtn16Click(); // « Tout décocher » (et BitBtn49)
    void BitBtn17Click(); // « Créer liste » (et BitBtn50)
    void BitBtn18Click(); // aperçu de l'état
    void BitBtn38Click(); // « Filtrer »
    void RbButton30Click();
    void validenseigneClick();
    void razenseigneClick();
    void RbButton9Click();  // « Générer ma liste texte »
    void RbButton10Click(); // « Enregistrer ma sélection »
    void BitBtn66Click();   // « Générer ma liste sur Excel »
    void BitBtn47Click();   // « Voir Ma liste »
    void SauveSelection();
    void Chargeselection();

    void RemplisListBox();
    void ToutCocher();
    void ToutDeCocher();
    void Initialiseliste();
    void Genererliste();
    void CompteListe();
    void AfficheListe();
    void AfficheListeAcocher();
    void FiltrerMiniFiches();
    void NeutraliseBox();
    void ReactiveBox();

private:
    void creeListeSiAbsente();
    void trie(const QString& index);
    void montreLibellesDetail(bool montres);
    void annuleRestriction();
    QList<QWidget*> controlesFiltreEtTri() const;
    std::array<QCheckBox*, Listes::kColonnesListePerso> casesColonnes() const;
    Listes::ChoixColonnes choixColonnes() const;
    void activeExportsListe(bool actifs);

    std::unique_ptr<Ui::OngletMiniFiches> ui;
    Catalogue::CatalogueTables& m_tables;
    QString m_cheminKalvo;
    std::function<TFormPrintListe&()> m_formPrintListe;
    DataSource DataSourceTableListe;
    ListeACocher* m_maListe = nullptr;
    QStringListModel* m_compagnes[4] = {};
    GrilleLiee* m_grille = nullptr;
    EditeurTexte* m_editeur = nullptr;
};
