#include "bench/FichesExemple.h"

#include "AjoutEnregistrement.h"
#include "main/shell/Table.h"
#include "main/shell/TableSchemas.h"

#include <QDate>

namespace {

const char* const kMarques[] = {"Lactel",  "Bonne Maman", "Ariel",    "Nescafé",     "Fructis",
                                "Pampers", "Danone",      "Héritage", "Saint Môret", "Évian",
                                "Lu",      "Carte Noire", "Skip",     "Dove"};
const char* const kProduits[] = {
    "lait demi-écrémé", "confiture de fraises", "lessive liquide",     "café soluble",  "shampooing",
    "couches taille 4", "yaourts nature",       "gâteaux au chocolat", "fromage frais", "eau minérale",
    "biscuits",         "café moulu",           "gel douche"};

} // namespace

QString nomFiche(int i)
{
    return QStringLiteral("%1 %2 %3 - offre %4")
        .arg(QString::fromUtf8(kMarques[i % std::size(kMarques)]),
             QString::fromUtf8(kProduits[(i / 7) % std::size(kProduits)]))
        .arg(100 + i % 900)
        .arg(i);
}

namespace {

void remplis(Table& t, int i)
{
    ajouteEnregistrement(
        t, {{Champs::NomProduit, nomFiche(i)},
            {Champs::TyOffre, i % 3 == 0 ? QStringLiteral("SOR") : QStringLiteral("ODR")},
            {Champs::Cree, QStringLiteral("Fiche créé le : 15/12/2026")},
            {Champs::Preuve, QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire.")},
            {Champs::Offre1, QStringLiteral("Offre remboursement")},
            {Champs::Offre2, QStringLiteral("Remboursé à 100 % dans la limite d'un par foyer")},
            {Champs::Piece1, QStringLiteral("le ticket de caisse original")},
            {Champs::Piece2, QStringLiteral("le code-barres découpé")},
            {Champs::DateLimite, QDate(2027, 1, 1).addDays(i % 365)},
            {Champs::Rayon, QStringLiteral("Rayon épicerie")},
            {Champs::PrixEuro, 1.5 + (i % 50)},
            {Champs::Adresse1, QStringLiteral("Offre %1").arg(i)},
            {Champs::Adresse2, QStringLiteral("Custom Solutions - CS 60001")},
            {Champs::Adresse3, QStringLiteral("13766 Aix-en-Provence Cedex 3")},
            {Champs::GencodDefaut, QStringLiteral("3 017 620 422 003")},
            {Champs::Remarques, QStringLiteral("Offre valable en France métropolitaine.")},
            {Champs::NumProduit, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))},
            {Champs::Enseigne, QStringLiteral("Carrefour, Leclerc, Auchan")},
            {Champs::Interet, i % 6},
            {Champs::Reste, 1}});
}

} // namespace

void creeProduits(const QString& nom, int nombre)
{
    const TableSchema schema = TableSchemas::produits();
    Table t(nom);
    t.createTable(schema.fields, schema.indexes);
    t.open();
    Table::Transaction transaction(t);
    for (int i = 0; i < nombre; ++i)
        remplis(t, i);
    transaction.commit();
}
