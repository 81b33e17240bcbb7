#include "main/lists/TFormPrintListe.h"

#include "ui_TFormPrintListe.h"

TFormPrintListe::TFormPrintListe(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormPrintListe>())
{
    ui->setupUi(this);
}

TFormPrintListe::~TFormPrintListe() = default;
