// Impression d'une fiche avec ses pièces à joindre sur la moitié basse de la page.
#pragma once

#include "main/lists/FenetreFicheImprimee.h"

#include <memory>

namespace Ui {
class TFormfichebas;
}

class TFormfichebas : public FenetreFicheImprimee
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormfichebas)

public:
    explicit TFormfichebas(QWidget* parent = nullptr);
    ~TFormfichebas() override;

    // Le choix de la moitié revient au haut et la fenêtre de l'état se ferme.
    void QuickRepFichebasAfterPrint();

protected:
    void apresImpression() override { QuickRepFichebasAfterPrint(); }

private:
    std::unique_ptr<Ui::TFormfichebas> ui;
};
