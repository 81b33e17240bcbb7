/*
 * Parses a filter text of terms joined by "and", each a field name, an operator and a quoted
 * constant, into FilterTerm values typed after the field they name. It then turns those terms into
 * an SQL condition whose values travel as bound parameters. Parser walks the text with one cursor
 * and throws EngineError with a 1-based position at the first mismatch, typed converts each
 * constant, and toSql writes one comparison per term. quote builds constants in the form
 * Parser::constant reads, and typed relies on parseDate for date fields.
 */
#include "main/shell/FilterExpression.h"

#include "main/shell/SqliteSupport.h"

#include <QLocale>

namespace FilterExpression {

namespace {

// Cursor over the filter text: every reading method skips blanks first, moves pos past what it
// consumed, and fails instead of returning when the expected token is absent. It keeps a
// reference, so the text must outlive it.
struct Parser
{
    const QString& text;
    int pos = 0;

    [[noreturn]] void fail(const QString& what) const
    {
        // pos is 0-based, so the message shows pos + 1: in "Nom 'x'" the missing operator is
        // reported at position 5, where the apostrophe stands.
        throw EngineError(QStringLiteral("%1 à la position %2 de « %3 »").arg(what).arg(pos + 1).arg(text));
    }
    void skipBlanks()
    {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
    }
    bool atEnd()
    {
        skipBlanks();
        return pos >= text.size();
    }
    QString identifier()
    {
        skipBlanks();
        const int start = pos;
        // Only letters, digits and underscore belong to a name, so in "Nom=" reading stops at the
        // "=".
        while (pos < text.size() && (text[pos].isLetterOrNumber() || text[pos] == QLatin1Char('_')))
            ++pos;
        if (pos == start)
            fail(QStringLiteral("Nom de champ attendu"));
        return text.mid(start, pos - start);
    }
    FilterTerm::Op op()
    {
        skipBlanks();
        const QStringView rest = QStringView(text).mid(pos);
        // "<>" is tested before "<", otherwise it would read as Less and leave ">" where a
        // constant is expected.
        if (rest.startsWith(QLatin1String("<>"))) {
            pos += 2;
            return FilterTerm::Op::NotEqual;
        }
        if (rest.startsWith(QLatin1Char('='))) {
            ++pos;
            return FilterTerm::Op::Equal;
        }
        if (rest.startsWith(QLatin1Char('<'))) {
            ++pos;
            return FilterTerm::Op::Less;
        }
        if (rest.startsWith(QLatin1Char('>'))) {
            ++pos;
            return FilterTerm::Op::Greater;
        }
        fail(QStringLiteral("Opérateur =, <, > ou <> attendu"));
    }
    QString constant()
    {
        skipBlanks();
        if (pos >= text.size() || text[pos] != QLatin1Char('\''))
            fail(QStringLiteral("Valeur entre apostrophes attendue"));
        ++pos;
        QString value;
        while (true) {
            if (pos >= text.size())
                fail(QStringLiteral("Apostrophe fermante manquante"));
            // A doubled apostrophe stands for one apostrophe in the value, so 'l''an' gives l'an;
            // a single one closes the constant.
            if (text[pos] == QLatin1Char('\'')) {
                if (pos + 1 < text.size() && text[pos + 1] == QLatin1Char('\'')) {
                    value += QLatin1Char('\'');
                    pos += 2;
                    continue;
                }
                ++pos;
                return value;
            }
            value += text[pos++];
        }
    }
    void keywordAnd()
    {
        skipBlanks();
        const int start = pos;
        // "and" needs a blank on both sides, so "andX" or an "and" glued to the previous constant
        // is rejected; it must also not end the text, since a term has to follow it.
        if (text.mid(pos, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) != 0 ||
            pos + 3 >= text.size() || !text[pos + 3].isSpace() || start == 0 || !text[start - 1].isSpace())
            fail(QStringLiteral("« and » attendu"));
        pos += 3;
    }
};

// Converts a constant to the variant type the field's comparison expects, or throws EngineError
// naming both the value and the field.
QVariant typed(const FieldDef& field, const QString& constant)
{
    const QLocale fr(QLocale::French, QLocale::France);
    bool ok = true;
    QVariant v;
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        return constant;
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        // Integers are read in the French locale from the trimmed text.
        v = fr.toInt(constant.trimmed(), &ok);
        break;
    case FieldType::Currency: {
        // A value the French locale rejects, such as one with a dot as decimal point, is retried
        // in the C locale, so both "12,5" and "12.5" give 12.5.
        double d = fr.toDouble(constant.trimmed(), &ok);
        if (!ok)
            d = QLocale::c().toDouble(constant.trimmed(), &ok);
        v = d;
        break;
    }
    case FieldType::Date: {
        const QDate d = parseDate(constant);
        ok = d.isValid();
        v = d;
        break;
    }
    case FieldType::Graphic:
        // Graphic fields can't be filtered: any constant for them is refused.
        ok = false;
        break;
    }
    if (!ok)
        throw EngineError(QStringLiteral("« %1 » n'est pas une valeur valide pour le champ « %2 »")
                              .arg(constant, field.name));
    return v;
}

QString opSql(FilterTerm::Op op)
{
    switch (op) {
    case FilterTerm::Op::Equal:
        return QStringLiteral("=");
    case FilterTerm::Op::NotEqual:
        return QStringLiteral("<>");
    case FilterTerm::Op::Less:
        return QStringLiteral("<");
    case FilterTerm::Op::Greater:
        return QStringLiteral(">");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

} // namespace

QList<FilterTerm> parse(const QString& text, const QList<FieldDef>& fields)
{
    QList<FilterTerm> terms;
    Parser p{text};
    // Empty or blank text gives an empty list of terms.
    if (p.atEnd())
        return terms;
    while (true) {
        FilterTerm term;
        const QString name = p.identifier();
        // Field names match case-insensitively; the found definition, not the typed spelling, goes
        // into the term.
        const auto found = std::find_if(fields.begin(), fields.end(), [&](const FieldDef& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == fields.end())
            throw EngineError(QStringLiteral("Champ « %1 » introuvable").arg(name));
        term.field = *found;
        term.op = p.op();
        QString constant = p.constant();
        const bool text = term.field.type == FieldType::String || term.field.type == FieldType::Memo;
        // L'astérisque final d'une égalité est le joker du préfixe ; ailleurs c'est une donnée.
        if (term.op == FilterTerm::Op::Equal && text && constant.endsWith(QLatin1Char('*'))) {
            term.prefix = true;
            constant.chop(1);
        }
        // A prefix value stays text, and toSql compares it against the column's first characters.
        if (term.prefix) {
            term.value = constant;
        } else if (constant.isEmpty()) {
            if (term.op != FilterTerm::Op::Equal && term.op != FilterTerm::Op::NotEqual)
                throw EngineError(QStringLiteral("Valeur vide impossible avec < ou > sur « %1 »").arg(name));
        } else {
            term.value = typed(term.field, constant);
        }
        terms << term;
        if (p.atEnd())
            return terms;
        // After each term the text must either end or continue with "and" before the next term.
        p.keywordAnd();
    }
}

// Each term becomes one comparison, all joined by AND inside parentheses. ?N takes the size of
// params after appending, so numbering continues after whatever params already held. Example: Nom
// = 'Dup*' and Prix < '12,5' on an empty list gives substr of the quoted Nom column from 1 for 3
// characters = ?1, AND the quoted Prix column < ?2, with params "Dup" and 12.5.
QString toSql(const QList<FilterTerm>& terms, bool caseInsensitive, QVariantList& params)
{
    using namespace sqlitesupport;
    QStringList sql;
    for (const FilterTerm& t : terms) {
        const QString column = quoteIdentifier(t.field.name);
        const bool text = t.field.type == FieldType::String || t.field.type == FieldType::Memo;
        if (t.value.isNull() && !t.prefix) {
            // Un champ vide est nul dans nos tables.
            sql << (t.op == FilterTerm::Op::Equal ? QStringLiteral("%1 IS NULL").arg(column)
                                                  : QStringLiteral("%1 IS NOT NULL").arg(column));
            continue;
        }
        // A lone "*" keeps an empty prefix and matches every non-null value.
        if (t.prefix && t.value.toString().isEmpty()) {
            sql << QStringLiteral("%1 IS NOT NULL").arg(column);
            continue;
        }
        QString lhs = column;
        if (t.prefix)
            lhs = QStringLiteral("substr(%1, 1, %2)").arg(column).arg(t.value.toString().size());
        // The case-insensitive collation is added for text fields only; numbers and dates keep the
        // default comparison.
        if (text && caseInsensitive)
            lhs += QStringLiteral(" COLLATE ") + QLatin1String(kCaseInsensitiveCollation);
        params << t.value;
        sql << QStringLiteral("%1 %2 ?%3").arg(lhs, opSql(t.op)).arg(params.size());
    }
    return QLatin1Char('(') + sql.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

// Inverse of Parser::constant: l'an becomes 'l''an'.
QString quote(const QString& value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // dd/MM/yyyy is tried first, then d/M/yyyy for a day or month written with one digit; any
    // other shape gives an invalid date.
    for (const QString& format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace FilterExpression
