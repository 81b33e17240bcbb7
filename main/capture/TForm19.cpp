/*
 * Dialog that shows the links table in an editable grid with its table navigator. OK puts the
 * current row into edit if needed, signals the change, writes the row and closes the dialog.
 */
#include "main/capture/TForm19.h"

#include "main/shell/GardeAvecMessage.h"
#include "main/shell/GrilleLiee.h"
#include "main/shell/NavigateurLie.h"
#include "main/shell/Table.h"
#include "ui_TForm19.h"

#include <QHeaderView>

TForm19::TForm19(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm19>())
{
    ui->setupUi(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { BitBtn1Click(); }); });
}

TForm19::~TForm19() = default;

void TForm19::lie(Table& Tableliens)
{
    DataSource1.setDataSet(&Tableliens);
    new GrilleLiee(DataSource1, ui->DBGrid1, {.modifiable = true, .erreurMontree = true, .active = {}});
    // Les adresses sont longues : leur colonne prend toute la largeur qui reste.
    ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    new NavigateurLie(ui->DBNavigator1, DataSource1);
}

void TForm19::BitBtn1Click()
{
    // Without a call to lie there is no table: the click does nothing and the dialog stays open.
    Table* liens = DataSource1.dataSet();
    if (!liens)
        return;
    // Only a row being browsed is put into edit; a row already in edit or insert mode keeps its
    // state. The signal is sent before post, while the row is still in edit.
    if (liens->state() == Table::State::Browse)
        liens->edit();
    emit siteModifie();
    liens->post();
    accept();
}
