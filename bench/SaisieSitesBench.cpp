// « Saisie fiche » sur une offre sélectionnée du site A, puis du site B, onglet « Web » montré sur
// 200 000 fiches avec un visuel chacune : copie de la sélection, contrôles, recherche des
// remboursements et de la fiche de même nom, lecture de l'offre, fiche écrite avec son code-barre,
// et pour le site A sa photo téléchargée d'un serveur local et rangée comme visuel ; pour le site
// B, son numéro PV vérifié libre dans les fiches, les archives et les remboursements. Plancher :
// ce que la saisie ne peut éviter, une copie de la sélection par le moteur, pour le site A la photo
// demandée au même serveur par Qt nu, et la même fiche insérée par SQLite nu.
#include "bench/Durees.h"
#include "bench/FenetreEnService.h"
#include "main/capture/ChargeurModule.h"
#include "main/capture/Navigateur.h"
#include "main/capture/OngletWeb.h"
#include "main/capture/SaisieFicheWeb.h"
#include "support/AttenteBoucle.h"
#include "support/ServeurHttpTest.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

constexpr int kAttente = 20000;

QByteArray photo()
{
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPG", 85);
    return octets;
}

// Les offres de la page ; la mesure récrit le nom du produit à chaque tour.
const char* const kOffreA =
    "Satisfait ou remboursé\nProduit mesuré\nUne crème légère pour le visage.\ncode-barre 3245678901236\n"
    "code-barre 3245678901243\nEnvoyez le tout avec 2 preuves d'achat avant le 30/06/2027\n"
    "Crème Hydra - Service Consommateurs - BP 40021 - 59650 Villeneuve d'Ascq\n"
    "Produit non porteur de l'offre : ticket de caisse entouré\nRemboursement par virement.\n"
    "Enseigne(s) porteuse(s) de l'offre: Carrefour, Leclerc\nVoir la photo\nRéf. 20123";
const char* const kOffreB = "Produit mesuré (valable jusqu'au 31/12/2026).\nSatisfait ou remboursé\n"
                            "Code-Barres : 3245678901236\nAdresse  : ODR GEL DOUCHE CEDEX 2020\n"
                            "13102 ROUSSET CEDEX\nPreuve d'achat spécifique indispensable\n"
                            "Timbre remboursé sur demande\n"
                            "Modalités de l'offre :   ticket de caisse, code-barres découpé, RIB.\n"
                            "Prix : 2,99€ \nFin de l'offre";

// Le serveur des sites, en place avant la fenêtre, qui lit ses adresses au lancement.
struct SitesLocaux
{
    SitesLocaux()
    {
        const QByteArray html = "text/html; charset=utf-8";
        serveurA.sert(QStringLiteral("/sitea/offres.html"),
                      QByteArray("<html><body><h1>Offres</h1><div id=\"o\" style=\"white-space:pre\">") +
                          kOffreA + "</div></body></html>",
                      html);
        serveurA.sert(QStringLiteral("/sitea/Photo/Photo123.jpg"), photo(), "image/jpeg");
        serveurB.sert(QStringLiteral("/siteb/offres.html"),
                      QByteArray("<html><body><h1>Offres</h1><div id=\"o\" style=\"white-space:pre\">") +
                          kOffreB + "</div></body></html>",
                      html);
        Capture::remplaceDossierModules(QStringLiteral(KALVO_DOSSIER_MODULES));
    }
    // Deux hôtes : l'adresse du site A ne doit pas porter l'hôte du site B.
    ServeurHttpTest serveurA;
    ServeurHttpTest serveurB;
};

class Installation : public SitesLocaux, public FenetreEnService
{
public:
    explicit Installation(int taille)
        : FenetreEnService(taille, "TabSheet1", [this](const QString& dossier) { ecritReglages(dossier); })
    {
        if (!::attendQue([&] { return navigateur() != nullptr; }, kAttente))
            throw std::runtime_error("navigateur absent");
        // La page blanche du lancement chargée d'abord : sa fin ne compte pas pour une autre.
        ::attendQue([&] { return vue()->page()->url() == QUrl(QStringLiteral("about:blank")); }, kAttente);
        QCoreApplication::processEvents();
    }

    Navigateur* navigateur() const { return f->ongletWeb()->WebBrowser1(); }
    QWebEngineView* vue() const { return qobject_cast<QWebEngineView*>(navigateur()->vue()); }

    bool ouvre(const ServeurHttpTest& serveur, const QString& chemin)
    {
        bool complet = false;
        const auto connexion =
            QObject::connect(navigateur(), &Navigateur::DocumentComplete, [&complet] { complet = true; });
        controle<QLineEdit>("Edit1")->setText(serveur.url(chemin).toString());
        f->ongletWeb()->Edit1KeyPress();
        const bool fait = ::attendQue([&] { return complet; }, kAttente);
        QObject::disconnect(connexion);
        QCoreApplication::processEvents();
        return fait;
    }

    // Le nom du produit de l'offre récrit, puis l'offre sélectionnée, comme à la souris.
    bool selectionne(const QString& ancien, const QString& nom)
    {
        bool fait = false;
        vue()->page()->runJavaScript(
            QStringLiteral(
                "var o=document.getElementById('o');o.textContent=o.textContent.replace('%1','%2');"
                "var r=document.createRange();r.selectNodeContents(o);var s=window.getSelection();"
                "s.removeAllRanges();s.addRange(r);s.toString().length")
                .arg(ancien, nom),
            [&fait](const QVariant& v) { fait = v.toInt() > 0; });
        return ::attendQue([&] { return fait; }, kAttente);
    }

private:
    // Le serveur maison est une adresse fermée de la boucle locale : rien ne sort de la machine.
    void ecritReglages(const QString& dossier) const
    {
        QFile ini(dossier + QStringLiteral("/params/Kalvo.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            throw std::runtime_error("Kalvo.ini");
        ini.write(QStringLiteral("[siteA]\naddress=%1/sitea\nword=%2/sitea\nhost=%2\n"
                                 "[siteB]\naddress=%3/siteb\nword=%4/siteb\nhost=%4\n"
                                 "[home]\naddress=http://127.0.0.1:9/maison/\n")
                      .arg(serveurA.racine(), serveurA.url(QStringLiteral("/")).authority(),
                           serveurB.racine(), serveurB.url(QStringLiteral("/")).authority())
                      .toUtf8());
    }
};

// La photo demandée au serveur local par un gestionnaire de Qt nu, sans la lire comme image.
qsizetype telechargeBrut(QNetworkAccessManager& reseau, const QUrl& adresse)
{
    QNetworkReply* reponse = reseau.get(QNetworkRequest(adresse));
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    if (!reponse->isFinished())
        boucle.exec();
    const qsizetype taille = reponse->readAll().size();
    reponse->deleteLater();
    return taille;
}

void insereBrut(Installation& inst, const QString& nom)
{
    inst.brut->lit(
        QStringLiteral("INSERT INTO donnees (NomProduit, TyOffre, Cree, Preuve, Offre1, Piece1, Piece2, "
                       "Piece3, Piece4, DateLimite, Timbre, Rayon, PrixEuro, Adresse1, Adresse2, "
                       "Adresse3, Adresse4, Gencod1, Gencod2, GencodDefaut, Remarques, Enseigne, "
                       "Interet, NumProduit) VALUES (?1, 'SOR', 'Fiche créé le : 15/12/2026', ?2, "
                       "'Satisfait ou remboursé', '- RIB', '- ticket de caisse', '- code-barre', "
                       "'- preuves', '2027-06-30', 'Timbre remboursé sur demande', 'rayon', 0, "
                       "'Crème Hydra ', ' Service Consommateurs ', ' BP 40021 ', "
                       "' 59650 Villeneuve d''Ascq', '3245678901236', '3245678901243', "
                       "'3 245 678 901 236', ?3, 'Carrefour, Leclerc', 10, '20123')"),
        {nom, QStringLiteral("Produit non porteur de l'offre : ticket de caisse entouré"),
         QStringLiteral("Une crème légère pour le visage.\nRemboursement par virement.\nRéf. 20123")});
}

void mesure(benchmark::State& state, bool siteA, const char* prefixe)
{
    // Une fenêtre par mesure, défaite avant l'application : le moteur veut ses pages fermées avant lui.
    Installation inst(int(state.range(0)));
    if (!inst.ouvre(siteA ? inst.serveurA : inst.serveurB,
                    siteA ? QStringLiteral("/sitea/offres.html") : QStringLiteral("/siteb/offres.html"))) {
        state.SkipWithError("page non chargée");
        return;
    }
    auto* BoutonFiche = inst.controle<QPushButton>("BoutonFiche");
    Table& produits = inst.f->tables().TableProduits;
    static int n = 0;
    QString ancien = QStringLiteral("Produit mesuré");
    QString nom;
    int enregistrees = 0;
    int attendues = 0;
    QNetworkAccessManager reseau;
    const QUrl photo = inst.serveurA.url(QStringLiteral("/sitea/Photo/Photo123.jpg"));
    alterne(
        state,
        [&] {
            nom = QStringLiteral("%1 %2").arg(QLatin1String(prefixe)).arg(++n);
            if (!inst.selectionne(ancien, nom))
                state.SkipWithError("sélection impossible");
            ancien = nom;
        },
        [&] {
            BoutonFiche->click();
            QCoreApplication::processEvents();
        },
        [&] {
            inst.navigateur()->CopieSelection();
            if (siteA)
                benchmark::DoNotOptimize(telechargeBrut(reseau, photo));
            insereBrut(inst, QStringLiteral("Plancher ") + nom);
        });
    // Chaque saisie a bien écrit sa fiche.
    for (int i = n - int(state.iterations()) + 1; i <= n; ++i, ++attendues)
        if (produits.locate(QStringLiteral("NomProduit"),
                            QStringLiteral("%1 %2").arg(QLatin1String(prefixe)).arg(i)))
            ++enregistrees;
    if (enregistrees != attendues)
        state.SkipWithError("une saisie n'a pas écrit sa fiche");
    state.counters["visuels"] =
        inst.brut->lit(QStringLiteral("SELECT 1 FROM visuels.donnees WHERE NomProduit LIKE ?1"),
                       {QVariant(QLatin1String(prefixe) + QStringLiteral("%"))});
}

void SaisieSiteAAvecPhoto(benchmark::State& state)
{
    mesure(state, true, "Offre A mesurée");
}
BENCHMARK(SaisieSiteAAvecPhoto)
    ->Arg(kGrandesFiches)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

void SaisieSiteB(benchmark::State& state)
{
    mesure(state, false, "Offre B mesurée");
}
BENCHMARK(SaisieSiteB)->Arg(kGrandesFiches)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
