// Impression d'une fiche sans pièces à joindre sur la moitié basse de la page.
#pragma once

#include "main/lists/FenetreFicheImprimee.h"

#include <memory>

namespace Ui {
class TFormFicheBas2;
}

class TFormFicheBas2 : public FenetreFicheImprimee
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormFicheBas2)

public:
    explicit TFormFicheBas2(QWidget* parent = nullptr);
    ~TFormFicheBas2() override;

private:
    std::unique_ptr<Ui::TFormFicheBas2> ui;
};
