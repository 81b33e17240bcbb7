// Structure d'un fichier de table (champs et index) telle que SQLite la décrit ; lue par la
// classe Table à l'ouverture, pour ses questions de structure et pour les sommes.
#pragma once

#include "main/shell/TypesTables.h"

#include <QList>
#include <QString>

struct sqlite3;

namespace structuretable {

struct Schema
{
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

Schema readSchema(sqlite3* db, const QString& path);

} // namespace structuretable
