/*
 * Builds the dialog by letting the generated form lay out its widgets.
 */
#include "main/shell/TForm16.h"

#include "ui_TForm16.h"

TForm16::TForm16(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm16>())
{
    ui->setupUi(this);
}

TForm16::~TForm16() = default;
