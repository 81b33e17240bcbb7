/*
 * Dialog that writes dissatisfaction reasons from four dBase tables of phrase pieces, which the
 * constructor opens. RecupereParametresSOR and LongueurConditions fill the fields from the current
 * record. introduction reads the fields as the user left them and passes them, with the four
 * tables and the dialog's random generator, to Courriers::genereMotifs. It then hands the text to
 * the output set by setSortie. The Generate button runs introduction and then accept, so
 * afficheFenetreParams returns true. The help panel opens on a click on the drawn question mark; a
 * click on the panel, its label or the help text closes it, and eventFilter routes these clicks.
 */
#include "main/letters/TFormGMI.h"

#include "main/letters/GenerateurMotifs.h"
#include "ui_TFormGMI.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

// Noms relatifs au dossier courant, comme dans le programme.
constexpr const char* kListes[] = {"sor/sor1", "sor/sor2", "sor/sor3", "sor/sor4"};

// Sets only the type and name, without opening, so fichiersDesListes gets a path even when the
// file is missing.
void nommeListe(Table& table, const QString& nom)
{
    table.setTableType(TableType::DBase);
    table.setTableName(nom);
}

// Shared by the constructor and verifieListes, so both fail in the same way when a list cannot be
// opened.
void ouvreListe(Table& table, const QString& objet, const QString& nom)
{
    table.setObjectName(objet);
    nommeListe(table, nom);
    table.open();
}

// Help text for Memo2, one entry per line; each empty string becomes a blank line when the
// constructor joins them with newlines.
const QStringList kAide = {
    QStringLiteral("Aide sur le GMI (Générateur de Motifs d'Insatisfaction)"),
    QString(),
    QStringLiteral(
        "Le GMI  vous permet de rédiger plus rapidement vos motifs d'insatisfaction pour les SOR en "
        "générant "),
    QStringLiteral("des phrases différentes. "),
    QString(),
    QStringLiteral(
        "Pour générer des phrases différentes sans ouvrir la fenêtre GMI, maintenez la touche CTRL "
        "appuyée tout "),
    QStringLiteral("en cliquant sur le bouton 'lancer GMI'."),
    QString(),
    QStringLiteral(
        "Chacune des 4 phrases est composée de 3 parties parmi 10 possibilités, ce qui donne environ "
        "4000 "),
    QStringLiteral("phrases différentes."),
    QString(),
    QStringLiteral("Le GMI ne rédige pas les motifs d'insatisfaction, c'est à vous de les rajouter."),
    QString(),
    QStringLiteral(
        "Vous pouvez modifier, rajouter la ponctuation et même personnaliser les phrases types en les "
        "modifiant "),
    QStringLiteral("directement dans les tables. (voir dans utilitaires maintenance tables GMI)"),
    QString(),
    QStringLiteral(
        "Il est impératif de ne pas modifier la structure des tables, elles contiennent 3 colonnes et "
        "10 lignes, il "),
    QStringLiteral("ne faut pas en rajouter ou en enlever."),
    QString(),
    QStringLiteral("Il est également conseillé de s'assurer de la cohérence des morceaux de phrases modifiés "
                   "entre eux."),
    QString(),
    QStringLiteral("Le GMI a été conçu, tout comme ce logiciel, pour vous faire gagner du temps dans le "
                   "traitement des "),
    QStringLiteral(" ODR."),
    QString(),
    QString(),
};

// Petit point d'interrogation dessiné : aucune image à installer.
QPixmap imageAide(int cote)
{
    QPixmap image(cote, cote);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(QColor(0x1e, 0x5a, 0xb4));
    // The one-pixel inset keeps the antialiased edge of the disc inside the pixmap.
    peintre.drawEllipse(QRectF(1, 1, cote - 2, cote - 2));
    QFont police = peintre.font();
    police.setBold(true);
    // Integer division: a side of 20 gives 40 / 3 = 13 pixels for the question mark.
    police.setPixelSize(cote * 2 / 3);
    peintre.setFont(police);
    peintre.setPen(Qt::white);
    peintre.drawText(QRect(0, 0, cote, cote), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

// Moving the cursor back to 0 shows the start of a long value, not its end, after setText.
void montreDebut(QLineEdit* boite, const QString& texte)
{
    boite->setText(texte);
    boite->setCursorPosition(0);
}

} // namespace

TFormGMI::TFormGMI(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormGMI>())
    , m_hasard(QRandomGenerator::global()->generate())
{
    ui->setupUi(this);
    // Object names and files follow the order of kListes; Tablesor3 keeps the lower-case name it
    // has in the header.
    ouvreListe(TableSOR1, QStringLiteral("TableSOR1"), QLatin1String(kListes[0]));
    ouvreListe(TableSOR2, QStringLiteral("TableSOR2"), QLatin1String(kListes[1]));
    ouvreListe(Tablesor3, QStringLiteral("Tablesor3"), QLatin1String(kListes[2]));
    ouvreListe(TableSOR4, QStringLiteral("TableSOR4"), QLatin1String(kListes[3]));

    // The pixmap is sized from the label's width after setupUi has applied the form geometry.
    ui->Image11->setPixmap(imageAide(ui->Image11->width()));
    ui->Memo2->setPlainText(kAide.join(QLatin1Char('\n')));
    // Clicks on these four widgets reach eventFilter. For the text edit this is its viewport,
    // because Qt delivers a scroll area's mouse events to the viewport.
    for (QObject* cliquable :
         {static_cast<QObject*>(ui->Image11), static_cast<QObject*>(ui->Panel19),
          static_cast<QObject*>(ui->Label49), static_cast<QObject*>(ui->Memo2->viewport())})
        cliquable->installEventFilter(this);
    connect(ui->BoutonGenerer, &QPushButton::clicked, this, &TFormGMI::BoutonGenererClick);
    connect(ui->BoutonAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    // Centres the dialog on the primary screen's available area; skipped when there is no screen.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

TFormGMI::~TFormGMI() = default;

void TFormGMI::verifieListes()
{
    // Each Table is local to one iteration; only its open() matters here, as a check that the file
    // is there.
    for (const char* nom : kListes) {
        Table liste;
        ouvreListe(liste, QString(), QLatin1String(nom));
    }
}

QStringList TFormGMI::fichiersDesListes()
{
    QStringList fichiers;
    // The table is only named, never opened, so a missing file still gives a path.
    for (const char* nom : kListes) {
        Table liste;
        nommeListe(liste, QLatin1String(nom));
        fichiers << liste.filePath();
    }
    return fichiers;
}

void TFormGMI::RecupereParametresSOR(const QString& nomProduit, const QString& rayon,
                                     const QString& civiliteLettre)
{
    montreDebut(ui->Editnomproduit, nomProduit);
    // Only the exact upper-case MME or MLLE selects F; any other value, empty included, selects H.
    const bool femme = civiliteLettre == QStringLiteral("MME") || civiliteLettre == QStringLiteral("MLLE");
    (femme ? ui->RadioButtonF : ui->RadioButtonH)->setChecked(true);
    montreDebut(ui->Edittypeproduit, Courriers::typeProduitDuRayon(rayon));
}

void TFormGMI::LongueurConditions(const QString& conditions)
{
    // The four parts go to four fields, which introduction reads back in the same order.
    const Courriers::LongueurDemandee longueur = Courriers::longueurDesConditions(conditions);
    ui->EditConditions3->setText(longueur.nombre);
    ui->EditConditions4->setText(longueur.unite);
    ui->EditConditions5->setText(longueur.borne);
    ui->EditConditions6->setText(longueur.quelquesLignes);
}

void TFormGMI::setSortie(std::function<void(const QString&)> ecritTexteLibre)
{
    m_sortie = std::move(ecritTexteLibre);
}

void TFormGMI::introduction()
{
    // Les cases telles que l'utilisateur les a laissées, pas celles de la fiche.
    const Courriers::ParametresMotifs parametres{ui->Editnomproduit->text(),
                                                 ui->Edittypeproduit->text(),
                                                 {ui->EditConditions3->text(), ui->EditConditions4->text(),
                                                  ui->EditConditions5->text(), ui->EditConditions6->text()}};
    // m_hasard is seeded once in the constructor and moves on with each call, so repeated
    // generations draw new numbers from one sequence.
    const QString texte =
        Courriers::genereMotifs({TableSOR1, TableSOR2, Tablesor3, TableSOR4}, parametres, m_hasard);
    // Without an output set, the text is generated and then discarded.
    if (m_sortie)
        m_sortie(texte);
}

void TFormGMI::BoutonGenererClick()
{
    // The text is written before the dialog closes, so it is already there when exec returns.
    introduction();
    accept();
}

bool TFormGMI::afficheFenetreParams()
{
    return exec() == QDialog::Accepted;
}

void TFormGMI::FormShow()
{
    ui->BoutonGenerer->setFocus();
}

void TFormGMI::Image11Click()
{
    // A fixed position in dialog coordinates; raise puts the panel above its sibling widgets.
    ui->Panel19->move(240, 128);
    ui->Panel19->show();
    ui->Panel19->raise();
}

void TFormGMI::Panel19Click()
{
    cacheAide();
}

void TFormGMI::Label49Click()
{
    cacheAide();
}

void TFormGMI::Memo2Click()
{
    cacheAide();
}

void TFormGMI::cacheAide()
{
    ui->Panel19->hide();
}

void TFormGMI::showEvent(QShowEvent* event)
{
    // The base handling runs first; FormShow then gives focus to the Generate button each time the
    // dialog is shown.
    QDialog::showEvent(event);
    FormShow();
}

bool TFormGMI::eventFilter(QObject* objet, QEvent* event)
{
    // Only a button release counts as a click; presses and all other events go through unchanged.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (objet == ui->Image11)
            Image11Click();
        else if (objet == ui->Panel19)
            Panel19Click();
        else if (objet == ui->Label49)
            Label49Click();
        else if (objet == ui->Memo2->viewport())
            Memo2Click();
    }
    // The event is always passed on, so the watched widgets still handle it themselves.
    return QDialog::eventFilter(objet, event);
}
