// Validation d'une fiche capturée (Image2Click), onglet « Web » montré sur 50 000 fiches avec un
// visuel chacune : contrôle du texte, recherche des remboursements et de la fiche de même nom,
// lecture du texte, fiche écrite avec son numéro et l'image de son code-barre, scan de la fiche
// lu d'un fichier local et rangé comme visuel, jusqu'à la fiche enregistrée. Plancher : la même
// fiche insérée par SQLite nu dans le même fichier.
#include "DossierInstalle.h"
#include "bench/Durees.h"
#include "bench/FenetreEnService.h"
#include "bench/FichesExemple.h"
#include "bench/SqliteBrut.h"
#include "main/app/TForm1.h"
#include "main/barcode/CodeBarreEan13.h"
#include "main/capture/OngletWeb.h"
#include "main/capture/SaisieFicheWeb.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kNumero = QStringLiteral("48213");

QString texteFiche()
{
    QFile f(QStringLiteral(KALVO_FICHES_CAPTURE "/01-odr-voir-produit.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Le site des fiches est un dossier local : son scan s'y lit comme il se téléchargerait.
QString adresseSite(const QString& dossier)
{
    return QUrl::fromLocalFile(dossier + QStringLiteral("/site-scans/")).toString();
}

void prepareSite(const QString& dossier)
{
    const QString scans = dossier + QStringLiteral("/site-scans/odr/scans");
    QDir().mkpath(scans);
    QImage scan(600, 800, QImage::Format_RGB32);
    scan.fill(QColor(200, 120, 40));
    scan.save(scans + QStringLiteral("/") + kNumero + QStringLiteral("A.jpg"), "JPG", 85);
    QFile ini(dossier + QStringLiteral("/params/Kalvo.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[siteFiches]\naddress=%1\nword=site-scans\nhost=site-scans\n")
                      .arg(adresseSite(dossier))
                      .toUtf8());
}

class Installation : public FenetreEnService
{
public:
    explicit Installation(int taille)
        : FenetreEnService(taille, "TabSheet1", prepareSite)
        , adresse(adresseSite(dossier()))
        , texte(texteFiche())
    {
    }

    const QString adresse;
    const QString texte;
};

void SaisieFicheValidation(benchmark::State& state)
{
    Installation& inst = installationParTaille<Installation>(int(state.range(0)));
    if (!inst.f->demarre() || inst.texte.isEmpty()) {
        state.SkipWithError("fenêtre ou fiche non prête");
        return;
    }
    auto* Memo1 = inst.controle<QPlainTextEdit>("Memo1");
    auto* Edit15 = inst.controle<QLineEdit>("Edit15");
    auto* Edit1 = inst.controle<QLineEdit>("Edit1");
    SaisieFicheWeb* saisie = inst.f->ongletWeb()->saisie();
    Table& produits = inst.f->tables().TableProduits;
    // Les noms ne reviennent pas d'un passage de la mesure à l'autre.
    static int n = 0;
    static int p = 0;
    const int premier = n + 1;
    int enregistrees = 0;
    QImage dessin = CodeBarre::CodeBarreEan13::NouvelleImage();
    const QByteArray imageGencod = CodeBarre::ImageGencodPour(QStringLiteral("3 245 678 901 234"), dessin);
    alterne(
        state,
        [&] {
            Memo1->setPlainText(inst.texte);
            Edit15->setText(QStringLiteral("Capture mesurée %1").arg(++n));
            Edit1->setText(inst.adresse + QStringLiteral("fiche.html"));
        },
        [&] {
            saisie->Image2Click();
            QCoreApplication::processEvents();
        },
        // Le plancher : la même fiche, code-barre compris, insérée en une requête.
        [&] {
            inst.brut->lit(
                QStringLiteral("INSERT INTO donnees (NomProduit, TyOffre, Cree, Preuve, Offre1, Offre2, "
                               "Piece1, Piece2, Piece3, DateLimite, Timbre, Rayon, PrixIndi, PrixEuro, "
                               "PrixFranc, Adresse1, Adresse2, Adresse3, Gencod1, GencodDefaut, "
                               "Remarques, Enseigne, Interet, ImageGencod) VALUES (?1, 'ODR', ?2, ?3, "
                               "?4, ?5, ?6, ?7, ?8, '2027-01-31', ?9, ?10, ?11, 3.49, '22,89', ?12, "
                               "?13, ?14, ?15, ?16, ?17, ?18, 10, ?19)"),
                {QStringLiteral("Plancher %1").arg(++p), QStringLiteral("Fiche créée le : 02/12/2026"),
                 QStringLiteral("Preuve d'achat spécifique nécessaire"),
                 QStringLiteral(" Offre 1er achat remboursé sur le thé vert Lumio"),
                 QStringLiteral("Remboursement dans la limite de 5 € par foyer"),
                 QStringLiteral("Le ticket de caisse original"), QStringLiteral("Le code-barres découpé"),
                 QStringLiteral("Votre RIB"), QStringLiteral("Timbre remboursé au tarif lent"),
                 QStringLiteral("rayon épicerie"), QStringLiteral("Prix indicatif : 3.49 € le paquet"),
                 QStringLiteral("Offre Thé Lumio"), QStringLiteral("CEDEX 3021"),
                 QStringLiteral("13766 Rousset Cedex"), QStringLiteral("EAN : 3 245 678 90 12 34"),
                 QStringLiteral("3 245 678 901 234"),
                 QStringLiteral("Offre valable chez Carrefour et Monoprix.\nUne seule demande par foyer."),
                 QStringLiteral("Carrefour Monoprix "), imageGencod});
        });
    // Chaque validation a bien écrit sa fiche, avec son image de code-barre.
    for (int i = premier; i <= n; ++i)
        if (produits.locate(QStringLiteral("NomProduit"), QStringLiteral("Capture mesurée %1").arg(i)) &&
            !produits.isNull(QStringLiteral("ImageGencod")) &&
            !produits.text(QStringLiteral("NumProduit")).isEmpty())
            ++enregistrees;
    if (enregistrees != n - premier + 1)
        state.SkipWithError("une validation n'a pas écrit sa fiche");
    state.counters["visuels"] = inst.brut->lit(
        QStringLiteral("SELECT 1 FROM visuels.donnees WHERE NomProduit LIKE 'Capture mesurée%'"));
}
BENCHMARK(SaisieFicheValidation)->Arg(kFiches)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
