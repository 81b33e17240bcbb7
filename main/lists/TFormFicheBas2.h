// Fiche du bas, sans pièces à joindre.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormFicheBas2;
}

class TFormFicheBas2 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormFicheBas2)

public:
    explicit TFormFicheBas2(QWidget* parent = nullptr);
    ~TFormFicheBas2() override;

private:
    std::unique_ptr<Ui::TFormFicheBas2> ui;
};
