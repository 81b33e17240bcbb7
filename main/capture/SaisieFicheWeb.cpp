/*
 * Drives product capture from the Web tab. BoutonFicheClick reads the page address and picks among
 * several paths (fiches site, pasted text, site A, site B), each of which fills Memo1 with the
 * captured lines and derives a product name in Edit15. Every store goes through
 * remplaceFicheDeMemeNom, a table writer and then termineEnregistrement. The fiches-site and
 * pasted-text paths wait for the user to validate the name with Image2Click or Enter in Edit15,
 * while sites A and B store at once. m_tagBoutonFiche carries a refusal back to Image2Click so
 * that no camera sound is played, and two timers blink Label70 while the name panel is open.
 */
#include "main/capture/SaisieFicheWeb.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/Horloge.h"
#include "main/accounts/RibDefaut.h"
#include "main/alerts/AlertesProduit.h"
#include "main/capture/AnalyseFiche.h"
#include "main/capture/AnalyseFicheSiteB.h"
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
#include <QPlainTextEdit>
#include <QRandomGenerator>

namespace {

const QString kAttention = QStringLiteral("Attention !");
const QString kEditionFiche = QStringLiteral("Edition fiche");
const QString kFermerFiche = QStringLiteral("Fermer fiche");
const QString kModifNom = QStringLiteral("Modif. nom produit");
const QString kFermerNom = QStringLiteral("Fermer nom produit");

// True when widget is panneau or one of its descendants; a null widget, as focusChanged passes
// when focus leaves the application, is never inside.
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
        // Example with sansBlancsDeTete true and lines " ", "a", "Nom": " " trims to empty and is
        // removed, "a" has size 1 and is removed, and "Nom" stops the loop.
        if (l0.size() > 1)
            break;
        lignes.removeFirst();
    }
}

} // namespace

SaisieFicheWeb::SaisieFicheWeb(Ui::OngletWeb& ui, QPlainTextEdit* Memo8, Catalogue::CatalogueTables& tables,
                               const Capture::SitesWeb& sites, std::function<Navigateur*()> navigateur,
                               QObject* parent)
    : QObject(parent)
    , ui(ui)
    , Memo8(Memo8)
    , m_tables(tables)
    , m_sites(sites)
    , m_navigateur(std::move(navigateur))
    , m_tirage([] { return int(QRandomGenerator::global()->bounded(99, 999)); })
{
    ui.BoutonFiche->setToolTip(QStringLiteral("Enregistre la fiche sur l'ordinateur"));
    // Handlers that can throw are wrapped in gardeAvecMessage; the image buttons and the
    // name-panel button are connected directly.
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
    // Timer4 repeats but is stopped at its first timeout, and Timer5 fires once, so Label70 is
    // shown for about one second and hidden for about one second.
    Timer4.setInterval(1000);
    Timer5.setInterval(1000);
    Timer5.setSingleShot(true);
    connect(&Timer4, &QTimer::timeout, this, &SaisieFicheWeb::Timer4Timer);
    connect(&Timer5, &QTimer::timeout, this, &SaisieFicheWeb::Timer5Timer);
    // Enter in Edit15 validates the name; see eventFilter.
    ui.Edit15->installEventFilter(this);
    // Application-wide focus changes stand in for entering and leaving Panel66 and
    // PanelNomProduit.
    connect(qApp, &QApplication::focusChanged, this, &SaisieFicheWeb::suitLeFocus);
}

SaisieFicheWeb::~SaisieFicheWeb() = default;

// ------------------------------------------------------------------ texte de saisie

QStringList SaisieFicheWeb::capture() const
{
    const QString texte = ui.Memo1->toPlainText();
    // An empty memo gives no lines, not the single empty string that split would return.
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
    // A failure to open the archives does not stop the capture.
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
            // Frame 1's text becomes the lines, and frame 0's HTML goes to Memo11 for
            // cherchesNomDansListe; a missing frame leaves its memo empty.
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
    // These tests are not exclusive: an address that matches several of them runs each matching
    // path in turn, after the fiches-site branch.
    if (m_sites.estSiteA(adresse))
        saisieSiteA();
    if (!m_sites.hoteSiteB.isEmpty() && adresse.contains(m_sites.hoteSiteB))
        saisieSiteB();
}

void SaisieFicheWeb::preparesTexteColle()
{
    // RbButton31Click toggles. With the panel closed it loads the copied selection into Memo1 and
    // opens Panel66; with it open it only closes it and keeps Memo1.
    RbButton31Click();
    QStringList lignes = capture();
    // A first line containing "La liste" is dropped. The creation line is added only when the new
    // first line lacks "Fiche créée", so repeated clicks don't stack creation lines.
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
    // The button text is the state: anything other than kEditionFiche means the panel is open.
    if (ui.RbButton31->text() != kEditionFiche) {
        ui.Panel66->hide();
        ui.RbButton31->setText(kEditionFiche);
    } else {
        if (m_visuel)
            m_visuel->videImage4();
        ui.Memo1->setPlainText(copieSelection());
        ui.Panel66->move(1, 1);
        ui.Panel66->show();
        ui.Panel66->raise();
        ui.RbButton31->setText(kFermerFiche);
    }
    // The cleanup runs on both branches, so closing the panel also normalises Memo1 and overwrites
    // Memo8 with it.
    QStringList lignes = capture();
    retireLignesCourtes(lignes, true);
    for (int passage = 0; passage < 3; ++passage)
        Capture::SupprimeEspacesMemo1(lignes);
    remplaceCapture(lignes);
    Memo8->setPlainText(lignes.join(QLatin1Char('\n')));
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
    // Memo1 is rewritten only when a line was removed, because remplaceCapture moves the cursor
    // back to the start.
    if (lignes.size() != avant)
        remplaceCapture(lignes);
}

void SaisieFicheWeb::RbButton34Click()
{
    const QStringList lignes = capture();
    // On the fiches site the name is looked up in Memo11's lines; elsewhere it is derived from the
    // captured text.
    if (m_sites.estSiteFiches(ui.Edit1->text()))
        cherchesNomDansListe();
    else
        ui.Edit15->setText(Capture::NomProduitDuTexte(lignes));
    // Le panneau du nom s'ouvre, même s'il l'était déjà : c'est lui qui valide.
    if (ui.BoutonNomProduit->text() == kModifNom)
        BoutonNomProduitClick();
    else
        m_nomAvantModification = ui.Edit15->text();
    // 100 ms later, focus and blinking start only if the name panel is visible.
    QTimer::singleShot(100, this, [this] {
        if (!ui.PanelNomProduit->isVisible())
            return;
        ui.Edit15->setFocus();
        demarreClignotement();
    });
    // The review panel closes, and the validate button RbButton43 replaces RbButton42.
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
    // Fills m_numeroFiche from the lines; EcrireTableProduits later uses it to download the scan.
    Capture::LitNumeroFiche(capture(), m_numeroFiche);
    // Ce qui n'a pu être enregistré, pour une raison montrée à l'utilisateur, ne fait pas de bruit.
    if (!gardeAvecMessage([this] { TesteSiFiche(); }))
        m_tagBoutonFiche = 1;
    // The flag is reset after each validation, so a refusal silences only this one.
    if (m_tagBoutonFiche == 0 && m_bruitage)
        m_bruitage->SonAppareil();
    m_tagBoutonFiche = 0;
    // The name is remembered even when storing was refused.
    if (m_fiche)
        m_fiche->retiens(ui.Edit15->text());
    ui.RbButton43->hide();
}

void SaisieFicheWeb::TesteSiFiche()
{
    // Only text whose first line holds "Fiche créée le" goes on; anything else clears Memo1 and
    // sets the refusal flag.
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
    // A reimbursement known under the Edit15 name needs confirmation; answering no sets the
    // refusal flag and stops before anything is written.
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
    // A refused replacement stops here; an accepted one has already removed the old visual and
    // record.
    if (!remplaceFicheDeMemeNom(ui.Edit15->text()))
        return;
    EcrireTableProduits();
    termineEnregistrement();
}

bool SaisieFicheWeb::remplaceFicheDeMemeNom(const QString& nom)
{
    // No record with that name exists, so there is nothing to replace.
    if (!Capture::TrouveFiche(m_tables, nom))
        return true;
    QApplication::beep();
    if (!dialogues().question(
            kAttention, QStringLiteral("Cet enregistrement existe déjà ! Voulez-vous le remplacer ?"))) {
        m_tagBoutonFiche = 1;
        return false;
    }
    // Only the removal of the old visual is wrapped in garde; the record is then removed and the
    // current-sheet buffer refilled.
    ui.PanelNomProduit->hide();
    garde([this] { Fiches::SupprimeVisuel(m_tables); });
    Fiches::SupprimeFicheProduit2(m_tables);
    if (m_fiche)
        m_fiche->remplitTampon();
    return true;
}

void SaisieFicheWeb::termineEnregistrement()
{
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

Capture::ContexteFiche SaisieFicheWeb::contexte(const QString& nom)
{
    Capture::ContexteFiche contexte;
    contexte.nomProduit = nom;
    contexte.documentBancaire = QStringLiteral("RIB");
    // "RIB" is kept when the default bank document can't be read.
    garde([&] { contexte.documentBancaire = Comptes::lisRibDefaut(m_tables.cheminKalvo()); });
    contexte.nbComptes = Capture::NbComptesCourant(m_tables);
    contexte.aujourdhui = Horloge::aujourdhui();
    return contexte;
}

void SaisieFicheWeb::EcrireTableProduits()
{
    // The reader's result is written, automatic alerts are checked with their message on failure,
    // and then the scan may be stored as the visual.
    const Capture::FicheLue fiche = Capture::EcrireTableProduits(capture(), contexte(ui.Edit15->text()));
    Capture::EcritFicheLue(m_tables, fiche);
    gardeAvecMessage([&] {
        Alertes::alerteAutomatique(m_tables.cheminKalvo(), m_tables.TableProduits, Horloge::aujourdhui());
    });
    // Le scan de la fiche n'existe que sur le site des fiches ; un texte collé n'a pas de visuel.
    if (fiche.bonPlan || !m_visuel || m_visuel->visuelsBloques() || !m_sites.estSiteFiches(ui.Edit1->text()))
        return;
    // The download runs under garde, and EnregistreVisuel2 still runs afterwards; a failed
    // download leaves tag 1, so nothing is stored.
    garde([this] { m_visuel->SaisieImage(m_numeroFiche); });
    m_visuel->EnregistreVisuel2(true);
}

// ------------------------------------------------------------------ sites A et B

QString SaisieFicheWeb::copieSelection()
{
    // The browser copies its selection to the clipboard, and then the clipboard text is read. If
    // the copy fails, the clipboard keeps its earlier text; if the read fails, the result is
    // empty.
    if (Navigateur* navigateur = m_navigateur())
        garde([&] { navigateur->CopieSelection(); });
    QString texte;
    garde([&] { texte = QGuiApplication::clipboard()->text(); });
    return texte;
}

void SaisieFicheWeb::commenceSaisieSite()
{
    if (m_visuel)
        m_visuel->videImage4();
    ui.Memo1->clear();
    Memo8->clear();
    garde([this] { m_tables.Memoire.open(); });
    emit ordreAlphabetique();
}

void SaisieFicheWeb::saisieSiteA()
{
    commenceSaisieSite();
    // This cleaned selection drives the checks and the storing. Afterwards Memo1 is refilled with
    // the raw selection, and Memo8 gets it appended.
    QStringList lignes = copieSelection().split(QLatin1Char('\n'));
    Capture::EpureMemo1(lignes);
    remplaceCapture(lignes);
    TesteSiFiche2();
    if (m_fiche)
        garde([this] { m_fiche->retiens(m_tables.TableProduits.text(QStringLiteral("NomProduit"))); });
    const QString texte = copieSelection();
    ui.Memo1->setPlainText(texte);
    Memo8->appendPlainText(texte);
}

void SaisieFicheWeb::TesteSiFiche2()
{
    const QStringList lignes = capture();
    m_modeSiteA = Capture::ModeDe(lignes);
    // A site-A selection for which VerifiePhoto gives 0 can't identify the product, so the user is
    // told and nothing is stored. Other modes skip the photo check.
    if (m_modeSiteA == Capture::ModeSiteA::SiteA && Capture::VerifiePhoto(lignes) == 0) {
        dialogues().information(QStringLiteral("Attention sélection de la fiche incorrecte!"),
                                QStringLiteral("Les informations contenues dans la sélection ne permettent "
                                               "pas d'identifier la fiche. Sélectionnez du début à la fin de "
                                               "l'offre."));
        ui.Memo1->clear();
        return;
    }
    TesteExistence2();
}

void SaisieFicheWeb::TesteExistence2()
{
    // Comme pour le site des fiches, une table des remboursements absente est créée vide et la
    // fiche enregistrée.
    if (!m_tables.Memoire.exists())
        m_tables.CreeTableMemoire();
    if (const auto remboursement =
            Capture::ChercheRemboursementNumero(m_tables, Capture::RecupNumBrivola(capture()))) {
        QApplication::beep();
        if (!dialogues().question(kAttention, Capture::QuestionRemboursement(*remboursement))) {
            m_tagBoutonFiche = 1;
            return;
        }
    }
    // TesteSiFiche3 rereads the selection and sets Edit15 from its first line before storing.
    TesteSiFiche3();
    EnregistreFicheBrivola();
}

void SaisieFicheWeb::TesteSiFiche3()
{
    QStringList lignes = copieSelection().split(QLatin1Char('\n'));
    Capture::EpureMemo1(lignes);
    m_modeSiteA = Capture::ModeDe(lignes);
    if (m_modeSiteA == Capture::ModeSiteA::SiteA && Capture::VerifiePhoto(lignes) == 0) {
        ui.Memo1->clear();
        ui.Edit15->clear();
        return;
    }
    remplaceCapture(lignes);
    // The first cleaned line is the name: it is shown from its start and sent with nomDePage.
    ui.Edit15->setText(lignes.value(0));
    ui.Edit15->setCursorPosition(0);
    emit nomDePage(lignes.value(0));
}

void SaisieFicheWeb::EnregistreFicheBrivola()
{
    QStringList lignes = capture();
    const QString nom = Capture::NomFicheBrivola(lignes, ui.Edit15->text());
    remplaceCapture(lignes);
    if (!remplaceFicheDeMemeNom(nom))
        return;
    EcrireTableProduitsBrivola();
    termineEnregistrement();
}

void SaisieFicheWeb::EcrireTableProduitsBrivola()
{
    garde([this] { m_tables.TableProduits.open(); });
    // The count stays 0 if the table can't be read; it goes to the reader along with the site-A
    // mode found earlier.
    int nombre = 0;
    garde([&] { nombre = m_tables.TableProduits.recordCount(); });
    const Capture::FicheSiteA lue =
        Capture::EcrireTableProduitsBrivola(capture(), contexte(ui.Edit15->text()), m_modeSiteA, nombre);
    // Le texte est consommé par la lecture : le mémo finit vide, comme elle.
    ui.Memo1->clear();
    Capture::EcritFicheLue(m_tables, lue.fiche);
    // A photo number from the reader leads to its download and to storing it as the visual, unless
    // visuals are blocked.
    if (!lue.numeroPhoto.isEmpty() && m_visuel && !m_visuel->visuelsBloques()) {
        garde([&] { m_visuel->SaisieImage2(lue.numeroPhoto); });
        m_visuel->EnregistreVisuel2();
    }
    // Site A plays the sound after each completed write; the refusal flag read by Image2Click
    // plays no part here.
    if (m_bruitage)
        m_bruitage->SonAppareil();
}

void SaisieFicheWeb::saisieSiteB()
{
    commenceSaisieSite();
    const QString texte = copieSelection();
    ui.Memo1->setPlainText(texte);
    Memo8->setPlainText(texte);
    TesteSiFiche4();
    // With CheckBox3 ticked, popups are paused after the capture.
    if (ui.CheckBox3->isChecked())
        emit pausePopups();
}

std::optional<QString> SaisieFicheWeb::TesteSiFiche5()
{
    ui.Memo1->setPlainText(copieSelection());
    // Gives the name, or nothing for an incomplete selection; in that case Memo1 is cleared and
    // TesteSiFiche4 stores nothing.
    const std::optional<QString> nom = Capture::TesteSelectionSiteB(capture());
    if (!nom) {
        dialogues().information(
            QStringLiteral("Attention sélection de la fiche incorrecte!"),
            QStringLiteral("Vous devez sélectionner la totalité de l'offre avec la souris"));
        ui.Memo1->clear();
        return std::nullopt;
    }
    ui.Edit15->setText(*nom);
    ui.Edit15->setCursorPosition(0);
    return nom;
}

void SaisieFicheWeb::TesteSiFiche4()
{
    if (const std::optional<QString> nom = TesteSiFiche5())
        EnregistreFiche4(*nom);
}

void SaisieFicheWeb::EnregistreFiche4(const QString& nom)
{
    // Le visuel et la fiche de ce nom ôtés sont ceux de la fiche courante, que la recherche a placée.
    if (!remplaceFicheDeMemeNom(nom))
        return;
    EcrireTableProduits4(nom);
    termineEnregistrement();
}

void SaisieFicheWeb::EcrireTableProduits4(const QString& nom)
{
    // NumeroSiteBLibre gets the tables and the 99–998 generator.
    const QString numero = Capture::NumeroSiteBLibre(m_tables, m_tirage);
    Capture::EcritFicheLue(m_tables, Capture::EcrireTableProduits4(capture(), nom, numero, contexte(nom)));
    if (m_fiche)
        m_fiche->retiens(nom);
    if (m_bruitage)
        m_bruitage->SonAppareil();
}

// ------------------------------------------------------------------ panneau du nom

void SaisieFicheWeb::BoutonNomProduitClick()
{
    // Sans réponse du serveur maison, le nom reste celui qui est dans Edit15.
    garde([this] { PostProposeNom(); });
    // Saved after the server proposal but before the rereads below, so Image22Click restores the
    // name the panel opened with.
    m_nomAvantModification = ui.Edit15->text();
    ui.PanelNomProduit->move(10, 0);
    // Edit1 takes the URL of the page now shown, so the site tests below follow that page.
    if (Navigateur* navigateur = m_navigateur())
        garde([&] { ui.Edit1->setText(navigateur->DocumentURL()); });
    if (m_sites.estSiteA(ui.Edit1->text()))
        TesteSiFiche3();
    if (m_sites.estSiteB(ui.Edit1->text()))
        TesteSiFiche5();
    // The button text holds the state: kModifNom means the panel is closed, so this click opens
    // it; any other text closes it.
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
    // The proposed address and identifier are kept even without a server, and an empty reply
    // leaves Edit15 unchanged.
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
    // Leading spaces are skipped, so "   Nom" becomes "Nom"; an empty or all-space name falls back
    // to the one found in Memo11.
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
    // While Timer5 runs the label is hidden, and Timer5 restarts Timer4 itself, so Timer4 is not
    // started twice.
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
    // Cancels by restoring the name saved when the panel opened.
    ui.Edit15->setText(m_nomAvantModification);
    ui.PanelNomProduit->hide();
    ui.BoutonNomProduit->setText(kModifNom);
    arreteClignotement();
}

void SaisieFicheWeb::fermePanneaux()
{
    // Closes both panels and hides both validate buttons, leaving the captured text untouched.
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
    // Enter and exit fire only when focus crosses a panel's boundary, not when it moves inside the
    // panel.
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
    // Only Return or Enter in Edit15 is consumed, validating as Image2Click; every other event
    // passes through.
    if (objet != ui.Edit15 || event->type() != QEvent::KeyPress)
        return false;
    const int touche = static_cast<QKeyEvent*>(event)->key();
    if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
        return false;
    Image2Click();
    return true;
}
