// Structure de chaque table de Kalvo : champs dans l'ordre, types, tailles et index.
// Seul endroit qui la fixe ; la création des tables et les modèles installés s'en servent.
#pragma once

#include "main/shell/Table.h"

struct TableSchema
{
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

namespace TableSchemas {
TableSchema produits();   // fiches d'offres (36 champs avec Identif)
TableSchema archives();   // mêmes champs et index que produits
TableSchema produits2();  // champs 1-35 de produits, sans index
TableSchema tableliste(); // liste de mini-fiches
TableSchema memoire();    // historique des demandes (avec Identif)
TableSchema rembours3();
TableSchema comptes(); // sert aussi à comptesocas
TableSchema phrase1();
TableSchema phrase2();
TableSchema visuels(); // sert aussi à visuels2, visuels3, visuelstemp
TableSchema liens();
} // namespace TableSchemas
