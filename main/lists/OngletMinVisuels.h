// Onglet « Min-visuels » : la liste de sélection chargée de tous les visuels, la page de seize
// visuels composée à la main ou d'un coup, son petit aperçu, et l'impression de la page.
#pragma once

#include "main/shell/DataSource.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
class QLabel;
class TFormImprimeVisuels;
namespace Ui {
class OngletMinVisuels;
}

class OngletMinVisuels : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletMinVisuels)

public:
    // `impression` rend l'état des pages de visuels, créé au besoin.
    OngletMinVisuels(Catalogue::CatalogueTables& tables, std::function<TFormImprimeVisuels&()> impression,
                     QWidget* parent = nullptr);
    ~OngletMinVisuels() override;

    void TabSheet8Show();
    void BitBtn67Click();
    void BitBtn68Click();
    void BitBtn69Click();
    void BitBtn70Click();
    void Bitbtn71Click();
    void BitBtn72Click();
    void RbButton3Click();
    void DBLookupListBox6Click();
    void DBLookupListBox8Click();
    void DBNavigator5Click() { DBLookupListBox8Click(); }
    void DBEdit46Change();
    void DBEdit47Change();
    void Image9DblClick() { TailleImage13(); }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void AjouteUnVisuelListe();
    void GenereApercuVisuels();
    void GenereApercuVisuels2();
    void RAZApercuVisuels();
    void GenereMiniVisuels();
    void pageVierge();
    void InfoVisuels();
    void ecritnbvisuels();
    void TailleImage12();
    void TailleImage13();
    void montreImage9(const QImage& image);
    void majProgression();
    int nombreSurLaPage() const;
    int nombreDansLaSelection() const;
    QLabel* visu(int numero) const; // 1 à 16

    std::unique_ptr<Ui::OngletMinVisuels> ui;
    Catalogue::CatalogueTables& m_tables;
    std::function<TFormImprimeVisuels&()> m_impression;
    DataSource DataVisuels;
    DataSource Datavisuels3;
    DataSource DataVisuelsTemp;
    QImage m_image9; // le visuel entier, qu'Image9 montre réduit
    bool m_suppressionPermise = false;
};
