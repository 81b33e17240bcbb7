// Grille liée à une source : elle montre les lignes de la table dans l'ordre et le filtre en
// vigueur, sa ligne choisie suit l'enregistrement courant, et choisir une ligne y déplace
// l'enregistrement courant.
#pragma once

#include "main/shell/DataSource.h"
#include "main/shell/TableModel.h"

#include <QObject>
#include <functional>

class QModelIndex;
class QTableView;

struct ReglagesGrille
{
    // Grille modifiable : elle garde le choix des cases de la vue, et une valeur saisie
    // est écrite aussitôt dans la table ; sinon on choisit des lignes, sans rien saisir.
    bool modifiable = false;
    // Une erreur du moteur en déplaçant l'enregistrement vers la ligne choisie est montrée
    // à l'utilisateur, ou seulement signalée une fois par table.
    bool erreurMontree = false;
    // La grille ne relit rien tant que `active` dit non (par exemple, son panneau est
    // caché) : son propriétaire appelle `suitLeCourant` quand elle redevient active.
    std::function<bool()> active;
};

class GrilleLiee : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrilleLiee)

public:
    GrilleLiee(DataSource& source, QTableView* vue, ReglagesGrille reglages = {});

    void suitLeCourant();
    // Colonnes montrées et leurs titres ; sans cet appel, tous les champs sous leur nom.
    void montreColonnes(QList<ColonneGrille> colonnes);

private:
    void ligneChoisie(const QModelIndex& courant);

    DataSource& m_source;
    TableModel m_modele;
    QTableView* m_vue;
    bool m_erreurMontree;
    std::function<bool()> m_active;
};
