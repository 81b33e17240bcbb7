// Vérification des tables au démarrage : une page écrasée n'empêche pas toujours d'ouvrir une
// table, elle fait échouer plus tard la lecture d'une fiche. On la cherche tôt, sans attendre
// qu'une liste tombe dessus, avec la vérification rapide de SQLite (quick_check).
#pragma once

#include <QString>
#include <QStringList>

namespace Catalogue {
class CatalogueTables;
}

namespace Sauvegardes {

// Vide quand le fichier passe quick_check et s'ouvre avec sa table Kalvo, sinon la raison.
QString raisonEndommagement(const QString& chemin);
bool tableIntacte(const QString& chemin);
// Chemins des fichiers des tables du catalogue, requêtes et liste exceptées.
QStringList fichiersDuCatalogue(Catalogue::CatalogueTables& tables);
// Chemins des fichiers de tables du catalogue qui existent et ne sont pas intacts, dans l'ordre
// du catalogue.
QStringList tablesEndommagees(Catalogue::CatalogueTables& tables);
// Nom court d'une table (« produits ») d'après son fichier.
QString nomTable(const QString& chemin);
// "La table produits est endommagée." ; plusieurs tables au pluriel.
QString messageTablesEndommagees(const QStringList& chemins);

} // namespace Sauvegardes
