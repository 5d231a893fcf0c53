/*
 * Builds the audit trail queries and turns trail rows into readable text. documentHistory and list
 * return SqlStatements over t_audit_trail with the login scope's conditions added and their values
 * bound. changeItems parses a row's JSON values, and rowText parses its row key. Both pass each
 * value through shownValue, which uses the schema model's column types to write amounts, dates and
 * codes the way the screens write them.
 */
#include "data/AuditQuery.h"

#include "common/CommonUtil.h"
#include "data/AuditTrail.h"
#include "data/SchemaCaptions.h"
#include "data/SchemaModel.h"
#include "data/SqlLike.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

namespace AuditQuery {

namespace {

// Keeps only the digits and reads the first eight as yyyyMMdd, so "2026-03-05" gives "2026-03-05
// 00:00:00". Fewer than eight digits give an empty text, which drops that bound from the filter.
QString dayStart(const QString& date)
{
    QString d;
    for (const QChar c : date)
        if (c.isDigit())
            d += c;
    return d.size() < 8
               ? QString()
               : d.left(4) + u'-' + d.mid(4, 2) + u'-' + d.mid(6, 2) + QStringLiteral(" 00:00:00");
}

// Gives the last second of the same day, "2026-03-05 23:59:59", so the "to" date is included.
QString dayEnd(const QString& date)
{
    const QString start = dayStart(date);
    return start.isEmpty() ? QString() : start.left(10) + QStringLiteral(" 23:59:59");
}

const QString& columnsRead()
{
    // Built once. The trailing space lets "where" follow, and action_nm keeps any code other than
    // I, U or D as it stands.
    static const QString columns = QStringLiteral(
        "select my_id, audit_time, emp_id, emp_nm, busi_cd, table_nm, row_key, doc_no, action_cd, "
        "case action_cd when 'I' then '입력' when 'U' then '수정' when 'D' then '삭제' "
        "else action_cd end as action_nm, old_values, new_values from t_audit_trail ");
    return columns;
}

QString valueText(const QJsonValue& v)
{
    // A missing key and a JSON null both give an empty text, which shownValue writes as "(없음)".
    // Numbers and booleans go through QVariant.
    if (v.isNull() || v.isUndefined())
        return QString();
    return v.isString() ? v.toString() : v.toVariant().toString();
}

bool isDigits(const QString& text, qsizetype size)
{
    if (text.size() != size)
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// Columns in the order the schema model lists them, then any it does not know.
QStringList inSchemaOrder(const QString& table, QStringList columns)
{
    QStringList ordered;
    // removeAll returns how many entries it took out, so each schema column is listed once and
    // only if present. An unknown table leaves the columns in their given order.
    if (const SchemaModel::Table* t = SchemaModel::table(table))
        for (const SchemaModel::Column& c : t->columns)
            if (columns.removeAll(c.name) > 0)
                ordered << c.name;
    return ordered + columns;
}

// Neither says anything the row does not: the organisation is the reader's own, the
// server's row number is no name of it.
bool shownInText(const QString& column)
{
    return column != QLatin1String("gb_comp_no") && column != QLatin1String("my_id");
}

} // namespace

QString shownValue(const QString& table, const QString& column, const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("(없음)");
    const SchemaModel::Table* t = SchemaModel::table(table);
    const SchemaModel::Column* c = t ? t->column(column) : nullptr;
    if (c && c->type == SchemaModel::Type::Decimal) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // With no decimals, the value is rounded half away from zero (1234.5 to 1235, -1234.5 to
        // -1235), then written with separators.
        if (ok && c->scale == 0)
            return FormatAmount(qint64(number < 0 ? number - 0.5 : number + 0.5));
        if (ok) // a quantity: its decimals only when it has some
            return QLocale::c()
                .toString(number, 'f', c->scale)
                .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    }
    // Codes are compared trimmed, but a value no rule maps comes back untrimmed. A decimal text
    // that does not parse falls through to these rules.
    const QString digits = value.trimmed();
    if ((column.endsWith(QLatin1String("_date")) && isDigits(digits, 8)) ||
        (column == QLatin1String("close_ym") && isDigits(digits, 6)))
        return DigitsToDashedDate(digits);
    if (column == QLatin1String("clss_cd"))
        return digits == QLatin1String("10")   ? QStringLiteral("수입")
               : digits == QLatin1String("20") ? QStringLiteral("지출")
                                               : value;
    if (column == QLatin1String("lvl_cd"))
        return digits == QLatin1String("2")   ? QStringLiteral("관")
               : digits == QLatin1String("3") ? QStringLiteral("항")
               : digits == QLatin1String("4") ? QStringLiteral("목")
                                              : value;
    // Any code other than 10 and 20, unknown codes included, is shown as the third word.
    if (column == QLatin1String("admin_cd"))
        return digits == QLatin1String("10")   ? QStringLiteral("관리자")
               : digits == QLatin1String("20") ? QStringLiteral("운영자")
                                               : QStringLiteral("조회자");
    // This is checked before the general _yn rule, so for this column Y and N stay as stored and
    // only P gets a word.
    if (column == QLatin1String("prn_yn"))
        return digits == QLatin1String("P") ? QStringLiteral("인쇄함") : value;
    if (column.endsWith(QLatin1String("_yn")))
        return digits == QLatin1String("Y")   ? QStringLiteral("예")
               : digits == QLatin1String("N") ? QStringLiteral("아니오")
                                              : value;
    return value;
}

QStringList documentTables(const QString& headerTable)
{
    if (headerTable == QLatin1String("t_acc_mst"))
        return {QStringLiteral("t_acc_mst"), QStringLiteral("t_acc_dtl")};
    if (headerTable == QLatin1String("t_budg_mst"))
        return {QStringLiteral("t_budg_mst"), QStringLiteral("t_budg_dtl"),
                QStringLiteral("t_budg_calc")};
    // Any other table has no document, and documentHistory then lists no tables.
    return {};
}

SqlStatement documentHistory(const LoginScope& scope, const QString& headerTable,
                             const QString& accNo)
{
    const QStringList tables = documentTables(headerTable);
    QStringList marks;
    SqlStatement st = scope.statement(QString());
    // Each table gets one placeholder, :t0, :t1 and so on, bound to its name.
    for (qsizetype i = 0; i < tables.size(); ++i) {
        marks << QStringLiteral(":t%1").arg(i);
        st.bind(marks.last(), tables.at(i));
    }
    // With no tables the list becomes "in ('')", which keeps the statement valid.
    if (marks.isEmpty())
        marks << QStringLiteral("''");
    // A number comes free again once every line of its document is deleted: the history
    // starts where the header shown was last written, not with an earlier document's.
    st.sql = columnsRead() + QStringLiteral("where doc_no = :doc_no and table_nm in (") +
             marks.join(QStringLiteral(", ")) + u')' + scope.clause() +
             QStringLiteral(" and my_id >= coalesce((select max(H.my_id) from t_audit_trail H "
                            "where H.doc_no = :head_no and H.table_nm = :head_table "
                            "and H.action_cd = :inserted") +
             scope.clause(QStringLiteral("H")) +
             QStringLiteral("), 0) order by audit_time, my_id");
    // Example: number 7 is inserted at my_id 100, fully deleted, then inserted again at my_id 250.
    // Only rows from 250 on are read. With no insert row, the bound falls to 0.
    return st.bind(QStringLiteral(":doc_no"), accNo)
        .bind(QStringLiteral(":head_no"), accNo)
        .bind(QStringLiteral(":head_table"), headerTable)
        .bind(QStringLiteral(":inserted"), QString(AuditTrail::Inserted));
}

SqlStatement list(const LoginScope& scope, const Filter& filter)
{
    // "where 1 = 1" lets every optional condition below begin with " and".
    QString sql = columnsRead() + QStringLiteral("where 1 = 1") + scope.organisationClause();
    SqlStatement st = scope.statement(QString());
    if (!dayStart(filter.from).isEmpty()) {
        sql += QStringLiteral(" and audit_time >= :from");
        st.bind(QStringLiteral(":from"), dayStart(filter.from));
    }
    if (!dayEnd(filter.to).isEmpty()) {
        sql += QStringLiteral(" and audit_time <= :to");
        st.bind(QStringLiteral(":to"), dayEnd(filter.to));
    }
    if (!filter.user.trimmed().isEmpty()) {
        // The same :user value is tested against both the sign-in id and the name.
        sql +=
            QStringLiteral(" and (emp_id like :user escape '!' or emp_nm like :user escape '!')");
        st.bind(QStringLiteral(":user"), LikeContains(filter.user.trimmed()));
    }
    if (!filter.table.isEmpty()) {
        sql += QStringLiteral(" and table_nm = :table");
        st.bind(QStringLiteral(":table"), filter.table);
    }
    if (!filter.text.trimmed().isEmpty()) {
        sql += QStringLiteral(" and (row_key like :text escape '!' or doc_no like :text escape '!' "
                              "or old_values like :text escape '!' "
                              "or new_values like :text escape '!')");
        st.bind(QStringLiteral(":text"), LikeContains(filter.text.trimmed()));
    }
    // my_id orders rows that share an audit_time.
    st.sql = sql + QStringLiteral(" order by audit_time, my_id");
    return st;
}

QStringList changeItems(const QString& table, const QString& oldValues, const QString& newValues)
{
    // Text that is not a JSON object gives an empty object, so a row with neither side gives no
    // items.
    const QJsonObject before = QJsonDocument::fromJson(oldValues.toUtf8()).object();
    const QJsonObject after = QJsonDocument::fromJson(newValues.toUtf8()).object();
    // The old keys come first, then any new keys the old lack. QJsonObject gives its keys sorted,
    // and inSchemaOrder then reorders them.
    QStringList columns = before.keys();
    for (const QString& c : after.keys())
        if (!columns.contains(c))
            columns << c;
    QStringList items;
    for (const QString& c : inSchemaOrder(table, columns)) {
        if (!shownInText(c))
            continue;
        const QString caption = SchemaCaptions::column(table, c) + QStringLiteral(": ");
        const QString o = shownValue(table, c, valueText(before.value(c)));
        const QString n = shownValue(table, c, valueText(after.value(c)));
        // When both sides hold the key, the item reads "caption: old → new" even if the two values
        // are equal. An insert shows only the new value and a delete only the old.
        if (before.contains(c) && after.contains(c))
            items << caption + o + QStringLiteral(" → ") + n;
        else
            items << caption + (after.contains(c) ? n : o);
    }
    return items;
}

QString changeText(const QString& table, const QString& oldValues, const QString& newValues)
{
    return changeItems(table, oldValues, newValues).join(QStringLiteral(", "));
}

QString rowText(const QString& table, const QString& rowKey)
{
    // "busi_cd=10, clss_cd=20, acc_no=…": a name is the word before "=" after a ", ".
    static const QRegularExpression name(QStringLiteral("(?:^|, )([a-z_0-9]+)="));
    QStringList parts;
    QString business;
    QRegularExpressionMatchIterator it = name.globalMatch(rowKey);
    QRegularExpressionMatch current = it.hasNext() ? it.next() : QRegularExpressionMatch();
    // A key with no name=value pair is returned as it stands.
    if (!current.hasMatch())
        return rowKey;
    while (current.hasMatch()) {
        const QRegularExpressionMatch next = it.hasNext() ? it.next() : QRegularExpressionMatch();
        // Each value runs from the end of its "name=" to the start of the next match, leaving out
        // that match's ", ". For example, "busi_cd=10, clss_cd=20" gives the values "10" and "20".
        const qsizetype end = next.hasMatch() ? next.capturedStart() : rowKey.size();
        const QString column = current.captured(1);
        const QString value = rowKey.mid(current.capturedEnd(), end - current.capturedEnd());
        const QString text = SchemaCaptions::column(table, column) + QStringLiteral(": ") +
                             shownValue(table, column, value);
        // The business is kept aside rather than dropped, for the case below.
        if (column == QLatin1String("busi_cd"))
            business = text;
        else if (shownInText(column))
            parts << text;
        current = next;
    }
    // The business has a column of its own wherever the row is shown; it names the row only
    // when nothing else does.
    if (parts.isEmpty() && !business.isEmpty())
        parts << business;
    return parts.join(QStringLiteral(", "));
}

QString tableCaption(const QString& table)
{
    return SchemaCaptions::table(table);
}

} // namespace AuditQuery
