#include "main/lists/TFormfichebas.h"

#include "ui_TFormfichebas.h"

TFormfichebas::TFormfichebas(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormfichebas>())
{
    ui->setupUi(this);
}

TFormfichebas::~TFormfichebas() = default;
