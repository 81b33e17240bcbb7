#include "main/shell/FieldBinding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

FieldBinding::FieldBinding(DataSource& source, const QString& field, QWidget* widget)
    : QObject(widget), m_source(source), m_field(field), m_widget(widget)
{
    connect(&m_source, &DataSource::currentChanged, this, &FieldBinding::refresh);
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
    Table* table = m_source.dataSet();
    const int column = table && table->isOpen() ? table->fieldIndex(m_field) : -1;
    QVariant value;
    QString text;
    if (column >= 0) {
        value = table->value(m_field);
        text = table->formatValue(column, value);
    }
    m_updating = true;
    if (auto* line = qobject_cast<QLineEdit*>(m_widget.data())) {
        if (line->text() != text)
            line->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(m_widget.data())) {
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(m_widget.data())) {
        if (column >= 0 && table->fields().value(column).type == FieldType::Graphic) {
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
    Table* table = m_source.dataSet();
    if (m_updating || !table || !table->isOpen())
        return;
    if (table->readOnly()) {
        refresh(); // résultat de recherche : la fiche n'est pas modifiable ici
        return;
    }
    m_updating = true;
    try {
        if (table->state() == Table::State::Browse)
            table->edit();
        table->setValue(m_field, value);
        m_updating = false;
    } catch (const EngineError& e) {
        // Une exception ne doit pas traverser la boucle d'événements : la fenêtre l'affiche.
        m_updating = false;
        emit failed(e.message());
    }
}
