#include "main/lists/TFormPrintListe.h"

#include "main/lists/EtatMiniFiches.h"
#include "ui_TFormPrintListe.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

TFormPrintListe::TFormPrintListe(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormPrintListe>())
{
    ui->setupUi(this);
}

TFormPrintListe::~TFormPrintListe() = default;

int TFormPrintListe::imprimeVers(Table& liste, const QString& adresseSite, QPrinter& imprimante)
{
    imprimante.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    // Après la mise en page, sinon elle le défait : la géométrie de l'état part du coin de la feuille.
    imprimante.setFullPage(true);
    imprimante.setDocName(windowTitle());
    QProgressDialog progression(windowTitle(), QStringLiteral("Annuler"), 0, 0, parentWidget());
    progression.setWindowTitle(windowTitle());
    progression.setWindowModality(Qt::WindowModal);
    progression.setMinimumDuration(500);
    const Listes::EtatMiniFiches etat(adresseSite);
    return etat.imprime(liste, imprimante, [&](int faites, int total) {
        progression.setMaximum(total);
        progression.setValue(faites);
        return !progression.wasCanceled();
    });
}

void TFormPrintListe::apercu(Table& liste, const QString& adresseSite)
{
    QPrinter imprimante(QPrinter::HighResolution);
    QPrintPreviewDialog fenetre(&imprimante, parentWidget());
    fenetre.setWindowTitle(windowTitle());
    connect(&fenetre, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* sortie) { imprimeVers(liste, adresseSite, *sortie); });
    fenetre.exec();
}
