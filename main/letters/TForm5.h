// Éditeur du texte du courrier.
#pragma once

#include "main/letters/EditeurTexte.h"

#include <memory>

namespace Ui {
class TForm5;
}

class TForm5 : public EditeurTexte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm5)

public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

private:
    std::unique_ptr<Ui::TForm5> ui;
};
