// Saisie d'un RIB ou RIP simple.
#pragma once

#include "main/accounts/SaisieCompte.h"

#include <memory>

namespace Ui {
class TForm3;
}

class TForm3 : public SaisieCompte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    void BitBtn1Click();

protected:
    QString legendeRip() const override;
    // New accounts from this window are appended, while the international window inserts them.
    Comptes::Ajout ajout() const override { return Comptes::Ajout::Append; }
    // Writing a managed account from this window is not followed by renumbering.
    bool renumeroteComptesGeres() const override { return false; }

private:
    std::unique_ptr<Ui::TForm3> ui;
};
