// Choix d'une copie datée de sauvetables.anciennes et des tables à en restaurer.
#pragma once

#include "main/shell/MaintenanceTables.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class ChoixAncienneSauvegarde : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoixAncienneSauvegarde)

public:
    // `copies` : noms des dossiers datés, du plus récent au plus ancien.
    explicit ChoixAncienneSauvegarde(const QStringList& copies, QWidget* parent = nullptr);

    // Nom du dossier de la copie choisie ; vide si aucune.
    QString copieChoisie() const;
    QList<Sauvegardes::MaintenanceTables::Entretenue> tablesChoisies() const;
    // Date de la copie telle que montrée (« 15/12/2026 à 18:42 »).
    static QString dateLisible(const QString& copie);

private:
    void majBouton();

    QListWidget* ListeCopies = nullptr;
    QListWidget* ListeTables = nullptr;
    QPushButton* BoutonRestaurer = nullptr;
};
