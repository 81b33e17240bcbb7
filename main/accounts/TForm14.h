// Saisie d'un RIB ou RIP international.
#pragma once

#include <QDialog>

namespace Ui {
class TForm14;
}

class TForm14 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm14)

public:
    explicit TForm14(QWidget* parent = nullptr);
    ~TForm14() override;

private:
    Ui::TForm14* ui;
};
