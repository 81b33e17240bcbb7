// Impression d'une fiche sur la moitié basse de la page.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormfichebas;
}

class TFormfichebas : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormfichebas)

public:
    explicit TFormfichebas(QWidget* parent = nullptr);
    ~TFormfichebas() override;

private:
    std::unique_ptr<Ui::TFormfichebas> ui;
};
