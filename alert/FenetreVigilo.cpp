/*
 * A frameless, fixed-size, pale yellow window that reads the alert files from the current
 * directory the first time it is shown. With alerts it shows the alert title and both text boxes;
 * without them it shows only the R.A.S. title. Each state starts the single-shot timer, which
 * calls Image1Click to close the window after three minutes with alerts or three seconds without.
 * A left click on the cross label closes it the same way. Title pixmaps are painted on demand at
 * their label's size, and the cross is painted in code.
 */
#include "alert/FenetreVigilo.h"

#include "alert/AlertesDuJour.h"
#include "common/Horloge.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextEdit>

namespace {

const QColor kFond(246, 252, 119);
const QColor kRougeSombre(139, 0, 0);

// Les deux images de titre, dessinées ici plutôt que lues d'un fichier.
QPixmap titre(const QSize& taille, const QString& texte)
{
    QPixmap image(taille);
    image.fill(kFond);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont police(QStringLiteral("Times New Roman"));
    // The font pixel size is three quarters of the label height with integer division: Image2's 65
    // px gives 48 px, and Image3's 57 px gives 42 px.
    police.setPixelSize(taille.height() * 3 / 4);
    police.setBold(true);
    police.setItalic(true);
    p.setFont(police);
    p.setPen(kRougeSombre);
    p.drawText(image.rect(), Qt::AlignCenter, texte);
    return image;
}

QPixmap croix()
{
    // 33×33 matches Image1's geometry. The strokes run from 8 to 24 on both axes, so the cross is
    // centred with rounded ends.
    QPixmap image(33, 33);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(8, 8, 24, 24);
    p.drawLine(24, 8, 8, 24);
    return image;
}

// Builds a read-only, unfocusable, frameless box on the window's background colour with
// horizontally centred text. The caller sets its object name.
QTextEdit* memo(QWidget* parent, const QRect& place, const QString& police, const QColor& couleur)
{
    auto* boite = new QTextEdit(parent);
    boite->setGeometry(place);
    boite->setReadOnly(true);
    boite->setFrameShape(QFrame::NoFrame);
    boite->setFocusPolicy(Qt::NoFocus);
    QFont f(police);
    f.setPixelSize(16);
    boite->setFont(f);
    QPalette couleurs = boite->palette();
    couleurs.setColor(QPalette::Base, kFond);
    couleurs.setColor(QPalette::Text, couleur);
    boite->setPalette(couleurs);
    QTextOption centre = boite->document()->defaultTextOption();
    centre.setAlignment(Qt::AlignHCenter);
    boite->document()->setDefaultTextOption(centre);
    return boite;
}

} // namespace

FenetreVigilo::FenetreVigilo(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Vigilo"));
    setFixedSize(398, 322);
    QPalette couleurs = palette();
    couleurs.setColor(QPalette::Window, kFond);
    setPalette(couleurs);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(368, 5, 33, 33);
    Image1->setPixmap(croix());
    Image1->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so eventFilter turns a left-button release on this label into
    // Image1Click.
    Image1->installEventFilter(this);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(112, 8, 177, 65);
    // Image3 overlaps Image2. UneAlerte and PasDalerte show one and hide the other.
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(120, 16, 169, 57);
    Memo1 = memo(this, {16, 80, 369, 121}, QStringLiteral("Arial"), QColor(0, 128, 0));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo2 = memo(this, {16, 208, 369, 113}, QStringLiteral("Times New Roman"), QColor(128, 0, 0));
    Memo2->setObjectName(QStringLiteral("Memo2"));

    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &FenetreVigilo::Image1Click);
    // Centred on the primary screen's available area. With no primary screen, the default position
    // stays.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

void FenetreVigilo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing the window again does not reread the folder, so the files already deleted are not
    // looked for twice.
    if (!m_active) {
        m_active = true;
        FormActivate();
    }
}

bool FenetreVigilo::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Image1Click();
        // Only a left release on the cross is consumed; every other event goes on to the base
        // filter.
        return true;
    }
    return QWidget::eventFilter(objet, event);
}

void FenetreVigilo::FormActivate()
{
    OuvreFichiers();
}

void FenetreVigilo::OuvreFichiers()
{
    const QDate aujourdhui = Horloge::aujourdhui();
    // The folder is the process's current directory, not the executable's.
    const QList<Vigilo::AlertesDUnJour> jours = Vigilo::releveAlertes(QDir::currentPath(), aujourdhui);
    if (jours.isEmpty()) {
        PasDalerte();
        return;
    }
    UneAlerte();
    const Vigilo::Lignes lignes = Vigilo::lignesAMontrer(jours, aujourdhui);
    Memo1->setPlainText(lignes.messages.join(u'\n'));
    Memo2->setPlainText(lignes.produits.join(u'\n'));
}

// Seule l'image de l'état montré est dessinée : Vigilo démarre à chaque ouverture de session.
void FenetreVigilo::UneAlerte()
{
    if (Image2->pixmap().isNull())
        Image2->setPixmap(titre(Image2->size(), QStringLiteral("Alerte !")));
    Image2->show();
    Memo1->show();
    Memo2->show();
    Image3->hide();
    // 180000 ms is three minutes before the window closes by itself. Restarting a running
    // single-shot timer resets its delay.
    Timer1.start(180000);
}

void FenetreVigilo::PasDalerte()
{
    if (Image3->pixmap().isNull())
        Image3->setPixmap(titre(Image3->size(), QStringLiteral("R.A.S.")));
    Image3->show();
    Image2->hide();
    Memo1->hide();
    Memo2->hide();
    // 3000 ms: the R.A.S. state stays up for three seconds.
    Timer1.start(3000);
}

void FenetreVigilo::Image1Click()
{
    close();
}
