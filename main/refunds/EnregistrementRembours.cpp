/*
 * Records a refund request for the current product card and account. demandeCourante reads the
 * card and account into a Demande. demandeConnue looks up its name in rembours3. remplaceDemande
 * or ajouteDemande then write one rembours3 row and one memoire trace through ecritDemande. The
 * helpers lis and ecrit pass each field access through garde, so one unreadable or unwritable
 * field leaves an empty value instead of stopping the whole record. poste cancels a row that will
 * not post before rethrowing.
 */
#include "main/refunds/EnregistrementRembours.h"

#include "common/Garde.h"
#include "main/refunds/NomRembours.h"
#include "main/shell/CatalogueTables.h"

#include <QLocale>

namespace Remboursements {

namespace {

QString lis(const Table& table, const char* champ)
{
    QString valeur;
    // When garde's call fails, the value stays empty.
    garde([&] { valeur = table.text(QLatin1String(champ)); });
    return valeur;
}

// Un champ qui ne prend pas sa valeur reste vide ; les autres sont écrits quand même.
void ecrit(Table& table, const char* champ, const QVariant& valeur)
{
    // A refused value is cleared so the field does not keep what it held before; clearing failures
    // are ignored too.
    if (!garde([&] { table.setValue(QLatin1String(champ), valeur); }))
        garde([&] { table.clearValue(QLatin1String(champ)); });
}

void ouvre(Table& table)
{
    // Opened only when closed, so calling it on an open table does nothing.
    if (!table.isOpen())
        table.open();
}

// Une ligne qui ne s'écrit pas est abandonnée : elle ne doit pas partir au déplacement suivant.
void poste(Table& table)
{
    try {
        table.post();
    } catch (...) {
        // Cancelling is guarded so that a failing cancel cannot hide the original post error,
        // which is rethrown.
        garde([&] { table.cancel(); });
        throw;
    }
}

void ecritDemande(Catalogue::CatalogueTables& tables, const Demande& demande)
{
    Table& rembours = tables.TableRembours3;
    rembours.append();
    ecrit(rembours, "NomRembours", ComposeNomRembours(demande.nomProduit, demande.initiales));
    ecrit(rembours, "NomProduit", demande.nomProduit);
    ecrit(rembours, "TyOffre", demande.tyOffre);
    ecrit(rembours, "NumProduit", demande.numProduit);
    ecrit(rembours, "DateEnvoi", demande.dateEnvoi);
    bool nombre = false;
    // Parsed with the French locale after trimming, so " 12,50 " gives 12.5; anything unparsable
    // is stored as 0.0.
    const double montant = QLocale(QLocale::French).toDouble(demande.montantPrevu.trimmed(), &nombre);
    ecrit(rembours, "MontantPrevu", nombre ? montant : 0.0);
    ecrit(rembours, "Nom", demande.nom);
    ecrit(rembours, "Initiales", demande.initiales);
    ecrit(rembours, "NomFichierRTF", demande.fichierLettre);
    // rembours3 is posted before the memoire row is even appended.
    poste(rembours);
    Table& memoire = tables.Memoire;
    memoire.append();
    ecrit(memoire, "NomProduit", demande.nomProduit);
    ecrit(memoire, "NumProduit", demande.numProduit);
    ecrit(memoire, "DateEnvoi", demande.dateEnvoi);
    ecrit(memoire, "Nom", demande.nom);
    poste(memoire);
}

} // namespace

Demande demandeCourante(Catalogue::CatalogueTables& tables, const QString& montantPrevu,
                        const QString& fichierLettre, const QDate& jour)
{
    const Table& fiche = tables.TableProduits;
    const Table& compte = tables.TableComptes;
    Demande demande;
    demande.nomProduit = lis(fiche, "NomProduit");
    demande.numProduit = lis(fiche, "NumProduit");
    // An empty card number becomes "0", so the trace later searched by NumProduit has a value.
    if (demande.numProduit.isEmpty())
        demande.numProduit = QStringLiteral("0");
    demande.tyOffre = lis(fiche, "TyOffre");
    demande.nom = lis(compte, "Nom");
    demande.initiales = lis(compte, "Initiales");
    demande.dateEnvoi = jour;
    demande.montantPrevu = montantPrevu;
    demande.fichierLettre = fichierLettre;
    return demande;
}

bool demandeConnue(Catalogue::CatalogueTables& tables, const QString& nomRembours)
{
    ouvre(tables.TableRembours3);
    return tables.TableRembours3.locate(QStringLiteral("NomRembours"), nomRembours,
                                        {.caseInsensitive = true});
}

void remplaceDemande(Catalogue::CatalogueTables& tables, const Demande& demande)
{
    // Removes whichever rembours3 row is current, so the matching request must already be current,
    // as demandeConnue leaves it after a successful locate.
    tables.TableRembours3.remove();
    // Removing the old trace is best effort: a missing trace or a failing removal does not stop
    // the replacement; only the first row with that NumProduit goes.
    garde([&] {
        ouvre(tables.Memoire);
        if (tables.Memoire.locate(QStringLiteral("NumProduit"), demande.numProduit))
            tables.Memoire.remove();
    });
    // Opened again outside the guard so that a failure here throws instead of being swallowed.
    ouvre(tables.Memoire);
    ecritDemande(tables, demande);
}

void ajouteDemande(Catalogue::CatalogueTables& tables, Demande demande)
{
    Table& fiche = tables.TableProduits;
    // A card without a type is set to "SOR" and then read back, so the request carries what the
    // card actually holds.
    if (demande.tyOffre.isEmpty()) {
        garde([&] {
            if (fiche.state() == Table::State::Browse)
                fiche.edit();
            fiche.setValue(QStringLiteral("TyOffre"), QStringLiteral("SOR"));
        });
        demande.tyOffre = lis(fiche, "TyOffre");
    }
    int reste = 0;
    garde([&] {
        // A null Reste leaves 0; otherwise one is taken off without going below zero: 3 gives 2, 0
        // gives 0.
        const QVariant valeur = fiche.value(QStringLiteral("Reste"));
        if (!valeur.isNull())
            reste = std::max(valeur.toInt() - 1, 0);
    });
    ouvre(tables.TableRembours3);
    ouvre(tables.Memoire);
    // The request rows are written before the card is touched, so a failed write leaves Reste
    // unchanged.
    ecritDemande(tables, demande);
    if (fiche.state() == Table::State::Browse)
        fiche.edit();
    fiche.setValue(QStringLiteral("Reste"), reste);
    fiche.post();
}

} // namespace Remboursements
