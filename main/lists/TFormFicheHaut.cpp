#include "main/lists/TFormFicheHaut.h"

#include "ui_TFormFicheHaut.h"

TFormFicheHaut::TFormFicheHaut(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFormFicheHaut)
{
    ui->setupUi(this);
}

TFormFicheHaut::~TFormFicheHaut()
{
    delete ui;
}
