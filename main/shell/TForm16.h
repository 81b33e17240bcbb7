// Fenêtre vide, jamais montrée.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm16;
}

class TForm16 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm16)

public:
    explicit TForm16(QWidget* parent = nullptr);
    ~TForm16() override;

private:
    // Generated form, created in the constructor and filled by setupUi; released with the dialog.
    std::unique_ptr<Ui::TForm16> ui;
};
