/*
 * Builds the international account entry window on top of SaisieCompte. The constructor hands the
 * shared boxes to installe, then connects the bank address lines, the seven IBAN groups and the
 * BIC to TesteNouveauCompte, so that every keystroke re-runs the shared test. Leaving any IBAN,
 * BIC or domestic bank box runs ControleIbanBic, which shows the check's faults in a warning
 * label. valeurs adds the international fields to the base record, and confirmeEcriture turns a
 * failed check into a yes/no question before the base class writes. Each showing of the window
 * clears the warning left by the previous entry.
 */
#include "main/accounts/TForm14.h"

#include "common/Dialogues.h"
#include "ui_TForm14.h"

#include <QApplication>

TForm14::TForm14(QWidget* parent)
    : SaisieCompte(parent)
    , ui(std::make_unique<Ui::TForm14>())
{
    ui->setupUi(this);
    // installe must come after setupUi because it takes the widgets that setupUi creates; the
    // order of the braced list must follow the field order of Boites.
    installe({ui->EditNumero,       ui->EditNom,        ui->EditPrenom,        ui->EditInitiales,
              ui->EditAdresse1,     ui->EditAdresse2,   ui->EditCodePostal,    ui->EditVille,
              ui->EditBanque,       ui->EditBanque2,    ui->EditEtablissement, ui->EditGuichet,
              ui->EditNumeroCompte, ui->EditCle,        ui->RadioButtonM,      ui->RadioButtonMme,
              ui->RadioButtonMlle,  ui->RadioButtonOui, ui->RadioButtonNon,    ui->LabelBanque2,
              ui->BitBtn2});
    connect(ui->EditAdrBank1, &QLineEdit::textChanged, this, &TForm14::EditAdrBank1Change);
    connect(ui->EditAdrBank2, &QLineEdit::textChanged, this, &TForm14::EditAdrBank2Change);
    const std::pair<QLineEdit*, void (TForm14::*)()> ibans[] = {
        {ui->Iban1, &TForm14::Iban1Change}, {ui->Iban2, &TForm14::Iban2Change},
        {ui->Iban3, &TForm14::Iban3Change}, {ui->Iban4, &TForm14::Iban4Change},
        {ui->Iban5, &TForm14::Iban5Change}, {ui->Iban6, &TForm14::Iban6Change},
        {ui->Iban7, &TForm14::Iban7Change},
    };
    for (const auto& [boite, reaction] : ibans)
        connect(boite, &QLineEdit::textChanged, this, reaction);
    connect(ui->Bic, &QLineEdit::textChanged, this, &TForm14::BicChange);
    // Vérifié en quittant une boîte : un IBAN à moitié tapé n'est pas encore faux.
    for (QLineEdit* boite :
         TForm14::ibans() + QList<QLineEdit*>{ui->Bic, ui->EditEtablissement, ui->EditGuichet,
                                              ui->EditNumeroCompte, ui->EditCle})
        connect(boite, &QLineEdit::editingFinished, this, &TForm14::ControleIbanBic);
    // Le bouton d'abandon ferme seulement : les boîtes gardent leur texte.
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TForm14::~TForm14() = default;

QString TForm14::legendeRip() const
{
    return QStringLiteral("Formulaire saisie RIP international");
}

void TForm14::activeAgence(bool active)
{
    ui->EditAgence->setEnabled(active);
    QPalette palette = ui->EditAgence->palette();
    const QPalette defaut = QApplication::palette();
    // A disabled agency box gets the application's button colour as its background, and an enabled
    // one gets the normal base colour, so the greyed state shows in the box itself.
    palette.setColor(QPalette::Base, active ? defaut.color(QPalette::Base) : defaut.color(QPalette::Button));
    ui->EditAgence->setPalette(palette);
}

QList<QLineEdit*> TForm14::ibans() const
{
    return {ui->Iban1, ui->Iban2, ui->Iban3, ui->Iban4, ui->Iban5, ui->Iban6, ui->Iban7};
}

QList<QLineEdit*> TForm14::boitesRequises() const
{
    // The required list is the base list followed by the two bank address lines, the seven IBAN
    // groups and the BIC.
    return SaisieCompte::boitesRequises() + QList<QLineEdit*>{ui->EditAdrBank1, ui->EditAdrBank2} + ibans() +
           QList<QLineEdit*>{ui->Bic};
}

Comptes::CompteSaisi TForm14::valeurs() const
{
    Comptes::CompteSaisi c = SaisieCompte::valeurs();
    c.international = true;
    // The groups are appended in box order, Iban1 first, so c.iban keeps the seven parts in
    // sequence.
    for (const QLineEdit* boite : ibans())
        c.iban << boite->text();
    c.bic = ui->Bic->text();
    c.adrBank1 = ui->EditAdrBank1->text();
    c.adrBank2 = ui->EditAdrBank2->text();
    c.agence = ui->EditAgence->text();
    return c;
}

Comptes::ControleCompte TForm14::controle() const
{
    QStringList groupes;
    for (const QLineEdit* boite : ibans())
        groupes << boite->text();
    return Comptes::ControleCompteInternational(groupes, ui->Bic->text(), ui->EditEtablissement->text(),
                                                ui->EditGuichet->text(), ui->EditNumeroCompte->text(),
                                                ui->EditCle->text());
}

void TForm14::ControleIbanBic()
{
    const Comptes::ControleCompte c = controle();
    QStringList defauts;
    // Only non-empty messages are kept, so the label shows zero, one or two lines and is emptied
    // when both checks pass.
    for (const QString& defaut : {c.iban, c.bic}) {
        if (!defaut.isEmpty())
            defauts << defaut;
    }
    ui->LabelAvertissementIban->setText(defauts.join(QLatin1Char('\n')));
}

// Un compte mal saisi n'est pas refusé : l'utilisateur décide, averti.
bool TForm14::confirmeEcriture()
{
    // The label is refreshed first so the user sees the faults behind the question; the check is
    // then computed again for the decision.
    ControleIbanBic();
    const Comptes::ControleCompte c = controle();
    if (c.valide())
        return true;
    // When both the IBAN and the BIC are wrong, only the IBAN is named in the question.
    const QString question =
        !c.iban.isEmpty()
            ? QStringLiteral("L'IBAN saisi n'est pas valide : voulez-vous enregistrer le compte quand même ?")
            : QStringLiteral(
                  "Le BIC saisi n'est pas valide : voulez-vous enregistrer le compte quand même ?");
    // A "no" answer makes confirmeEcriture return false, so nothing is written and the window
    // stays open.
    return dialogues().question(QStringLiteral("Attention !"), question);
}

// L'avertissement d'une saisie précédente ne vaut plus pour la suivante.
void TForm14::showEvent(QShowEvent* event)
{
    SaisieCompte::showEvent(event);
    ui->LabelAvertissementIban->clear();
}
