// Numérisation des courriers.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm20;
}

class TForm20 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm20)

public:
    explicit TForm20(QWidget* parent = nullptr);
    ~TForm20() override;

private:
    std::unique_ptr<Ui::TForm20> ui;
};
