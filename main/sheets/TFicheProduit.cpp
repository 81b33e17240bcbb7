#include "main/sheets/TFicheProduit.h"

#include "ui_TFicheProduit.h"

TFicheProduit::TFicheProduit(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFicheProduit)
{
    ui->setupUi(this);
}

TFicheProduit::~TFicheProduit()
{
    delete ui;
}
