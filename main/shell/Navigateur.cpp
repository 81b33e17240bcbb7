/*
 * Gives each push button under a navigator widget the style's standard icon matching the end of
 * its object name, clears its typed text and copies its tooltip into its accessible name, so
 * assistive tools still get a label.
 */
#include "main/shell/Navigateur.h"

#include <QPushButton>
#include <QStyle>

void habilleNavigateur(QWidget* navigateur)
{
    // Les icônes du style existent sans thème d'icônes installé ; « Modifier » garde le
    // triangle montant des navigateurs classiques.
    const std::pair<const char*, QStyle::StandardPixmap> icones[] = {
        {"Premier", QStyle::SP_MediaSkipBackward}, {"Precedent", QStyle::SP_ArrowLeft},
        {"Suivant", QStyle::SP_ArrowRight},        {"Dernier", QStyle::SP_MediaSkipForward},
        {"Supprimer", QStyle::SP_TrashIcon},       {"Modifier", QStyle::SP_ArrowUp},
        {"Valider", QStyle::SP_DialogApplyButton}, {"Annuler", QStyle::SP_DialogCancelButton},
        {"Actualiser", QStyle::SP_BrowserReload},
    };
    // findChildren searches recursively by default, so buttons nested inside sub-widgets or
    // layouts are dressed too.
    for (QPushButton* bouton : navigateur->findChildren<QPushButton*>()) {
        for (const auto& [fin, icone] : icones) {
            if (!bouton->objectName().endsWith(QLatin1String(fin)))
                continue;
            bouton->setIcon(bouton->style()->standardIcon(icone, nullptr, bouton));
            bouton->setText(QString());
            bouton->setAccessibleName(bouton->toolTip());
        }
    }
}
