// Données de Hejmo dans une base SQLite : membres connectés (avec leur échéance), noms de
// produits soumis, avis de mise à jour reçus. Tout ce qui vient du réseau n'y entre que par
// paramètres liés.
#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

struct Membre
{
    QString pseudo;
    QString dept;
    QString email;
    QString ip;
};

struct Soumission
{
    QString identif;
    QString nomproduit;
    QString dateenvoi;
    QString datelimite;
    QString dept;
    QString tyoffre;
};

class BaseHejmo
{
public:
    BaseHejmo() = default;
    ~BaseHejmo();
    BaseHejmo(const BaseHejmo&) = delete;
    BaseHejmo& operator=(const BaseHejmo&) = delete;

    bool ouvre(const QString& chemin, QString* erreur);

    // Purge les membres échus à l'instant `maintenant` (secondes), puis ajoute ou rafraîchit
    // celui-ci jusqu'à `echeance`.
    void connecte(const Membre& membre, qint64 maintenant, qint64 echeance);
    void deconnecte(const QString& pseudo);
    // Retire les membres dont l'échéance est atteinte à l'instant `maintenant`.
    void purge(qint64 maintenant);
    QList<Membre> connectes();
    void enregistre(const Soumission& soumission, qint64 maintenant);
    // Nom le plus souvent soumis pour l'identifiant (le plus récent à égalité), ou vide.
    QString nomPropose(const QString& identif);
    void noteAvis(const QString& ip, qint64 maintenant);

private:
    sqlite3_stmt* prepare(const char* sql);
    void execute(const char* sql);

    sqlite3* m_base = nullptr;
    QList<sqlite3_stmt*> m_requetes;
    sqlite3_stmt* m_purge = nullptr;
    sqlite3_stmt* m_ajoute = nullptr;
    sqlite3_stmt* m_retire = nullptr;
    sqlite3_stmt* m_liste = nullptr;
    sqlite3_stmt* m_soumet = nullptr;
    sqlite3_stmt* m_propose = nullptr;
    sqlite3_stmt* m_avis = nullptr;
};
