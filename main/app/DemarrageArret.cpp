/*
 * Builds the ordered startup sequence from the catalogue, the backup object and the main window's
 * own actions, then runs it, creates the working folders and performs the quiet shutdown. The
 * lambdas built by EtapesDemarrage capture the tables and the backup by reference, so the returned
 * steps must run while both objects still exist. Demarre runs the steps in list order, passing
 * guarded ones through garde. FermetureDiscrete splits its work into four separately guarded
 * blocks, so a failure in one does not stop the others.
 */
#include "main/app/DemarrageArret.h"

#include "common/Garde.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/Sauvegarde.h"
#include "main/shell/SqliteSupport.h"

#include <QDir>
#include <QFile>

std::vector<EtapeDemarrage> EtapesDemarrage(Catalogue::CatalogueTables& t,
                                            Sauvegardes::Sauvegarde& sauvegarde,
                                            const EtapesFenetrePrincipale& fenetre)
{
    // Order matters: the folders exist before OuvreTables, the product table is open before the
    // interrupted purge is finished and before first() moves to the first record, and navigation
    // is set up before the identifier fields are added. Only AchevePurgeInterrompue has its third
    // field set to true. The window entries are copies of fenetre's std::function members; an
    // entry left empty would throw std::bad_function_call when its step runs.
    return {
        {QStringLiteral("videSaisie"), fenetre.videSaisie},
        {QStringLiteral("InitialiseCheminSauvegarde"),
         [&sauvegarde] { sauvegarde.InitialiseCheminSauvegarde(); }},
        {QStringLiteral("InitialiseSauvegarde"), [&sauvegarde] { sauvegarde.InitialiseSauvegarde(); }},
        {QStringLiteral("afficheReglagesSauvegarde"), fenetre.afficheReglagesSauvegarde},
        {QStringLiteral("adresseVierge"), fenetre.adresseVierge},
        {QStringLiteral("CreeRepertoires"), [&t] { CreeRepertoires(t.cheminKalvo()); }},
        {QStringLiteral("desactiveBoutons"), fenetre.desactiveBoutons},
        {QStringLiteral("InitialiseRibDefaut"), fenetre.initialiseRibDefaut},
        {QStringLiteral("OuvreTables"), [&t] { t.OuvreTables(); }},
        // Le bouton de site suit la table des liens, vérifiée avec les autres tables.
        {QStringLiteral("chargeSites"), fenetre.chargeSites},
        {QStringLiteral("OuvreProduits"),
         [&t] {
             // Opens the product table unless it is already open, so this step does not depend on
             // what OuvreTables left open.
             if (!t.TableProduits.isOpen())
                 t.TableProduits.open();
         }},
        // Une purge tuée en cours de route s'achève ici ; n'y parvenir n'empêche pas de démarrer.
        {QStringLiteral("AchevePurgeInterrompue"), [&t] { Fiches::AchevePurgeInterrompue(t); }, true},
        {QStringLiteral("PremiereFiche"), [&t] { t.TableProduits.first(); }},
        {QStringLiteral("initialiseNavigation"), fenetre.initialiseNavigation},
        {QStringLiteral("AjouteChampIdentif"), [&t] { t.AjouteChampIdentif(); }},
        {QStringLiteral("AjouteChampIdentif2"), [&t] { t.AjouteChampIdentif2(); }},
        {QStringLiteral("AjouteChampIdentif3"), [&t] { t.AjouteChampIdentif3(); }},
        {QStringLiteral("ChargePseudo"), fenetre.chargePseudo},
        {QStringLiteral("ChargeDept"), fenetre.chargeDept},
        {QStringLiteral("ChargeMail"), fenetre.chargeMail},
        {QStringLiteral("ChargeLogin"), fenetre.chargeLogin},
        {QStringLiteral("ChargeMdp"), fenetre.chargeMdp},
        {QStringLiteral("ChargeSmtp"), fenetre.chargeSmtp},
        {QStringLiteral("lanceVigilo"), fenetre.lanceVigilo},
    };
}

void Demarre(const std::vector<EtapeDemarrage>& etapes)
{
    for (const EtapeDemarrage& etape : etapes) {
        // A guarded step's failure goes to garde and the loop moves on; an unguarded step's
        // exception leaves the loop, and no later step runs.
        if (etape.gardee)
            garde(etape.action);
        else
            etape.action();
    }
}

void CreeRepertoires(const QString& cheminKalvo)
{
    // Each folder is created one level deep with mkdir, so cheminKalvo itself must already exist;
    // a folder that already exists is left as it is.
    for (const char* nom : {"tables", "courriers", "scans", "sauvetables"}) {
        const QString chemin = cheminKalvo + QLatin1Char('/') + QLatin1String(nom);
        // The message is the full path with native separators; folders created earlier in the loop
        // stay on disk.
        if (!QDir(chemin).exists() && !QDir().mkdir(chemin))
            throw EngineError(QDir::toNativeSeparators(chemin));
    }
}

void FermetureDiscrete(Catalogue::CatalogueTables& t, const QString& cheminKalvo,
                       const QString& dossierSauvetables)
{
    // The two side files are removed by relative name, so they are looked for in the process's
    // current directory, not under cheminKalvo.
    garde([&] {
        t.tableliste.close();
        if (t.tableliste.exists())
            t.tableliste.deleteTable();
        QFile::remove(QStringLiteral("tableliste.xg5"));
        QFile::remove(QStringLiteral("tableliste.yg5"));
    });
    // The current product record is rewritten with edit() then post() before the tables close, and
    // TableProduits2 is emptied only after it is closed.
    garde([&] {
        // Sur une table vide, edit() commencerait une insertion : pas de fiche blanche.
        if (t.TableProduits.isOpen() && !t.TableProduits.isEmpty()) {
            t.TableProduits.edit();
            t.TableProduits.post();
        }
        t.TableProduits.close();
        t.TableProduits2.close();
        t.TableArchives.close();
        t.TableProduits2.emptyTable();
    });
    garde([&] {
        // A throw from one close in this block skips the closes after it, but not the next block.
        for (Table* table : {&t.TableVisuelsTemp, &t.TableComptes, &t.TableRembours3, &t.Memoire,
                             &t.TableComptesOcas, &t.TablePhrase1, &t.TablePhrase2, &t.TableVisuels,
                             &t.TableVisuels3, &t.TableVisuels2, &t.Tableliens})
            table->close();
    });
    // The copy of memoire.db first goes to a .nouveau file. On an EngineError that partial file is
    // deleted and the error rethrown to garde, so the previous copy is left untouched.
    garde([&] {
        // La copie précédente n'est remplacée qu'une fois la nouvelle complète.
        const QString cible = dossierSauvetables + QStringLiteral("/memoire.db");
        const QString nouvelle = cible + QStringLiteral(".nouveau");
        QDir().mkpath(dossierSauvetables);
        QFile::remove(nouvelle);
        try {
            sqlitesupport::copieTable(cheminKalvo + QStringLiteral("/tables/memoire.db"), nouvelle);
        } catch (const EngineError&) {
            QFile::remove(nouvelle);
            throw;
        }
        // Reached only after a complete copy: the old copy is deleted, then the new file takes its
        // name.
        QFile::remove(cible);
        QFile::rename(nouvelle, cible);
    });
}
