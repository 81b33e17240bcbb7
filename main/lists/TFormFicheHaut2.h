// Impression d'une fiche sans pièces à joindre sur la moitié haute de la page.
#pragma once

#include "main/lists/FenetreFicheImprimee.h"

#include <memory>

namespace Ui {
class TFormFicheHaut2;
}

class TFormFicheHaut2 : public FenetreFicheImprimee
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormFicheHaut2)

public:
    explicit TFormFicheHaut2(QWidget* parent = nullptr);
    ~TFormFicheHaut2() override;

private:
    std::unique_ptr<Ui::TFormFicheHaut2> ui;
};
