// Reading the audit trail: a document's history for the entry screens, the trail of a
// period for the administrator's screen and the command line, and the text that says what
// a change did.
#pragma once

#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QStringList>

class SqlDialect;

namespace AuditQuery {

// The tables a document's rows live in, from its header table ("t_acc_mst" → header and
// lines; "t_budg_mst" → header, lines and calculation details).
QStringList documentTables(const QString& headerTable);

// Every change of one document, oldest first.
SqlStatement documentHistory(const LoginScope& scope, const QString& headerTable,
                             const QString& accNo);

struct Filter
{
    QString from, to; // dates, "yyyyMMdd" or "yyyy-MM-dd", both included
    QString user;     // sign-in id or name, part of it
    QString table;    // one table name, or empty for all
    QString text;     // part of the row key or of the values
};
// The organisation's trail (all businesses), oldest first.
SqlStatement list(const LoginScope& scope, const Filter& filter);

// What a change did, item by item, from the JSON texts of a trail row: "적요: 복사용지 →
// 복사용지 A4", "금액: 12,000 → 15,000", in the table's column order, named as the screens
// name them, amounts and dates written as everywhere else.
QStringList changeItems(const QString& table, const QString& oldValues, const QString& newValues);
// The items on one line, separated by ", ".
QString changeText(const QString& table, const QString& oldValues, const QString& newValues);
// The trail's row key ("busi_cd=10, clss_cd=20, acc_no=…") in words: "구분: 지출, 결의번호: …"
// (the business only when it alone names the row: it is shown beside the row anyway).
QString rowText(const QString& table, const QString& rowKey);
// A stored value as the user reads it: amounts with separators, dashed dates, codes in words.
QString shownValue(const QString& table, const QString& column, const QString& value);
// "결의서 줄", "예산서" ... for a table (SchemaCaptions).
QString tableCaption(const QString& table);

} // namespace AuditQuery
