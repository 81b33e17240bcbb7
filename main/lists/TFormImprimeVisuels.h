// Impression des pages de visuels.
#pragma once

#include <QDialog>
#include <memory>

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
    std::unique_ptr<Ui::TFormImprimeVisuels> ui;
};
