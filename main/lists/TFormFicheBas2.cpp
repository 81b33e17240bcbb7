/*
 * Print window for a record without attached pieces on the lower half of a page.
 */
#include "main/lists/TFormFicheBas2.h"

#include "ui_TFormFicheBas2.h"

TFormFicheBas2::TFormFicheBas2(QWidget* parent)
    : FenetreFicheImprimee(FichesImprimees::Disposition::SansPieces, FichesImprimees::Moitie::Bas, parent)
    , ui(std::make_unique<Ui::TFormFicheBas2>())
{
    ui->setupUi(this);
}

TFormFicheBas2::~TFormFicheBas2() = default;
