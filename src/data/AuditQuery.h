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

// "적요: 복사용지 → 복사용지 A4, 금액: 12,000 → 15,000" from the JSON texts of a trail row.
QString changeText(const QString& oldValues, const QString& newValues);
// A column's caption as the screens call it (the column name when it has none).
QString columnCaption(const QString& column);
// "결의서 줄", "예산 머리" ... for a table.
QString tableCaption(const QString& table);

} // namespace AuditQuery
