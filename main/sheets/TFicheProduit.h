// Fenêtre « Fiche produit » : tous les champs de la fiche courante, en lecture seule.
#pragma once

#include <QDialog>
#include <memory>

class DataSource;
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

    // Lie chaque boîte à son champ de la fiche courante de `source`.
    void lie(DataSource& source);

private:
    std::unique_ptr<Ui::TFicheProduit> ui;
};
