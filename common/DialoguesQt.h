// Dialogues du programme montrés par Qt, boutons en français.
#pragma once

#include "common/Dialogues.h"

// Qt implementation of Dialogues. setDialogues() stores only its address, so an installed instance
// must outlive its installation, and the base class forbids copies.
class DialoguesQt final : public Dialogues
{
public:
    // Holds no state; each call builds its own dialog.
    DialoguesQt() = default;

    void information(const QString& titre, const QString& texte) override;
    void messageSimple(const QString& texte) override;
    void erreur(const QString& texte) override;
    bool question(const QString& titre, const QString& texte) override;
    QString fichierAOuvrir(const QString& titre, const QString& dossier, const QString& filtre) override;
    QString fichierAEnregistrer(const QString& titre, const QString& dossier, const QString& nomPropose,
                                const QString& filtre, const QString& extension) override;
    QString dossierAChoisir(const QString& titre, const QString& dossier) override;
};
