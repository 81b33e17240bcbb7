/*
 * Dresses a table navigator's buttons with cached style icons and connects each button to an
 * action on whatever Table the DataSource holds when it is clicked. The constructor runs habille
 * and then lie. The object is a QObject child of the navigator widget, so its connections live as
 * long as that widget. Each action runs inside gardeAvecMessage.
 */
#include "main/shell/NavigateurLie.h"

#include "common/Dialogues.h"
#include "main/shell/DataSource.h"
#include "main/shell/GardeAvecMessage.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <functional>

namespace {

// Le style lit et décode les fichiers d'une icône à chaque demande : chaque icône n'est lue
// qu'une fois, et partagée par les boutons de tous les navigateurs.
QIcon iconeDuStyle(QStyle* style, QStyle::StandardPixmap icone)
{
    // The cache belongs to one style. QPointer turns null when that style is destroyed, so a
    // recreated style never reuses the old style's icons.
    static QPointer<QStyle> styleLu;
    static QHash<int, QIcon> icones;
    if (styleLu != style) {
        styleLu = style;
        icones.clear();
    }
    // The cache is keyed by the StandardPixmap value. The first request for SP_ArrowLeft asks the
    // style once, and later requests return the stored QIcon.
    auto it = icones.find(icone);
    if (it == icones.end())
        it = icones.insert(icone, style->standardIcon(icone));
    return *it;
}

} // namespace

NavigateurLie::NavigateurLie(QWidget* navigateur, DataSource& source)
    : QObject(navigateur)
    , m_source(source)
{
    habille(navigateur);
    lie(navigateur);
}

void NavigateurLie::habille(QWidget* navigateur)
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
    for (QPushButton* bouton : navigateur->findChildren<QPushButton*>()) {
        for (const auto& [fin, icone] : icones) {
            if (!bouton->objectName().endsWith(QLatin1String(fin)))
                continue;
            bouton->setIcon(iconeDuStyle(bouton->style(), icone));
            bouton->setText(QString());
            bouton->setAccessibleName(bouton->toolTip());
        }
    }
}

void NavigateurLie::lie(QWidget* navigateur)
{
    const std::pair<const char*, std::function<void(Table&)>> actions[] = {
        {"Premier", [](Table& t) { t.first(); }},
        {"Precedent", [](Table& t) { t.prior(); }},
        {"Suivant", [](Table& t) { t.next(); }},
        {"Dernier", [](Table& t) { t.last(); }},
        {"Inserer", [](Table& t) { t.append(); }},
        {"Supprimer",
         [](Table& t) {
             // Nothing is asked on an empty table. The record is removed only after a yes to the
             // confirmation.
             if (!t.isEmpty() && dialogues().question(QStringLiteral("Confirmation"),
                                                      QStringLiteral("Supprimer l'enregistrement ?")))
                 t.remove();
         }},
        {"Modifier", [](Table& t) { t.edit(); }},
        {"Valider",
         [](Table& t) {
             if (t.state() == Table::State::Edit || t.state() == Table::State::Insert)
                 t.post();
         }},
        {"Annuler", [](Table& t) { t.cancel(); }},
        {"Actualiser",
         [](Table& t) {
             // Relecture du fichier en gardant la position.
             if (t.state() == Table::State::Edit || t.state() == Table::State::Insert)
                 t.post();
             // The record number is read before close so that the same row can be selected after
             // reopening. It is reapplied only if it is still in range: row 7 of a table that now
             // holds 5 rows is not restored.
             const int ligne = t.recNo();
             t.close();
             t.open();
             if (ligne >= 0 && ligne < t.recordCount())
                 t.moveTo(ligne);
         }},
    };
    for (QPushButton* bouton : navigateur->findChildren<QPushButton*>()) {
        for (const auto& [fin, action] : actions) {
            if (!bouton->objectName().endsWith(QLatin1String(fin)))
                continue;
            // action is copied into the lambda because the actions array is local to lie and is
            // gone once lie returns.
            connect(bouton, &QPushButton::clicked, this, [this, action = action] {
                // The data set is read at each click, so the page can switch the bound table
                // without reconnecting. A null or closed table ignores the click.
                Table* t = m_source.dataSet();
                if (t && t->isOpen())
                    gardeAvecMessage([&] { action(*t); });
            });
        }
    }
}
