// Les tables du démarrage, créées et ouvertes dans un dossier d'application de test.
#pragma once

#include "main/shell/CatalogueTables.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <memory>

inline std::unique_ptr<Catalogue::CatalogueTables> ouvreTables(const TestAppFolder& dossier)
{
    QDir().mkpath(dossier.path(QStringLiteral("tables")));
    auto tables = std::make_unique<Catalogue::CatalogueTables>(dossier.path());
    tables->OuvreTables();
    return tables;
}

// La table de liste créée et ouverte, vide.
inline void ouvreTableListe(Catalogue::CatalogueTables& tables)
{
    tables.CreeTableListe();
    tables.tableliste.setTableName(QStringLiteral("tables\\tableliste.db"));
    tables.tableliste.open();
}
