#include "main/letters/TForm17.h"

#include "common/Dialogues.h"
#include "ui_TForm17.h"

#include <QAbstractTextDocumentLayout>
#include <QLayout>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr double kMargeMm = 5;

// Mise en page à la résolution d'une imprimante : les corps s'y rapportent d'eux-mêmes, pas les
// retraits des paragraphes, comptés en pixels d'écran.
void retraitsALEchelle(QTextDocument& document, qreal echelle)
{
    QTextCursor curseur(&document);
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        QTextBlockFormat format = bloc.blockFormat();
        format.setLeftMargin(format.leftMargin() * echelle);
        format.setRightMargin(format.rightMargin() * echelle);
        format.setTopMargin(format.topMargin() * echelle);
        format.setBottomMargin(format.bottomMargin() * echelle);
        format.setTextIndent(format.textIndent() * echelle);
        curseur.setPosition(bloc.position());
        curseur.setBlockFormat(format);
    }
}

} // namespace

TForm17::TForm17(QWidget* parent)
    : EditeurTexte(Genre::Enveloppe, parent)
    , ui(std::make_unique<Ui::TForm17>())
{
    ui->setupUi(this);
    // Zone de texte à taille fixe, centrée ; la barre d'état garde sa hauteur.
    layout()->setAlignment(texte(), Qt::AlignCenter);
    findChild<QStatusBar*>()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ParamsFormulaire(m_reglages);
    m_largeurTexte = Courriers::geometrieEnveloppe(m_reglages.largeur, m_reglages.hauteur).largeurTexte;
    connect(this, &EditeurTexte::impressionEnveloppeDemandee, this, &TForm17::ImprimeEtat);
}

TForm17::~TForm17() = default;

void TForm17::ParamsFormulaire(const Courriers::ReglagesEnveloppe& reglages)
{
    m_reglages = reglages;
    const Courriers::GeometrieEnveloppe g = Courriers::geometrieEnveloppe(reglages.largeur, reglages.hauteur);
    texte()->setFixedSize(g.zoneTexte.expandedTo(QSize(0, 0)));
    // La taille minimale de la fenêtre doit suivre la zone avant qu'on la retaille.
    layout()->activate();
    resize(g.fenetre.expandedTo(QSize(0, 0)));
    m_hautPaysage = g.hautPaysage;
    OrientationCourrier();
}

void TForm17::MajRichEdit2(const QString& expediteur, bool avecExpediteur, const QString& adresseOffre,
                           const Courriers::ReglagesEnveloppe& reglages)
{
    QTextDocument* document = texte()->document();
    // La composition ne s'annule pas : l'annulation repart du texte composé.
    document->setUndoRedoEnabled(false);
    Courriers::ComposeEnveloppe(*document, expediteur, avecExpediteur, adresseOffre, reglages.hauteur);
    document->setUndoRedoEnabled(true);
    setPoliceInitiale(QStringLiteral("9"), QStringLiteral("Arial"));
    m_largeurTexte = Courriers::geometrieEnveloppe(reglages.largeur, reglages.hauteur).largeurTexte;
    texte()->setTextCursor(QTextCursor(document));
}

void TForm17::OrientationCourrier()
{
    m_paysage = m_reglages.verticale();
    m_hautTexte = m_paysage ? m_hautPaysage : 1;
}

void TForm17::setImprimanteEtat(QPrinter* imprimante)
{
    m_imprimanteEtat = imprimante;
}

bool TForm17::ImprimeEtat()
{
    QPrinter& sortie = m_imprimanteEtat != nullptr ? *m_imprimanteEtat : *imprimante();
    if (sortie.isValid() && dessine(sortie))
        return true;
    dialogues().erreur(QStringLiteral("L'impression a échoué."));
    return false;
}

bool TForm17::dessine(QPrinter& imprimante)
{
    imprimante.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), m_paysage ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(kMargeMm, kMargeMm, kMargeMm, kMargeMm), QPageLayout::Millimeter));
    // Origine au coin de la feuille : les marges de l'état sont comptées ci-dessous.
    imprimante.setFullPage(true);
    imprimante.setDocName(QString());
    QPainter peintre;
    if (!peintre.begin(&imprimante))
        return false;
    const double pointsParMm = imprimante.resolution() / 25.4;
    const std::unique_ptr<QTextDocument> copie(texte()->document()->clone());
    copie->documentLayout()->setPaintDevice(&imprimante);
    retraitsALEchelle(*copie, imprimante.resolution() / 96.0);
    copie->setDocumentMargin(0);
    copie->setTextWidth(Courriers::millimetresEtat(m_largeurTexte) * pointsParMm);
    peintre.translate((kMargeMm + Courriers::millimetresEtat(1)) * pointsParMm,
                      (kMargeMm + Courriers::millimetresEtat(m_hautTexte)) * pointsParMm);
    copie->drawContents(&peintre);
    return peintre.end() && imprimante.printerState() != QPrinter::Error;
}
