/*
 * Dialog that builds the report for one printed record from its layout and its half, then prints
 * it directly or shows a modal preview. The printer is the test printer when one is set. Otherwise
 * it is a high-resolution QPrinter created on first use and kept for later prints. apresImpression
 * runs only when the record was printed.
 */
#include "main/lists/FenetreFicheImprimee.h"

#include "common/Dialogues.h"

#include <QPrinter>

FenetreFicheImprimee::FenetreFicheImprimee(FichesImprimees::Disposition disposition,
                                           FichesImprimees::Moitie moitie, QWidget* parent)
    : QDialog(parent)
    , m_disposition(disposition)
    , m_moitie(moitie)
{
}

FenetreFicheImprimee::~FenetreFicheImprimee() = default;

void FenetreFicheImprimee::setImprimanteEtat(QPrinter* imprimante)
{
    m_imprimanteEtat = imprimante;
}

QPrinter& FenetreFicheImprimee::imprimante()
{
    if (m_imprimanteEtat)
        return *m_imprimanteEtat;
    // Created once and reused by every later print from this window.
    if (!m_imprimante)
        m_imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_imprimante;
}

bool FenetreFicheImprimee::ImprimeFiche(const FichesImprimees::ValeursFiche& fiche,
                                        const QString& adresseSite, bool direct)
{
    const Etats::Etat etat = FichesImprimees::EtatFiche(m_disposition, m_moitie, fiche, adresseSite);
    QPrinter& sortie = imprimante();
    bool imprimee = false;
    if (direct) {
        // An invalid printer counts as a failure and nothing is drawn.
        imprimee = sortie.isValid() && etat.imprime(sortie);
        if (!imprimee)
            dialogues().erreur(QStringLiteral("L'impression a échoué."));
    } else {
        imprimee = etat.apercu(sortie, this, windowTitle());
    }
    if (imprimee)
        apresImpression();
    return imprimee;
}
