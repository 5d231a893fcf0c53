// Statements of the resolution screens (entry, list, header dialog): income ("10") and
// expense ("20") resolutions, a header in t_acc_mst and its lines in t_acc_dtl.
#pragma once

#include "data/SqlLike.h"

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace ResolutionSql {

// Document numbers: the date followed by four digits, one sequence for both classes.
NumberSpec documentNumber(const LoginScope& scope, const QString& date);
// Line numbers "01".."99" of one document.
NumberSpec lineNumber(const LoginScope& scope, const QString& clss, const QString& accNo);

// The document's lines with its header, item levels, account and partner names.
SqlStatement lines(const LoginScope& scope, const QString& clss, const QString& accNo);
SqlStatement total(const LoginScope& scope, const QString& clss, const QString& accNo);
// The class of the header holding the number (either class), empty when there is none.
SqlStatement headerClass(const LoginScope& scope, const QString& accNo);
SqlStatement lineCount(const LoginScope& scope, const QString& clss, const QString& accNo);

SqlStatement insertHeader(const LoginScope& scope, const QString& clss, const QString& chldCd,
                          const QString& accCd, const QString& accNo, const QString& date,
                          const QString& today);
struct Line
{
    QString summary;
    qint64 amount = 0;
    QString compNo;
    QString compNm;
};
SqlStatement insertLine(const LoginScope& scope, const QString& clss, const QString& accNo,
                        const QString& seq, const Line& line, const QString& today);
SqlStatement updateLine(const LoginScope& scope, const QString& clss, const QVariant& myId,
                        const Line& line);
SqlStatement deleteLine(const LoginScope& scope, const QString& clss, const QVariant& myId);
SqlStatement deleteHeader(const LoginScope& scope, const QString& clss, const QString& accNo);
// The header's number, its row locked until the unit of work ends; empty when it is gone.
SqlStatement lockHeader(const LoginScope& scope, const SqlDialect& dialect, const QString& clss,
                        const QString& accNo);

// Funds (income resolutions), spending (expense resolutions) and the budget in force at the
// year's end (NULL for an item without an adopted budget) of a level-4 item in the fiscal
// year, without the line `exceptMyId` (the one being edited; none when invalid).
SqlStatement itemFunds(const LoginScope& scope, const SqlDialect& dialect, const QString& chldCd,
                       const QVariant& exceptMyId = QVariant());

// The list: lines of one class whose header date lies in the period.
SqlStatement list(const LoginScope& scope, const SqlDialect& dialect, const QString& clss,
                  const QString& from, const QString& to, const QString& summary);

// Header dialog.
SqlStatement header(const LoginScope& scope, const QString& clss, const QString& accNo);
SqlStatement headerNames(const LoginScope& scope, const QString& clss, const QString& chldCd,
                         const QString& accCd);
struct HeaderDates
{
    QString inDate, apprDate, cashDate, incmDate, remarks;
};
SqlStatement updateHeader(const LoginScope& scope, const QString& clss, const QString& accNo,
                          const HeaderDates& dates);


} // namespace ResolutionSql
