#include "main/shell/FieldBinding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

FieldBinding::FieldBinding(Table& table, const QString& field, QWidget* widget)
    : QObject(widget), m_table(table), m_field(field), m_widget(widget)
{
    connect(&m_table, &Table::currentChanged, this, &FieldBinding::refresh);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        connect(line, &QLineEdit::textEdited, this, [this](const QString& text) { write(text); });
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { write(memo->toPlainText()); });
    refresh();
}

void FieldBinding::refresh()
{
    if (!m_widget || m_updating)
        return;
    const bool available = m_table.isOpen() && m_table.fieldIndex(m_field) >= 0;
    QVariant value;
    QString text;
    if (available && (m_table.state() != Table::State::Browse || !m_table.isEmpty())) {
        value = m_table.value(m_field);
        text = m_table.text(m_field);
    }
    m_updating = true;
    if (auto* line = qobject_cast<QLineEdit*>(m_widget.data())) {
        if (line->text() != text)
            line->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(m_widget.data())) {
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(m_widget.data())) {
        const int column = available ? m_table.fieldIndex(m_field) : -1;
        if (column >= 0 && m_table.fields().value(column).type == FieldType::Graphic) {
            QPixmap picture;
            picture.loadFromData(value.toByteArray());
            label->setPixmap(picture);
        } else {
            label->setText(text);
        }
    }
    m_updating = false;
}

void FieldBinding::write(const QVariant& value)
{
    if (m_updating || !m_table.isOpen())
        return;
    m_updating = true;
    try {
        if (m_table.state() == Table::State::Browse)
            m_table.edit();
        m_table.setValue(m_field, value);
        m_updating = false;
    } catch (const EngineError& e) {
        // Une exception ne doit pas traverser la boucle d'événements : la fenêtre l'affiche.
        m_updating = false;
        emit failed(e.message());
    }
}
