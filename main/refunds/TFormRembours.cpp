/*
 * Dialog for recording a refund on the current request of the bound data source. lie() must run
 * first: it stores the source and the archive folder and binds six edit boxes to fields. Each time
 * the dialog is shown, it is centred and the date is reset to today. The buttons then save the
 * refund date, delete the request or archive it. Every way of closing passes through done(), which
 * drops any unsaved edit and emits fermee().
 */
#include "main/refunds/TFormRembours.h"

#include "common/Dialogues.h"
#include "common/Horloge.h"
#include "main/refunds/ExportRembours.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/DataSource.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/GardeAvecMessage.h"
#include "ui_TFormRembours.h"

#include <QDir>
#include <QLocale>
#include <QScreen>

TFormRembours::TFormRembours(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormRembours>())
{
    ui->setupUi(this);
    // The date picker shows French day and month names whatever the system locale.
    ui->DateTimePicker1->setLocale(QLocale(QLocale::French, QLocale::France));
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFormRembours::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TFormRembours::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TFormRembours::BitBtn3Click);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &TFormRembours::BitBtn4Click);
}

TFormRembours::~TFormRembours() = default;

// The source is kept as a pointer, so every button handler checks it and does nothing until lie()
// has been called.
void TFormRembours::lie(DataSource& rembours, const QString& cheminKalvo)
{
    m_source = &rembours;
    m_cheminKalvo = cheminKalvo;
    new FieldBinding(rembours, Champs::NomProduit, ui->DBEdit1);
    new FieldBinding(rembours, Champs::DateEnvoi, ui->DBEdit2);
    new FieldBinding(rembours, Champs::Nom, ui->DBEdit3);
    new FieldBinding(rembours, Champs::TyOffre, ui->DBEdit4);
    new FieldBinding(rembours, Champs::MontantPrevu, ui->DBEdit5);
    new FieldBinding(rembours, Champs::MontantReel, ui->DBEdit6);
}

void TFormRembours::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Runs on every show, not only the first, so a reopened dialog always starts on today's date with
// the amount box focused.
void TFormRembours::FormShow()
{
    if (const QScreen* ecran = screen())
        move(ecran->availableGeometry().center() - rect().center());
    ui->DateTimePicker1->setDate(Horloge::aujourdhui());
    ui->DBEdit6->setFocus();
}

void TFormRembours::BitBtn1Click()
{
    Table* t = m_source ? m_source->dataSet() : nullptr;
    if (!t)
        return;
    // The dialog closes only when the edit, setValue and post sequence succeeds; on failure it
    // stays open for another try.
    if (gardeAvecMessage([&] {
            t->edit();
            t->setValue(Champs::DateRembours, ui->DateTimePicker1->date());
            t->post();
        }))
        accept();
}

void TFormRembours::BitBtn2Click()
{
    reject();
}

void TFormRembours::BitBtn3Click()
{
    Table* t = m_source ? m_source->dataSet() : nullptr;
    if (!t ||
        !dialogues().question(QStringLiteral("Attention !"), QStringLiteral("Supprimer ce remboursement ?")))
        return;
    gardeAvecMessage([&] {
        // A pending edit is cancelled before removal, so the row is deleted without first posting
        // values typed in the boxes.
        if (t->state() == Table::State::Edit)
            t->cancel();
        t->remove();
    });
}

// Le montant tapé part avec la demande : il est validé avant l'archivage.
void TFormRembours::BitBtn4Click()
{
    Table* t = m_source ? m_source->dataSet() : nullptr;
    if (!t || !t->isOpen() || t->isEmpty())
        return;
    // Whitespace in the amount box counts as empty, so it also triggers the confirmation.
    if (ui->DBEdit6->text().trimmed().isEmpty() &&
        !dialogues().question(
            QStringLiteral("Attention !"),
            QStringLiteral("Ce produit n'a pas été encore remboursé, voulez-vous l'archiver ?")))
        return;
    bool illisible = false;
    const bool fait = gardeAvecMessage([&] {
        // Posting first makes sure the amount just typed is in the row that is exported.
        if (t->state() == Table::State::Edit)
            t->post();
        try {
            Remboursements::ExporteVersClasseur(
                *t, QDir(m_cheminKalvo).filePath(Remboursements::kClasseurArchives),
                Remboursements::Choix::Courante, true);
        } catch (const Classeurs::ErreurClasseur&) {
            // A workbook error is caught inside the guard, so the guard still reports success; the
            // flag lets the handler show its own message and keep the dialog open.
            illisible = true;
        }
    });
    if (illisible) {
        dialogues().information(QStringLiteral("Attention!"), Remboursements::kPasDeTableur);
        return;
    }
    if (fait)
        accept();
}

// accept(), reject() and closing the window all end here, so FormClose runs exactly once per
// close.
void TFormRembours::done(int resultat)
{
    QDialog::done(resultat);
    FormClose();
}

// Ce qui n'a pas été validé est abandonné, puis les totaux de l'onglet sont refaits.
void TFormRembours::FormClose()
{
    Table* t = m_source ? m_source->dataSet() : nullptr;
    // After a successful save the table is back in Browse, so nothing is cancelled; after Cancel
    // the pending edit is discarded.
    if (t && t->isOpen() && t->state() != Table::State::Browse)
        gardeAvecMessage([&] { t->cancel(); });
    emit fermee();
}
