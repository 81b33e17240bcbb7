// Sauvegarde des tables : dossier de sauvegarde et mode (params/chemsav.txt,
// params/save.txt), copie complète de tables/ dans <dossier de sauvegarde>/sauvetables.
#pragma once

#include "common/SettingsFile.h"

#include <QString>
#include <functional>

// Échec de la copie complète des tables ; le message est celui du système.
class SauvegardeError : public SettingsError
{
public:
    using SettingsError::SettingsError;
};

class Sauvegarde
{
public:
    // Avancement de la copie : `done` fichiers copiés sur `total`, `file` celui qui
    // commence (vide au dernier appel, quand done == total).
    using Progression = std::function<void(int done, int total, const QString& file)>;

    explicit Sauvegarde(QString appFolder);

    const QString& appFolder() const { return m_appFolder; }
    // Dossier de sauvegarde tel qu'enregistré (texte de Edit14).
    const QString& cheminSauvegarde() const { return m_cheminSauvegarde; }
    // Chemin complet de la copie ; un dossier de sauvegarde vide ou relatif se prend
    // sous le dossier d'application.
    QString dossierSauvetables() const;
    // 0 : demander en quittant ; 1 : sauvegarder sans demander.
    int modeSauvegarde() const { return m_mode; }
    // La case « demander la sauvergarde en quittant » est cochée pour le mode 0.
    bool caseCochee() const { return m_mode == 0; }

    // Lit la ligne 1 de params/chemsav.txt ; fichier illisible : y écrit le dossier
    // d'application et le prend. Lève SettingsError si cette écriture échoue.
    void InitialiseCheminSauvegarde();
    // Lit la ligne 1 de params/save.txt comme entier ; illisible : y écrit le mode
    // courant (0). Lève SettingsError si cette écriture échoue.
    void InitialiseSauvegarde();
    // Mode 0 si la case est cochée, 1 sinon ; le fichier n'est réécrit que s'il existe
    // et un échec est ignoré.
    void SauveSauvegarde(bool caseCochee);
    // Enregistre `chemin` (le dossier d'application s'il est vide) dans chemsav.txt, en
    // fait le dossier de sauvegarde et le crée s'il manque. Rend le chemin retenu.
    // Lève SettingsError : message du système si le fichier ne peut être écrit,
    // "Impossible de créer " suivi du chemin si le dossier ne peut être créé.
    QString EnregistreCheminSauvegarde(const QString& chemin);

    // Copie chaque fichier de <dossier d'application>/tables dans sauvetables. La copie
    // précédente n'est remplacée qu'une fois la nouvelle complète ; en cas d'échec elle
    // reste intacte et SauvegardeError porte le message du système.
    void SauvegardeTables(const Progression& progression = {}) const;

    // Supprime le dossier et tout ce qu'il contient, fichiers en lecture seule compris ;
    // les échecs sont ignorés.
    static void Deltree(const QString& chemin);

private:
    QString m_appFolder;
    QString m_cheminSauvegarde;
    int m_mode = 0;
};
