/*
 * Envelope editor: it sizes its text area from the envelope settings, composes the envelope text
 * into the editor's document, and prints that document as one band on an A4 page. The constructor
 * passes the stored m_reglages to ParamsFormulaire, which fixes the text area and window size,
 * keeps the landscape top offset, then sets the orientation through OrientationCourrier. dessine
 * later reads m_paysage, m_hautTexte and m_largeurTexte, so they must be set before printing.
 * ImprimeEtat uses the printer given to setImprimanteEtat if there is one, and otherwise the
 * editor's own printer.
 */
#include "main/letters/TForm17.h"

#include "common/Dialogues.h"
#include "main/shell/Etat.h"
#include "ui_TForm17.h"

#include <QLayout>
#include <QPrinter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The same margin on all four sides of the A4 page in dessine.
constexpr double kMargeMm = 5;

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
    // Set here because ParamsFormulaire stores only the top offset and orientation, not the text
    // width.
    m_largeurTexte = Courriers::geometrieEnveloppe(m_reglages.largeur, m_reglages.hauteur).largeurTexte;
    connect(this, &EditeurTexte::impressionEnveloppeDemandee, this, &TForm17::ImprimeEtat);
}

TForm17::~TForm17() = default;

void TForm17::ParamsFormulaire(const Courriers::ReglagesEnveloppe& reglages)
{
    m_reglages = reglages;
    const Courriers::GeometrieEnveloppe g = Courriers::geometrieEnveloppe(reglages.largeur, reglages.hauteur);
    // expandedTo(0, 0) turns a negative width or height from the geometry into zero.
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
    // In portrait the text starts at 1 from the band top; only landscape uses the stored offset.
    m_hautTexte = m_paysage ? m_hautPaysage : 1;
}

void TForm17::setImprimanteEtat(QPrinter* imprimante)
{
    m_imprimanteEtat = imprimante;
}

bool TForm17::ImprimeEtat()
{
    // A printer set through setImprimanteEtat comes first; nullptr falls back to the editor's
    // printer.
    QPrinter& sortie = m_imprimanteEtat != nullptr ? *m_imprimanteEtat : *imprimante();
    // An invalid printer skips drawing and goes straight to the error message.
    if (sortie.isValid() && dessine(sortie))
        return true;
    dialogues().erreur(QStringLiteral("L'impression a échoué."));
    return false;
}

bool TForm17::dessine(QPrinter& imprimante)
{
    const Etats::MiseEnPage page{QPageSize(QPageSize::A4),
                                 m_paysage ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(kMargeMm, kMargeMm, kMargeMm, kMargeMm)};
    Etats::Etat etat(page);
    // Une seule bande, toute la zone utile de la page.
    const double hauteur = QPageLayout(page.taille, page.orientation, page.marges, QPageLayout::Millimeter)
                               .paintRect(QPageLayout::Millimeter)
                               .height();
    const QTextDocument& document = *texte()->document();
    etat.setTitre(hauteur, [&](Etats::Bande& bande) {
        // Left 1, top m_hautTexte and width m_largeurTexte are converted by millimetresEtat before
        // the document is placed.
        bande.document(Courriers::millimetresEtat(1), Courriers::millimetresEtat(m_hautTexte),
                       Courriers::millimetresEtat(m_largeurTexte), document);
    });
    imprimante.setDocName(QString());
    return etat.imprime(imprimante);
}
