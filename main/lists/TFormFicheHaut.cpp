/*
 * Print window for the upper half, with pieces; after printing it emits ficheDuHautRetablie, then
 * closes.
 */
#include "main/lists/TFormFicheHaut.h"

#include "ui_TFormFicheHaut.h"

TFormFicheHaut::TFormFicheHaut(QWidget* parent)
    : FenetreFicheImprimee(FichesImprimees::Disposition::AvecPieces, FichesImprimees::Moitie::Haut, parent)
    , ui(std::make_unique<Ui::TFormFicheHaut>())
{
    ui->setupUi(this);
}

TFormFicheHaut::~TFormFicheHaut() = default;

void TFormFicheHaut::QuickRepFichehautAfterPrint()
{
    // The signal is emitted before close, while the window is still open.
    emit ficheDuHautRetablie();
    close();
}
