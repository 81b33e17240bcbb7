#include "main/capture/NavigateurWeb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <algorithm>
#include <memory>

class NavigateurWeb::Page : public QWebEnginePage
{
public:
    explicit Page(NavigateurWeb* navigateur)
        : QWebEnginePage(navigateur)
        , m_navigateur(navigateur)
    {
    }

    QUrl adresseDemandee;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool principal) override
    {
        if (principal)
            adresseDemandee = url;
        emit m_navigateur->BeforeNavigate2(url);
        m_navigateur->navigationDemandee(url, principal);
        return true;
    }

    // Une fenêtre acceptée s'ouvre à part, comme une fenêtre du système.
    QWebEnginePage* createWindow(WebWindowType) override
    {
        if (m_navigateur->nouvelleFenetreRefusee())
            return nullptr;
        auto* fenetre = new QWebEngineView;
        fenetre->setAttribute(Qt::WA_DeleteOnClose);
        m_navigateur->m_fenetres << fenetre;
        fenetre->resize(800, 600);
        fenetre->show();
        return fenetre->page();
    }

private:
    NavigateurWeb* m_navigateur;
};

namespace {

// Le moteur n'est livré qu'avec ses textes anglais : le menu du clic droit reçoit les nôtres.
void traduitMenu(QWebEnginePage& page)
{
    using A = QWebEnginePage::WebAction;
    static const std::pair<A, const char*> kTextes[] = {
        {A::Back, "Page précédente"},
        {A::Forward, "Page suivante"},
        {A::Stop, "Arrêter"},
        {A::Reload, "Actualiser"},
        {A::ReloadAndBypassCache, "Actualiser sans le cache"},
        {A::Cut, "Couper"},
        {A::Copy, "Copier"},
        {A::Paste, "Coller"},
        {A::PasteAndMatchStyle, "Coller sans la mise en forme"},
        {A::Undo, "Annuler"},
        {A::Redo, "Rétablir"},
        {A::SelectAll, "Tout sélectionner"},
        {A::Unselect, "Désélectionner"},
        {A::OpenLinkInThisWindow, "Ouvrir le lien"},
        {A::OpenLinkInNewWindow, "Ouvrir le lien dans une nouvelle fenêtre"},
        {A::OpenLinkInNewTab, "Ouvrir le lien dans un nouvel onglet"},
        {A::OpenLinkInNewBackgroundTab, "Ouvrir le lien en arrière-plan"},
        {A::CopyLinkToClipboard, "Copier l'adresse du lien"},
        {A::DownloadLinkToDisk, "Enregistrer la cible du lien"},
        {A::CopyImageToClipboard, "Copier l'image"},
        {A::CopyImageUrlToClipboard, "Copier l'adresse de l'image"},
        {A::DownloadImageToDisk, "Enregistrer l'image"},
        {A::CopyMediaUrlToClipboard, "Copier l'adresse du média"},
        {A::DownloadMediaToDisk, "Enregistrer le média"},
        {A::ToggleMediaControls, "Afficher les commandes"},
        {A::ToggleMediaLoop, "Lire en boucle"},
        {A::ToggleMediaPlayPause, "Lecture / pause"},
        {A::ToggleMediaMute, "Couper le son"},
        {A::InspectElement, "Inspecter l'élément"},
        {A::ExitFullScreen, "Quitter le plein écran"},
        {A::SavePage, "Enregistrer la page"},
        {A::ViewSource, "Afficher le code source"},
    };
    for (const auto& [action, texte] : kTextes)
        page.action(action)->setText(QString::fromUtf8(texte));
}

} // namespace

NavigateurWeb::NavigateurWeb(QWidget* parent)
    : Navigateur(parent)
    , m_vue(new QWebEngineView(this))
    , m_page(new Page(this))
{
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_vue);
    m_vue->setPage(m_page);
    traduitMenu(*m_page);
    // Annoncés depuis la boucle des événements, hors des rappels du moteur : leurs gestionnaires
    // peuvent y lire le document en attendant la réponse.
    connect(
        m_page, &QWebEnginePage::urlChanged, this,
        [this] {
            m_navigationsSansReponse = 0;
            emit NavigateComplete2();
        },
        Qt::QueuedConnection);
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        ++m_chargement;
        m_pageEnChargement = true;
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] { m_pageEnChargement = false; });
    connect(
        m_page, &QWebEnginePage::loadFinished, this, [this](bool) { attendCadres(m_chargement, 0, {}); },
        Qt::QueuedConnection);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) {
        const bool dedans = maintenant && (maintenant == m_vue || m_vue->isAncestorOf(maintenant));
        if (dedans && !m_focusDedans)
            emit Enter();
        m_focusDedans = dedans;
    });
}

NavigateurWeb::~NavigateurWeb()
{
    // Les pages partent avant le profil qui les porte, et avant la vue qui les affiche.
    for (const QPointer<QWebEngineView>& fenetre : std::as_const(m_fenetres))
        delete fenetre.data();
    m_vue->setPage(nullptr);
    delete m_page;
}

// Un cadre qui change de page sans la page qui le porte (un lien de la liste ouvert dans le
// cadre de la fiche) : le moteur n'en annonce pas la fin, elle est guettée comme celle d'une page.
void NavigateurWeb::navigationDemandee(const QUrl& adresse, bool principal)
{
    ++m_navigationsSansReponse;
    if (!principal && !m_pageEnChargement)
        attendCadres(++m_chargement, 0, adresse);
}

// La fin du chargement de la page principale peut précéder celle de ses cadres : le document
// n'est annoncé complet qu'avec eux (et avec le cadre attendu, s'il y en a un), ou après un
// nombre borné de vérifications. Chaque navigation demandée a alors reçu sa fin de navigation.
void NavigateurWeb::attendCadres(int chargement, int essai, const QUrl& cadre)
{
    static const QString kScript = QStringLiteral(
        "(function(){var a=[];function c(w){try{if(w.document.readyState!=='complete')return false;"
        "a.push(w.location.href);for(var k=0;k<w.frames.length;k++)if(!c(w.frames[k]))return false;}"
        "catch(e){}return true;}return c(window)?a:null;})()");
    QPointer<NavigateurWeb> garde(this);
    m_page->runJavaScript(kScript, [garde, chargement, essai, cadre](const QVariant& adresses) {
        if (!garde || garde->m_chargement != chargement)
            return;
        bool complet = adresses.typeId() == QMetaType::QVariantList;
        if (complet && !cadre.isEmpty()) {
            const QVariantList liste = adresses.toList();
            complet = std::any_of(liste.cbegin(), liste.cend(),
                                  [&](const QVariant& a) { return QUrl(a.toString()) == cadre; });
        }
        // Annoncé hors de ce rappel du moteur, qui ne traiterait pas les lectures du gestionnaire.
        if (complet || essai >= 100)
            QTimer::singleShot(0, garde, [garde] {
                if (garde->m_navigationsSansReponse > 0) {
                    garde->m_navigationsSansReponse = 0;
                    emit garde->NavigateComplete2();
                }
                if (garde)
                    emit garde->DocumentComplete(garde->m_page->url().toString());
            });
        else
            QTimer::singleShot(50, garde, [garde, chargement, essai, cadre] {
                garde->attendCadres(chargement, essai + 1, cadre);
            });
    });
}

void NavigateurWeb::Navigate(const QString& adresse)
{
    m_page->adresseDemandee = QUrl::fromUserInput(adresse);
    m_page->load(m_page->adresseDemandee);
}

bool NavigateurWeb::GoBack()
{
    if (!m_page->history()->canGoBack())
        return false;
    m_page->triggerAction(QWebEnginePage::Back);
    return true;
}

void NavigateurWeb::Stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

QString NavigateurWeb::LocationURL() const
{
    return m_page->adresseDemandee.isEmpty() ? m_page->url().toString() : m_page->adresseDemandee.toString();
}

QString NavigateurWeb::DocumentURL() const
{
    return m_page->url().toString();
}

bool NavigateurWeb::nouvelleFenetreRefusee()
{
    bool annule = false;
    emit NewWindow2(annule);
    return annule;
}

// Attend la réponse du script sans figer la fenêtre ; au-delà du délai, ou si le navigateur
// disparaît pendant l'attente, rien n'est rendu.
std::optional<QString> NavigateurWeb::execute(const QString& script)
{
    struct Attente
    {
        QEventLoop* boucle = nullptr;
        std::optional<QString> resultat;
        bool repondu = false;
    };
    auto attente = std::make_shared<Attente>();
    QEventLoop boucle;
    attente->boucle = &boucle;
    QPointer<NavigateurWeb> garde(this);
    m_page->runJavaScript(script, [attente](const QVariant& valeur) {
        attente->repondu = true;
        if (valeur.isValid() && !valeur.isNull())
            attente->resultat = valeur.toString();
        if (attente->boucle)
            attente->boucle->quit();
    });
    QTimer delai;
    delai.setSingleShot(true);
    connect(&delai, &QTimer::timeout, &boucle, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &boucle, &QEventLoop::quit);
    delai.start(m_delaiLecture);
    if (!attente->repondu)
        boucle.exec();
    attente->boucle = nullptr;
    if (!garde)
        return std::nullopt;
    return attente->resultat;
}

namespace {

QString scriptCadre(int index, const char* propriete)
{
    return QStringLiteral("(function(){try{var f=window.frames[%1];var d=f?f.document:null;"
                          "if(!d||!d.body)return null;return d.body.%2;}catch(e){return null;}})()")
        .arg(index)
        .arg(QLatin1String(propriete));
}

} // namespace

std::optional<QString> NavigateurWeb::innerTextCadre(int index)
{
    return execute(scriptCadre(index, "innerText"));
}

std::optional<QString> NavigateurWeb::innerHtmlCadre(int index)
{
    return execute(scriptCadre(index, "innerHTML"));
}

// Le moteur jette les clics d'une page tant qu'elle n'a rien peint de son contenu : on attend
// (borné) que la page ait noté sa première peinture de contenu. Une vue cachée ne peint rien.
bool NavigateurWeb::attendEntrees()
{
    if (!m_vue->isVisible())
        return false;
    static const QString kContenuPeint =
        QStringLiteral("performance.getEntriesByName('first-contentful-paint').length>0");
    QElapsedTimer chrono;
    chrono.start();
    while (execute(kContenuPeint) != QStringLiteral("true")) {
        if (chrono.elapsed() >= m_delaiLecture)
            return false;
        QEventLoop pause;
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

void NavigateurWeb::CopieSelection()
{
    // La sélection peut être dans la page ou dans l'un de ses cadres.
    const std::optional<QString> selection = execute(QStringLiteral(
        "(function(){function s(w){try{var t=w.getSelection().toString();if(t)return t;"
        "for(var k=0;k<w.frames.length;k++){var u=s(w.frames[k]);if(u)return u;}}catch(e){}return null;}"
        "return s(window);})()"));
    if (selection && !selection->isEmpty())
        QGuiApplication::clipboard()->setText(*selection);
}

Navigateur* kalvo_cree_navigateur(QWidget* parent)
{
    return new NavigateurWeb(parent);
}
