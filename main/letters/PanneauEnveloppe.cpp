/*
 * Shows a group box for envelope settings: width, height and vertical or horizontal orientation,
 * with two drawn envelope icons. ChargeParametresEnveloppe reads the stored settings from the
 * folder given at construction into m_reglages and fills the fields. SauveParametresEnveloppe2
 * goes the other way, from fields to m_reglages to storage. RbButton6 corrects both fields through
 * the control functions before saving, so only corrected text is stored.
 */
#include "main/letters/PanneauEnveloppe.h"

#include "common/Dialogues.h"
#include "ui_PanneauEnveloppe.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace {

// Petite enveloppe dessinée avec son rabat, debout ou couchée.
QPixmap imageEnveloppe(bool verticale)
{
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offsets centre the 1-pixel outline on pixel rows and columns, so the
    // antialiased edges stay sharp.
    const QRectF corps = verticale ? QRectF(12.5, 4.5, 23, 39) : QRectF(4.5, 12.5, 39, 23);
    peintre.setPen(QPen(QColor(60, 60, 60), 1));
    peintre.setBrush(QColor(250, 246, 232));
    peintre.drawRect(corps);
    // The flap tip sits at 45% of the body height. For the vertical icon that is x = 24 and y =
    // 4.5 + 0.45 × 39 = 22.05.
    const QPointF pointe(corps.center().x(), corps.top() + corps.height() * 0.45);
    peintre.drawLine(corps.topLeft(), pointe);
    peintre.drawLine(pointe, corps.topRight());
    return image;
}

} // namespace

PanneauEnveloppe::PanneauEnveloppe(const QString& dossierKalvo, QWidget* parent)
    : QGroupBox(parent)
    , ui(std::make_unique<Ui::PanneauEnveloppe>())
    , m_dossierKalvo(dossierKalvo)
{
    ui->setupUi(this);
    ui->ImageEnveloppeVerticale->setPixmap(imageEnveloppe(true));
    ui->ImageEnveloppeHorizontale->setPixmap(imageEnveloppe(false));
    connect(ui->RbButton6, &QPushButton::clicked, this, &PanneauEnveloppe::RbButton6Click);
}

PanneauEnveloppe::~PanneauEnveloppe() = default;

void PanneauEnveloppe::ChargeParametresEnveloppe()
{
    // When nothing can be read, the current fields are saved and then shown back. Empty fields at
    // that point become 200 by 100.
    if (const auto lus = Courriers::lisReglagesEnveloppe(m_dossierKalvo))
        m_reglages = *lus;
    else
        SauveParametresEnveloppe2();
    ui->Edit12->setText(QString::number(m_reglages.largeur));
    ui->Edit13->setText(QString::number(m_reglages.hauteur));
    (m_reglages.verticale() ? ui->RadioButton31 : ui->RadioButton32)->setChecked(true);
}

void PanneauEnveloppe::SauveParametresEnveloppe2()
{
    // An unreadable entry is replaced in the box by the default, so the field shows the value that
    // was stored.
    const auto dimension = [](QLineEdit* boite, int parDefaut) {
        if (const std::optional<int> valeur = Courriers::entierSaisi(boite->text()))
            return *valeur;
        boite->setText(QString::number(parDefaut));
        return parDefaut;
    };
    // Anything other than the horizontal button being checked is stored as "verti".
    m_reglages.orientation =
        ui->RadioButton32->isChecked() ? QStringLiteral("hori") : QStringLiteral("verti");
    m_reglages.largeur = dimension(ui->Edit12, 200);
    m_reglages.hauteur = dimension(ui->Edit13, 100);
    Courriers::enregistreReglagesEnveloppe(m_dossierKalvo, m_reglages);
}

void PanneauEnveloppe::RbButton6Click()
{
    // The message box appears only when the control returns a message, but the field always takes
    // the returned text.
    const auto controle = [](QLineEdit* boite, const Courriers::DimensionControlee& resultat) {
        if (!resultat.message.isEmpty())
            dialogues().information(QStringLiteral("Attention !"), resultat.message);
        boite->setText(resultat.texte);
    };
    controle(ui->Edit12, Courriers::controleLargeur(ui->Edit12->text()));
    controle(ui->Edit13, Courriers::controleHauteur(ui->Edit13->text()));
    SauveParametresEnveloppe2();
    QApplication::beep();
}
