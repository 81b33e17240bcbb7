// Saisie d'un RIB ou RIP international.
#pragma once

#include "main/accounts/ControleIban.h"
#include "main/accounts/SaisieCompte.h"

#include <memory>

namespace Ui {
class TForm14;
}

class TForm14 : public SaisieCompte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm14)

public:
    explicit TForm14(QWidget* parent = nullptr);
    ~TForm14() override;

    // Boîte de l'agence : active pour un RIB, grisée pour un RIP.
    void activeAgence(bool active);

    void EditAdrBank1Change() { TesteNouveauCompte(); }
    void EditAdrBank2Change() { TesteNouveauCompte(); }
    void Iban1Change() { TesteNouveauCompte(); }
    void Iban2Change() { TesteNouveauCompte(); }
    void Iban3Change() { TesteNouveauCompte(); }
    void Iban4Change() { TesteNouveauCompte(); }
    void Iban5Change() { TesteNouveauCompte(); }
    void Iban6Change() { TesteNouveauCompte(); }
    void Iban7Change() { TesteNouveauCompte(); }
    void BicChange() { TesteNouveauCompte(); }
    // Contrôle de l'IBAN et du BIC, montré à côté des boîtes quand on en sort.
    void ControleIbanBic();

protected:
    QString legendeRip() const override;
    QList<QLineEdit*> boitesRequises() const override;
    Comptes::CompteSaisi valeurs() const override;
    Comptes::Ajout ajout() const override { return Comptes::Ajout::Insert; }
    bool renumeroteComptesGeres() const override { return true; }
    bool confirmeEcriture() override;
    void showEvent(QShowEvent* event) override;

private:
    QList<QLineEdit*> ibans() const;
    Comptes::ControleCompte controle() const;

    std::unique_ptr<Ui::TForm14> ui;
};
