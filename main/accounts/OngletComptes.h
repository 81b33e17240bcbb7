// Onglet « Comptes » : grilles des comptes gérés et occasionnels, leurs navigateurs, les
// quatre boutons de création d'un compte et la renumérotation.
#pragma once

#include "main/shell/DataSource.h"

#include <QWidget>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
class QModelIndex;
class QTableView;
class SaisieCompte;
class TForm3;
class TForm14;
class TForm15;
class GrilleLiee;
namespace Ui {
class OngletComptes;
}

class OngletComptes : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletComptes)

public:
    explicit OngletComptes(Catalogue::CatalogueTables& tables, QWidget* parent = nullptr);
    ~OngletComptes() override;

    // Fenêtres de saisie et de modification (créées avec la fenêtre principale).
    void lieFenetres(TForm3* Form3, TForm14* Form14, TForm15* Form15);

    void BitBtn81Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void GridComptesCellClick(const QModelIndex& index);
    void GridComptesOcasCellClick(const QModelIndex& index);
    void MiseAJourComptes();

private:
    void ouvreSaisie(SaisieCompte* fenetre, const QString& legende, const QString& legendeBanque2,
                     bool dernierCompte);
    void supprimeCompteExemple();
    void modifie(DataSource& source, const QModelIndex& index);

    std::unique_ptr<Ui::OngletComptes> ui;
    Catalogue::CatalogueTables& m_tables;
    DataSource m_sourceComptes;
    DataSource m_sourceOcas;
    TForm3* m_form3 = nullptr;
    TForm14* m_form14 = nullptr;
    TForm15* m_form15 = nullptr;
};
