/*
 * Drives the browser that Navigateur::charge returns against pages from a local ServeurHttpTest.
 * It checks navigation signals and their order, frame text and HTML read by index, copying the
 * selection, back navigation, refusing or allowing new windows, stopping a load and the French
 * context menu. Each test gets a fresh fixture whose browser is shown before the first page. The
 * charge and script helpers wait for DocumentComplete or for a page script's callback, always
 * bounded by kAttente.
 */
#include "ImagesDeTest.h"
#include "PagesDeTest.h"
#include "main/capture/Navigateur.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Upper bound in milliseconds for every wait on a signal, a script or a condition, so a missing
// event fails the test instead of hanging it.
constexpr int kAttente = 20000;

class NavigateurWebTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Per the message, a null browser means the module did not load; the fatal assertion stops
        // the test before any use of the pointer.
        ASSERT_NE(navigateur, nullptr) << "module du navigateur non chargé";
        sertPagesDeTest(serveur);
        navigateur->resize(835, 560);
        navigateur->show();
    }

    // Ouvre l'adresse et attend la fin du chargement ; rend l'adresse annoncée.
    QString charge(const QString& chemin)
    {
        // Created before Navigate so a DocumentComplete emitted during the call is still recorded.
        // The result is the first argument of the first emission; on timeout the marker string
        // makes the caller's comparison fail with a readable value.
        QSignalSpy complet(navigateur.get(), &Navigateur::DocumentComplete);
        navigateur->Navigate(serveur.url(chemin).toString());
        if (!complet.wait(kAttente))
            return QStringLiteral("<jamais chargé>");
        return complet.first().first().toString();
    }

    // Rend vrai quand le script a fini.
    [[nodiscard]] bool script(const QString& code)
    {
        // Held by the callback through a shared pointer, so a callback arriving after a timed-out
        // qWaitFor writes into memory the lambda still owns, not into a dead local. qWaitFor keeps
        // processing events, which is what lets runJavaScript deliver its result.
        auto fini = std::make_shared<bool>(false);
        qobject_cast<QWebEngineView*>(navigateur->vue())
            ->page()
            ->runJavaScript(code, [fini](const QVariant&) { *fini = true; });
        return QTest::qWaitFor([&] { return *fini; }, kAttente);
    }

    ServeurHttpTest serveur;
    // Le navigateur tel que la fenêtre l'obtient : du module, par le chargeur.
    std::unique_ptr<Navigateur> navigateur{Navigateur::charge(nullptr)};
};

TEST_F(NavigateurWebTest, CadresLusParIndexEtSelectionCopiee)
{
    EXPECT_FALSE(navigateur->GoBack()); // pas d'historique : refusé sans erreur
    // A page with frames may announce several navigations, hence at least one of each signal
    // rather than exactly one.
    QSignalSpy avant(navigateur.get(), &Navigateur::BeforeNavigate2);
    QSignalSpy navigation(navigateur.get(), &Navigateur::NavigateComplete2);
    const QString adresse = serveur.url(QStringLiteral("/fiches/fiche.html")).toString();
    EXPECT_EQ(charge(QStringLiteral("/fiches/fiche.html")), adresse);
    EXPECT_GE(avant.count(), 1);
    EXPECT_GE(navigation.count(), 1);
    EXPECT_EQ(navigateur->DocumentURL(), adresse);
    EXPECT_EQ(navigateur->LocationURL(), adresse);

    EXPECT_EQ(navigateur->innerTextCadre(0), std::optional<QString>(QStringLiteral("Cadre de la liste")));
    const std::optional<QString> texte = navigateur->innerTextCadre(1);
    ASSERT_TRUE(texte);
    // Frame 1's text is compared line by line with empty lines dropped, so blank lines between
    // blocks do not affect the result.
    EXPECT_EQ(texte->split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({QStringLiteral("Offre de remboursement"), QStringLiteral("Savon doux 250 ml"),
                           QStringLiteral("Jusqu'au 31/12")}));
    const std::optional<QString> html = navigateur->innerHtmlCadre(1);
    ASSERT_TRUE(html);
    // Compared without regard to case, with the whole HTML printed on failure.
    EXPECT_TRUE(html->contains(QStringLiteral("IMG src=\"heading.php?texttitre=smurf=Savon doux\""),
                               Qt::CaseInsensitive))
        << html->toStdString();
    // Un cadre qui n'existe pas ne donne aucun texte.
    EXPECT_EQ(navigateur->innerTextCadre(5), std::nullopt);
    EXPECT_EQ(navigateur->innerHtmlCadre(-1), std::nullopt);

    // Sans sélection, le presse-papiers reste tel quel ; avec, il reçoit le texte sélectionné.
    ASSERT_TRUE(script(QStringLiteral("window.frames[1].getSelection().removeAllRanges();")));
    // A known value set first shows whether CopieSelection wrote anything: with no selection in
    // frame 1 it must stay unchanged.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    navigateur->CopieSelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("avant"));
    // Selects the contents of the offre element in frame 1 through a DOM range, replacing any
    // earlier selection, so the copy must give that element's text.
    ASSERT_TRUE(
        script(QStringLiteral("var d=window.frames[1].document;var r=d.createRange();"
                              "r.selectNodeContents(d.getElementById('offre'));"
                              "var s=window.frames[1].getSelection();s.removeAllRanges();s.addRange(r);")));
    navigateur->CopieSelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Offre de remboursement"));

    // Page suivante, puis retour : la page précédente est de nouveau affichée.
    EXPECT_EQ(charge(QStringLiteral("/sitea/offre.html")),
              serveur.url(QStringLiteral("/sitea/offre.html")).toString());
    // Spy set before GoBack so the return load's completion cannot be missed; GoBack now succeeds,
    // unlike at the start when there was no history.
    QSignalSpy complet(navigateur.get(), &Navigateur::DocumentComplete);
    EXPECT_TRUE(navigateur->GoBack());
    ASSERT_TRUE(complet.wait(kAttente));
    EXPECT_EQ(navigateur->DocumentURL(), adresse);
}

TEST_F(NavigateurWebTest, NouvelleFenetreRefuseeSelonLeBlocageEtChargementArrete)
{
    bool bloque = true;
    int demandes = 0;
    // The handler receives the cancel flag by reference and sets it from bloque, so one connection
    // refuses the first popup and allows the second; demandes counts requests that reached it.
    QObject::connect(navigateur.get(), &Navigateur::NewWindow2, navigateur.get(), [&](bool& annule) {
        ++demandes;
        annule = bloque;
    });
    // Counts top-level QWebEngineView widgets; the 0 expected after a refused request shows the
    // browser's own view is not among them, so an allowed popup counts as 1.
    const auto fenetresWeb = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<QWebEngineView*>(w) != nullptr;
        return n;
    };
    charge(QStringLiteral("/popup.html"));
    ASSERT_TRUE(script(QStringLiteral("ouvre();")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return demandes == 1; }, kAttente));
    EXPECT_EQ(fenetresWeb(), 0);

    bloque = false;
    ASSERT_TRUE(script(QStringLiteral("ouvre();")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return demandes == 2; }, kAttente));
    EXPECT_EQ(fenetresWeb(), 1);
    // The server receiving /cible.html shows the allowed window actually loaded its target.
    EXPECT_TRUE(QTest::qWaitFor([&] { return serveur.demandes().contains(QStringLiteral("/cible.html")); },
                                kAttente));

    // Une page qui ne finit jamais : l'arrêt met fin au chargement.
    QSignalSpy complet(navigateur.get(), &Navigateur::DocumentComplete);
    navigateur->Navigate(serveur.url(QStringLiteral("/sansfin.html")).toString());
    // This page never completes, so the wait is on the server having received the request, not on
    // a signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return serveur.demandes().contains(QStringLiteral("/sansfin.html")); },
                                kAttente));
    EXPECT_EQ(complet.count(), 0);
    navigateur->Stop();
    // Stop may emit DocumentComplete before it returns or later, so either an already recorded
    // emission or one within kAttente passes.
    EXPECT_TRUE(complet.count() > 0 || complet.wait(kAttente));
}

} // namespace

TEST_F(NavigateurWebTest, LeMenuDuClicDroitEstEnFrancais)
{
    // A 200×150 image in a page with zero margin sits at the top-left corner, so point (100, 75)
    // is its centre.
    serveur.sert(QStringLiteral("/visuel.jpg"), jpegUni(Qt::blue, 200, 150), "image/jpeg");
    serveur.sert(
        QStringLiteral("/image.html"),
        "<html><body style=\"margin:0\"><img src=\"visuel.jpg\" width=\"200\" height=\"150\"></body></html>",
        "text/html; charset=utf-8");
    navigateur->resize(600, 400);
    navigateur->show();
    ASSERT_EQ(charge(QStringLiteral("/image.html")), serveur.url(QStringLiteral("/image.html")).toString());
    ASSERT_TRUE(navigateur->attendEntrees());

    // Clic droit sur l'image, comme l'utilisateur qui veut la copier.
    QWidget* vue = navigateur->vue()->focusProxy() ? navigateur->vue()->focusProxy() : navigateur->vue();
    const QPoint point(100, 75);
    // Press then release with the right button, as in a real click: buttons held is RightButton on
    // press and none on release. postEvent takes ownership of each event and delivers it through
    // the event loop that qWaitFor keeps running.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            vue, new QMouseEvent(type, point, vue->mapToGlobal(point), Qt::RightButton,
                                 type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                                 Qt::NoModifier));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, kAttente));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList textes;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            textes << action->text();
    // Labels are copied and the menu closed before any expectation, so a failure does not leave a
    // popup open.
    menu->close();
    EXPECT_TRUE(textes.contains(QStringLiteral("Copier l'image")))
        << textes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("Page précédente")))
        << textes.join(QLatin1Char('|')).toStdString();
    for (const char* anglais : {"Back", "Forward", "Reload", "Save page", "Save image", "Copy image",
                                "Copy image address", "Copy", "Paste", "Select all"})
        EXPECT_FALSE(textes.contains(QLatin1String(anglais))) << anglais;
}

// Comme le navigateur du système : chaque navigation annoncée, de la page ou d'un seul de ses
// cadres, est suivie de sa fin de navigation puis du document complet, que les boutons de
// l'onglet attendent pour se réactiver.
TEST_F(NavigateurWebTest, ChaqueNavigationDeLaPageOuDUnCadreRecoitSaFin)
{
    // Each signal is recorded as a text entry, so one list shows both which signals arrived and
    // their order.
    QStringList ordre;
    QObject::connect(navigateur.get(), &Navigateur::BeforeNavigate2,
                     [&](const QUrl& u) { ordre << QStringLiteral("avant ") + u.path(); });
    QObject::connect(navigateur.get(), &Navigateur::NavigateComplete2,
                     [&] { ordre << QStringLiteral("fin"); });
    QObject::connect(navigateur.get(), &Navigateur::DocumentComplete, [&](const QString&) {
        // Frame 1's text is read when completion fires, so the entry also shows the offer frame
        // was already loaded at that moment.
        ordre << QStringLiteral("complet ") + navigateur->innerTextCadre(1).value_or(QString()).trimmed();
    });
    // Index of the last announce entry counted from the front, or -1 if none. With [avant
    // /fiches/fiche.html, avant /fiches/detail.html, fin, complet …] the reverse search stops at
    // the second entry, crend() − it is 2 and the result is 1.
    const auto derniereAvant = [&] {
        const auto it = std::find_if(ordre.crbegin(), ordre.crend(),
                                     [](const QString& e) { return e.startsWith(QStringLiteral("avant")); });
        return int(ordre.crend() - it) - 1;
    };
    const QString page = serveur.url(QStringLiteral("/fiches/fiche.html")).toString();
    // La page à deux cadres, puis la même page une seconde fois (son adresse ne change pas).
    for (int fois = 0; fois < 2; ++fois) {
        ordre.clear();
        ASSERT_EQ(charge(QStringLiteral("/fiches/fiche.html")), page);
        ASSERT_GE(ordre.size(), 3) << fois;
        EXPECT_TRUE(ordre.contains(QStringLiteral("avant /fiches/detail.html"))) << fois;
        // After the last announce, the first fin must be next-to-last and complet last; in the
        // example, fin at index 2 of 4.
        EXPECT_EQ(ordre.indexOf(QStringLiteral("fin"), derniereAvant()), ordre.size() - 2) << fois;
        EXPECT_TRUE(ordre.last().startsWith(QStringLiteral("complet Offre de remboursement"))) << fois;
    }

    // Un lien de la liste ouvert dans le cadre de la fiche : la page reste, le cadre change.
    ordre.clear();
    QSignalSpy complet(navigateur.get(), &Navigateur::DocumentComplete);
    // Changing only frame 1's location must give exactly one announce, one end and one completion,
    // with the page address unchanged.
    ASSERT_TRUE(script(QStringLiteral("window.frames[1].location.href='vide.html';")));
    ASSERT_TRUE(complet.wait(kAttente));
    EXPECT_EQ(ordre, QStringList({QStringLiteral("avant /fiches/vide.html"), QStringLiteral("fin"),
                                  QStringLiteral("complet Rien")}));
    EXPECT_EQ(navigateur->DocumentURL(), page);
}
