#include "main/shell/FieldBinding.h"

#include "main/shell/SignalementErreurs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

FieldBinding::FieldBinding(DataSource& source, const QString& field, QWidget* widget)
    : QObject(widget)
    , m_source(source)
    , m_field(field)
    , m_widget(widget)
{
    // Une copie groupée ou une réouverture change les lignes sans bouger le curseur : la boîte
    // se relit aussi.
    connect(&m_source, &DataSource::rowsReset, this, &FieldBinding::refresh);
    connect(&m_source, &DataSource::currentChanged, this, &FieldBinding::refresh);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        connect(line, &QLineEdit::textEdited, this, [this](const QString& text) { write(text, true); });
        connect(line, &QLineEdit::editingFinished, this, &FieldBinding::quitteBoite);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(memo, &QPlainTextEdit::textChanged, this,
                [this, memo] { write(memo->toPlainText(), false); });
    }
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
        try {
            value = table->value(m_field);
            text = table->formatValue(column, value);
        } catch (const EngineError& e) {
            // Enregistrement illisible (table endommagée) : la boîte reste vide.
            SignalementErreurs::signaleUneFois(table->filePath(), e.message());
        }
    }
    m_updating = true;
    m_erreurEnAttente.clear();
    if (auto* line = qobject_cast<QLineEdit*>(m_widget.data())) {
        if (line->text() != text) {
            line->setText(text);
            // Une valeur longue se lit depuis son début.
            line->setCursorPosition(0);
        }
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

bool FieldBinding::write(const QVariant& value, bool differe)
{
    Table* table = m_source.dataSet();
    if (m_updating || !table || !table->isOpen())
        return false;
    if (table->readOnly()) {
        refresh(); // résultat de recherche : la fiche n'est pas modifiable ici
        return false;
    }
    m_updating = true;
    try {
        if (table->state() == Table::State::Browse)
            table->edit();
        table->setValue(m_field, value);
        m_updating = false;
        m_erreurEnAttente.clear();
        return true;
    } catch (const EngineError& e) {
        // Une exception ne doit pas traverser la boucle d'événements : la fenêtre l'affiche.
        m_updating = false;
        if (differe)
            m_erreurEnAttente = e.message();
        else
            emit failed(e.message());
        return false;
    }
}

// En quittant la boîte : une valeur refusée est signalée une fois, et la boîte revient à
// celle de l'enregistrement ; une valeur prise s'affiche sous sa forme enregistrée.
void FieldBinding::quitteBoite()
{
    const QString erreur = m_erreurEnAttente;
    m_erreurEnAttente.clear();
    if (!erreur.isEmpty())
        emit failed(erreur);
    refresh();
    // Quittée, la boîte se relit depuis le début, comme les autres.
    if (auto* line = qobject_cast<QLineEdit*>(m_widget.data()); line && !line->hasFocus())
        line->setCursorPosition(0);
}
