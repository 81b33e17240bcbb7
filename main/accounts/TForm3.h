// Saisie d'un RIB ou RIP simple.
#pragma once

#include <QDialog>

namespace Ui {
class TForm3;
}

class TForm3 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

private:
    Ui::TForm3* ui;
};
