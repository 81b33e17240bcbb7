/*
 * Manual product alert window: the user picks a due date, a lead time of 0 to 14 days, and the
 * product and shop names, while two labels preview the product and the message line. The date
 * picker and the text date box stay in step, and the text box is checked when it loses focus. lie
 * must be called before showing, since each showing refills the boxes from the current product
 * record and Validate writes into the given folder. Validate files the alert under the due date
 * minus the lead time and closes only when the write succeeded.
 */
#include "main/alerts/TForm2.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/Horloge.h"
#include "main/alerts/AlertesProduit.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/Table.h"
#include "ui_TForm2.h"

#include <QLocale>

namespace {

const QLocale kFrancais(QLocale::French, QLocale::France);
const QString kFormatDate = QStringLiteral("dd/MM/yyyy");

QDate litDate(const QString& texte)
{
    return kFrancais.toDate(texte.trimmed(), kFormatDate);
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    // Only whole numbers from 0 to 14 are offered, starting at 0, which gives a same-day alert.
    for (int jours = 0; jours <= 14; ++jours)
        ui->ComboBox1->addItem(QString::number(jours));
    ui->ComboBox1->setCurrentIndex(0);
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    connect(ui->Edit2, &QLineEdit::textChanged, this, &TForm2::Edit2Change);
    connect(ui->Edit3, &QLineEdit::textChanged, this, &TForm2::ValideLigne2);
    connect(ui->ComboBox1, &QComboBox::currentTextChanged, this, &TForm2::ValideLigne2);
    // Picking a date rewrites the text box, and Edit1Change then refreshes the message preview.
    connect(ui->DateTimePicker1, &QDateEdit::dateChanged, this, &TForm2::DateTimePicker1Change);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The filter catches the loss of focus on the text date box, the only box that is checked on
    // leaving.
    ui->Edit1->installEventFilter(this);
}

TForm2::~TForm2() = default;

void TForm2::lie(Table* produits, const QString& dossier)
{
    m_produits = produits;
    m_dossier = dossier;
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

bool TForm2::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == ui->Edit1 && event->type() == QEvent::FocusOut)
        Edit1Exit();
    return QDialog::eventFilter(objet, event);
}

void TForm2::FormActivate()
{
    const QDate aujourdhui = Horloge::aujourdhui();
    ui->DateTimePicker1->setDate(aujourdhui);
    ui->Edit1->setText(kFrancais.toString(aujourdhui, kFormatDate));
    QString nom;
    QString enseigne;
    if (m_produits) {
        // Each field is read under its own guard, so one failed read does not stop the other.
        garde([&] { nom = m_produits->text(QStringLiteral("NomProduit")); });
        garde([&] { enseigne = m_produits->text(QStringLiteral("Enseigne")); });
    }
    ui->Edit2->setText(nom);
    ui->Edit3->setText(enseigne);
    Edit2Change();
    ValideLigne2();
}

void TForm2::Edit1Change()
{
    ValideLigne2();
}

void TForm2::Edit2Change()
{
    ui->Label6->setText(ui->Edit2->text());
}

void TForm2::DateTimePicker1Change()
{
    ui->Edit1->setText(kFrancais.toString(ui->DateTimePicker1->date(), kFormatDate));
}

void TForm2::Edit1Exit()
{
    VerifieDate();
}

void TForm2::ValideLigne2()
{
    ui->Label5->setText(
        Alertes::ligneMessage(ui->ComboBox1->currentText(), ui->Edit1->text(), ui->Edit3->text()));
}

void TForm2::VerifieDate()
{
    // An unreadable date empties the box after the message, and the cleared text then refreshes
    // the preview through Edit1Change.
    if (!litDate(ui->Edit1->text()).isValid()) {
        dialogues().information(QStringLiteral("Attention"), QStringLiteral("Ce n'est pas une date valide"));
        ui->Edit1->clear();
        return;
    }
    ValideLigne2();
}

void TForm2::BitBtn1Click()
{
    bool entier = false;
    const QString texte = ui->ComboBox1->currentText();
    // Surrounding spaces are ignored, but a text such as "3j" is refused with an error and nothing
    // is written.
    const int jours = texte.trimmed().toInt(&entier);
    if (!entier) {
        dialogues().erreur(QStringLiteral("'") + texte +
                           QStringLiteral("' n'est pas une valeur entière correcte"));
        return;
    }
    // The alert day counts back from the picker's date, not from the text box: a due date of 20/01
    // with 3 days files the alert on 17/01. The text box then shows 17/01, so the preview rebuilt
    // from it is the message that gets written.
    const QDate jour = ui->DateTimePicker1->date().addDays(-jours);
    ui->Edit1->setText(kFrancais.toString(jour, kFormatDate));
    // Un fichier qui ne peut être écrit laisse la fenêtre ouverte : l'alerte n'est pas perdue.
    if (gardeAvecMessage(
            [&] { Alertes::enregistre(m_dossier, jour, ui->Label5->text(), ui->Label6->text()); }))
        accept();
}
