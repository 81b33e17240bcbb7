// Socle des deux fenêtres de saisie d'un nouveau compte (simple et internationale) : boîtes
// communes, clé calculée pendant la frappe, activation de « Valider », écriture du compte.
#pragma once

#include "main/accounts/Comptes.h"

#include <QDialog>
#include <QList>

namespace Catalogue {
class CatalogueTables;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Table;

class SaisieCompte : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaisieCompte)

public:
    // Tables des comptes gérés et occasionnels.
    void lie(Catalogue::CatalogueTables& tables);

    // Réglages faits par le bouton qui ouvre la fenêtre.
    void prepare(const QString& legende, const QString& legendeBanque2);

    void FormShow();
    void ViderEntree();
    void TesteNouveauCompte();
    bool ValiderCompte();
    bool ValiderCompte2();
    void BitBtn2Click();
    void EditNomChange();
    void EditPrenomChange();
    void EditEtablissementChange();
    void EditGuichetChange();
    void EditNumeroCompteChange();
    void EditAdresse1Change() { TesteNouveauCompte(); }
    void EditCodePostalChange() { TesteNouveauCompte(); }
    void EditVilleChange() { TesteNouveauCompte(); }
    void EditBanqueChange() { TesteNouveauCompte(); }

protected:
    struct Boites
    {
        QLineEdit* EditNumero;
        QLineEdit* EditNom;
        QLineEdit* EditPrenom;
        QLineEdit* EditInitiales;
        QLineEdit* EditAdresse1;
        QLineEdit* EditAdresse2;
        QLineEdit* EditCodePostal;
        QLineEdit* EditVille;
        QLineEdit* EditBanque;
        QLineEdit* EditBanque2;
        QLineEdit* EditEtablissement;
        QLineEdit* EditGuichet;
        QLineEdit* EditNumeroCompte;
        QLineEdit* EditCle;
        QRadioButton* RadioButtonM;
        QRadioButton* RadioButtonMme;
        QRadioButton* RadioButtonMlle;
        QRadioButton* RadioButtonOui;
        QRadioButton* RadioButtonNon;
        QLabel* LabelBanque2;
        QPushButton* BitBtn2;
    };

    explicit SaisieCompte(QWidget* parent);
    // Appelé par la fenêtre dérivée après setupUi.
    void installe(const Boites& boites);
    // Toutes les boîtes en majuscules de la fenêtre (comme celles du programme).
    static void majuscules(QLineEdit* boite);

    // Légende de la fenêtre quand elle saisit un RIP.
    virtual QString legendeRip() const = 0;
    virtual QList<QLineEdit*> boitesRequises() const;
    virtual Comptes::CompteSaisi valeurs() const;
    virtual Comptes::Ajout ajout() const = 0;
    // Vrai quand l'écriture d'un compte géré est suivie de la renumérotation.
    virtual bool renumeroteComptesGeres() const = 0;
    // Dernier mot avant que « Valider » n'écrive le compte ; faux laisse la fenêtre ouverte.
    virtual bool confirmeEcriture() { return true; }

    void showEvent(QShowEvent* event) override;

    Boites m_b{};

private:
    bool ecrit(Table* table, bool renumeroter);

    Table* m_comptes = nullptr;
    Table* m_comptesOcas = nullptr;
};
