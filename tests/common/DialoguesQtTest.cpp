/*
 * Drives DialoguesQt's real Qt dialogs from inside their modal loops. pendantLeDialogue must be
 * called before the blocking call. It queues a zero-delay timer that fires once the dialog's event
 * loop runs, finds the active modal widget and hands it to a test action. The action inspects the
 * dialog, then closes it by clicking a button, accepting or rejecting.
 */
#include "common/DialoguesQt.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Agit sur le dialogue modal dès qu'il est montré, depuis sa propre boucle d'événements.
void pendantLeDialogue(std::function<void(QDialog*)> action)
{
    // The single shot runs at the next event processing, which happens inside the modal dialog's
    // own loop, since the caller is blocked there.
    QTimer::singleShot(0, qApp, [action] {
        auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With no modal dialog, the failure is recorded and every visible dialog is rejected, so
        // the blocked call returns instead of hanging the test.
        if (!dialogue) {
            ADD_FAILURE() << "aucun dialogue modal";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
            return;
        }
        action(dialogue);
    });
}

QStringList textesDesBoutons(QMessageBox* boite)
{
    QStringList textes;
    for (QAbstractButton* b : boite->buttons())
        textes << b->text();
    // Sorted, so the comparison does not depend on the platform's button order.
    textes.sort();
    return textes;
}

void clique(QMessageBox* boite, const QString& texte)
{
    for (QAbstractButton* b : boite->buttons())
        if (b->text() == texte) {
            b->click();
            return;
        }
    // No button has that text: the test fails and the box is rejected so it still closes.
    ADD_FAILURE() << "pas de bouton " << texte.toStdString();
    boite->reject();
}

} // namespace

TEST(DialoguesQt, QuestionOuiNon)
{
    DialoguesQt d;
    // Both answers are tried. The locals are declared afresh on each pass and captured by
    // reference; they are filled while the dialog is open and checked after question returns.
    for (const bool oui : {true, false}) {
        QString titre, texte;
        QStringList boutons;
        pendantLeDialogue([&](QDialog* dialogue) {
            auto* boite = qobject_cast<QMessageBox*>(dialogue);
            ASSERT_NE(boite, nullptr);
            titre = boite->windowTitle();
            texte = boite->text();
            boutons = textesDesBoutons(boite);
            clique(boite, oui ? QStringLiteral("Oui") : QStringLiteral("Non"));
        });
        // question must return true for Oui and false for Non.
        EXPECT_EQ(
            d.question(QStringLiteral("Fermeture de Kalvo"), QStringLiteral("Voulez-vous sauvegarder ?")),
            oui);
        EXPECT_EQ(titre, QStringLiteral("Fermeture de Kalvo"));
        EXPECT_EQ(texte, QStringLiteral("Voulez-vous sauvegarder ?"));
        EXPECT_EQ(boutons, QStringList({QStringLiteral("Non"), QStringLiteral("Oui")}));
    }
}

TEST(DialoguesQt, MessageAvecTitreEtBoutonOK)
{
    DialoguesQt d;
    QString titre, texte;
    QStringList boutons;
    pendantLeDialogue([&](QDialog* dialogue) {
        auto* boite = qobject_cast<QMessageBox*>(dialogue);
        ASSERT_NE(boite, nullptr);
        titre = boite->windowTitle();
        texte = boite->text();
        boutons = textesDesBoutons(boite);
        clique(boite, QStringLiteral("OK"));
    });
    const QString deja = QString::fromUtf8("L'application Kalvo est déjà lancée. ");
    d.information(QStringLiteral("Attention !"), deja);
    EXPECT_EQ(titre, QStringLiteral("Attention !"));
    EXPECT_EQ(texte, deja);
    // information shows a single OK button.
    EXPECT_EQ(boutons, QStringList{QStringLiteral("OK")});
}

TEST(DialoguesQt, EnregistrementProposeLeNomEtAjouteLExtension)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    DialoguesQt d;
    QStringList filtres;
    pendantLeDialogue([&](QDialog* dialogue) {
        auto* fichiers = qobject_cast<QFileDialog*>(dialogue);
        ASSERT_NE(fichiers, nullptr);
        filtres = fichiers->nameFilters();
        dialogue->accept();
    });
    // Accepting with the proposed name lettre returns that name in the given folder with .rtf
    // added, and the program's pipe filter reaches the dialog in Qt form.
    EXPECT_EQ(d.fichierAEnregistrer(QStringLiteral("Enregistrer sous"), dossier.path(),
                                    QStringLiteral("lettre"), QStringLiteral("Fichier RTF|*.rtf"),
                                    QStringLiteral(".rtf")),
              dossier.filePath(QStringLiteral("lettre.rtf")));
    EXPECT_EQ(filtres, QStringList{QStringLiteral("Fichier RTF (*.rtf)")});

    // Rejecting the open dialog yields an empty string.
    pendantLeDialogue([](QDialog* dialogue) { dialogue->reject(); });
    EXPECT_EQ(d.fichierAOuvrir(QStringLiteral("Ouvrir"), dossier.path(), QStringLiteral("Fichier RTF|*.rtf")),
              QString());
}
