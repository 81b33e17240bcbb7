// Impression d'une fiche avec ses pièces à joindre sur la moitié haute de la page.
#pragma once

#include "main/lists/FenetreFicheImprimee.h"

#include <memory>

namespace Ui {
class TFormFicheHaut;
}

class TFormFicheHaut : public FenetreFicheImprimee
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormFicheHaut)

public:
    explicit TFormFicheHaut(QWidget* parent = nullptr);
    ~TFormFicheHaut() override;

    // Le choix de la moitié revient au haut et la fenêtre de l'état se ferme.
    void QuickRepFichehautAfterPrint();

protected:
    void apresImpression() override { QuickRepFichehautAfterPrint(); }

private:
    std::unique_ptr<Ui::TFormFicheHaut> ui;
};
