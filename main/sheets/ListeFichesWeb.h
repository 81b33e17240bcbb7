// Liste des fiches de l'onglet « Web », à côté du navigateur : trois ordres et une
// recherche. Sa source est celle des listes des onglets Produits et Courriers : un ordre ou
// une recherche choisis ici valent pour les trois listes.
#pragma once

#include "main/sheets/AffichageFiches.h"
#include "main/shell/DataSource.h"

#include <QWidget>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
namespace Ui {
class ListeFichesWeb;
}

class ListeFichesWeb : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeFichesWeb)

public:
    ListeFichesWeb(Catalogue::CatalogueTables& tables, DataSource& DataSourceProduits,
                   QWidget* parent = nullptr);
    ~ListeFichesWeb() override;

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Image14Click();

signals:
    // Une fiche a été choisie : c'est la fiche courante des fiches.
    void choisi();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void trie(const OrdreListe& ordre);
    void DBLookupListBox1Click();

    std::unique_ptr<Ui::ListeFichesWeb> ui;
    Catalogue::CatalogueTables& m_tables;
    DataSource& m_source; // les fiches, ou le résultat de la recherche (Query1)
};
