// Onglet « Rembours. » sur 20 000 demandes, fenêtre principale montrée : filtrer par trois
// critères jusqu'à la grille redessinée et aux deux totaux refaits ; changer d'ordre jusqu'à la
// grille redessinée. Plancher : SQLite nu sur le même fichier (les lignes d'une page de grille
// et les deux sommes, ou une page dans l'ordre choisi).
#include "bench/Durees.h"
#include "bench/FenetreEnService.h"
#include "main/capture/ChargeurModule.h"
#include "main/shell/TableSchemas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// Row count of the reimbursement table, also passed as the benchmark argument that picks the
// installation size.
constexpr int kDemandes = 20000;
// The filter benchmark pairs kComptes[p % 3] in its floor query with combo index i % 3, so both
// stay on the same account only if the combo lists the accounts in this order.
const QStringList kComptes = {QStringLiteral("Dupont"), QStringLiteral("L'Hermite, Jean"),
                              QStringLiteral("Martin")};
// Rows take their type from (i / 3) % 3 and their account from i % 3, so rows 0 to 8 cover all
// nine type and account pairs, and each filter finds about 2 222 rows.
const QStringList kTypes = {QStringLiteral("ODR"), QStringLiteral("SOR"), QStringLiteral("PAR")};

// Fill callback given to FenetreEnService. It builds a modules folder holding only the chart
// module, then the accounts table, then the reimbursement table.
void remplisRembours(const QString& dossier)
{
    // Le graphique des totaux fait partie de ce que l'on attend : son module est chargé, seul (le
    // navigateur, que la mesure n'attend pas, reste absent).
    const QString modules = dossier + QStringLiteral("/modules");
    QDir().mkpath(modules);
    const QFileInfo graphique(QStringLiteral(KALVO_MODULE_GRAPHIQUE));
    // The link result is not checked. If it fails, the folder stays empty and the chart module is
    // not found there.
    QFile::link(graphique.filePath(), modules + QLatin1Char('/') + graphique.fileName());
    Capture::remplaceDossierModules(modules);
    Table comptes(dossier + QStringLiteral("/tables/comptes"));
    const TableSchema schemaComptes = TableSchemas::comptes();
    comptes.createTable(schemaComptes.fields, schemaComptes.indexes);
    comptes.open();
    for (const QString& nom : kComptes) {
        comptes.append();
        comptes.setValue(QStringLiteral("Nom"), nom);
        comptes.post();
    }
    Table rembours(dossier + QStringLiteral("/tables/rembours3"));
    const TableSchema schema = TableSchemas::rembours3();
    rembours.createTable(schema.fields, schema.indexes);
    rembours.open();
    // All 20 000 appends go through this transaction and are written together by commit() at the
    // end.
    Table::Transaction transaction(rembours);
    const QDate debut(2023, 1, 1);
    for (int i = 0; i < kDemandes; ++i) {
        rembours.append();
        // The zero padding keeps text order equal to number order, for example "Produit 00042 de
        // la gamme".
        const QString produit = QStringLiteral("Produit %1 de la gamme").arg(i, 5, 10, QLatin1Char('0'));
        rembours.setValue(QStringLiteral("NomRembours"), produit + QStringLiteral(" R%1").arg(i % 3));
        rembours.setValue(QStringLiteral("NomProduit"), produit);
        rembours.setValue(QStringLiteral("Nom"), kComptes[i % 3]);
        rembours.setValue(QStringLiteral("TyOffre"), kTypes[(i / 3) % 3]);
        rembours.setValue(QStringLiteral("DateEnvoi"), debut.addDays(i % 500));
        // The amounts run from 0.00 to 99.99. For i = 1, 7919 % 10000 / 100 gives 79.19. The
        // largest product, 19999 × 104729 (about 2.094e9), stays below INT_MAX.
        rembours.setValue(QStringLiteral("MontantPrevu"), double((i * 7919) % 10000) / 100);
        // One row in four has no reimbursement date or real amount. SQLite's sum() skips those
        // nulls.
        if (i % 4 != 0) {
            rembours.setValue(QStringLiteral("DateRembours"), debut.addDays(i % 500 + 40));
            rembours.setValue(QStringLiteral("MontantReel"), double((i * 104729) % 10000) / 100);
        }
        rembours.post();
    }
    transaction.commit();
}

class Installation : public FenetreEnService
{
public:
    // Opens tab "TabSheet7" on tables filled by remplisRembours. It also opens a raw SQLite link
    // to the same rembours3.db file for the floor queries.
    explicit Installation(int taille)
        : FenetreEnService(taille, "TabSheet7", remplisRembours)
        , rembours(dossier() + QStringLiteral("/tables/rembours3.db"))
    {
        grille = controle<QTableView>("DBGrid1");
    }
    SqliteBrut rembours;
    QTableView* grille = nullptr;
};

void RemboursFiltrerTroisCriteres(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!inst.f->demarre() || !inst.grille || !inst.grille->isVisible()) {
        state.SkipWithError("onglet Rembours. non prêt");
        return;
    }
    auto* types = inst.controle<QComboBox>("ComboBox1");
    auto* comptes = inst.controle<QComboBox>("DBLookupComboBox4");
    auto* maxi = inst.controle<QLineEdit>("Edit5");
    auto* filtrer = inst.controle<QPushButton>("BitBtn32");
    int i = 0;
    int p = 0;
    bool filtre = true;
    alterne(
        state,
        [&] {
            // The first lambda only sets the criteria; the second applies them; the third runs the
            // floor. i and p advance once per round, so the two see the same criteria.
            types->setCurrentText(kTypes[i % 3]);
            comptes->setCurrentIndex(i % 3);
            inst.controle<QCheckBox>("CheckBoxNom")->setChecked(true);
            // Comma decimal, as typed in the field. For i = 0 this gives "20,5", which matches
            // 20.5 in the floor; the values range from 20,5 to 79,5.
            maxi->setText(QStringLiteral("%1,5").arg(20 + i % 60));
            inst.controle<QCheckBox>("CheckBoxmontant1")->setChecked(true);
            ++i;
        },
        [&] {
            filtrer->click();
            // repaint() paints synchronously, so the redraw happens inside the measured step.
            inst.grille->viewport()->repaint();
            // One round with an empty grid or an empty total field is enough to fail the whole
            // run.
            filtre = filtre && inst.grille->model()->rowCount() > 0 &&
                     !inst.controle<QLineEdit>("DBEdit39")->text().isEmpty();
        },
        [&] {
            const QVariantList v{kTypes[p % 3], kComptes[p % 3], 20.5 + p % 60};
            // LIMIT 40 stands for one page of the grid. The second query gives the two totals.
            inst.rembours.lit(QStringLiteral("SELECT * FROM donnees WHERE TyOffre = ?1 AND Nom = ?2 AND "
                                             "MontantPrevu < ?3 ORDER BY NomRembours LIMIT 40"),
                              v);
            inst.rembours.lit(QStringLiteral("SELECT sum(MontantPrevu), sum(MontantReel) FROM donnees WHERE "
                                             "TyOffre = ?1 AND Nom = ?2 AND MontantPrevu < ?3"),
                              v);
            ++p;
        });
    if (!filtre)
        state.SkipWithError("grille ou totaux vides");
}
BENCHMARK(RemboursFiltrerTroisCriteres)->Arg(kDemandes)->UseManualTime()->Unit(benchmark::kMillisecond);

void RemboursChangerOrdre(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!inst.f->demarre() || !inst.grille || !inst.grille->isVisible()) {
        state.SkipWithError("onglet Rembours. non prêt");
        return;
    }
    // Each button is paired by index with the column in champs. The floor sorts that column in
    // descending order.
    const char* boutons[] = {"RadioButton21", "RadioButton22", "RadioButton25",
                             "RadioButton26", "RadioButton27", "RadioButton28"};
    const char* champs[] = {"NomProduit", "DateEnvoi", "Nom", "MontantPrevu", "DateRembours", "MontantReel"};
    int i = 0;
    int p = 0;
    alterne(
        state,
        [&] {
            QTest::mouseClick(inst.controle<QRadioButton>(boutons[i++ % 6]), Qt::LeftButton);
            inst.grille->viewport()->repaint();
        },
        [&] {
            // A column name cannot be bound as a parameter, so it is placed into the SQL text.
            inst.rembours.lit(QStringLiteral("SELECT * FROM donnees ORDER BY %1 DESC LIMIT 40")
                                  .arg(QLatin1String(champs[p++ % 6])));
        });
}
BENCHMARK(RemboursChangerOrdre)->Arg(kDemandes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
