// Onglet « Mini-fiches » : liste à cocher des fiches (hors bons plans) et ses quatre listes
// compagnes, création de la liste dans tableliste, filtres (date limite, note, rayon), sélection
// par enseigne, tris, grille et fiche de détail, comptes, et état des mini-fiches. La page
// « Liste perso » en partage les boutons de chargement, de décochage et de création.
#pragma once

#include "main/shell/DataSource.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
class GrilleLiee;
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

    void TabSheet5Show();

    void BitBtn15Click(); // « Charger les produits » (et BitBtn48)
    void BitBtn16Click(); // « Tout décocher » (et BitBtn49)
    void BitBtn17Click(); // « Créer liste » (et BitBtn50)
    void BitBtn18Click(); // aperçu de l'état
    void BitBtn38Click(); // « Filtrer »
    void RbButton30Click();
    void validenseigneClick();
    void razenseigneClick();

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

    std::unique_ptr<Ui::OngletMiniFiches> ui;
    Catalogue::CatalogueTables& m_tables;
    QString m_cheminKalvo;
    std::function<TFormPrintListe&()> m_formPrintListe;
    DataSource DataSourceTableListe;
    ListeACocher* m_maListe = nullptr;
    QStringListModel* m_compagnes[4] = {};
    GrilleLiee* m_grille = nullptr;
};
