/*
 * Print window for a record without attached pieces on the upper half of a page.
 */
#include "main/lists/TFormFicheHaut2.h"

#include "ui_TFormFicheHaut2.h"

TFormFicheHaut2::TFormFicheHaut2(QWidget* parent)
    : FenetreFicheImprimee(FichesImprimees::Disposition::SansPieces, FichesImprimees::Moitie::Haut, parent)
    , ui(std::make_unique<Ui::TFormFicheHaut2>())
{
    ui->setupUi(this);
}

TFormFicheHaut2::~TFormFicheHaut2() = default;
