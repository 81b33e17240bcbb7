// Sauvegarde des tables : dossier de sauvegarde et mode (params/chemsav.txt,
// params/save.txt), copie complète de tables/ et des deux classeurs des remboursements dans
// <dossier de sauvegarde>/sauvetables, copies précédentes datées dans sauvetables.anciennes,
// restauration d'une table ou d'un classeur.
#pragma once

#include "common/ErreurMessage.h"
#include "common/SettingsFile.h"

#include <QString>
#include <QStringList>
#include <functional>

class Table;

namespace Sauvegardes {

// Échec de la copie complète des tables ou d'une restauration ; message en français.
class SauvegardeError : public ErreurMessage
{
public:
    using ErreurMessage::ErreurMessage;
};

class Sauvegarde
{
public:
    // Avancement de la copie : `done` fichiers copiés sur `total`, `file` celui qui
    // commence (vide au dernier appel, quand done == total).
    using Progression = std::function<void(int done, int total, const QString& file)>;

    // Copies précédentes gardées quand params/nbsauvegardes.txt manque ou ne se lit pas.
    static constexpr int kAnciennesParDefaut = 5;

    explicit Sauvegarde(QString appFolder);

    const QString& appFolder() const { return m_appFolder; }
    // Dossier de sauvegarde tel qu'enregistré (texte de Edit14).
    const QString& cheminSauvegarde() const { return m_cheminSauvegarde; }
    // Chemin complet du dossier de sauvegarde ; vide ou relatif, il se prend sous le
    // dossier d'application.
    QString dossierSauvegarde() const;
    // Chemin complet de la copie la plus récente.
    QString dossierSauvetables() const;
    // Dossier des copies précédentes, une par sous-dossier daté « aaaa-MM-jj_hh-mm ».
    QString dossierAnciennes() const;
    // Noms des copies précédentes, de la plus récente à la plus ancienne.
    QStringList anciennesSauvegardes() const;
    // Le dossier de sauvegarde existe et l'on peut y lire et écrire.
    bool dossierSauvegardeUtilisable() const;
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
    // Nombre de copies précédentes à garder : ligne 1 de params/nbsauvegardes.txt,
    // écrit avec la valeur par défaut quand il ne se lit pas.
    int nombreAnciennesAGarder() const;

    // Copie chaque fichier de <dossier d'application>/tables dans un nouveau dossier, avec
    // "archives.xls" et "copie archives.xls" quand ils existent ; chaque table copiée doit passer
    // quick_check et s'ouvrir, chaque classeur se lire. Alors seulement elle
    // devient sauvetables, la copie qu'elle remplace rejoint les anciennes et les plus
    // vieilles au-delà du nombre gardé sont effacées. En cas d'échec rien ne bouge et
    // SauvegardeError porte le message (« La table produits est endommagée : ... »).
    // Le dossier de sauvegarde doit exister : il n'est jamais créé ici.
    void SauvegardeTables(const Progression& progression = {}) const;

    // Restaure la table `table` (fichier du même nom dans `dossierCopie`) : elle est
    // fermée, son fichier remplacé d'un seul renommage, puis rouverte. Rend faux, sans
    // rien changer, quand la copie n'a pas ce fichier. Lève SauvegardeError si la copie
    // est endommagée ou ne peut être écrite : la table reste alors telle qu'elle était.
    bool RestaureTable(Table& table, const QString& dossierCopie) const;
    // Dossier de la copie la plus récente (sauvetables, puis les anciennes) dont le fichier
    // `nomFichier` (« produits.db ») est sain ; vide s'il n'y en a aucune.
    QString copieSaineLaPlusRecente(const QString& nomFichier) const;
    // Remplace le fichier d'une table fermée par `modele` (copie ou modèle vide), de la
    // même manière sûre. Rend faux quand `modele` n'existe pas.
    bool RemplaceFichierTable(const QString& fichierTable, const QString& modele) const;

    // Remplace le classeur `nom` du dossier d'application par `source` (sa sauvegarde ou un
    // modèle vide), d'un seul renommage. Rend faux, sans rien changer, quand `source` manque ;
    // lève SauvegardeError, sans rien changer, quand elle ne se lit pas.
    bool RemplaceClasseur(const QString& source, const QString& nom) const;

    // Supprime le dossier et tout ce qu'il contient, fichiers en lecture seule compris ;
    // les échecs sont ignorés.
    static void Deltree(const QString& chemin);

private:
    void repriseInterrompue() const;
    void rangeAncienne(const QString& dossier) const;
    void elagueAnciennes() const;

    QString m_appFolder;
    QString m_cheminSauvegarde;
    int m_mode = 0;
};

} // namespace Sauvegardes
