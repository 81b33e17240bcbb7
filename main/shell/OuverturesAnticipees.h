// Ouverture anticipée des fichiers de tables du démarrage : pendant que la fenêtre se construit,
// des fils ouvrent ces fichiers et lisent leur structure ; Table::open reprend la connexion prête
// au lieu d'ouvrir le fichier elle-même. Un fichier qui n'a pu s'ouvrir, ou qui a changé depuis
// (remplacé, recréé, écrit), est ouvert par Table::open comme d'habitude, à sa place dans la
// séquence et avec ses erreurs.
#pragma once

#include "main/shell/StructureTable.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct sqlite3;

class OuverturesAnticipees
{
public:
    // Une seule à la fois : Table::open consulte celle qui est en cours. Les ouvertures attendent
    // surtout le système de fichiers : deux fils suffisent ; sans fil, tout est ouvert ici même.
    explicit OuverturesAnticipees(const QStringList& chemins, int fils = 2);
    ~OuverturesAnticipees();
    OuverturesAnticipees(const OuverturesAnticipees&) = delete;
    OuverturesAnticipees& operator=(const OuverturesAnticipees&) = delete;

    struct Connexion
    {
        sqlite3* db = nullptr;
        structuretable::Schema schema;
    };
    // La connexion prête au fichier `chemin`, en lecture-écriture, une seule fois ; rien sans
    // ouverture en cours, pour un autre fichier, ou quand l'ouverture anticipée n'a pas abouti.
    static std::optional<Connexion> reprend(const QString& chemin);

private:
    // Identité d'un fichier : un autre fichier sous le même nom, ou le même fichier écrit entre-temps,
    // n'a pas la même.
    struct Identite
    {
        quint64 appareil = 0;
        quint64 noeud = 0;
        qint64 taille = -1;
        qint64 modificationNs = -1;
        bool operator==(const Identite&) const = default;
    };
    struct Entree
    {
        QString chemin;
        bool faite = false;
        bool reprise = false;
        std::optional<Connexion> connexion;
        Identite identite;
    };
    static std::optional<Identite> identite(const QString& chemin);
    void travaille();
    void ouvre(Entree& entree);
    std::optional<Connexion> prend(const QString& chemin);

    std::mutex m_verrou;
    std::condition_variable m_fait;
    std::vector<Entree> m_entrees;
    std::size_t m_suivante = 0;
    std::vector<std::thread> m_fils;
};
