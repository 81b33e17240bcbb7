/*
 * Dialog whose whole content comes from its generated form, which the constructor sets up.
 */
#include "main/letters/TFormPrintEnveloppe.h"

#include "ui_TFormPrintEnveloppe.h"

TFormPrintEnveloppe::TFormPrintEnveloppe(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormPrintEnveloppe>())
{
    ui->setupUi(this);
}

TFormPrintEnveloppe::~TFormPrintEnveloppe() = default;
