#include "main/capture/TForm19.h"

#include "ui_TForm19.h"

TForm19::TForm19(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm19>())
{
    ui->setupUi(this);
}

TForm19::~TForm19() = default;
