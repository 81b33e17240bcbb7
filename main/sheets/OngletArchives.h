// Onglet « Archives » : liste des fiches archivées avec ses ordres et sa recherche, ou table
// complète avec son navigateur ; fiche archivée en lecture seule, suppression et restauration.
#pragma once

#include "main/sheets/AffichageFiches.h"
#include "main/shell/DataSource.h"

#include <QWidget>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
class ListeLiee;
class GrilleLiee;
namespace Ui {
class OngletArchives;
}

class OngletArchives : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletArchives)

public:
    // `Dataarchives` désigne TableArchives, ou Query4 pendant une recherche.
    OngletArchives(Catalogue::CatalogueTables& tables, DataSource& Dataarchives, QWidget* parent = nullptr);
    ~OngletArchives() override;

    bool modeRecherche() const;

    void RbRadioButton1Click();
    void RbRadioButton2Click();
    void RbRadioButton3Click();
    void RbRadioButton4Click();
    void RbButton41Click();
    void DBLookupListBox9Click();
    void RbButton39Click();
    void RbButton37Click();
    void RbButton40Click();
    void DBEdit51Change();
    void MajMemoPreuve();

signals:
    // Une recherche est lancée : l'onglet Produits neutralise ses boutons d'édition.
    void rechercheLancee();
    // Double-clic sur une boîte de code-barre (DBEdit62 à 65, DBEdit71) : texte de la boîte et
    // champ qu'elle montre ; c'est l'onglet Produits qui écrit sa fiche courante.
    void gencodDoubleClique(const QString& texte);
    void gencodDoubleCliqueChamp(const QString& champ);
    // Une fiche a été choisie dans la liste : c'est l'opération du choix d'une fiche des
    // autres listes qui suit.
    void ficheChoisie();
    // Une fiche archivée a été rendue à produits (son nom).
    void ficheRestauree(const QString& nomProduit);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // Vrai quand la touche (Entrée) a lancé la recherche.
    bool Edit20KeyPress(int touche);
    Table& fiches() const;
    void trie(const OrdreListe& ordre);
    bool caleArchivesSurLaFicheMontree();
    void relanceRecherche();

    std::unique_ptr<Ui::OngletArchives> ui;
    Catalogue::CatalogueTables& m_tables;
    DataSource& m_source;
    ListeLiee* m_liste = nullptr;
    GrilleLiee* m_grille = nullptr;
    QString m_texteRecherche;
};
