// Calcul des identifiants de 50 000 fiches au démarrage, sur une table d'une version où le champ
// Identif n'existait pas : AjouteChampIdentif ajoute le champ puis remplit chaque fiche, avec la
// boîte d'avancement de la fenêtre tenue à jour. Plancher : SQLite nu sur une copie du même
// fichier, le même ajout de colonne, puis en une transaction le même calcul et une mise à jour par
// fiche.
#include "bench/Durees.h"
#include "bench/FichesExemple.h"
#include "main/app/TForm1.h"
#include "main/connect/Identifiant.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/SqliteSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

void execute(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// La table des fiches telle qu'une version sans Identif l'a laissée.
void retireIdentif(const QString& dossier)
{
    // Connexion du moteur : les index des fiches ont besoin de son interclassement.
    sqlite3* db = sqlitesupport::openConnection(dossier + QStringLiteral("/tables/produits.db"),
                                                sqlitesupport::OpenMode::ReadWrite);
    execute(db, "ALTER TABLE donnees DROP COLUMN Identif");
    sqlitesupport::fermeConnexion(db);
}

// La boîte d'avancement de la fenêtre, sans fenêtre parente.
void ajouteAvecProgression(Catalogue::CatalogueTables& tables)
{
    std::unique_ptr<QProgressDialog> progression;
    tables.progressionIdentif = [&](int fait, int total) {
        TForm1::ProgressionIdentif(progression, fait, total, nullptr);
    };
    tables.AjouteChampIdentif();
}

int plancher(const QString& dossier)
{
    sqlite3* db = sqlitesupport::openConnection(dossier + QStringLiteral("/tables/produits.db"),
                                                sqlitesupport::OpenMode::ReadWrite);
    execute(db, "ALTER TABLE donnees ADD COLUMN Identif CHAR(50)");
    execute(db, "BEGIN");
    sqlite3_stmt* lecture = nullptr;
    sqlite3_stmt* ecriture = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, Adresse1, Adresse2, Adresse3, Adresse4, Adresse5 FROM donnees", -1,
                       &lecture, nullptr);
    sqlite3_prepare_v2(db, "UPDATE donnees SET Identif = ?1 WHERE rowid = ?2", -1, &ecriture, nullptr);
    int fiches = 0;
    while (sqlite3_step(lecture) == SQLITE_ROW) {
        QStringList adresse;
        for (int i = 1; i <= 5; ++i)
            adresse << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lecture, i)));
        const QByteArray identif = Connexion::IdentifAdresse(adresse).toUtf8();
        sqlite3_bind_text(ecriture, 1, identif.constData(), int(identif.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(ecriture, 2, sqlite3_column_int64(lecture, 0));
        sqlite3_step(ecriture);
        sqlite3_reset(ecriture);
        ++fiches;
    }
    sqlite3_finalize(lecture);
    sqlite3_finalize(ecriture);
    execute(db, "COMMIT");
    sqlitesupport::fermeConnexion(db);
    return fiches;
}

void MajProduitsIdentif(benchmark::State& state)
{
    const int nombre = int(state.range(0));
    const QString precedent = QDir::currentPath();
    // Chaque tour part de deux copies neuves du même fichier sans identifiants.
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<QTemporaryDir> dossierPlancher;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
    int fichesPlancher = 0;
    alterne(
        state,
        [&] {
            tables.reset();
            dossier = std::make_unique<QTemporaryDir>();
            dossierPlancher = std::make_unique<QTemporaryDir>();
            QDir().mkpath(dossier->path() + QStringLiteral("/params"));
            copieTablesModele(nombre, true, dossier->path());
            copieTablesModele(nombre, true, dossierPlancher->path());
            retireIdentif(dossier->path());
            retireIdentif(dossierPlancher->path());
            QDir::setCurrent(dossier->path());
            tables = std::make_unique<Catalogue::CatalogueTables>(dossier->path());
            tables->OuvreTables();
            tables->TableProduits.open();
            tables->TableProduits.first();
        },
        [&] { ajouteAvecProgression(*tables); }, [&] { fichesPlancher = plancher(dossierPlancher->path()); });
    QString premierIdentif;
    if (tables) {
        tables->TableProduits.first();
        premierIdentif = tables->TableProduits.text(Champs::Identif);
    }
    tables.reset();
    QDir::setCurrent(precedent);
    if (premierIdentif.isEmpty() || fichesPlancher != nombre)
        state.SkipWithError("les identifiants n'ont pas été calculés");
}
BENCHMARK(MajProduitsIdentif)->Arg(kFiches)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
