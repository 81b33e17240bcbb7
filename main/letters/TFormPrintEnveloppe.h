// Impression de l'enveloppe.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormPrintEnveloppe;
}

class TFormPrintEnveloppe : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormPrintEnveloppe)

public:
    explicit TFormPrintEnveloppe(QWidget* parent = nullptr);
    ~TFormPrintEnveloppe() override;

private:
    // Generated form, created in the constructor and destroyed with the dialog; the dialog keeps
    // no other state.
    std::unique_ptr<Ui::TFormPrintEnveloppe> ui;
};
