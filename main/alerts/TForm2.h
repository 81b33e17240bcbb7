// Fenêtre d'alerte produit : le jour, le nombre de jours d'avance, le produit et les enseignes de la
// fiche courante ; « Valider » écrit l'alerte dans le fichier de son jour.
#pragma once

#include <QDialog>
#include <memory>

class Table;
namespace Ui {
class TForm2;
}

class TForm2 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm2)

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // La fiche courante est celle de `produits` ; les alertes vont dans `dossier`.
    void lie(Table* produits, const QString& dossier);

    void FormActivate();
    void Edit1Change();
    void Edit2Change();
    void DateTimePicker1Change();
    void Edit1Exit();
    void BitBtn1Click();
    void ValideLigne2();
    void VerifieDate();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> ui;
    Table* m_produits = nullptr;
    QString m_dossier;
};
