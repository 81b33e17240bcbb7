// Édition des liens du navigateur.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm19;
}

class TForm19 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm19)

public:
    explicit TForm19(QWidget* parent = nullptr);
    ~TForm19() override;

private:
    std::unique_ptr<Ui::TForm19> ui;
};
