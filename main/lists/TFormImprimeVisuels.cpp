#include "main/lists/TFormImprimeVisuels.h"

#include "ui_TFormImprimeVisuels.h"

TFormImprimeVisuels::TFormImprimeVisuels(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFormImprimeVisuels)
{
    ui->setupUi(this);
}

TFormImprimeVisuels::~TFormImprimeVisuels()
{
    delete ui;
}
