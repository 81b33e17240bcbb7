// Saisie des offres des sites A, C et B par les vraies fenêtres : pages servies en local, offre
// sélectionnée dans la page par un script, puis « Saisie fiche ».
#include "FicheEnregistree.h"
#include "ImagesDeTest.h"
#include "OffresSitesAB.h"
#include "SaisieEnFenetre.h"
#include "common/Horloge.h"
#include "main/app/TForm1.h"
#include "main/capture/BruitageAppareil.h"
#include "main/capture/GlissementPanneaux.h"
#include "main/capture/Navigateur.h"
#include "main/capture/OngletWeb.h"
#include "main/capture/PanneauFicheProduits.h"
#include "main/capture/SaisieFicheWeb.h"
#include "support/AjoutEnregistrement.h"
#include "support/AttenteBoucle.h"
#include "support/DialoguesScript.h"
#include "support/ServeurHttpTest.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Wait limit passed to every attendQue and to ouvreParLaBarre in this fixture, so a page, script
// result or widget that never appears fails the test instead of hanging it.
constexpr int kAttente = 20000;
const QString kNom = QStringLiteral("NomProduit");
// Dialog title and texts are compared verbatim with what DialoguesScript records, so any change to
// the application's wording must be copied here character for character.
const QString kTitreSelection = QStringLiteral("Attention sélection de la fiche incorrecte!");
const QString kRefusA =
    QStringLiteral("Les informations contenues dans la sélection ne permettent pas d'identifier "
                   "la fiche. Sélectionnez du début à la fin de l'offre.");
const QString kRefusB = QStringLiteral("Vous devez sélectionner la totalité de l'offre avec la souris");
const QString kRemplacer = QStringLiteral("Cet enregistrement existe déjà ! Voulez-vous le remplacer ?");

// Une page d'offres : chacune dans son bloc, ses lignes telles quelles, entre un en-tête et un pied
// qui ne font pas partie de la sélection.
QByteArray page(const std::vector<QStringList>& offres)
{
    // Each offer goes into a div with id "o" plus its index, and white-space:pre keeps its line
    // breaks, so a selection of the div reads back as the joined lines; the h1 header and the
    // footer paragraph sit outside every div and never enter a selection. With three offers the
    // ids are o0, o1 and o2, which is what selectionne targets by rang.
    QByteArray html = "<html><body><h1>Offres du moment</h1>\n";
    int i = 0;
    for (const QStringList& lignes : offres)
        html += "<div id=\"o" + QByteArray::number(i++) + "\" style=\"white-space:pre\">" +
                lignes.join(QLatin1Char('\n')).toHtmlEscaped().toUtf8() + "</div><hr>\n";
    return html + "<p>Pied de page</p></body></html>";
}

// Keeps the input order, so an offer's index in the returned vector is its rang on the served
// page.
std::vector<QStringList> lignesDe(const std::vector<OffreSite>& offres)
{
    std::vector<QStringList> lignes;
    for (const OffreSite& o : offres)
        lignes.push_back(o.lignes);
    return lignes;
}

// Paired by index with kPhotos: colour i is served as Photo plus kPhotos[i] plus .jpg, and the
// first test expects the i-th non-C offer of site A to get colour i.
const QColor kCouleursPhotos[] = {Qt::red, Qt::blue, Qt::green};
const char* const kPhotos[] = {"123", "457", "789"};

class SaisieSitesABTest : public ::testing::Test
{
protected:
    // Everything the pages and settings need is written or served here, before demarre creates the
    // window that reads them.
    SaisieSitesABTest()
    {
        // The clock is pinned so dates written into fiches and dialogs are the same on every run;
        // the destructor releases it.
        Horloge::fixe(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        ecrit(dossier.path(QStringLiteral("params/ribsav.txt")), "RIP\r\n");
        const QString hoteA = siteA.url(QStringLiteral("/")).authority();
        const QString hoteB = siteB.url(QStringLiteral("/")).authority();
        // Only the siteA and siteB sections point at the two local servers; the siteFiches and
        // home sections point elsewhere and are not served by this fixture.
        ecrit(dossier.path(QStringLiteral("params/Kalvo.ini")),
              QStringLiteral("[siteFiches]\naddress=http://127.0.0.1:9/fiches/\nword=fiches.invalid\n"
                             "host=fiches.invalid\n"
                             "[siteA]\nname=Site A\naddress=%1/sitea\nword=%2/sitea\nhost=%2\n"
                             "[siteB]\nname=Site B\naddress=%3/siteb\nword=%4/siteb\nhost=%4\n"
                             "[home]\nname=Maison\naddress=http://127.0.0.1:9/maison/\n")
                  .arg(siteA.racine(), hoteA, siteB.racine(), hoteB)
                  .toUtf8());
        const QByteArray html = "text/html; charset=utf-8";
        std::vector<QStringList> offresA = lignesDe(offresSiteA());
        // A copy of the first site A offer whose last line is replaced by a reference ending in
        // 000; it is appended last, so its rang equals offresSiteA().size() and the first test
        // uses it as the refused case.
        QStringList sansNumero = offresA.front();
        sansNumero.last() = QStringLiteral("Réf. 20000");
        offresA.push_back(sansNumero);
        siteA.sert(QStringLiteral("/sitea/offres.html"), page(offresA), html);
        for (int i = 0; i < 3; ++i)
            siteA.sert(QStringLiteral("/sitea/Photo/Photo%1.jpg").arg(QLatin1String(kPhotos[i])),
                       jpegUni(kCouleursPhotos[i]), "image/jpeg");
        // The accepted site B offers come first and the refused selections after them in order, so
        // refused selection i sits at rang offresSiteB().size() + i.
        std::vector<QStringList> offresB = lignesDe(offresSiteB());
        for (const auto& refus : selectionsSiteBRefusees())
            offresB.push_back(refus.second);
        siteB.sert(QStringLiteral("/siteb/offres.html"), page(offresB), html);
    }
    ~SaisieSitesABTest() override { Horloge::libere(); }

    // Must be called at the start of each test before any helper that reaches into form; the
    // ASSERTs only stop this method, so a failed wait leaves the test to fail on later checks.
    void demarre()
    {
        form = std::make_unique<TForm1>();
        form->show();
        // The browser widget is created after the form is shown, so vue() would dereference null
        // if called before this wait succeeds.
        ASSERT_TRUE(attendQue([&] { return form->ongletWeb()->WebBrowser1() != nullptr; }, kAttente));
        // Waits until the address box shows about:blank and the page has a URL, i.e. the initial
        // blank page is loaded, so a later navigation is not overtaken by it.
        ASSERT_TRUE(attendQue(
            [&] {
                return edit("Edit1")->text() == QStringLiteral("about:blank") &&
                       !vue()->page()->url().isEmpty();
            },
            kAttente));
        // The draw used for site B numbers is fixed at 500, which makes them predictable: the site
        // B test expects PV followed by avant * 1000 + 500, e.g. with two fiches already saved,
        // PV2500.
        saisie()->setTirage([] { return 500; });
    }

    // Finds a child of the form by object name through controle; the typed wrappers below only fix
    // the widget type.
    template <typename T = QWidget> T* c(const char* nom) const { return controle<T>(form.get(), nom); }
    QLineEdit* edit(const char* nom) const { return c<QLineEdit>(nom); }
    QPushButton* bouton(const char* nom) const { return c<QPushButton>(nom); }
    QPlainTextEdit* memo(const char* nom) const { return c<QPlainTextEdit>(nom); }
    SaisieFicheWeb* saisie() const { return form->ongletWeb()->saisie(); }
    QWebEngineView* vue() const
    {
        return qobject_cast<QWebEngineView*>(form->ongletWeb()->WebBrowser1()->vue());
    }
    // True once the sound object has a player, which the tests read as "a sound was played" after
    // a successful save.
    bool sonJoue() const { return form->bruitage().lecteur() != nullptr; }

    [[nodiscard]] bool ouvre(const ServeurHttpTest& serveur, const QString& chemin)
    {
        return ouvreParLaBarre(*form, serveur.url(chemin), kAttente);
    }

    // L'offre `rang` de la page sélectionnée, du début à la fin de son bloc.
    [[nodiscard]] bool selectionne(int rang)
    {
        bool fait = false;
        vue()->page()->runJavaScript(
            QStringLiteral(
                "var r=document.createRange();r.selectNodeContents(document.getElementById('o%1'));"
                "var s=window.getSelection();s.removeAllRanges();s.addRange(r);s.toString().length")
                .arg(rang),
            [&fait](const QVariant& v) { fait = v.toInt() > 0; });
        return attendQue([&] { return fait; }, kAttente);
    }

    // Counts rows of a table in the test folder; the default is the product table the saves write
    // to.
    int nombreDeFiches(const char* table = "produits.db") { return ::nombreDeFiches(dossier, table); }
    bool relis(const QString& nom, const std::function<void(Table&)>& lecture)
    {
        return relisFiche(dossier, nom, lecture);
    }
    // Expected fields come from attendusOffre with an empty second argument, then NumProduit is
    // overridden with the number the caller derived, because that number depends on the site and
    // on how many fiches were saved before. The fiche is looked up by its expected name, and every
    // expected field is compared, tagged with offre.cas so a failure names its case.
    void compare(const OffreSite& offre, const QString& numero)
    {
        QMap<QString, QString> attendus = attendusOffre(offre, QString());
        attendus[QStringLiteral("NumProduit")] = numero;
        QMap<QString, QString> lus;
        ASSERT_TRUE(relis(attendus.value(kNom), [&](Table& t) {
            lus = champsEnregistres(t, attendus.keys());
        })) << offre.cas;
        for (auto it = attendus.cbegin(); it != attendus.cend(); ++it)
            EXPECT_EQ(lus.value(it.key()).toStdString(), it.value().toStdString())
                << offre.cas << " " << it.key().toStdString();
    }
    // Returns an invalid QColor when no visual row has this name, which is what the site C case
    // expects; otherwise it decodes the stored image and takes its middle colour.
    QColor couleurDuVisuel(const QString& nom)
    {
        Table visuels(dossier.path(QStringLiteral("tables/visuels.db")));
        visuels.open();
        if (!visuels.locate(kNom, nom))
            return {};
        return milieu(QImage::fromData(visuels.value(QStringLiteral("VisuelProduit")).toByteArray()));
    }

    // Members are built in this order, so the folder and both servers exist when the constructor
    // body runs, and form, declared last, is destroyed first.
    TestAppFolder dossier;
    DialoguesScript script;
    ServeurHttpTest siteA;
    ServeurHttpTest siteB;
    std::unique_ptr<TForm1> form;
};

TEST_F(SaisieSitesABTest, OffresDesSitesAEtCSelectionneesEnregistreesAvecLeursPhotos)
{
    demarre();
    ASSERT_TRUE(ouvre(siteA, QStringLiteral("/sitea/offres.html")));
    const std::vector<OffreSite> offres = offresSiteA();
    int photo = 0;
    for (int rang = 0; rang < int(offres.size()); ++rang) {
        const OffreSite& offre = offres[std::size_t(rang)];
        // Offers whose case starts with 'C' are site C offers shown on the site A page: they must
        // switch the capture to SiteC mode, get the count of fiches before the save as their
        // number, and store no photo.
        const bool siteC = QLatin1String(offre.cas).startsWith(QLatin1Char('C'));
        const int avant = nombreDeFiches();
        ASSERT_TRUE(selectionne(rang));
        bouton("BoutonFiche")->click();
        EXPECT_EQ(saisie()->modeSiteA(), siteC ? Capture::ModeSiteA::SiteC : Capture::ModeSiteA::SiteA);
        const QString nom = attendusOffre(offre, QString()).value(kNom);
        // For site C the expected number is avant, the count of fiches before this save: the first
        // such offer saved after two others gets "2".
        compare(offre, siteC ? QString::number(avant)
                             : attendusOffre(offre, QString()).value(QStringLiteral("NumProduit")));
        // Après la lecture, la sélection est copiée de nouveau dans le mémo et dans sa copie.
        EXPECT_EQ(memo("Memo1")->toPlainText(), offre.lignes.join(QLatin1Char('\n'))) << offre.cas;
        EXPECT_EQ(memo("Memo8")->toPlainText(), offre.lignes.join(QLatin1Char('\n'))) << offre.cas;
        // Le nom pris de la sélection est aussi celui de la page.
        EXPECT_EQ(form->ongletWeb()->nomSauve(), nom) << offre.cas;
        if (siteC) {
            EXPECT_FALSE(couleurDuVisuel(nom).isValid()) << offre.cas;
        } else {
            EXPECT_TRUE(procheDe(couleurDuVisuel(nom), kCouleursPhotos[photo])) << offre.cas;
            EXPECT_TRUE(siteA.demandes().contains(
                QStringLiteral("/sitea/Photo/Photo%1.jpg").arg(QLatin1String(kPhotos[photo]))));
            // The photo index advances only for site A offers, since site C offers take no photo.
            ++photo;
        }
    }
    EXPECT_EQ(nombreDeFiches(), int(offres.size()));
    // Three visuals, one per served photo, and no dialog at all across the whole loop.
    EXPECT_EQ(nombreDeFiches("visuels.db"), 3);
    EXPECT_TRUE(sonJoue());
    EXPECT_EQ(script.textes(), QStringList());

    // Une offre dont le numéro finit par 000 ne s'identifie pas : message, rien d'écrit.
    ASSERT_TRUE(selectionne(int(offres.size())));
    bouton("BoutonFiche")->click();
    ASSERT_EQ(script.textes(), QStringList{kRefusA});
    EXPECT_EQ(script.appels().first().titre, kTitreSelection);
    EXPECT_EQ(nombreDeFiches(), int(offres.size()));
}

TEST_F(SaisieSitesABTest, SiteADejaRembourseOuDejaPresentLUtilisateurDecide)
{
    demarre();
    // Seeds the refund table with a record dated 12/03/2026 for account Compte Paul; the question
    // below embeds that date as dd/MM/yyyy and that account name, and the first offer of the page
    // is the one that triggers it.
    ajouteEnregistrement(form->tables().Memoire, {{kNom, QStringLiteral("Autre nom")},
                                                  {QStringLiteral("NumProduit"), QStringLiteral("20123")},
                                                  {QStringLiteral("DateEnvoi"), QDate(2026, 3, 12)},
                                                  {QStringLiteral("Nom"), QStringLiteral("Compte Paul")}});
    ASSERT_TRUE(ouvre(siteA, QStringLiteral("/sitea/offres.html")));
    const QString question =
        QStringLiteral("Ce produit a déjà fait l'objet d'au moins un remboursement le :12/03/2026 "
                       "sur le compte : Compte Paul voulez-vous l'enregistrer ?");
    // Non : rien d'écrit, sans bruit.
    ASSERT_TRUE(selectionne(0));
    // Answers are queued in the order dialogs are asked: here only the refund question, answered
    // no.
    script.repond(false);
    bouton("BoutonFiche")->click();
    EXPECT_EQ(script.textes(), QStringList{question});
    EXPECT_EQ(nombreDeFiches(), 0);
    // After a refusal the fiche button tag is expected at 1 and nothing is saved or played.
    EXPECT_EQ(saisie()->tagBoutonFiche(), 1);
    EXPECT_FALSE(sonJoue());
    // Oui, puis la même offre une seconde fois : elle remplace la première si on le veut.
    script.oublieAppels();
    script.repond(true);
    bouton("BoutonFiche")->click();
    EXPECT_EQ(nombreDeFiches(), 1);
    // Second save of the same offer: yes to the refund question, then no to the replace question,
    // so the count stays at 1.
    script.repond(true);
    script.repond(false);
    bouton("BoutonFiche")->click();
    EXPECT_EQ(script.textes(), QStringList({question, question, kRemplacer}));
    EXPECT_EQ(nombreDeFiches(), 1);
    // Yes to both: the fiche is replaced, the product table still holds one row and the old row is
    // kept in produits2.db.
    script.repond(true);
    script.repond(true);
    bouton("BoutonFiche")->click();
    EXPECT_EQ(nombreDeFiches(), 1);
    EXPECT_EQ(nombreDeFiches("produits2.db"), 1);
    EXPECT_TRUE(sonJoue());
}

// Comme sur le site des fiches, une table des remboursements absente est créée vide et l'offre
// enregistrée du premier coup.
TEST_F(SaisieSitesABTest, SiteASansTableDesRemboursementsElleEstCreeeEtLaFicheEnregistree)
{
    demarre();
    // The table is closed before its file is removed, so the removal can succeed and the save has
    // to recreate the file.
    form->tables().Memoire.close();
    ASSERT_TRUE(QFile::remove(form->tables().Memoire.filePath()));
    ASSERT_TRUE(ouvre(siteA, QStringLiteral("/sitea/offres.html")));
    ASSERT_TRUE(selectionne(0));
    bouton("BoutonFiche")->click();
    EXPECT_TRUE(QFile::exists(dossier.path(QStringLiteral("tables/memoire.db"))));
    EXPECT_EQ(nombreDeFiches(), 1);
    EXPECT_TRUE(sonJoue());
    EXPECT_EQ(script.textes(), QStringList());
}

TEST_F(SaisieSitesABTest, OffresDuSiteBSelectionneesEnregistreesEtSelectionsRefusees)
{
    demarre();
    ASSERT_TRUE(ouvre(siteB, QStringLiteral("/siteb/offres.html")));
    const std::vector<OffreSite> offres = offresSiteB();
    for (int rang = 0; rang < int(offres.size()); ++rang) {
        const OffreSite& offre = offres[std::size_t(rang)];
        const int avant = nombreDeFiches();
        ASSERT_TRUE(selectionne(rang));
        bouton("BoutonFiche")->click();
        // Site B numbers come from the fixed draw of 500: with avant = 0 the expected number is
        // PV500, then PV1500, and so on.
        compare(offre, QStringLiteral("PV%1").arg(avant * 1000 + 500));
        EXPECT_EQ(edit("Edit15")->text(), attendusOffre(offre, QString()).value(kNom));
        EXPECT_EQ(memo("Memo8")->toPlainText(), offre.lignes.join(QLatin1Char('\n'))) << offre.cas;
        // La saisie lève le blocage des fenêtres pop-up, le temps des siennes.
        EXPECT_FALSE(form->ongletWeb()->blocagePopups());
    }
    EXPECT_EQ(nombreDeFiches(), int(offres.size()));
    EXPECT_TRUE(sonJoue());
    EXPECT_EQ(script.textes(), QStringList());
    // Pop-up blocking is expected to come back by itself within 7000 ms after the last save.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->ongletWeb()->blocagePopups(); }, 7000));

    const auto refus = selectionsSiteBRefusees();
    for (int i = 0; i < int(refus.size()); ++i) {
        script.oublieAppels();
        // Refused selection i is served at rang offres.size() + i; each must raise the site B
        // refusal with the selection title, leave Memo1 empty and save nothing.
        ASSERT_TRUE(selectionne(int(offres.size()) + i));
        bouton("BoutonFiche")->click();
        ASSERT_EQ(script.textes(), QStringList{kRefusB}) << refus[std::size_t(i)].first;
        EXPECT_EQ(script.appels().first().titre, kTitreSelection);
        EXPECT_TRUE(memo("Memo1")->toPlainText().isEmpty());
    }
    EXPECT_EQ(nombreDeFiches(), int(offres.size()));

    // La même offre une seconde fois : remplacée, l'ancienne gardée comme dernière supprimée.
    script.oublieAppels();
    // A single queued yes for the replace question of the first offer's second save.
    script.repond(true);
    ASSERT_TRUE(selectionne(0));
    bouton("BoutonFiche")->click();
    EXPECT_EQ(script.textes(), QStringList{kRemplacer});
    EXPECT_EQ(nombreDeFiches(), int(offres.size()));
    EXPECT_EQ(nombreDeFiches("produits2.db"), 1);
    // BitBtn43 is expected enabled once an older fiche has been kept in produits2.db.
    EXPECT_TRUE(bouton("BitBtn43")->isEnabled());
}

TEST_F(SaisieSitesABTest, ModifNomProduitReprendLeNomDeLaSelection)
{
    demarre();
    ASSERT_TRUE(ouvre(siteA, QStringLiteral("/sitea/offres.html")));
    ASSERT_TRUE(selectionne(0));
    // The name button fills Edit15 and the saved name from the selection and shows
    // PanelNomProduit; it is clicked a second time before each new selection.
    bouton("BoutonNomProduit")->click();
    EXPECT_EQ(edit("Edit15")->text(), QStringLiteral("Crème Hydra Plus 50 ml"));
    EXPECT_EQ(form->ongletWeb()->nomSauve(), QStringLiteral("Crème Hydra Plus 50 ml"));
    EXPECT_TRUE(c("PanelNomProduit")->isVisible());
    bouton("BoutonNomProduit")->click();

    ASSERT_TRUE(ouvre(siteB, QStringLiteral("/siteb/offres.html")));
    ASSERT_TRUE(selectionne(1));
    bouton("BoutonNomProduit")->click();
    EXPECT_EQ(edit("Edit15")->text(), QStringLiteral("Dentifrice Blancheur"));
    bouton("BoutonNomProduit")->click();
    // The first refused site B selection, which must give the same refusal through the name button
    // as through the fiche button.
    ASSERT_TRUE(selectionne(int(offresSiteB().size())));
    bouton("BoutonNomProduit")->click();
    EXPECT_EQ(script.textes(), QStringList{kRefusB});
    // Rien n'est enregistré par le nom.
    EXPECT_EQ(nombreDeFiches(), 0);
}

// Le panneau de l'onglet Produits montre la copie du texte de saisie ; les deux panneaux se
// déplacent en les tirant, pas par le titre.
TEST_F(SaisieSitesABTest, PanneauxEditionFicheOuvertsFermesEtTires)
{
    demarre();
    // The clipboard holds the text that the panel on the Produits tab is expected to show in
    // Memo8.
    QGuiApplication::clipboard()->setText(QStringLiteral("Fiche créée le : 01/12/2026\nQuorvel 1\nfin"));
    bouton("RbButton31")->click();
    c<QTabWidget>("PageControl1")->setCurrentWidget(c("TabSheet2"));
    auto* RbButton32 = bouton("RbButton32");
    PanneauFicheProduits* Panel2 = form->ongletWeb()->Panel2();
    EXPECT_EQ(RbButton32->toolTip(), QStringLiteral("Edite la fiche contenue dans le presse-papier"));
    EXPECT_FALSE(Panel2->isVisible());
    // Opening sets the button's text and tooltip to the close label, tag 1, and puts the panel at
    // (1, 1); closing restores the edit label and tag 0.
    RbButton32->click();
    EXPECT_TRUE(Panel2->isVisible());
    EXPECT_EQ(Panel2->pos(), QPoint(1, 1));
    EXPECT_EQ(RbButton32->text(), QStringLiteral("Fermer fiche"));
    EXPECT_EQ(RbButton32->toolTip(), QStringLiteral("Fermer fiche"));
    EXPECT_EQ(Panel2->tagBouton(), 1);
    EXPECT_EQ(memo("Memo8")->toPlainText(), QStringLiteral("Fiche créée le : 01/12/2026\nQuorvel 1\nfin"));
    EXPECT_EQ(controle<QLabel>(Panel2, "LabelPanel2")->text(),
              QStringLiteral("Edition de la fiche contenue dans le presse-papier :"));
    RbButton32->click();
    EXPECT_FALSE(Panel2->isVisible());
    EXPECT_EQ(RbButton32->text(), QStringLiteral("Edition fiche"));
    EXPECT_EQ(RbButton32->toolTip(), QStringLiteral("Edite la fiche contenue dans le presse-papier"));
    EXPECT_EQ(Panel2->tagBouton(), 0);
    RbButton32->click();
    // Image29 inside the panel closes it as well, with the button text reset.
    controle<QToolButton>(Panel2, "Image29")->click();
    EXPECT_FALSE(Panel2->isVisible());
    EXPECT_EQ(RbButton32->text(), QStringLiteral("Edition fiche"));

    const GlissementPanneaux& glissement = form->ongletWeb()->glissement();
    // Builds a left-button mouse event with both local and global positions and sends it straight
    // to the widget, bypassing the window system, so the drag logic sees exact coordinates.
    const auto envoie = [](QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons boutons) {
        QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton, boutons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    RbButton32->click();
    // Panel2 is already open on the Produits tab; Panel66 is opened by switching to TabSheet1 and
    // clicking RbButton31.
    for (QWidget* panneau : {static_cast<QWidget*>(Panel2), c("Panel66")}) {
        if (panneau != Panel2) {
            c<QTabWidget>("PageControl1")->setCurrentWidget(c("TabSheet1"));
            bouton("RbButton31")->click();
        }
        ASSERT_TRUE(panneau->isVisible());
        // Chaque mouvement déplace le panneau de la position du pointeur dans le panneau.
        const QPoint depart = panneau->pos();
        envoie(panneau, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        EXPECT_TRUE(glissement.glisse());
        envoie(panneau, QEvent::MouseMove, QPoint(30, 12), Qt::LeftButton);
        // The panel moves by the pointer's position inside it, not by the difference from the
        // press point: pressed at (5, 5) and moved to (30, 12), a panel at (1, 1) ends at (31,
        // 13).
        EXPECT_EQ(panneau->pos(), depart + QPoint(30, 12)) << panneau->objectName().toStdString();
        envoie(panneau, QEvent::MouseButtonRelease, QPoint(30, 12), Qt::NoButton);
        EXPECT_FALSE(glissement.glisse());
        // Once the button is released the flag is down and further moves leave the panel where it
        // is.
        envoie(panneau, QEvent::MouseMove, QPoint(60, 40), Qt::NoButton);
        EXPECT_EQ(panneau->pos(), depart + QPoint(30, 12));
    }
    // Le titre lève et baisse le drapeau ; le tirer ne déplace rien.
    QWidget* titre = c("Label66");
    // Pressing on the title Label66 raises the same flag, but moving over the title must not move
    // Panel66.
    const QPoint depart = c("Panel66")->pos();
    envoie(titre, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(glissement.glisse());
    envoie(titre, QEvent::MouseMove, QPoint(40, 20), Qt::LeftButton);
    EXPECT_EQ(c("Panel66")->pos(), depart);
    envoie(titre, QEvent::MouseButtonRelease, QPoint(40, 20), Qt::NoButton);
    EXPECT_FALSE(glissement.glisse());

    // Quitter l'onglet Web ferme aussi le panneau de l'onglet Produits.
    c<QTabWidget>("PageControl1")->setCurrentWidget(c("TabSheet2"));
    // Panel2 was reopened before the loop and left open when the loop switched to TabSheet1; back
    // on TabSheet2 it is expected hidden, with its button showing the edit label again.
    EXPECT_FALSE(Panel2->isVisible());
    EXPECT_EQ(RbButton32->text(), QStringLiteral("Edition fiche"));
}

} // namespace
