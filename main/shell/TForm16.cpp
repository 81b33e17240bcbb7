#include "main/shell/TForm16.h"

#include "ui_TForm16.h"

TForm16::TForm16(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TForm16)
{
    ui->setupUi(this);
}

TForm16::~TForm16()
{
    delete ui;
}
