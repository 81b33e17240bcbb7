/*
 * Alert panel wiring. At construction it loads the automatic-alert setting into its check box and
 * spin box, and sets the autostart buttons from whether the desktop entry exists. Each click on
 * the Vigilo flag box writes through to the flag file. A click on the alert check box, or the end
 * of a spin box edit, saves the whole setting at once. Errors while reading or writing that
 * setting go through gardeAvecMessage.
 */
#include "main/alerts/PanneauAlerte.h"

#include "main/alerts/AlertesProduit.h"
#include "main/alerts/DemarrageVigilo.h"
#include "main/shell/GardeAvecMessage.h"
#include "ui_PanneauAlerte.h"

PanneauAlerte::PanneauAlerte(const QString& cheminKalvo, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PanneauAlerte>())
    , m_cheminKalvo(cheminKalvo)
{
    ui->setupUi(this);
    // The limit is set before the stored value is loaded, so that value fits within the spin box's
    // range.
    ui->SpinBoxAlerteAuto->setMaximum(Alertes::kJoursAlerteAutoMax);
    gardeAvecMessage([&] {
        const Alertes::ReglageAlerteAuto reglage = Alertes::litAlerteAuto(m_cheminKalvo);
        ui->CheckBoxAlerteAuto->setChecked(reglage.actif);
        ui->SpinBoxAlerteAuto->setValue(reglage.jours);
    });
    connect(ui->CheckBox2, &QCheckBox::clicked, this, &PanneauAlerte::CheckBox2Click);
    connect(ui->BitBtn9, &QPushButton::clicked, this, &PanneauAlerte::BitBtn9Click);
    connect(ui->BitBtn19, &QPushButton::clicked, this, &PanneauAlerte::BitBtn19Click);
    connect(ui->CheckBoxAlerteAuto, &QCheckBox::clicked, this, &PanneauAlerte::CheckBoxAlerteAutoClick);
    connect(ui->SpinBoxAlerteAuto, &QSpinBox::editingFinished, this, &PanneauAlerte::enregistreAlerteAuto);
    TesteRaccourci();
}

PanneauAlerte::~PanneauAlerte() = default;

void PanneauAlerte::montreDrapeau(bool coche)
{
    ui->CheckBox2->setChecked(coche);
}

void PanneauAlerte::CheckBox2Click()
{
    Alertes::ecritDrapeauVigilo(m_cheminKalvo, ui->CheckBox2->isChecked());
}

void PanneauAlerte::TesteRaccourci()
{
    const bool present = Alertes::TesteRaccourci();
    // Exactly one of the two buttons is enabled: install when no entry exists, remove when one
    // does; their visibility is forced here only when the entry is missing.
    ui->BitBtn9->setEnabled(!present);
    ui->BitBtn19->setEnabled(present);
    if (!present) {
        ui->BitBtn9->show();
        ui->BitBtn19->hide();
    }
}

void PanneauAlerte::BitBtn9Click()
{
    Alertes::AjouterRaccourci(m_cheminKalvo);
    TesteRaccourci();
    // The result of AjouterRaccourci is not checked; the enabled states still come from
    // TesteRaccourci, which looks at the file actually present.
    ui->BitBtn9->hide();
    ui->BitBtn19->show();
}

void PanneauAlerte::BitBtn19Click()
{
    Alertes::SupprimerRaccourci();
    TesteRaccourci();
    ui->BitBtn19->hide();
    ui->BitBtn9->show();
}

void PanneauAlerte::CheckBoxAlerteAutoClick()
{
    enregistreAlerteAuto();
}

void PanneauAlerte::enregistreAlerteAuto()
{
    gardeAvecMessage([&] {
        Alertes::ecritAlerteAuto(m_cheminKalvo,
                                 {ui->CheckBoxAlerteAuto->isChecked(), ui->SpinBoxAlerteAuto->value()});
    });
}
