#include "main/capture/SaisieFicheWeb.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/Horloge.h"
#include "main/accounts/RibDefaut.h"
#include "main/alerts/AlertesProduit.h"
#include "main/capture/AnalyseFiche.h"
#include "main/capture/BruitageAppareil.h"
#include "main/capture/EnregistrementFiche.h"
#include "main/capture/Navigateur.h"
#include "main/capture/NomProduit.h"
#include "main/capture/PanneauVisuelWeb.h"
#include "main/capture/SitesWeb.h"
#include "main/capture/StockageVisuels.h"
#include "main/connect/Identifiant.h"
#include "main/connect/RequetesMaison.h"
#include "main/sheets/FicheCourante.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/GardeAvecMessage.h"
#include "ui_OngletWeb.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QString kAttention = QStringLiteral("Attention !");
const QString kEditionFiche = QStringLiteral("Edition fiche");
const QString kFermerFiche = QStringLiteral("Fermer fiche");
const QString kModifNom = QStringLiteral("Modif. nom produit");
const QString kFermerNom = QStringLiteral("Fermer nom produit");

bool dans(const QWidget* widget, const QWidget* panneau)
{
    return widget && (widget == panneau || panneau->isAncestorOf(widget));
}

// Au plus six fois, la première ligne est retirée tant qu'elle a au plus un caractère, sans ou
// avec ses blancs de tête selon l'appelant.
void retireLignesCourtes(QStringList& lignes, bool sansBlancsDeTete)
{
    for (int i = 0; i < 6 && !lignes.isEmpty(); ++i) {
        QStringView l0 = lignes.first();
        if (sansBlancsDeTete)
            while (!l0.isEmpty() && l0.front() == QLatin1Char(' '))
                l0 = l0.mid(1);
        if (l0.size() > 1)
            break;
        lignes.removeFirst();
    }
}

} // namespace

SaisieFicheWeb::SaisieFicheWeb(Ui::OngletWeb& ui, Catalogue::CatalogueTables& tables,
                               const Capture::SitesWeb& sites, std::function<Navigateur*()> navigateur,
                               QObject* parent)
    : QObject(parent)
    , ui(ui)
    , m_tables(tables)
    , m_sites(sites)
    , m_navigateur(std::move(navigateur))
{
    ui.BoutonFiche->setToolTip(QStringLiteral("Enregistre la fiche sur l'ordinateur"));
    connect(ui.BoutonFiche, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { BoutonFicheClick(); }); });
    connect(ui.RbButton31, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { RbButton31Click(); }); });
    connect(ui.Image28, &QToolButton::clicked, this, &SaisieFicheWeb::Image28Click);
    connect(ui.RbButton34, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { RbButton34Click(); }); });
    connect(ui.RbButton42, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { RbButton42Click(); }); });
    connect(ui.Image2, &QToolButton::clicked, this, &SaisieFicheWeb::Image2Click);
    connect(ui.RbButton43, &QPushButton::clicked, this, &SaisieFicheWeb::Image2Click);
    connect(ui.BoutonNomProduit, &QPushButton::clicked, this, &SaisieFicheWeb::BoutonNomProduitClick);
    connect(ui.Image22, &QToolButton::clicked, this, &SaisieFicheWeb::Image22Click);
    Timer4.setInterval(1000);
    Timer5.setInterval(1000);
    Timer5.setSingleShot(true);
    connect(&Timer4, &QTimer::timeout, this, &SaisieFicheWeb::Timer4Timer);
    connect(&Timer5, &QTimer::timeout, this, &SaisieFicheWeb::Timer5Timer);
    for (QObject* objet : {static_cast<QObject*>(ui.Panel66), static_cast<QObject*>(ui.Label66),
                           static_cast<QObject*>(ui.Edit15)})
        objet->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &SaisieFicheWeb::suitLeFocus);
}

SaisieFicheWeb::~SaisieFicheWeb() = default;

// ------------------------------------------------------------------ texte de saisie

QStringList SaisieFicheWeb::capture() const
{
    const QString texte = ui.Memo1->toPlainText();
    return texte.isEmpty() ? QStringList() : texte.split(QLatin1Char('\n'));
}

void SaisieFicheWeb::remplaceCapture(const QStringList& lignes)
{
    ui.Memo1->setPlainText(lignes.join(QLatin1Char('\n')));
    ui.Memo1->moveCursor(QTextCursor::Start);
}

void SaisieFicheWeb::SupprimeEspacesMemo1()
{
    QStringList lignes = capture();
    for (int passage = 0; passage < 3; ++passage)
        Capture::SupprimeEspacesMemo1(lignes);
    remplaceCapture(lignes);
}

// ------------------------------------------------------------------ « Saisie fiche »

void SaisieFicheWeb::BoutonFicheClick()
{
    if (m_visuel)
        m_visuel->videImage4();
    garde([this] { Fiches::OuvreArchivesEnEdition(m_tables); });
    ui.RbButton42->hide();
    ui.RbButton43->hide();
    const QString adresse = ui.Edit1->text();
    if (m_sites.estSiteFiches(adresse)) {
        // Le texte de la fiche est celui de son cadre, lu une fois : la sélection copiée au
        // chargement de la page ne s'y ajoute pas.
        ui.Memo1->clear();
        ui.Memo11->clear();
        if (Navigateur* navigateur = m_navigateur()) {
            garde([&] { ui.Memo1->setPlainText(navigateur->innerTextCadre(1).value_or(QString())); });
            garde([&] { ui.Memo11->setPlainText(navigateur->innerHtmlCadre(0).value_or(QString())); });
        }
        SupprimeEspacesMemo1();
        ui.Panel66->move(1, 1);
        ui.Panel66->show();
        ui.Panel66->raise();
        ui.RbButton42->show();
        ui.RbButton31->setText(kFermerFiche);
    }
    // Adresse vide ou page blanche : le texte collé, avec sa ligne de création.
    if (adresse.isEmpty() || adresse.contains(QLatin1String("about:blank")))
        preparesTexteColle();
    // Les saisies du site A et du site B ont leur propre lecture, pas encore là : ces deux
    // adresses ne donnent lieu à rien ici.
}

void SaisieFicheWeb::preparesTexteColle()
{
    RbButton31Click();
    QStringList lignes = capture();
    if (!lignes.isEmpty() && lignes.first().contains(QLatin1String("La liste")))
        lignes.removeFirst();
    if (!lignes.value(0).contains(QStringLiteral("Fiche créée")))
        lignes.prepend(Capture::LigneCreation(Horloge::aujourdhui()));
    remplaceCapture(lignes);
    if (ui.Panel66->isVisible())
        ui.RbButton42->show();
}

// ------------------------------------------------------------------ panneau de relecture

void SaisieFicheWeb::RbButton31Click()
{
    if (ui.RbButton31->text() != kEditionFiche) {
        ui.Panel66->hide();
        ui.RbButton31->setText(kEditionFiche);
    } else {
        if (m_visuel)
            m_visuel->videImage4();
        ui.Memo1->clear();
        if (Navigateur* navigateur = m_navigateur())
            garde([&] { navigateur->CopieSelection(); });
        garde([this] { ui.Memo1->setPlainText(QGuiApplication::clipboard()->text()); });
        ui.Panel66->move(1, 1);
        ui.Panel66->show();
        ui.Panel66->raise();
        ui.RbButton31->setText(kFermerFiche);
    }
    QStringList lignes = capture();
    retireLignesCourtes(lignes, true);
    for (int passage = 0; passage < 3; ++passage)
        Capture::SupprimeEspacesMemo1(lignes);
    remplaceCapture(lignes);
    ui.Memo8->setPlainText(lignes.join(QLatin1Char('\n')));
}

void SaisieFicheWeb::Image28Click()
{
    ui.Panel66->hide();
    ui.RbButton31->setText(kEditionFiche);
}

void SaisieFicheWeb::Panel66Enter()
{
    QStringList lignes = capture();
    const int avant = lignes.size();
    retireLignesCourtes(lignes, false);
    if (lignes.size() != avant)
        remplaceCapture(lignes);
}

void SaisieFicheWeb::RbButton34Click()
{
    const QStringList lignes = capture();
    if (m_sites.estSiteFiches(ui.Edit1->text()))
        cherchesNomDansListe();
    else
        ui.Edit15->setText(Capture::NomProduitDuTexte(lignes));
    // Le panneau du nom s'ouvre, même s'il l'était déjà : c'est lui qui valide.
    if (ui.BoutonNomProduit->text() == kModifNom)
        BoutonNomProduitClick();
    else
        m_nomAvantModification = ui.Edit15->text();
    QTimer::singleShot(100, this, [this] {
        if (!ui.PanelNomProduit->isVisible())
            return;
        ui.Edit15->setFocus();
        demarreClignotement();
    });
    ui.Panel66->hide();
    ui.RbButton31->setText(kEditionFiche);
    ui.RbButton42->hide();
    ui.RbButton43->show();
    ui.RbButton43->raise();
}

void SaisieFicheWeb::cherchesNomDansListe()
{
    const QString texte = ui.Memo11->toPlainText();
    ui.Edit15->setText(Capture::ChercheLigneMemo11(capture(), texte.split(QLatin1Char('\n')), m_numeroFiche));
}

// ------------------------------------------------------------------ validation

void SaisieFicheWeb::Image2Click()
{
    ui.PanelNomProduit->hide();
    ui.BoutonNomProduit->setText(kModifNom);
    arreteClignotement();
    Capture::LitNumeroFiche(capture(), m_numeroFiche);
    // Ce qui n'a pu être enregistré, pour une raison montrée à l'utilisateur, ne fait pas de bruit.
    if (!gardeAvecMessage([this] { TesteSiFiche(); }))
        m_tagBoutonFiche = 1;
    if (m_tagBoutonFiche == 0 && m_bruitage)
        m_bruitage->SonAppareil();
    m_tagBoutonFiche = 0;
    if (m_fiche)
        m_fiche->retiens(ui.Edit15->text());
    ui.RbButton43->hide();
}

void SaisieFicheWeb::TesteSiFiche()
{
    if (capture().value(0).contains(QStringLiteral("Fiche créée le"))) {
        TesteExistence();
        return;
    }
    ui.Memo1->clear();
    dialogues().information(kAttention, QStringLiteral("Fiche non conforme, elle n'a pas été enregistrée !"));
    m_tagBoutonFiche = 1;
}

void SaisieFicheWeb::TesteExistence()
{
    // Une table des remboursements absente est créée vide : aucun remboursement n'y est connu, la
    // fiche est enregistrée sans qu'il faille la valider de nouveau.
    if (!m_tables.Memoire.exists())
        m_tables.CreeTableMemoire();
    if (const auto remboursement = Capture::ChercheRemboursement(m_tables, ui.Edit15->text())) {
        QApplication::beep();
        if (!dialogues().question(kAttention, Capture::QuestionRemboursement(*remboursement))) {
            m_tagBoutonFiche = 1;
            return;
        }
    }
    EnregistreFiche();
}

void SaisieFicheWeb::EnregistreFiche()
{
    if (Capture::TrouveFiche(m_tables, ui.Edit15->text())) {
        QApplication::beep();
        if (!dialogues().question(
                kAttention, QStringLiteral("Cet enregistrement existe déjà ! Voulez-vous le remplacer ?"))) {
            m_tagBoutonFiche = 1;
            return;
        }
        ui.PanelNomProduit->hide();
        garde([this] { Fiches::SupprimeVisuel(m_tables); });
        Fiches::SupprimeFicheProduit2(m_tables);
        if (m_fiche)
            m_fiche->remplitTampon();
    }
    EcrireTableProduits();
    // La fiche est enregistrée quoi qu'il arrive à son identifiant (table sans Identif, par exemple).
    garde([this] {
        Connexion::ConstruitIdentif(m_tables.TableProduits);
        m_tables.TableProduits.post();
    });
    // Le serveur maison absent ou en panne n'empêche rien : la fiche est déjà enregistrée.
    garde([this] { EnvoieNomproduit(); });
}

void SaisieFicheWeb::EnvoieNomproduit()
{
    if (!m_requetes)
        return;
    Capture::EnvoieNomproduit(m_tables.TableProduits, *m_requetes, Horloge::aujourdhui(),
                              Capture::DepartementMembre(m_tables.cheminKalvo()));
}

void SaisieFicheWeb::EcrireTableProduits()
{
    Capture::ContexteFiche contexte;
    contexte.nomProduit = ui.Edit15->text();
    contexte.documentBancaire = QStringLiteral("RIB");
    garde([&] { contexte.documentBancaire = Comptes::lisRibDefaut(m_tables.cheminKalvo()); });
    contexte.nbComptes = Capture::NbComptesCourant(m_tables);
    const Capture::FicheLue fiche = Capture::EcrireTableProduits(capture(), contexte);
    Capture::EcritFicheLue(m_tables, fiche);
    gardeAvecMessage([&] {
        Alertes::alerteAutomatique(m_tables.cheminKalvo(), m_tables.TableProduits, Horloge::aujourdhui());
    });
    // Le scan de la fiche n'existe que sur le site des fiches ; un texte collé n'a pas de visuel.
    if (fiche.bonPlan || !m_visuel || m_visuel->visuelsBloques() || !m_sites.estSiteFiches(ui.Edit1->text()))
        return;
    garde([this] { m_visuel->SaisieImage(m_numeroFiche); });
    m_visuel->EnregistreVisuel2(true);
}

// ------------------------------------------------------------------ panneau du nom

void SaisieFicheWeb::BoutonNomProduitClick()
{
    // Sans réponse du serveur maison, le nom reste celui qui est dans Edit15.
    garde([this] { PostProposeNom(); });
    m_nomAvantModification = ui.Edit15->text();
    ui.PanelNomProduit->move(10, 0);
    if (Navigateur* navigateur = m_navigateur())
        garde([&] { ui.Edit1->setText(navigateur->DocumentURL()); });
    // Sur les sites A et B, le nom se reprendra de la sélection avec leurs propres saisies.
    if (ui.BoutonNomProduit->text() == kModifNom) {
        ui.PanelNomProduit->show();
        ui.PanelNomProduit->raise();
        ui.BoutonNomProduit->setText(kFermerNom);
        ui.Label70->show();
        demarreClignotement();
    } else {
        ui.PanelNomProduit->hide();
        ui.BoutonNomProduit->setText(kModifNom);
        arreteClignotement();
    }
}

void SaisieFicheWeb::PostProposeNom()
{
    m_adresseProposee = Connexion::ChercheAdresse(capture());
    m_identifPropose = Connexion::ConstruitIdentif2(m_adresseProposee);
    if (!m_requetes)
        return;
    const QString nom = m_requetes->PostProposeNom(m_identifPropose);
    if (nom.isEmpty())
        return;
    ui.Edit15->setText(nom);
    ui.Edit15->setCursorPosition(0);
}

void SaisieFicheWeb::PanelNomProduitEnter()
{
    demarreClignotement();
    QString nom = ui.Edit15->text();
    qsizetype debut = 0;
    while (debut < nom.size() && nom.at(debut) == QLatin1Char(' '))
        ++debut;
    ui.Edit15->setText(nom.mid(debut));
    if (ui.Edit15->text().isEmpty())
        cherchesNomDansListe();
}

void SaisieFicheWeb::PanelNomProduitExit()
{
    arreteClignotement();
}

// Les deux minuteries se relaient : à la même seconde, Timer4 relancerait Timer5 avant qu'il ait
// remontré l'étiquette, qui resterait cachée.
void SaisieFicheWeb::Timer4Timer()
{
    ui.Label70->hide();
    Timer4.stop();
    Timer5.start();
}

void SaisieFicheWeb::Timer5Timer()
{
    ui.Label70->show();
    if (m_clignote)
        Timer4.start();
}

void SaisieFicheWeb::demarreClignotement()
{
    m_clignote = true;
    if (!Timer5.isActive())
        Timer4.start();
}

// L'étiquette reste visible une fois le clignotement arrêté.
void SaisieFicheWeb::arreteClignotement()
{
    m_clignote = false;
    Timer4.stop();
    Timer5.stop();
    ui.Label70->show();
}

void SaisieFicheWeb::Image22Click()
{
    ui.Edit15->setText(m_nomAvantModification);
    ui.PanelNomProduit->hide();
    ui.BoutonNomProduit->setText(kModifNom);
    arreteClignotement();
}

void SaisieFicheWeb::fermePanneaux()
{
    ui.PanelNomProduit->hide();
    ui.BoutonNomProduit->setText(kModifNom);
    arreteClignotement();
    ui.Panel66->hide();
    ui.RbButton31->setText(kEditionFiche);
    ui.RbButton42->hide();
    ui.RbButton43->hide();
}

// ------------------------------------------------------------------ événements

void SaisieFicheWeb::suitLeFocus(QWidget* ancien, QWidget* nouveau)
{
    if (dans(nouveau, ui.Panel66) && !dans(ancien, ui.Panel66))
        Panel66Enter();
    const bool avant = dans(ancien, ui.PanelNomProduit);
    const bool apres = dans(nouveau, ui.PanelNomProduit);
    if (apres && !avant)
        PanelNomProduitEnter();
    if (avant && !apres)
        PanelNomProduitExit();
}

bool SaisieFicheWeb::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == ui.Edit15) {
        if (event->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(event)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                Image2Click();
                return true;
            }
        }
        return false;
    }
    // Le panneau suit le pointeur tant que le bouton est tenu, sur lui ou sur son titre.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_glisse = true;
        m_pointeurAppui = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        m_coinAppui = ui.Panel66->pos();
        return true;
    case QEvent::MouseMove:
        if (m_glisse)
            ui.Panel66->move(m_coinAppui + static_cast<QMouseEvent*>(event)->globalPosition().toPoint() -
                             m_pointeurAppui);
        return m_glisse;
    case QEvent::MouseButtonRelease:
        m_glisse = false;
        return true;
    default:
        return false;
    }
}
