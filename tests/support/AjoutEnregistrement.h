// Ajout d'un enregistrement par valeurs nommées, pour les tests comme pour les mesures :
// ajouteEnregistrement(t, {{Champs::NomProduit, nom}, {Champs::Interet, 3}}).
#pragma once

#include "main/shell/ChampsTables.h"
#include "main/shell/Table.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

using ValeursNommees = std::initializer_list<std::pair<QString, QVariant>>;

inline void ajouteEnregistrement(Table& table, ValeursNommees valeurs)
{
    if (!table.isOpen())
        table.open();
    table.append();
    for (const auto& [champ, valeur] : valeurs)
        table.setValue(champ, valeur);
    table.post();
}
