// Boîtes de message, questions et choix de fichiers du programme : tout passe par cette
// interface, que les fenêtres trouvent par dialogues() et que les tests remplacent par un script.
#pragma once

#include <QString>

class Dialogues
{
public:
    Dialogues() = default;
    virtual ~Dialogues() = default;
    Dialogues(const Dialogues&) = delete;
    Dialogues& operator=(const Dialogues&) = delete;

    // Boîte avec un bouton OK et un titre donné (les avertissements sont titrés "Attention !").
    virtual void information(const QString& titre, const QString& texte) = 0;
    // Boîte simple titrée du nom du programme, un bouton OK.
    virtual void messageSimple(const QString& texte) = 0;
    // Boîte d'erreur standard : le texte de l'erreur, un bouton OK.
    virtual void erreur(const QString& texte) = 0;
    // Question à boutons "Oui" et "Non" ; vrai pour Oui.
    virtual bool question(const QString& titre, const QString& texte) = 0;

    // Les filtres s'écrivent "Fichiers RTF|*.rtf|Tous|*.*" ; l'extension par défaut
    // s'écrit avec ou sans point. Chemin choisi, ou vide si l'utilisateur renonce.
    virtual QString fichierAOuvrir(const QString& titre, const QString& dossier, const QString& filtre) = 0;
    virtual QString fichierAEnregistrer(const QString& titre, const QString& dossier,
                                        const QString& nomPropose, const QString& filtre,
                                        const QString& extension) = 0;
    virtual QString dossierAChoisir(const QString& titre, const QString& dossier) = 0;
};

// Dialogues du programme. Sans dialogues installés, chaque appel est écrit dans le journal
// de Qt et reçoit une réponse sans effet (Non, chemin vide).
Dialogues& dialogues();
// Installe `d` (nullptr : retour à l'absence de dialogues) et rend le précédent.
Dialogues* setDialogues(Dialogues* d);

// Filtre "Description|motifs|..." traduit pour QFileDialog : "Description (motifs);;...".
// Les motifs séparés par ";" le sont par un blanc, et "*.*" devient "*".
QString filtreQt(const QString& filtre);
