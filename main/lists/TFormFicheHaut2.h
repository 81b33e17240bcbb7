// Fiche du haut, sans pièces à joindre.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormFicheHaut2;
}

class TFormFicheHaut2 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormFicheHaut2)

public:
    explicit TFormFicheHaut2(QWidget* parent = nullptr);
    ~TFormFicheHaut2() override;

private:
    std::unique_ptr<Ui::TFormFicheHaut2> ui;
};
