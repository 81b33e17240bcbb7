// Onglet « Produits » sur 50 000 et 200 000 fiches, un visuel pour chaque fiche, fenêtre
// principale montrée : changer d'ordre, chercher, choisir une fiche dans la liste, chaque fois
// jusqu'à la liste et la fiche repeintes. Plancher de chaque geste : SQLite nu sur les mêmes
// fichiers, une requête (et pour la fiche choisie, son visuel lu par sa clé et décodé).
#include "DossierInstalle.h"
#include "bench/Durees.h"
#include "bench/FenetreEnService.h"
#include "bench/FichesExemple.h"
#include "bench/SqliteBrut.h"
#include "main/app/TForm1.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Compte les peintures d'un widget : la preuve que la vue a bien été repeinte.
class CompteurPeintures : public QObject
{
public:
    using QObject::QObject;
    int n = 0;

protected:
    bool eventFilter(QObject* objet, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++n;
        return QObject::eventFilter(objet, event);
    }
};

// Dossier d'application en service et fenêtre principale sur l'onglet des fiches.
class Installation : public FenetreEnService
{
public:
    explicit Installation(int taille)
        : FenetreEnService(taille, "TabSheet2")
    {
        vue = f->findChild<QListView*>(QStringLiteral("DBLookupListBox2"));
        vue->viewport()->installEventFilter(&peintures);
    }

    int lignes() const { return vue->model()->rowCount(); }

    // Clic sur le bouton rond, du côté de sa pastille.
    void cliqueOrdre(QRadioButton* bouton) const
    {
        QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(6, bouton->height() / 2));
        QCoreApplication::processEvents();
    }

    QListView* vue = nullptr;
    CompteurPeintures peintures;
};

bool pret(benchmark::State& state, const Installation& inst)
{
    if (!inst.f->demarre() || !inst.vue || !inst.vue->isVisible() || inst.lignes() != inst.nombre) {
        state.SkipWithError("onglet Produits non prêt");
        return false;
    }
    return true;
}

// Plancher : les numéros de ligne dans l'ordre choisi.
void OngletProduitsChangerOrdre(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    QRadioButton* const ordres[] = {
        inst.controle<QRadioButton>("RadioButton4"), inst.controle<QRadioButton>("RadioButton6"),
        inst.controle<QRadioButton>("RadioButton12"), inst.controle<QRadioButton>("RadioButton5")};
    const QString champs[] = {QStringLiteral("NumOrdre"), QStringLiteral("DateLimite"),
                              QStringLiteral("Interet"), QStringLiteral("NomProduit")};
    const int peintures = inst.peintures.n;
    int i = 0;
    int p = 0;
    bool coches = true;
    alterne(
        state,
        [&] {
            QRadioButton* bouton = ordres[i++ % 4];
            inst.cliqueOrdre(bouton);
            coches = coches && bouton->isChecked();
        },
        [&] {
            inst.brut->lit(QStringLiteral("SELECT rowid FROM donnees ORDER BY %1").arg(champs[p++ % 4]));
        });
    if (!coches || inst.lignes() != inst.nombre)
        state.SkipWithError("un ordre n'a pas été appliqué");
    state.counters["peintures"] =
        benchmark::Counter(inst.peintures.n - peintures, benchmark::Counter::kAvgIterations);
}
BENCHMARK(OngletProduitsChangerOrdre)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Plancher : LIKE de SQLite, les fiches trouvées dans l'ordre des noms.
void OngletProduitsRechercher(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    auto* boite = inst.controle<QLineEdit>("Edit4");
    const QString textes[] = {QStringLiteral("caf"), QStringLiteral("fra"), QStringLiteral("cho"),
                              QStringLiteral("ess")};
    const int peintures = inst.peintures.n;
    qint64 trouvees = 0;
    qint64 trouveesPlancher = 0;
    int i = 0;
    int p = 0;
    alterne(
        state,
        [&] {
            boite->setText(textes[i++ % 4]);
            QTest::keyClick(boite, Qt::Key_Return);
            QCoreApplication::processEvents();
            trouvees += inst.lignes();
        },
        [&] {
            trouveesPlancher += inst.brut->lit(
                QStringLiteral("SELECT rowid FROM donnees WHERE NomProduit LIKE ?1 ORDER BY NomProduit"),
                {QString(QStringLiteral("%") + textes[p++ % 4] + QStringLiteral("%"))});
        });
    if (trouvees == 0 || trouvees != trouveesPlancher)
        state.SkipWithError("la recherche et son plancher ne trouvent pas les mêmes fiches");
    state.counters["fiches"] = benchmark::Counter(double(trouvees), benchmark::Counter::kAvgIterations);
    state.counters["peintures"] =
        benchmark::Counter(inst.peintures.n - peintures, benchmark::Counter::kAvgIterations);
    // Retour à la liste de toutes les fiches.
    inst.cliqueOrdre(inst.controle<QRadioButton>("RadioButton4"));
    inst.cliqueOrdre(inst.controle<QRadioButton>("RadioButton5"));
}
BENCHMARK(OngletProduitsRechercher)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Plancher : la fiche lue par son nom, son visuel par sa clé, l'image décodée.
void OngletProduitsChoisirFiche(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!pret(state, inst))
        return;
    QListView* vue = inst.vue;
    const int colonne = vue->modelColumn();
    // Au milieu de la liste alphabétique, comme après un défilement.
    vue->scrollTo(vue->model()->index(inst.nombre / 2, colonne), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const int premiere = vue->indexAt(QPoint(2, 2)).row();
    const int visibles = vue->viewport()->height() / vue->sizeHintForRow(premiere) - 1;
    if (premiere < 0 || visibles < 2) {
        state.SkipWithError("liste sans lignes visibles");
        return;
    }
    auto* visuel = inst.controle<QLabel>("Image7");
    Table& fiches = inst.f->tables().TableProduits;
    const int peintures = inst.peintures.n;
    int i = 0;
    int p = 0;
    int avecVisuel = 0;
    int visuelsPlancher = 0;
    int fausses = 0;
    alterne(
        state,
        [&] {
            const QModelIndex index = vue->model()->index(premiere + i++ % visibles, colonne);
            QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(index).center());
            QCoreApplication::processEvents();
            avecVisuel += visuel->pixmap().isNull() ? 0 : 1;
            fausses += fiches.text(QStringLiteral("NomProduit")) == index.data().toString() ? 0 : 1;
        },
        [&] {
            const QString nom = vue->model()->index(premiere + p++ % visibles, colonne).data().toString();
            const QByteArray num = inst.brut->octets(
                QStringLiteral("SELECT NumProduit FROM donnees WHERE NomProduit = ?1"), {nom});
            // Les visuels du modèle sont ajoutés dans l'ordre des numéros : rowid = numéro + 1.
            const QByteArray octets = inst.brut->octets(
                QStringLiteral("SELECT VisuelProduit FROM visuels.donnees WHERE rowid = ?1"),
                {num.toInt() + 1});
            QPixmap image;
            visuelsPlancher += image.loadFromData(octets) ? 1 : 0;
        });
    if (fausses > 0)
        state.SkipWithError("la fiche courante ne suit pas la ligne cliquée");
    else if (visuelsPlancher != int(state.iterations()))
        state.SkipWithError("le plancher n'a pas lu chaque visuel");
    state.counters["avec_visuel"] = benchmark::Counter(avecVisuel, benchmark::Counter::kAvgIterations);
    state.counters["peintures"] =
        benchmark::Counter(inst.peintures.n - peintures, benchmark::Counter::kAvgIterations);
}
BENCHMARK(OngletProduitsChoisirFiche)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
