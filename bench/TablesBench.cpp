// Mesures du moteur de tables sur 50 000 et 200 000 fiches de produits (textes réalistes, sans
// images), chacune face à son plancher : SQLite nu sur le même fichier, une seule requête.
#include "bench/Durees.h"
#include "bench/FichesExemple.h"
#include "bench/SqliteBrut.h"
#include "main/shell/Table.h"
#include "main/shell/VerificationTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Table lue seulement : celle du modèle.
QString tableModele(int nombre)
{
    return dossierModele(nombre, false) + QStringLiteral("/tables/produits");
}

// Table modifiée par les mesures : une copie du modèle, faite une fois par taille.
QString tableDeTravail(int nombre)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> copies;
    std::unique_ptr<QTemporaryDir>& dossier = copies[nombre];
    if (!dossier) {
        dossier = std::make_unique<QTemporaryDir>();
        copieTablesModele(nombre, false, dossier->path());
    }
    return dossier->path() + QStringLiteral("/tables/produits");
}

void OuvrirEtPremierDansUnOrdre(benchmark::State& state)
{
    const QString nom = tableModele(int(state.range(0)));
    Table t(nom);
    SqliteBrut brut(nom + QStringLiteral(".db"));
    alterne(
        state,
        [&] {
            t.setIndexName(QStringLiteral("idxNomProduit"));
            t.open();
            t.first();
            benchmark::DoNotOptimize(t.value(QStringLiteral("NomProduit")));
            t.close();
            t.setIndexName(QString());
        },
        [&] { brut.lit(QStringLiteral("SELECT * FROM donnees ORDER BY NomProduit LIMIT 1")); });
}
BENCHMARK(OuvrirEtPremierDansUnOrdre)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Changer d'ordre et lire la première fiche ; plancher : les numéros de ligne dans cet ordre.
void ChangerOrdre(benchmark::State& state)
{
    const QString nom = tableModele(int(state.range(0)));
    Table t(nom);
    t.open();
    SqliteBrut brut(nom + QStringLiteral(".db"));
    const QString ordres[] = {QStringLiteral("idxNomProduit"), QStringLiteral("idxNumOrdre"),
                              QStringLiteral("idxDateLimite"), QStringLiteral("idxInteret")};
    const QString champs[] = {QStringLiteral("NomProduit"), QStringLiteral("NumOrdre"),
                              QStringLiteral("DateLimite"), QStringLiteral("Interet")};
    int n = 0;
    int p = 0;
    alterne(
        state,
        [&] {
            t.setIndexName(ordres[n++ % 4]);
            t.first();
            benchmark::DoNotOptimize(t.value(QStringLiteral("NomProduit")));
        },
        [&] { brut.lit(QStringLiteral("SELECT rowid FROM donnees ORDER BY %1").arg(champs[p++ % 4])); });
}
// Le plancher, qui lit toutes les lignes, dure cent fois la mesure : un nombre de tours borné.
BENCHMARK(ChangerOrdre)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void LocateNomProduit(benchmark::State& state)
{
    const int nombre = int(state.range(0));
    const QString nom = tableModele(nombre);
    Table t(nom);
    t.setIndexName(QStringLiteral("idxNomProduit"));
    t.open();
    SqliteBrut brut(nom + QStringLiteral(".db"));
    int n = 0;
    int p = 0;
    bool trouves = true;
    alterne(
        state,
        [&] {
            trouves = t.locate(QStringLiteral("NomProduit"), nomFiche((n++ * 7919) % nombre).toUpper(),
                               {.caseInsensitive = true}) &&
                      trouves;
        },
        [&] {
            brut.lit(QStringLiteral("SELECT * FROM donnees WHERE NomProduit = ?1"),
                     {nomFiche((p++ * 7919) % nombre)});
        });
    if (!trouves)
        state.SkipWithError("fiche introuvable");
}
BENCHMARK(LocateNomProduit)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Recherche « contient » du moteur ; plancher : LIKE de SQLite (insensible à la casse ASCII).
void RechercheContenant3Lettres(benchmark::State& state)
{
    const QString nom = tableModele(int(state.range(0)));
    Table requete(nom);
    requete.setReadOnly(true);
    requete.open();
    SqliteBrut brut(nom + QStringLiteral(".db"));
    int trouvees = 0;
    int plancher = 0;
    alterne(
        state,
        [&] {
            requete.setContainsSearch(QStringLiteral("NomProduit"), QStringLiteral("lai"));
            trouvees = requete.recordCount();
            requete.setContainsSearch(QStringLiteral("NomProduit"), QString());
        },
        [&] {
            plancher = brut.lit(QStringLiteral(
                "SELECT rowid FROM donnees WHERE NomProduit LIKE '%lai%' ORDER BY NomProduit"));
        });
    state.counters["fiches"] = trouvees;
    if (trouvees != plancher)
        state.SkipWithError("la recherche et son plancher ne trouvent pas les mêmes fiches");
}
BENCHMARK(RechercheContenant3Lettres)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Valider une fiche modifiée, au milieu de l'ordre alphabétique : un champ simple, ou aussi le nom
// (champ de plusieurs index). Plancher : le même UPDATE par SQLite nu, en validation automatique.
void valide(benchmark::State& state, bool nomAussi)
{
    const int nombre = int(state.range(0));
    const QString nom = tableDeTravail(nombre);
    Table t(nom);
    t.setIndexName(QStringLiteral("idxNomProduit"));
    t.open();
    t.moveTo(nombre / 2);
    const QString nomOrigine = t.text(QStringLiteral("NomProduit"));
    SqliteBrut brut(nom + QStringLiteral(".db"));
    const QString update =
        nomAussi ? QStringLiteral("UPDATE donnees SET Remarques = ?1, NomProduit = ?2 WHERE rowid = ?3")
                 : QStringLiteral("UPDATE donnees SET Remarques = ?1 WHERE rowid = ?3");
    // Le plancher modifie la fiche suivante dans l'ordre des numéros, trouvée par sa clé.
    const int autre = (t.text(QStringLiteral("NumProduit")).toInt() + 1) % nombre;
    const QString nomAutre = nomFiche(autre);
    const qint64 ligneAutre =
        brut.octets(QStringLiteral("SELECT rowid FROM donnees WHERE NumProduit = ?1"), {numFiche(autre)})
            .toLongLong();
    int n = 0;
    int p = 0;
    alterne(
        state,
        [&] {
            t.edit();
            t.setValue(QStringLiteral("Remarques"), QStringLiteral("Remarque %1").arg(n));
            // Le nom change sans changer de place dans l'ordre.
            if (nomAussi)
                t.setValue(QStringLiteral("NomProduit"), nomOrigine + QStringLiteral(" %1").arg(n % 2));
            ++n;
            t.post();
        },
        [&] {
            brut.lit(update, {QStringLiteral("Brut %1").arg(p),
                              QString(nomAutre + QStringLiteral(" %1").arg(p % 2)), ligneAutre});
            ++p;
        });
}

void ValiderUneFicheModifiee(benchmark::State& state)
{
    valide(state, false);
}
BENCHMARK(ValiderUneFicheModifiee)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void ValiderUneFicheModifieeNomProduit(benchmark::State& state)
{
    valide(state, true);
}
BENCHMARK(ValiderUneFicheModifieeNomProduit)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Vérification du démarrage (quick_check) de la table de fiches, face à son plancher : lire une
// fois tous les octets du fichier, ce que la vérification ne peut pas éviter.
void VerifierTableProduits(benchmark::State& state)
{
    const QString fichier = tableModele(int(state.range(0))) + QStringLiteral(".db");
    bool intacte = true;
    bool lu = true;
    alterne(
        state, [&] { intacte = Sauvegardes::tableIntacte(fichier) && intacte; },
        [&] {
            QFile f(fichier);
            lu = f.open(QIODevice::ReadOnly) && lu;
            char tampon[65536];
            qint64 lus = 0;
            for (qint64 n = 0; (n = f.read(tampon, sizeof tampon)) > 0;)
                lus += n;
            benchmark::DoNotOptimize(lus);
        });
    if (!intacte || !lu)
        state.SkipWithError("table jugée endommagée ou fichier illisible");
}
BENCHMARK(VerifierTableProduits)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
