/*
 * Builds the dialog by letting the generated form lay out its widgets.
 */
#include "main/shell/TForm18.h"

#include "ui_TForm18.h"

TForm18::TForm18(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm18>())
{
    ui->setupUi(this);
}

TForm18::~TForm18() = default;
