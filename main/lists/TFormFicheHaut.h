// Impression d'une fiche sur la moitié haute de la page.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormFicheHaut;
}

class TFormFicheHaut : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormFicheHaut)

public:
    explicit TFormFicheHaut(QWidget* parent = nullptr);
    ~TFormFicheHaut() override;

private:
    std::unique_ptr<Ui::TFormFicheHaut> ui;
};
