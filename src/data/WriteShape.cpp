/*
 * Reads the shape of a single insert, update or delete from its SQL text without a full parser.
 * WriteShape::of first rewrites positional binds as named ones. It then builds a lower-case mask
 * in which quoted text and nested parentheses are blanked, matches the verb, table and optional
 * alias at the start of the mask, and hands the position after them to one parser per verb.
 * Positions found in the mask are used to cut the original text, which keeps its case and
 * literals. The parsers fill assigned, condition and understood, and assigns, expression and
 * valueOf look columns up in assigned.
 */
#include "data/WriteShape.h"

#include <QRegularExpression>

namespace {

// Positional "?" outside quotes become named binds, so that parts of the text can be
// reused in other statements with their values.
SqlStatement namedOnly(const SqlStatement& st)
{
    // A statement that already carries named binds, or has no '?' at all, is returned as it is, so
    // a text mixing both forms keeps its positional marks.
    if (!st.named.isEmpty() || !st.sql.contains(u'?'))
        return st;
    SqlStatement out;
    int n = 0;
    bool quoted = false;
    // A quote toggles the state, so a doubled '' inside a literal toggles twice and stays quoted:
    // "set a = ?, b = 'x?'" becomes "set a = :_p1, b = 'x?'".
    for (const QChar c : st.sql) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?' && !quoted) {
            const QString name = QStringLiteral(":_p%1").arg(++n);
            out.sql += name;
            // A mark beyond the number of positional binds gets a null QVariant.
            out.named.insert(name, n <= st.binds.size() ? st.binds.at(n - 1) : QVariant());
        } else {
            out.sql += c;
        }
    }
    return out;
}

// The text in lower case with quoted literals and everything inside parentheses blanked,
// same length: top-level keywords are found in it, their positions used on the text.
QString topLevelMask(const QString& sql)
{
    // The outermost '(' and ')' stay visible so callers can find lists with indexOf, and
    // everything deeper is blanked: "insert into t(a, f(b)) values (?)" masks to "insert into t(
    // ) values ( )".
    QString mask = sql.toLower();
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            mask[i] = u' ';
            continue;
        }
        if (quoted) {
            mask[i] = u' ';
            continue;
        }
        if (c == u'(') {
            // Post-increment: only an opening parenthesis met at depth 0 is kept.
            if (depth++ > 0)
                mask[i] = u' ';
        } else if (c == u')') {
            if (--depth > 0)
                mask[i] = u' ';
        } else if (depth > 0) {
            mask[i] = u' ';
        }
    }
    return mask;
}

// Splits at commas outside quotes and parentheses.
QStringList splitTopLevel(const QString& text)
{
    QStringList parts;
    QString part;
    int depth = 0;
    bool quoted = false;
    // Separator commas are dropped and each part trimmed; an empty middle part is kept ("a,,b"
    // gives "a", "", "b") but an empty trailing part is not ("a," gives "a").
    for (const QChar c : text) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted) {
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            else if (c == u',' && depth == 0) {
                parts << part.trimmed();
                part.clear();
                continue;
            }
        }
        part += c;
    }
    if (!part.trimmed().isEmpty())
        parts << part.trimmed();
    return parts;
}

// The text between the parenthesis at `open` and its partner.
QString parenthesised(const QString& sql, qsizetype open, qsizetype* close)
{
    // `open` must point at a '('; `close` receives the partner's index, or -1 when the text ends
    // first, and every caller checks it.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0) {
            *close = i;
            // For "x(a,b)" with open 1, close becomes 5 and the result is "a,b".
            return sql.mid(open + 1, i - open - 1);
        }
    }
    *close = -1;
    return QString();
}

// Drops any qualifier and case: " T.Amount " gives "amount".
QString columnName(QString text)
{
    text = text.trimmed().toLower();
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot >= 0 ? text.mid(dot + 1) : text;
}

qsizetype keyword(const QString& mask, const QString& word, qsizetype from)
{
    // The search runs on the mask from `from` onward, so keywords inside literals or parentheses
    // are never found; `word` is used as a pattern as given.
    const QRegularExpression re(QStringLiteral("\\b") + word + QStringLiteral("\\b"));
    const QRegularExpressionMatch m = re.match(mask, from);
    return m.hasMatch() ? m.capturedStart() : -1;
}

void parseInsert(WriteShape& w, const QString& sql, const QString& mask, qsizetype at)
{
    // The column list must open before the values keyword, so "insert into t values (1)" without
    // columns, or insert ... select, leaves understood false.
    const qsizetype open = mask.indexOf(u'(', at);
    const qsizetype values = keyword(mask, QStringLiteral("values"), at);
    if (open < 0 || values < 0 || open > values)
        return;
    qsizetype close = -1;
    const QStringList columns = splitTopLevel(parenthesised(sql, open, &close));
    const qsizetype valuesOpen = mask.indexOf(u'(', values);
    if (close < 0 || valuesOpen < 0)
        return;
    qsizetype valuesClose = -1;
    const QStringList exprs = splitTopLevel(parenthesised(sql, valuesOpen, &valuesClose));
    // Column and value counts must agree and be non-zero.
    if (valuesClose < 0 || columns.size() != exprs.size() || columns.isEmpty())
        return;
    // A second row or anything after the values is not read here.
    if (!mask.mid(valuesClose + 1).trimmed().isEmpty())
        return;
    // Pairs are positional: "insert into t(a, b) values (:x, 'y')" gives a → ":x" and b → "'y'".
    for (qsizetype i = 0; i < columns.size(); ++i)
        w.assigned.append({columnName(columns.at(i)), exprs.at(i)});
    w.understood = true;
}

void parseUpdate(WriteShape& w, const QString& sql, const QString& mask, qsizetype at)
{
    const qsizetype set = keyword(mask, QStringLiteral("set"), at);
    if (set < 0)
        return;
    const qsizetype where = keyword(mask, QStringLiteral("where"), set);
    // Any top-level "from" after set, even one inside the where clause, leaves the statement not
    // understood; one inside parentheses is blanked and does not count.
    if (keyword(mask, QStringLiteral("from"), set) >= 0)
        return; // update ... from: not one of ours
    const qsizetype end = where >= 0 ? where : sql.size();
    // The offset 3 skips "set"; each term splits at its first '=', and a term without one abandons
    // the parse with understood still false.
    for (const QString& term : splitTopLevel(sql.mid(set + 3, end - set - 3))) {
        const qsizetype eq = term.indexOf(u'=');
        if (eq <= 0)
            return;
        w.assigned.append({columnName(term.left(eq)), term.mid(eq + 1).trimmed()});
    }
    if (where >= 0)
        w.condition = sql.mid(where + 5).trimmed();
    // An update is understood only when at least one assignment was read.
    w.understood = !w.assigned.isEmpty();
}

void parseDelete(WriteShape& w, const QString& sql, const QString& mask, qsizetype at)
{
    const qsizetype where = keyword(mask, QStringLiteral("where"), at);
    if (where >= 0) {
        // Anything left between the head match and where, such as a second table, refuses; without
        // where the condition stays empty and covers all rows.
        if (!mask.mid(at, where - at).trimmed().isEmpty())
            return; // a join or a second table
        w.condition = sql.mid(where + 5).trimmed();
    } else if (!mask.mid(at).trimmed().isEmpty()) {
        return;
    }
    w.understood = true;
}

} // namespace

WriteShape WriteShape::of(const SqlStatement& st)
{
    WriteShape w;
    w.named = namedOnly(st);
    const QString& sql = w.named.sql;
    const QString mask = topLevelMask(sql);
    // Matched on the mask, so table and alias come out lower case: "update Ledger L set amt = ?"
    // gives table "ledger" and alias "l", and `at` points just after "l".
    static const QRegularExpression head(
        QStringLiteral("^\\s*(insert\\s+into|update|delete\\s+from|delete)\\s+([a-z_][a-z0-9_]*)"
                       "(?:\\s+(?!set\\b|where\\b|values\\b)([a-z_][a-z0-9_]*))?"));
    const QRegularExpressionMatch m = head.match(mask);
    if (!m.hasMatch())
        return w;
    const QString verb = m.captured(1);
    w.table = m.captured(2);
    w.alias = m.captured(3);
    const qsizetype at = m.capturedEnd(0);
    if (verb.startsWith(u'i')) {
        w.action = Action::Insert;
        w.alias.clear();
        // A word after an insert's table, as in insert ... select, would be taken as an alias, so
        // it is cleared and the column list is searched right after the table name.
        parseInsert(w, sql, mask, m.capturedEnd(2));
    } else if (verb.startsWith(u'u')) {
        w.action = Action::Update;
        parseUpdate(w, sql, mask, at);
    } else {
        w.action = Action::Delete;
        parseDelete(w, sql, mask, at);
    }
    return w;
}

// The comparison is exact, so the column must be given in lower case to match; the first pair with
// that column wins.
bool WriteShape::assigns(const QString& column) const
{
    for (const auto& a : assigned)
        if (a.first == column)
            return true;
    return false;
}

QString WriteShape::expression(const QString& column) const
{
    for (const auto& a : assigned)
        if (a.first == column)
            return a.second;
    return QString();
}

std::optional<QVariant> WriteShape::valueOf(const QString& column) const
{
    if (!assigns(column))
        return std::nullopt;
    const QString e = expression(column);
    static const QRegularExpression bindName(QStringLiteral("^:[A-Za-z_][A-Za-z0-9_]*$"));
    // Only an expression that is a single bind name resolves; stored keys get a leading colon
    // added when missing, so ":_p1" matches a key stored as ":_p1" or "_p1", and an unknown bind
    // gives nullopt.
    if (bindName.match(e).hasMatch()) {
        for (auto it = named.named.cbegin(); it != named.named.cend(); ++it) {
            const QString key = it.key().startsWith(u':') ? it.key() : u':' + it.key();
            if (key == e)
                return it.value();
        }
        return std::nullopt;
    }
    // A quoted literal yields its text with doubled quotes undone, e.g. 'it''s' gives it's;
    // numbers, calls and other expressions give nullopt.
    if (e.size() >= 2 && e.startsWith(u'\'') && e.endsWith(u'\''))
        return QVariant(e.mid(1, e.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    return std::nullopt;
}
