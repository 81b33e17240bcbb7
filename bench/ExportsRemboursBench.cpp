// Exports vers les classeurs et le texte : archiver 5 000 demandes dans un "archives.xls" de
// 20 000 lignes, avec la boîte d'avancement de l'onglet ; copier 5 000 demandes en texte ;
// "maliste.xls" de 5 000 fiches, les quinze colonnes choisies. Plancher : SQLite nu qui lit les
// mêmes lignes, puis l'écriture d'un fichier de la taille du résultat.
#include "bench/Durees.h"
#include "bench/SqliteBrut.h"
#include "main/lists/ListePerso.h"
#include "main/refunds/ExportRembours.h"
#include "main/shell/ClasseurXls.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/Table.h"
#include "main/shell/TableSchemas.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Number of refund requests and of list records written. Each benchmark checks its result against
// it.
constexpr int kDemandes = 5000;
// Rows already in the model workbook, so archiving appends to a large workbook.
constexpr int kLignesClasseur = 20000;

// Builds the model files once, in one temporary folder: the refund table, the archive workbook and
// the list table. Archiving runs on working copies that remet() restores.
class Donnees
{
public:
    Donnees()
    {
        const TableSchema schema = TableSchemas::rembours3();
        Table rembours(modeleRembours());
        rembours.createTable(schema.fields, schema.indexes);
        rembours.open();
        // All inserts go into one transaction that is committed after the loop.
        Table::Transaction transaction(rembours);
        for (int i = 0; i < kDemandes; ++i) {
            rembours.append();
            // The index is zero-padded to five digits, so i = 42 yields "Produit 00042 …" and
            // names sort in the order of i.
            const QString produit =
                QStringLiteral("Produit %1 de la gamme « été »").arg(i, 5, 10, QLatin1Char('0'));
            rembours.setValue(QStringLiteral("NomRembours"), produit + QStringLiteral(" JD"));
            rembours.setValue(QStringLiteral("NomProduit"), produit);
            rembours.setValue(QStringLiteral("Nom"), QStringLiteral("L'Hermite, Jean"));
            rembours.setValue(QStringLiteral("TyOffre"), QStringLiteral("ODR"));
            rembours.setValue(QStringLiteral("DateEnvoi"), QDate(2024, 1, 1).addDays(i % 300));
            // Amounts stay between 0 and 99.99. For i = 3: 3 × 7919 = 23757, 23757 % 10000 = 3757,
            // so the amount is 37.57.
            rembours.setValue(QStringLiteral("MontantPrevu"), double((i * 7919) % 10000) / 100);
            rembours.setValue(QStringLiteral("DateRembours"), QDate(2024, 3, 1).addDays(i % 300));
            rembours.setValue(QStringLiteral("MontantReel"), double((i * 104729) % 10000) / 100);
            rembours.post();
        }
        transaction.commit();
        rembours.close();

        // Starts from the export's model layout, appends 20,000 rows to its first sheet, then
        // saves it as the model workbook. Dates cycle every 700 rows.
        Classeurs::Classeur classeur = Remboursements::ModeleClasseur();
        for (int i = 0; i < kLignesClasseur; ++i)
            classeur.feuilles.first().lignes
                << Classeurs::Ligne{QStringLiteral("SOR"),
                                    QStringLiteral("Ancien produit n°%1 à 2 €").arg(i),
                                    QDate(2022, 1, 1).addDays(i % 700),
                                    QStringLiteral("Dupont"),
                                    3.5 + i % 40,
                                    QDate(2022, 6, 1).addDays(i % 700),
                                    2.25 + i % 30};
        Classeurs::EnregistreXls(classeur, modeleClasseur());

        // The list table is built the same way, but it is read in place through cheminListe() and
        // never copied.
        const TableSchema schemaListe = TableSchemas::tableliste();
        Table liste(cheminListe());
        liste.createTable(schemaListe.fields, schemaListe.indexes);
        liste.open();
        Table::Transaction transactionListe(liste);
        for (int i = 0; i < kDemandes; ++i) {
            liste.append();
            liste.setValue(QStringLiteral("NomProduit"),
                           QStringLiteral("Fiche %1 crème « douce »").arg(i, 5, 10, QLatin1Char('0')));
            liste.setValue(QStringLiteral("TyOffre"), QStringLiteral("ODR"));
            liste.setValue(QStringLiteral("Preuve"),
                           QStringLiteral("Aucune preuve d'achat spécifique n'est réclamée."));
            liste.setValue(QStringLiteral("Cree"), QStringLiteral("01/06/2024"));
            liste.setValue(QStringLiteral("Rayon"), QStringLiteral("Rayon hygiène"));
            liste.setValue(QStringLiteral("Enseigne"), QStringLiteral("Carrefour Leclerc Auchan"));
            liste.setValue(QStringLiteral("PrixEuro"), 2.5 + i % 20);
            liste.setValue(QStringLiteral("Interet"), i % 10);
            liste.setValue(QStringLiteral("Reste"), 1 + i % 3);
            liste.setValue(QStringLiteral("DateLimite"), QDate(2025, 1, 1).addDays(i % 200));
            // All five barcode fields get the same value.
            for (const char* g : {"GencodDefaut", "Gencod1", "Gencod2", "Gencod3", "Gencod4"})
                liste.setValue(QLatin1String(g), QStringLiteral("3 017 620 422 003"));
            liste.post();
        }
        transactionListe.commit();
    }

    QString modeleRembours() const { return m_dossier.filePath(QStringLiteral("modele_rembours3.db")); }
    QString modeleClasseur() const { return m_dossier.filePath(QStringLiteral("modele_archives.xls")); }
    QString cheminRembours() const { return m_dossier.filePath(QStringLiteral("rembours3.db")); }
    QString cheminClasseur() const { return m_dossier.filePath(QStringLiteral("archives.xls")); }
    QString cheminListe() const { return m_dossier.filePath(QStringLiteral("tableliste.db")); }
    // Any other file name resolved inside the same temporary folder.
    QString chemin(const QString& nom) const { return m_dossier.filePath(nom); }

    // État de départ d'un archivage : les 5 000 demandes et le classeur de 20 000 lignes.
    void remet() const
    {
        // Each working copy is removed before copying. QFile::copy does not overwrite an existing
        // file, so without the remove the workbook from the previous round would stay.
        QFile::remove(cheminRembours());
        sqlitesupport::copieTable(modeleRembours(), cheminRembours());
        QFile::remove(cheminClasseur());
        QFile::copy(modeleClasseur(), cheminClasseur());
    }

private:
    // Deleted with the object, which lives in a function static until exit.
    QTemporaryDir m_dossier;
};

Donnees& donnees()
{
    // Built on the first call only. The first benchmark to run pays for it before its rounds
    // start, outside any timing.
    static Donnees d;
    return d;
}

// Plancher : les lignes lues par SQLite nu, puis un fichier de `taille` octets écrit.
void plancher(const QString& table, const QString& fichier, qint64 taille)
{
    // Reads every column of every row, then writes `taille` bytes of 'x' in one block. Together
    // these are the least an export of that size must do.
    SqliteBrut brut(table);
    brut.lit(QStringLiteral("SELECT * FROM donnees"));
    QFile f(fichier);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(taille, 'x'));
}

void ArchiverDansUnClasseurDeVingtMilleLignes(benchmark::State& state)
{
    const Donnees& d = donnees();
    int archivees = 0;
    alterne(
        state, [&] { d.remet(); },
        [&] {
            Table rembours(d.cheminRembours());
            rembours.open();
            // Range 0..0 until the callback sets the maximum. With a minimum duration of 0, the
            // dialog may show at once.
            QProgressDialog progression(QStringLiteral("Archivage en cours..."), QString(), 0, 0);
            progression.setWindowModality(Qt::ApplicationModal);
            progression.setMinimumDuration(0);
            // Each progress callback sets the maximum and value and then processes events, so the
            // dialog's repaint cost falls inside the measure.
            archivees = Remboursements::ExporteVersClasseur(
                rembours, d.cheminClasseur(), Remboursements::Choix::Toutes, true, [&](int fait, int total) {
                    progression.setMaximum(total);
                    progression.setValue(fait);
                    QCoreApplication::processEvents();
                });
        },
        [&] {
            // The floor reads the model refund table and writes a file the size of the model
            // workbook before archiving.
            plancher(d.modeleRembours(), d.chemin(QStringLiteral("plancher.xls")),
                     QFile(d.modeleClasseur()).size());
        });
    if (archivees != kDemandes)
        state.SkipWithError("archivage incomplet");
}
// 8 rounds, 4 with the archive first and 4 with the floor first.
BENCHMARK(ArchiverDansUnClasseurDeVingtMilleLignes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

void CopierEnTexte(benchmark::State& state)
{
    const Donnees& d = donnees();
    int copiees = 0;
    qint64 taille = 0;
    alterne(
        state, [&] { QFile::remove(d.chemin(Remboursements::kDocumentCopie)); },
        [&] {
            Table rembours(d.modeleRembours());
            rembours.open();
            QTextDocument document;
            copiees = Remboursements::ExporteVersTexte(
                rembours, document,
                {d.chemin(Remboursements::kDocumentCopie), Remboursements::Choix::Toutes,
                 Remboursements::kLigneCopie, false, QDate(2024, 6, 20), QStringLiteral("1 234,50"),
                 QStringLiteral("987,25")});
            // The floor reuses this size. alterne runs the measure first in round one, so the
            // floor never writes with taille still at 0.
            taille = QFile(d.chemin(Remboursements::kDocumentCopie)).size();
        },
        [&] { plancher(d.modeleRembours(), d.chemin(QStringLiteral("plancher.rtf")), taille); });
    if (copiees != kDemandes)
        state.SkipWithError("copie incomplète");
}
BENCHMARK(CopierEnTexte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void MaListeDeCinqMilleFiches(benchmark::State& state)
{
    const Donnees& d = donnees();
    Listes::ChoixColonnes tout;
    // Every column is marked as chosen.
    tout.fill(true);
    qint64 taille = 0;
    int lignes = 0;
    alterne(
        state,
        [&] {
            Table liste(d.cheminListe());
            liste.open();
            const QString chemin = d.chemin(Listes::kClasseurListe);
            Classeurs::EnregistreXls(
                Listes::ClasseurListe(liste, tout, QDate(2024, 6, 20), QStringLiteral("https://site")),
                chemin);
            taille = QFile(chemin).size();
            // Counted after the export and checked against kDemandes.
            lignes = liste.recordCount();
        },
        [&] { plancher(d.cheminListe(), d.chemin(QStringLiteral("plancher.xls")), taille); });
    if (lignes != kDemandes)
        state.SkipWithError("liste incomplète");
}
// Like CopierEnTexte: 10 rounds, with the iteration time taken from the export alone.
BENCHMARK(MaListeDeCinqMilleFiches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
