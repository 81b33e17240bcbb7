// Impression des pages de visuels.
#pragma once

#include <QDialog>

namespace Ui {
class TFormImprimeVisuels;
}

class TFormImprimeVisuels : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormImprimeVisuels)

public:
    explicit TFormImprimeVisuels(QWidget* parent = nullptr);
    ~TFormImprimeVisuels() override;

private:
    Ui::TFormImprimeVisuels* ui;
};
