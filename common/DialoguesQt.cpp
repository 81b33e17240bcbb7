/*
 * Shows the program's dialogs with Qt widgets. Message boxes carry their own French-labelled
 * buttons in place of Qt's standard buttons. The file choosers convert the program's filter syntax
 * with filtreQt() and return a single path. Each box and file dialog runs modally and is parented
 * to the active window when there is one.
 */
#include "DialoguesQt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// This can be null when no window of the application is active, and the dialog then opens as a
// top-level window.
QWidget* fenetreParente()
{
    return QApplication::activeWindow();
}

void boiteOk(QMessageBox::Icon icone, const QString& titre, const QString& texte)
{
    QMessageBox boite(icone, titre, texte, QMessageBox::NoButton, fenetreParente());
    QPushButton* ok = boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    boite.setDefaultButton(ok);
    // The single OK button is both the default and the escape button, so Enter, Escape and closing
    // the box all just dismiss it.
    boite.setEscapeButton(ok);
    boite.exec();
}

QString titreProgramme()
{
    return QGuiApplication::applicationDisplayName();
}

QString premierChoisi(QFileDialog& dialogue)
{
    // Cancel or closing the dialog gives an empty path, which callers read as the user giving up.
    if (dialogue.exec() != QDialog::Accepted)
        return {};
    const QStringList choisis = dialogue.selectedFiles();
    return choisis.isEmpty() ? QString() : choisis.first();
}

} // namespace

void DialoguesQt::information(const QString& titre, const QString& texte)
{
    boiteOk(QMessageBox::NoIcon, titre, texte);
}

void DialoguesQt::messageSimple(const QString& texte)
{
    boiteOk(QMessageBox::NoIcon, titreProgramme(), texte);
}

void DialoguesQt::erreur(const QString& texte)
{
    boiteOk(QMessageBox::Critical, titreProgramme(), texte);
}

bool DialoguesQt::question(const QString& titre, const QString& texte)
{
    QMessageBox boite(QMessageBox::Question, titre, texte, QMessageBox::NoButton, fenetreParente());
    QPushButton* oui = boite.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* non = boite.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    boite.setDefaultButton(oui);
    // Escape or closing the box counts as Non; only a click on Oui returns true.
    boite.setEscapeButton(non);
    boite.exec();
    return boite.clickedButton() == oui;
}

QString DialoguesQt::fichierAOuvrir(const QString& titre, const QString& dossier, const QString& filtre)
{
    QFileDialog dialogue(fenetreParente(), titre, dossier, filtreQt(filtre));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    return premierChoisi(dialogue);
}

QString DialoguesQt::fichierAEnregistrer(const QString& titre, const QString& dossier,
                                         const QString& nomPropose, const QString& filtre,
                                         const QString& extension)
{
    QFileDialog dialogue(fenetreParente(), titre, dossier, filtreQt(filtre));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // Un nom existant est remplacé sans question, comme le veut le programme.
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt takes the suffix without a dot, so ".rtf" and "rtf" both become "rtf".
    QString suffixe = extension;
    if (suffixe.startsWith(QLatin1Char('.')))
        suffixe.remove(0, 1);
    dialogue.setDefaultSuffix(suffixe);
    // Separators are converted to "/" so that a Windows path such as "C:\dossier\nom.rtf" is taken
    // as one path.
    if (!nomPropose.isEmpty())
        dialogue.selectFile(QDir::fromNativeSeparators(nomPropose));
    return premierChoisi(dialogue);
}

QString DialoguesQt::dossierAChoisir(const QString& titre, const QString& dossier)
{
    return QFileDialog::getExistingDirectory(fenetreParente(), titre, dossier, QFileDialog::ShowDirsOnly);
}
