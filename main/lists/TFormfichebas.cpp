/*
 * Prints a card with its attachments on the bottom half of the page; after printing it signals the
 * top half restored, then closes.
 */
#include "main/lists/TFormfichebas.h"

#include "ui_TFormfichebas.h"

TFormfichebas::TFormfichebas(QWidget* parent)
    : FenetreFicheImprimee(FichesImprimees::Disposition::AvecPieces, FichesImprimees::Moitie::Bas, parent)
    , ui(std::make_unique<Ui::TFormfichebas>())
{
    ui->setupUi(this);
}

TFormfichebas::~TFormfichebas() = default;

void TFormfichebas::QuickRepFichebasAfterPrint()
{
    emit ficheDuHautRetablie();
    close();
}
