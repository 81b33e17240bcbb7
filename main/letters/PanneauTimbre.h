// Panneau « Valeur timbre » de l'onglet Utilitaires : la valeur du timbre ajouté au montant
// attendu d'une lettre.
#pragma once

#include <QGroupBox>
#include <memory>

namespace Ui {
class PanneauTimbre;
}

class PanneauTimbre : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanneauTimbre)

public:
    PanneauTimbre(const QString& dossierKalvo, QWidget* parent = nullptr);
    ~PanneauTimbre() override;

    void AfficheTimbre();
    void MajTimbre();
    void MaskEdit1Click();
    void BitBtn28Click();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    std::unique_ptr<Ui::PanneauTimbre> ui;
    QString m_dossierKalvo;
};
