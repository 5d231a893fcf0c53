// Statements of the statutory allowance adjustment against the payroll database: one pay
// month of one payroll company, its closing flag, its records and their recomputation.
// The payroll database speaks MariaDB, whatever the accounting database is.
#pragma once

#include "data/SqlStatement.h"

class SqlDialect;

// The pay month every statement is limited to, and the one place that writes that
// condition: " and A.smmonth = :month and A.smyear = :year and A.compno = :comp".
struct PayMonth
{
    QString year;  // smyear, 4 digits
    QString month; // smmonth, "01" to "12"
    QString comp;  // compno, the organisation's payroll company (gZr_comp_cd)

    QString clause(const QString& alias = QString()) const;
    void bind(SqlStatement& st) const;
};

namespace AllowanceSql {

// The month's closing flag ('Y' closed); no row means open.
SqlStatement closing(const PayMonth& month);
// The same, inside the import's transaction: the row stays locked until it ends, so the
// month cannot be closed while the import writes.
SqlStatement closingLocked(const PayMonth& month);

// The month's pay records with their statutory allowance line (acccd '05'); names and
// birth data decoded by the payroll database's own getDecoName. inputValue, the form's 입력,
// is the allowance in effect (paymon): a form loaded back unchanged changes nothing. The
// payroll program's own input value (tmpvalue) is neither shown nor written.
SqlStatement records(const SqlDialect& dialect, const PayMonth& month);

// ---- one employee's recomputation
// How many allowance lines the employee has in the month (0 or 1), locked until the import
// ends. Read before the update: the server counts changed rows, not matched ones, so an
// update to the same amount and one that matched nothing both report 0.
SqlStatement allowanceLines(const PayMonth& month, qint64 suppid);
SqlStatement updateAllowance(const PayMonth& month, qint64 suppid, qint64 amount);
// The sum of all the employee's pay lines of the month: the new gross pay.
SqlStatement grossPay(const PayMonth& month, qint64 suppid);
SqlStatement deductions(const PayMonth& month, qint64 suppid);
SqlStatement updateTotals(const PayMonth& month, qint64 suppid, qint64 gross, qint64 net);

} // namespace AllowanceSql
