/*
 * Hands the mini-card report built from the list and site address either to a given printer, with
 * a progress window, or to a modal preview on a new high-resolution printer; both name the print
 * job after the dialog's title.
 */
#include "main/lists/TFormPrintListe.h"

#include "main/lists/EtatMiniFiches.h"
#include "ui_TFormPrintListe.h"

#include <QPrinter>

TFormPrintListe::TFormPrintListe(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormPrintListe>())
{
    ui->setupUi(this);
}

TFormPrintListe::~TFormPrintListe() = default;

bool TFormPrintListe::imprimeVers(Table& liste, const QString& adresseSite, QPrinter& imprimante)
{
    imprimante.setDocName(windowTitle());
    return Listes::etatMiniFiches(liste, adresseSite).imprimeAvecProgression(imprimante, parentWidget());
}

void TFormPrintListe::apercu(Table& liste, const QString& adresseSite)
{
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setDocName(windowTitle());
    Listes::etatMiniFiches(liste, adresseSite).apercu(imprimante, parentWidget(), windowTitle());
}
