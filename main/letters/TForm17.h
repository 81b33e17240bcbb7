// Éditeur de l'enveloppe.
#pragma once

#include "main/letters/EditeurTexte.h"

#include <memory>

namespace Ui {
class TForm17;
}

class TForm17 : public EditeurTexte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm17)

public:
    explicit TForm17(QWidget* parent = nullptr);
    ~TForm17() override;

private:
    std::unique_ptr<Ui::TForm17> ui;
};
