// Source de données : ce à quoi les listes, grilles et boîtes liées sont attachées. Elle
// désigne une table que l'on peut changer (la table des fiches, ou le résultat d'une
// recherche) sans rattacher chaque contrôle.
#pragma once

#include "main/shell/Table.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class DataSource : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataSource)

public:
    explicit DataSource(Table* table = nullptr, QObject* parent = nullptr);

    Table* dataSet() const { return m_table; }
    void setDataSet(Table* table);

signals:
    // Relais des signaux de la table désignée ; émis aussi quand la table change.
    void rowsReset();
    void currentChanged();
    // Une liste liée à cette source va déplacer le curseur (choix d'une ligne, d'un ordre) :
    // une saisie en cours qui ne doit pas être validée par ce déplacement est abandonnée ici.
    void deplacementImminent();

private:
    QPointer<Table> m_table;
    QMetaObject::Connection m_rows;
    QMetaObject::Connection m_current;
};
