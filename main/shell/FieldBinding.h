// Contrôle lié à un champ : montre le champ de l'enregistrement courant et, quand
// l'utilisateur le modifie, met la table en édition et y écrit la valeur.
#pragma once

#include "main/shell/Table.h"

#include <QObject>
#include <QPointer>

class QWidget;

class FieldBinding : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldBinding)

public:
    // `widget` : QLineEdit, QPlainTextEdit ou QLabel (texte, ou image pour un champ graphique).
    FieldBinding(Table& table, const QString& field, QWidget* widget);

    void refresh();

signals:
    // La valeur saisie est refusée par la table (message du moteur).
    void failed(const QString& message);

private:
    void write(const QVariant& value);

    Table& m_table;
    QString m_field;
    QPointer<QWidget> m_widget;
    bool m_updating = false;
};
