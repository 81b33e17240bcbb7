// Fiche produit complète.
#pragma once

#include <QDialog>

namespace Ui {
class TFicheProduit;
}

class TFicheProduit : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFicheProduit)

public:
    explicit TFicheProduit(QWidget* parent = nullptr);
    ~TFicheProduit() override;

private:
    Ui::TFicheProduit* ui;
};
