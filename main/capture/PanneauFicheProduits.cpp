/*
 * Builds a hidden, raised frame on the Produits tab with a title, a close button and the
 * non-wrapping editor Memo8, and lets an outside button, bound later through lieBouton, show and
 * hide it. The open or closed state lives in that button's tooltip and is mirrored in m_tag (1
 * open, 0 closed). RbButton32Click either opens the frame or hands off to Image29Click, which
 * hides it and restores the button's text and tooltip.
 */
#include "main/capture/PanneauFicheProduits.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kFermerFiche = QStringLiteral("Fermer fiche");
const QString kEditeFiche = QStringLiteral("Edite la fiche contenue dans le presse-papier");

} // namespace

PanneauFicheProduits::PanneauFicheProduits(QWidget* TabSheet2)
    : QFrame(TabSheet2)
{
    setObjectName(QStringLiteral("Panel2"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Déplacer la fiche"));
    setGeometry(1, 1, 640, 460);
    auto* titre = new QLabel(QStringLiteral("Edition de la fiche contenue dans le presse-papier :"), this);
    titre->setObjectName(QStringLiteral("LabelPanel2"));
    titre->setToolTip(QStringLiteral("Déplacer la fiche"));
    titre->setGeometry(8, 6, 520, 20);
    auto* Image29 = new QToolButton(this);
    Image29->setObjectName(QStringLiteral("Image29"));
    Image29->setText(QStringLiteral("Fermer"));
    Image29->setToolTip(QStringLiteral("Fermer"));
    Image29->setGeometry(572, 4, 60, 24);
    connect(Image29, &QToolButton::clicked, this, &PanneauFicheProduits::Image29Click);
    m_memo8 = new QPlainTextEdit(this);
    m_memo8->setObjectName(QStringLiteral("Memo8"));
    m_memo8->setGeometry(8, 32, 624, 420);
    m_memo8->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Starts hidden until RbButton32Click shows it.
    hide();
}

void PanneauFicheProduits::lieBouton(QPushButton* RbButton32)
{
    // Must run before RbButton32Click, which reads m_bouton without a null check; Image29Click
    // returns early when no button is bound.
    m_bouton = RbButton32;
    m_bouton->setToolTip(kEditeFiche);
    connect(m_bouton, &QPushButton::clicked, this, &PanneauFicheProduits::RbButton32Click);
}

void PanneauFicheProduits::RbButton32Click()
{
    // L'état se lit dans l'info-bulle du bouton, pas dans son texte.
    if (m_bouton->toolTip() == kFermerFiche) {
        Image29Click();
        return;
    }
    // Reopening puts the cursor back at the start and the frame at its top-left origin, so a moved
    // or scrolled panel reappears the same way.
    m_memo8->moveCursor(QTextCursor::Start);
    move(1, 1);
    show();
    raise();
    m_bouton->setText(kFermerFiche);
    m_bouton->setToolTip(kFermerFiche);
    m_tag = 1;
}

void PanneauFicheProduits::Image29Click()
{
    hide();
    m_tag = 0;
    if (!m_bouton)
        return;
    m_bouton->setToolTip(kEditeFiche);
    m_bouton->setText(QStringLiteral("Edition fiche"));
}
