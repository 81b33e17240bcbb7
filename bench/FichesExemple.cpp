/*
 * Generates sample product records and, for each record count, model table folders that benchmarks
 * copy. creeProduits writes a products table in one transaction. dossierModele keeps one temporary
 * folder per count and visuals flag, and builds the visuals variant by copying the plain one and
 * adding one image per record. copieTablesModele then copies a model's table files into an
 * application folder, replacing what is there. Names and numbers come from the record index alone,
 * so records with the same index in the products and visuals tables share NomProduit and
 * NumProduit.
 */
#include "bench/FichesExemple.h"

#include "AjoutEnregistrement.h"
#include "DossierInstalle.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/Table.h"
#include "main/shell/TableSchemas.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

const char* const kMarques[] = {"Lactel",  "Bonne Maman", "Ariel",    "Nescafé",     "Fructis",
                                "Pampers", "Danone",      "Héritage", "Saint Môret", "Évian",
                                "Lu",      "Carte Noire", "Skip",     "Dove"};
const char* const kProduits[] = {
    "lait demi-écrémé", "confiture de fraises", "lessive liquide",     "café soluble",  "shampooing",
    "couches taille 4", "yaourts nature",       "gâteaux au chocolat", "fromage frais", "eau minérale",
    "biscuits",         "café moulu",           "gel douche"};

} // namespace

// Picks the brand by i % 14 and the product by (i / 7) % 13, and appends 100 + i % 900 and i
// itself. For example, i = 15 gives brand 1, product 2, 115 and offer 15.
QString nomFiche(int i)
{
    return QStringLiteral("%1 %2 %3 - offre %4")
        .arg(QString::fromUtf8(kMarques[i % std::size(kMarques)]),
             QString::fromUtf8(kProduits[(i / 7) % std::size(kProduits)]))
        .arg(100 + i % 900)
        .arg(i);
}

// Eight zero-padded digits, so i = 42 gives 00000042 and text order matches numeric order.
QString numFiche(int i)
{
    return QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
}

QByteArray visuelPng(int graine)
{
    // Aplats et texte, comme un visuel scanné puis réduit : quelques kilo-octets, assez pour
    // que la table des visuels pèse son poids sans remplir le disque à 200 000 fiches.
    QImage image(180, 200, QImage::Format_RGB32);
    // The hue is (graine × 37) mod 360, so graine 3 gives 111.
    image.fill(QColor::fromHsv((graine * 37) % 360, 120, 240));
    QPainter p(&image);
    p.fillRect(QRect(20, 30, 140, 90), QColor::fromHsv((graine * 53) % 360, 200, 200));
    p.drawRect(image.rect().adjusted(2, 2, -3, -3));
    p.drawText(image.rect().adjusted(0, 120, 0, 0), Qt::AlignCenter, QStringLiteral("Visuel %1").arg(graine));
    p.end();
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // Encodes the image as PNG into the in-memory buffer, which fills `octets`.
    image.save(&tampon, "PNG");
    return octets;
}

namespace {

void remplis(Table& t, int i)
{
    // Deadlines cycle over 365 days from i = 0, and every third record is of type SOR.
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
            {Champs::NumProduit, numFiche(i)},
            {Champs::Enseigne, QStringLiteral("Carrefour, Leclerc, Auchan")},
            {Champs::Interet, i % 6},
            {Champs::Reste, 1}});
}

void ajouteVisuels(const QString& dossier, int nombre)
{
    const QString precedent = QDir::currentPath();
    // The current directory points at the folder only while the inner block runs. The block ends,
    // destroying the tables, before the directory is restored.
    QDir::setCurrent(dossier);
    {
        Catalogue::CatalogueTables tables(dossier);
        tables.OuvreTables();
        Table& visuels = tables.TableVisuels;
        QList<QByteArray> images;
        // Ten images are encoded once and reused as i % 10, so 200,000 records cost ten encodings.
        for (int k = 0; k < 10; ++k)
            images << visuelPng(k);
        // All visuals are inserted in one transaction.
        Table::Transaction transaction(visuels);
        for (int i = 0; i < nombre; ++i) {
            ajouteEnregistrement(visuels, {{Champs::NomProduit, nomFiche(i)},
                                           {Champs::NumProduit, numFiche(i)},
                                           {Champs::VisuelProduit, images[i % images.size()]}});
        }
        transaction.commit();
    }
    QDir::setCurrent(precedent);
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

QString dossierModele(int nombre, bool visuels)
{
    // Cache keyed by record count and visuals flag. Each model is built at most once per process,
    // and its folder lasts until the map is destroyed at exit.
    static std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>> modeles;
    std::unique_ptr<QTemporaryDir>& dossier = modeles[{nombre, visuels}];
    // operator[] inserts an empty pointer on first lookup.
    if (!dossier) {
        auto neuf = std::make_unique<QTemporaryDir>();
        QDir().mkpath(neuf->path() + QStringLiteral("/tables"));
        // La table des fiches est celle du modèle sans visuels, faite une seule fois.
        if (visuels)
            copieArbre(dossierModele(nombre, false) + QStringLiteral("/tables"),
                       neuf->path() + QStringLiteral("/tables"));
        else
            creeProduits(neuf->path() + QStringLiteral("/tables/produits"), nombre);
        if (visuels)
            ajouteVisuels(neuf->path(), nombre);
        dossier = std::move(neuf);
    }
    return dossier->path();
}

void copieTablesModele(int nombre, bool visuels, const QString& dossierApplication)
{
    const QString source = dossierModele(nombre, visuels) + QStringLiteral("/tables/");
    const QString cible = dossierApplication + QStringLiteral("/tables/");
    QDir().mkpath(cible);
    // Only files directly inside tables/ are copied. Each target is removed first, because
    // QFile::copy will not overwrite, and a failed copy throws.
    for (const QString& nom : QDir(source).entryList(QDir::Files)) {
        QFile::remove(cible + nom);
        if (!QFile::copy(source + nom, cible + nom))
            throw std::runtime_error("copie du modèle impossible");
    }
}
