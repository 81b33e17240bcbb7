#include "main/letters/TFormPrintEnveloppe.h"

#include "ui_TFormPrintEnveloppe.h"

TFormPrintEnveloppe::TFormPrintEnveloppe(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFormPrintEnveloppe)
{
    ui->setupUi(this);
}

TFormPrintEnveloppe::~TFormPrintEnveloppe()
{
    delete ui;
}
