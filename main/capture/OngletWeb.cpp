/*
 * Builds and drives the Web tab around the embedded browser. The constructor lays out the ui on
 * TabSheet1 and creates the product panel on TabSheet2, the panel slider, the SaisieFicheWeb
 * helper and the home-server requests, plus navigation button 1 and its settings panel on the
 * Connect tab. The browser comes later through creeNavigateur; until then navigue keeps only the
 * last requested address. Browser events enable or disable the sheet, name and copy buttons, fill
 * the address bar and the capture memos, and may close ads. m_blocage, which CheckBox3, Timer3 and
 * several handlers can set, decides whether pages may open new windows.
 */
#include "main/capture/OngletWeb.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "main/capture/GlissementPanneaux.h"
#include "main/capture/Navigateur.h"
#include "main/capture/OuvertureSysteme.h"
#include "main/capture/PanneauFicheProduits.h"
#include "main/capture/PanneauVisuelWeb.h"
#include "main/capture/SaisieFicheWeb.h"
#include "main/capture/TForm19.h"
#include "main/connect/RequetesMaison.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/GardeAvecMessage.h"
#include "ui_OngletWeb.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>

namespace {

const QString kAttention = QStringLiteral("Attention !");
const QString kBlank = QStringLiteral("about:blank");
const QString kModifNom = QStringLiteral("Modif. nom produit");
const QString kParametrer = QStringLiteral("Paramétrer le bouton de navigation");
// Top and height stay fixed; only the left edge and the width of the browser change.
const int kHautNavigateur = 64;
const int kHauteurNavigateur = 560;
// The x of the size button when the browser is reduced; BoutonTailleNavigateurClick reads the
// state from this position.
const int kGaucheBoutonTaille = 184;
// A left edge below this value puts the browser over the sheet list, so placeNavigateur raises it
// instead of lowering it.
const int kGaucheNavigateur = 182;

// Points des publicités à fermer, dans la zone cliente de la fenêtre principale.
QList<QPoint> pointsPublicites()
{
    QList<QPoint> points = {{975, 408},  {1000, 408}, {1035, 408}, {1111, 603},
                            {1111, 616}, {1111, 614}, {1111, 602}};
    // Adds 40 points at x 980 with y from 308 to 620 in steps of 8. With the seven fixed points,
    // that makes 47 clicks.
    for (int i = 1; i <= 40; ++i)
        points << QPoint(980, 300 + 8 * i);
    return points;
}

} // namespace

OngletWeb::OngletWeb(Catalogue::CatalogueTables& tables, QWidget* TabSheet1, QWidget* liste,
                     QWidget* TabSheetConnect, QWidget* TabSheet2)
    : QObject(TabSheet1)
    , ui(std::make_unique<Ui::OngletWeb>())
    , m_tables(tables)
    , m_onglet(TabSheet1)
    , m_liste(liste)
    , m_sites(Capture::SitesWeb::lus(tables.cheminKalvo()))
{
    // setupUi must run first, because every connect below uses widgets it creates.
    ui->setupUi(TabSheet1);
    connect(ui->UpDown1Haut, &QToolButton::clicked, this, &OngletWeb::UpDown1Click);
    connect(ui->UpDown1Bas, &QToolButton::clicked, this, &OngletWeb::UpDown1Click);
    connect(ui->RbButton29, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { RbButton29Click(); }); });
    connect(ui->BoutonWebOn, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { BoutonWebOnClick(); }); });
    connect(ui->BoutonWebOff, &QPushButton::clicked, this, &OngletWeb::BoutonWebOffClick);
    connect(ui->Edit1, &QLineEdit::returnPressed, this, &OngletWeb::Edit1KeyPress);
    connect(ui->RbButton1, &QPushButton::clicked, this, &OngletWeb::RbButton1Click);
    connect(ui->CheckBox3, &QCheckBox::clicked, this, &OngletWeb::CheckBox3Click);
    connect(ui->BoutonTailleNavigateur, &QToolButton::clicked, this, &OngletWeb::BoutonTailleNavigateurClick);
    connect(ui->TrackBar1, &QSlider::valueChanged, this, &OngletWeb::TrackBar1Change);
    connect(ui->RbButton26, &QPushButton::clicked, this, &OngletWeb::RbButton26Click);
    connect(ui->RbButton33, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { RbButton33Click(); }); });
    connect(ui->Image1, &QToolButton::clicked, this, [this] { gardeAvecMessage([this] { Image1Click(); }); });
    connect(ui->BitBtn46, &QPushButton::clicked, this, &OngletWeb::BitBtn46Click);
    connect(ui->RbButton35, &QPushButton::clicked, this, &OngletWeb::RbButton35Click);
    connect(ui->RbButton36, &QPushButton::clicked, this, &OngletWeb::RbButton36Click);
    // Parented to TabSheet2, so that tab owns the panel and deletes it.
    m_panel2 = new PanneauFicheProduits(TabSheet2);
    m_glissement = new GlissementPanneaux(this);
    m_glissement->suitPanneau(ui->Panel66);
    m_glissement->suitPanneau(m_panel2);
    m_glissement->suitTitre(ui->Label66);
    // The helper gets a lambda instead of the pointer, so it sees the browser that creeNavigateur
    // creates later and not the null value held now.
    m_saisie = new SaisieFicheWeb(
        *ui, m_panel2->Memo8(), tables, m_sites, [this] { return m_navigateur; }, this);
    // The same field that WebBrowser1DocumentComplete sets, so whichever fires last decides
    // nomSauve().
    connect(m_saisie, &SaisieFicheWeb::nomDePage, this, [this](const QString& nom) { m_nomSauve = nom; });
    connect(m_saisie, &SaisieFicheWeb::ordreAlphabetique, this, &OngletWeb::montreOrdreAlphabetique);
    connect(m_saisie, &SaisieFicheWeb::pausePopups, this, &OngletWeb::leveBlocageUnMoment);
    m_requetes = std::make_unique<Connexion::RequetesMaison>(
        Connexion::ServeurMaison::depuisReglages(tables.cheminKalvo()));
    // A raw pointer; m_requetes keeps the object alive as long as this tab.
    m_saisie->lieRequetes(m_requetes.get());
    // Boîtes cachées de la vérification de version : la version du serveur, celle du programme.
    Edit21 = new QLineEdit(QStringLiteral("0"), TabSheet1);
    Edit21->setObjectName(QStringLiteral("Edit21"));
    Edit21->hide();
    EditVersion = new QLineEdit(QStringLiteral("210104"), TabSheet1);
    EditVersion->setObjectName(QStringLiteral("EditVersion"));
    EditVersion->hide();

    // Parented to Edit1, so the menu is deleted with the address bar.
    PopupMenu1 = new QMenu(ui->Edit1);
    connect(PopupMenu1->addAction(QStringLiteral("A&dresse Brivola par défaut")), &QAction::triggered, this,
            &OngletWeb::AdresseBrivolapardfaut1Click);
    connect(PopupMenu1->addAction(QStringLiteral("E&nregistrer cette adresse sur Brivola")),
            &QAction::triggered, this, &OngletWeb::EnregistrercetteadressesurBrivola1Click);
    connect(ui->Edit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(ui->Edit1->mapToGlobal(p)); });
    auto* menu2 = new QMenu(ui->RbButton26);
    connect(menu2->addAction(kParametrer), &QAction::triggered, this,
            &OngletWeb::Paramtrerleboutondenavigation2Click);
    connect(ui->RbButton26, &QWidget::customContextMenuRequested, this,
            [this, menu2](const QPoint& p) { menu2->popup(ui->RbButton26->mapToGlobal(p)); });

    // Bouton de navigation 1 et son panneau, sur l'onglet « Connect ».
    BoutonForum = new QPushButton(TabSheetConnect);
    BoutonForum->setObjectName(QStringLiteral("BoutonForum"));
    BoutonForum->setGeometry(8, 8, 200, 28);
    // Without this policy, customContextMenuRequested is never emitted and the settings menu
    // cannot open.
    BoutonForum->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(BoutonForum, &QPushButton::clicked, this, &OngletWeb::BoutonForumClick);
    auto* menu1 = new QMenu(BoutonForum);
    connect(menu1->addAction(kParametrer), &QAction::triggered, this,
            &OngletWeb::Paramtrerleboutondenavigation1Click);
    connect(BoutonForum, &QWidget::customContextMenuRequested, this,
            [this, menu1](const QPoint& p) { menu1->popup(BoutonForum->mapToGlobal(p)); });
    auto* panneau = new QFrame(TabSheetConnect);
    RbPanel44 = panneau;
    panneau->setObjectName(QStringLiteral("RbPanel44"));
    panneau->setFrameShape(QFrame::Panel);
    panneau->setGeometry(200, 300, 420, 110);
    Edit16 = new QLineEdit(panneau);
    Edit16->setObjectName(QStringLiteral("Edit16"));
    Edit16->setGeometry(8, 8, 370, 26);
    auto* Image21 = new QToolButton(panneau);
    Image21->setObjectName(QStringLiteral("Image21"));
    Image21->setGeometry(386, 8, 26, 26);
    Image21->setText(QStringLiteral("X"));
    Image21->setToolTip(QStringLiteral("Fermeture"));
    connect(Image21, &QToolButton::clicked, this, &OngletWeb::Image21Click);
    Edit17 = new QLineEdit(panneau);
    Edit17->setObjectName(QStringLiteral("Edit17"));
    Edit17->setGeometry(8, 40, 404, 26);
    auto* RbButton28 =
        new QPushButton(QStringLiteral("Enregistre paramètres du bouton de navigation"), panneau);
    RbButton28->setObjectName(QStringLiteral("RbButton28"));
    RbButton28->setGeometry(8, 74, 404, 28);
    connect(RbButton28, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { RbButton28Click(); }); });
    // Stays hidden until Paramtrerleboutondenavigation1Click shows it.
    panneau->hide();

    // The timer repeats: after its first start it fires every 5 s, and each tick sets blocking
    // again while CheckBox3 is checked.
    Timer3.setInterval(5000);
    connect(&Timer3, &QTimer::timeout, this, &OngletWeb::Timer3Timer);
}

OngletWeb::~OngletWeb() = default;

// ------------------------------------------------------------------ navigateur

void OngletWeb::creeNavigateur()
{
    // At most one browser is created; later calls do nothing.
    if (m_navigateur)
        return;
    m_navigateur = Navigateur::charge(m_onglet);
    // A null result leaves the tab without a browser, and navigue keeps storing addresses.
    if (!m_navigateur)
        return;
    m_navigateur->setObjectName(QStringLiteral("WebBrowser1"));
    // Applies the left edge and width saved by earlier placeNavigateur calls, such as a slider
    // move before creation.
    placeNavigateur(m_gaucheNavigateur, m_largeurNavigateur);
    connect(m_navigateur, &Navigateur::BeforeNavigate2, this, &OngletWeb::WebBrowser1BeforeNavigate2);
    connect(m_navigateur, &Navigateur::NavigateComplete2, this, &OngletWeb::WebBrowser1NavigateComplete2);
    connect(m_navigateur, &Navigateur::DocumentComplete, this, &OngletWeb::WebBrowser1DocumentComplete);
    connect(m_navigateur, &Navigateur::Enter, this, &OngletWeb::WebBrowser1Enter);
    connect(m_navigateur, &Navigateur::NewWindow2, this, &OngletWeb::WebBrowser1NewWindow2);
    m_navigateur->show();
    // std::exchange empties the pending address before navigating, so it is opened only once.
    if (!m_adresseEnAttente.isEmpty())
        m_navigateur->Navigate(std::exchange(m_adresseEnAttente, QString()));
}

void OngletWeb::navigue(const QString& adresse)
{
    // Each call overwrites the pending address, so only the last one is opened at creation.
    if (m_navigateur)
        m_navigateur->Navigate(adresse);
    else
        m_adresseEnAttente = adresse;
}

// Élargi à gauche de sa place, le navigateur passe sur la liste des fiches ; les contrôles posés sur lui
// restent devant.
void OngletWeb::placeNavigateur(int gauche, int largeur)
{
    // Saved even without a browser, so creeNavigateur can place it later.
    m_gaucheNavigateur = gauche;
    m_largeurNavigateur = largeur;
    if (!m_navigateur)
        return;
    m_navigateur->setGeometry(gauche, kHautNavigateur, largeur, kHauteurNavigateur);
    // Example: the enlarge branch passes 20, which is below 182, so the browser is raised over the
    // list. The reduce branch passes 182 and lowers it.
    if (gauche < kGaucheNavigateur)
        m_navigateur->raise();
    else
        m_navigateur->lower();
    // Raising the browser would cover these controls, so they are raised again after each
    // placement.
    for (QWidget* dessus : std::initializer_list<QWidget*>{ui->BoutonTailleNavigateur, ui->PanelNomProduit,
                                                           ui->RbPanel48, ui->Panel66, ui->RbButton43}) {
        dessus->raise();
        dessus->update();
    }
}

// ------------------------------------------------------------------ démarrage

void OngletWeb::videSaisie()
{
    ui->Memo1->clear();
    m_panel2->Memo8()->clear();
}

void OngletWeb::adresseVierge()
{
    ui->Edit1->setText(kBlank);
}

void OngletWeb::desactiveBoutons()
{
    ui->BoutonNomProduit->setEnabled(false);
    activeCopieVisuel(false);
}

QString OngletWeb::libelleCourant() const
{
    return m_tables.Tableliens.text(QStringLiteral("Libelle"));
}

void OngletWeb::ChargeSite1()
{
    Table& liens = m_tables.Tableliens;
    // Any std::exception from opening the table, moving to its first row or reading the label
    // leads to recreating and refilling the links table.
    try {
        if (!liens.isOpen())
            liens.open();
        liens.first();
        libelleCourant();
    } catch (const std::exception&) {
        m_tables.CreeTableLiens();
        m_tables.Initialiseliens();
        liens.first();
    }
    // The site-cycling arrows only appear when there is more than one link.
    ui->UpDown1->setVisible(liens.recordCount() > 1);
}

void OngletWeb::Majboutonsite()
{
    const QString libelle = libelleCourant();
    ui->BoutonWebOn->setText(libelle);
    ui->BoutonWebOff->setText(QStringLiteral("Fermer ") + libelle);
}

Capture::BoutonNavigation OngletWeb::defautBouton1() const
{
    return {QStringLiteral("Ouvrir ") + m_sites.nomAccueil, m_sites.adresseAccueil};
}

Capture::BoutonNavigation OngletWeb::defautBouton2() const
{
    return {m_sites.nomAccueil, m_sites.adresseAccueil};
}

void OngletWeb::InitialiseForum()
{
    const Capture::BoutonNavigation b =
        Capture::LitBoutonNavigation(m_tables.cheminKalvo(), QStringLiteral("forum.txt"), defautBouton1());
    BoutonForum->setText(b.titre);
    m_adresseBouton1 = b.adresse;
}

void OngletWeb::InitialiseForum2()
{
    const Capture::BoutonNavigation b =
        Capture::LitBoutonNavigation(m_tables.cheminKalvo(), QStringLiteral("forum2.txt"), defautBouton2());
    ui->RbButton26->setText(b.titre);
    m_adresseBouton2 = b.adresse;
}

void OngletWeb::InitialiseAdresse()
{
    ui->Edit1->setText(Capture::LitAdresseParDefaut(m_tables.cheminKalvo(), m_sites.adresseSiteA));
    navigue(kBlank);
}

// ------------------------------------------------------------------ sites

void OngletWeb::UpDown1Click()
{
    gardeAvecMessage([this] {
        Table& liens = m_tables.Tableliens;
        liens.next();
        // Sur la dernière ligne, le curseur n'a pas bougé : retour à la première.
        if (libelleCourant() == ui->BoutonWebOn->text())
            liens.first();
        Majboutonsite();
    });
}

void OngletWeb::RbButton29Click()
{
    if (!m_form19)
        return;
    // The current link row is put into edit mode before the dialog runs. Until lieForm19 has been
    // called, the click does nothing.
    m_tables.Tableliens.edit();
    m_form19->exec();
}

void OngletWeb::montreSiteOuvert(bool ouvert)
{
    ui->BoutonWebOn->setVisible(!ouvert);
    ui->BoutonWebOff->setVisible(ouvert);
    ui->UpDown1->setEnabled(!ouvert);
}

void OngletWeb::avertitSiteDifferent(const QString& adresse)
{
    // The notice appears only for addresses that estSiteFiches accepts.
    if (m_sites.estSiteFiches(adresse))
        dialogues().information(
            kAttention,
            QStringLiteral("Si vous utilisez un site différent que ceux livrés avec ce logiciel le "
                           "fonctionnement n'est pas garanti et veillez à vous assurer auprès du "
                           "webmaster qu'il vous autorise à utiliser son site. "));
}

void OngletWeb::BoutonWebOnClick()
{
    // Une vérification sans réponse laisse son erreur dans Edit21 et le site s'ouvre quand même.
    garde([this] { Verifieversion(); });
    // Emitted whatever the outcome of the version check.
    emit siteOuvert();
    if (ui->CheckBox3->isChecked())
        m_blocage = true;
    const QString adresse = m_tables.Tableliens.text(QStringLiteral("Lien"));
    const QString libelle = libelleCourant();
    ui->Edit1->setText(adresse);
    ui->PanelNomProduit->hide();
    ui->BoutonWebOff->setText(QStringLiteral("Fermer ") + libelle);
    montreSiteOuvert(true);
    // For an unknown address the buttons already show the site as open, but nothing is loaded and
    // BoutonFiche keeps its state.
    if (!m_sites.estSiteConnu(adresse))
        return;
    avertitSiteDifferent(adresse);
    navigue(adresse);
    ui->BoutonFiche->setEnabled(true);
}

void OngletWeb::Verifieversion()
{
    // With no reply, the previous value of Edit21 is compared: "0" at first, or an earlier answer.
    if (const auto texte = m_requetes->EnvoieVersion())
        Edit21->setText(*texte);
    Connexion::RequetesMaison::compareversion(EditVersion->text(), Edit21->text(),
                                              [this] { emit miseAJourAcceptee(); });
}

void OngletWeb::BoutonWebOffClick()
{
    // Closing loads a blank page; the browser itself is kept.
    ui->Edit1->setText(kBlank);
    navigue(kBlank);
    montreSiteOuvert(false);
    ui->BoutonTailleNavigateur->hide();
    ui->BoutonNomProduit->setEnabled(false);
    activeCopieVisuel(false);
}

void OngletWeb::Edit1KeyPress()
{
    const QString adresse = ui->Edit1->text();
    avertitSiteDifferent(adresse);
    navigue(adresse);
    ui->BoutonFiche->setEnabled(true);
}

void OngletWeb::AdresseBrivolapardfaut1Click()
{
    ui->Edit1->setText(m_sites.adresseSiteA);
    ouvreCommeSiteA(m_sites.adresseSiteA);
}

void OngletWeb::EnregistrercetteadressesurBrivola1Click()
{
    // Takes whatever the address bar holds, typed or not.
    ouvreCommeSiteA(ui->Edit1->text());
}

void OngletWeb::ouvreCommeSiteA(const QString& adresse)
{
    navigue(adresse);
    ui->BoutonWebOff->setText(QStringLiteral("Fermer Brivola"));
    ui->BoutonWebOn->setText(QStringLiteral("Ouvrir Brivola"));
    ui->BoutonWebOn->hide();
    ui->BoutonWebOff->show();
    ui->BoutonFiche->show();
}

void OngletWeb::RbButton1Click()
{
    if (m_navigateur)
        m_navigateur->GoBack();
}

void OngletWeb::arreteChargement()
{
    if (m_navigateur)
        m_navigateur->Stop();
}

// ------------------------------------------------------------------ fenêtres pop-up

void OngletWeb::CheckBox3Click()
{
    // The box then shows m_blocage, not the click. Example: with the box checked and blocking
    // lifted by leveBlocageUnMoment, the click unchecks the box, the flag turns true, and the box
    // is checked again.
    m_blocage = !m_blocage;
    ui->CheckBox3->setChecked(m_blocage);
}

void OngletWeb::Timer3Timer()
{
    // The timer can only turn blocking on, never off.
    if (ui->CheckBox3->isChecked())
        m_blocage = true;
}

void OngletWeb::leveBlocageUnMoment()
{
    // Blocking is lifted at once; the first Timer3 tick, 5 s later, restores it if CheckBox3 is
    // checked.
    m_blocage = false;
    Timer3.start();
}

// ------------------------------------------------------------------ événements du navigateur

void OngletWeb::WebBrowser1BeforeNavigate2()
{
    // An empty host is skipped because contains("") is true for any text.
    if (!m_sites.hoteSiteB.isEmpty() && ui->Edit1->text().contains(m_sites.hoteSiteB))
        ui->BoutonFiche->setEnabled(true);
    // Copy and rename stay disabled until NavigateComplete2 enables them again.
    activeCopieVisuel(false);
    ui->BoutonNomProduit->setEnabled(false);
    ui->Edit15->clear();
    ui->PanelNomProduit->hide();
    ui->BoutonNomProduit->setText(kModifNom);
}

void OngletWeb::WebBrowser1NavigateComplete2()
{
    activeCopieVisuel(true);
    ui->BoutonNomProduit->setEnabled(true);
}

void OngletWeb::WebBrowser1Enter()
{
    if (ui->CheckBox3->isChecked())
        m_blocage = true;
}

void OngletWeb::WebBrowser1NewWindow2(bool& annule)
{
    // Setting this to true cancels the new window.
    annule = m_blocage;
}

void OngletWeb::WebBrowser1DocumentComplete()
{
    // Le HTML du cadre ne sert qu'à trouver la ligne du titre : lu tel quel, sans passer par le
    // mémo de travail, qui reste vide comme après la séquence.
    ui->Memo7->clear();
    garde([this] { ui->Edit1->setText(m_navigateur->DocumentURL()); });
    const QString adresse = ui->Edit1->text();
    QString html;
    // The empty-host check works as above. A failed frame read gives an empty HTML string.
    if (!m_sites.hoteSiteFiches.isEmpty() && adresse.contains(m_sites.hoteSiteFiches)) {
        montreSiteOuvert(true);
        html = m_navigateur->innerHtmlCadre(1).value_or(QString());
    }
    const QString ligne = Capture::LigneTitreFiche(html.split(QLatin1Char('\n')));
    if (!ligne.isEmpty()) {
        const QString nom = Capture::EpureTitreFiche(ligne);
        ui->Edit15->setText(nom);
        m_nomSauve = nom;
        ui->BoutonFiche->setEnabled(true);
    }
    if (!m_sites.hoteSiteA.isEmpty() && adresse.contains(m_sites.hoteSiteA)) {
        montreSiteOuvert(true);
        ui->BoutonFiche->setEnabled(true);
    }
    if (m_sites.estSiteFiches(adresse)) {
        // The clipboard is cleared first, so if nothing gets copied the memos receive empty text
        // and not older clipboard content.
        QClipboard* pressePapiers = QGuiApplication::clipboard();
        pressePapiers->clear();
        m_navigateur->CopieSelection();
        const QString texte = pressePapiers->text();
        ui->Memo1->setPlainText(texte);
        m_panel2->Memo8()->appendPlainText(texte);
        // BoutonFiche is enabled only when the copied text has more than two lines (blocks).
        if (ui->Memo1->document()->blockCount() > 2)
            ui->BoutonFiche->setEnabled(true);
    }
    // Ads are closed only on list pages, and only while the blocking box is checked.
    if (m_sites.estPageListe(adresse) && ui->CheckBox3->isChecked())
        FermePub();
}

// ------------------------------------------------------------------ publicités

// Les clics vont au seul navigateur, en événements de souris : le pointeur de l'utilisateur ne
// bouge pas, et un point hors du navigateur est passé.
void OngletWeb::FermePub()
{
    if (!m_navigateur)
        return;
    m_navigateur->setCursor(Qt::BusyCursor);
    m_navigateur->attendEntrees();
    for (const QPoint& point : pointsPublicites())
        cliqueDansNavigateur(point);
    // The clicks are posted, so the cursor is restored before the browser handles them.
    m_navigateur->unsetCursor();
}

void OngletWeb::cliqueDansNavigateur(QPoint pointClient)
{
    QWidget* vue = m_navigateur->vue();
    // Events go to the view's focus proxy when it has one, since that widget receives input.
    QWidget* cible = vue->focusProxy() ? vue->focusProxy() : vue;
    // pointClient is relative to the main window. It is mapped through global coordinates into the
    // target widget, and points outside its rect are skipped.
    const QPoint global = m_onglet->window()->mapToGlobal(pointClient);
    const QPoint local = cible->mapFromGlobal(global);
    if (!cible->rect().contains(local))
        return;
    // Postés, ils arrivent dans l'ordre, hors du traitement de la fin de chargement.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            cible, new QMouseEvent(type, local, global, Qt::LeftButton,
                                   type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier));
}

// ------------------------------------------------------------------ taille

void OngletWeb::BoutonTailleNavigateurClick()
{
    QToolButton* bouton = ui->BoutonTailleNavigateur;
    // x = 184 means the reduced state, and any other x means enlarged. Enlarging moves the button
    // to x 0 and places the browser at left 20 with width 999.
    if (bouton->x() == kGaucheBoutonTaille) {
        bouton->move(0, bouton->y());
        bouton->setText(QStringLiteral("><"));
        bouton->setToolTip(QStringLiteral("Réduire le navigateur"));
        placeNavigateur(20, 999);
    } else {
        bouton->move(kGaucheBoutonTaille, bouton->y());
        bouton->setText(QStringLiteral("<>"));
        bouton->setToolTip(QStringLiteral("Agrandir le navigateur"));
        placeNavigateur(kGaucheNavigateur, 835);
    }
}

void OngletWeb::TrackBar1Change(int position)
{
    // Left edge plus width always equals 1017. Example: position 835 gives left 182 (the default,
    // so lowered); position 900 gives left 117 (so raised over the list).
    placeNavigateur(1017 - position, position);
}

// ------------------------------------------------------------------ boutons de navigation

void OngletWeb::Paramtrerleboutondenavigation1Click()
{
    // Each opening moves the panel back to (200, 300) and refills it from the button as it is now.
    RbPanel44->move(200, 300);
    Edit16->setText(BoutonForum->text());
    Edit17->setText(m_adresseBouton1);
    RbPanel44->show();
    RbPanel44->raise();
}

void OngletWeb::Paramtrerleboutondenavigation2Click()
{
    ui->RbPanel48->move(200, 300);
    ui->Edit18->setText(ui->RbButton26->text());
    ui->Edit19->setText(m_adresseBouton2);
    ui->RbPanel48->show();
    ui->RbPanel48->raise();
}

void OngletWeb::RbButton28Click()
{
    // What EcritBoutonNavigation returns is what the button shows. Its defaults come from
    // defautBouton1, the same ones InitialiseForum uses.
    const Capture::BoutonNavigation b =
        Capture::EcritBoutonNavigation(m_tables.cheminKalvo(), QStringLiteral("forum.txt"),
                                       {Edit16->text(), Edit17->text()}, defautBouton1());
    BoutonForum->setText(b.titre);
    m_adresseBouton1 = b.adresse;
    RbPanel44->hide();
}

void OngletWeb::RbButton33Click()
{
    const Capture::BoutonNavigation b =
        Capture::EcritBoutonNavigation(m_tables.cheminKalvo(), QStringLiteral("forum2.txt"),
                                       {ui->Edit18->text(), ui->Edit19->text()}, defautBouton2());
    ui->RbButton26->setText(b.titre);
    m_adresseBouton2 = b.adresse;
    ui->RbPanel48->hide();
}

void OngletWeb::Image1Click()
{
    // Does the same save as RbButton33Click.
    RbButton33Click();
}

void OngletWeb::Image21Click()
{
    RbPanel44->hide();
}

void OngletWeb::cacheParametresBouton1()
{
    RbPanel44->hide();
}

void OngletWeb::BoutonForumClick()
{
    // The address opens in the system handler, not in the embedded browser.
    Capture::ouvreAvecLeSysteme(m_adresseBouton1);
}

void OngletWeb::RbButton26Click()
{
    avertitSiteDifferent(m_adresseBouton2);
    Capture::ouvreAvecLeSysteme(m_adresseBouton2);
}

void OngletWeb::BitBtn46Click()
{
    Capture::ouvreAvecLeSysteme(m_sites.adresseForum());
}

void OngletWeb::RbButton35Click()
{
    Capture::ouvreAvecLeSysteme(m_sites.formulaireSiteB());
}

void OngletWeb::RbButton36Click()
{
    Capture::ouvreAvecLeSysteme(m_sites.formulaireSiteA);
}

// ------------------------------------------------------------------ onglet

void OngletWeb::TabSheet1Show()
{
    ui->PanelNomProduit->hide();
    ui->BoutonNomProduit->setText(kModifNom);
    ui->BoutonNomProduit->setEnabled(true);
    ui->RbButton31->setEnabled(true);
    activeCopieVisuel(true);
    // The steps are wrapped separately, so a failure in opening the archives does not stop
    // Majboutonsite.
    garde([this] { Fiches::OuvreArchivesEnEdition(m_tables); });
    garde([this] { Majboutonsite(); });
}

void OngletWeb::TabSheet1Enter()
{
    montreOrdreAlphabetique();
    ui->RbButton31->setEnabled(true);
}

void OngletWeb::montreOrdreAlphabetique()
{
    // Looks for RadioButton2 anywhere under the list; with no list, or no such button, nothing
    // happens.
    if (auto* alphabetique =
            m_liste ? m_liste->findChild<QRadioButton*>(QStringLiteral("RadioButton2")) : nullptr)
        alphabetique->setChecked(true);
}

void OngletWeb::TabSheet1Hide()
{
    ui->BoutonNomProduit->setEnabled(false);
    activeCopieVisuel(false);
    // Hiding the tab brings back the reduced layout, with the same values as the reduce branch of
    // BoutonTailleNavigateurClick.
    ui->BoutonTailleNavigateur->move(kGaucheBoutonTaille, ui->BoutonTailleNavigateur->y());
    ui->BoutonTailleNavigateur->setText(QStringLiteral("<>"));
    ui->BoutonTailleNavigateur->setToolTip(QStringLiteral("Agrandir le navigateur"));
    placeNavigateur(kGaucheNavigateur, 835);
    m_saisie->fermePanneaux();
    m_panel2->Image29Click();
}

void OngletWeb::lieMenuSaisie(QMenu* menu)
{
    QPushButton* bouton = ui->BoutonFiche;
    bouton->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object, so the connection ends when the menu is destroyed.
    connect(bouton, &QWidget::customContextMenuRequested, menu,
            [bouton, menu](const QPoint& point) { menu->popup(bouton->mapToGlobal(point)); });
}

void OngletWeb::lieSaisie(BruitageAppareil* bruitage, Fiches::FicheCourante* fiche)
{
    m_saisie->lieBruitage(bruitage);
    m_saisie->lieFiche(fiche);
}

void OngletWeb::lieVisuel(PanneauVisuelWeb* visuel)
{
    m_visuel = visuel;
    m_saisie->lieVisuel(visuel);
    connect(visuel->boutonCopieVisuel(), &QPushButton::clicked, this, &OngletWeb::RbButton27Click);
}

void OngletWeb::activeCopieVisuel(bool actif)
{
    // Null until lieVisuel is called; until then this does nothing.
    if (m_visuel)
        m_visuel->boutonCopieVisuel()->setEnabled(actif);
}

// L'utilisateur a ouvert l'image dans le navigateur et l'a copiée : la commande de copie ne
// touche au presse-papier que si du texte est sélectionné dans la page.
void OngletWeb::RbButton27Click()
{
    if (ui->CheckBox3->isChecked())
        m_blocage = true;
    if (m_navigateur)
        m_navigateur->CopieSelection();
    garde([this] {
        if (!m_tables.TableProduits.isOpen())
            m_tables.TableProduits.open();
    });
    // Memo7 and Memo8 receive the text that Memo1 got at the last DocumentComplete, not the
    // clipboard.
    ui->Memo7->setPlainText(ui->Memo1->toPlainText());
    m_visuel->RangeVisuelCopiePourProduit();
    m_panel2->Memo8()->setPlainText(ui->Memo1->toPlainText());
    // Nothing in this file sets it back to 0.
    m_tagMemo8 = 1;
}
