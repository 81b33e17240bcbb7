/*
 * Shows a dialog with two lists: the dated copies and a checkable list of the maintained tables.
 * Each copy row keeps its raw folder name in Qt::UserRole, and each table row keeps its enum value
 * as an int. Changing the current copy or ticking a table both call majBouton, so Restaurer is
 * enabled only while a copy is current and at least one table is checked. After accept, the caller
 * reads copieChoisie and tablesChoisies.
 */
#include "main/shell/ChoixAncienneSauvegarde.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Archives has no return of its own and falls through to the final return. Any value not listed in
// the switch is therefore also labelled "archives".
QString libelleTable(Sauvegardes::MaintenanceTables::Entretenue table)
{
    switch (table) {
    case Sauvegardes::MaintenanceTables::Entretenue::Produits:
        return QStringLiteral("produits (fiches et visuels)");
    case Sauvegardes::MaintenanceTables::Entretenue::Rembours3:
        return QStringLiteral("rembours");
    case Sauvegardes::MaintenanceTables::Entretenue::Memoire:
        return QStringLiteral("mémoire");
    case Sauvegardes::MaintenanceTables::Entretenue::Comptes:
        return QStringLiteral("comptes");
    case Sauvegardes::MaintenanceTables::Entretenue::ComptesOcas:
        return QStringLiteral("comptes occasionnels");
    case Sauvegardes::MaintenanceTables::Entretenue::Archives:
        break;
    }
    return QStringLiteral("archives");
}

} // namespace

ChoixAncienneSauvegarde::ChoixAncienneSauvegarde(const QStringList& copies, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Restaurer une sauvegarde plus ancienne"));
    ListeCopies = new QListWidget(this);
    ListeCopies->setObjectName(QStringLiteral("ListeCopies"));
    for (const QString& copie : copies) {
        // Only the label goes through dateLisible. The raw folder name is stored in UserRole, so
        // copieChoisie returns it whatever the label shows.
        auto* ligne = new QListWidgetItem(QStringLiteral("Sauvegarde du ") + dateLisible(copie), ListeCopies);
        ligne->setData(Qt::UserRole, copie);
    }
    ListeTables = new QListWidget(this);
    ListeTables->setObjectName(QStringLiteral("ListeTables"));
    for (const Sauvegardes::MaintenanceTables::Entretenue table : Sauvegardes::MaintenanceTables::toutes()) {
        auto* ligne = new QListWidgetItem(libelleTable(table), ListeTables);
        // The enum is stored as an int, and tablesChoisies casts it back. The row order follows
        // MaintenanceTables::toutes().
        ligne->setData(Qt::UserRole, int(table));
        // Rows are checkable but not selectable. Ticking a box emits itemChanged, which is what
        // re-evaluates the button.
        ligne->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        ligne->setCheckState(Qt::Unchecked);
    }
    auto* boutons = new QDialogButtonBox(this);
    BoutonRestaurer = boutons->addButton(QStringLiteral("Restaurer"), QDialogButtonBox::AcceptRole);
    BoutonRestaurer->setObjectName(QStringLiteral("BoutonRestaurer"));
    boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ListeCopies, &QListWidget::currentRowChanged, this, &ChoixAncienneSauvegarde::majBouton);
    connect(ListeTables, &QListWidget::itemChanged, this, &ChoixAncienneSauvegarde::majBouton);

    auto* colonnes = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(new QLabel(QStringLiteral("1. Choisissez la copie :"), this));
    gauche->addWidget(ListeCopies);
    auto* droite = new QVBoxLayout;
    droite->addWidget(new QLabel(QStringLiteral("2. Cochez les tables à restaurer :"), this));
    droite->addWidget(ListeTables);
    colonnes->addLayout(gauche);
    colonnes->addLayout(droite);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(colonnes);
    tout->addWidget(new QLabel(
        QStringLiteral("Les tables cochées seront remplacées par leur état à la date de la copie."), this));
    tout->addWidget(boutons);
    // The first row, the most recent copy, is preselected. With no copies there is no current row,
    // so copieChoisie stays empty and the button stays disabled.
    if (ListeCopies->count() > 0)
        ListeCopies->setCurrentRow(0);
    // This runs once the button exists. No table is checked yet, so Restaurer starts disabled even
    // when a copy is preselected.
    majBouton();
}

QString ChoixAncienneSauvegarde::dateLisible(const QString& copie)
{
    // Only the first 16 characters are parsed, as yyyy-MM-dd_HH-mm. They are shown as dd/MM/yyyy à
    // HH:mm, and a name that does not parse is returned unchanged.
    const QDateTime date = QDateTime::fromString(copie.left(16), QStringLiteral("yyyy-MM-dd_HH-mm"));
    if (!date.isValid())
        return copie;
    return QLocale(QLocale::French, QLocale::France).toString(date, QStringLiteral("dd/MM/yyyy 'à' HH:mm"));
}

QString ChoixAncienneSauvegarde::copieChoisie() const
{
    const QListWidgetItem* ligne = ListeCopies->currentItem();
    // With no current row the result is an empty string, which majBouton treats as "no copy
    // chosen".
    return ligne ? ligne->data(Qt::UserRole).toString() : QString();
}

QList<Sauvegardes::MaintenanceTables::Entretenue> ChoixAncienneSauvegarde::tablesChoisies() const
{
    QList<Sauvegardes::MaintenanceTables::Entretenue> tables;
    for (int i = 0; i < ListeTables->count(); ++i) {
        // Returns only checked rows, in list order. With none checked the list is empty.
        const QListWidgetItem* ligne = ListeTables->item(i);
        if (ligne->checkState() == Qt::Checked)
            tables << Sauvegardes::MaintenanceTables::Entretenue(ligne->data(Qt::UserRole).toInt());
    }
    return tables;
}

void ChoixAncienneSauvegarde::majBouton()
{
    BoutonRestaurer->setEnabled(!copieChoisie().isEmpty() && !tablesChoisies().isEmpty());
}
