/*
 * End-to-end tests of capturing an offer record in the web tab. The test server serves framesets
 * whose detail frame holds a record text, plus a list page naming each record number and a JPEG
 * scan per number. The form reads the frame text into Memo1, proposes a product name, and on
 * validation writes produits.db, and visuels.db when a scan was fetched. The fixture fixes the
 * clock and builds every page in its constructor; each test calls demarre(), then drives the form
 * through BoutonFiche or the clipboard, the review panel Panel66 and the name panel
 * PanelNomProduit. Results are checked by reopening the table files against fichesAttendues.
 */
#include "main/capture/SaisieFicheWeb.h"

#include "BaseHejmoLue.h"
#include "FicheEnregistree.h"
#include "FichesAttendues.h"
#include "ImagesDeTest.h"
#include "LectureCodeBarre.h"
#include "SaisieEnFenetre.h"
#include "common/Horloge.h"
#include "connect/ProcessusHejmo.h"
#include "main/app/TForm1.h"
#include "main/capture/BruitageAppareil.h"
#include "main/capture/LecteurSon.h"
#include "main/capture/Navigateur.h"
#include "main/capture/NomProduit.h"
#include "main/capture/OngletWeb.h"
#include "support/AjoutEnregistrement.h"
#include "support/AttenteBoucle.h"
#include "support/DialoguesScript.h"
#include "support/ServeurHttpTest.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// Les textes comparés s'écrivent en clair dans les messages d'échec.
static void PrintTo(const QString& texte, std::ostream* os)
{
    *os << '"' << texte.toStdString() << '"';
}

namespace {

// Upper bound in ms for startup and page-load waits.
constexpr int kAttente = 20000;
const QString kNom = QStringLiteral("NomProduit");
// The clock is fixed to this day, and the expected creation lines below are formatted from it.
const QDate kAujourdhui(2026, 12, 15);

// Fiches servies par le site de test : le texte de la fiche, son nom dans la liste, la couleur de son
// scan, et l'identifiant de son adresse compté à la main.
struct FicheDuSite
{
    const char* fichier;
    const char* nomListe;
    QColor scan;
    // Compared as-is with the stored Identif field; the test does not compute it.
    const char* identif;
};
// Order matters: the first test picks its validation path by index and expects NumProduit 1, 2, 3
// in this order.
const FicheDuSite kFichesDuSite[] = {
    // OFFRETHELUMIOCEDEX302113766ROUSSETCEDEX : 29 6 7 6 9 2
    {"01-odr-voir-produit.txt", "Thé vert Lumio", Qt::red, "299697969992"},
    // DOUCEASATISFAITOUREMBOURSESERVICECONSOMMATEURSBP4002159650VILLENEUVEDASCQ : 32 19 9 15 19 1
    {"02-sor-voir-modalites.txt", "Crème Doucéa", Qt::blue, "321999151991"},
    // TRANCHEX1ERACHAT13100AIXENPROVENCE : 6 6 5 6 8 3
    {"09-demande-en-l8-trois-codes.txt", "Rasoir Tranchex", Qt::green, "969695969893"},
};

// Linear search by file name; an unknown name throws logic_error carrying the name, so a typo
// fails loudly.
const CasFiche& casDe(const char* fichier)
{
    for (const CasFiche& c : fichesAttendues())
        if (QLatin1String(c.fichier) == QLatin1String(fichier))
            return c;
    throw std::logic_error(fichier);
}

// The record number comes from LitNumeroFiche on the record's own lines, so page paths, list links
// and scan paths all agree. If none is found, the result stays empty.
QString numeroDe(const char* fichier)
{
    QString numero;
    Capture::LitNumeroFiche(litFiche(QString::fromUtf8(fichier)), numero);
    return numero;
}

QByteArray echappe(const QString& texte)
{
    // Escaped before embedding in the pages, so "<", "&" and accents in record texts reach the
    // browser intact.
    return texte.toHtmlEscaped().toUtf8();
}

class SaisieFicheWebTest : public ::testing::Test
{
protected:
    SaisieFicheWebTest()
    {
        // Frozen for the whole test and released in the destructor, so no other test sees the
        // fixed time.
        Horloge::fixe(QDateTime(kAujourdhui, QTime(10, 0)));
        // host:port of the test server, written as both word= and host= of siteFiches.
        const QString hote = site.url(QStringLiteral("/")).authority();
        // Le document bancaire par défaut des fiches attendues.
        ecrit(dossier.path(QStringLiteral("params/ribsav.txt")), "RIP\r\n");
        // The derived fixture later replaces the home address by exact string match, so that
        // literal must stay identical in both places.
        ecrit(dossier.path(QStringLiteral("params/Kalvo.ini")),
              QStringLiteral("[siteFiches]\naddress=%1/\nword=%2/fiches\nhost=%2\n"
                             "[siteA]\nname=Site A\naddress=http://127.0.0.1:9/a/\nword=sitea.invalid\n"
                             "host=sitea.invalid\n"
                             "[siteB]\nname=Site B\naddress=http://127.0.0.1:9/b/\nword=siteb.invalid\n"
                             "host=siteb.invalid\n[home]\nname=Maison\naddress=http://127.0.0.1:9/maison/\n")
                  .arg(site.racine(), hote)
                  .toUtf8());
        const QByteArray html = "text/html; charset=utf-8";
        // An unrelated entry comes first, so the name lookup has to match the record number rather
        // than take the first link.
        QByteArray liste = "<html><body><ul>\n<li><a href=\"fiche.php?num=10001\">Autre offre</a></li>\n";
        for (const FicheDuSite& f : kFichesDuSite) {
            const QString numero = numeroDe(f.fichier);
            liste += "<li><a href=\"fiche.php?num=" + numero.toUtf8() + "\">" +
                     echappe(QString::fromUtf8(f.nomListe)) + "</a></li>\n";
            // Each record page is a frameset: the list on the left, the record's detail page on
            // the right.
            site.sert(QStringLiteral("/fiches/fiche-%1.html").arg(numero),
                      "<html><frameset cols=\"30%,70%\"><frame src=\"liste.html\"><frame src=\"detail-" +
                          numero.toUtf8() + ".html\"></frameset></html>",
                      html);
            // The detail page carries a heading image whose "Titre <number>" text ends up in
            // Edit15, then the record text in a <pre>.
            site.sert(QStringLiteral("/fiches/detail-%1.html").arg(numero),
                      "<html><body><table>\n<tr><td>\n<IMG src=\"heading.php?texttitre=smurf=Titre " +
                          numero.toUtf8() + "\" alt=\"\">\n</td></tr>\n</table>\n<pre>" +
                          echappe(litFiche(QString::fromUtf8(f.fichier)).join(QLatin1Char('\n'))) +
                          "</pre>\n</body></html>",
                      html);
            // One scan per record, in its own colour, later checked in visuels.db.
            site.sert(QStringLiteral("/odr/scans/%1A.jpg").arg(numero), jpegUni(f.scan), "image/jpeg");
        }
        liste += "</ul></body></html>";
        site.sert(QStringLiteral("/fiches/liste.html"), liste, html);
        // Une page du site sans cadres, et une dont le cadre de la fiche est vide.
        site.sert(QStringLiteral("/fiches/sanscadres.html"), "<html><body><p>Pas de cadres</p></body></html>",
                  html);
        // The frameset's record frame points at an empty body, so there is no text to read.
        site.sert(QStringLiteral("/fiches/cadrevide.html"),
                  "<html><frameset cols=\"50%,50%\"><frame src=\"liste.html\"><frame src=\"vide.html\">"
                  "</frameset></html>",
                  html);
        site.sert(QStringLiteral("/fiches/vide.html"), "<html><body></body></html>", html);
    }
    ~SaisieFicheWebTest() override { Horloge::libere(); }

    void demarre()
    {
        // Each test builds its own form, after the constructor has written all settings and pages.
        form = std::make_unique<TForm1>();
        form->show();
        // Waits until the browser widget exists, then until the address bar shows about:blank, so
        // later page loads start from a ready browser.
        ASSERT_TRUE(attendQue([&] { return form->ongletWeb()->WebBrowser1() != nullptr; }, kAttente));
        ASSERT_TRUE(
            attendQue([&] { return edit("Edit1")->text() == QStringLiteral("about:blank"); }, kAttente));
    }

    template <typename T = QWidget> T* c(const char* nom) const { return controle<T>(form.get(), nom); }
    QLineEdit* edit(const char* nom) const { return c<QLineEdit>(nom); }
    QPushButton* bouton(const char* nom) const { return c<QPushButton>(nom); }
    QPlainTextEdit* memo(const char* nom) const { return c<QPlainTextEdit>(nom); }
    SaisieFicheWeb* saisie() const { return form->ongletWeb()->saisie(); }
    // L'onglet Produits a aussi son « Edition fiche » du même nom : celui de l'onglet Web.
    QPushButton* rbButton31() const { return controle<QPushButton>(c("TabSheet1"), "RbButton31"); }
    // Les messages reçus, hors l'avertissement d'une adresse du site des fiches tapée à la main.
    QStringList messages() const
    {
        QStringList textes = script.textes();
        // Warnings about typing a site address by hand are dropped, leaving only the messages a
        // test cares about.
        textes.removeIf(
            [](const QString& t) { return t.startsWith(QStringLiteral("Si vous utilisez un site")); });
        return textes;
    }
    // Sound counts as played once the camera sound holds a player.
    bool sonJoue() const { return form->bruitage().lecteur() != nullptr; }

    [[nodiscard]] bool ouvre(const QString& chemin)
    {
        // Opens a page through the address bar and reports whether loading completed within
        // kAttente.
        return ouvreParLaBarre(*form, site.url(chemin), kAttente);
    }

    // Texte collé puis « Saisie fiche » et « Saisie fiche » du panneau de relecture.
    void colleEtRelis(const QString& texte)
    {
        // Puts the text on the clipboard, opens the review panel with BoutonFiche, then goes on to
        // the name panel with RbButton34.
        QGuiApplication::clipboard()->setText(texte);
        bouton("BoutonFiche")->click();
        ASSERT_TRUE(c("Panel66")->isVisible());
        bouton("RbButton34")->click();
        ASSERT_TRUE(c("PanelNomProduit")->isVisible());
    }

    bool relis(const QString& nom, const std::function<void(Table&)>& lecture)
    {
        return relisFiche(dossier, nom, lecture);
    }
    int nombreDeFiches(const char* table = "produits.db") { return ::nombreDeFiches(dossier, table); }
    void compare(const CasFiche& cas, const QString& nom, const QMap<QString, QString>& autres = {})
    {
        // Expected fields come from attendusPour and are overridden by autres. Only those keys are
        // read back, and a missing record fails with the file name.
        QMap<QString, QString> attendus = attendusPour(cas, nom, QString());
        for (auto it = autres.cbegin(); it != autres.cend(); ++it)
            attendus[it.key()] = it.value();
        QMap<QString, QString> lus;
        ASSERT_TRUE(relis(nom, [&](Table& t) { lus = champsEnregistres(t, attendus.keys()); }))
            << cas.fichier;
        // Each field read is compared with its expected value; the file and field name are shown
        // on failure.
        for (auto it = lus.cbegin(); it != lus.cend(); ++it)
            EXPECT_EQ(it.value().toStdString(), attendus.value(it.key()).toStdString())
                << cas.fichier << " " << it.key().toStdString();
    }

    TestAppFolder dossier;
    DialoguesScript script;
    ServeurHttpTest site;
    std::unique_ptr<TForm1> form;
};

// Each site record is opened, read, named from the list and saved three different ways. Rank 0
// uses RbButton42 and Return, rank 1 uses RbButton34 and Image2, rank 2 uses RbButton42 and
// RbButton43.
TEST_F(SaisieFicheWebTest, FicheDuSiteRelueNommeeDepuisLaListeEtEnregistreeAvecSonVisuel)
{
    demarre();
    int rang = 0;
    for (const FicheDuSite& f : kFichesDuSite) {
        const QString numero = numeroDe(f.fichier);
        const QString nom = QString::fromUtf8(f.nomListe);
        ASSERT_TRUE(ouvre(QStringLiteral("/fiches/fiche-%1.html").arg(numero)));
        // Before reading, Edit15 holds the heading title of the detail frame.
        EXPECT_EQ(edit("Edit15")->text(), QStringLiteral("Titre ") + numero);

        bouton("BoutonFiche")->click();
        EXPECT_TRUE(c("Panel66")->isVisible());
        EXPECT_EQ(c("Panel66")->pos(), QPoint(1, 1));
        EXPECT_TRUE(bouton("RbButton42")->isVisible());
        EXPECT_EQ(rbButton31()->text(), QStringLiteral("Fermer fiche"));
        // Le texte du cadre de la fiche, sans ses lignes blanches, une seule fois.
        EXPECT_EQ(memo("Memo1")->toPlainText().split(QLatin1Char('\n')),
                  litFiche(QString::fromUtf8(f.fichier)));

        // Les trois façons de passer à la suite et de valider.
        bouton(rang == 1 ? "RbButton34" : "RbButton42")->click();
        // After moving on, Edit15 holds the list name whose link carries this record number.
        EXPECT_EQ(edit("Edit15")->text(), nom);
        EXPECT_TRUE(c("PanelNomProduit")->isVisible());
        EXPECT_EQ(bouton("BoutonNomProduit")->text(), QStringLiteral("Fermer nom produit"));
        EXPECT_FALSE(c("Panel66")->isVisible());
        EXPECT_EQ(rbButton31()->text(), QStringLiteral("Edition fiche"));
        EXPECT_FALSE(bouton("RbButton42")->isVisible());
        EXPECT_TRUE(bouton("RbButton43")->isVisible());
        EXPECT_TRUE(saisie()->clignote());
        if (rang == 0)
            QTest::keyClick(edit("Edit15"), Qt::Key_Return);
        else if (rang == 1)
            c<QToolButton>("Image2")->click();
        else
            bouton("RbButton43")->click();
        EXPECT_FALSE(c("PanelNomProduit")->isVisible());
        EXPECT_FALSE(bouton("RbButton43")->isVisible());
        EXPECT_EQ(bouton("BoutonNomProduit")->text(), QStringLiteral("Modif. nom produit"));
        // Return validated the name without adding anything to it.
        EXPECT_EQ(edit("Edit15")->text(), nom); // la touche Entrée n'y a rien ajouté

        compare(casDe(f.fichier), nom);
        QString numProduit;
        ASSERT_TRUE(relis(nom, [&](Table& t) {
            numProduit = t.text(QStringLiteral("NumProduit"));
            EXPECT_EQ(numProduit, t.text(QStringLiteral("NumOrdre")));
            EXPECT_EQ(t.text(QStringLiteral("Identif")), QLatin1String(f.identif));
        }));
        // Numbers are given in saving order, starting at 1, and NumOrdre matches them.
        EXPECT_EQ(numProduit, QString::number(rang + 1));
        // The scan was requested from the server, then stored with the name and number of the
        // record.
        EXPECT_TRUE(site.demandes().contains(QStringLiteral("/odr/scans/%1A.jpg").arg(numero)));
        Table visuels(dossier.path(QStringLiteral("tables/visuels.db")));
        visuels.open();
        ASSERT_TRUE(visuels.locate(kNom, nom));
        EXPECT_EQ(visuels.text(QStringLiteral("NumProduit")), numProduit);
        EXPECT_TRUE(procheDe(
            milieu(QImage::fromData(visuels.value(QStringLiteral("VisuelProduit")).toByteArray())), f.scan));
        ++rang;
    }
    // One visual per record, sound played, no messages.
    EXPECT_EQ(nombreDeFiches("visuels.db"), 3);
    EXPECT_TRUE(sonJoue());
    EXPECT_EQ(messages(), QStringList());
}

// Every expected text pasted from the clipboard gives its expected record, and no request goes to
// the site.
TEST_F(SaisieFicheWebTest, LesQuinzeTextesCollesDonnentLesFichesAttendues)
{
    demarre();
    const QString creation = QStringLiteral("Fiche créée le : 15/12/2026");
    for (const CasFiche& cas : fichesAttendues()) {
        const QStringList lignes = litFiche(QString::fromUtf8(cas.fichier));
        colleEtRelis(lignes.join(QLatin1Char('\n')));
        // Le nom proposé vient de la ligne qui suit « de votre demande ».
        EXPECT_EQ(edit("Edit15")->text(), Capture::NomProduitDuTexte(lignes)) << cas.fichier;
        // Named "Fiche " plus the file's first two characters, one distinct name per numbered
        // file.
        const QString nom = QStringLiteral("Fiche ") + QString::fromUtf8(cas.fichier).left(2);
        edit("Edit15")->setText(nom);
        c<QToolButton>("Image2")->click();
        // Un texte vide reçoit sa ligne de création comme tout texte collé qui n'en a pas.
        const bool vide = lignes.isEmpty();
        compare(cas, nom,
                vide ? QMap<QString, QString>{{QStringLiteral("Cree"), creation}} : QMap<QString, QString>{});
        // Un code-barre dessiné pour chaque fiche qui en a un, aucun pour les autres.
        ASSERT_TRUE(relis(nom, [&](Table& t) {
            const QString defaut = t.text(QStringLiteral("GencodDefaut"));
            // A barcode counts only when GencodDefaut is non-empty and not thirteen zeros; the
            // image field must be null exactly when there is none.
            const bool code = !defaut.isEmpty() && defaut != QStringLiteral("0000000000000");
            EXPECT_EQ(t.isNull(QStringLiteral("ImageGencod")), !code) << cas.fichier;
        }));
    }
    EXPECT_EQ(nombreDeFiches(), int(fichesAttendues().size()));
    // Un texte collé n'a pas de scan : aucun visuel, aucune demande au site.
    EXPECT_EQ(nombreDeFiches("visuels.db"), 0);
    EXPECT_TRUE(site.demandes().isEmpty());
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(SaisieFicheWebTest, CodeBarreDuTexteRangeEnImageLisibleEtPasDeResteDUneAutreFiche)
{
    demarre();
    QStringList avecCode = litFiche(QStringLiteral("01-odr-voir-produit.txt"));
    avecCode[19] = QStringLiteral("EAN : 3 245 678 90 12 36");
    colleEtRelis(avecCode.join(QLatin1Char('\n')));
    edit("Edit15")->setText(QStringLiteral("Avec code"));
    c<QToolButton>("Image2")->click();
    // La fiche suivante n'a pas de code-barre : rien ne lui reste de la précédente.
    colleEtRelis(litFiche(QStringLiteral("07-sans-date-limite.txt")).join(QLatin1Char('\n')));
    edit("Edit15")->setText(QStringLiteral("Sans code"));
    c<QToolButton>("Image2")->click();
    ASSERT_TRUE(relis(QStringLiteral("Avec code"), [&](Table& t) {
        // Stored regrouped, and zbar reads the drawn image back as an EAN-13 with the same
        // thirteen digits.
        EXPECT_EQ(t.text(QStringLiteral("GencodDefaut")), QStringLiteral("3 245 678 901 236"));
        EXPECT_EQ(codeLuParZbar(t.value(QStringLiteral("ImageGencod")).toByteArray()),
                  QStringLiteral("EAN-13:3245678901236"));
    }));
    ASSERT_TRUE(relis(QStringLiteral("Sans code"), [&](Table& t) {
        // Without a code: thirteen zeros and a null image.
        EXPECT_EQ(t.text(QStringLiteral("GencodDefaut")), QStringLiteral("0000000000000"));
        EXPECT_TRUE(t.isNull(QStringLiteral("ImageGencod")));
    }));
}

// With an empty or about:blank address, a pasted text lacking a creation line gets one on its
// first line. A leading stray line does not stay first, and a text that already starts with its
// creation line is kept as it is.
TEST_F(SaisieFicheWebTest, AdresseVideOuPageBlancheLeTexteColleRecoitSaLigneDeCreation)
{
    demarre();
    const QStringList fiche = litFiche(QStringLiteral("01-odr-voir-produit.txt"));
    const QStringList sansCreation = fiche.mid(1);
    const struct
    {
        const char* adresse;
        QStringList texte;
    } essais[] = {
        {"", sansCreation},
        {"about:blank", sansCreation},
        {"", QStringList{QStringLiteral("La liste des offres")} + sansCreation},
        {"about:blank", QStringList{QStringLiteral("La liste des offres")} + sansCreation},
        // Déjà là, la ligne n'est pas ajoutée une seconde fois.
        {"about:blank", fiche},
    };
    int rang = 0;
    for (const auto& essai : essais) {
        edit("Edit1")->setText(QString::fromUtf8(essai.adresse));
        colleEtRelis(essai.texte.join(QLatin1Char('\n')));
        // The pre-increment numbers names from "Collée 1"; rang == 5 marks the last case, which
        // keeps its own first line.
        const QString nom = QStringLiteral("Collée %1").arg(++rang);
        EXPECT_EQ(memo("Memo1")->toPlainText().split(QLatin1Char('\n')).value(0),
                  rang == 5 ? fiche.first() : QStringLiteral("Fiche créée le : 15/12/2026"))
            << rang;
        edit("Edit15")->setText(nom);
        c<QToolButton>("Image2")->click();
        compare(casDe("01-odr-voir-produit.txt"), nom,
                {{QStringLiteral("Cree"),
                  rang == 5 ? fiche.first() : QStringLiteral("Fiche créée le : 15/12/2026")}});
    }
    EXPECT_EQ(messages(), QStringList());
}

// Memoire holds an earlier refund for "THÉ VERT", so saving "Thé vert" asks a question. No saves
// nothing and plays no sound; yes saves one record.
TEST_F(SaisieFicheWebTest, RemboursementDejaFaitLaQuestionDecide)
{
    demarre();
    ajouteEnregistrement(form->tables().Memoire, {{kNom, QStringLiteral("THÉ VERT")},
                                                  {QStringLiteral("DateEnvoi"), QDate(2026, 3, 12)},
                                                  {QStringLiteral("Nom"), QStringLiteral("Compte Paul")}});
    const QString texte = litFiche(QStringLiteral("01-odr-voir-produit.txt")).join(QLatin1Char('\n'));
    const QString question =
        QStringLiteral("Ce produit a déjà fait l'objet d'au moins un remboursement le "
                       ":12/03/2026 sur le compte : Compte Paul voulez-vous l'enregistrer ?");
    for (const bool oui : {false, true}) {
        // Each pass checks only its own question.
        script.oublieAppels();
        colleEtRelis(texte);
        edit("Edit15")->setText(QStringLiteral("Thé vert"));
        script.repond(oui);
        c<QToolButton>("Image2")->click();
        ASSERT_EQ(script.appels().size(), 1);
        EXPECT_EQ(script.appels().first().genre, DialoguesScript::Genre::Question);
        EXPECT_EQ(script.appels().first().titre, QStringLiteral("Attention !"));
        EXPECT_EQ(script.appels().first().texte, question);
        // The count stays 0 after no and becomes 1 after yes; the button tag is 0 in both cases.
        EXPECT_EQ(nombreDeFiches(), oui ? 1 : 0);
        // Rien d'enregistré, pas de bruit d'appareil photo.
        EXPECT_EQ(sonJoue(), oui);
        EXPECT_EQ(saisie()->tagBoutonFiche(), 0);
    }
}

TEST_F(SaisieFicheWebTest, SansTableDesRemboursementsElleEstCreeeEtLaFicheEnregistree)
{
    demarre();
    // Closed before deleting its file; saving must recreate memoire.db and still store the record
    // silently.
    form->tables().Memoire.close();
    ASSERT_TRUE(QFile::remove(form->tables().Memoire.filePath()));
    colleEtRelis(litFiche(QStringLiteral("02-sor-voir-modalites.txt")).join(QLatin1Char('\n')));
    c<QToolButton>("Image2")->click();
    EXPECT_TRUE(QFile::exists(dossier.path(QStringLiteral("tables/memoire.db"))));
    EXPECT_EQ(nombreDeFiches(), 1);
    EXPECT_TRUE(sonJoue());
    EXPECT_EQ(messages(), QStringList());
}

// An existing "Thé vert" with a visual. Answering no keeps it untouched. Answering yes replaces
// it, keeping the old record in produits2.db, the old visual in visuels2.db and the name in
// archives.db.
TEST_F(SaisieFicheWebTest, FicheDejaPresenteRemplaceeOuGardee)
{
    demarre();
    Catalogue::CatalogueTables& tables = form->tables();
    ajouteEnregistrement(tables.TableProduits, {{kNom, QStringLiteral("Thé vert")},
                                                {QStringLiteral("Preuve"), QStringLiteral("Ancienne fiche")},
                                                {QStringLiteral("NumProduit"), QStringLiteral("77")}});
    ajouteEnregistrement(tables.TableVisuels, {{kNom, QStringLiteral("Thé vert")},
                                               {QStringLiteral("NumProduit"), QStringLiteral("77")},
                                               {QStringLiteral("VisuelProduit"), jpegUni(Qt::yellow)}});
    const QString texte = litFiche(QStringLiteral("01-odr-voir-produit.txt")).join(QLatin1Char('\n'));
    const QString question = QStringLiteral("Cet enregistrement existe déjà ! Voulez-vous le remplacer ?");

    // Non : l'ancienne fiche reste telle quelle, sans bruit.
    colleEtRelis(texte);
    // Typed in capitals but expected to match the existing "Thé vert", as the question shows.
    edit("Edit15")->setText(QStringLiteral("THÉ VERT"));
    script.repond(false);
    c<QToolButton>("Image2")->click();
    EXPECT_EQ(script.textes(), QStringList{question});
    EXPECT_EQ(script.appels().first().titre, QStringLiteral("Attention !"));
    EXPECT_EQ(nombreDeFiches(), 1);
    EXPECT_TRUE(relis(QStringLiteral("Thé vert"), [](Table& t) {
        EXPECT_EQ(t.text(QStringLiteral("Preuve")), QStringLiteral("Ancienne fiche"));
    }));
    EXPECT_FALSE(sonJoue());

    // Oui : la nouvelle fiche remplace l'ancienne, gardée comme dernière fiche supprimée.
    script.oublieAppels();
    colleEtRelis(texte);
    edit("Edit15")->setText(QStringLiteral("THÉ VERT"));
    script.repond(true);
    c<QToolButton>("Image2")->click();
    EXPECT_EQ(script.textes(), QStringList{question});
    EXPECT_EQ(nombreDeFiches(), 1);
    compare(casDe("01-odr-voir-produit.txt"), QStringLiteral("THÉ VERT"));
    EXPECT_TRUE(sonJoue());
    Table tampon(dossier.path(QStringLiteral("tables/produits2.db")));
    tampon.open();
    ASSERT_EQ(tampon.recordCount(), 1);
    EXPECT_EQ(tampon.text(QStringLiteral("Preuve")), QStringLiteral("Ancienne fiche"));
    Table visuels2(dossier.path(QStringLiteral("tables/visuels2.db")));
    visuels2.open();
    ASSERT_EQ(visuels2.recordCount(), 1);
    EXPECT_EQ(visuels2.text(kNom), QStringLiteral("Thé vert"));
    // The new record comes from pasted text with no scan, so visuels.db ends empty.
    EXPECT_EQ(nombreDeFiches("visuels.db"), 0);
    Table archives(dossier.path(QStringLiteral("tables/archives.db")));
    archives.open();
    EXPECT_TRUE(archives.locate(kNom, QStringLiteral("Thé vert")));
    // Le tampon plein, « Restaurer la fiche » de l'onglet Produits rend l'ancienne fiche.
    EXPECT_TRUE(bouton("BitBtn43")->isEnabled());
}

// Removing the creation line while reviewing gives an information message, an emptied Memo1 and no
// record.
TEST_F(SaisieFicheWebTest, TexteNonConformeRienNEstEcrit)
{
    demarre();
    colleEtRelis(litFiche(QStringLiteral("01-odr-voir-produit.txt")).join(QLatin1Char('\n')));
    // L'utilisateur a ôté la ligne de création en relisant.
    memo("Memo1")->setPlainText(
        litFiche(QStringLiteral("01-odr-voir-produit.txt")).mid(1).join(QLatin1Char('\n')));
    edit("Edit15")->setText(QStringLiteral("Thé vert"));
    c<QToolButton>("Image2")->click();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels().first().genre, DialoguesScript::Genre::Information);
    EXPECT_EQ(script.appels().first().titre, QStringLiteral("Attention !"));
    EXPECT_EQ(script.appels().first().texte,
              QStringLiteral("Fiche non conforme, elle n'a pas été enregistrée !"));
    EXPECT_TRUE(memo("Memo1")->toPlainText().isEmpty());
    EXPECT_EQ(nombreDeFiches(), 0);
    EXPECT_FALSE(sonJoue());
}

// With visuals blocked, the record from the site is still saved, but no scan path is ever
// requested.
TEST_F(SaisieFicheWebTest, BloquerLesVisuelsNiScanNiVisuel)
{
    demarre();
    c<QCheckBox>("CheckBoxVisuels")->setChecked(true);
    const FicheDuSite& f = kFichesDuSite[1];
    ASSERT_TRUE(ouvre(QStringLiteral("/fiches/fiche-%1.html").arg(numeroDe(f.fichier))));
    bouton("BoutonFiche")->click();
    bouton("RbButton34")->click();
    c<QToolButton>("Image2")->click();
    compare(casDe(f.fichier), QString::fromUtf8(f.nomListe));
    EXPECT_EQ(site.demandes().filter(QStringLiteral("/odr/scans/")), QStringList());
    EXPECT_EQ(nombreDeFiches("visuels.db"), 0);
    EXPECT_EQ(messages(), QStringList());
}

// Neither page yields any text; validating gives only the non-conforming message and writes
// nothing.
TEST_F(SaisieFicheWebTest, PageSansCadresOuCadreVideRienDeLuRienDEcrit)
{
    demarre();
    for (const char* page : {"/fiches/sanscadres.html", "/fiches/cadrevide.html"}) {
        script.oublieAppels();
        ASSERT_TRUE(ouvre(QString::fromUtf8(page)));
        bouton("BoutonFiche")->click();
        EXPECT_TRUE(c("Panel66")->isVisible()) << page;
        EXPECT_TRUE(memo("Memo1")->toPlainText().trimmed().isEmpty()) << page;
        bouton("RbButton34")->click();
        c<QToolButton>("Image2")->click();
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("Fiche non conforme, elle n'a pas été enregistrée !")})
            << page;
        EXPECT_EQ(nombreDeFiches(), 0) << page;
    }
    EXPECT_FALSE(sonJoue());
}

// The edit button on the Web tab opens and closes Panel66, either with itself or with Image28, and
// its label toggles.
TEST_F(SaisieFicheWebTest, PanneauDeRelectureOuvertEtFerme)
{
    demarre();
    auto* RbButton31 = rbButton31();
    EXPECT_EQ(RbButton31->toolTip(), QStringLiteral("Edite la fiche contenue dans le presse-papier"));
    QGuiApplication::clipboard()->setText(
        QStringLiteral("x\n \n  y\nFiche créée le : 01/12/2026\n\n\nQuorvel 1\n   \nfin"));
    RbButton31->click();
    EXPECT_TRUE(c("Panel66")->isVisible());
    EXPECT_EQ(RbButton31->text(), QStringLiteral("Fermer fiche"));
    EXPECT_EQ(c<QLabel>("Label66")->text(),
              QStringLiteral("Edition de la fiche contenue dans le presse-papier :"));
    // Les lignes courtes de tête, puis les lignes blanches, ôtées ; la copie dans Memo8.
    const QString attendu = QStringLiteral("Fiche créée le : 01/12/2026\nQuorvel 1\nfin");
    EXPECT_EQ(memo("Memo1")->toPlainText(), attendu);
    EXPECT_EQ(memo("Memo8")->toPlainText(), attendu);
    // Memo1 does not wrap, so one text line stays one memo line.
    EXPECT_EQ(memo("Memo1")->lineWrapMode(), QPlainTextEdit::NoWrap);
    RbButton31->click();
    EXPECT_FALSE(c("Panel66")->isVisible());
    EXPECT_EQ(RbButton31->text(), QStringLiteral("Edition fiche"));
    RbButton31->click();
    c<QToolButton>("Image28")->click();
    EXPECT_FALSE(c("Panel66")->isVisible());
    EXPECT_EQ(RbButton31->text(), QStringLiteral("Edition fiche"));

    // Entrer dans le panneau ôte les lignes de tête d'au plus un caractère.
    RbButton31->click();
    memo("Memo1")->setPlainText(QStringLiteral("a\n\nb\nFiche"));
    // From "a", "", "b", "Fiche", entering removes the short and blank leading lines, leaving
    // "Fiche".
    saisie()->Panel66Enter();
    EXPECT_EQ(memo("Memo1")->toPlainText(), QStringLiteral("Fiche"));
}

// BoutonNomProduit opens and closes the name panel. Image22 closes it and brings back the name it
// had on opening, and Label70 blinks while it is open.
TEST_F(SaisieFicheWebTest, PanneauDuNomOuvertFermeEtNomRendu)
{
    demarre();
    auto* BoutonNomProduit = bouton("BoutonNomProduit");
    auto* Edit15 = edit("Edit15");
    QWidget* panneau = c("PanelNomProduit");
    Edit15->setText(QStringLiteral("Savon"));
    // Ouvert puis refermé par le même bouton : le nom n'est pas touché.
    BoutonNomProduit->click();
    EXPECT_TRUE(panneau->isVisible());
    // Opened at (10,0).
    EXPECT_EQ(panneau->pos(), QPoint(10, 0));
    EXPECT_EQ(BoutonNomProduit->text(), QStringLiteral("Fermer nom produit"));
    EXPECT_TRUE(c("Label70")->isVisible());
    EXPECT_TRUE(saisie()->clignote());
    Edit15->setText(QStringLiteral("Savon doux"));
    BoutonNomProduit->click();
    EXPECT_FALSE(panneau->isVisible());
    EXPECT_EQ(BoutonNomProduit->text(), QStringLiteral("Modif. nom produit"));
    EXPECT_EQ(Edit15->text(), QStringLiteral("Savon doux"));
    EXPECT_FALSE(saisie()->clignote());

    // Fermé sans modification : le nom de l'ouverture revient.
    BoutonNomProduit->click();
    Edit15->setText(QStringLiteral("Autre chose"));
    // Image22 discards "Autre chose" and restores "Savon doux", the name on opening.
    c<QToolButton>("Image22")->click();
    EXPECT_EQ(Edit15->text(), QStringLiteral("Savon doux"));
    EXPECT_FALSE(panneau->isVisible());
    EXPECT_EQ(BoutonNomProduit->text(), QStringLiteral("Modif. nom produit"));

    // Le clignotement : Timer4 cache l'étiquette, Timer5 la remontre.
    BoutonNomProduit->click();
    // Called directly, the timer handlers show how the blink works before the real timers are
    // checked.
    saisie()->Timer4Timer();
    EXPECT_FALSE(c("Label70")->isVisible());
    saisie()->Timer5Timer();
    EXPECT_TRUE(c("Label70")->isVisible());
    // Avec les vraies minuteries, l'étiquette cachée reparaît : elle clignote.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c("Label70")->isVisible(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c("Label70")->isVisible(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c("Label70")->isVisible(); }, 3000));
    // Arrêté pendant que l'étiquette est cachée, le clignotement la laisse visible.
    saisie()->PanelNomProduitExit();
    EXPECT_TRUE(c("Label70")->isVisible());
    EXPECT_FALSE(saisie()->clignote());
    saisie()->PanelNomProduitEnter();

    // Entrer dans le panneau ôte les blancs de tête ; un nom vide est cherché dans la liste.
    Edit15->setText(QStringLiteral("   Savon  doux "));
    saisie()->PanelNomProduitEnter();
    EXPECT_EQ(Edit15->text(), QStringLiteral("Savon  doux "));
    memo("Memo1")->setPlainText(QStringLiteral("Fiche créée le : 01/12/2026\nQuorvel 555"));
    memo("Memo11")->setPlainText(
        QStringLiteral("<li><a href=\"f?n=444\">Non</a></li>\n<li><a href=\"f?n=555\">Oui</a></li>"));
    // With a blank name, entering takes the number from Memo1's "Quorvel 555" line and picks the
    // Memo11 link carrying n=555, so the name becomes "Oui".
    Edit15->setText(QStringLiteral("   "));
    saisie()->PanelNomProduitEnter();
    EXPECT_EQ(Edit15->text(), QStringLiteral("Oui"));
    EXPECT_EQ(saisie()->numeroFiche(), QStringLiteral("555"));
    saisie()->PanelNomProduitExit();
    EXPECT_FALSE(saisie()->clignote());
}

TEST_F(SaisieFicheWebTest, QuitterLOngletFermeLesPanneaux)
{
    demarre();
    colleEtRelis(litFiche(QStringLiteral("01-odr-voir-produit.txt")).join(QLatin1Char('\n')));
    rbButton31()->click();
    ASSERT_TRUE(c("Panel66")->isVisible());
    // Moving to page index 2 hides both panels, resets both button labels and stops the blink.
    c<QTabWidget>("PageControl1")->setCurrentIndex(2);
    EXPECT_TRUE(c("Panel66")->isHidden());
    EXPECT_TRUE(c("PanelNomProduit")->isHidden());
    EXPECT_EQ(rbButton31()->text(), QStringLiteral("Edition fiche"));
    EXPECT_EQ(bouton("BoutonNomProduit")->text(), QStringLiteral("Modif. nom produit"));
    EXPECT_FALSE(saisie()->clignote());
}

} // namespace

// Le serveur maison lancé pour de vrai, Kalvo.ini pointé sur lui ; le membre est du 13.
class SaisieFicheWebHejmoTest : public SaisieFicheWebTest
{
protected:
    // Points the home entry of Kalvo.ini at the real server and sets department 13. hejmo is a
    // member initializer, so it already exists when this body runs.
    SaisieFicheWebHejmoTest()
    {
        const QString ini = dossier.path(QStringLiteral("params/Kalvo.ini"));
        QByteArray reglages = contenu(ini);
        reglages.replace("http://127.0.0.1:9/maison/", (hejmo->racine() + QStringLiteral("/")).toUtf8());
        ecrit(ini, reglages);
        ecrit(dossier.path(QStringLiteral("params/Dept.txt")), "13\r\n");
    }

    QList<QStringList> soumissions() const
    {
        // All server submissions in id order, as text columns.
        return lignesHejmo(hejmo->dossier(),
                           "SELECT identif, nomproduit, dateenvoi, datelimite, dept, tyoffre "
                           "FROM soumissions ORDER BY id");
    }

    std::unique_ptr<ProcessusHejmo> hejmo = std::make_unique<ProcessusHejmo>();
    const QStringList lignes = litFiche(QStringLiteral("02-sor-voir-modalites.txt"));
    const QString texte = lignes.join(QLatin1Char('\n'));
};

TEST_F(SaisieFicheWebHejmoTest, FichesEnvoyeesAuServeurPuisLeNomLePlusEnvoyeProposePourLaMemeAdresse)
{
    demarre();
    const QString creme = QStringLiteral("Crème Doucéa");
    // Three saves of the same text: Crème Doucéa, another name, then Crème Doucéa again.
    const QStringList noms = {creme, QStringLiteral("Autre nom"), creme};
    for (int i = 0; i < int(noms.size()); ++i) {
        colleEtRelis(texte);
        // Rien d'envoyé encore pour cette adresse : le nom tiré du texte reste.
        if (i == 0) {
            EXPECT_EQ(edit("Edit15")->text(), Capture::NomProduitDuTexte(lignes));
        }
        edit("Edit15")->setText(noms[i]);
        if (i == 2)
            script.repond(true); // la fiche du même nom est remplacée, et envoyée de nouveau
        c<QToolButton>("Image2")->click();
    }
    QStringList fiche;
    ASSERT_TRUE(relis(creme, [&](Table& t) {
        for (const char* champ : {"Identif", "NomProduit", "DateLimite", "TyOffre"})
            fiche << t.text(QLatin1String(champ));
    }));
    EXPECT_EQ(fiche[0], QStringLiteral("321999151991"));
    // Each submission carries the Identif, the name, the fixed day as send date, the deadline,
    // department 13 and the offer type.
    const QStringList envoi = {fiche[0], creme, QStringLiteral("15/12/2026"), fiche[2], QStringLiteral("13"),
                               fiche[3]};
    const QList<QStringList> recues = soumissions();
    ASSERT_EQ(recues.size(), 3);
    EXPECT_EQ(recues[0], envoi);
    EXPECT_EQ(recues[1][1], QStringLiteral("Autre nom"));
    EXPECT_EQ(recues[2], envoi);

    // Deux envois de ce nom contre un seul de l'autre : le serveur propose le premier, trouvé par
    // l'adresse du texte de saisie.
    colleEtRelis(texte);
    // Pasting the same text again proposes the identifier sent most often under one name, 2
    // against 1, and its name fills Edit15.
    EXPECT_EQ(saisie()->identifPropose(), fiche[0]);
    EXPECT_EQ(edit("Edit15")->text(), creme);
    // The only message is the replace question from the third save.
    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("Cet enregistrement existe déjà ! Voulez-vous le remplacer ?")}));
}

TEST_F(SaisieFicheWebHejmoTest, ServeurArreteLaSaisieSeFaitSansMessageEtGardeLeNom)
{
    // The server process is destroyed before the form starts, so no server answers.
    hejmo.reset();
    demarre();
    colleEtRelis(texte);
    EXPECT_EQ(edit("Edit15")->text(), Capture::NomProduitDuTexte(lignes));
    edit("Edit15")->setText(QStringLiteral("Sans serveur"));
    c<QToolButton>("Image2")->click();
    EXPECT_TRUE(relis(QStringLiteral("Sans serveur"), [](Table& t) {
        // Without a server, the record is still saved with its Identif, the sound plays and no
        // message appears.
        EXPECT_EQ(t.text(QStringLiteral("Identif")), QStringLiteral("321999151991"));
    }));
    EXPECT_TRUE(sonJoue());
    EXPECT_EQ(messages(), QStringList());
}
