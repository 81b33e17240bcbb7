#include "main/refunds/TFormRembours.h"

#include "ui_TFormRembours.h"

TFormRembours::TFormRembours(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormRembours>())
{
    ui->setupUi(this);
}

TFormRembours::~TFormRembours() = default;
