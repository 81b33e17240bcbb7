// Liste des fiches de l'onglet « Web », à côté du navigateur : trois ordres et une
// recherche qui ne touche qu'à cette liste.
#pragma once

#include "main/sheets/AffichageFiches.h"
#include "main/shell/DataSource.h"
#include "main/shell/Table.h"

#include <QWidget>
#include <memory>

class CatalogueTables;
namespace Ui {
class ListeFichesWeb;
}

class ListeFichesWeb : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeFichesWeb)

public:
    ListeFichesWeb(CatalogueTables& tables, QWidget* parent = nullptr);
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
    CatalogueTables& m_tables;
    Table m_recherche;   // résultat de la recherche, en lecture seule
    DataSource m_source; // les fiches, ou le résultat de la recherche
};
