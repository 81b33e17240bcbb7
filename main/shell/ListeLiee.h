// Liste liée à une source : elle montre un champ de chaque enregistrement, dans l'ordre et
// le filtre de la table, suit l'enregistrement courant et le déplace quand on clique.
#pragma once

#include "main/shell/DataSource.h"
#include "main/shell/TableModel.h"

#include <QObject>
#include <QPointer>

class QListView;

class ListeLiee : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeLiee)

public:
    ListeLiee(DataSource& source, const QString& champ, QListView* vue);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

signals:
    // L'utilisateur a choisi une ligne ; l'enregistrement courant est déjà celui-là.
    void choisi();

private:
    void clique(const QModelIndex& index);
    void planifieSuivi();
    void suitLeCourant();

    DataSource& m_source;
    QString m_champ;
    TableModel m_modele;
    QPointer<QListView> m_vue;
    bool m_suiviPlanifie = false;
};
