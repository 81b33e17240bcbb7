// Fenêtre d'état d'une fiche imprimée : l'une des quatre dispositions (avec ou sans pièces,
// moitié haute ou basse), imprimée tout de suite ou montrée en aperçu.
#pragma once

#include "main/lists/FicheImprimee.h"

#include <QDialog>
#include <memory>

class QPrinter;

class FenetreFicheImprimee : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FenetreFicheImprimee)

public:
    FenetreFicheImprimee(FichesImprimees::Disposition disposition, FichesImprimees::Moitie moitie,
                         QWidget* parent);
    ~FenetreFicheImprimee() override;

    // Imprime la fiche sur l'imprimante de l'état (`direct`) ou en montre l'aperçu modal, d'où
    // l'utilisateur peut l'imprimer ; vrai quand elle a été imprimée.
    bool ImprimeFiche(const FichesImprimees::ValeursFiche& fiche, const QString& adresseSite, bool direct);
    // Les tests remplacent l'imprimante du système (par exemple par une sortie PDF).
    void setImprimanteEtat(QPrinter* imprimante); // non possédée ; nullptr = imprimante par défaut

signals:
    // Après l'impression d'une fiche avec pièces, le choix de la moitié revient au haut.
    void ficheDuHautRetablie();

protected:
    virtual void apresImpression() {}

private:
    QPrinter& imprimante();

    FichesImprimees::Disposition m_disposition;
    FichesImprimees::Moitie m_moitie;
    QPrinter* m_imprimanteEtat = nullptr;
    std::unique_ptr<QPrinter> m_imprimante;
};
