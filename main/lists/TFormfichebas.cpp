#include "main/lists/TFormfichebas.h"

#include "ui_TFormfichebas.h"

TFormfichebas::TFormfichebas(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFormfichebas)
{
    ui->setupUi(this);
}

TFormfichebas::~TFormfichebas()
{
    delete ui;
}
