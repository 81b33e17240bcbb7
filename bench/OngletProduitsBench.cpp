// Onglet « Produits » sur 50 000 fiches dont 5 000 avec visuel, fenêtre principale montrée :
// changer d'ordre, chercher, choisir une fiche dans la liste, chaque fois jusqu'à la liste
// et la fiche repeintes.
#include "AjoutEnregistrement.h"
#include "DossierInstalle.h"
#include "bench/FichesExemple.h"
#include "main/app/TForm1.h"
#include "main/shell/CatalogueTables.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Petite image PNG de la taille du cadre du visuel, différente selon `graine`.
QByteArray visuelPng(int graine)
{
    QImage image(180, 200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient degrade(0, 0, 180, 200);
    degrade.setColorAt(0, QColor::fromHsv((graine * 37) % 360, 200, 230));
    degrade.setColorAt(1, Qt::white);
    p.fillRect(image.rect(), degrade);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Visuel %1").arg(graine));
    p.end();
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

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
class Installation
{
public:
    Installation()
        : m_precedent(QDir::currentPath())
    {
        disposeDossierInstalle(m_dossier.path());
        QDir().mkpath(m_dossier.path() + QStringLiteral("/tables"));
        QDir::setCurrent(m_dossier.path());
        creeProduits(m_dossier.path() + QStringLiteral("/tables/produits"), kFiches);
        {
            Catalogue::CatalogueTables tables(m_dossier.path());
            tables.OuvreTables();
            Table& visuels = tables.TableVisuels;
            QList<QByteArray> images;
            for (int k = 0; k < 10; ++k)
                images << visuelPng(k);
            Table::Transaction transaction(visuels);
            for (int i = 0; i < kFiches; i += 10) {
                ajouteEnregistrement(
                    visuels, {{Champs::NomProduit, nomFiche(i)},
                              {Champs::NumProduit, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))},
                              {Champs::VisuelProduit, images[(i / 10) % images.size()]}});
            }
            transaction.commit();
        }
        f = std::make_unique<TForm1>();
        f->show();
        QCoreApplication::processEvents();
        auto* onglets = f->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        onglets->setCurrentWidget(f->findChild<QWidget*>(QStringLiteral("TabSheet2")));
        QCoreApplication::processEvents();
        vue = f->findChild<QListView*>(QStringLiteral("DBLookupListBox2"));
        vue->viewport()->installEventFilter(&peintures);
    }
    ~Installation()
    {
        f.reset();
        QDir::setCurrent(m_precedent);
    }
    Q_DISABLE_COPY_MOVE(Installation)

    template <typename T> T* controle(const char* nom) const { return f->findChild<T*>(QLatin1String(nom)); }
    int lignes() const { return vue->model()->rowCount(); }

    // Clic sur le bouton rond, du côté de sa pastille.
    void cliqueOrdre(QRadioButton* bouton) const
    {
        QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(6, bouton->height() / 2));
        QCoreApplication::processEvents();
    }

private:
    QTemporaryDir m_dossier;
    QString m_precedent;

public:
    std::unique_ptr<TForm1> f;
    QListView* vue = nullptr;
    CompteurPeintures peintures;
};

Installation* g_installation = nullptr;

// Faite une fois, défaite avec l'application (les fenêtres avant elle).
Installation& installation()
{
    if (!g_installation) {
        g_installation = new Installation;
        qAddPostRoutine([] {
            delete g_installation;
            g_installation = nullptr;
        });
    }
    return *g_installation;
}

bool pret(benchmark::State& state, const Installation& inst)
{
    if (!inst.f->demarre() || !inst.vue || !inst.vue->isVisible() || inst.lignes() != kFiches) {
        state.SkipWithError("onglet Produits non prêt");
        return false;
    }
    return true;
}

void OngletProduitsChangerOrdre(benchmark::State& state)
{
    Installation& inst = installation();
    if (!pret(state, inst))
        return;
    QRadioButton* const ordres[] = {
        inst.controle<QRadioButton>("RadioButton4"), inst.controle<QRadioButton>("RadioButton6"),
        inst.controle<QRadioButton>("RadioButton12"), inst.controle<QRadioButton>("RadioButton5")};
    const int peintures = inst.peintures.n;
    int i = 0;
    bool coches = true;
    for (auto _ : state) {
        QRadioButton* bouton = ordres[i++ % 4];
        inst.cliqueOrdre(bouton);
        coches = coches && bouton->isChecked();
    }
    if (!coches || inst.lignes() != kFiches)
        state.SkipWithError("un ordre n'a pas été appliqué");
    state.counters["peintures"] =
        benchmark::Counter(inst.peintures.n - peintures, benchmark::Counter::kAvgIterations);
}
BENCHMARK(OngletProduitsChangerOrdre)->Unit(benchmark::kMillisecond);

void OngletProduitsRechercher(benchmark::State& state)
{
    Installation& inst = installation();
    if (!pret(state, inst))
        return;
    auto* boite = inst.controle<QLineEdit>("Edit4");
    const QString textes[] = {QStringLiteral("caf"), QStringLiteral("fra"), QStringLiteral("cho"),
                              QStringLiteral("ess")};
    const int peintures = inst.peintures.n;
    qint64 trouvees = 0;
    int i = 0;
    for (auto _ : state) {
        boite->setText(textes[i++ % 4]);
        QTest::keyClick(boite, Qt::Key_Return);
        QCoreApplication::processEvents();
        trouvees += inst.lignes();
    }
    if (trouvees == 0)
        state.SkipWithError("aucune fiche trouvée");
    state.counters["fiches"] = benchmark::Counter(double(trouvees), benchmark::Counter::kAvgIterations);
    state.counters["peintures"] =
        benchmark::Counter(inst.peintures.n - peintures, benchmark::Counter::kAvgIterations);
    // Retour à la liste de toutes les fiches.
    inst.cliqueOrdre(inst.controle<QRadioButton>("RadioButton4"));
    inst.cliqueOrdre(inst.controle<QRadioButton>("RadioButton5"));
}
BENCHMARK(OngletProduitsRechercher)->Unit(benchmark::kMillisecond);

void OngletProduitsChoisirFiche(benchmark::State& state)
{
    Installation& inst = installation();
    if (!pret(state, inst))
        return;
    QListView* vue = inst.vue;
    const int colonne = vue->modelColumn();
    // Au milieu de la liste alphabétique, comme après un défilement.
    vue->scrollTo(vue->model()->index(kFiches / 2, colonne), QAbstractItemView::PositionAtTop);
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
    int avecVisuel = 0;
    int fausses = 0;
    for (auto _ : state) {
        const QModelIndex index = vue->model()->index(premiere + i++ % visibles, colonne);
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(index).center());
        QCoreApplication::processEvents();
        avecVisuel += visuel->pixmap().isNull() ? 0 : 1;
        fausses += fiches.text(QStringLiteral("NomProduit")) == index.data().toString() ? 0 : 1;
    }
    if (fausses > 0)
        state.SkipWithError("la fiche courante ne suit pas la ligne cliquée");
    state.counters["avec_visuel"] = benchmark::Counter(avecVisuel, benchmark::Counter::kAvgIterations);
    state.counters["peintures"] =
        benchmark::Counter(inst.peintures.n - peintures, benchmark::Counter::kAvgIterations);
}
BENCHMARK(OngletProduitsChoisirFiche)->Unit(benchmark::kMillisecond);

} // namespace
