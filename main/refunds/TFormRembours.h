// Réception d'un remboursement : la fenêtre montre la demande courante de rembours3, que la
// grille de l'onglet « Rembours. » a mise en édition ; on y tape le montant reçu et sa date.
#pragma once

#include <QDialog>
#include <memory>

class DataSource;
namespace Ui {
class TFormRembours;
}

class TFormRembours : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormRembours)

public:
    explicit TFormRembours(QWidget* parent = nullptr);
    ~TFormRembours() override;

    // Lie les boîtes à la table des remboursements ; « Archive rembours » écrit dans
    // "archives.xls" de `cheminKalvo`.
    void lie(DataSource& rembours, const QString& cheminKalvo);

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void FormClose();

signals:
    // La fenêtre s'est fermée : les totaux sont à refaire.
    void fermee();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultat) override;

private:
    std::unique_ptr<Ui::TFormRembours> ui;
    DataSource* m_source = nullptr;
    QString m_cheminKalvo;
};
