/*
 * Drives the main window TForm1 through its online help mode. RbButton2 turns the cursor on
 * help-bearing widgets into a question mark and clears their tooltips. A right click then opens
 * the help menu of the closest widget that has one, and opening that menu ends the mode. During
 * each test, opening a URL through the system is replaced by a recorder. The tests can therefore
 * check which help page would open without starting a browser: a local file under the test folder,
 * or a page from the home server set in Kalvo.ini.
 */
#include "../connect/ProcessusHejmo.h"
#include "main/app/TForm1.h"
#include "main/capture/OuvertureSysteme.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AideEnLigneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous opener is saved here and restored in TearDown, so later tests get it back.
        precedente = Capture::remplaceOuvertureSysteme([this](const QString& a) { ouvertes << a; });
    }
    void TearDown() override { Capture::remplaceOuvertureSysteme(precedente); }

    // La fenêtre principale démarrée, l'onglet `nom` montré.
    void demarre(TForm1& f)
    {
        f.show();
        ASSERT_TRUE(f.demarre());
        // GridComptes appears only after startup, so the helper waits for it before any test
        // clicks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.findChild<QWidget*>(QStringLiteral("GridComptes")); }));
    }
    static void montreOnglet(TForm1& f, const char* nom)
    {
        f.findChild<QTabWidget*>(QStringLiteral("PageControl1"))
            ->setCurrentWidget(f.findChild<QWidget*>(QLatin1String(nom)));
    }
    // Clic droit de l'utilisateur au point `ou` de `zone` : l'événement va au contrôle le plus
    // profond sous le pointeur, et remonte comme dans la vraie fenêtre.
    static void clicDroit(QWidget* zone, QPoint ou)
    {
        // childAt gives the deepest child under the point, or null. In that case the event goes to
        // the zone itself. The position is mapped into the target's coordinates, and the global
        // position is computed from it.
        QWidget* cible = zone->childAt(ou) ? zone->childAt(ou) : zone;
        const QPoint local = cible->mapFrom(zone, ou);
        QContextMenuEvent evenement(QContextMenuEvent::Mouse, local, cible->mapToGlobal(local));
        QApplication::sendEvent(cible, &evenement);
    }
    static QStringList entrees(const QMenu* menu)
    {
        QStringList textes;
        // Texts come back in menu order, so the tests check the order of entries too.
        for (const QAction* a : menu->actions())
            textes << a->text();
        return textes;
    }

    TestAppFolder folder;
    DialoguesScript script;
    // Every URL handed to the opener, in the order it was opened.
    QStringList ouvertes;
    std::function<void(const QString&)> precedente;
};

TEST_F(AideEnLigneTest, ClicDroitSurComptesEnModeAideOuvreComptesHtmEtRendLePointeur)
{
    TForm1 f;
    demarre(f);
    montreOnglet(f, "TabSheet4");
    auto* aide = controle<QPushButton>(&f, "RbButton2");
    EXPECT_EQ(aide->text(), QStringLiteral("Aide en ligne"));
    auto* comptes = controle<QWidget>(&f, "TabSheet4");
    auto* edit1 = controle<QLineEdit>(&f, "Edit1");
    const QString bulle = edit1->toolTip();
    // bulle keeps the tooltip so the test can check it comes back after help mode ends.
    aide->click();
    EXPECT_FALSE(aide->isEnabled());
    EXPECT_EQ(comptes->cursor().shape(), Qt::WhatsThisCursor);
    EXPECT_EQ(edit1->cursor().shape(), Qt::WhatsThisCursor);
    EXPECT_EQ(edit1->toolTip(), QString());

    // Un clic droit sur la grille des comptes remonte à l'onglet, qui porte l'aide.
    auto* menu = controle<QMenu>(&f, "PopupMenu16");
    // The grid has no help menu of its own, so the event climbs to TabSheet4, which opens
    // PopupMenu16.
    clicDroit(comptes, controle<QWidget>(&f, "GridComptes")->geometry().center());
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(entrees(menu), QStringList{QStringLiteral("comptes")});
    // Le menu ouvert a arrêté le mode aide.
    EXPECT_TRUE(aide->isEnabled());
    EXPECT_EQ(comptes->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(edit1->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(edit1->toolTip(), bulle);
    // trigger runs the action without a menu event loop, and hide then closes the popup by hand.
    menu->actions().first()->trigger();
    menu->hide();
    ASSERT_EQ(ouvertes.size(), 1);
    // The opened URL is the file URL of aide/comptes.htm under the test folder, and the next check
    // shows the file exists on disk.
    EXPECT_EQ(ouvertes.first(),
              QUrl::fromLocalFile(folder.path(QStringLiteral("aide/comptes.htm"))).toString());
    EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("aide/comptes.htm"))));
    // Hors du mode aide, l'onglet n'a plus de menu d'aide ; la liste de l'onglet Web garde le sien.
    clicDroit(comptes, QPoint(900, 600));
    EXPECT_FALSE(menu->isVisible());
    montreOnglet(f, "TabSheet1");
    auto* liste = controle<QWidget>(&f, "ListeFichesWeb");
    clicDroit(liste, QPoint(liste->width() / 2, liste->height() - 4));
    auto* menuListe = controle<QMenu>(&f, "PopupMenu7");
    ASSERT_TRUE(menuListe->isVisible());
    menuListe->actions().first()->trigger();
    menuListe->hide();
    EXPECT_EQ(ouvertes.last(), QUrl::fromLocalFile(folder.path(QStringLiteral("aide/liste.htm"))).toString());
}

TEST_F(AideEnLigneTest, MenuFermeSansChoixArreteAussiLeModeAide)
{
    TForm1 f;
    demarre(f);
    montreOnglet(f, "TabSheet7");
    auto* aide = controle<QPushButton>(&f, "RbButton2");
    aide->click();
    auto* rembours = controle<QWidget>(&f, "TabSheet7");
    auto* menu = controle<QMenu>(&f, "PopupMenu15");
    // Escape closes the menu without a choice. Help mode still ends, and nothing is opened.
    clicDroit(rembours, QPoint(5, 600));
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(ouvertes.isEmpty());
    EXPECT_TRUE(aide->isEnabled());
    EXPECT_EQ(rembours->cursor().shape(), Qt::ArrowCursor);
}

// Les menus d'aide et leurs entrées, tels que l'utilisateur les lit.
TEST_F(AideEnLigneTest, MenusDAideEtLeursEntrees)
{
    // The window is not started here: the menus and their entries already exist right after
    // construction.
    TForm1 f;
    // Entrées séparées par |.
    const std::pair<const char*, const char*> menus[] = {
        {"PopupMenu4", "la barre d'adresse|adresse par défaut|le navigateur"},
        {"PopupMenu5", "annonces pop-up"},
        {"PopupMenu6", "visuels"},
        {"PopupMenu7", "liste des produits"},
        {"PopupMenu8", "saisie de la fiche"},
        {"PopupMenu9", "courrier|G.M.I.|éditeur de texte"},
        {"PopupMenu11", "fiche produit"},
        {"PopupMenu12", "fiche produit|visuel manuel|impression fiche produit"},
        {"PopupMenu13", "miini-fiches|liste perso"},
        {"PopupMenu14", "mini-visuels"},
        {"PopupMenu15", "remboursements"},
        {"PopupMenu16", "comptes"},
        {"PopupMenu17",
         "alerte produit|Impression des RIB|courriers|phrases courrier|photocopies courrier|maintenance "
         "tables|paramètres enveloppe|RIB par défaut|suivi du courrier|timbre par défaut|maintenance tableau "
         "archives|RAZ table comptes|maintenance tables GMI"},
        {"PopupMenu18", "exemple de remplacement d'un visuel"},
        {"PopupMenu10", "Fonctionnement de l'aide"},
    };
    for (const auto& [nom, attendues] : menus)
        EXPECT_EQ(entrees(controle<QMenu>(&f, nom)), QString::fromUtf8(attendues).split(QLatin1Char('|')))
            << nom;
}

TEST_F(AideEnLigneTest, ChaqueControleDuModeAideAUnPointDInterrogation)
{
    TForm1 f;
    demarre(f);
    // Le navigateur est créé après le premier dessin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.findChild<QWidget*>(QStringLiteral("WebBrowser1")); }, 20000));
    controle<QPushButton>(&f, "RbButton2")->click();
    for (const char* nom : {"Edit1", "CheckBox3", "Image4", "BoutonFiche", "TabSheet6", "Panel4", "TabSheet2",
                            "TabSheet5", "TabSheet8", "TabSheet7", "TabSheet4", "TabSheet3", "BitBtn12"})
        EXPECT_EQ(controle<QWidget>(&f, nom)->cursor().shape(), Qt::WhatsThisCursor) << nom;
    // Le navigateur garde ses clics droits : en mode aide, un panneau transparent le couvre et
    // porte l'aide de la saisie.
    auto* navigateur = controle<QWidget>(&f, "WebBrowser1");
    auto* panneau = controle<QWidget>(&f, "TranPanel2");
    EXPECT_TRUE(panneau->isVisible());
    EXPECT_EQ(panneau->geometry(), navigateur->geometry());
    EXPECT_EQ(panneau->cursor().shape(), Qt::WhatsThisCursor);
    // Clicking the panel's parent at the panel's centre lets childAt find the panel over the
    // browser, which opens PopupMenu8.
    clicDroit(panneau->parentWidget(), panneau->geometry().center());
    auto* saisie = controle<QMenu>(&f, "PopupMenu8");
    EXPECT_TRUE(saisie->isVisible());
    saisie->hide();
    // Once the menu closes, the panel is hidden and disabled, and the browser gets its right
    // clicks back.
    EXPECT_FALSE(panneau->isVisible());
    EXPECT_FALSE(panneau->isEnabled());

    // A second click on RbButton2 turns help mode back on for the check that follows.
    controle<QPushButton>(&f, "RbButton2")->click();
    // Un clic droit sur « Copie visuel » donne son menu, pas celui de l'onglet Produits.
    montreOnglet(f, "TabSheet2");
    auto* copie = controle<QWidget>(&f, "BitBtn12");
    // BitBtn12's own menu wins over PopupMenu12, which belongs to its tab.
    clicDroit(copie, QPoint(4, 4));
    auto* menu = controle<QMenu>(&f, "PopupMenu18");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(controle<QMenu>(&f, "PopupMenu12")->isVisible());
    menu->hide();
}

TEST_F(AideEnLigneTest, FonctionnementDeLAideMontrePanel11EtUnClicLeCache)
{
    TForm1 f;
    demarre(f);
    auto* panneau = controle<QWidget>(&f, "Panel11");
    EXPECT_FALSE(panneau->isVisible());
    // The help button opens PopupMenu10 even outside help mode.
    clicDroit(controle<QWidget>(&f, "RbButton2"), QPoint(4, 4));
    auto* menu = controle<QMenu>(&f, "PopupMenu10");
    ASSERT_TRUE(menu->isVisible());
    menu->actions().first()->trigger();
    menu->hide();
    EXPECT_TRUE(panneau->isVisible());
    EXPECT_EQ(panneau->pos(), QPoint(360, 256));
    // The lines must match exactly, trailing spaces and the empty line included.
    EXPECT_EQ(controle<QPlainTextEdit>(&f, "Memo3")->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Fonctionnement de l'aide :"),
                           QStringLiteral("1) On appuye sur le bouton aide  > le pointeur de la "),
                           QStringLiteral("souris se transforme en point d'interrogation lorsqu'on "),
                           QStringLiteral("passe au dessus d'un objet qui contient une aide."),
                           QStringLiteral("2) On clique droit pour faire apparaître le menu d'aide "),
                           QStringLiteral("disponible."),
                           QStringLiteral("3) On clique sur un sujet d'aide choisi dans le menu."), QString(),
                           QStringLiteral("        L'AIDE FONCTIONNE SUR INTERNET")}));
    auto* fermer = controle<QLabel>(panneau, "Label1");
    EXPECT_EQ(fermer->text(), QStringLiteral("[X]"));
    // A left click on the "[X]" label hides the panel.
    QTest::mouseClick(fermer, Qt::LeftButton);
    EXPECT_FALSE(panneau->isVisible());
    // Le même menu est sur les boutons de la discussion.
    clicDroit(controle<QWidget>(&f, "RbButton52"), QPoint(4, 4));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

// Avec l'adresse du serveur maison réglée, l'aide est la page que ce serveur sert ; le menu de
// l'onglet Courriers y est même hors du mode aide.
TEST_F(AideEnLigneTest, AvecServeurMaisonLaPageOuverteEstCelleQuIlSert)
{
    ProcessusHejmo hejmo({QStringLiteral("--aide"), folder.path(QStringLiteral("aide"))});
    // The home server address is written to Kalvo.ini before the window is built.
    ecrit(folder.path(QStringLiteral("params/Kalvo.ini")),
          "[home]\naddress=" + hejmo.racine().toUtf8() + "\n");
    TForm1 f;
    demarre(f);
    montreOnglet(f, "TabSheet6");
    auto* menu = controle<QMenu>(&f, "PopupMenu9");
    // This right click on the Courriers tab happens outside help mode and still opens PopupMenu9.
    clicDroit(controle<QWidget>(&f, "TabSheet6"), QPoint(1010, 640));
    ASSERT_TRUE(menu->isVisible());
    // The second entry ("G.M.I.") gives courrier.htm with the #gmi fragment under the served
    // folder.
    menu->actions().at(1)->trigger();
    menu->hide();
    ASSERT_EQ(ouvertes.size(), 1);
    EXPECT_EQ(ouvertes.first(), hejmo.racine() + QStringLiteral("/images%20kalvo/courrier.htm#gmi"));

    QNetworkAccessManager reseau;
    // The page is fetched and compared byte for byte with the installed aide/courrier.htm. This
    // proves the server serves that file.
    QNetworkReply* reponse = reseau.get(QNetworkRequest(QUrl(ouvertes.first())));
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    // The loop runs until the reply finishes, with no timeout of its own.
    boucle.exec();
    QFile installee(folder.path(QStringLiteral("aide/courrier.htm")));
    ASSERT_TRUE(installee.open(QIODevice::ReadOnly));
    EXPECT_EQ(reponse->readAll(), installee.readAll());
    delete reponse;
}

} // namespace
