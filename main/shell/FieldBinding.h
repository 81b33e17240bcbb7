// Contrôle lié à un champ : montre le champ de l'enregistrement courant de sa source et,
// quand l'utilisateur le modifie, met la table en édition et y écrit la valeur. Une boîte
// d'une ligne ne juge sa valeur qu'en la quittant : une date en cours de frappe n'est pas
// encore une date, et une erreur à chaque touche rendrait la saisie impossible.
#pragma once

#include "main/shell/DataSource.h"

#include <QObject>
#include <QPointer>

class QWidget;

class FieldBinding : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldBinding)

public:
    // `widget` : QLineEdit, QPlainTextEdit ou QLabel (texte, ou image pour un champ graphique).
    FieldBinding(DataSource& source, const QString& field, QWidget* widget);

    const QString& field() const { return m_field; }
    void refresh();

signals:
    // La valeur saisie est refusée par la table (message du moteur).
    void failed(const QString& message);

private:
    // Vrai quand la table a pris la valeur ; sinon `failed` est émis, ou, pour une boîte d'une
    // ligne, le message attend que l'utilisateur la quitte.
    bool write(const QVariant& value, bool differe);
    void quitteBoite();

    DataSource& m_source;
    QString m_field;
    QPointer<QWidget> m_widget;
    bool m_updating = false;
    QString m_erreurEnAttente;
};
