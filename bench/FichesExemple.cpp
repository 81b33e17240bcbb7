#include "bench/FichesExemple.h"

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
    t.append();
    t.setValue(QStringLiteral("NomProduit"), nomFiche(i));
    t.setValue(QStringLiteral("TyOffre"), i % 3 == 0 ? QStringLiteral("SOR") : QStringLiteral("ODR"));
    t.setValue(QStringLiteral("Cree"), QStringLiteral("Fiche créé le : 15/12/2026"));
    t.setValue(QStringLiteral("Preuve"), QStringLiteral("Attention ! Preuve d'achat spécifique nécessaire."));
    t.setValue(QStringLiteral("Offre1"), QStringLiteral("Offre remboursement"));
    t.setValue(QStringLiteral("Offre2"), QStringLiteral("Remboursé à 100 % dans la limite d'un par foyer"));
    t.setValue(QStringLiteral("Piece1"), QStringLiteral("le ticket de caisse original"));
    t.setValue(QStringLiteral("Piece2"), QStringLiteral("le code-barres découpé"));
    t.setValue(QStringLiteral("DateLimite"), QDate(2027, 1, 1).addDays(i % 365));
    t.setValue(QStringLiteral("Rayon"), QStringLiteral("Rayon épicerie"));
    t.setValue(QStringLiteral("PrixEuro"), 1.5 + (i % 50));
    t.setValue(QStringLiteral("Adresse1"), QStringLiteral("Offre %1").arg(i));
    t.setValue(QStringLiteral("Adresse2"), QStringLiteral("Custom Solutions - CS 60001"));
    t.setValue(QStringLiteral("Adresse3"), QStringLiteral("13766 Aix-en-Provence Cedex 3"));
    t.setValue(QStringLiteral("GencodDefaut"), QStringLiteral("3 017 620 422 003"));
    t.setValue(QStringLiteral("Remarques"), QStringLiteral("Offre valable en France métropolitaine."));
    t.setValue(QStringLiteral("NumProduit"), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
    t.setValue(QStringLiteral("Enseigne"), QStringLiteral("Carrefour, Leclerc, Auchan"));
    t.setValue(QStringLiteral("Interet"), i % 6);
    t.setValue(QStringLiteral("Reste"), 1);
    t.post();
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
