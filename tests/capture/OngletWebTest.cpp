#include "main/capture/OngletWeb.h"

#include "BaseHejmoLue.h"
#include "ModulesDeTest.h"
#include "PagesDeTest.h"
#include "connect/ProcessusHejmo.h"
#include "connect/ReglagesMembre.h"
#include "main/app/TForm1.h"
#include "main/capture/Navigateur.h"
#include "main/capture/OuvertureSysteme.h"
#include "main/capture/TForm19.h"
#include "main/connect/RequetesMaison.h"
#include "support/AttenteBoucle.h"
#include "support/DialoguesScript.h"
#include "support/ProgrammeTemoin.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

constexpr int kAttente = 20000;
const QString kAvertissement =
    QStringLiteral("Si vous utilisez un site différent que ceux livrés avec ce logiciel le fonctionnement "
                   "n'est pas garanti et veillez à vous assurer auprès du webmaster qu'il vous autorise à "
                   "utiliser son site. ");

QString hote(const ServeurHttpTest& serveur)
{
    return serveur.url(QStringLiteral("/")).authority();
}

bool attendQue(const std::function<bool()>& condition, int ms = kAttente)
{
    return ::attendQue(condition, ms);
}

class OngletWebTest : public ::testing::Test
{
protected:
    OngletWebTest()
    {
        for (ServeurHttpTest* s : {&fiches, &siteA, &siteB})
            sertPagesDeTest(*s);
        const QString ini =
            QStringLiteral(
                "[siteFiches]\naddress=%1\nword=%2/fiches\nhost=%2\n"
                "[siteA]\nname=Site A\naddress=%3\nword=%4\nhost=%4\nformAddress=http://%4/formulaire.html\n"
                "[siteB]\nname=Site B\naddress=%5\nword=%6\nhost=%6\n"
                "[home]\nname=Maison\naddress=http://%6/maison/\n[chat]\nport=%7\n")
                .arg(fiches.url(QStringLiteral("/fiches/fiche.html")).toString(), hote(fiches),
                     siteA.url(QStringLiteral("/sitea/offre.html")).toString(), hote(siteA),
                     siteB.url(QStringLiteral("/siteb/offre.html")).toString(), hote(siteB),
                     QString::number(portLibre()));
        ecrit(dossier.path(QStringLiteral("params/Kalvo.ini")), ini.toUtf8());
        // Un membre connu : l'ouverture d'un site le connecte sans rien demander.
        ecrit(dossier.path(QStringLiteral("params/Pseudo.txt")), "Testeur\r\n");
        ecrit(dossier.path(QStringLiteral("params/Dept.txt")), "13\r\n");
        precedente = Capture::remplaceOuvertureSysteme([this](const QString& a) { ouvertes << a; });
    }
    ~OngletWebTest() override { Capture::remplaceOuvertureSysteme(precedente); }

    // Montre la fenêtre et attend le navigateur, créé après le premier dessin, sur sa page blanche.
    void demarre()
    {
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(attendQue([&] { return form->ongletWeb()->WebBrowser1() != nullptr; }, kAttente));
        ASSERT_TRUE(attendQue(
            [&] { return texte("Edit1") == QStringLiteral("about:blank") && !page()->url().isEmpty(); },
            kAttente));
    }

    Navigateur* navigateur() const { return form->ongletWeb()->WebBrowser1(); }
    QWebEnginePage* page() const { return qobject_cast<QWebEngineView*>(navigateur()->vue())->page(); }
    template <typename T = QWidget> T* c(const char* nom) const { return controle<T>(form.get(), nom); }
    QString texte(const char* nom) const { return c<QLineEdit>(nom)->text(); }

    // Attend la fin du chargement que `action` déclenche.
    [[nodiscard]] bool chargement(const std::function<void()>& action)
    {
        bool complet = false;
        const auto connexion =
            QObject::connect(navigateur(), &Navigateur::DocumentComplete, [&complet] { complet = true; });
        action();
        const bool fait = attendQue([&] { return complet; }, kAttente);
        QObject::disconnect(connexion);
        // Le traitement de la fin de chargement suit l'annonce : on le laisse finir.
        QCoreApplication::processEvents();
        return fait;
    }

    // Résultat d'un script de la page, attendu.
    QVariant evalue(const QString& code)
    {
        auto resultat = std::make_shared<std::optional<QVariant>>();
        page()->runJavaScript(code, [resultat](const QVariant& v) { *resultat = v; });
        if (!attendQue([&] { return resultat->has_value(); }, kAttente))
            return QStringLiteral("<sans réponse>");
        return **resultat;
    }

    void ajouteLien(const QString& libelle, const QString& lien)
    {
        Table& liens = form->tables().Tableliens;
        liens.append();
        liens.setValue(QStringLiteral("Libelle"), libelle);
        liens.setValue(QStringLiteral("Lien"), lien);
        liens.post();
    }

    TestAppFolder dossier;
    DialoguesScript script;
    ServeurHttpTest fiches;
    ServeurHttpTest siteA;
    ServeurHttpTest siteB;
    QStringList ouvertes;
    std::function<void(const QString&)> precedente;
    std::unique_ptr<TForm1> form;
};

TEST_F(OngletWebTest, SitesOuvertsFermesEtPageDeFichePrepareePourLaSaisie)
{
    QFile::remove(dossier.path(QStringLiteral("params/Brivol.txt")));
    demarre();
    // Démarrage : deux liens (sites A et B), le changeur de site visible, l'adresse par défaut écrite.
    EXPECT_EQ(c<QPushButton>("BoutonWebOn")->text(), QStringLiteral("Site A"));
    EXPECT_TRUE(c<QPushButton>("BoutonWebOn")->isVisible());
    EXPECT_FALSE(c<QPushButton>("BoutonWebOff")->isVisible());
    EXPECT_TRUE(c("UpDown1")->isVisible());
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/Brivol.txt"))),
              (siteA.url(QStringLiteral("/sitea/offre.html")).toString() + QStringLiteral("\r\n")).toUtf8());
    EXPECT_TRUE(form->ongletWeb()->blocagePopups());

    // Le changeur passe au site suivant puis revient au premier après le dernier.
    ajouteLien(QStringLiteral("Fiches"), fiches.url(QStringLiteral("/fiches/fiche.html")).toString());
    ajouteLien(QStringLiteral("Ailleurs"), QStringLiteral("http://127.0.0.1:9/rien.html"));
    form->tables().Tableliens.first();
    QStringList vus;
    for (int i = 0; i < 5; ++i) {
        c<QToolButton>(i % 2 ? "UpDown1Bas" : "UpDown1Haut")->click();
        vus << c<QPushButton>("BoutonWebOn")->text();
    }
    EXPECT_EQ(vus,
              QStringList({QStringLiteral("Site B"), QStringLiteral("Fiches"), QStringLiteral("Ailleurs"),
                           QStringLiteral("Site A"), QStringLiteral("Site B")}));
    EXPECT_EQ(c<QPushButton>("BoutonWebOff")->text(), QStringLiteral("Fermer Site B"));

    // Un lien d'aucun des trois sites n'est pas ouvert, bien que son libellé soit montré.
    c<QToolButton>("UpDown1Haut")->click();
    c<QToolButton>("UpDown1Haut")->click();
    ASSERT_EQ(c<QPushButton>("BoutonWebOn")->text(), QStringLiteral("Ailleurs"));
    c<QPushButton>("BoutonWebOn")->click();
    EXPECT_TRUE(c<QPushButton>("BoutonWebOff")->isVisible());
    EXPECT_FALSE(c("UpDown1")->isEnabled());
    EXPECT_TRUE(script.appels().isEmpty());
    // La page blanche rechargée à la fermeture est attendue : sa fin ne doit pas compter pour la suivante.
    ASSERT_TRUE(chargement([&] { c<QPushButton>("BoutonWebOff")->click(); }));
    EXPECT_TRUE(c("UpDown1")->isEnabled());

    // Le site des fiches : avertissement, puis la page chargée prépare la saisie.
    for (int i = 0; i < 3; ++i)
        c<QToolButton>("UpDown1Bas")->click();
    ASSERT_EQ(c<QPushButton>("BoutonWebOn")->text(), QStringLiteral("Fiches"));
    c<QPushButton>("BoutonFiche")->setEnabled(false);
    ASSERT_TRUE(chargement([&] { c<QPushButton>("BoutonWebOn")->click(); }));
    ASSERT_EQ(script.textes(), QStringList({kAvertissement}));
    EXPECT_EQ(script.appels().first().titre, QStringLiteral("Attention !"));
    EXPECT_EQ(texte("Edit1"), fiches.url(QStringLiteral("/fiches/fiche.html")).toString());
    EXPECT_EQ(texte("Edit15"), QStringLiteral("Savon doux"));
    EXPECT_EQ(form->ongletWeb()->nomSauve(), QStringLiteral("Savon doux"));
    EXPECT_TRUE(c<QPushButton>("BoutonFiche")->isEnabled());
    // Les cadres chargés après la page ne laissent pas ses boutons éteints.
    EXPECT_TRUE(c<QPushButton>("BoutonNomProduit")->isEnabled());
    EXPECT_TRUE(c<QPushButton>("RbButton27")->isEnabled());
    EXPECT_EQ(c<QPushButton>("BoutonWebOff")->text(), QStringLiteral("Fermer Fiches"));
    EXPECT_TRUE(c<QPushButton>("BoutonWebOff")->isVisible());
    EXPECT_FALSE(c<QPushButton>("BoutonWebOn")->isVisible());
    // Le texte sélectionné de la page est dans le mémo de saisie et sa copie.
    const QStringList attendu = {QStringLiteral("Offre de remboursement"),
                                 QStringLiteral("Savon doux 250 ml"), QStringLiteral("Jusqu'au 31/12")};
    EXPECT_EQ(c<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              attendu);
    EXPECT_EQ(c<QPlainTextEdit>("Memo8")->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              attendu);
    EXPECT_TRUE(c<QPlainTextEdit>("Memo7")->toPlainText().isEmpty());

    // Une page du site B tapée dans la barre d'adresse : le nom de produit est vidé avant d'y aller.
    script.oublieAppels();
    c<QLineEdit>("Edit1")->setText(siteB.url(QStringLiteral("/siteb/offre.html")).toString());
    ASSERT_TRUE(chargement([&] { QTest::keyClick(c<QLineEdit>("Edit1"), Qt::Key_Return); }));
    EXPECT_TRUE(script.appels().isEmpty());
    EXPECT_TRUE(texte("Edit15").isEmpty());
    EXPECT_TRUE(c<QPushButton>("BoutonNomProduit")->isEnabled());
    EXPECT_TRUE(c<QPushButton>("RbButton27")->isEnabled());

    // Page précédente : retour sur la fiche, dont le nom est repris.
    ASSERT_TRUE(chargement([&] { c<QPushButton>("RbButton1")->click(); }));
    EXPECT_EQ(texte("Edit1"), fiches.url(QStringLiteral("/fiches/fiche.html")).toString());
    EXPECT_EQ(texte("Edit15"), QStringLiteral("Savon doux"));

    // Une fiche sans en-tête de titre laisse le nom tel quel.
    c<QLineEdit>("Edit1")->setText(fiches.url(QStringLiteral("/fiches/sanstitre.html")).toString());
    c<QPushButton>("BoutonFiche")->setEnabled(false);
    ASSERT_TRUE(chargement([&] { QTest::keyClick(c<QLineEdit>("Edit1"), Qt::Key_Return); }));
    EXPECT_EQ(script.textes(), QStringList({kAvertissement}));
    EXPECT_TRUE(texte("Edit15").isEmpty()); // vidé avant la navigation, pas rempli après
    EXPECT_EQ(form->ongletWeb()->nomSauve(), QStringLiteral("Savon doux"));

    // Fermeture du site : page blanche, bouton de site et changeur rendus.
    ASSERT_TRUE(chargement([&] { c<QPushButton>("BoutonWebOff")->click(); }));
    EXPECT_EQ(texte("Edit1"), QStringLiteral("about:blank"));
    EXPECT_TRUE(c<QPushButton>("BoutonWebOn")->isVisible());
    EXPECT_FALSE(c<QPushButton>("BoutonWebOff")->isVisible());
    EXPECT_TRUE(c("UpDown1")->isEnabled());
    EXPECT_FALSE(c("BoutonTailleNavigateur")->isVisible());

    // Menu de la barre d'adresse : l'adresse du site A, ouverte comme site A.
    ASSERT_TRUE(chargement([&] { form->ongletWeb()->AdresseBrivolapardfaut1Click(); }));
    EXPECT_EQ(texte("Edit1"), siteA.url(QStringLiteral("/sitea/offre.html")).toString());
    EXPECT_EQ(c<QPushButton>("BoutonWebOff")->text(), QStringLiteral("Fermer Brivola"));
    EXPECT_EQ(c<QPushButton>("BoutonWebOn")->text(), QStringLiteral("Ouvrir Brivola"));
    EXPECT_TRUE(c<QPushButton>("BoutonWebOff")->isVisible());
    EXPECT_TRUE(c<QPushButton>("BoutonFiche")->isEnabled());
}

TEST_F(OngletWebTest, BlocageDesPopupsEtPublicitesFermeesDansLeSeulNavigateur)
{
    demarre();
    const auto fenetresWeb = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<QWebEngineView*>(w) != nullptr;
        return n;
    };
    int demandes = 0;
    QObject::connect(navigateur(), &Navigateur::NewWindow2, [&demandes](bool&) { ++demandes; });
    c<QLineEdit>("Edit1")->setText(siteB.url(QStringLiteral("/popup.html")).toString());
    ASSERT_TRUE(chargement([&] { QTest::keyClick(c<QLineEdit>("Edit1"), Qt::Key_Return); }));
    auto* CheckBox3 = c<QCheckBox>("CheckBox3");
    ASSERT_TRUE(CheckBox3->isChecked());
    evalue(QStringLiteral("ouvre();"));
    ASSERT_TRUE(attendQue([&] { return demandes == 1; }, kAttente));
    EXPECT_EQ(fenetresWeb(), 0);

    // La case décochée lève le blocage ; recochée, elle le remet.
    CheckBox3->click();
    EXPECT_FALSE(CheckBox3->isChecked());
    EXPECT_FALSE(form->ongletWeb()->blocagePopups());
    evalue(QStringLiteral("ouvre();"));
    ASSERT_TRUE(attendQue([&] { return demandes == 2; }, kAttente));
    EXPECT_EQ(fenetresWeb(), 1);
    CheckBox3->click();
    EXPECT_TRUE(CheckBox3->isChecked());
    EXPECT_TRUE(form->ongletWeb()->blocagePopups());

    // Levé le temps d'une saisie, le blocage revient au tic de la minuterie tant que la case est cochée.
    form->ongletWeb()->leveBlocageUnMoment();
    EXPECT_FALSE(form->ongletWeb()->blocagePopups());
    form->ongletWeb()->Timer3Timer();
    EXPECT_TRUE(form->ongletWeb()->blocagePopups());

    // Page de liste du site des fiches, case cochée : les clics vont au navigateur seul, le pointeur
    // ne bouge pas ; seuls les points qui tombent dans le navigateur sont cliqués.
    const QPoint pointeur = QCursor::pos();
    c<QLineEdit>("Edit1")->setText(fiches.url(QStringLiteral("/odr/liste.html")).toString());
    ASSERT_TRUE(chargement([&] { QTest::keyClick(c<QLineEdit>("Edit1"), Qt::Key_Return); }));
    QWidget* vue = navigateur()->vue();
    QStringList attendus;
    QList<QPoint> points = {{975, 408},  {1000, 408}, {1035, 408}, {1111, 603},
                            {1111, 616}, {1111, 614}, {1111, 602}};
    for (int i = 1; i <= 40; ++i)
        points << QPoint(980, 300 + 8 * i);
    for (const QPoint& p : points) {
        const QPoint dansVue = vue->mapFrom(form.get(), p);
        if (vue->rect().contains(dansVue))
            attendus << QStringLiteral("%1,%2").arg(dansVue.x()).arg(dansVue.y());
    }
    ASSERT_GT(attendus.size(), 10);
    ASSERT_LT(attendus.size(), points.size());
    ASSERT_TRUE(attendQue([&] { return evalue(QStringLiteral("clics.length")).toInt() >= attendus.size(); },
                          kAttente));
    EXPECT_EQ(evalue(QStringLiteral("clics.join(';')")).toString(), attendus.join(QLatin1Char(';')));
    EXPECT_EQ(QCursor::pos(), pointeur);
}

TEST_F(OngletWebTest, BoutonsDeNavigationTailleEtPagesExterieures)
{
    demarre();
    // Réglages par défaut écrits au démarrage.
    EXPECT_EQ(
        contenu(dossier.path(QStringLiteral("params/forum.txt"))),
        (QStringLiteral("Ouvrir Maison\r\nhttp://") + hote(siteB) + QStringLiteral("/maison/\r\n")).toUtf8());
    EXPECT_EQ(c<QPushButton>("BoutonForum")->text(), QStringLiteral("Ouvrir Maison"));
    EXPECT_EQ(c<QPushButton>("RbButton26")->text(), QStringLiteral("Maison"));

    // Bouton 2 : titre vide enregistré comme le défaut ; la fermeture du panneau enregistre.
    form->ongletWeb()->Paramtrerleboutondenavigation2Click();
    ASSERT_TRUE(c("RbPanel48")->isVisible());
    EXPECT_EQ(c("RbPanel48")->pos(), QPoint(200, 300));
    EXPECT_EQ(texte("Edit18"), QStringLiteral("Maison"));
    const QString adresseFiches = fiches.url(QStringLiteral("/fiches/autre.html")).toString();
    c<QLineEdit>("Edit18")->clear();
    c<QLineEdit>("Edit19")->setText(adresseFiches);
    c<QToolButton>("Image1")->click();
    EXPECT_FALSE(c("RbPanel48")->isVisible());
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/forum2.txt"))),
              (QStringLiteral("Maison\r\n") + adresseFiches + QStringLiteral("\r\n")).toUtf8());
    // Son adresse est du site des fiches : avertissement, puis ouverture par le système.
    c<QPushButton>("RbButton26")->click();
    EXPECT_EQ(script.textes(), QStringList({kAvertissement}));

    // Bouton 1 : la fermeture par l'image n'enregistre pas, le bouton d'enregistrement si.
    form->ongletWeb()->Paramtrerleboutondenavigation1Click();
    c<QLineEdit>("Edit16")->setText(QStringLiteral("Forum"));
    c<QToolButton>("Image21")->click();
    EXPECT_FALSE(c("RbPanel44")->isVisible());
    EXPECT_EQ(c<QPushButton>("BoutonForum")->text(), QStringLiteral("Ouvrir Maison"));
    form->ongletWeb()->Paramtrerleboutondenavigation1Click();
    c<QLineEdit>("Edit16")->setText(QStringLiteral("Forum"));
    c<QLineEdit>("Edit17")->setText(QStringLiteral("http://127.0.0.1:9/forum"));
    c<QPushButton>("RbButton28")->click();
    EXPECT_EQ(c<QPushButton>("BoutonForum")->text(), QStringLiteral("Forum"));
    EXPECT_EQ(contenu(dossier.path(QStringLiteral("params/forum.txt"))),
              QByteArray("Forum\r\nhttp://127.0.0.1:9/forum\r\n"));
    c<QPushButton>("BoutonForum")->click();
    c<QPushButton>("BitBtn46")->click();
    c<QPushButton>("RbButton35")->click();
    c<QPushButton>("RbButton36")->click();
    EXPECT_EQ(
        ouvertes,
        QStringList({adresseFiches, QStringLiteral("http://127.0.0.1:9/forum"),
                     QStringLiteral("http://") + hote(siteB) + QStringLiteral("/maison/phorum/index.php"),
                     siteB.url(QStringLiteral("/siteb/offre.html/ajoutodr.shtml")).toString(),
                     QStringLiteral("http://") + hote(siteA) + QStringLiteral("/formulaire.html")}));

    // Taille du navigateur : le bouton bascule entre les deux largeurs, la réglette fixe la largeur.
    auto* taille = c<QToolButton>("BoutonTailleNavigateur");
    taille->show();
    EXPECT_EQ(navigateur()->geometry().x(), 182);
    EXPECT_EQ(navigateur()->width(), 835);
    taille->click();
    EXPECT_EQ(taille->x(), 0);
    EXPECT_EQ(taille->toolTip(), QStringLiteral("Réduire le navigateur"));
    EXPECT_EQ(navigateur()->x(), 20);
    EXPECT_EQ(navigateur()->width(), 999);
    taille->click();
    EXPECT_EQ(taille->x(), 184);
    EXPECT_EQ(taille->toolTip(), QStringLiteral("Agrandir le navigateur"));
    EXPECT_EQ(navigateur()->x(), 182);
    c<QSlider>("TrackBar1")->setValue(700);
    EXPECT_EQ(navigateur()->x(), 317);
    EXPECT_EQ(navigateur()->width(), 700);
    // « Nouveautés » des fiches arrête une page qui ne finit pas de se charger.
    c<QLineEdit>("Edit1")->setText(fiches.url(QStringLiteral("/sansfin.html")).toString());
    QTest::keyClick(c<QLineEdit>("Edit1"), Qt::Key_Return);
    ASSERT_TRUE(attendQue([&] { return fiches.demandes().contains(QStringLiteral("/sansfin.html")); }));
    ASSERT_TRUE(chargement([&] { c<QRadioButton>("RadioButton4")->click(); }));

    // Quitter l'onglet remet le navigateur à sa place.
    taille->click();
    c<QTabWidget>("PageControl1")->setCurrentIndex(2);
    EXPECT_EQ(taille->x(), 184);
    EXPECT_EQ(navigateur()->x(), 182);
    EXPECT_EQ(navigateur()->width(), 835);
    EXPECT_FALSE(c<QPushButton>("BoutonNomProduit")->isEnabled());
    // Le panneau du bouton 1 est caché en quittant l'onglet des fiches.
    form->ongletWeb()->Paramtrerleboutondenavigation1Click();
    EXPECT_FALSE(c("RbPanel44")->isHidden());
    c<QTabWidget>("PageControl1")->setCurrentIndex(0);
    EXPECT_TRUE(c("RbPanel44")->isHidden());
}

TEST_F(OngletWebTest, SansModuleDuNavigateurLOngletResteSansNavigateur)
{
    DossierModulesVide sansModule;
    JournalDeTest journal;
    form = std::make_unique<TForm1>();
    form->show();
    // Le module est cherché après le premier dessin ; son absence est notée au journal.
    ASSERT_TRUE(attendQue([&] { return !journal.messages().filter(sansModule.path()).isEmpty(); }))
        << journal.messages().join(u'\n').toStdString();
    EXPECT_EQ(form->ongletWeb()->WebBrowser1(), nullptr);
    EXPECT_EQ(form->findChild<Navigateur*>(), nullptr);
    // La barre d'adresse reste utilisable, sans rien ouvrir ni rien casser.
    EXPECT_TRUE(c("Edit1")->isVisible());
    c<QLineEdit>("Edit1")->setText(siteA.url(QStringLiteral("/sitea/offre.html")).toString());
    QTest::keyClick(c<QLineEdit>("Edit1"), Qt::Key_Return);
    c<QPushButton>("RbButton1")->click();
    EXPECT_TRUE(c<QPushButton>("BoutonFiche")->isEnabled());
    EXPECT_TRUE(siteA.demandes().isEmpty());
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(OngletWebTest, EditionDesLiensRafraichitLeBoutonDeSite)
{
    QDir().mkpath(dossier.path(QStringLiteral("tables")));
    TForm1 f;
    TForm19 Form19;
    Form19.lie(f.tables().Tableliens);
    f.ongletWeb()->lieForm19(&Form19);
    QObject::connect(&Form19, &TForm19::siteModifie, f.ongletWeb(), &OngletWeb::Majboutonsite);
    f.tables().TesteExistenceLiens();
    f.ongletWeb()->ChargeSite1();
    ASSERT_EQ(f.tables().Tableliens.recordCount(), 2);
    controle<QPushButton>(&Form19, "Nav1Inserer")->click();
    f.tables().Tableliens.setValue(QStringLiteral("Libelle"), QStringLiteral("Nouveau"));
    f.tables().Tableliens.setValue(QStringLiteral("Lien"), QStringLiteral("http://127.0.0.1:9/"));
    controle<QPushButton>(&Form19, "BitBtn1")->click();
    EXPECT_EQ(controle<QPushButton>(&f, "BoutonWebOn")->text(), QStringLiteral("Nouveau"));
    EXPECT_EQ(controle<QPushButton>(&f, "BoutonWebOff")->text(), QStringLiteral("Fermer Nouveau"));
    Table relue(dossier.path(QStringLiteral("tables/liens.dbf")));
    relue.open();
    EXPECT_EQ(relue.recordCount(), 3);
}

} // namespace

// Le serveur maison lancé pour de vrai, avec la version qu'il annonce ; Kalvo.ini pointé sur lui.
class OngletWebVersionTest : public OngletWebTest
{
protected:
    void pointeMaisonSur(const QString& racine)
    {
        const QString ini = dossier.path(QStringLiteral("params/Kalvo.ini"));
        QByteArray reglages = contenu(ini);
        reglages.replace((QStringLiteral("http://") + hote(siteB) + QStringLiteral("/maison/")).toUtf8(),
                         (racine + QStringLiteral("/")).toUtf8());
        ecrit(ini, reglages);
    }
    // Ouvre le site A, le premier lien, et attend sa page.
    void ouvreSiteA()
    {
        ASSERT_EQ(c<QPushButton>("BoutonWebOn")->text(), QStringLiteral("Site A"));
        ASSERT_TRUE(chargement([&] { c<QPushButton>("BoutonWebOn")->click(); }));
        EXPECT_EQ(texte("Edit1"), siteA.url(QStringLiteral("/sitea/offre.html")).toString());
        EXPECT_TRUE(c<QPushButton>("BoutonFiche")->isEnabled());
    }
    QList<QStringList> avis(const ProcessusHejmo& hejmo) const
    {
        return lignesHejmo(hejmo.dossier(), "SELECT ip FROM avis ORDER BY id");
    }
};

TEST_F(OngletWebVersionTest, VersionPlusRecenteDuServeurProposeeEtOuiAvertitLeServeur)
{
    ProcessusHejmo hejmo({QStringLiteral("--version"), QStringLiteral("210105")});
    pointeMaisonSur(hejmo.racine());
    demarre();
    // Le nom de l'ordinateur, pour que son adresse se résolve sans quitter la machine.
    form->ongletWeb()->requetes().setNomMachine([] { return QStringLiteral("localhost"); });
    EXPECT_EQ(texte("Edit21"), QStringLiteral("0"));
    EXPECT_EQ(texte("EditVersion"), QStringLiteral("210104"));
    EXPECT_FALSE(c("Edit21")->isVisible());
    EXPECT_FALSE(c("EditVersion")->isVisible());

    // Non : rien n'est envoyé, le site s'ouvre de même.
    script.repond(false);
    ouvreSiteA();
    EXPECT_EQ(texte("Edit21"), QStringLiteral("210105"));
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels().first().genre, DialoguesScript::Genre::Question);
    EXPECT_EQ(script.appels().first().titre, QStringLiteral("Message Kalvo"));
    EXPECT_EQ(script.appels().first().texte,
              QStringLiteral("Une nouvelle version de Kalvo est disponible, voulez-vous l'installer ?"));
    EXPECT_TRUE(avis(hejmo).isEmpty());

    // Oui : l'avis au serveur, puis Relevo lancé et Kalvo fermé sans autre question.
    ASSERT_TRUE(chargement([&] { c<QPushButton>("BoutonWebOff")->click(); }));
    ASSERT_TRUE(poseTemoin(dossier.path(), QStringLiteral("Relevo")));
    // La vérification seule, sans la page du site : Kalvo fermé, rien ne doit plus la charger.
    script.repond(true);
    form->ongletWeb()->Verifieversion();
    EXPECT_EQ(lancementTemoin(dossier.path(), QStringLiteral("Relevo")),
              dossier.path() + QStringLiteral("|0"));
    EXPECT_EQ(script.appels().size(), 2);
    EXPECT_EQ(avis(hejmo), QList<QStringList>({{QStringLiteral("127.0.0.1")}}));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(OngletWebVersionTest, VersionEgaleOuAncienneRienNEstDemande)
{
    for (const char* version : {"210104", "210103"}) {
        ProcessusHejmo hejmo({QStringLiteral("--version"), QLatin1String(version)});
        pointeMaisonSur(hejmo.racine());
        demarre();
        ouvreSiteA();
        EXPECT_EQ(texte("Edit21"), QLatin1String(version));
        EXPECT_TRUE(script.appels().isEmpty()) << version;
        EXPECT_TRUE(avis(hejmo).isEmpty());
        // La version vérifiée, le membre s'est connecté au serveur maison.
        // (L'écoute du port de discussion peut échouer quand les essais tournent ensemble : seul
        // le décompte est vérifié.)
        EXPECT_TRUE(c<QLineEdit>("Editmessage")->text().startsWith(QStringLiteral("Il y a 1 connecté.")))
            << version;
        EXPECT_EQ(lignesHejmo(hejmo.dossier(), "SELECT pseudo FROM membres"),
                  QList<QStringList>({{QStringLiteral("Testeur")}}));
        form.reset();
        // Le fichier de réglages retrouve son adresse d'origine pour le tour suivant.
        const QString ini = dossier.path(QStringLiteral("params/Kalvo.ini"));
        QByteArray reglages = contenu(ini);
        reglages.replace((hejmo.racine() + QStringLiteral("/")).toUtf8(),
                         (QStringLiteral("http://") + hote(siteB) + QStringLiteral("/maison/")).toUtf8());
        ecrit(ini, reglages);
    }
}

TEST_F(OngletWebVersionTest, ServeurAbsentLErreurResteDansEdit21EtLeSiteSOuvre)
{
    QString racine;
    {
        ProcessusHejmo arrete;
        racine = arrete.racine();
    }
    pointeMaisonSur(racine);
    demarre();
    ouvreSiteA();
    EXPECT_FALSE(texte("Edit21").isEmpty());
    EXPECT_NE(texte("Edit21"), QStringLiteral("0"));
    EXPECT_TRUE(script.appels().isEmpty());
}
