// Filtres des tables : « Champ = 'valeur' and Champ < 'valeur' … », traduits en SQL
// dont les valeurs sont des paramètres liés.
#pragma once

#include "main/shell/TypesTables.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

struct FilterTerm
{
    enum class Op { Equal, NotEqual, Less, Greater };
    FieldDef field;
    Op op = Op::Equal;
    QVariant value;      // valeur typée selon le champ ; nulle pour ''
    bool prefix = false; // égalité dont la constante finissait par *
};

namespace FilterExpression {

// Analyse le texte et type chaque constante selon le champ qu'elle vise. Lève EngineError.
QList<FilterTerm> parse(const QString& text, const QList<FieldDef>& fields);

// Clause SQL (sans WHERE) ; les valeurs sont ajoutées à `params` et désignées par ?N.
QString toSql(const QList<FilterTerm>& terms, bool caseInsensitive, QVariantList& params);

// Constante de filtre : entre apostrophes, apostrophes intérieures doublées.
QString quote(const QString& value);

// Date courte française (j/m/aaaa) ; invalide si le texte n'en est pas une.
QDate parseDate(const QString& text);

} // namespace FilterExpression
