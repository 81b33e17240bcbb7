/*
 * Drives the letters tab. The user picks a product sheet, then either a managed account (from the
 * history-annotated list or the plain lookup list) or an occasional one. The tab fills its
 * address, sender, RIB, barcode, amount, attachment and town-date memos from those tables. From
 * there it opens or directly prints the letter editor, records the reimbursement request, composes
 * and shows or prints the envelope, and deletes or restores sheets. Shared flags carry state
 * between handlers: m_offreChoisie gates the account choice, m_compteOccasionnel picks the account
 * table and blocks recording, and two Ctrl-press flags turn the next click into direct printing or
 * generation.
 */
#include "main/letters/OngletCourriers.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/Horloge.h"
#include "main/letters/CompositionCourrier.h"
#include "main/letters/EditeurTexte.h"
#include "main/letters/GenerateurMotifs.h"
#include "main/letters/PanneauEnveloppe.h"
#include "main/letters/ReglagesCourrier.h"
#include "main/letters/TForm17.h"
#include "main/letters/TFormGMI.h"
#include "main/refunds/EnregistrementRembours.h"
#include "main/refunds/NomRembours.h"
#include "main/sheets/FicheCourante.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/sheets/TFicheProduit.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/ListeLiee.h"
#include "ui_OngletCourriers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTimer>

namespace {

const QString kAttention = QStringLiteral("Attention !");
const QString kAjouteTimbre = QStringLiteral("Ajoute timbre");
const QString kTimbreAjoute = QStringLiteral("Timbre ajouté");
const QString kNomProduit = QStringLiteral("NomProduit");

// Un champ illisible (table fermée ou vide, champ absent) compte pour vide.
QString champ(const Table& table, const char* nom)
{
    QString valeur;
    garde([&] { valeur = table.text(QLatin1String(nom)); });
    return valeur;
}

Courriers::CompteLettre lisCompte(const Table& comptes)
{
    // Aggregate initialisation is positional, so the order of these fields must follow the member
    // order of CompteLettre.
    return {champ(comptes, "Mr"),       champ(comptes, "Nom"),
            champ(comptes, "Adresse1"), champ(comptes, "Adresse2"),
            champ(comptes, "Ville"),    champ(comptes, "banque"),
            champ(comptes, "banque2"),  champ(comptes, "etablissement"),
            champ(comptes, "guichet"),  champ(comptes, "numerocompte"),
            champ(comptes, "cle")};
}

bool lisible(const Table& table)
{
    bool ok = false;
    // An exception raised while checking counts as not readable.
    garde([&] { ok = table.isOpen() && !table.isEmpty(); });
    return ok;
}

// Opens only a closed table and absorbs a failing open, so callers that depend on it test isOpen
// afterwards, as RemplisListeComptes does.
void ouvre(Table& table)
{
    garde([&] {
        if (!table.isOpen())
            table.open();
    });
}

QString lignes(const QStringList& bloc)
{
    return bloc.join(QLatin1Char('\n'));
}

// L'imprimante montrée brièvement pendant l'impression directe.
QPixmap imageImprimante()
{
    // A 32 × 26 transparent picture drawn from three rectangles, shown for one second by
    // imprimeDirectement.
    QPixmap image(32, 26);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(8, 1, 15, 10);
    p.setBrush(Qt::darkGray);
    p.drawRect(2, 10, 27, 10);
    p.setBrush(Qt::white);
    p.drawRect(8, 16, 15, 9);
    return image;
}

} // namespace

OngletCourriers::OngletCourriers(Catalogue::CatalogueTables& tables, DataSource& DataSourceProduits,
                                 Fiches::FicheCourante& fiche, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OngletCourriers>())
    , m_tables(tables)
    , m_source(DataSourceProduits)
    , m_fiche(fiche)
    , m_sourceComptes(&tables.TableComptes)
    , m_sourceOcas(&tables.TableComptesOcas)
    , m_sourcePhrase1(&tables.TablePhrase1)
    , m_sourcePhrase2(&tables.TablePhrase2)
{
    // setupUi must run first, because everything below reaches widgets through ui.
    ui->setupUi(this);
    // Recovery stays disabled until FicheCourante reports a filled restoration buffer through
    // activeRecuperation.
    ui->BitBtn42->setEnabled(false);
    connect(&m_fiche, &Fiches::FicheCourante::tamponRestaurationChange, this,
            &OngletCourriers::activeRecuperation);
    connect(&m_fiche, &Fiches::FicheCourante::ficheChoisie, this, &OngletCourriers::ficheChoisie);
    // Only the product, account and occasional-account lists are connected to handlers; the two
    // phrase lists are created without a connection.
    auto* liste = new ListeLiee(m_source, kNomProduit, ui->DBLookupListBox3);
    connect(liste, &ListeLiee::choisi, this, &OngletCourriers::DBLookupListBox9Click);
    connect(new ListeLiee(m_sourceComptes, QStringLiteral("Nom"), ui->DBLookupListBox7), &ListeLiee::choisi,
            this, &OngletCourriers::DBLookupListBox7Click);
    connect(new ListeLiee(m_sourceOcas, QStringLiteral("Nom"), ui->DBLookupListBox5), &ListeLiee::choisi,
            this, &OngletCourriers::DBLookupListBox5Click);
    new ListeLiee(m_sourcePhrase1, QStringLiteral("Phrase1"), ui->DBLookupListBoxPhrase1);
    new ListeLiee(m_sourcePhrase2, QStringLiteral("Phrase2"), ui->DBLookupListBoxPhrase2);
    // Each bound edit reports a failed write through an error dialog.
    for (const auto& [source, boite, nom] :
         {std::tuple{&m_source, static_cast<QWidget*>(ui->DBEdit36), "PrixEuro"},
          std::tuple{&m_source, static_cast<QWidget*>(ui->DBEdit37), "Reste"},
          std::tuple{&m_source, static_cast<QWidget*>(ui->DBEdit41), "NomProduit"},
          std::tuple{&m_sourcePhrase1, static_cast<QWidget*>(ui->DBEditPhrase1), "Phrase1"},
          std::tuple{&m_sourcePhrase2, static_cast<QWidget*>(ui->DBEditPhrase2), "Phrase2"}}) {
        auto* lien = new FieldBinding(*source, QLatin1String(nom), boite);
        connect(lien, &FieldBinding::failed, this,
                [](const QString& message) { dialogues().erreur(message); });
    }
    connect(ui->BitBtn44, &QPushButton::clicked, this, &OngletCourriers::BitBtn44Click);
    connect(ui->BitBtn42, &QPushButton::clicked, this, &OngletCourriers::BitBtn42Click);
    connect(ui->BitBtn39, &QPushButton::clicked, this, &OngletCourriers::BitBtn39Click);
    connect(ui->ListBoxcomptes, &QListWidget::itemClicked, this, &OngletCourriers::ListBoxcomptesClick);
    connect(ui->RbCheckBox1, &QCheckBox::clicked, this, &OngletCourriers::RbCheckBox1Click);
    // Handlers whose table work can throw are wrapped in gardeAvecMessage; the others are
    // connected directly.
    connect(ui->BitBtn20, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { BitBtn20Click(); }); });
    connect(ui->RbButton7, &QPushButton::clicked, this, &OngletCourriers::RbButton7Click);
    connect(ui->BitBtn31, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { BitBtn31Click(); }); });
    connect(ui->RbButton8, &QPushButton::clicked, this, &OngletCourriers::RbButton8Click);
    m_panneauEnveloppe = new PanneauEnveloppe(m_tables.cheminKalvo(), ui->EmplacementEnveloppe);
    connect(ui->RbButton4, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { RbButton4Click(); }); });
    connect(ui->BitBtn23, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { BitBtn23Click(); }); });
    connect(ui->BoutonGMi, &QPushButton::clicked, this,
            [this] { gardeAvecMessage([this] { BoutonGMiClick(); }); });
    // remetTimbre raises m_remiseDuTimbre while it unchecks the box, so resetting the box for a
    // new sheet does not run AjouteTimbre and change the stored price.
    connect(ui->CheckBox6, &QCheckBox::toggled, this, [this] {
        if (!m_remiseDuTimbre)
            gardeAvecMessage([this] { CheckBox6Click(); });
    });
    for (const auto& [caseACocher, bloc] :
         {std::pair{ui->CheckBoxRib, static_cast<QWidget*>(ui->memorib)},
          std::pair{ui->CheckBoxcodebarre, static_cast<QWidget*>(ui->MemoCodeBarre)},
          std::pair{ui->CheckBoxprix, static_cast<QWidget*>(ui->MemoPrix)},
          std::pair{ui->CheckBoxPiecesJointes, static_cast<QWidget*>(ui->MemoPieces)},
          std::pair{ui->CheckBox1, static_cast<QWidget*>(ui->MemoExpediteur)}}) {
        // Each box greys its memo's text while it is unchecked, and the call below applies the
        // state the boxes have at construction.
        connect(caseACocher, &QCheckBox::toggled, this,
                [this, c = caseACocher, b = bloc] { afficheCase(c, b); });
        afficheCase(caseACocher, bloc);
    }
    connect(ui->MemoTexteLibre, &QPlainTextEdit::textChanged, this, &OngletCourriers::compteTexteLibre);
    // The offer address is right-aligned for every text later put in this memo.
    ui->MemoAdresseOffre->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    ui->ImageImprimante->setPixmap(imageImprimante());
    ui->ImageImprimante->hide();
    ui->DBLookupListBox7->hide();
    ui->DBEdit41->hide();
    ui->BoutonGMi->setEnabled(false);
    activeActions(false);
    // These five widgets feed eventFilter.
    for (QWidget* controle : {static_cast<QWidget*>(ui->DBEdit37), static_cast<QWidget*>(ui->DBEdit36),
                              static_cast<QWidget*>(ui->BitBtn20), static_cast<QWidget*>(ui->RbButton4),
                              static_cast<QWidget*>(ui->BoutonGMi)})
        controle->installEventFilter(this);
    // By default, direct printing opens no dialog: it returns false when no valid printer is
    // available and judges success by the printer not ending in its error state.
    m_impressionDirecte = [](QTextDocument& document) {
        QPrinter imprimante;
        imprimante.setDocName(QString());
        if (!imprimante.isValid())
            return false;
        document.print(&imprimante);
        return imprimante.printerState() != QPrinter::Error;
    };
}

OngletCourriers::~OngletCourriers() = default;

bool OngletCourriers::eventFilter(QObject* objet, QEvent* event)
{
    // Clicking the remainder field only shows a warning; the click still reaches the field.
    if (objet == ui->DBEdit37 && event->type() == QEvent::MouseButtonPress)
        DBEdit37Click();
    if (objet == ui->DBEdit36) {
        // La boîte du montant blanchit le temps de la saisie.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            ui->DBEdit36->setStyleSheet(event->type() == QEvent::FocusIn
                                            ? QStringLiteral("background-color: white;")
                                            : QStringLiteral("background-color: palette(button);"));
        if (event->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(event)->key();
            // Enter in the amount field validates through RbButton7, and the key is consumed so
            // the field does not receive it.
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                ui->RbButton7->setFocus();
                ui->RbButton7->click();
                return true;
            }
        }
    }
    // Pressing Ctrl on the generator button asks for generation without the parameter window;
    // BoutonGMiClick clears the flag afterwards.
    if (objet == ui->BoutonGMi && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
        m_demandeGenerationDirecte = true;
    // On the letter and envelope buttons, Ctrl asks for direct printing, and losing focus cancels
    // the request so an earlier Ctrl press does not apply later.
    if (objet == ui->BitBtn20 || objet == ui->RbButton4) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
            m_demandeImpressionDirecte = true;
        if (event->type() == QEvent::FocusOut)
            m_demandeImpressionDirecte = false;
    }
    // Events are not filtered out here; they continue to the normal handling.
    return QWidget::eventFilter(objet, event);
}

// ------------------------------------------------------------------ onglet

void OngletCourriers::TabSheet6Show()
{
    Table& fiches = m_tables.TableProduits;
    // Relative paths used afterwards resolve from the program folder.
    garde([&] { QDir::setCurrent(m_tables.cheminKalvo()); });
    ui->MemoAdresseOffre->clear();
    // Returns to the last chosen sheet, ignoring case; if it cannot be found, the table goes to
    // its first record.
    if (!garde([&] { fiches.locate(kNomProduit, m_fiche.derniereFiche(), {.caseInsensitive = true}); }))
        garde([&] { fiches.first(); });
    bool sansNom = false;
    garde([&] { sansNom = !fiches.isEmpty() && fiches.text(kNomProduit).isEmpty(); });
    // A current record with no product name is removed, and the rest of the refresh is skipped.
    if (sansNom) {
        garde([&] { fiches.remove(); });
    } else {
        garde([&] { RemplisListeComptes(); });
        ouvre(m_tables.TableRembours3);
        garde([&] { m_panneauEnveloppe->ChargeParametresEnveloppe(); });
        garde([&] { ChargeParametresCourrier(); });
        garde([&] { majMemoAdresse(); });
        // The first record is checked again after the refresh and is removed when its name is
        // empty.
        garde([&] {
            fiches.first();
            if (!fiches.isEmpty() && fiches.text(kNomProduit).isEmpty())
                fiches.remove();
        });
        // The product list source is rebound to the table sorted by the name index, then set on
        // the first record.
        garde([&] {
            m_source.setDataSet(&fiches);
            fiches.setIndexName(QStringLiteral("idxNomProduit"));
            fiches.first();
        });
        garde([&] { VilleDate(); });
        garde([&] { majMemoPieces(); });
        garde([&] { majMemoCodeBarre(); });
        garde([&] { majMemoPrix(); });
        ui->memorib->clear();
        // No account is selected yet, so the letter, record and envelope buttons stay disabled.
        activeActions(false);
        ui->DBEdit41->hide();
        ui->Edit8->show();
        ui->DBLookupListBox3->setFocus();
        ui->DBEdit36->setEnabled(false);
        ui->MemoAdresse->clear();
    }
    ui->MemoPrix->clear();
    ui->MemoPieces->clear();
    ui->MemoCodeBarre->clear();
    ui->DBEdit36->hide();
}

void OngletCourriers::TabSheet6Enter()
{
    // Entering the tab forgets any earlier offer choice, so an account cannot be accepted before a
    // sheet is chosen again.
    m_offreChoisie = false;
}

// Choisir une fiche ici, c'est la même opération que dans la liste de l'onglet Produits.
void OngletCourriers::DBLookupListBox9Click()
{
    m_fiche.choisit();
}

void OngletCourriers::ficheChoisie()
{
    // The amount field and the offer flag are set before the readability test, so they hold even
    // when the product table cannot be read.
    ui->DBEdit36->show();
    m_offreChoisie = true;
    if (!lisible(m_tables.TableProduits))
        return;
    ui->DBLookupListBox7->hide();
    ui->RbCheckBox1->setChecked(false);
    m_demandeImpressionDirecte = false;
    ui->memorib->clear();
    garde([&] { RemplisListeComptes(); });
    garde([&] { VilleDate(); });
    garde([&] { majMemoPieces(); });
    garde([&] { majMemoCodeBarre(); });
    garde([&] { majMemoPrix(); });
    garde([&] { majMemoAdresseOffre(); });
    ui->MemoAdresse->clear();
    // A new sheet starts from "Ajoute timbre" without touching its stored amount.
    remetTimbre();
    ui->MemoTexteLibre->clear();
    ui->DBEdit41->show();
    ui->DBEdit41->setEnabled(true);
    ui->Edit8->hide();
    ui->DBEdit36->setEnabled(true);
    activeActions(false);
    // Enables the generator only for an SOR offer.
    testesisor();
}

void OngletCourriers::testesisor()
{
    ui->BoutonGMi->setEnabled(Courriers::estSOR(m_tables.TableProduits));
}

void OngletCourriers::lieGMI(TFormGMI* gmi)
{
    m_gmi = gmi;
    // The generator writes its text into the free-text memo, replacing what was there.
    m_gmi->setSortie([this](const QString& texte) { ui->MemoTexteLibre->setPlainText(texte); });
}

void OngletCourriers::BoutonGMiClick()
{
    // The guard clears the direct-generation request on every exit, the early return included.
    const auto fin = qScopeGuard([this] { m_demandeGenerationDirecte = false; });
    if (!m_gmi)
        return;
    const Courriers::FicheMotifs fiche = Courriers::lisFicheMotifs(m_tables.TableProduits);
    // m_civiliteLettre is the "Mr" field of the last managed account chosen or refreshed.
    m_gmi->RecupereParametresSOR(fiche.nomProduit, fiche.rayon, m_civiliteLettre);
    m_gmi->LongueurConditions(fiche.conditions);
    if (m_demandeGenerationDirecte)
        m_gmi->BoutonGenererClick();
    else
        m_gmi->afficheFenetreParams();
}

// La case revient à « Ajoute timbre » sans toucher au montant de la nouvelle fiche.
void OngletCourriers::remetTimbre()
{
    // setChecked emits toggled immediately, so the flag must be raised before the call and lowered
    // after it.
    m_remiseDuTimbre = true;
    ui->CheckBox6->setChecked(false);
    ui->CheckBox6->setText(kAjouteTimbre);
    m_remiseDuTimbre = false;
}

void OngletCourriers::activeActions(bool actif)
{
    for (QPushButton* bouton : {ui->BitBtn20, ui->BitBtn31, ui->BitBtn23, ui->RbButton4})
        bouton->setEnabled(actif);
}

void OngletCourriers::afficheCase(QCheckBox* caseACocher, QWidget* bloc)
{
    QPalette palette = bloc->palette();
    palette.setColor(QPalette::Text, caseACocher->isChecked() ? Qt::black : Qt::gray);
    bloc->setPalette(palette);
}

void OngletCourriers::compteTexteLibre()
{
    // An empty document still holds one block, so that block is subtracted: an empty memo shows 0,
    // "a" shows 1, and "a\nb" shows 2.
    ui->Label36->setText(QString::number(ui->MemoTexteLibre->document()->blockCount() -
                                         (ui->MemoTexteLibre->toPlainText().isEmpty() ? 1 : 0)));
    ui->Label45->setText(QString::number(Courriers::CompteMots(ui->MemoTexteLibre->toPlainText())));
}

// ------------------------------------------------------------------ comptes

void OngletCourriers::RemplisListeComptes()
{
    ui->ListBoxcomptes->clear();
    Table& comptes = m_tables.TableComptes;
    ouvre(comptes);
    ouvre(m_tables.TableRembours3);
    // Without an open accounts table, the list stays empty.
    if (!comptes.isOpen())
        return;
    const QString produit = champFiche(QStringLiteral("NomProduit"));
    // Le parcours rend ensuite le compte qui était choisi : la demande suivante est la sienne, pas
    // celle du dernier compte de la table.
    const int courant = comptes.recNo();
    // The position is restored only when recNo gave a non-negative value.
    const auto retour = qScopeGuard([&] {
        if (courant >= 0)
            garde([&] { comptes.moveTo(courant); });
    });
    QStringList demandes;
    // The requests for this product are read once, and each account's entry is then built from
    // them using its name and initials.
    garde([&] { demandes = Remboursements::demandesDuProduit(m_tables.TableRembours3, produit); });
    QStringList entrees;
    for (comptes.first(); !comptes.eof(); comptes.next())
        entrees << Remboursements::TesteHistoriqueRembours(demandes, produit, champ(comptes, "Nom"),
                                                           champ(comptes, "Initiales"));
    ui->ListBoxcomptes->addItems(entrees);
}

bool OngletCourriers::compteGereChoisi(bool depuisListeSimple)
{
    // Choosing a managed account clears the occasional flag, even when the choice is then refused.
    m_compteOccasionnel = false;
    if (!depuisListeSimple) {
        const QListWidgetItem* entree = ui->ListBoxcomptes->currentItem();
        if (!entree)
            return false;
        // List entries carry text in parentheses, which is removed before the name is located with
        // partialKey set.
        const QString nom = Remboursements::EnleveParentheses(entree->text());
        garde([&] { m_tables.TableComptes.locate(QStringLiteral("Nom"), nom, {.partialKey = true}); });
    }
    // An account is accepted only after a sheet has been chosen during this visit to the tab.
    if (!m_offreChoisie) {
        dialogues().information(QStringLiteral("Attention!"),
                                QStringLiteral("Il faut d'abord sélectionner une offre !"));
        return false;
    }
    activeActions(true);
    // The memos and the civility are filled from the account that is now current.
    DBLookupListBox4Click();
    return true;
}

void OngletCourriers::ListBoxcomptesClick()
{
    compteGereChoisi(false);
}

void OngletCourriers::DBLookupListBox7Click()
{
    compteGereChoisi(true);
}

void OngletCourriers::DBLookupListBox4Click()
{
    majMemoAdresse();
    majMemoRib();
    m_compteOccasionnel = false;
    VilleDate();
    garde([&] { m_civiliteLettre = m_tables.TableComptes.text(QStringLiteral("Mr")); });
}

void OngletCourriers::DBLookupListBox5Click()
{
    // The memos and the occasional flag change only when the occasional table is readable, but the
    // action buttons are enabled in either case.
    if (lisible(m_tables.TableComptesOcas)) {
        majMemoAdresse2();
        majMemoRib2();
        MajVilleDate2();
        m_compteOccasionnel = true;
    }
    activeActions(true);
}

void OngletCourriers::RbCheckBox1Click()
{
    // Toggles the plain account list and raises it above overlapping widgets.
    ui->DBLookupListBox7->setVisible(!ui->DBLookupListBox7->isVisible());
    ui->DBLookupListBox7->raise();
}

void OngletCourriers::majMemoAdresse()
{
    const Courriers::CompteLettre compte = lisCompte(m_tables.TableComptes);
    ui->MemoAdresse->setPlainText(lignes(Courriers::blocAdresse(compte)));
    ui->MemoExpediteur->setPlainText(lignes(Courriers::blocExpediteur(compte)));
}

void OngletCourriers::majMemoAdresse2()
{
    const Courriers::CompteLettre compte = lisCompte(m_tables.TableComptesOcas);
    ui->MemoAdresse->setPlainText(lignes(Courriers::blocAdresse(compte)));
    ui->MemoExpediteur->setPlainText(lignes(Courriers::blocExpediteur(compte)));
}

void OngletCourriers::majMemoRib()
{
    // The second argument of blocRib is false here and true for the occasional account.
    ui->memorib->setPlainText(lignes(Courriers::blocRib(lisCompte(m_tables.TableComptes), false)));
    // Selecting everything before setAlignment centres every paragraph; the cursor then goes back
    // to the start.
    ui->memorib->selectAll();
    ui->memorib->setAlignment(Qt::AlignCenter);
    ui->memorib->moveCursor(QTextCursor::Start);
}

void OngletCourriers::majMemoRib2()
{
    ui->memorib->setPlainText(lignes(Courriers::blocRib(lisCompte(m_tables.TableComptesOcas), true)));
    ui->memorib->selectAll();
    ui->memorib->setAlignment(Qt::AlignCenter);
    ui->memorib->moveCursor(QTextCursor::Start);
}

void OngletCourriers::VilleDate()
{
    ui->Memo5->setPlainText(
        Courriers::VilleDate(champ(m_tables.TableComptes, "Ville"), Horloge::aujourdhui()));
}

void OngletCourriers::MajVilleDate2()
{
    ui->Memo5->setPlainText(
        Courriers::VilleDate(champ(m_tables.TableComptesOcas, "Ville"), Horloge::aujourdhui()));
}

// ------------------------------------------------------------------ blocs de la fiche

QString OngletCourriers::champFiche(const QString& nom) const
{
    QString valeur;
    garde([&] { valeur = m_tables.TableProduits.text(nom); });
    return valeur;
}

void OngletCourriers::majMemoAdresseOffre()
{
    QStringList adresses;
    for (int i = 1; i <= 5; ++i)
        adresses << champFiche(QStringLiteral("adresse%1").arg(i));
    ui->MemoAdresseOffre->setPlainText(lignes(Courriers::blocAdresseOffre(adresses)));
}

void OngletCourriers::majMemoPieces()
{
    QStringList pieces;
    for (int i = 1; i <= 5; ++i)
        pieces << champFiche(QStringLiteral("piece%1").arg(i));
    ui->MemoPieces->setPlainText(lignes(Courriers::blocPieces(pieces)));
}

void OngletCourriers::majMemoCodeBarre()
{
    ui->MemoCodeBarre->setPlainText(Courriers::ligneCodeBarre(champFiche(QStringLiteral("GencodDefaut"))));
}

void OngletCourriers::majMemoPrix()
{
    // The amount line comes from the bound amount field as displayed, not from the table value.
    ui->MemoPrix->setPlainText(Courriers::ligneMontant(ui->DBEdit36->text()));
}

void OngletCourriers::CheckBox6Click()
{
    AjouteTimbre();
}

void OngletCourriers::AjouteTimbre()
{
    const QString timbre = Courriers::lisTimbre(m_tables.cheminKalvo());
    // The box label sets the direction: "Ajoute timbre" adds the stamp and flips the label to
    // "Timbre ajouté", so the next click removes it.
    const bool ajoute = ui->CheckBox6->text() == kAjouteTimbre;
    Table& fiches = m_tables.TableProduits;
    const double prix = fiches.value(QStringLiteral("PrixEuro")).toDouble();
    const QString montant = Courriers::montantTimbre(prix, timbre, ajoute);
    ui->CheckBox6->setText(ajoute ? kTimbreAjoute : kAjouteTimbre);
    // Le montant reste en saisie : le prochain déplacement ou « Valider » l'enregistre.
    if (fiches.state() == Table::State::Browse)
        fiches.edit();
    // The amount text is read back with the French locale, so "12,50" is stored as 12.5.
    fiches.setValue(QStringLiteral("PrixEuro"), QLocale(QLocale::French).toDouble(montant));
    // The memo shows the text with the euro sign rather than the stored number.
    ui->MemoPrix->setPlainText(Courriers::ligneMontant(montant + QStringLiteral(" €")));
}

void OngletCourriers::RbButton7Click()
{
    gardeAvecMessage([&] {
        Table& fiches = m_tables.TableProduits;
        // A table that is browsing is put into edit mode first, so post always has a pending edit
        // to write.
        if (fiches.state() == Table::State::Browse)
            fiches.edit();
        fiches.post();
    });
    majMemoPrix();
}

void OngletCourriers::ChargeParametresCourrier()
{
    const Courriers::CasesCourrier cases = Courriers::lisCases(m_tables.cheminKalvo());
    // The box order must match the order SauveParametresCourrier writes them in.
    QCheckBox* const boites[] = {ui->CheckBox1, ui->CheckBoxPiecesJointes, ui->CheckBoxRib,
                                 ui->CheckBoxcodebarre, ui->CheckBoxprix};
    for (size_t i = 0; i < cases.size(); ++i)
        boites[i]->setChecked(cases[i]);
}

void OngletCourriers::SauveParametresCourrier()
{
    Courriers::enregistreCases(m_tables.cheminKalvo(),
                               {ui->CheckBox1->isChecked(), ui->CheckBoxPiecesJointes->isChecked(),
                                ui->CheckBoxRib->isChecked(), ui->CheckBoxcodebarre->isChecked(),
                                ui->CheckBoxprix->isChecked()});
}

void OngletCourriers::RbButton8Click()
{
    SauveParametresCourrier();
    // The beep confirms the save.
    QApplication::beep();
}

// ------------------------------------------------------------------ lettre

void OngletCourriers::RafraichitCourrier()
{
    // Used only on paths that rely on a managed account, it resets the occasional flag and reloads
    // the civility from the current account.
    m_compteOccasionnel = false;
    garde([&] { m_civiliteLettre = m_tables.TableComptes.text(QStringLiteral("Mr")); });
}

void OngletCourriers::MajRichEdit(EditeurTexte& editeur)
{
    Courriers::ContenuLettre contenu;
    // Every part is taken from the tab's widgets as they are displayed, so the user's edits to the
    // memos reach the letter.
    contenu.villeDate = ui->Memo5->toPlainText();
    contenu.phrase1 = ui->DBEditPhrase1->text();
    contenu.nomProduit = ui->DBEdit41->text();
    contenu.phrase2 = ui->DBEditPhrase2->text();
    contenu.adresse = ui->MemoAdresse->toPlainText().split(QLatin1Char('\n'));
    contenu.rib = ui->memorib->toPlainText();
    contenu.codeBarre = ui->MemoCodeBarre->toPlainText();
    contenu.montant = ui->MemoPrix->toPlainText();
    contenu.pieces = ui->MemoPieces->toPlainText();
    contenu.texteLibre = ui->MemoTexteLibre->toPlainText();
    contenu.avecRib = ui->CheckBoxRib->isChecked();
    contenu.avecCodeBarre = ui->CheckBoxcodebarre->isChecked();
    contenu.avecMontant = ui->CheckBoxprix->isChecked();
    contenu.avecPieces = ui->CheckBoxPiecesJointes->isChecked();

    QTextEdit& texte = *editeur.texte();
    texte.clear();
    QTextCharFormat police;
    police.setFont(QFont(QStringLiteral("Times new roman"), 12));
    QTextBlockFormat paragraphe;
    // Retraits de 48 pixels de l'écran d'origine, à 96 points par pouce.
    paragraphe.setTextIndent(48 * 72.0 / 96.0);
    paragraphe.setRightMargin(48 * 72.0 / 96.0);
    QTextCursor curseur(texte.document());
    // The block and character formats are set on the first block before insertion; the paragraph
    // separators then split the text into blocks that carry the same formats.
    curseur.setBlockFormat(paragraphe);
    curseur.setBlockCharFormat(police);
    curseur.setCharFormat(police);
    curseur.insertText(Courriers::lignesLettre(contenu).join(QChar::ParagraphSeparator));
    texte.moveCursor(QTextCursor::Start);
    // The editor's size and font boxes show the letter's font when it opens.
    editeur.setPoliceInitiale(QStringLiteral("12"), QStringLiteral("Times new roman"));
}

bool OngletCourriers::montantRenseigne()
{
    double prix = 0;
    // An unreadable price counts as 0 and is refused like a zero amount.
    garde([&] { prix = m_tables.TableProduits.value(QStringLiteral("PrixEuro")).toDouble(); });
    if (prix != 0)
        return true;
    dialogues().information(kAttention,
                            QStringLiteral("Vous devez renseigner le montant du remboursement prévu !"));
    return false;
}

void OngletCourriers::BitBtn20Click()
{
    if (!m_editeur)
        return;
    EditeurTexte& editeur = *m_editeur;
    editeur.setWindowTitle(QStringLiteral("Editeur de courrier"));
    // The guard clears the direct-print request on every exit.
    const auto fin = qScopeGuard([this] { m_demandeImpressionDirecte = false; });
    // An occasional account is used as DBLookupListBox5Click filled it; a managed one is refreshed
    // and must have produced an address.
    if (!m_compteOccasionnel) {
        RafraichitCourrier();
        if (ui->MemoAdresse->toPlainText().isEmpty()) {
            dialogues().information(kAttention, QStringLiteral("Vous devez sélectionner un compte !"));
            return;
        }
    }
    if (!montantRenseigne())
        return;
    if (m_demandeImpressionDirecte) {
        imprimeDirectement(editeur);
        return;
    }
    MajRichEdit(editeur);
    SauveCourrier(editeur);
    // The mark is cleared before exec so only a print or save made during this session counts;
    // after exec the request is recorded with the written file, if there is one.
    editeur.effaceMarque();
    editeur.exec();
    // Occasional accounts are never recorded.
    if (editeur.imprimeOuEnregistre() && !m_compteOccasionnel)
        EcrireTableRembours(editeur.fichierEcrit());
    editeur.effaceMarque();
}

void OngletCourriers::imprimeDirectement(EditeurTexte& editeur)
{
    ui->ImageImprimante->show();
    // The printer picture is shown for one second while printing runs.
    QTimer::singleShot(1000, ui->ImageImprimante, &QWidget::hide);
    MajRichEdit(editeur);
    // A failed print is reported, but the user is still asked whether to save.
    if (m_impressionDirecte && !m_impressionDirecte(*editeur.texte()->document()))
        dialogues().erreur(QStringLiteral("L'impression a échoué."));
    if (!dialogues().question(QStringLiteral("Message"),
                              QStringLiteral("Voulez-vous enregistrer le courrier?")))
        return;
    SauveCourrier(editeur);
    // The letter is written in the letters folder under the name SauveCourrier proposed, without a
    // dialog.
    const QString fichier =
        QDir(m_tables.cheminKalvo() + QStringLiteral("/courriers")).filePath(editeur.nomDialogue());
    const bool ecrit = editeur.enregistreFichier(fichier);
    if (!m_compteOccasionnel) {
        // Recording needs a first attachment (Piece1); if the write failed, the request is
        // recorded without a file.
        if (champFiche(QStringLiteral("Piece1")).isEmpty())
            dialogues().information(kAttention, QStringLiteral("Enregistrement impossible !"));
        else
            EcrireTableRembours(ecrit ? fichier : QString());
    }
    // Closes the editor through its quit path, which runs its closing step once even though the
    // window was never shown.
    editeur.Quitter1Click();
}

// ------------------------------------------------------------------ demandes de remboursement

void OngletCourriers::BitBtn31Click()
{
    // Records the request without a letter file; occasional accounts, a zero amount and a sheet
    // without Piece1 are refused first.
    if (m_compteOccasionnel) {
        dialogues().information(kAttention,
                                QStringLiteral("Pas d'enregistrement pour les comptes occasionnels !"));
        return;
    }
    RafraichitCourrier();
    if (!montantRenseigne())
        return;
    if (champFiche(QStringLiteral("Piece1")).isEmpty()) {
        dialogues().information(kAttention, QStringLiteral("Enregistrement impossible !"));
        return;
    }
    EcrireTableRembours(QString());
}

void OngletCourriers::EcrireTableRembours(const QString& fichierLettre)
{
    // The memory table is created when it is missing and opened if it is closed.
    if (!m_tables.Memoire.exists())
        m_tables.CreeTableMemoire();
    ouvre(m_tables.Memoire);
    // La lettre se retrouve par son chemin depuis le dossier du programme.
    QString lettre = fichierLettre;
    if (!lettre.isEmpty()) {
        // The relative path is kept when it does not climb out of the program folder and has at
        // most 50 characters; otherwise only the file name is stored. With the program in "C:/k",
        // "C:/k/courriers/x.rtf" becomes "courriers/x.rtf" and "C:/autre/x.rtf" becomes "x.rtf".
        const QString relatif = QDir(m_tables.cheminKalvo()).relativeFilePath(lettre);
        lettre = relatif.startsWith(QLatin1String("..")) || relatif.size() > 50 ? QFileInfo(lettre).fileName()
                                                                                : relatif;
    }
    const Remboursements::Demande demande =
        Remboursements::demandeCourante(m_tables, ui->DBEdit36->text(), lettre, Horloge::aujourdhui());
    // A request with the same composed name (product and initials) asks before replacing;
    // declining keeps the existing request.
    if (Remboursements::demandeConnue(
            m_tables, Remboursements::ComposeNomRembours(demande.nomProduit, demande.initiales))) {
        QApplication::beep();
        if (dialogues().question(kAttention,
                                 QStringLiteral("Ce remboursement existe déjà ! Voulez-vous le remplacer ?")))
            Remboursements::remplaceDemande(m_tables, demande);
    } else {
        Remboursements::ajouteDemande(m_tables, demande);
    }
    // In every case, the sheet may then be deleted if its remainder is zero, and the account list
    // is refreshed so its entries reflect the recorded request.
    SupprimeFicheProduit();
    garde([&] { RemplisListeComptes(); });
}

// ------------------------------------------------------------------ enveloppe

bool OngletCourriers::composeEnveloppe()
{
    if (!m_enveloppe)
        return false;
    // Settings are reread from the file on each call, so changes saved in the envelope panel apply
    // at once.
    m_panneauEnveloppe->ChargeParametresEnveloppe();
    const Courriers::ReglagesEnveloppe& reglages = m_panneauEnveloppe->reglages();
    // The form is sized first, its text is composed next, and its orientation is applied last.
    m_enveloppe->ParamsFormulaire(reglages);
    m_enveloppe->MajRichEdit2(ui->MemoExpediteur->toPlainText(), ui->CheckBox1->isChecked(),
                              ui->MemoAdresseOffre->toPlainText(), reglages);
    m_enveloppe->OrientationCourrier();
    // Le nom proposé pour un PDF de l'enveloppe est celui de la lettre.
    SauveCourrier(*m_enveloppe);
    return true;
}

void OngletCourriers::RbButton4Click()
{
    if (composeEnveloppe())
        m_enveloppe->exec();
}

void OngletCourriers::BitBtn23Click()
{
    if (composeEnveloppe())
        m_enveloppe->ImprimeEtat();
}

// ------------------------------------------------------------------ fiche

void OngletCourriers::BitBtn44Click()
{
    Table& t = m_tables.TableProduits;
    QString nom;
    // Stops, after a message, when the name cannot be read; a closed table gives an empty name.
    if (!gardeAvecMessage([&] { nom = t.isOpen() ? t.text(kNomProduit) : QString(); }))
        return;
    // The buffer is filled only when the user agrees and the deletion succeeds.
    if (dialogues().question(kAttention,
                             QStringLiteral("Supprimer la fiche ") + nom + QStringLiteral(" ?")) &&
        Fiches::SupprimeFiche(m_tables))
        m_fiche.remplitTampon();
    QApplication::beep();
}

void OngletCourriers::BitBtn42Click()
{
    Fiches::RecupereFiche(m_tables);
    m_fiche.videTampon();
}

void OngletCourriers::BitBtn39Click()
{
    garde([&] {
        // Selects the last chosen sheet, ignoring case, before the product form opens.
        m_tables.TableProduits.locate(kNomProduit, m_fiche.derniereFiche(), {.caseInsensitive = true});
    });
    if (m_ficheProduit)
        m_ficheProduit->exec();
}

void OngletCourriers::DBEdit37Click()
{
    dialogues().information(kAttention, QStringLiteral("Vous modifiez manuellement le reste !"));
}

void OngletCourriers::SupprimeFicheProduit()
{
    // Un reste vide n'est pas un reste nul : rien n'est proposé.
    if (ui->DBEdit37->text() != QLatin1String("0"))
        return;
    if (!dialogues().question(
            kAttention,
            QStringLiteral("Reste vide, supprimer la fiche produit après l'impression de l'enveloppe ?")))
        return;
    m_tagGroupBox40 = 1;
    // A failed deletion is reported and leaves the buffer untouched.
    if (!gardeAvecMessage([&] { Fiches::SupprimeFicheProduit2(m_tables); }))
        return;
    m_fiche.remplitTampon();
}

void OngletCourriers::activeRecuperation(bool plein)
{
    // Follows FicheCourante's restoration buffer: the button is enabled while the buffer holds a
    // sheet.
    ui->BitBtn42->setEnabled(plein);
}

void OngletCourriers::SauveCourrier(EditeurTexte& editeur)
{
    QString produit;
    // The product name comes from the list's data set, and only when that set is open and not
    // empty.
    if (Table* fiches = m_source.dataSet(); fiches != nullptr && fiches->isOpen() && !fiches->isEmpty())
        produit = fiches->text(kNomProduit);
    // Des initiales illisibles laissent simplement le nom sans elles.
    QString initiales;
    // Only EngineError is caught, and the initials stay empty when the accounts table cannot be
    // read.
    try {
        Table& comptes = m_tables.TableComptes;
        if (comptes.isOpen() && !comptes.isEmpty())
            initiales = comptes.text(QStringLiteral("Initiales"));
    } catch (const EngineError&) {
    }
    // Le dialogue s'ouvre dans le dossier des courriers : le nom seul y suffit.
    editeur.setDialogueEnregistrement(m_tables.cheminKalvo() + QStringLiteral("/courriers/"),
                                      Courriers::NomProposeCourrier(produit, initiales));
}
