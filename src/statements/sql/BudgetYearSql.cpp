/*
 * Builds SQL text for derived tables of budget per item: the budget lines of the year's headers
 * plus transfers, each counted into its destination and out of its source, summed by chld_cd.
 * Callers splice the text into a larger statement. They bind :yearStart, :yearEnd and :asOf
 * through bindYear, and bind :version themselves for versionColumns.
 */
#include "statements/sql/BudgetYearSql.h"

#include "data/SqlDialect.h"

namespace BudgetYearSql {

namespace {

// The year of a budget header, as t_budg_ver keys it.
QString headerYear(const SqlDialect& dialect)
{
    // Characters 1 to 4 of the header's in_date, compared with the version row's budg_year.
    return dialect.substr(QStringLiteral("B.in_date"), 1, 4);
}

// E.g. 100 moved from item a to item b yields b +100 and a -100 through amountIn and amountOut;
// both halves take only transfers dated from :yearStart to :asOf.
QString transfers(const LoginScope& scope, const QString& amountIn, const QString& amountOut)
{
    // Each transfer twice: into its destination, out of its source.
    return QStringLiteral(" select T.to_chld_cd as chld_cd, ") + amountIn +
           QStringLiteral(" from t_budg_trans T \n"
                          " where T.in_date between :yearStart and :asOf ") +
           scope.clause(QStringLiteral("T")) +
           QStringLiteral(" \n union all \n"
                          " select T.from_chld_cd as chld_cd, ") +
           amountOut +
           QStringLiteral(" from t_budg_trans T \n"
                          " where T.in_date between :yearStart and :asOf ") +
           scope.clause(QStringLiteral("T")) + u'\n';
}

} // namespace

QString inForce(const LoginScope& scope, const SqlDialect& dialect)
{
    // A header dated in the year is dropped only when a matching version row is open ('O'), or is
    // above version 0 and was decided after :asOf; a header with no version row counts.
    return QStringLiteral(
               " (select X.chld_cd, sum(X.mon) as budg_mon from ( \n"
               " select B.chld_cd, coalesce(A.pri_mon, 0) as mon \n"
               " from t_budg_dtl A \n"
               " join t_budg_mst B on (B.acc_no = A.acc_no and B.busi_cd = A.busi_cd \n"
               " and B.gb_comp_no = A.gb_comp_no) \n"
               " where B.in_date between :yearStart and :yearEnd \n"
               " and not exists (select 1 from t_budg_ver V \n"
               "   where V.gb_comp_no = B.gb_comp_no and V.busi_cd = B.busi_cd \n"
               "   and V.budg_year = ") +
           headerYear(dialect) +
           QStringLiteral(" and V.ver_no = B.ver_no \n"
                          "   and (V.state_cd = 'O' or (V.ver_no > 0 and V.decide_date > :asOf))) \n") +
           scope.clause(QStringLiteral("A")) + QStringLiteral(" \n union all \n") +
           transfers(scope, QStringLiteral("T.trans_mon as mon"),
                     QStringLiteral("-T.trans_mon as mon")) +
           QStringLiteral(" ) X group by X.chld_cd) ");
}

void bindYear(SqlStatement& st, const QString& year, const QString& asOf)
{
    // yearStart and yearEnd are the year followed by "0101" and "1231"; asOf is bound as given.
    st.bind(QStringLiteral(":yearStart"), year + QStringLiteral("0101"))
        .bind(QStringLiteral(":yearEnd"), year + QStringLiteral("1231"))
        .bind(QStringLiteral(":asOf"), asOf);
}

QString versionColumns(const LoginScope& scope, const SqlDialect& dialect)
{
    Q_UNUSED(dialect);
    // before_mon takes versions below :version and after_mon those up to and including it, with no
    // check of the version's state; e.g. version 0 at 100 and version 1 at 50, with :version 1,
    // give before 100 and after 150.
    return QStringLiteral(
               " (select X.chld_cd, sum(X.before_mon) as before_mon, sum(X.after_mon) as "
               "after_mon from ( \n"
               " select B.chld_cd, \n"
               "   case when B.ver_no < :version then coalesce(A.pri_mon, 0) else 0 end as "
               "before_mon, \n"
               "   coalesce(A.pri_mon, 0) as after_mon \n"
               " from t_budg_dtl A \n"
               " join t_budg_mst B on (B.acc_no = A.acc_no and B.busi_cd = A.busi_cd \n"
               " and B.gb_comp_no = A.gb_comp_no) \n"
               " where B.in_date between :yearStart and :yearEnd and B.ver_no <= :version \n") +
           scope.clause(QStringLiteral("A")) + QStringLiteral(" \n union all \n") +
           transfers(scope, QStringLiteral("T.trans_mon as before_mon, T.trans_mon as after_mon"),
                     QStringLiteral("-T.trans_mon as before_mon, -T.trans_mon as after_mon")) +
           QStringLiteral(" ) X group by X.chld_cd) ");
}

} // namespace BudgetYearSql
