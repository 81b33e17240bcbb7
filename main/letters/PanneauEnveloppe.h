// Panneau « Enveloppe » de l'onglet Courriers : taille et orientation de l'enveloppe, gardées
// dans "Envel.txt". Les boîtes ne comptent qu'une fois enregistrées : chaque composition relit
// les réglages enregistrés.
#pragma once

#include "main/letters/Enveloppe.h"

#include <QGroupBox>
#include <memory>

namespace Ui {
class PanneauEnveloppe;
}

class PanneauEnveloppe : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanneauEnveloppe)

public:
    explicit PanneauEnveloppe(const QString& dossierKalvo, QWidget* parent = nullptr);
    ~PanneauEnveloppe() override;

    // Relit "Envel.txt" (recréé depuis les boîtes quand il est illisible) et le montre.
    void ChargeParametresEnveloppe();
    // Enregistre les boîtes telles quelles ; une dimension qui n'est pas un entier vaut 200 ou 100.
    void SauveParametresEnveloppe2();
    // Corrige les dimensions hors limites en le disant, puis enregistre.
    void RbButton6Click();

    // Réglages du dernier chargement ou enregistrement.
    const Courriers::ReglagesEnveloppe& reglages() const { return m_reglages; }

private:
    std::unique_ptr<Ui::PanneauEnveloppe> ui;
    QString m_dossierKalvo;
    Courriers::ReglagesEnveloppe m_reglages;
};
