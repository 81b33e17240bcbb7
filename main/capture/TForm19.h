// Édition des liens du navigateur : la table des liens dans une grille, avec son navigateur de
// table ; OK valide la ligne et rafraîchit le bouton de site.
#pragma once

#include "main/shell/DataSource.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TForm19;
}
class Table;

class TForm19 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm19)

public:
    explicit TForm19(QWidget* parent = nullptr);
    ~TForm19() override;

    // La table des liens est celle de la fenêtre principale.
    void lie(Table& Tableliens);
    void BitBtn1Click();

signals:
    // La ligne courante est en édition : le bouton de site reprend son libellé.
    void siteModifie();

private:
    std::unique_ptr<Ui::TForm19> ui;
    DataSource DataSource1;
};
