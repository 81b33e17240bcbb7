/*
 * Edits an existing account record in place. Every line edit is bound through FieldBinding to a
 * named field of the table given to prepare, and a navigator moves through that table's records
 * via the same data source. If lie has not been called before Validate, no renumbering happens.
 * Validate posts the pending changes of any table other than the managed one, renumbers the
 * managed accounts, then closes with accept.
 */
#include "main/accounts/TForm15.h"

#include "common/Dialogues.h"
#include "main/accounts/Comptes.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/NavigateurLie.h"
#include "ui_TForm15.h"

TForm15::TForm15(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm15>())
{
    ui->setupUi(this);
    const std::pair<QLineEdit*, const char*> liens[] = {
        {ui->DBEditMr, "Mr"},
        {ui->DBEditNom, "Nom"},
        {ui->DBEditInitiales, "Initiales"},
        {ui->DBEditAdresse1, "Adresse1"},
        {ui->DBEditAdresse2, "Adresse2"},
        {ui->DBEditVille, "Ville"},
        {ui->DBEditNumero, "Numero"},
        {ui->DBEditBanque, "Banque"},
        {ui->DBEditBanque2, "Banque2"},
        {ui->DBEditEtablissement, "Etablissement"},
        {ui->DBEditGuichet, "Guichet"},
        {ui->DBEditNumeroCompte, "NumeroCompte"},
        {ui->DBEditCle, "Cle"},
        {ui->DBEditAdrBank1, "AdrBank1"},
        {ui->DBEditAdrBank2, "AdrBank2"},
        {ui->DBEditAgence, "Agence"},
        {ui->DBEditIban1, "Iban1"},
        {ui->DBEditIban2, "Iban2"},
        {ui->DBEditIban3, "Iban3"},
        {ui->DBEditIban4, "Iban4"},
        {ui->DBEditIban5, "Iban5"},
        {ui->DBEditIban6, "Iban6"},
        {ui->DBEditIban7, "Iban7"},
        {ui->DBEditBic, "Bic"},
    };
    for (const auto& [boite, champ] : liens) {
        // Each binding reports its failures in an error dialog instead of passing them on to the
        // caller.
        auto* lien = new FieldBinding(m_source, QLatin1String(champ), boite);
        connect(lien, &FieldBinding::failed, this,
                [](const QString& message) { dialogues().erreur(message); });
    }
    new NavigateurLie(ui->DBNavigator1, m_source);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TForm15::BitBtn2Click);
}

TForm15::~TForm15() = default;

void TForm15::lie(Catalogue::CatalogueTables& tables)
{
    m_comptes = &tables.TableComptes;
}

void TForm15::prepare(Table* table)
{
    m_source.setDataSet(table);
}

void TForm15::BitBtn2Click()
{
    gardeAvecMessage([&] {
        // Un compte occasionnel modifié n'est pas concerné par la renumérotation : il est
        // validé à part.
        Table* t = m_source.dataSet();
        // The managed-accounts table is skipped here; only another table in the Edit or Insert
        // state is posted before renumbering.
        if (t && t != m_comptes && (t->state() == Table::State::Edit || t->state() == Table::State::Insert))
            t->post();
        if (m_comptes)
            Comptes::renumeroteComptes(*m_comptes);
    });
    // accept runs whatever the guarded block returned, so the window also closes after a reported
    // error.
    accept();
}
