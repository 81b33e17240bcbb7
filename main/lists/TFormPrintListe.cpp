#include "main/lists/TFormPrintListe.h"

#include "ui_TFormPrintListe.h"

TFormPrintListe::TFormPrintListe(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFormPrintListe)
{
    ui->setupUi(this);
}

TFormPrintListe::~TFormPrintListe()
{
    delete ui;
}
