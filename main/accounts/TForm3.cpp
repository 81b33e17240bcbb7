/*
 * Simple account entry window: it hands its boxes to the shared SaisieCompte logic and adds only
 * its own caption and a cancel button that empties the boxes before closing.
 */
#include "main/accounts/TForm3.h"

#include "ui_TForm3.h"

TForm3::TForm3(QWidget* parent)
    : SaisieCompte(parent)
    , ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    installe({ui->EditNumero,       ui->EditNom,        ui->EditPrenom,        ui->EditInitiales,
              ui->EditAdresse1,     ui->EditAdresse2,   ui->EditCodePostal,    ui->EditVille,
              ui->EditBanque,       ui->EditBanque2,    ui->EditEtablissement, ui->EditGuichet,
              ui->EditNumeroCompte, ui->EditCle,        ui->RadioButtonM,      ui->RadioButtonMme,
              ui->RadioButtonMlle,  ui->RadioButtonOui, ui->RadioButtonNon,    ui->LabelBanque2,
              ui->BitBtn2});
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
}

TForm3::~TForm3() = default;

QString TForm3::legendeRip() const
{
    return QStringLiteral("Formulaire saisie RIP simple");
}

void TForm3::BitBtn1Click()
{
    // The boxes are emptied before reject, so the next opening starts blank, whereas the
    // international window keeps its text.
    ViderEntree();
    reject();
}
