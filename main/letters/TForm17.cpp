#include "main/letters/TForm17.h"

#include "ui_TForm17.h"

TForm17::TForm17(QWidget* parent)
    : EditeurTexte(Genre::Enveloppe, parent)
    , ui(std::make_unique<Ui::TForm17>())
{
    ui->setupUi(this);
}

TForm17::~TForm17() = default;
