/*
 * Main window. The constructor builds the tables, the backup object and the always-visible panels;
 * everything else waits until the window is first shown and painted. showEvent runs the startup
 * sequence once through FormShow. The first UpdateRequest after that schedules Vigilo, the
 * browser, the hidden tabs, the secondary windows and the full table check, each through its own
 * flag. ongletProduits, creeOngletsCaches and fenetres also build the hidden tabs and windows on
 * demand, so a handler can reach them before the timers fire. Closing runs FormClose, which either
 * offers a backup or, for a quiet close, shuts the tables through FermetureDiscrete.
 */
#include "main/app/TForm1.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/LanceProgramme.h"
#include "main/accounts/OngletComptes.h"
#include "main/accounts/PagesDocumentsBancaires.h"
#include "main/alerts/DemarrageVigilo.h"
#include "main/alerts/PanneauAlerte.h"
#include "main/alerts/TForm2.h"
#include "main/app/DemarrageArret.h"
#include "main/app/FenetresSecondaires.h"
#include "main/capture/BruitageAppareil.h"
#include "main/capture/OngletWeb.h"
#include "main/capture/PanneauFicheProduits.h"
#include "main/capture/PanneauVisuelWeb.h"
#include "main/capture/TForm19.h"
#include "main/connect/OngletConnect.h"
#include "main/connect/OngletEmail.h"
#include "main/help/AideEnLigne.h"
#include "main/help/PanneauCourriers.h"
#include "main/letters/OngletCourriers.h"
#include "main/letters/PanneauTimbre.h"
#include "main/letters/TForm17.h"
#include "main/letters/TForm5.h"
#include "main/letters/TFormGMI.h"
#include "main/lists/OngletMinVisuels.h"
#include "main/lists/OngletMiniFiches.h"
#include "main/lists/TFormFicheBas2.h"
#include "main/lists/TFormFicheHaut.h"
#include "main/lists/TFormFicheHaut2.h"
#include "main/lists/TFormImprimeVisuels.h"
#include "main/lists/TFormPrintListe.h"
#include "main/lists/TFormfichebas.h"
#include "main/refunds/OngletRembours.h"
#include "main/refunds/TFormRembours.h"
#include "main/sheets/ListeFichesWeb.h"
#include "main/sheets/OngletArchives.h"
#include "main/sheets/OngletProduits.h"
#include "main/sheets/TFicheProduit.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/OuverturesAnticipees.h"
#include "main/shell/PageMaintenance.h"
#include "main/shell/SignalementErreurs.h"
#include "main/shell/VerificationTables.h"
#include "ui_TForm1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

// m_tables and m_sauvegarde are both built from the path read once into m_cheminKalvo, and the two
// data sources point into m_tables.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_cheminKalvo(InitialiseCheminKalvo())
    , m_tables(m_cheminKalvo)
    , m_sauvegarde(m_cheminKalvo)
    , DataSourceProduits(&m_tables.TableProduits)
    , Dataarchives(&m_tables.TableArchives)
{
    {
        // Hands the GMI word files and every data table file to OuverturesAnticipees; showEvent
        // releases that object as soon as FormShow returns.
        QStringList fichiers = TFormGMI::fichiersDesListes();
        for (const Table* table : m_tables.tablesDeDonnees())
            fichiers << table->filePath();
        m_ouvertures = std::make_unique<OuverturesAnticipees>(fichiers);
    }
    ui->setupUi(this);
    m_listeWeb = new ListeFichesWeb(m_tables, DataSourceProduits, ui->TabSheet1);
    m_listeWeb->move(4, 2);
    // Choosing a record in the web list makes it the current record.
    connect(m_listeWeb, &ListeFichesWeb::choisi, &m_ficheCourante, &Fiches::FicheCourante::choisit);
    // The panel receives a function rather than the products tab, so the tab is built only when
    // the panel first asks for it.
    m_visuelWeb = new PanneauVisuelWeb(
        m_tables, [this]() -> OngletProduits& { return ongletProduits(); }, m_ficheCourante, ui->TabSheet1);
    m_visuelWeb->move(4, 628);
    m_bruitage = new BruitageAppareil(m_cheminKalvo, this);
    m_ongletWeb = new OngletWeb(m_tables, ui->TabSheet1, m_listeWeb, ui->TabSheetConnect, ui->TabSheet2);
    m_ongletWeb->lieVisuel(m_visuelWeb);
    m_ongletWeb->lieMenuSaisie(m_bruitage->menu());
    m_ongletWeb->lieSaisie(m_bruitage, &m_ficheCourante);
    m_ongletEmail = new OngletEmail(m_cheminKalvo, ui->TabSheet18);
    connect(ui->PageControlConnect, &QTabWidget::currentChanged, this, &TForm1::PageControlConnectChange);
    // Remembered so that the first tab change knows which page was left.
    m_ongletCourant = ui->PageControl1->currentWidget();
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
    // Taille fixe de la conception, centrée sur l'écran : elle ne suit pas la taille des polices.
    resize(1034, 723);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    // Each status label gets stretch 1, so they share the bar evenly; OngletConnect reaches them
    // by position through panneauStatut.
    for (QLabel*& panneau : m_panneaux) {
        panneau = new QLabel(this);
        ui->StatusBar1->addWidget(panneau, 1);
    }
    m_ongletConnect = new OngletConnect(m_cheminKalvo, ui->PageControlConnect, centralWidget(), m_ongletEmail,
                                        [this](int numero) { return panneauStatut(numero); });
    connect(ui->RbButton45, &QPushButton::clicked, this, &TForm1::RbButton45Click);
    // Après l'ouverture du site en cours : la fermeture ne vient pas au milieu de son clic.
    connect(m_ongletWeb, &OngletWeb::miseAJourAcceptee, this, &TForm1::RbButton45Click, Qt::QueuedConnection);
    // Errors from RbButton49Click are shown by gardeAvecMessage instead of escaping the signal.
    connect(m_ongletWeb, &OngletWeb::siteOuvert, this,
            [this] { gardeAvecMessage([this] { m_ongletConnect->RbButton49Click(); }); });
    // Help may need the hidden tabs, so it is handed creeOngletsCaches to build them first.
    m_aide = new AideEnLigne(m_cheminKalvo, this, ui->PageControl1, [this] { creeOngletsCaches(); });
}

TForm1::~TForm1() = default;

// Les onglets cachés au lancement se construisent juste après le premier dessin, ou dès qu'on
// les demande (changement d'onglet, fenêtres secondaires) : la fenêtre se montre sans les attendre.
OngletProduits& TForm1::ongletProduits()
{
    // Built on the first call only; its links to the picture panel and the web tab are made once,
    // at the same moment.
    if (!m_ongletProduits) {
        m_ongletProduits = new OngletProduits(m_tables, DataSourceProduits, m_ficheCourante, ui->TabSheet2);
        connect(m_ongletProduits, &OngletProduits::copieVisuel, m_visuelWeb,
                &PanneauVisuelWeb::BitBtn12Click);
        connect(m_ongletProduits, &OngletProduits::nouveautesChoisies, m_ongletWeb,
                &OngletWeb::arreteChargement);
        // Panel2 is linked to the tab's button before being raised above the tab.
        m_ongletWeb->Panel2()->lieBouton(m_ongletProduits->RbButton32());
        m_ongletProduits->show();
        // Le panneau de la copie du texte de saisie, né avant l'onglet, reste devant lui.
        m_ongletWeb->Panel2()->raise();
    }
    return *m_ongletProduits;
}

void TForm1::creeOngletsCaches()
{
    // m_ongletArchives serves as the built flag: once it is set, any later call from the timer, a
    // tab change, help or fenetres() returns at once.
    if (m_ongletArchives)
        return;
    // The products tab comes first because the archives signals connect to it.
    ongletProduits();
    m_ongletArchives = new OngletArchives(m_tables, Dataarchives, ui->TabSheetArchives);
    connect(m_ongletArchives, &OngletArchives::gencodDoubleCliqueChamp, m_ongletProduits,
            &OngletProduits::GencodDblClickChamp);
    connect(m_ongletArchives, &OngletArchives::ficheChoisie, &m_ficheCourante,
            &Fiches::FicheCourante::choisit);
    connect(m_ongletArchives, &OngletArchives::rechercheLancee, m_ongletProduits,
            &OngletProduits::NeutraliseBoutons);
    m_ongletCourriers = new OngletCourriers(m_tables, DataSourceProduits, m_ficheCourante, ui->TabSheet6);
    m_ongletComptes = new OngletComptes(m_tables, ui->TabSheet4);
    // These two tabs reach their print windows through fenetres(), so those windows are built only
    // when the tabs need them.
    m_ongletMinVisuels = new OngletMinVisuels(
        m_tables, [this]() -> TFormImprimeVisuels& { return *fenetres().FormImprimeVisuels; }, ui->TabSheet8);
    m_ongletMiniFiches = new OngletMiniFiches(
        m_tables, m_cheminKalvo, [this]() -> TFormPrintListe& { return *fenetres().FormPrintListe; },
        ui->TabSheet5);
    m_ongletRembours = new OngletRembours(m_tables, m_cheminKalvo, ui->TabSheet7);
    m_pagesBanque = new PagesDocumentsBancaires(m_tables, m_cheminKalvo, ui->TabSheet3);
    m_pagesBanque->move(8, 4);
    m_panneauTimbre = new PanneauTimbre(m_cheminKalvo, ui->TabSheet3);
    m_panneauTimbre->move(750, 4);
    m_pageMaintenance = new PageMaintenance(m_tables, m_sauvegarde, ui->TabSheet3);
    m_pageMaintenance->move(8, 300);
    m_panneauAlerte = new PanneauAlerte(m_cheminKalvo, ui->TabSheet3);
    m_panneauAlerte->move(750, 72);
    m_panneauCourriers = new PanneauCourriers(m_tables, m_cheminKalvo, ui->TabSheet3);
    m_panneauCourriers->move(8, 604);
    // Les réglages que la séquence de démarrage a déjà lus.
    if (m_reglagesSauvegardeAffiches)
        m_pageMaintenance->afficheReglages();
    // These values are set by startup steps: a tab built after its step receives them here, and a
    // tab built before receives them from the step itself.
    if (m_ribDefaut)
        m_pagesBanque->montreRibDefaut(*m_ribDefaut);
    if (m_drapeauVigilo)
        m_panneauAlerte->montreDrapeau(*m_drapeauVigilo);
    // Children added to a parent that is already visible stay hidden until shown, hence the
    // explicit show() on each.
    for (QWidget* page : std::initializer_list<QWidget*>{
             m_ongletArchives, m_ongletCourriers, m_ongletComptes, m_ongletMinVisuels, m_ongletMiniFiches,
             m_ongletRembours, m_pagesBanque, m_panneauTimbre, m_pageMaintenance, m_panneauAlerte,
             m_panneauCourriers})
        page->show();
}

void TForm1::planifieOngletsCaches()
{
    // After the first call this returns at once, so repeated paints queue a single build.
    if (m_ongletsPlanifies)
        return;
    m_ongletsPlanifies = true;
    // The zero-delay timer runs the build on a later pass of the event loop, after the current
    // paint; errors are shown by gardeAvecMessage.
    QTimer::singleShot(0, this, [this] { gardeAvecMessage([this] { creeOngletsCaches(); }); });
}

FenetresSecondaires& TForm1::fenetres()
{
    // The tabs are created first because lieFenetres hands the windows to them.
    if (!m_fenetres) {
        creeOngletsCaches();
        m_fenetres = std::make_unique<FenetresSecondaires>(this);
        lieFenetres(*m_fenetres);
    }
    return *m_fenetres;
}

// Fenêtres cachées jusqu'à ce qu'on les ouvre : elles n'ont pas à retarder la première image.
// Leurs listes de mots ont été vérifiées avant l'affichage ; si elles ont disparu depuis, le
// programme s'arrête comme il l'aurait fait au lancement.
void TForm1::planifieFenetres()
{
    if (m_fenetresPlanifiees)
        return;
    m_fenetresPlanifiees = true;
    QTimer::singleShot(0, this, [this] {
        try {
            fenetres();
        } catch (const EngineError& e) {
            dialogues().erreur(e.message());
            // Timer6Timer sets the quiet-close flag, so closing skips the backup question.
            Timer6Timer();
        }
    });
}

void TForm1::lieFenetres(FenetresSecondaires& fenetres)
{
    // Hands each secondary window to the tabs that use it; fenetres() has already built those
    // tabs. Form5 is given to the letters, refunds and mini-sheet tabs and to the letters panel.
    fenetres.FicheProduit->lie(DataSourceProduits);
    fenetres.Form2->lie(&m_tables.TableProduits, m_cheminKalvo);
    m_ongletProduits->lieAlerte(fenetres.Form2);
    m_ongletCourriers->setFicheProduit(fenetres.FicheProduit);
    m_ongletCourriers->lieEditeur(fenetres.Form5);
    m_ongletCourriers->lieEnveloppe(fenetres.Form17);
    m_ongletProduits->lieFichesImprimees(fenetres.FormFicheHaut, fenetres.Formfichebas,
                                         fenetres.FormFicheHaut2, fenetres.FormFicheBas2);
    m_ongletCourriers->lieGMI(fenetres.FormGMI);
    m_ongletComptes->lieFenetres(fenetres.Form3, fenetres.Form14, fenetres.Form15);
    m_ongletRembours->lieFenetre(fenetres.FormRembours);
    m_ongletRembours->lieEditeur(fenetres.Form5);
    m_ongletMiniFiches->lieEditeur(fenetres.Form5);
    m_pageMaintenance->lieGMI(fenetres.FormGMI);
    m_panneauCourriers->lieFenetres(fenetres.Form20, fenetres.Form5);
    fenetres.Form19->lie(m_tables.Tableliens);
    m_ongletWeb->lieForm19(fenetres.Form19);
    connect(fenetres.Form19, &TForm19::siteModifie, m_ongletWeb, &OngletWeb::Majboutonsite);
}

QLabel* TForm1::panneauStatut(int numero) const
{
    // Returns the status label at position numero, in the order the labels were added to the bar.
    return m_panneaux[numero];
}

// Le décodage du curseur charge les modules d'images de Qt : il attend qu'on s'en serve.
const QCursor& TForm1::curseur5()
{
    // The static is set on the first call only; an unreadable showcur.cur gives the default
    // cursor, otherwise the image with its hot spot at 0,0.
    static const QCursor curseur = [] {
        const QPixmap image(QStringLiteral("showcur.cur"));
        return image.isNull() ? QCursor() : QCursor(image, 0, 0);
    }();
    return curseur;
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Later show events, such as a restore from minimised, only run the base class.
    if (m_formShowFait)
        return;
    m_formShowFait = true;
    // While this flag is set, event() does not schedule the table check, because FormShow may be
    // waiting on a dialog.
    m_formShowEnCours = true;
    FormShow();
    // The files opened ahead are released once the sequence has ended.
    m_ouvertures.reset();
    m_formShowEnCours = false;
    // Un message du démarrage a pu laisser dessiner la fenêtre pendant qu'il attendait.
    if (m_fenetreDessinee)
        planifieVerification();
}

// Vigilo, que le démarrage a demandé, est lancé après le premier dessin : créer son processus
// retarderait la fenêtre.
void TForm1::planifieVigilo()
{
    // m_vigiloALancer is set only by the callback the lanceVigilo step hands to
    // Alertes::lanceVigilo; clearing it before the timer starts Vigilo once.
    if (!m_vigiloALancer)
        return;
    m_vigiloALancer = false;
    QTimer::singleShot(0, this, [] { Alertes::demarreVigilo(); });
}

// Le navigateur vient juste après le premier dessin : la fenêtre se montre sans l'attendre.
void TForm1::planifieNavigateur()
{
    if (m_navigateurPlanifie)
        return;
    m_navigateurPlanifie = true;
    // The timer's context is m_ongletWeb, so the call is dropped if that object has been destroyed
    // by then.
    QTimer::singleShot(0, m_ongletWeb, &OngletWeb::creeNavigateur);
}

bool TForm1::event(QEvent* event)
{
    // The base class handles the event first, and its result is returned unchanged.
    const bool traite = QMainWindow::event(event);
    // An UpdateRequest after the startup sequence has begun means the window is being painted;
    // every planifie call checks its own flag, so later repaints cost only those checks.
    if (event->type() == QEvent::UpdateRequest && m_formShowFait) {
        m_fenetreDessinee = true;
        planifieVigilo();
        planifieNavigateur();
        planifieOngletsCaches();
        planifieFenetres();
        // During FormShow the check is left to showEvent, which schedules it once FormShow
        // returns, using m_fenetreDessinee.
        if (!m_formShowEnCours)
            planifieVerification();
    }
    return traite;
}

// La vérification lit chaque table en entier : elle attend que la fenêtre soit dessinée, et
// qu'un message du démarrage ait été fermé.
void TForm1::planifieVerification()
{
    if (m_verificationPlanifiee)
        return;
    m_verificationPlanifiee = true;
    QTimer::singleShot(0, this, &TForm1::VerifieTables);
}

// Une table déjà signalée (le démarrage arrêté sur elle, une liste qui n'a pu la lire) n'est pas
// nommée une seconde fois ; toutes les tables endommagées sont tout de même annoncées.
void TForm1::VerifieTables()
{
    // The tables count as checked even when some are damaged.
    const QStringList endommagees = Sauvegardes::tablesEndommagees(m_tables);
    m_tablesVerifiees = true;
    if (endommagees.isEmpty())
        return;
    QStringList nouvelles;
    // Every damaged path is marked, new ones included. With A already reported and B new, the
    // message names only B, while the signal and the restore offer cover both A and B.
    for (const QString& chemin : endommagees) {
        if (!SignalementErreurs::dejaSignalee(chemin))
            nouvelles << chemin;
        SignalementErreurs::marqueSignalee(chemin);
    }
    if (!nouvelles.isEmpty())
        dialogues().erreur(Sauvegardes::messageTablesEndommagees(nouvelles));
    emit tablesEndommagees(endommagees);
    ProposeRestauration(endommagees);
}

// Pour chaque table endommagée dont une sauvegarde saine existe, l'utilisateur choisit de la
// restaurer depuis la plus récente.
void TForm1::ProposeRestauration(const QStringList& chemins)
{
    // Becomes true if any RestaureTable call returns true; the || keeps an earlier success.
    bool restauree = false;
    // Goes through the data tables in catalogue order, skipping those that are not damaged and
    // those without a healthy backup copy (empty path).
    for (Table* table : m_tables.tablesDeDonnees()) {
        if (!chemins.contains(table->filePath()))
            continue;
        const QString nom = Sauvegardes::nomTable(table->filePath());
        const QString copie = m_sauvegarde.copieSaineLaPlusRecente(QFileInfo(table->filePath()).fileName());
        if (copie.isEmpty())
            continue;
        // Modification time of the backup file, written as day/month/year à hour:minute.
        const QString date =
            QLocale(QLocale::French, QLocale::France)
                .toString(QFileInfo(copie).lastModified(), QStringLiteral("dd/MM/yyyy à HH:mm"));
        if (!dialogues().question(
                QStringLiteral("Attention !"),
                QStringLiteral("La table ") + nom +
                    QStringLiteral(" est endommagée. La restaurer depuis la sauvegarde du ") + date +
                    QStringLiteral(" ?")))
            continue;
        // The completion message appears only if RestaureTable returns without throwing.
        gardeAvecMessage([&] {
            restauree = m_sauvegarde.RestaureTable(*table, copie) || restauree;
            dialogues().information(QStringLiteral("Terminé !"),
                                    QStringLiteral("La table ") + nom + QStringLiteral(" a été restaurée."));
        });
    }
    // Le démarrage arrêté sur une table endommagée reprend une fois celle-ci restaurée.
    if (restauree && !m_demarre)
        FormShow();
}

void TForm1::ProgressionIdentif(std::unique_ptr<QProgressDialog>& progression, int fait, int total,
                                QWidget* parent)
{
    // Built on the first callback with a 500 ms minimum duration, so a short calculation never
    // shows the dialog.
    if (!progression) {
        const QString titre = QStringLiteral("Calcul des identifiants des fiches...");
        progression = std::make_unique<QProgressDialog>(titre, QString(), 0, 0, parent);
        progression->setWindowTitle(titre);
        progression->setWindowModality(Qt::WindowModal);
        progression->setMinimumDuration(500);
    }
    progression->setMaximum(total);
    progression->setValue(fait);
    // Lets the dialog repaint while the identifiers are computed.
    QCoreApplication::processEvents();
    // With fait 120 and total 120 the dialog is destroyed; a later call would build a new one.
    if (fait >= total)
        progression.reset();
}

// Lu une seule fois : les tables, la sauvegarde et les onglets sont bâtis sur ce chemin.
QString TForm1::InitialiseCheminKalvo()
{
    // The directory the process was started from becomes the Kalvo root.
    return QDir::currentPath();
}

// Séquence de démarrage : une étape non gardée qui échoue arrête la séquence.
void TForm1::FormShow()
{
    // Créée seulement si les identifiants de toutes les fiches sont à calculer.
    std::unique_ptr<QProgressDialog> progression;
    // The callback captures the local progression by reference; the scope guard clears it on every
    // exit, so m_tables never calls it after FormShow returns.
    m_tables.progressionIdentif = [&](int fait, int total) {
        ProgressionIdentif(progression, fait, total, this);
    };
    const auto finProgression = qScopeGuard([this] { m_tables.progressionIdentif = {}; });
    try {
        // Window steps check whether their panel exists yet: values they read are kept in members,
        // and creeOngletsCaches applies them to panels built later.
        Demarre(EtapesDemarrage(m_tables, m_sauvegarde,
                                {.videSaisie =
                                     [this] {
                                         m_ongletWeb->videSaisie();
                                         // Clears the system clipboard as well as the web input
                                         // field.
                                         QGuiApplication::clipboard()->clear();
                                     },
                                 .afficheReglagesSauvegarde =
                                     [this] {
                                         m_reglagesSauvegardeAffiches = true;
                                         if (m_pageMaintenance)
                                             m_pageMaintenance->afficheReglages();
                                     },
                                 .adresseVierge = [this] { m_ongletWeb->adresseVierge(); },
                                 .desactiveBoutons = [this] { m_ongletWeb->desactiveBoutons(); },
                                 .initialiseRibDefaut =
                                     [this] {
                                         m_ribDefaut = PagesDocumentsBancaires::LitRibDefaut(m_cheminKalvo);
                                         if (m_pagesBanque)
                                             m_pagesBanque->montreRibDefaut(*m_ribDefaut);
                                     },
                                 .chargeSites =
                                     [this] {
                                         m_ongletWeb->ChargeSite1();
                                         m_ongletWeb->Majboutonsite();
                                     },
                                 .initialiseNavigation =
                                     [this] {
                                         m_ongletWeb->InitialiseForum();
                                         m_ongletWeb->InitialiseForum2();
                                         m_ongletWeb->activeBlocage();
                                         m_ongletWeb->InitialiseAdresse();
                                     },
                                 .chargePseudo = [this] { m_ongletConnect->ChargePseudo(); },
                                 .chargeDept = [this] { m_ongletConnect->ChargeDept(); },
                                 .chargeMail = [this] { m_ongletConnect->ChargeMail(); },
                                 .chargeLogin = [this] { m_ongletEmail->ChargeLogin(); },
                                 .chargeMdp = [this] { m_ongletEmail->ChargeMdp(); },
                                 .chargeSmtp = [this] { m_ongletEmail->ChargeSmtp(); },
                                 .lanceVigilo =
                                     [this] {
                                         m_drapeauVigilo = Alertes::lanceVigilo(
                                             m_cheminKalvo, [this] { m_vigiloALancer = true; });
                                         if (m_panneauAlerte)
                                             m_panneauAlerte->montreDrapeau(*m_drapeauVigilo);
                                     }}));
        // Set only after every unguarded step has completed; ProposeRestauration reruns the
        // sequence while it is false.
        m_demarre = true;
    } catch (const SettingsError& e) {
        // The file path, with native separators, comes before the message.
        dialogues().erreur(QDir::toNativeSeparators(e.path()) + QStringLiteral(" : ") + e.message());
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        // La table qui a arrêté le démarrage est nommée ici : la vérification ne la redira pas.
        for (const QString& chemin : Sauvegardes::fichiersDuCatalogue(m_tables))
            if (message.contains(chemin))
                SignalementErreurs::marqueSignalee(chemin);
        dialogues().erreur(message);
    }
}

// Changement d'onglet : l'onglet quitté puis l'onglet montré réagissent.
void TForm1::PageControl1Change(int index)
{
    // Builds the hidden tabs if they are still missing, because the handlers below call into them.
    creeOngletsCaches();
    m_ongletConnect->PageControl1Enter();
    // quitte keeps the page being left, and m_ongletCourant already holds the new one.
    const QWidget* quitte = m_ongletCourant;
    m_ongletCourant = ui->PageControl1->widget(index);
    // Leave handlers run before show handlers; an exception is shown by gardeAvecMessage and skips
    // the handlers after it for this change.
    gardeAvecMessage([&] {
        if (quitte == ui->TabSheet1)
            m_ongletWeb->TabSheet1Hide();
        if (quitte == ui->TabSheet2) {
            m_ongletProduits->TabSheet2Exit();
            m_ongletWeb->cacheParametresBouton1();
        }
        if (quitte == ui->TabSheet3)
            m_pageMaintenance->TabSheet3Exit();
        if (quitte == ui->TabSheet1)
            m_visuelWeb->TabSheet1Hide();
        if (m_ongletCourant == ui->TabSheet1) {
            // Entering the web tab schedules the browser if the first paint has not already done
            // so.
            planifieNavigateur();
            m_ongletWeb->TabSheet1Show();
            m_ongletWeb->TabSheet1Enter();
            m_visuelWeb->TailleImage2();
        }
        if (m_ongletCourant == ui->TabSheet2)
            m_ongletProduits->TabSheet2Show();
        if (m_ongletCourant == ui->TabSheetConnect)
            PageControlConnectChange();
        if (m_ongletCourant == ui->TabSheet5)
            m_ongletMiniFiches->TabSheet5Show();
        if (m_ongletCourant == ui->TabSheet6) {
            m_ongletCourriers->TabSheet6Show();
            m_ongletCourriers->TabSheet6Enter();
        }
        if (m_ongletCourant == ui->TabSheet7)
            m_ongletRembours->TabSheet7Show();
        if (m_ongletCourant == ui->TabSheet8)
            m_ongletMinVisuels->TabSheet8Show();
        if (m_ongletCourant == ui->TabSheet3) {
            m_panneauTimbre->AfficheTimbre();
            m_pageMaintenance->TabSheet3Show();
            m_panneauAlerte->TesteRaccourci();
        }
    });
}

// Les pages de l'onglet Connect réagissent quand elles se montrent.
void TForm1::PageControlConnectChange()
{
    // Acts only when both the Connect tab and its e-mail page are current, which lets
    // PageControl1Change call it when Connect is entered.
    if (ui->PageControl1->currentWidget() == ui->TabSheetConnect &&
        ui->PageControlConnect->currentWidget() == ui->TabSheet18)
        m_ongletEmail->TabSheet18Show();
}

void TForm1::Timer6Timer()
{
    // A nonzero value makes FormClose skip the backup question and run FermetureDiscrete.
    m_fermetureDiscrete = 1;
    close();
}

// Kalvo se ferme pour laisser Relevo remplacer son programme ; sans Relevo, il reste ouvert et le dit.
void TForm1::RbButton45Click()
{
    // Sending the IP is guarded, so its failure does not stop the update.
    garde([this] { m_ongletWeb->requetes().EnvoieIp(); });
    // Without Relevo the quiet-close flag stays 0 and the window stays open.
    if (!lanceProgramme(QStringLiteral("Relevo"))) {
        dialogues().erreur(QStringLiteral("Le programme de mise à jour Relevo n'a pu être lancé."));
        return;
    }
    Timer6Timer();
}

void TForm1::UnPas21OtherTryToRun()
{
    // The window is restored, raised and activated before the message, so the box appears over it.
    showNormal();
    raise();
    activateWindow();
    dialogues().information(QStringLiteral("Attention !"),
                            QStringLiteral("L'application Kalvo est déjà lancée. "));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base class accepts the close; nothing here refuses it.
    FormClose();
    QMainWindow::closeEvent(event);
}

// Un chemsav.txt abîmé ne doit pas envoyer la copie dans un dossier au nom de ses octets.
bool TForm1::dossierSauvegardeVerifie()
{
    // Returns true at once when the saved folder is usable; otherwise the user picks a folder,
    // which is saved and tested again.
    if (m_sauvegarde.dossierSauvegardeUtilisable())
        return true;
    dialogues().information(
        QStringLiteral("Attention !"),
        QStringLiteral("Le dossier de sauvegarde « %1 » n'existe pas ou ne peut pas être lu. "
                       "Choisissez un autre dossier pour la sauvegarde.")
            .arg(QDir::toNativeSeparators(m_sauvegarde.dossierSauvegarde())));
    const QString choisi =
        dialogues().dossierAChoisir(QStringLiteral("Dossier de la sauvegarde"), m_cheminKalvo);
    // Cancelling the choice, a SettingsError while saving it, or a folder that is still unusable
    // all end with the no-backup message and false.
    if (!choisi.isEmpty()) {
        try {
            m_sauvegarde.EnregistreCheminSauvegarde(choisi);
            if (m_sauvegarde.dossierSauvegardeUtilisable())
                return true;
        } catch (const SettingsError& e) {
            dialogues().erreur(e.message());
        }
    }
    dialogues().information(QStringLiteral("Attention !"),
                            QStringLiteral("Aucune sauvegarde n'a été faite cette fois-ci : "
                                           "la sauvegarde précédente reste telle quelle."));
    return false;
}

void TForm1::SauvegardeAvecProgression()
{
    if (!dossierSauvegardeVerifie())
        return;
    // Window-modal with no cancel button and shown at once; the 0..0 range gives a busy indicator
    // until the first callback sets a total.
    QProgressDialog progression(QStringLiteral("Sauvegarde en cours..."), QString(), 0, 0, this);
    progression.setWindowTitle(QStringLiteral("Sauvegarde en cours..."));
    progression.setWindowModality(Qt::WindowModal);
    progression.setMinimumDuration(0);
    gardeAvecMessage([&] {
        // Each callback sets the maximum, value and file name, then processes events so the dialog
        // repaints.
        m_sauvegarde.SauvegardeTables([&](int fait, int total, const QString& fichier) {
            progression.setMaximum(total);
            progression.setValue(fait);
            progression.setLabelText(fichier);
            QCoreApplication::processEvents();
        });
    });
}

void TForm1::FormClose()
{
    // Le serveur maison n'est prévenu que d'une connexion ouverte pendant cette session.
    if (m_ongletConnect->connecte())
        garde([this] { m_ongletConnect->RbButton50Click(); });
    // Normal close: mode 1 saves without asking and any other mode asks first; the tables are not
    // shut down on this path.
    if (m_fermetureDiscrete == 0) {
        if (m_sauvegarde.modeSauvegarde() == 1)
            SauvegardeAvecProgression();
        else if (dialogues().question(QStringLiteral("Fermeture de Kalvo"),
                                      QStringLiteral("Voulez-vous sauvegarder ?")))
            SauvegardeAvecProgression();
        return;
    }
    // Une seconde instance n'a rien ouvert : les fichiers de l'instance en cours restent intacts.
    if (m_formShowFait)
        FermetureDiscrete(m_tables, m_cheminKalvo, m_sauvegarde.dossierSauvetables());
}
