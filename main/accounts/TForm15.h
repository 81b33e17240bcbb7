// Modification d'un compte.
#pragma once

#include "main/shell/DataSource.h"

#include <QDialog>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
namespace Ui {
class TForm15;
}

class TForm15 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm15)

public:
    explicit TForm15(QWidget* parent = nullptr);
    ~TForm15() override;

    // Table des comptes gérés, que « Valider » renumérote.
    void lie(Catalogue::CatalogueTables& tables);
    // Les boîtes montrent et modifient l'enregistrement courant de cette table.
    void prepare(Table* table);
    DataSource& source() { return m_source; }

    void BitBtn2Click();

private:
    std::unique_ptr<Ui::TForm15> ui;
    DataSource m_source;
    Table* m_comptes = nullptr;
};
