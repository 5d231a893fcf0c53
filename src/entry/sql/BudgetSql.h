// Statements of the budget screens: budget documents (t_budg_mst) of one revenue item,
// their lines (t_budg_dtl) and each line's calculation details (t_budg_calc).
#pragma once

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace BudgetSql {

// Budget documents have a sequence of their own, apart from resolutions.
NumberSpec documentNumber(const LoginScope& scope, const QString& date);
NumberSpec lineNumber(const LoginScope& scope, const QString& accNo);
NumberSpec calcNumber(const LoginScope& scope, const QString& accNo, const QString& seq);

SqlStatement lines(const LoginScope& scope, const QString& accNo);
// Sum of the settled amounts.
SqlStatement total(const LoginScope& scope, const QString& accNo);

// version: the budget version the document joins (BudgetVersions::forNewDocument).
SqlStatement insertHeader(const LoginScope& scope, const QString& chldCd, const QString& accNo,
                          const QString& date, const QString& today, int version);
// ver_no of a stored document.
SqlStatement headerVersion(const LoginScope& scope, const QString& accNo);
struct Line
{
    QString summary;
    qint64 settled = 0; // in_mon
    qint64 budget = 0;  // pri_mon
};
SqlStatement insertLine(const LoginScope& scope, const QString& accNo, const QString& seq,
                        const Line& line, const QString& today);
SqlStatement updateLine(const LoginScope& scope, const QVariant& myId, const Line& line);
SqlStatement deleteLine(const LoginScope& scope, const QVariant& myId);
SqlStatement deleteHeader(const LoginScope& scope, const QString& accNo);
// The header's number, its row locked until the unit of work ends; empty when it is gone.
SqlStatement lockHeader(const LoginScope& scope, const SqlDialect& dialect, const QString& accNo);
SqlStatement lineCount(const LoginScope& scope, const QString& accNo);

// clss: "10" documents of revenue items (and of items since deleted), "20" of expenditure
// items. ver_nm: the document's budget version, "(편성중)" while it is open.
SqlStatement list(const LoginScope& scope, const SqlDialect& dialect, const QString& clss,
                  const QString& from, const QString& to, const QString& summary);

// ---- calculation details of one line
// The line's 과목코드, 목, 적요 and 예산액.
SqlStatement lineInfo(const LoginScope& scope, const QString& accNo, const QString& seq);
SqlStatement calcRows(const LoginScope& scope, const QString& accNo, const QString& seq);
SqlStatement calcSum(const LoginScope& scope, const QString& accNo, const QString& seq);
struct Calc
{
    QString text; // 산식
    qint64 unit = 0;
    double qty = 0;
    qint64 amount = 0;
    QString remarks;
};
SqlStatement insertCalc(const LoginScope& scope, const QString& accNo, const QString& seq,
                        const QString& calcNo, const Calc& calc, const QString& today);
SqlStatement updateCalc(const LoginScope& scope, const QVariant& myId, const Calc& calc);
SqlStatement deleteCalc(const LoginScope& scope, const QVariant& myId);
// Details of one line (seq given) or of a whole document (seq empty).
SqlStatement deleteCalcOf(const LoginScope& scope, const QString& accNo,
                          const QString& seq = QString());
SqlStatement updateLineBudget(const LoginScope& scope, const QString& accNo, const QString& seq,
                              qint64 budget);

} // namespace BudgetSql
