/*
 * Builds the help button, the help menus and the panel that explains them, and switches the window
 * in and out of help mode. DeclencheAide finds controls by object name, gives them the
 * question-mark cursor and records their menus in m_attaches. eventFilter then pops the recorded
 * menu on a right-click. Opening any help menu calls ArreteAide, which restores cursors and
 * tooltips. Menus in m_toujours answer right-clicks even outside help mode.
 */
#include "main/help/AideEnLigne.h"

#include "main/capture/OuvertureSysteme.h"
#include "main/help/PagesAide.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

AideEnLigne::AideEnLigne(const QString& appFolder, QWidget* fenetre, QTabWidget* onglets,
                         std::function<void()> prepare)
    : QObject(fenetre)
    , m_appFolder(appFolder)
    , m_fenetre(fenetre)
    , m_prepare(std::move(prepare))
    , RbButton2(new QPushButton(QStringLiteral("Aide en ligne"), onglets))
    , PopupMenu10(new QMenu(fenetre))
    , Panel11(new QFrame(fenetre))
    , Memo3(new QPlainTextEdit(Panel11))
    , Label1(new QLabel(QStringLiteral("[X]"), Panel11))
{
    RbButton2->setObjectName(QStringLiteral("RbButton2"));
    // Écarté du bord de la fenêtre, qui rognait son cadre.
    auto* coin = new QWidget(onglets);
    auto* disposition = new QHBoxLayout(coin);
    disposition->setContentsMargins(0, 0, 4, 0);
    disposition->addWidget(RbButton2);
    onglets->setCornerWidget(coin, Qt::TopRightCorner);
    connect(RbButton2, &QPushButton::clicked, this, &AideEnLigne::RbButton2Click);

    for (const Aide::EntreeAide& entree : Aide::EntreesAide()) {
        // operator[] inserts a null entry for a new menu name, so entries that share a name end up
        // in one QMenu, created for the first of them.
        QMenu*& menu = m_menus[entree.menu];
        if (!menu) {
            menu = new QMenu(fenetre);
            menu->setObjectName(entree.menu);
            // Le mode aide s'arrête dès qu'un menu d'aide s'ouvre, qu'on y choisisse ou non.
            connect(menu, &QMenu::aboutToShow, this, &AideEnLigne::ArreteAide);
        }
        const QString page = entree.page;
        connect(menu->addAction(entree.libelle), &QAction::triggered, this,
                [this, page] { Capture::ouvreAvecLeSysteme(Aide::AdressePageAide(m_appFolder, page)); });
    }

    PopupMenu10->setObjectName(QStringLiteral("PopupMenu10"));
    connect(PopupMenu10->addAction(QStringLiteral("Fonctionnement de l'aide")), &QAction::triggered, this,
            &AideEnLigne::Fonctionnementdelaide2Click);
    QList<QWidget*> boutonsFonctionnement{RbButton2};
    // These buttons are found only if they exist when the constructor runs; prepare is not called
    // here, so buttons built later get no menu.
    for (const char* nom : {"RbButton52", "RbButton53", "RbButton54"}) {
        if (QWidget* bouton = cherche(nullptr, nom))
            boutonsFonctionnement << bouton;
    }
    for (QWidget* bouton : boutonsFonctionnement) {
        bouton->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bouton, &QWidget::customContextMenuRequested, this,
                [this, bouton](const QPoint& ou) { PopupMenu10->popup(bouton->mapToGlobal(ou)); });
    }

    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setFrameShape(QFrame::Panel);
    Panel11->setFrameShadow(QFrame::Raised);
    Panel11->setAutoFillBackground(true);
    Panel11->setGeometry(360, 256, 420, 196);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->setGeometry(8, 8, 370, 180);
    Memo3->setPlainText(
        QStringList{QStringLiteral("Fonctionnement de l'aide :"),
                    QStringLiteral("1) On appuye sur le bouton aide  > le pointeur de la "),
                    QStringLiteral("souris se transforme en point d'interrogation lorsqu'on "),
                    QStringLiteral("passe au dessus d'un objet qui contient une aide."),
                    QStringLiteral("2) On clique droit pour faire apparaître le menu d'aide "),
                    QStringLiteral("disponible."),
                    QStringLiteral("3) On clique sur un sujet d'aide choisi dans le menu."), QString(),
                    QStringLiteral("        L'AIDE FONCTIONNE SUR INTERNET")}
            .join(QLatin1Char('\n')));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(386, 6, 28, 18);
    Label1->setCursor(Qt::PointingHandCursor);
    // Mouse presses on a QPlainTextEdit arrive at its viewport rather than the editor, which is
    // why the filter goes there; a press anywhere on the panel hides it.
    for (QObject* cliquable : {static_cast<QObject*>(Panel11), static_cast<QObject*>(Memo3->viewport()),
                               static_cast<QObject*>(Label1)})
        cliquable->installEventFilter(this);
    Panel11->hide();

    // attacheToujours skips any control that is not found. A missing menu name gives a null menu,
    // which eventFilter treats as no menu.
    attacheToujours(cherche("TabSheet1", "ListeFichesWeb"), m_menus.value(QStringLiteral("PopupMenu7")));
    attacheToujours(cherche(nullptr, "TabSheet6"), m_menus.value(QStringLiteral("PopupMenu9")));
}

AideEnLigne::~AideEnLigne() = default;

QWidget* AideEnLigne::cherche(const char* onglet, const char* nom) const
{
    // With no tab name, the whole window is searched. Otherwise the tab is found first and the
    // search stays inside it, giving null if the tab is missing. findChild searches recursively.
    const QWidget* dans = onglet ? m_fenetre->findChild<QWidget*>(QLatin1String(onglet)) : m_fenetre;
    return dans ? dans->findChild<QWidget*>(QLatin1String(nom)) : nullptr;
}

void AideEnLigne::attacheToujours(QWidget* controle, QMenu* menu)
{
    if (!controle)
        return;
    m_toujours.insert(controle, menu);
    controle->installEventFilter(this);
}

void AideEnLigne::attacheAide(QWidget* controle, QMenu* menu, bool sansBulle)
{
    if (!controle)
        return;
    Attache a{controle, menu, std::nullopt, QString()};
    // The cursor is saved only if the control set one itself; otherwise ArreteAide unsets it and
    // it inherits its parent's cursor again.
    if (controle->testAttribute(Qt::WA_SetCursor))
        a.curseur = controle->cursor();
    controle->setCursor(Qt::WhatsThisCursor);
    // The tooltip is removed for help mode; ArreteAide puts it back only if it was non-empty.
    if (sansBulle) {
        a.bulle = controle->toolTip();
        controle->setToolTip(QString());
    }
    controle->installEventFilter(this);
    m_attaches << a;
}

// Le navigateur garde pour lui les clics droits : un panneau transparent le couvre le temps de l'aide.
void AideEnLigne::placeTranPanel2()
{
    QWidget* navigateur = cherche("TabSheet1", "WebBrowser1");
    if (!navigateur)
        return;
    if (!TranPanel2) {
        // Created once as a sibling of the browser, so the browser's geometry applies in the same
        // parent coordinates; raise puts it above the browser so it receives the right-clicks.
        TranPanel2 = new QWidget(navigateur->parentWidget());
        TranPanel2->setObjectName(QStringLiteral("TranPanel2"));
    }
    TranPanel2->setGeometry(navigateur->geometry());
    TranPanel2->setEnabled(true);
    TranPanel2->show();
    TranPanel2->raise();
}

void AideEnLigne::DeclencheAide()
{
    // Re-entering would attach controls twice and save the question-mark cursor as their own.
    if (m_modeAide)
        return;
    // prepare runs first so that tabs built on demand exist for the lookups below.
    if (m_prepare)
        m_prepare();
    RbButton2->setEnabled(false);
    // Must come before the table. The TranPanel2 row finds it by name inside TabSheet1, which
    // works because it shares the parent of the browser found there.
    placeTranPanel2();
    struct Ligne
    {
        const char* onglet;
        const char* nom;
        const char* menu;
    };
    const Ligne table[] = {
        {"TabSheet1", "Edit1", "PopupMenu4"},       {"TabSheet1", "WebBrowser1", "PopupMenu4"},
        {"TabSheet1", "CheckBox3", "PopupMenu5"},   {"TabSheet1", "Image4", "PopupMenu6"},
        {"TabSheet1", "BoutonFiche", "PopupMenu8"}, {"TabSheet1", "TranPanel2", "PopupMenu8"},
        {nullptr, "TabSheet6", "PopupMenu9"},       {"TabSheet2", "Panel4", "PopupMenu11"},
        {nullptr, "TabSheet2", "PopupMenu12"},      {nullptr, "TabSheet5", "PopupMenu13"},
        {nullptr, "TabSheet8", "PopupMenu14"},      {nullptr, "TabSheet7", "PopupMenu15"},
        {nullptr, "TabSheet4", "PopupMenu16"},      {nullptr, "TabSheet3", "PopupMenu17"},
        {"TabSheet2", "BitBtn12", "PopupMenu18"},
    };
    // Only Edit1 has its tooltip removed; attacheAide skips rows whose control or tab is absent.
    for (const Ligne& l : table)
        attacheAide(cherche(l.onglet, l.nom), m_menus.value(QLatin1String(l.menu)),
                    qstrcmp(l.nom, "Edit1") == 0);
    m_modeAide = true;
}

void AideEnLigne::ArreteAide()
{
    RbButton2->setEnabled(true);
    for (const Attache& a : std::as_const(m_attaches)) {
        if (!a.controle)
            continue;
        if (a.curseur)
            a.controle->setCursor(*a.curseur);
        else
            a.controle->unsetCursor();
        if (!a.bulle.isEmpty())
            a.controle->setToolTip(a.bulle);
    }
    // Emptied so the next DeclencheAide records fresh cursors and tooltips and the filter stops
    // matching these controls.
    m_attaches.clear();
    if (TranPanel2) {
        TranPanel2->hide();
        TranPanel2->setEnabled(false);
    }
    m_modeAide = false;
}

void AideEnLigne::Fonctionnementdelaide2Click()
{
    Panel11->move(360, 256);
    Panel11->show();
    Panel11->raise();
}

void AideEnLigne::Memo3Click()
{
    Panel11->hide();
}

void AideEnLigne::Panel11Click()
{
    Panel11->hide();
}

void AideEnLigne::Label1Click()
{
    Panel11->hide();
}

bool AideEnLigne::eventFilter(QObject* objet, QEvent* event)
{
    // A press on the panel, its text or its [X] hides the panel; the press is not consumed and
    // still reaches the widget.
    if (event->type() == QEvent::MouseButtonPress) {
        if (objet == Panel11)
            Panel11Click();
        else if (objet == Memo3->viewport())
            Memo3Click();
        else if (objet == Label1)
            Label1Click();
    }
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(objet, event);
    QMenu* menu = nullptr;
    // In help mode the attached menu wins over the always-on one; if a control was attached more
    // than once, the last match is used.
    if (m_modeAide) {
        for (const Attache& a : std::as_const(m_attaches)) {
            if (a.controle == objet)
                menu = a.menu;
        }
    }
    if (!menu)
        menu = m_toujours.value(objet);
    if (!menu)
        return QObject::eventFilter(objet, event);
    // The cast matches because the event type was checked as ContextMenu. Returning true keeps the
    // widget's own context menu from showing.
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
}
