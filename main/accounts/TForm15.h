// Modification d'un compte.
#pragma once

#include <QDialog>

namespace Ui {
class TForm15;
}

class TForm15 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm15)

public:
    explicit TForm15(QWidget* parent = nullptr);
    ~TForm15() override;

private:
    Ui::TForm15* ui;
};
