// Fenêtre vide, jamais montrée.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm18;
}

class TForm18 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm18)

public:
    explicit TForm18(QWidget* parent = nullptr);
    ~TForm18() override;

private:
    // Generated form, created in the constructor and filled by setupUi; released with the dialog.
    std::unique_ptr<Ui::TForm18> ui;
};
