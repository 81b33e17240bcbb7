#include "main/refunds/TFormRembours.h"

#include "ui_TFormRembours.h"

TFormRembours::TFormRembours(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFormRembours)
{
    ui->setupUi(this);
}

TFormRembours::~TFormRembours()
{
    delete ui;
}
