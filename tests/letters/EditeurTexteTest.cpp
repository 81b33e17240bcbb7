/*
 * Drives the letter editor TForm5 and the envelope editor TForm17 as a user would, through menu
 * actions, tool buttons, keys and closing. Every dialog is answered by a DialoguesScript, which
 * also records each call. The checks cover saving and opening RTF, the layout of a newly loaded
 * letter, the closing question, printing and PDF export, the envelope's reduced behaviour,
 * formatting, font boxes, shortcuts and hidden RTF text. imprimeOuEnregistre is the mark read
 * throughout, showing which paths set it and which leave it clear.
 */
#include "PdfDeTest.h"
#include "main/letters/Rtf.h"
#include "main/letters/TForm17.h"
#include "main/letters/TForm5.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Triggers the first action whose text matches exactly, ampersand included, so a menu label must
// be given as written. When none matches, a non-fatal failure is added and the test carries on.
void declenche(QWidget& fenetre, const QString& texte)
{
    for (QAction* action : fenetre.findChildren<QAction*>()) {
        if (action->text() == texte) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "Entrée de menu absente : " << texte.toStdString();
}

// Tool buttons are found by object name, so renaming one in the form breaks the tests that click
// it.
QToolButton* bouton(QWidget& fenetre, const char* nom)
{
    return fenetre.findChild<QToolButton*>(QString::fromLatin1(nom));
}

// Counts recorded calls of one kind, for checks that must not depend on how many other dialogs
// came before.
int nombre(const DialoguesScript& script, DialoguesScript::Genre genre)
{
    int n = 0;
    for (const DialoguesScript::Appel& appel : script.appels())
        n += appel.genre == genre ? 1 : 0;
    return n;
}

// A missing file reads as <absent> rather than as an empty string, so a file that was never
// written cannot pass for an empty letter.
QString relu(const QString& chemin)
{
    if (!QFile::exists(chemin))
        return QStringLiteral("<absent>");
    // Parses into a fresh document and keeps only plain text, so formatting is not compared.
    QTextDocument document;
    Courriers::LitRtf(contenu(chemin), document);
    return document.toPlainText();
}

TEST(EditeurTexte, EnregistrerSansNomFaitEnregistrerSousPuisEcritSansDemander)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    EXPECT_EQ(editeur.windowTitle(), QStringLiteral("Editeur de texte"));
    editeur.texte()->setPlainText(QStringLiteral("Madame,\nBonjour à vous"));
    const QString chemin = folder.path(QStringLiteral("courriers/lettre.rtf"));
    script.choisit(chemin);
    declenche(editeur, QStringLiteral("&Enregistrer"));

    ASSERT_EQ(script.appels().size(), 1);
    const DialoguesScript::Appel& appel = script.appels().first();
    EXPECT_EQ(appel.genre, DialoguesScript::Genre::Enregistrer);
    EXPECT_EQ(appel.filtre, QStringLiteral("Fichiers RTF|*.rtf"));
    EXPECT_EQ(appel.extension, QStringLiteral(".rtf"));
    // The default folder is courriers under the current directory, not under the test folder.
    EXPECT_EQ(appel.dossier, QDir::current().filePath(QStringLiteral("courriers")));
    // The chosen path becomes the editor's file name, which the second save below reuses.
    EXPECT_EQ(editeur.nomFichier(), chemin);
    EXPECT_EQ(relu(chemin), QStringLiteral("Madame,\nBonjour à vous"));

    // Le nom est connu : plus de dialogue.
    editeur.texte()->setPlainText(QStringLiteral("Suite"));
    declenche(editeur, QStringLiteral("&Enregistrer"));
    EXPECT_EQ(script.appels().size(), 1);
    EXPECT_EQ(relu(chemin), QStringLiteral("Suite"));
    // Saving from the menu does not set the mark; in the tests below, only saving on close,
    // printing from the tool bar and PDF export set it.
    EXPECT_FALSE(editeur.imprimeOuEnregistre());
}

TEST(EditeurTexte, OuvrirUnFichierNonRtfMontreLeMessageEtGardeLeTexte)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    editeur.texte()->setPlainText(QStringLiteral("Texte en cours"));
    const QString chemin = folder.path(QStringLiteral("courriers/faux.rtf"));
    ecrit(chemin, "ceci n'est pas du RTF");
    script.choisit(chemin);
    declenche(editeur, QStringLiteral("&Ouvrir"));

    // Call 0 is the open dialog and call 1 the error message; the text already in the editor is
    // kept.
    ASSERT_EQ(script.appels().size(), 2);
    EXPECT_EQ(script.appels().at(0).filtre, QStringLiteral("Fichiers .RTF|*.rtf"));
    EXPECT_EQ(script.appels().at(1).genre, DialoguesScript::Genre::Erreur);
    EXPECT_FALSE(script.appels().at(1).texte.isEmpty());
    EXPECT_EQ(editeur.texte()->toPlainText(), QStringLiteral("Texte en cours"));

    // Un fichier RTF tronqué n'est pas ouvert non plus.
    const QString tronque = folder.path(QStringLiteral("courriers/tronque.rtf"));
    // The unbalanced brace makes the file incomplete RTF, which has its own message in the error
    // call at index 3.
    ecrit(tronque, "{\\rtf1\\ansi Lettre coup");
    script.choisit(tronque);
    declenche(editeur, QStringLiteral("&Ouvrir"));
    ASSERT_EQ(script.appels().size(), 4);
    EXPECT_EQ(script.appels().at(3).texte,
              QStringLiteral("Ce document RTF est incomplet ou abîmé : il n'a pas été ouvert."));
    EXPECT_EQ(editeur.texte()->toPlainText(), QStringLiteral("Texte en cours"));

    // Un vrai fichier RTF remplace le texte, deux fois de suite.
    const QString bon = folder.path(QStringLiteral("courriers/bon.rtf"));
    for (const char* texte : {"{\\rtf1\\ansi Lettre lue}", "{\\rtf1\\ansi Autre lettre}"}) {
        ecrit(bon, texte);
        script.choisit(bon);
        // The tool bar's open button is used here; its dialog filter text differs from the menu's,
        // as call 4 shows.
        bouton(editeur, "Ouvrir")->click();
    }
    EXPECT_EQ(script.appels().at(4).filtre, QStringLiteral("Fichier RTF|*.rtf"));
    // The second load replaces the first entirely.
    EXPECT_EQ(editeur.texte()->toPlainText(), QStringLiteral("Autre lettre"));
    // Le chargement ne s'annule pas.
    editeur.texte()->undo();
    EXPECT_EQ(editeur.texte()->toPlainText(), QStringLiteral("Autre lettre"));
}

// La mise en page se fait à la réception du document : la lettre ouverte se montre depuis son
// début, coupée à la largeur de la zone, même quand la précédente était lue plus bas.
TEST(EditeurTexte, UneLongueLettreOuverteSeMontreDuDebutALaLargeurDeLaZone)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    // The window is shown at a fixed size so the text zone has a real viewport width to wrap to.
    editeur.resize(500, 400);
    editeur.show();
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
    // Sixty long justified paragraphs make the document taller than the zone, so the scroll bar
    // gets a range.
    for (int i = 0; i < 60; ++i)
        rtf += "\\pard\\qj Paragraphe " + QByteArray::number(i) +
               " assez long pour tenir sur plusieurs lignes dans la zone de texte du courrier.\\par";
    const QString chemin = folder.path(QStringLiteral("courriers/longue.rtf"));
    ecrit(chemin, rtf + "}");
    QTextEdit* zone = editeur.texte();
    QScrollBar* barre = zone->verticalScrollBar();
    ASSERT_TRUE(editeur.chargeFichier(chemin));
    // Processing pending events lets the layout and the scroll bar range update before the bar is
    // moved.
    QCoreApplication::processEvents();
    barre->setValue(barre->maximum());
    // The first load must really be scrolled down, otherwise the zero check after the reload
    // proves nothing.
    ASSERT_GT(barre->value(), 0);

    ASSERT_TRUE(editeur.chargeFichier(chemin));
    QCoreApplication::processEvents();
    EXPECT_EQ(barre->value(), 0);
    EXPECT_EQ(zone->textCursor().position(), 0);
    // The page width equals the viewport width, which is what makes the first paragraph wrap onto
    // several lines within the zone.
    EXPECT_EQ(zone->document()->pageSize().width(), zone->viewport()->width());
    const QTextLayout* premier = zone->document()->firstBlock().layout();
    ASSERT_GT(premier->lineCount(), 1);
    EXPECT_LE(premier->lineAt(0).naturalTextWidth(), zone->viewport()->width());
    EXPECT_GT(barre->maximum(), 0);
}

TEST(EditeurTexte, LaQuestionDeFermetureEstPoseeUneFois)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    editeur.show();
    script.repond(false);
    // Answered No, the editor hides after one question and nothing is marked.
    declenche(editeur, QStringLiteral("&Quitter"));
    EXPECT_FALSE(editeur.isVisible());
    ASSERT_EQ(nombre(script, DialoguesScript::Genre::Question), 1);
    EXPECT_EQ(script.appels().first().titre, QStringLiteral("Message"));
    EXPECT_EQ(script.appels().first().texte, QStringLiteral("Voulez-vous enregistrer ?"));
    EXPECT_FALSE(editeur.imprimeOuEnregistre());

    // Case de fermeture, réponse Oui : écrit sous le nom du dialogue, sans l'ouvrir.
    script.oublieAppels();
    // After the recorded calls are cleared, the folder and proposed name of the save dialog are
    // set. Answered Yes on closing, the letter is written straight to courriers/x.rtf, so the
    // question is the only call.
    editeur.setDialogueEnregistrement(folder.path(QStringLiteral("courriers")), QStringLiteral("x.rtf"));
    editeur.texte()->setPlainText(QStringLiteral("Lettre"));
    editeur.show();
    script.repond(true);
    editeur.close();
    EXPECT_EQ(script.appels().size(), 1);
    EXPECT_TRUE(editeur.imprimeOuEnregistre());
    EXPECT_EQ(relu(folder.path(QStringLiteral("courriers/x.rtf"))), QStringLiteral("Lettre"));
}

TEST(EditeurTexte, ImprimerDepuisLaBarreMarqueEtFerme)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    int impressions = 0;
    // Real printing is replaced by a callback that counts calls and reports success.
    editeur.setImpression([&impressions](QTextDocument&) {
        ++impressions;
        return true;
    });
    editeur.show();
    script.repond(false);
    // From the tool bar: one print, the mark set, and the editor closed after one question
    // answered No.
    bouton(editeur, "Imprimer")->click();
    EXPECT_EQ(impressions, 1);
    EXPECT_TRUE(editeur.imprimeOuEnregistre());
    EXPECT_FALSE(editeur.isVisible());
    EXPECT_EQ(nombre(script, DialoguesScript::Genre::Question), 1);

    // Le menu imprime sans fermer ni marquer.
    editeur.effaceMarque();
    editeur.show();
    // With the mark cleared by effaceMarque, the menu print is checked on its own.
    declenche(editeur, QStringLiteral("&Imprimer"));
    EXPECT_EQ(impressions, 2);
    EXPECT_TRUE(editeur.isVisible());
    EXPECT_FALSE(editeur.imprimeOuEnregistre());
}

// Le PDF est ce que l'impression donnerait ; il marque la lettre comme une impression.
TEST(EditeurTexte, EnregistrerEnPdfEcritLeTexteEtMarqueLaLettre)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    editeur.setDialogueEnregistrement(folder.path(QStringLiteral("courriers")),
                                      QStringLiteral("Café moulu DJ .rtf"));
    editeur.texte()->setPlainText(QStringLiteral("Madame, Monsieur,\nVeuillez me rembourser."));
    editeur.show();

    // Renoncer n'écrit rien ; un dossier absent le dit, sans marque.
    script.choisit(QString());
    bouton(editeur, "EnregistrerPdf")->click();
    const QString ailleurs = folder.path(QStringLiteral("absent/lettre.pdf"));
    script.choisit(ailleurs);
    bouton(editeur, "EnregistrerPdf")->click();
    // Calls 0 and 1 are the two PDF dialogs, and call 2 is the error naming the path whose folder
    // is missing.
    ASSERT_EQ(script.appels().size(), 3);
    EXPECT_EQ(script.appels().at(2).genre, DialoguesScript::Genre::Erreur);
    EXPECT_TRUE(script.appels().at(2).texte.contains(ailleurs));
    EXPECT_FALSE(editeur.imprimeOuEnregistre());

    const QString pdf = folder.path(QStringLiteral("courriers/Café moulu DJ .pdf"));
    script.choisit(pdf);
    bouton(editeur, "EnregistrerPdf")->click();
    ASSERT_EQ(script.appels().size(), 4);
    const DialoguesScript::Appel& appel = script.appels().at(3);
    EXPECT_EQ(appel.titre, QStringLiteral("Enregistrer en PDF"));
    EXPECT_EQ(appel.dossier, folder.path(QStringLiteral("courriers")));
    // The proposed PDF name is the proposed RTF name with its extension changed: 'Café moulu DJ
    // .rtf' becomes 'Café moulu DJ .pdf'.
    EXPECT_EQ(appel.nomPropose, QStringLiteral("Café moulu DJ .pdf"));
    EXPECT_EQ(appel.filtre, QStringLiteral("Fichier PDF|*.pdf"));
    EXPECT_EQ(appel.extension, QStringLiteral(".pdf"));
    EXPECT_TRUE(contenu(pdf).startsWith("%PDF"));
    // Avec le numéro de page que l'impression du texte ajoute en pied.
    EXPECT_EQ(lignesPdf(pdf), (QStringList{QStringLiteral("Madame, Monsieur,"),
                                           QStringLiteral("Veuillez me rembourser."), QStringLiteral("1")}));
    // Unlike the tool bar print, PDF export leaves the editor open.
    EXPECT_TRUE(editeur.imprimeOuEnregistre());
    EXPECT_TRUE(editeur.isVisible());
}

TEST(EditeurTexte, EnveloppeSansQuestionNiActionDeMenu)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm17 enveloppe;
    EXPECT_EQ(enveloppe.windowTitle(), QStringLiteral("Editeur d'enveloppe"));
    int demandes = 0;
    // Counts each impressionEnveloppeDemandee signal from the envelope.
    QObject::connect(&enveloppe, &EditeurTexte::impressionEnveloppeDemandee, [&demandes] { ++demandes; });
    // Le bouton d'impression imprime l'état de l'enveloppe, ici dans un PDF.
    const QString pdf = folder.path(QStringLiteral("enveloppe.pdf"));
    // A high-resolution QPrinter writing PDF into a file is handed to the envelope, so what it
    // prints can be read back with lignesPdf.
    QPrinter sortie(QPrinter::HighResolution);
    sortie.setOutputFormat(QPrinter::PdfFormat);
    sortie.setOutputFileName(pdf);
    enveloppe.setImprimanteEtat(&sortie);
    enveloppe.texte()->setPlainText(QStringLiteral("Adresse"));
    enveloppe.show();
    declenche(enveloppe, QStringLiteral("&Quitter"));
    declenche(enveloppe, QStringLiteral("&Imprimer"));
    // On the envelope, the menu's Quitter and Imprimer do nothing: it stays visible and no PDF is
    // written.
    EXPECT_TRUE(enveloppe.isVisible());
    EXPECT_FALSE(QFile::exists(pdf));
    bouton(enveloppe, "Imprimer")->click();
    // The tool bar button emits the signal once and prints the envelope text on the given printer.
    EXPECT_EQ(demandes, 1);
    EXPECT_EQ(lignesPdf(pdf), QStringList{QStringLiteral("Adresse")});
    enveloppe.close();
    EXPECT_FALSE(enveloppe.isVisible());
    // Closing the envelope asks nothing and sets no mark.
    EXPECT_TRUE(script.appels().isEmpty());
    EXPECT_FALSE(enveloppe.imprimeOuEnregistre());
}

TEST(EditeurTexte, GrasMajusculesEtJustifier)
{
    DialoguesScript script;
    TForm5 editeur;
    editeur.show();
    QTextEdit* zone = editeur.texte();
    zone->setPlainText(QStringLiteral("Été bleu\nsecond"));
    QTextCursor curseur(zone->document());
    curseur.setPosition(0);
    // Positions 0 to 8 select the whole first line, 'Été bleu'.
    curseur.setPosition(8, QTextCursor::KeepAnchor);
    zone->setTextCursor(curseur);

    bouton(editeur, "Gras")->click();
    EXPECT_EQ(zone->textCursor().charFormat().fontWeight(), QFont::Bold);
    // The status label Panneau0 shows the hint of the button just used, the same text as its
    // tooltip.
    EXPECT_EQ(editeur.findChild<QLabel*>(QStringLiteral("Panneau0"))->text(), QStringLiteral("Gras"));
    EXPECT_EQ(bouton(editeur, "Gras")->toolTip(), QStringLiteral("Gras"));

    QToolButton* upper = bouton(editeur, "Upper");
    EXPECT_EQ(upper->toolTip(), QStringLiteral("Mise en majuscules"));
    upper->click();
    // The first press upper-cases the selection, accented letters included.
    EXPECT_EQ(zone->document()->firstBlock().text(), QStringLiteral("ÉTÉ BLEU"));
    upper->click();
    // Relâché : seules les lettres A à Z redeviennent minuscules.
    EXPECT_EQ(zone->document()->firstBlock().text(), QStringLiteral("ÉtÉ bleu"));

    QTextCursor vide(zone->document());
    // The cursor sits inside the first line with no selection, yet justification reaches every
    // block.
    vide.setPosition(3);
    zone->setTextCursor(vide);
    bouton(editeur, "SpeedButton3")->click();
    for (QTextBlock bloc = zone->document()->begin(); bloc.isValid(); bloc = bloc.next())
        EXPECT_TRUE(bloc.blockFormat().alignment() & Qt::AlignJustify);
    EXPECT_FALSE(zone->textCursor().hasSelection());
    // After justifying, the cursor is left at the start of the document without a selection.
    EXPECT_EQ(zone->textCursor().position(), 0);
}

TEST(EditeurTexte, EchecDEcritureMontreLeMessageEtLaFermetureOuvreLeDialogue)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    editeur.texte()->setPlainText(QStringLiteral("Lettre"));
    const QString impossible = folder.path(QStringLiteral("absent/sous/lettre.rtf"));
    script.choisit(impossible);
    declenche(editeur, QStringLiteral("&Enregistrer sous"));
    // Call 0 is the save dialog and call 1 the error for the missing folder.
    ASSERT_EQ(script.appels().size(), 2);
    EXPECT_EQ(script.appels().at(1).genre, DialoguesScript::Genre::Erreur);
    EXPECT_FALSE(script.appels().at(1).texte.isEmpty());

    // À la fermeture, l'écriture sous ce nom échoue : le dialogue s'ouvre.
    script.oublieAppels();
    editeur.show();
    script.repond(true);
    const QString chemin = folder.path(QStringLiteral("courriers/y.rtf"));
    script.choisit(chemin);
    editeur.close();
    // The failed write on closing shows no error of its own. Call 0 is the question and call 1 the
    // save dialog, whose chosen path is then written and marks the letter.
    ASSERT_EQ(script.appels().size(), 2);
    EXPECT_EQ(script.appels().at(1).genre, DialoguesScript::Genre::Enregistrer);
    EXPECT_EQ(relu(chemin), QStringLiteral("Lettre"));
    EXPECT_TRUE(editeur.imprimeOuEnregistre());
}

TEST(EditeurTexte, CouleurPucesEtTailleRefusee)
{
    DialoguesScript script;
    TForm5 editeur;
    editeur.show();
    QTextEdit* zone = editeur.texte();
    zone->setPlainText(QStringLiteral("un\ndeux"));
    zone->selectAll();

    auto* couleur = editeur.findChild<QComboBox*>(QStringLiteral("Couleur"));
    EXPECT_EQ(couleur->currentText(), QStringLiteral("Noir"));
    couleur->setCurrentText(QStringLiteral("Rouge"));
    // setCurrentText does not emit activated, which only follows user choices, so the signal is
    // emitted by hand; the font list below is handled the same way.
    emit couleur->activated(couleur->currentIndex());
    EXPECT_EQ(zone->textCursor().charFormat().foreground().color(), QColor(255, 0, 0));

    QToolButton* puces = bouton(editeur, "BulletsButton");
    EXPECT_EQ(puces->toolTip(), QStringLiteral("Afficher des ronds"));
    puces->click();
    // As with Gras, the status label shows the button's hint.
    EXPECT_EQ(editeur.findChild<QLabel*>(QStringLiteral("Panneau0"))->text(),
              QStringLiteral("Afficher des ronds"));
    // Both lines of the selection become list items, and a second click takes both out again.
    EXPECT_NE(zone->document()->firstBlock().textList(), nullptr);
    EXPECT_NE(zone->document()->lastBlock().textList(), nullptr);
    puces->click();
    EXPECT_EQ(zone->document()->firstBlock().textList(), nullptr);
    EXPECT_EQ(zone->document()->lastBlock().textList(), nullptr);

    auto* taille = editeur.findChild<QLineEdit*>(QStringLiteral("FontSize"));
    EXPECT_EQ(taille->text(), QStringLiteral("12"));
    // setText emits textChanged but not textEdited, and the size still reaches the selection, so
    // the box reacts to any change of its text.
    taille->setText(QStringLiteral("18"));
    EXPECT_EQ(zone->textCursor().charFormat().fontPointSize(), 18.0);
    taille->setText(QStringLiteral("1,5"));
    // 1,5 is refused with one error dialog, and the selection keeps 18 points.
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels().first().genre, DialoguesScript::Genre::Erreur);
    EXPECT_EQ(zone->textCursor().charFormat().fontPointSize(), 18.0);
}

TEST(EditeurTexte, PoliceMontreeALOuvertureEtPoliceChoisie)
{
    TForm17 enveloppe;
    enveloppe.show();
    auto* nom = enveloppe.findChild<QComboBox*>(QStringLiteral("Fontname"));
    auto* taille = enveloppe.findChild<QLineEdit*>(QStringLiteral("FontSize"));
    // Sans valeurs enregistrées : "12" et "Arial", même si Arial n'est pas installée.
    EXPECT_EQ(taille->text(), QStringLiteral("12"));
    EXPECT_EQ(nom->currentText(), QStringLiteral("Arial"));
    enveloppe.hide();

    TForm5 courrier;
    // Set before show, the initial size and font are what the boxes display once the window opens.
    courrier.setPoliceInitiale(QStringLiteral("9"), QStringLiteral("Liberation Serif"));
    courrier.show();
    EXPECT_EQ(courrier.findChild<QLineEdit*>(QStringLiteral("FontSize"))->text(), QStringLiteral("9"));
    auto* liste = courrier.findChild<QComboBox*>(QStringLiteral("Fontname"));
    EXPECT_EQ(liste->currentText(), QStringLiteral("Liberation Serif"));
    QStringList noms;
    for (int i = 0; i < liste->count(); ++i)
        noms << liste->itemText(i);
    QStringList triee = noms;
    triee.sort();
    // The font list must already be in sorted order.
    EXPECT_EQ(noms, triee);
    EXPECT_TRUE(noms.contains(QStringLiteral("Liberation Sans")));

    // Avec une sélection, la police va à la sélection seule ; sans, elle devient celle du texte.
    QTextEdit* zone = courrier.texte();
    zone->setPlainText(QStringLiteral("Madame, Monsieur"));
    QTextCursor mot(zone->document());
    // NextWord with KeepAnchor selects from the start over the first word.
    mot.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    zone->setTextCursor(mot);
    liste->setCurrentIndex(liste->findText(QStringLiteral("Liberation Sans")));
    emit liste->activated(liste->currentIndex());
    EXPECT_EQ(zone->textCursor().charFormat().fontFamilies().toStringList(),
              QStringList(QStringLiteral("Liberation Sans")));
    EXPECT_NE(zone->document()->defaultFont().family(), QStringLiteral("Liberation Sans"));

    // Moving to the end clears the selection, so the next choice changes the document default
    // font.
    zone->moveCursor(QTextCursor::End);
    liste->setCurrentIndex(liste->findText(QStringLiteral("Liberation Mono")));
    emit liste->activated(liste->currentIndex());
    EXPECT_EQ(zone->document()->defaultFont().family(), QStringLiteral("Liberation Mono"));
    courrier.hide();
}

TEST(EditeurTexte, LaMarqueNeSuitQuUnEnregistrementReussi)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    editeur.texte()->setPlainText(QStringLiteral("Lettre"));
    // Dossier absent : l'écriture sans dialogue échoue, puis le dialogue est abandonné.
    editeur.setDialogueEnregistrement(folder.path(QStringLiteral("absent")), QStringLiteral("lettre.rtf"));
    editeur.show();
    script.repond(true);
    script.choisit(QString());
    editeur.close();
    EXPECT_FALSE(editeur.isVisible());
    EXPECT_EQ(nombre(script, DialoguesScript::Genre::Enregistrer), 1);
    EXPECT_FALSE(editeur.imprimeOuEnregistre());

    // Le nom choisi au dialogue ne s'écrit pas non plus : message en français, pas de marque.
    script.oublieAppels();
    editeur.show();
    script.repond(true);
    const QString impossible = folder.path(QStringLiteral("absent/sous/lettre.rtf"));
    script.choisit(impossible);
    editeur.close();
    ASSERT_EQ(script.appels().size(), 3);
    EXPECT_EQ(script.appels().at(2).genre, DialoguesScript::Genre::Erreur);
    EXPECT_EQ(script.appels().at(2).texte, QStringLiteral("Impossible d'enregistrer le fichier « ") +
                                               impossible + QStringLiteral(" » : son dossier n'existe pas."));
    EXPECT_FALSE(editeur.imprimeOuEnregistre());

    // Une impression qui échoue ne marque pas non plus.
    editeur.setImpression([](QTextDocument&) { return false; });
    editeur.show();
    script.repond(false);
    bouton(editeur, "Imprimer")->click();
    EXPECT_FALSE(editeur.isVisible());
    EXPECT_FALSE(editeur.imprimeOuEnregistre());
}

TEST(EditeurTexte, LeNomProposeSEnregistreDansLeDossierDesCourriers)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    editeur.texte()->setPlainText(QStringLiteral("Lettre proposée"));
    const QString dossier = folder.path(QStringLiteral("courriers/"));
    editeur.setDialogueEnregistrement(dossier, QStringLiteral("Café moulu DJ .rtf"));

    // Le dialogue s'ouvre dans le dossier, sur le nom seul.
    script.choisit(QString());
    declenche(editeur, QStringLiteral("&Enregistrer sous"));
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels().first().dossier, dossier);
    EXPECT_EQ(script.appels().first().nomPropose, QStringLiteral("Café moulu DJ .rtf"));

    // À la fermeture, la lettre s'écrit sous ce nom dans ce dossier, quel que soit le dossier courant.
    QDir::setCurrent(QDir::tempPath());
    editeur.show();
    script.repond(true);
    editeur.close();
    EXPECT_EQ(relu(folder.path(QStringLiteral("courriers/Café moulu DJ .rtf"))),
              QStringLiteral("Lettre proposée"));
    EXPECT_TRUE(editeur.imprimeOuEnregistre());
}

TEST(EditeurTexte, FermetureDUnEditeurJamaisMontre)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    editeur.texte()->setPlainText(QStringLiteral("Imprimée directement"));
    editeur.setDialogueEnregistrement(folder.path(QStringLiteral("courriers/")),
                                      QStringLiteral("direct.rtf"));
    script.repond(true);
    // Called directly on an editor that was never shown, Quitter1Click asks one question. Answered
    // Yes, it writes the letter under the proposed name in courriers and sets the mark.
    editeur.Quitter1Click();
    EXPECT_EQ(nombre(script, DialoguesScript::Genre::Question), 1);
    EXPECT_TRUE(editeur.imprimeOuEnregistre());
    EXPECT_EQ(relu(folder.path(QStringLiteral("courriers/direct.rtf"))),
              QStringLiteral("Imprimée directement"));
    EXPECT_FALSE(editeur.isVisible());
}

TEST(EditeurTexte, CtrlAAnnuleAuLieuDeToutSelectionner)
{
    DialoguesScript script;
    TForm5 editeur;
    editeur.show();
    // The editor is made the active window and the zone given focus before keys are sent, since
    // shortcuts are matched against the active window.
    QApplication::setActiveWindow(&editeur);
    QTextEdit* zone = editeur.texte();
    zone->setFocus();
    QTest::keyClicks(zone, QStringLiteral("Bonjour"));
    ASSERT_EQ(zone->toPlainText(), QStringLiteral("Bonjour"));
    // Ctrl+A undoes the typing, leaving an empty zone with no selection.
    QTest::keyClick(zone, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(zone->textCursor().hasSelection());
    EXPECT_EQ(zone->toPlainText(), QString());
    // Ctrl+S sélectionne tout, comme le dit le menu.
    zone->setPlainText(QStringLiteral("Madame"));
    QTest::keyClick(zone, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(zone->textCursor().selectedText(), QStringLiteral("Madame"));
}

TEST(EditeurTexte, LesBoitesDePoliceMontrentLaPoliceDuTexteAuCurseur)
{
    DialoguesScript script;
    TForm5 editeur;
    editeur.setPoliceInitiale(QStringLiteral("14"), QStringLiteral("Liberation Serif"));
    editeur.show();
    QApplication::setActiveWindow(&editeur);
    QTextEdit* zone = editeur.texte();
    auto* nom = editeur.findChild<QComboBox*>(QStringLiteral("Fontname"));
    auto* taille = editeur.findChild<QLineEdit*>(QStringLiteral("FontSize"));
    auto* fleches = editeur.findChild<QSpinBox*>(QStringLiteral("UpDown1"));
    EXPECT_EQ(taille->text(), QStringLiteral("14"));
    // The UpDown1 spin box shows the same size as the size box.
    EXPECT_EQ(fleches->value(), 14);

    // Le texte tapé dans l'éditeur vide est écrit dans la police que montrent les boîtes.
    zone->setFocus();
    QTest::keyClicks(zone, QStringLiteral("Bonjour"));
    QTextDocument relu;
    // Writing to RTF and reading it back shows that the typed text really carries the initial font
    // and size, not only the boxes.
    Courriers::LitRtf(Courriers::EcritRtf(*zone->document()), relu);
    QTextCursor lu(&relu);
    lu.setPosition(2);
    EXPECT_EQ(lu.charFormat().fontFamilies().toStringList(), QStringList(QStringLiteral("Liberation Serif")));
    EXPECT_EQ(lu.charFormat().fontPointSize(), 14);

    // Sur un texte d'une autre police, les boîtes la montrent, sans rien changer au texte.
    QTextCursor fin(zone->document());
    fin.movePosition(QTextCursor::End);
    QTextCharFormat petit;
    petit.setFontFamilies({QStringLiteral("Liberation Mono")});
    petit.setFontPointSize(9);
    // ' petit' is inserted in Liberation Mono 9 at the end; the only change made next is moving
    // the cursor there.
    fin.insertText(QStringLiteral(" petit"), petit);
    zone->setTextCursor(fin);
    EXPECT_EQ(taille->text(), QStringLiteral("9"));
    EXPECT_EQ(fleches->value(), 9);
    EXPECT_EQ(nom->currentText(), QStringLiteral("Liberation Mono"));
    QTextCursor debut(zone->document());
    debut.setPosition(2);
    zone->setTextCursor(debut);
    EXPECT_EQ(taille->text(), QStringLiteral("14"));
    EXPECT_EQ(nom->currentText(), QStringLiteral("Liberation Serif"));
    // characterCount includes the final paragraph separator, so count − 2 sits before the last
    // letter. charFormat then reads the letter before it, still 9 points, which shows the boxes
    // changed nothing.
    fin.setPosition(zone->document()->characterCount() - 2);
    EXPECT_EQ(fin.charFormat().fontPointSize(), 9);

    // Une taille tapée fait suivre les flèches.
    taille->setText(QStringLiteral("18"));
    // Typing a size in the box moves the arrows and sets the size at the cursor, with no dialog.
    EXPECT_EQ(fleches->value(), 18);
    EXPECT_EQ(zone->textCursor().charFormat().fontPointSize(), 18);
    EXPECT_TRUE(script.appels().isEmpty());
}

// Texte visible et textes cachés d'un document.
std::pair<QString, QStringList> visibleEtCache(const QTextDocument& document)
{
    std::pair<QString, QStringList> resultat;
    // Walks every fragment of every block. A fragment whose format carries hidden text adds that
    // text to the list; any other fragment adds its text to the visible string.
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QString cache = Courriers::TexteCache(it.fragment().charFormat());
            if (cache.isEmpty())
                resultat.first += it.fragment().text();
            else
                resultat.second << cache;
        }
    }
    return resultat;
}

TEST(EditeurTexte, LeTexteCacheResteCacheEtSeReecrit)
{
    TestAppFolder folder;
    DialoguesScript script;
    TForm5 editeur;
    editeur.show();
    QApplication::setActiveWindow(&editeur);
    const QString chemin = folder.path(QStringLiteral("courriers/cache.rtf"));
    // The \v group is hidden RTF text, placed between 'Madame' and the comma.
    ecrit(chemin, "{\\rtf1\\ansi Madame{\\v  note \\u-10179?\\u-8704?}, bonjour\\par}");
    script.choisit(chemin);
    declenche(editeur, QStringLiteral("&Ouvrir"));
    QTextEdit* zone = editeur.texte();
    ASSERT_EQ(visibleEtCache(*zone->document()),
              std::pair(QStringLiteral("Madame, bonjour"), QStringList(QStringLiteral(" note 😀"))));

    // Sans largeur dans la zone : la virgule suit "Madame" comme si rien n'était entre eux.
    const QTextLine ligne = zone->document()->firstBlock().layout()->lineAt(0);
    // Position 6 is after 'Madame' and position 7 after the hidden item, so the hidden text takes
    // a single document position.
    EXPECT_DOUBLE_EQ(ligne.cursorToX(6), ligne.cursorToX(7));

    // "Maj" sur tout le paragraphe change le texte visible, pas le caché.
    zone->selectAll();
    bouton(editeur, "Upper")->click();
    EXPECT_EQ(visibleEtCache(*zone->document()),
              std::pair(QStringLiteral("MADAME, BONJOUR"), QStringList(QStringLiteral(" note 😀"))));

    // Ce qu'on tape juste après n'est pas caché.
    QTextCursor apres(zone->document());
    // Position 7 is just after the hidden item; the X typed there joins the visible text before
    // the comma.
    apres.setPosition(7);
    zone->setTextCursor(apres);
    zone->setFocus();
    QTest::keyClicks(zone, QStringLiteral("X"));
    EXPECT_EQ(visibleEtCache(*zone->document()),
              std::pair(QStringLiteral("MADAMEX, BONJOUR"), QStringList(QStringLiteral(" note 😀"))));

    // Copié puis collé, il reste caché.
    zone->selectAll();
    declenche(editeur, QStringLiteral("&Copier"));
    // The clipboard's plain text leaves the hidden text out.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("MADAMEX, BONJOUR"));
    zone->moveCursor(QTextCursor::End);
    declenche(editeur, QStringLiteral("Coller"));
    EXPECT_EQ(visibleEtCache(*zone->document()),
              std::pair(QStringLiteral("MADAMEX, BONJOURMADAMEX, BONJOUR"),
                        QStringList({QStringLiteral(" note 😀"), QStringLiteral(" note 😀")})));
    // Undo removes the pasted copy, so the file saved below holds one hidden item.
    zone->undo();

    script.choisit(chemin);
    declenche(editeur, QStringLiteral("&Enregistrer sous"));
    QTextDocument relu;
    Courriers::LitRtf(contenu(chemin), relu);
    // Saved over the same file and read back, the hidden text is still hidden and unchanged.
    EXPECT_EQ(visibleEtCache(relu),
              std::pair(QStringLiteral("MADAMEX, BONJOUR"), QStringList(QStringLiteral(" note 😀"))));
}

} // namespace
