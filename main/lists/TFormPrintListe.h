// Impression des mini fiches de la liste.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormPrintListe;
}

class TFormPrintListe : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormPrintListe)

public:
    explicit TFormPrintListe(QWidget* parent = nullptr);
    ~TFormPrintListe() override;

private:
    std::unique_ptr<Ui::TFormPrintListe> ui;
};
