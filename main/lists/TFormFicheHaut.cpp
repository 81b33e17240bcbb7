#include "main/lists/TFormFicheHaut.h"

#include "ui_TFormFicheHaut.h"

TFormFicheHaut::TFormFicheHaut(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormFicheHaut>())
{
    ui->setupUi(this);
}

TFormFicheHaut::~TFormFicheHaut() = default;
