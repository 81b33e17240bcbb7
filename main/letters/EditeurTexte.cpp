/*
 * Dialog editor for the text of a letter or an envelope: a menu bar and two toolbars act on a
 * TJustifyRichEdit, whose documents are read and written as RTF through Courriers::LitRtf and
 * Courriers::EcritRtf. The font boxes mirror the character format at the cursor through
 * suitPoliceDuCurseur, and typed sizes or chosen names go back into the text through
 * appliqueFormat. Printing, page setup and PDF output share one QPrinter, created on first use.
 * Genre decides what happens on close: a letter asks whether to save, an envelope print emits a
 * signal, and m_imprimeOuEnregistre and m_fichierEcrit record a letter that was printed or
 * written. FormShow runs on each show, so the font list and default font are set before any
 * typing.
 */
#include "main/letters/EditeurTexte.h"

#include "common/Dialogues.h"
#include "main/letters/Rtf.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Filter written as "label|pattern" for the dialogues() file pickers; OuvrirClick and
// EnregistrerClick use it, while the menu entries pass their own labels.
const QString kFiltreRtf = QStringLiteral("Fichier RTF|*.rtf");
// Nos propres copies, relues telles quelles ; "text/rtf" est pour les autres programmes.
const QString kTypeKalvo = QStringLiteral("application/x-kalvo-rtf");

// One entry of the colour box: the UTF-16 name becomes the item text, and the colour is stored as
// the item's QColor data, which CouleurChange reads back.
struct Couleur
{
    const char16_t* nom;
    QRgb valeur;
};

// Palette à seize couleurs de Windows.
const Couleur kCouleurs[] = {
    {u"Noir", qRgb(0, 0, 0)},           {u"Gris", qRgb(128, 128, 128)}, {u"Marron", qRgb(128, 0, 0)},
    {u"Rouge", qRgb(255, 0, 0)},        {u"Vert", qRgb(0, 128, 0)},     {u"Argent", qRgb(192, 192, 192)},
    {u"Vert olive", qRgb(128, 128, 0)}, {u"Aqua", qRgb(0, 255, 255)},   {u"Bleu", qRgb(0, 0, 255)},
    {u"Fuchsia", qRgb(255, 0, 255)},
};

// Les messages du système sont en anglais : on dit en français ce qui empêche d'écrire ou de lire.
QString echecEcriture(const QString& chemin)
{
    // The checks run in order and the first one that matches gives the reason: a missing folder is
    // reported before a read-only folder, and that before a read-only existing file.
    const QFileInfo fichier(chemin);
    const QFileInfo dossier(fichier.absolutePath());
    QString raison;
    if (!dossier.isDir())
        raison = QStringLiteral("son dossier n'existe pas");
    else if (!dossier.isWritable())
        raison = QStringLiteral("l'écriture est refusée dans son dossier");
    else if (fichier.exists() && !fichier.isWritable())
        raison = QStringLiteral("il est protégé en écriture");
    else
        raison = QStringLiteral("l'écriture a échoué (disque plein ou nom refusé)");
    return QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.").arg(chemin, raison);
}

QString echecLecture(const QString& chemin)
{
    const QFileInfo fichier(chemin);
    // A missing file is reported before an unreadable one; only an existing, readable file falls
    // through to the generic reason.
    const QString raison = !fichier.exists()       ? QStringLiteral("il n'existe pas")
                           : !fichier.isReadable() ? QStringLiteral("la lecture en est refusée")
                                                   : QStringLiteral("la lecture a échoué");
    return QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.").arg(chemin, raison);
}

// Impression du texte seul, avec un titre de document vide.
bool imprimeTexte(QTextDocument& document, QPrinter& imprimante)
{
    imprimante.setDocName(QString());
    // Success is judged only afterwards, from the printer state, because print() itself returns
    // nothing.
    document.print(&imprimante);
    return imprimante.printerState() != QPrinter::Error;
}

bool ecritRtf(const QString& chemin, const QTextDocument& document)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(). Because &&
    // short-circuits, a failed open or write skips commit(), and the existing file is left as it
    // was.
    QSaveFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(Courriers::EcritRtf(document)) >= 0 && f.commit();
}

} // namespace

TJustifyRichEdit::TJustifyRichEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("RichEdit1"));
}

// Returning true after ignore() leaves the key unclaimed by the editor, so Qt passes it on to the
// window's shortcuts and the menu action bound to Ctrl+A fires.
bool TJustifyRichEdit::event(QEvent* event)
{
    // Ctrl+A est « &Annuler » au menu : la zone ne le garde pas pour tout sélectionner.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return true;
    }
    return QTextEdit::event(event);
}

// The returned QMimeData belongs to the caller. The unique_ptr frees Qt's own object once its
// formats have been copied.
QMimeData* TJustifyRichEdit::createMimeDataFromSelection() const
{
    // Les données de Qt ne montrent pas d'autres formats que les leurs : on les recopie.
    const std::unique_ptr<QMimeData> deQt(QTextEdit::createMimeDataFromSelection());
    auto* donnees = new QMimeData;
    for (const QString& format : deQt->formats())
        donnees->setData(format, deQt->data(format));
    // Le texte brut ne garde pas la marque (U+FFFC) d'un texte caché.
    if (donnees->hasText())
        donnees->setText(donnees->text().remove(QChar::ObjectReplacementCharacter));
    QTextDocument selection;
    // The selection is rebuilt as a separate document with the editor's default font, so EcritRtf
    // can give text with no font of its own the same font it shows on screen.
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(textCursor().selection());
    const QByteArray rtf = Courriers::EcritRtf(selection);
    donnees->setData(kTypeKalvo, rtf);
    // The private type and "text/rtf" carry the same bytes, so pasting back into this editor and
    // pasting into other programs see the same content.
    donnees->setData(QStringLiteral("text/rtf"), rtf);
    return donnees;
}

// Only the private format is read here. A false result or an ErreurRtf from LitRtf falls through
// to Qt's own paste, which then uses whatever other formats the source offers.
void TJustifyRichEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasFormat(kTypeKalvo)) {
        QTextDocument lu;
        try {
            if (Courriers::LitRtf(source->data(kTypeKalvo), lu)) {
                Courriers::PrepareTexteCache(*document());
                QTextCursor curseur = textCursor();
                // The edit block makes the whole paste a single undo step.
                curseur.beginEditBlock();
                curseur.insertFragment(QTextDocumentFragment(&lu));
                curseur.endEditBlock();
                ensureCursorVisible();
                return;
            }
        } catch (const Courriers::ErreurRtf&) {
        }
    }
    QTextEdit::insertFromMimeData(source);
}

void TJustifyRichEdit::Justify()
{
    // With no selection the whole document is selected. mergeBlockFormat changes only the
    // alignment and keeps the paragraphs' other properties.
    QTextCursor curseur = textCursor();
    if (!curseur.hasSelection())
        curseur.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignJustify);
    curseur.mergeBlockFormat(format);
    // Moving to the start also drops the selection, so the cursor ends at the top with nothing
    // selected.
    curseur.movePosition(QTextCursor::Start);
    setTextCursor(curseur);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

EditeurTexte::EditeurTexte(Genre genre, QWidget* parent)
    : QDialog(parent)
    , m_genre(genre)
    , m_dossierDialogue(QDir::current().filePath(QStringLiteral("courriers")))
{
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    auto* menus = new QMenuBar(this);
    disposition->setMenuBar(menus);
    // Adds one menu item with an optional shortcut. A null action leaves the item without any
    // slot.
    auto entree = [this](QMenu* menu, const QString& texte, void (EditeurTexte::*action)(),
                         const QKeySequence& raccourci = {}) {
        QAction* a = menu->addAction(texte);
        a->setShortcut(raccourci);
        if (action != nullptr)
            connect(a, &QAction::triggered, this, action);
        return a;
    };
    QMenu* fichier = menus->addMenu(QStringLiteral("&Fichier"));
    const bool courrier = m_genre == Genre::Courrier;
    entree(fichier, QStringLiteral("&Nouveau"), &EditeurTexte::Nouveau1Click);
    entree(fichier, QStringLiteral("&Ouvrir"), &EditeurTexte::Ouvrir1Click);
    entree(fichier, QStringLiteral("&Enregistrer"), &EditeurTexte::Enregistrer1Click);
    entree(fichier, QStringLiteral("&Enregistrer sous"), &EditeurTexte::Enregistrersous1Click);
    entree(fichier, QStringLiteral("&Configuration de l'impression "),
           &EditeurTexte::Configurationdelimpression1Click);
    // Sur l'enveloppe, "&Imprimer" et "&Quitter" sont sans action.
    entree(fichier, QStringLiteral("&Imprimer"), courrier ? &EditeurTexte::Imprimer1Click : nullptr);
    entree(fichier, QStringLiteral("&Quitter"), courrier ? &EditeurTexte::Quitter1Click : nullptr);

    QMenu* edition = menus->addMenu(QStringLiteral("&Edition"));
    // This Ctrl+A reaches the menu only because TJustifyRichEdit::event refuses the
    // ShortcutOverride for select-all.
    entree(edition, QStringLiteral("&Annuler"), &EditeurTexte::Annuler1Click,
           QKeySequence(QStringLiteral("Ctrl+A")));
    entree(edition, QStringLiteral("&Tout annuler"), &EditeurTexte::Toutannuler1Click,
           QKeySequence(QStringLiteral("Ctrl+T")));
    entree(edition, QStringLiteral("&Couper"), &EditeurTexte::Couper1Click,
           QKeySequence(QStringLiteral("Ctrl+X")));
    entree(edition, QStringLiteral("&Copier"), &EditeurTexte::Copier1Click,
           QKeySequence(QStringLiteral("Ctrl+C")));
    entree(edition, QStringLiteral("Coller"), &EditeurTexte::Coller1Click,
           QKeySequence(QStringLiteral("Ctrl+V")));
    entree(edition, QStringLiteral("Tout &sélectionner"), &EditeurTexte::Touselectionner1Click,
           QKeySequence(QStringLiteral("Ctrl+S")));
    entree(edition, QStringLiteral("Font..."), &EditeurTexte::Font1Click,
           QKeySequence(QStringLiteral("Ctrl+F")));

    auto* barre = new QToolBar(this);
    barre->setObjectName(QStringLiteral("ToolBar1"));
    disposition->addWidget(barre);
    auto ajoute = [barre](QWidget* w) { barre->addWidget(w); };
    ajoute(bouton(QStringLiteral("Nouveau"), QStringLiteral("Nouveau"), QStringLiteral("Nouveau"), false,
                  &EditeurTexte::NouveauClick));
    ajoute(bouton(QStringLiteral("Ouvrir"), QStringLiteral("Ouvrir"), QStringLiteral("Ouvrir"), false,
                  &EditeurTexte::OuvrirClick));
    ajoute(bouton(QStringLiteral("Enregistrer"), QStringLiteral("Enregistrer"),
                  QStringLiteral("Enregistrer sous"), false, &EditeurTexte::EnregistrerClick));
    ajoute(bouton(QStringLiteral("Imprimer"), QStringLiteral("Imprimer"), QStringLiteral("Imprimer"), false,
                  &EditeurTexte::ImprimerClick));
    ajoute(bouton(QStringLiteral("EnregistrerPdf"), QStringLiteral("Enregistrer en PDF"),
                  QStringLiteral("Enregistrer en PDF"), false, &EditeurTexte::EnregistrerPdfClick));
    barre->addSeparator();
    ajoute(bouton(QStringLiteral("Couper"), QStringLiteral("Couper"), QStringLiteral("Couper"), false,
                  &EditeurTexte::CouperClick));
    ajoute(bouton(QStringLiteral("Copier"), QStringLiteral("Copier"), QStringLiteral("Copier"), false,
                  &EditeurTexte::CopierClick));
    ajoute(bouton(QStringLiteral("Coller"), QStringLiteral("Coller"), QStringLiteral("Coller"), false,
                  &EditeurTexte::CollerClick));
    ajoute(bouton(QStringLiteral("SpeedButton1"), QStringLiteral("Annuler"), QStringLiteral("Annuler"), false,
                  &EditeurTexte::SpeedButton1Click));

    // Mise en forme, police, taille et couleur sur une seconde rangée, toujours visible.
    auto* barreForme = new QToolBar(this);
    barreForme->setObjectName(QStringLiteral("ToolBar2"));
    disposition->addWidget(barreForme);
    auto ajouteForme = [barreForme](QWidget* w) { barreForme->addWidget(w); };
    m_gras = bouton(QStringLiteral("Gras"), QStringLiteral("G"), QStringLiteral("Gras"), true,
                    &EditeurTexte::GrasClick);
    m_italique = bouton(QStringLiteral("Italic"), QStringLiteral("I"), QStringLiteral("Italique"), true,
                        &EditeurTexte::ItalicClick);
    m_souligne = bouton(QStringLiteral("Souligner"), QStringLiteral("S"), QStringLiteral("Souligner"), true,
                        &EditeurTexte::SoulignerClick);
    m_upper = bouton(QStringLiteral("Upper"), QStringLiteral("Maj"), QStringLiteral("Mise en majuscules"),
                     true, &EditeurTexte::UpperClick);
    ajouteForme(m_gras);
    ajouteForme(m_italique);
    ajouteForme(m_souligne);
    ajouteForme(m_upper);
    barreForme->addSeparator();
    ajouteForme(bouton(QStringLiteral("Gauche"), QStringLiteral("Gauche"), QStringLiteral("Aligner à gauche"),
                       false, &EditeurTexte::GaucheClick));
    ajouteForme(bouton(QStringLiteral("Centrer"), QStringLiteral("Centrer"), QStringLiteral("Centrer"), false,
                       &EditeurTexte::CentrerClick));
    ajouteForme(bouton(QStringLiteral("SpeedButton2"), QStringLiteral("Droite"),
                       QStringLiteral("Aligner à droite"), false, &EditeurTexte::SpeedButton2Click));
    ajouteForme(bouton(QStringLiteral("SpeedButton3"), QStringLiteral("Justifier"),
                       QStringLiteral("Justifier"), false, &EditeurTexte::SpeedButton3Click));
    m_puces = bouton(QStringLiteral("BulletsButton"), QStringLiteral("Puces"),
                     QStringLiteral("Afficher des ronds"), true, &EditeurTexte::BulletsButtonClick);
    ajouteForme(m_puces);
    // Les marques de style se reconnaissent à leur propre graisse.
    for (QToolButton* b : {m_gras, m_italique, m_souligne}) {
        QFont police = b->font();
        police.setBold(b == m_gras);
        police.setItalic(b == m_italique);
        police.setUnderline(b == m_souligne);
        b->setFont(police);
    }
    barreForme->addSeparator();

    // The line edit is the size that gets applied: its textChanged drives FontSizeChange. The spin
    // box only writes text into it, e.g. arrow up from 12 sets "13", FontSizeChange applies 13 pt
    // and then sets the spin box back to 13 with signals blocked, so there is no loop.
    m_fontSize = new QLineEdit(QStringLiteral("12"), this);
    m_fontSize->setObjectName(QStringLiteral("FontSize"));
    m_fontSize->setMaximumWidth(40);
    m_upDown = new QSpinBox(this);
    m_upDown->setObjectName(QStringLiteral("UpDown1"));
    m_upDown->setRange(1, 1638);
    m_upDown->setValue(12);
    // Seules les flèches se voient, collées à la taille comme un "UpDown".
    m_upDown->setFixedWidth(m_upDown->sizeHint().height() * 3 / 4);
    m_fontName = new QComboBox(this);
    m_fontName->setObjectName(QStringLiteral("Fontname"));
    m_fontName->setMinimumContentsLength(18);
    // Comme dans une liste modifiable, le nom enregistré se montre même s'il n'est pas installé.
    m_fontName->setEditable(true);
    // With NoInsert, a typed name is never added to the list; it is only used as the current text.
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_couleur = new QComboBox(this);
    m_couleur->setObjectName(QStringLiteral("Couleur"));
    for (const Couleur& c : kCouleurs)
        m_couleur->addItem(QString::fromUtf16(c.nom), QColor(c.valeur));
    ajouteForme(m_fontName);
    ajouteForme(m_fontSize);
    ajouteForme(m_upDown);
    ajouteForme(m_couleur);
    connect(m_fontSize, &QLineEdit::textChanged, this, &EditeurTexte::FontSizeChange);
    connect(m_upDown, &QSpinBox::valueChanged, this,
            [this](int valeur) { m_fontSize->setText(QString::number(valeur)); });
    // activated is emitted only for a user choice, so montrePolice selecting an index does not
    // apply a font.
    connect(m_fontName, &QComboBox::activated, this, &EditeurTexte::FontnameClick);
    connect(m_couleur, &QComboBox::activated, this, &EditeurTexte::CouleurChange);

    m_texte = new TJustifyRichEdit(this);
    disposition->addWidget(m_texte, 1);
    // Each cursor move or format change refreshes the font boxes from the text at the cursor.
    connect(m_texte, &QTextEdit::currentCharFormatChanged, this, &EditeurTexte::suitPoliceDuCurseur);

    auto* etat = new QStatusBar(this);
    etat->setObjectName(QStringLiteral("StatusBar1"));
    m_panneau0 = new QLabel(this);
    m_panneau0->setObjectName(QStringLiteral("Panneau0"));
    etat->addWidget(m_panneau0, 1);
    disposition->addWidget(etat);

    // Default printing used by imprime(). The local variable named imprimante hides the member
    // function, which is why the second call goes through this->.
    m_impression = [this](QTextDocument& document) {
        QPrintDialog dialogue(imprimante(), this);
        dialogue.exec(); // la réponse n'est pas utilisée
        QPrinter* imprimante = this->imprimante();
        // Printing happens whatever the dialog returned; only an invalid printer or an error state
        // after printing leads to the error box and false.
        if (imprimante->isValid() && imprimeTexte(document, *imprimante))
            return true;
        dialogues().erreur(QStringLiteral("L'impression a échoué."));
        return false;
    };
    resize(900, 600);
}

EditeurTexte::~EditeurTexte() = default;

// All printing paths share this printer, so settings from Configurationdelimpression1Click or the
// print dialog carry over to later prints and to the PDF page.
QPrinter* EditeurTexte::imprimante()
{
    // Chercher l'imprimante par défaut prend du temps : seulement à la première impression.
    if (!m_imprimante)
        m_imprimante = std::make_unique<QPrinter>();
    return m_imprimante.get();
}

// Creates a toolbar button owned by the dialog. bascule makes it checkable, and its clicked signal
// runs action.
QToolButton* EditeurTexte::bouton(const QString& nom, const QString& texte, const QString& bulle,
                                  bool bascule, void (EditeurTexte::*action)())
{
    auto* b = new QToolButton(this);
    b->setObjectName(nom);
    b->setText(texte);
    b->setToolTip(bulle);
    b->setAutoRaise(true);
    b->setCheckable(bascule);
    connect(b, &QToolButton::clicked, this, action);
    return b;
}

void EditeurTexte::statut(const QString& texte)
{
    m_panneau0->setText(texte);
}

// m_nomDialogue follows later choices in the save dialog, while m_nomPropose keeps the first
// proposal, which EnregistrerPdfClick turns into the PDF name.
void EditeurTexte::setDialogueEnregistrement(const QString& dossier, const QString& nomPropose)
{
    m_dossierDialogue = dossier;
    m_nomDialogue = nomPropose;
    m_nomPropose = nomPropose;
}

// Kept as text and read in FormShow: a size that is not a positive integer becomes 12, and an
// empty name becomes Arial.
void EditeurTexte::setPoliceInitiale(const QString& taille, const QString& nom)
{
    m_tailleInitiale = taille;
    m_policeInitiale = nom;
}

QStringList EditeurTexte::GetFontNames()
{
    QStringList noms = QFontDatabase::families();
    noms.sort();
    return noms;
}

void EditeurTexte::showEvent(QShowEvent* event)
{
    // FormShow runs on every show, so the font list is rebuilt and the default font reset each
    // time the dialog appears.
    QDialog::showEvent(event);
    FormShow();
}

void EditeurTexte::FormShow()
{
    // Clearing first keeps repeated shows from duplicating the font list.
    m_fontName->clear();
    m_fontName->addItems(GetFontNames());
    // Le texte sans police ni taille à lui, celui qu'on tape dans l'éditeur vide compris, prend
    // celles que montrent les boîtes.
    const int taille = m_tailleInitiale.toInt();
    QFont defaut(m_policeInitiale.isEmpty() ? QStringLiteral("Arial") : m_policeInitiale);
    defaut.setPointSize(taille > 0 ? taille : 12);
    m_texte->document()->setDefaultFont(defaut);
    suitPoliceDuCurseur();
    m_texte->setFocus();
}

// The size is written in French format, e.g. 10.5 gives "10,5", while the spin box gets
// qRound(10.5) = 11. A name missing from the list is shown as edit text without being added.
void EditeurTexte::montrePolice(qreal taille, const QString& nom)
{
    const QString texte = QLocale(QLocale::French, QLocale::France).toString(taille);
    // Sans signaux : montrer la police du texte ne doit pas la lui appliquer.
    if (m_fontSize->text() != texte) {
        const QSignalBlocker bloque(m_fontSize);
        m_fontSize->setText(texte);
    }
    {
        const QSignalBlocker bloque(m_upDown);
        m_upDown->setValue(qRound(taille));
    }
    const int index = m_fontName->findText(nom);
    if (index >= 0)
        m_fontName->setCurrentIndex(index);
    else
        m_fontName->setEditText(nom);
}

// Les boîtes montrent la police et la taille du texte au curseur, celles qu'il a à l'écriture.
void EditeurTexte::suitPoliceDuCurseur()
{
    const QTextCharFormat format = m_texte->currentCharFormat();
    const QTextDocument& document = *m_texte->document();
    montrePolice(Courriers::TailleEcrite(format, document), Courriers::FamilleEcrite(format, document));
}

// Every formatting action goes through here. The format holds only the properties its caller set,
// and merging leaves all other properties of the text unchanged.
void EditeurTexte::appliqueFormat(const QTextCharFormat& format)
{
    m_texte->mergeCurrentCharFormat(format);
}

bool EditeurTexte::chargeFichier(const QString& chemin)
{
    QFile f(chemin);
    // In every failure path below, an error is shown and false returned before the editor's
    // document is touched.
    if (!f.open(QIODevice::ReadOnly)) {
        dialogues().erreur(echecLecture(chemin));
        return false;
    }
    const QByteArray octets = f.readAll();
    // Lu à part : un fichier refusé ou tronqué laisse le texte tel quel.
    auto document = std::make_unique<QTextDocument>();
    // The new document takes the editor's current default font, so text in the file without its
    // own font keeps what the boxes show.
    document->setDefaultFont(m_texte->document()->defaultFont());
    // Une page nulle tient la mise en page en attente : la zone la fait une fois, à sa largeur,
    // en recevant le document (sinon une première se fait dès la création de la mise en page,
    // puis se refait).
    document->setPageSize(QSizeF(0, 0));
    try {
        if (!Courriers::LitRtf(octets, *document)) {
            dialogues().erreur(
                QStringLiteral("Ce document RTF est incomplet ou abîmé : il n'a pas été ouvert."));
            return false;
        }
    } catch (const Courriers::ErreurRtf& e) {
        dialogues().erreur(e.message());
        return false;
    }
    // La zone de texte libère d'elle-même le document qu'elle a créé, pas ceux qu'on lui donne.
    QTextDocument* ancien = m_texte->document();
    const bool ancienANous = ancien->parent() == m_texte;
    document->setParent(m_texte);
    m_texte->setDocument(document.release());
    if (ancienANous)
        delete ancien;
    return true;
}

bool EditeurTexte::enregistreFichier(const QString& chemin)
{
    // Errors are explained from the file system state through echecEcriture, since ecritRtf only
    // reports success or failure.
    if (ecritRtf(chemin, *m_texte->document()))
        return true;
    dialogues().erreur(echecEcriture(chemin));
    return false;
}

bool EditeurTexte::dessine(QPrinter& imprimante)
{
    return imprimeTexte(*m_texte->document(), imprimante);
}

bool EditeurTexte::enregistrePdf(const QString& chemin)
{
    // La sortie PDF de Qt ne dit pas qu'elle n'a pu créer son fichier : on l'essaie d'abord.
    if (QFile essai(chemin); !essai.open(QIODevice::WriteOnly))
        return false;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(chemin);
    // Même page que l'imprimante : le PDF est ce que l'impression donnerait.
    pdf.setPageLayout(imprimante()->pageLayout());
    return dessine(pdf);
}

bool EditeurTexte::enregistreSous(const QString& filtre)
{
    const QString chemin = dialogues().fichierAEnregistrer(
        QStringLiteral("Enregistrer sous"), m_dossierDialogue, m_nomDialogue, filtre, QStringLiteral(".rtf"));
    // An empty path means the dialog was cancelled: nothing changes and false is returned.
    if (chemin.isEmpty())
        return false;
    // Le dialogue suivant rouvre le dossier et le nom choisis.
    const QFileInfo choisi(chemin);
    m_dossierDialogue = choisi.absolutePath();
    m_nomDialogue = choisi.fileName();
    // The path is remembered before writing, so Enregistrer1Click reuses it even when this write
    // fails.
    m_nomFichier = chemin;
    return enregistreFichier(chemin);
}

void EditeurTexte::ouvre(const QString& filtre)
{
    // No start folder is passed here, unlike the save dialogs, which open in m_dossierDialogue.
    const QString chemin = dialogues().fichierAOuvrir(QStringLiteral("Ouvrir"), QString(), filtre);
    if (!chemin.isEmpty())
        chargeFichier(chemin);
}

bool EditeurTexte::imprime()
{
    // An empty m_impression counts as a failed print.
    return m_impression && m_impression(*m_texte->document());
}

void EditeurTexte::NouveauClick()
{
    statut(QStringLiteral("Nouveau"));
    m_texte->clear();
}

void EditeurTexte::OuvrirClick()
{
    statut(QStringLiteral("Ouvrir"));
    ouvre(kFiltreRtf);
}

void EditeurTexte::EnregistrerClick()
{
    statut(QStringLiteral("Enregistrer sous"));
    enregistreSous(kFiltreRtf);
}

void EditeurTexte::ImprimerClick()
{
    statut(QStringLiteral("Imprimer"));
    // An envelope stays open and leaves printing to whoever handles the signal.
    if (m_genre == Genre::Enveloppe) {
        emit impressionEnveloppeDemandee();
        return;
    }
    // A letter is marked only after a successful print. close() then closes even after a failure,
    // going through reject() and its save question when the dialog is visible.
    if (imprime())
        m_imprimeOuEnregistre = true;
    close();
}

void EditeurTexte::EnregistrerPdfClick()
{
    statut(QStringLiteral("Enregistrer en PDF"));
    QString nom = m_nomPropose;
    // The proposed RTF name gives the PDF name, with the suffix matched without regard to case,
    // e.g. "lettre.RTF" becomes "lettre.pdf"; other names are proposed unchanged.
    if (nom.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        nom = nom.chopped(4) + QStringLiteral(".pdf");
    const QString chemin =
        dialogues().fichierAEnregistrer(QStringLiteral("Enregistrer en PDF"), m_dossierDialogue, nom,
                                        QStringLiteral("Fichier PDF|*.pdf"), QStringLiteral(".pdf"));
    if (chemin.isEmpty())
        return;
    if (!enregistrePdf(chemin)) {
        dialogues().erreur(echecEcriture(chemin));
        return;
    }
    // Only a letter records the PDF as its written file; an envelope's PDF is written but not
    // recorded.
    if (m_genre == Genre::Courrier) {
        m_imprimeOuEnregistre = true;
        m_fichierEcrit = chemin;
    }
}

void EditeurTexte::CouperClick()
{
    statut(QStringLiteral("Couper"));
    m_texte->cut();
}

void EditeurTexte::CopierClick()
{
    statut(QStringLiteral("Copier"));
    m_texte->copy();
}

void EditeurTexte::CollerClick()
{
    statut(QStringLiteral("Coller"));
    m_texte->paste();
}

void EditeurTexte::SpeedButton1Click()
{
    statut(QStringLiteral("Annuler"));
    m_texte->undo();
}

void EditeurTexte::GrasClick()
{
    QTextCharFormat format;
    // The button has already toggled when clicked arrives, so its checked state is the weight to
    // apply; the status message appears only when turning it on.
    format.setFontWeight(m_gras->isChecked() ? QFont::Bold : QFont::Normal);
    appliqueFormat(format);
    if (m_gras->isChecked())
        statut(QStringLiteral("Gras"));
}

void EditeurTexte::ItalicClick()
{
    QTextCharFormat format;
    format.setFontItalic(m_italique->isChecked());
    appliqueFormat(format);
    if (m_italique->isChecked())
        statut(QStringLiteral("Italic"));
}

void EditeurTexte::SoulignerClick()
{
    QTextCharFormat format;
    format.setFontUnderline(m_souligne->isChecked());
    appliqueFormat(format);
    if (m_souligne->isChecked())
        statut(QStringLiteral("Souligner"));
}

void EditeurTexte::UpperClick()
{
    QTextCursor curseur = m_texte->textCursor();
    if (!curseur.hasSelection())
        return;
    const bool majuscules = m_upper->isChecked();
    if (majuscules)
        statut(QStringLiteral("Min/Maj"));
    const int debut = curseur.selectionStart();
    int fin = curseur.selectionEnd();
    // Morceau par morceau de même mise en forme : chacun la garde, et le texte caché (un
    // caractère objet) reste tel quel.
    QTextDocument* document = m_texte->document();
    QList<std::pair<int, int>> morceaux;
    // Fragments are clipped to the selection. For example, a selection 5..20 over fragments [0,10)
    // and [10,30) gives the pieces (5,10) and (10,20).
    for (QTextBlock bloc = document->findBlock(debut); bloc.isValid() && bloc.position() < fin;
         bloc = bloc.next()) {
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int de = std::max(debut, fragment.position());
            const int a = std::min(fin, fragment.position() + fragment.length());
            if (de < a)
                morceaux.append({de, a});
        }
    }
    curseur.beginEditBlock();
    // De la fin vers le début : une longueur qui change (ß, SS) ne décale pas les suivants.
    for (auto it = morceaux.crbegin(); it != morceaux.crend(); ++it) {
        QTextCursor morceau(document);
        morceau.setPosition(it->first);
        morceau.setPosition(it->second, QTextCursor::KeepAnchor);
        const QString avant = morceau.selectedText();
        QString apres = avant;
        if (majuscules) {
            apres = avant.toUpper();
        } else {
            // Seules les lettres A à Z passent en minuscules.
            for (QChar& c : apres) {
                // Adding 32 turns 'A'..'Z' into 'a'..'z'; accented capitals such as 'É' are left
                // as they are.
                if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                    c = QChar(c.unicode() + 32);
            }
        }
        if (apres == avant)
            continue;
        // The text is rewritten with the piece's own character format. fin follows any change in
        // length, e.g. "ß" becoming "SS" adds 1, so the final selection still covers the whole
        // changed text.
        morceau.insertText(apres, morceau.charFormat());
        fin += int(apres.size() - avant.size());
    }
    curseur.endEditBlock();
    curseur.setPosition(debut);
    curseur.setPosition(fin, QTextCursor::KeepAnchor);
    m_texte->setTextCursor(curseur);
}

void EditeurTexte::GaucheClick()
{
    m_texte->setAlignment(Qt::AlignLeft);
    statut(QStringLiteral("Aligner à gauche"));
}

void EditeurTexte::CentrerClick()
{
    m_texte->setAlignment(Qt::AlignHCenter);
    statut(QStringLiteral("Centrer"));
}

void EditeurTexte::SpeedButton2Click()
{
    m_texte->setAlignment(Qt::AlignRight);
}

void EditeurTexte::SpeedButton3Click()
{
    m_texte->Justify();
}

void EditeurTexte::BulletsButtonClick()
{
    statut(QStringLiteral("Afficher des ronds"));
    QTextCursor curseur = m_texte->textCursor();
    // Checking the button puts the cursor's paragraphs into a disc list.
    if (m_puces->isChecked()) {
        curseur.createList(QTextListFormat::ListDisc);
        return;
    }
    // Retire de leur liste les paragraphes touchés par la sélection.
    QTextBlock bloc = m_texte->document()->findBlock(curseur.selectionStart());
    const QTextBlock fin = m_texte->document()->findBlock(curseur.selectionEnd());
    // Walks from the paragraph at the selection start to the one at its end, taking each out of
    // its list and resetting its indent to 0, so it does not stay indented like a list item.
    for (;; bloc = bloc.next()) {
        if (QTextList* liste = bloc.textList()) {
            liste->remove(bloc);
            QTextCursor c(bloc);
            QTextBlockFormat format = bloc.blockFormat();
            format.setIndent(0);
            c.setBlockFormat(format);
        }
        if (bloc == fin || !bloc.isValid())
            break;
    }
}

void EditeurTexte::FontSizeChange()
{
    // Runs on every change of the box, typing included. Text that is not an integer shows an error
    // and applies nothing; zero or a negative value is ignored silently.
    const QString texte = m_fontSize->text();
    bool ok = false;
    const int taille = texte.trimmed().toInt(&ok);
    if (!ok) {
        dialogues().erreur(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte));
        return;
    }
    if (taille <= 0)
        return;
    // Les flèches suivent la taille tapée, sans la réappliquer.
    {
        const QSignalBlocker bloque(m_upDown);
        m_upDown->setValue(taille);
    }
    QTextCharFormat format;
    format.setFontPointSize(taille);
    appliqueFormat(format);
}

void EditeurTexte::FontNameChange()
{
    const QString nom = m_fontName->currentText();
    if (nom.isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{nom});
    appliqueFormat(format);
}

void EditeurTexte::FontnameClick()
{
    // With a selection, only the selected text changes font.
    if (m_texte->textCursor().hasSelection()) {
        FontNameChange();
        return;
    }
    // Sans sélection : la police par défaut du texte, et celle de la frappe qui suit.
    const QString nom = m_fontName->currentText();
    if (nom.isEmpty())
        return;
    // Without a selection, the document's default font changes too, so all text without a font of
    // its own follows. The merge that comes after sets the font for the text typed next.
    QFont police = m_texte->document()->defaultFont();
    police.setFamilies({nom});
    m_texte->document()->setDefaultFont(police);
    FontNameChange();
}

void EditeurTexte::CouleurChange()
{
    QTextCharFormat format;
    // The colour comes from the item's stored QColor, not from its displayed name.
    format.setForeground(m_couleur->currentData().value<QColor>());
    appliqueFormat(format);
}

void EditeurTexte::Nouveau1Click()
{
    m_texte->clear();
    // Besides clearing the text, a new document resets the editing background to white.
    QPalette palette = m_texte->palette();
    palette.setColor(QPalette::Base, Qt::white);
    m_texte->setPalette(palette);
}

void EditeurTexte::Ouvrir1Click()
{
    ouvre(QStringLiteral("Fichiers .RTF|*.rtf"));
}

void EditeurTexte::Enregistrer1Click()
{
    // The first save asks for a path through the dialog; later saves write straight to
    // m_nomFichier.
    if (m_nomFichier.isEmpty())
        Enregistrersous1Click();
    else
        enregistreFichier(m_nomFichier);
}

void EditeurTexte::Enregistrersous1Click()
{
    enregistreSous(QStringLiteral("Fichiers RTF|*.rtf"));
}

void EditeurTexte::Configurationdelimpression1Click()
{
    // Changes the shared printer, so later prints and PDF output use the chosen page.
    QPageSetupDialog dialogue(imprimante(), this);
    dialogue.exec();
}

void EditeurTexte::Imprimer1Click()
{
    imprime();
}

void EditeurTexte::Quitter1Click()
{
    // close() ne passe par reject() que pour une fenêtre visible ; l'impression directe ferme un
    // éditeur jamais montré.
    reject();
}

void EditeurTexte::FormClose()
{
    // Answering no leaves the letter unsaved and unmarked, and the dialog still closes in
    // reject().
    if (!dialogues().question(QStringLiteral("Message"), QStringLiteral("Voulez-vous enregistrer ?")))
        return;
    // Écriture silencieuse sous le nom du dialogue, dans son dossier ; en cas d'échec, le dialogue
    // s'ouvre. La marque ne suit qu'une lettre réellement écrite.
    const bool ecrit = (!m_nomDialogue.isEmpty() &&
                        ecritRtf(QDir(m_dossierDialogue).filePath(m_nomDialogue), *m_texte->document())) ||
                       enregistreSous(QStringLiteral("Fichiers RTF|*.rtf"));
    if (ecrit) {
        m_imprimeOuEnregistre = true;
        m_fichierEcrit = QDir(m_dossierDialogue).filePath(m_nomDialogue);
    }
}

void EditeurTexte::reject()
{
    // Toute fermeture (case, Échap, "&Quitter", impression) passe ici une seule fois.
    if (m_genre == Genre::Courrier)
        FormClose();
    QDialog::reject();
}

void EditeurTexte::Annuler1Click()
{
    m_texte->undo();
}

void EditeurTexte::Toutannuler1Click()
{
    m_texte->clear();
}

void EditeurTexte::Couper1Click()
{
    m_texte->cut();
}

void EditeurTexte::Copier1Click()
{
    m_texte->copy();
}

void EditeurTexte::Coller1Click()
{
    m_texte->paste();
}

void EditeurTexte::Touselectionner1Click()
{
    m_texte->selectAll();
}

void EditeurTexte::Font1Click()
{
    bool ok = false;
    // The font dialog starts from the font at the cursor. Cancelling applies nothing; accepting
    // applies the whole chosen font, family, size and style together.
    const QFont depart = m_texte->currentCharFormat().font();
    const QFont police = QFontDialog::getFont(&ok, depart, this);
    if (!ok)
        return;
    QTextCharFormat format;
    format.setFont(police);
    appliqueFormat(format);
}
