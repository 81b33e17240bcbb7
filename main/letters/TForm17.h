// Éditeur de l'enveloppe, avec son état : une page A4 aux marges de 5 mm où le texte de
// l'éditeur s'imprime à la place de l'adresse sur l'enveloppe.
#pragma once

#include "main/letters/EditeurTexte.h"
#include "main/letters/Enveloppe.h"

#include <memory>

namespace Ui {
class TForm17;
}

class TForm17 : public EditeurTexte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm17)

public:
    explicit TForm17(QWidget* parent = nullptr);
    ~TForm17() override;

    // Taille la fenêtre et sa zone de texte selon l'enveloppe, garde le haut du texte en
    // paysage, puis OrientationCourrier.
    void ParamsFormulaire(const Courriers::ReglagesEnveloppe& reglages);
    // Compose le texte de l'enveloppe : `expediteur` est le bloc de l'expéditeur (quatre
    // lignes), `adresseOffre` celui de l'adresse de l'offre.
    void MajRichEdit2(const QString& expediteur, bool avecExpediteur, const QString& adresseOffre,
                      const Courriers::ReglagesEnveloppe& reglages);
    // Page en paysage, texte au haut gardé, pour l'enveloppe "verti" ; sinon en portrait, haut 1.
    void OrientationCourrier();

    // Imprime l'état de l'enveloppe sur l'imprimante de l'état, sans dialogue ; vrai quand c'est fait.
    bool ImprimeEtat();
    // Les tests remplacent l'imprimante du système (par exemple par une sortie PDF).
    void setImprimanteEtat(QPrinter* imprimante); // non possédée ; nullptr = imprimante par défaut

protected:
    bool dessine(QPrinter& imprimante) override;

private:
    std::unique_ptr<Ui::TForm17> ui;
    Courriers::ReglagesEnveloppe m_reglages;
    QPrinter* m_imprimanteEtat = nullptr;
    // Position et largeur du texte sur l'état, en unités d'écran de l'état.
    int m_hautPaysage = 0;
    int m_hautTexte = 1;
    int m_largeurTexte = 0;
    bool m_paysage = true;
};
