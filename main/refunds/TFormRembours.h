// Réception d'un remboursement.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormRembours;
}

class TFormRembours : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormRembours)

public:
    explicit TFormRembours(QWidget* parent = nullptr);
    ~TFormRembours() override;

private:
    std::unique_ptr<Ui::TFormRembours> ui;
};
