#include "main/accounts/TForm15.h"

#include "ui_TForm15.h"

TForm15::TForm15(QWidget* parent) : QDialog(parent), ui(new Ui::TForm15)
{
    ui->setupUi(this);
}

TForm15::~TForm15()
{
    delete ui;
}
