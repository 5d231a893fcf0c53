/*
 * Builds the parameterised statements for a pay month's statutory allowance lines, the paymentslv
 * rows with acccd '05', and for the employee totals in paymentmst. Every statement is scoped by
 * PayMonth: clause appends the year, month and company conditions and bind supplies their values.
 * The per-employee statements put a suppid condition in front of them. The closing and count
 * queries add for update, whose row locks last only for the transaction they run in.
 */
#include "payroll/sql/AllowanceSql.h"

#include "data/SqlDialect.h"

QString PayMonth::clause(const QString& alias) const
{
    // With alias "A" the clause reads " and A.smmonth = :month and A.smyear = :year and A.compno =
    // :comp "; with none the columns stay unqualified. It starts with "and", so the query must
    // already have a where condition, hence the "where 1 = 1" of the callers.
    const QString p = alias.isEmpty() ? QString() : alias + u'.';
    return QStringLiteral(" and ") + p + QStringLiteral("smmonth = :month and ") + p +
           QStringLiteral("smyear = :year and ") + p + QStringLiteral("compno = :comp ");
}

void PayMonth::bind(SqlStatement& st) const
{
    st.named.insert(QStringLiteral(":year"), year);
    st.named.insert(QStringLiteral(":month"), month);
    st.named.insert(QStringLiteral(":comp"), comp);
}

namespace AllowanceSql {

namespace {

SqlStatement scoped(const PayMonth& month, const QString& sql)
{
    SqlStatement st(sql);
    month.bind(st);
    return st;
}

// One employee's rows of the month.
QString employee(const PayMonth& month)
{
    return QStringLiteral(" where suppid = :suppid") + month.clause();
}

} // namespace

SqlStatement closing(const PayMonth& month)
{
    return scoped(month,
                  QStringLiteral(" select closeyn from payclose where 1 = 1") + month.clause());
}

SqlStatement closingLocked(const PayMonth& month)
{
    SqlStatement st = closing(month);
    st.sql += QStringLiteral(" for update");
    return st;
}

SqlStatement records(const SqlDialect& dialect, const PayMonth& month)
{
    const QString nulls = dialect.nullsFirst();
    // Left joins keep employees with no supporter row or no 05 line, with nulls in those columns;
    // inputValue starts as the stored amount. The dialect's null ordering follows each sort key.
    return scoped(
        month,
        QStringLiteral(
            " select A.smyear, A.smmonth, A.suppid, getDecoName(B.suppnm) as suppnm \n"
            "       ,getDecoName(B.perno) as perno \n"
            "       ,A.paytotmon, C.origmon, C.paymon, C.paymon as inputValue \n"
            " from paymentmst A \n"
            " left join supporter B on (B.suppid = A.suppid and B.compno = A.compno) \n"
            " left join paymentslv C on (C.acccd = '05' and C.smmonth = A.smmonth \n"
            "      and C.smyear = A.smyear and C.suppid = A.suppid and C.compno = A.compno) \n"
            " where 1 = 1") +
            month.clause(QStringLiteral("A")) + QStringLiteral("\n order by suppnm") + nulls +
            QStringLiteral(", perno") + nulls);
}

SqlStatement allowanceLines(const PayMonth& month, qint64 suppid)
{
    return scoped(month, QStringLiteral(" select count(*) from paymentslv") + employee(month) +
                             QStringLiteral(" and acccd = '05' for update"))
        .bind(QStringLiteral(":suppid"), suppid);
}

// Only paymon changes; origmon keeps its earlier amount.
SqlStatement updateAllowance(const PayMonth& month, qint64 suppid, qint64 amount)
{
    return scoped(month, QStringLiteral(" update paymentslv set paymon = :amount") +
                             employee(month) + QStringLiteral(" and acccd = '05' "))
        .bind(QStringLiteral(":suppid"), suppid)
        .bind(QStringLiteral(":amount"), amount);
}

// Sums every line of the employee's month, not just 05, counting null amounts as 0: the demo's
// 2200000 + 120000 + 200000 gives 2520000. With no lines at all the sum is null.
SqlStatement grossPay(const PayMonth& month, qint64 suppid)
{
    return scoped(month, QStringLiteral(" select sum(coalesce(paymon, 0)) as paymon "
                                        "from paymentslv") +
                             employee(month))
        .bind(QStringLiteral(":suppid"), suppid);
}

SqlStatement deductions(const PayMonth& month, qint64 suppid)
{
    return scoped(month, QStringLiteral(" select dedtotmon from paymentmst") + employee(month))
        .bind(QStringLiteral(":suppid"), suppid);
}

// dedtotmon is left untouched; only gross and net are rewritten.
SqlStatement updateTotals(const PayMonth& month, qint64 suppid, qint64 gross, qint64 net)
{
    return scoped(month,
                  QStringLiteral(" update paymentmst set paytotmon = :gross, homemon = :net") +
                      employee(month))
        .bind(QStringLiteral(":suppid"), suppid)
        .bind(QStringLiteral(":gross"), gross)
        .bind(QStringLiteral(":net"), net);
}

} // namespace AllowanceSql
