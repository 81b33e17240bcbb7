/*
 * Wires the accounts tab: two grids and two navigators are bound to data sources over the managed
 * and occasional accounts tables. The four creation buttons open an entry dialog, and a grid click
 * opens the edit dialog on the clicked record. The dialogs arrive later through lieFenetres; until
 * then their pointers are null, and ouvreSaisie and modifie return without doing anything. Opening
 * an entry dialog follows a fixed order: caption and bank label are set, the example account is
 * removed, the table may move to its last record, then the dialog runs modally.
 */
#include "main/accounts/OngletComptes.h"

#include "main/accounts/Comptes.h"
#include "main/accounts/TForm14.h"
#include "main/accounts/TForm15.h"
#include "main/accounts/TForm3.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/GrilleLiee.h"
#include "main/shell/NavigateurLie.h"
#include "ui_OngletComptes.h"

#include <QPushButton>
#include <QTableView>

namespace {

const QString kCentreCcp = QStringLiteral("Centre CCP ou ville");
const QString kDomiciliation = QStringLiteral("Domiciliation");

} // namespace

OngletComptes::OngletComptes(Catalogue::CatalogueTables& tables, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OngletComptes>())
    , m_tables(tables)
    , m_sourceComptes(&tables.TableComptes)
    , m_sourceOcas(&tables.TableComptesOcas)
{
    ui->setupUi(this);
    new GrilleLiee(m_sourceComptes, ui->GridComptes);
    new GrilleLiee(m_sourceOcas, ui->GridComptesOcas);
    new NavigateurLie(ui->DBNavigator2, m_sourceComptes);
    new NavigateurLie(ui->DBNavigator4, m_sourceOcas);
    connect(ui->GridComptes, &QTableView::clicked, this, &OngletComptes::GridComptesCellClick);
    connect(ui->GridComptesOcas, &QTableView::clicked, this, &OngletComptes::GridComptesOcasCellClick);
    connect(ui->BitBtn81, &QPushButton::clicked, this, &OngletComptes::BitBtn81Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &OngletComptes::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &OngletComptes::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &OngletComptes::BitBtn3Click);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &OngletComptes::BitBtn4Click);
}

OngletComptes::~OngletComptes() = default;

void OngletComptes::lieFenetres(TForm3* Form3, TForm14* Form14, TForm15* Form15)
{
    m_form3 = Form3;
    m_form14 = Form14;
    m_form15 = Form15;
    // The casts give the braced list a single element type, so Form3 and Form14 go through the
    // same lie call while Form15 gets its own.
    for (SaisieCompte* f : {static_cast<SaisieCompte*>(Form3), static_cast<SaisieCompte*>(Form14)})
        if (f)
            f->lie(m_tables);
    if (Form15)
        Form15->lie(m_tables);
}

void OngletComptes::supprimeCompteExemple()
{
    Table& comptes = m_tables.TableComptes;
    if (!comptes.isOpen())
        return;
    gardeAvecMessage([&] {
        LocateOptions options;
        options.caseInsensitive = true;
        // Only the first record whose Nom matches the example name, ignoring case, is removed;
        // when none matches nothing changes.
        if (comptes.locate(QStringLiteral("Nom"), Comptes::NomCompteExemple(), options))
            comptes.remove();
    });
}

void OngletComptes::ouvreSaisie(SaisieCompte* fenetre, const QString& legende, const QString& legendeBanque2,
                                bool dernierCompte)
{
    if (!fenetre)
        return;
    fenetre->prepare(legende, legendeBanque2);
    supprimeCompteExemple();
    // Only the RIP simple button asks for this, leaving the table on its last account before the
    // dialog shows.
    if (dernierCompte && m_tables.TableComptes.isOpen()) {
        gardeAvecMessage([&] { m_tables.TableComptes.last(); });
    }
    fenetre->exec();
}

void OngletComptes::BitBtn81Click()
{
    ouvreSaisie(m_form3, QStringLiteral("Formulaire saisie RIP simple"), kCentreCcp, true);
}

void OngletComptes::BitBtn1Click()
{
    ouvreSaisie(m_form3, QStringLiteral("Formulaire saisie RIB simple"), kDomiciliation, false);
}

void OngletComptes::BitBtn2Click()
{
    // Form14 serves both international documents, so its agency part must be toggled before each
    // opening: off for RIP, on for RIB.
    if (m_form14)
        m_form14->activeAgence(false);
    ouvreSaisie(m_form14, QStringLiteral("Formulaire saisie RIP international"), kCentreCcp, false);
}

void OngletComptes::BitBtn3Click()
{
    if (m_form14)
        m_form14->activeAgence(true);
    ouvreSaisie(m_form14, QStringLiteral("Formulaire saisie RIB international"), kDomiciliation, false);
}

void OngletComptes::MiseAJourComptes()
{
    gardeAvecMessage([&] { Comptes::renumeroteComptes(m_tables.TableComptes); });
}

void OngletComptes::BitBtn4Click()
{
    MiseAJourComptes();
}

void OngletComptes::modifie(DataSource& source, const QModelIndex& index)
{
    Table* t = source.dataSet();
    if (!m_form15 || !t || !t->isOpen() || !index.isValid())
        return;
    if (!gardeAvecMessage([&] {
            // The grid row is used as the record position, and the move is skipped when the table
            // is already there. If the guard reports failure, the edit dialog stays closed.
            if (t->recNo() != index.row())
                t->moveTo(index.row());
        }))
        return;
    m_form15->prepare(t);
    m_form15->exec();
}

void OngletComptes::GridComptesCellClick(const QModelIndex& index)
{
    modifie(m_sourceComptes, index);
}

void OngletComptes::GridComptesOcasCellClick(const QModelIndex& index)
{
    modifie(m_sourceOcas, index);
}
