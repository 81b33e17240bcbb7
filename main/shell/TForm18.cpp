#include "main/shell/TForm18.h"

#include "ui_TForm18.h"

TForm18::TForm18(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TForm18)
{
    ui->setupUi(this);
}

TForm18::~TForm18()
{
    delete ui;
}
