// Navigateur de table : chaque bouton, reconnu à la fin de son nom (Premier, Precedent,
// Suivant, Dernier, Inserer, Supprimer, Modifier, Valider, Annuler, Actualiser), reçoit l'icône du
// style au lieu d'un signe tapé, « Inserer » excepté (sa bulle française reste) et agit sur la table désignée
// par la source au moment du clic ; une erreur du moteur est montrée, sans aller plus loin.
#pragma once

#include <QObject>

class DataSource;
class QWidget;

class NavigateurLie : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigateurLie)

public:
    NavigateurLie(QWidget* navigateur, DataSource& source);

private:
    void habille(QWidget* navigateur);
    void lie(QWidget* navigateur);

    DataSource& m_source;
};
