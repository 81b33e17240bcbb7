#include "main/accounts/TForm14.h"

#include "ui_TForm14.h"

TForm14::TForm14(QWidget* parent) : QDialog(parent), ui(new Ui::TForm14)
{
    ui->setupUi(this);
}

TForm14::~TForm14()
{
    delete ui;
}
