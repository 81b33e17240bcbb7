/*
 * Runs four panels, one per bank document, each pairing a managed-accounts list, an
 * occasional-accounts list, a print button and a template file. All managed lists share one
 * TableModel and all occasional lists another, over the two account tables. Choosing a name moves
 * the table to that row, records the list and account number in the panel, empties the other list
 * and enables the button. Printing checks the template, then opens a preview whose drawing
 * re-finds the account by number and fills the template. After each model reset, recaleListes
 * restores the chosen names.
 */
#include "main/accounts/PagesDocumentsBancaires.h"

#include "common/Dialogues.h"
#include "common/SettingsFile.h"
#include "main/accounts/DocumentBancaire.h"
#include "main/accounts/RibDefaut.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/DataSource.h"
#include "main/shell/TableModel.h"
#include "ui_PagesDocumentsBancaires.h"

#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

const QString kNom = QStringLiteral("Nom");
const QString kNumero = QStringLiteral("Numero");

} // namespace

PagesDocumentsBancaires::PagesDocumentsBancaires(Catalogue::CatalogueTables& tables, const QString& appFolder,
                                                 QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PagesDocumentsBancaires>())
    , m_tables(tables)
    , m_appFolder(appFolder)
    , m_sourceComptes(new DataSource(&tables.TableComptes, this))
    , m_sourceOcas(new DataSource(&tables.TableComptesOcas, this))
    , m_modeleComptes(new TableModel(*m_sourceComptes, this))
    , m_modeleOcas(new TableModel(*m_sourceOcas, this))
{
    ui->setupUi(this);
    ui->RadioButtonrib->setChecked(true);

    // Fields follow Panneau's order: managed list, occasional list, button, template, then no
    // choice yet. The array is indexed by the enum value, so RipSimple (0) uses project1.rav and
    // RibSimple (3) uses project5.rav; reordering the enum would swap templates.
    m_panneaux[int(Document::RipSimple)] = {ui->DBLookupComboBox1,
                                            ui->DBLookupComboBox2,
                                            ui->BitBtn6,
                                            QStringLiteral("project1.rav"),
                                            nullptr,
                                            {}};
    m_panneaux[int(Document::RipInternational)] = {ui->DBLookupComboBox7,
                                                   ui->DBLookupComboBox8,
                                                   ui->BitBtn82,
                                                   QStringLiteral("project2.rav"),
                                                   nullptr,
                                                   {}};
    m_panneaux[int(Document::RibInternational)] = {ui->DBLookupComboBox9,
                                                   ui->DBLookupComboBox10,
                                                   ui->BitBtn83,
                                                   QStringLiteral("project3.rav"),
                                                   nullptr,
                                                   {}};
    m_panneaux[int(Document::RibSimple)] = {ui->DBLookupComboBox5,
                                            ui->DBLookupComboBox6,
                                            ui->BitBtn37,
                                            QStringLiteral("project5.rav"),
                                            nullptr,
                                            {}};
    for (Panneau& p : m_panneaux) {
        // Because the model is shared, one reset of the managed table refills all four managed
        // lists at once.
        p.geree->setModel(m_modeleComptes);
        p.ocas->setModel(m_modeleOcas);
    }

    const std::pair<QComboBox*, void (PagesDocumentsBancaires::*)()> listes[] = {
        {ui->DBLookupComboBox1, &PagesDocumentsBancaires::DBLookupComboBox1Click},
        {ui->DBLookupComboBox2, &PagesDocumentsBancaires::DBLookupComboBox2Click},
        {ui->DBLookupComboBox5, &PagesDocumentsBancaires::DBLookupComboBox5Click},
        {ui->DBLookupComboBox6, &PagesDocumentsBancaires::DBLookupComboBox6Click},
        {ui->DBLookupComboBox7, &PagesDocumentsBancaires::DBLookupComboBox7Click},
        {ui->DBLookupComboBox8, &PagesDocumentsBancaires::DBLookupComboBox8Click},
        {ui->DBLookupComboBox9, &PagesDocumentsBancaires::DBLookupComboBox9Click},
        {ui->DBLookupComboBox10, &PagesDocumentsBancaires::DBLookupComboBox10Click},
    };
    // activated is emitted only on a user choice, so the setCurrentIndex calls in recaleListes and
    // choisit never call back into choisit.
    for (const auto& [liste, handler] : listes)
        connect(liste, &QComboBox::activated, this, handler);
    connect(ui->BitBtn6, &QPushButton::clicked, this, &PagesDocumentsBancaires::BitBtn6Click);
    connect(ui->BitBtn37, &QPushButton::clicked, this, &PagesDocumentsBancaires::BitBtn37Click);
    connect(ui->BitBtn82, &QPushButton::clicked, this, &PagesDocumentsBancaires::BitBtn82Click);
    connect(ui->BitBtn83, &QPushButton::clicked, this, &PagesDocumentsBancaires::BitBtn83Click);
    connect(ui->RbButton18, &QPushButton::clicked, this, &PagesDocumentsBancaires::RbButton18Click);

    // Connectés après les modèles : les listes sont déjà remises à jour quand on les recale.
    connect(m_sourceComptes, &DataSource::rowsReset, this, [this] { recaleListes(m_tables.TableComptes); });
    connect(m_sourceOcas, &DataSource::rowsReset, this, [this] { recaleListes(m_tables.TableComptesOcas); });
    // No panel has a choice yet, so these first calls only set the name column and leave every
    // list empty.
    recaleListes(m_tables.TableComptes);
    recaleListes(m_tables.TableComptesOcas);
}

PagesDocumentsBancaires::~PagesDocumentsBancaires() = default;

PagesDocumentsBancaires::Panneau& PagesDocumentsBancaires::panneau(Document document)
{
    return m_panneaux[int(document)];
}

const PagesDocumentsBancaires::Panneau& PagesDocumentsBancaires::panneau(Document document) const
{
    return m_panneaux[int(document)];
}

Table& PagesDocumentsBancaires::tableDe(const Panneau& p, const QComboBox* liste) const
{
    return liste == p.geree ? m_tables.TableComptes : m_tables.TableComptesOcas;
}

// Une liste ne montre un nom que si c'est le compte choisi dans son panneau ; les autres
// restent vides (une remise à zéro du modèle y placerait sinon la première ligne).
void PagesDocumentsBancaires::recaleListes(Table& table)
{
    // A closed table gives -1 for both columns: the display column is left as it is, and every
    // list of that table is emptied.
    const int colonneNom = table.isOpen() ? table.fieldIndex(kNom) : -1;
    const int colonneNumero = table.isOpen() ? table.fieldIndex(kNumero) : -1;
    for (Panneau& p : m_panneaux) {
        for (QComboBox* liste : {p.geree, p.ocas}) {
            // A list belongs to the managed table only when it is its panel's geree list; lists of
            // the other table are skipped.
            if (&tableDe(p, liste) != &table)
                continue;
            if (colonneNom >= 0)
                liste->setModelColumn(colonneNom);
            int ligne = -1;
            // Only the panel's chosen list searches for a row whose Numero equals the stored
            // number, and the first match wins. For example, account 12 moved to row 3 by a reset
            // gives index 3. If the account is gone, the list goes empty but the panel keeps its
            // choice.
            if (liste == p.choix && colonneNumero >= 0) {
                const QAbstractItemModel* modele = liste->model();
                for (int r = 0; r < modele->rowCount() && ligne < 0; ++r) {
                    if (modele->index(r, colonneNumero).data(Qt::EditRole) == p.numero)
                        ligne = r;
                }
            }
            liste->setCurrentIndex(ligne);
        }
    }
}

void PagesDocumentsBancaires::choisit(Document document, QComboBox* liste)
{
    Panneau& p = panneau(document);
    Table& table = tableDe(p, liste);
    // The combo row is taken as the table's record position for moveTo, so the model and the table
    // must keep the same order.
    const int ligne = liste->currentIndex();
    if (ligne < 0 || !table.isOpen())
        return;
    QVariant numero;
    try {
        // recordCount is checked first because the list may still show rows from before the table
        // shrank.
        if (ligne >= table.recordCount())
            return; // la ligne a disparu entre-temps
        table.moveTo(ligne);
        numero = table.value(kNumero);
    } catch (const EngineError& e) {
        dialogues().erreur(e.message());
        return;
    }
    p.choix = liste;
    p.numero = numero;
    // Clearing the other list keeps at most one name shown per panel, matching the single stored
    // choice.
    QComboBox* autre = liste == p.geree ? p.ocas : p.geree;
    autre->setCurrentIndex(-1);
    p.bouton->setEnabled(true);
}

void PagesDocumentsBancaires::DBLookupComboBox1Click()
{
    choisit(Document::RipSimple, ui->DBLookupComboBox1);
}
void PagesDocumentsBancaires::DBLookupComboBox2Click()
{
    choisit(Document::RipSimple, ui->DBLookupComboBox2);
}
void PagesDocumentsBancaires::DBLookupComboBox5Click()
{
    choisit(Document::RibSimple, ui->DBLookupComboBox5);
}
void PagesDocumentsBancaires::DBLookupComboBox6Click()
{
    choisit(Document::RibSimple, ui->DBLookupComboBox6);
}
void PagesDocumentsBancaires::DBLookupComboBox7Click()
{
    choisit(Document::RipInternational, ui->DBLookupComboBox7);
}
void PagesDocumentsBancaires::DBLookupComboBox8Click()
{
    choisit(Document::RipInternational, ui->DBLookupComboBox8);
}
void PagesDocumentsBancaires::DBLookupComboBox9Click()
{
    choisit(Document::RibInternational, ui->DBLookupComboBox9);
}
void PagesDocumentsBancaires::DBLookupComboBox10Click()
{
    choisit(Document::RibInternational, ui->DBLookupComboBox10);
}

Table* PagesDocumentsBancaires::tableChoisie(Document document) const
{
    const Panneau& p = panneau(document);
    // Null until a list of this panel has been chosen once.
    return p.choix ? &tableDe(p, p.choix) : nullptr;
}

QString PagesDocumentsBancaires::cheminModele(Document document) const
{
    // For example, folder /opt/app with RipSimple gives /opt/app/project1.rav.
    return m_appFolder + QLatin1Char('/') + panneau(document).fichier;
}

void PagesDocumentsBancaires::imprimeVers(Document document, QPagedPaintDevice& sortie)
{
    // The template is loaded before the account check, so a broken template is reported even when
    // no account is chosen.
    const Comptes::DocumentBancaire modele = Comptes::DocumentBancaire::charge(cheminModele(document));
    Table* table = tableChoisie(document);
    if (!table || !table->isOpen())
        throw Comptes::DocumentError(QStringLiteral("Aucun compte n'est choisi."));
    // La table a pu être déplacée ailleurs (onglet Comptes) depuis le choix.
    const Panneau& p = panneau(document);
    // Comparing Numero first avoids a search when the table still sits on the chosen account. For
    // example, if account 12 was chosen and the accounts tab left the table on 5, locate looks for
    // 12.
    if (table->value(kNumero) != p.numero && !table->locate(kNumero, p.numero))
        throw Comptes::DocumentError(QStringLiteral("Le compte choisi n'existe plus."));
    // valeursCompte reads the current record, so it must come after the repositioning above.
    modele.dessine(sortie, Comptes::DocumentBancaire::valeursCompte(*table));
}

void PagesDocumentsBancaires::imprime(Document document)
{
    try {
        // Modèle vérifié avant l'aperçu : une erreur s'affiche sans ouvrir de fenêtre vide.
        Comptes::DocumentBancaire::charge(cheminModele(document));
    } catch (const Comptes::DocumentError& e) {
        dialogues().erreur(e.message());
        return;
    }
    QPrinter imprimante(QPrinter::HighResolution);
    // Full page puts the drawing origin at the paper corner, matching template positions measured
    // from the top left of the page.
    imprimante.setFullPage(true);
    QPrintPreviewDialog apercu(&imprimante, this);
    connect(&apercu, &QPrintPreviewDialog::paintRequested, this, [this, document](QPrinter* sortie) {
        // Modèle refusé ou table des comptes illisible : rien ne doit sortir du dessin de l'aperçu.
        try {
            imprimeVers(document, *sortie);
        } catch (const ErreurMessage& e) {
            dialogues().erreur(e.message());
        }
    });
    // Runs modally, so the printer and the dialog stay alive on the stack until the preview
    // closes.
    apercu.exec();
}

void PagesDocumentsBancaires::BitBtn6Click()
{
    imprime(Document::RipSimple);
}
void PagesDocumentsBancaires::BitBtn37Click()
{
    imprime(Document::RibSimple);
}
void PagesDocumentsBancaires::BitBtn82Click()
{
    imprime(Document::RipInternational);
}
void PagesDocumentsBancaires::BitBtn83Click()
{
    imprime(Document::RibInternational);
}

void PagesDocumentsBancaires::InitialiseRibDefaut()
{
    montreRibDefaut(LitRibDefaut(m_appFolder));
}

QString PagesDocumentsBancaires::LitRibDefaut(const QString& appFolder)
{
    try {
        // On a settings error the message is shown, and the function falls back to RIB.
        return Comptes::lisRibDefaut(appFolder);
    } catch (const SettingsError& e) {
        dialogues().erreur(e.message());
    }
    return QStringLiteral("RIB");
}

void PagesDocumentsBancaires::montreRibDefaut(const QString& valeur)
{
    // Both buttons are set explicitly, so anything other than exactly RIB checks RIP; for example,
    // rib gives RIP.
    ui->RadioButtonrib->setChecked(valeur == QLatin1String("RIB"));
    ui->RadioButtonrip->setChecked(valeur != QLatin1String("RIB"));
}

QString PagesDocumentsBancaires::ribDefaut() const
{
    return ui->RadioButtonrib->isChecked() ? QStringLiteral("RIB") : QStringLiteral("RIP");
}

void PagesDocumentsBancaires::MajRibDefaut()
{
    try {
        // Writes the checked button's value, RIB or RIP, which lisRibDefaut later reads back as
        // is.
        Comptes::enregistreRibDefaut(m_appFolder, ribDefaut());
    } catch (const SettingsError& e) {
        dialogues().erreur(e.message());
    }
}

void PagesDocumentsBancaires::RbButton18Click()
{
    MajRibDefaut();
}
