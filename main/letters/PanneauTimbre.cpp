/*
 * Shows the stamp value from the settings in an editable field and writes it back when the button
 * is clicked. A mouse press in the field, caught by the event filter, enables the button. Saving
 * disables it again, whether or not the write succeeded.
 */
#include "main/letters/PanneauTimbre.h"

#include "common/Dialogues.h"
#include "common/SettingsFile.h"
#include "main/letters/ReglagesCourrier.h"
#include "ui_PanneauTimbre.h"

#include <QEvent>

PanneauTimbre::PanneauTimbre(const QString& dossierKalvo, QWidget* parent)
    : QGroupBox(parent)
    , ui(std::make_unique<Ui::PanneauTimbre>())
    , m_dossierKalvo(dossierKalvo)
{
    ui->setupUi(this);
    ui->MaskEdit1->installEventFilter(this);
    connect(ui->BitBtn28, &QPushButton::clicked, this, &PanneauTimbre::BitBtn28Click);
}

PanneauTimbre::~PanneauTimbre() = default;

bool PanneauTimbre::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == ui->MaskEdit1 && event->type() == QEvent::MouseButtonPress)
        MaskEdit1Click();
    return QGroupBox::eventFilter(objet, event);
}

void PanneauTimbre::AfficheTimbre()
{
    // Stays on screen only when lisTimbre throws, so the field is never left empty.
    QString valeur = QStringLiteral("0,48");
    try {
        valeur = Courriers::lisTimbre(m_dossierKalvo);
    } catch (const SettingsError&) {
        // Fichier ni lisible ni réinscriptible : la valeur par défaut est montrée.
    }
    ui->MaskEdit1->setText(valeur);
}

void PanneauTimbre::MaskEdit1Click()
{
    ui->BitBtn28->setEnabled(true);
}

void PanneauTimbre::MajTimbre()
{
    try {
        Courriers::enregistreTimbre(m_dossierKalvo, ui->MaskEdit1->text());
    } catch (const SettingsError& e) {
        dialogues().erreur(e.message());
    }
    // Runs after a failed write as well, so the button waits for the field to be clicked again
    // before another try.
    ui->BitBtn28->setEnabled(false);
}

void PanneauTimbre::BitBtn28Click()
{
    MajTimbre();
}
