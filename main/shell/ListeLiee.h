// Liste liée à une source : elle montre un champ de chaque enregistrement, dans l'ordre et
// le filtre de la table, suit l'enregistrement courant et le déplace quand on clique.
#pragma once

#include "main/shell/DataSource.h"
#include "main/shell/TableModel.h"

#include <QObject>
#include <QPointer>
#include <QStringListModel>

class QListView;

class ListeLiee : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeLiee)

public:
    // Une liste visible dès l'apparition de sa fenêtre peut n'être remplie qu'après son premier
    // dessin : la fenêtre se montre sans attendre la lecture de toutes les lignes de la table.
    enum class Remplissage { Immediat, ApresPremierDessin };

    ListeLiee(DataSource& source, const QString& champ, QListView* vue,
              Remplissage remplissage = Remplissage::Immediat);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

signals:
    // L'utilisateur a choisi une ligne ; l'enregistrement courant est déjà celui-là.
    void choisi();

private:
    void clique(const QModelIndex& index);
    void planifieSuivi();
    void suitLeCourant();
    void remplit();

    DataSource& m_source;
    QString m_champ;
    TableModel m_modele;
    QStringListModel m_vide; // montré pendant l'attente
    QPointer<QListView> m_vue;
    bool m_suiviPlanifie = false;
    bool m_enAttente = false;
    bool m_remplissagePlanifie = false;
};
