#include "main/accounts/TForm3.h"

#include "ui_TForm3.h"

TForm3::TForm3(QWidget* parent) : QDialog(parent), ui(new Ui::TForm3)
{
    ui->setupUi(this);
}

TForm3::~TForm3()
{
    delete ui;
}
