#include "main/lists/TFormImprimeVisuels.h"

#include "ui_TFormImprimeVisuels.h"

TFormImprimeVisuels::TFormImprimeVisuels(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormImprimeVisuels>())
{
    ui->setupUi(this);
}

TFormImprimeVisuels::~TFormImprimeVisuels() = default;
