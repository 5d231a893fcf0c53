/*
 * Builds the statements behind the budget execution report. rows() yields the table of items,
 * subtotals and totals with remainder, spending rate and a mark; months() yields the
 * month-by-month income and expense; columns, title and subtitle describe the grid and the export.
 * Both statements cover the first of the year through the last day of the chosen month. The rate
 * is computed in SQL with whole-number arithmetic through wholeDivision, and rateText repeats the
 * same rule in C++, so both give the same text for the same amounts.
 */
#include "statements/sql/ExecutionSql.h"

#include "data/SqlDialect.h"
#include "statements/sql/BudgetYearSql.h"

namespace ExecutionSql {

namespace {

QString key8(const QDate& d)
{
    // The eight-digit day form that the in_date columns are compared against.
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// Whole-number division of two non-negative amounts, alike on every backend (the exact
// numeric types divide into fractions where SQLite's integers do not).
QString wholeDivision(const SqlDialect& dialect, const QString& a, const QString& b)
{
    // The operands here are never negative, so flooring on SQL Server and truncating elsewhere
    // agree; the default branch relies on the backend's integer division, as with SQLite.
    switch (dialect.backend()) {
    case Backend::PostgreSQL:
        return QStringLiteral("div(%1, %2)").arg(a, b);
    case Backend::MariaDB:
        return QStringLiteral("((%1) DIV (%2))").arg(a, b);
    case Backend::SqlServer:
        return QStringLiteral("cast(floor((%1) / (%2)) as bigint)").arg(a, b);
    default:
        return QStringLiteral("((%1) / (%2))").arg(a, b);
    }
}

// total ÷ budget in percent with one decimal, rounded half away from zero, in whole
// numbers only: a floating quotient would round 12.35 down on one backend and up on another.
QString rateSql(const SqlDialect& dialect, const QString& total, const QString& budget)
{
    // Tenths of a percent, rounded half up: (2000a + b) div 2b equals floor(1000a/b + 0.5). E.g.
    // total 1235 and budget 10000 give 2480000 div 20000 = 124, shown as 12.4.
    const QString tenths =
        wholeDivision(dialect, QStringLiteral("2000 * abs(%1) + abs(%2)").arg(total, budget),
                      QStringLiteral("2 * abs(%1)").arg(budget));
    const QString whole = wholeDivision(dialect, tenths, QStringLiteral("10"));
    // A minus appears only when the signs differ and the rounded value is at least 0.1, since
    // 2000a >= b holds exactly when tenths >= 1; a rate that rounds to 0.0 never shows "-0.0".
    const QString sign =
        QStringLiteral("case when ((%1) < 0 and (%2) > 0 or (%1) > 0 and (%2) < 0) \n"
                       "      and 2000 * abs(%1) >= abs(%2) then '-' else '' end")
            .arg(total, budget);
    // A zero budget yields an empty rate; otherwise the sign, the whole part, a dot and the single
    // tenths digit (tenths minus ten times whole) are joined.
    return QStringLiteral("case when (%1) = 0 then '' else ").arg(budget) +
           dialect.concat({sign, dialect.toText(whole), QStringLiteral("'.'"),
                           dialect.toText(QStringLiteral("(%1) - 10 * %2").arg(tenths, whole))}) +
           QStringLiteral(" end");
}

} // namespace

QDate monthEnd(int year, int month)
{
    // The last day of the month, e.g. the 29th for February of a leap year.
    const QDate first(year, month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

QString rateText(qint64 total, qint64 budget)
{
    // The same rule as rateSql, in C++: e.g. total -50 and budget 1000 give tenths 50 and "-5.0",
    // while total -1 and budget 1000000 give "0.0" with no sign.
    if (budget == 0)
        return QString();
    const quint64 a = quint64(total < 0 ? -total : total);
    const quint64 b = quint64(budget < 0 ? -budget : budget);
    const quint64 tenths = (2000 * a + b) / (2 * b);
    const bool negative = ((total < 0) != (budget < 0)) && total != 0 && 2000 * a >= b;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(tenths / 10) + u'.' +
           QString::number(tenths % 10);
}

SqlStatement rows(const LoginScope& scope, const SqlDialect& dialect, int year, int month)
{
    // Scope on the item code table C, used in both lookups at the 목 level.
    const QString inScope = scope.clause(QStringLiteral("C"));
    const auto concat = [&](const QString& a, const QString& b) { return dialect.concat({a, b}); };
    // Each subtotal is one group of the 목 rows; its label goes to the 관 column and the
    // levels below its own are empty, so that it sorts before the rows it sums.
    const QString sums = QStringLiteral(" sum(L.budg_mon) as budg_mon, sum(L.month_mon) as "
                                        "month_mon, sum(L.total_mon) as total_mon \n");
    // A sums booked amounts per item and class from the year's start to :asOf, keeping the part
    // dated from :monthStart as month_mon, and P is the budget in force. X gives each amount a
    // side: budget rows take the item's class, or '10' when the item is missing from t_budg_code,
    // while booked rows keep their own class and get sort_no '1' when it differs from the item's.
    // L adds the 관, 항 and 목 names. R adds 관계 (ord 12), 항계 (13), one cross-side row per side and
    // the 합계 row (sort 2, ord 21), which sums every row of its side, cross-side ones included.
    const QString sql =
        QStringLiteral(
            " with A as ( \n"
            " select M.chld_cd, M.clss_cd, \n"
            "        sum(case when M.in_date >= :monthStart then D.in_mon else 0 end) as "
            "month_mon, \n"
            "        sum(D.in_mon) as total_mon \n"
            " from t_acc_mst M \n"
            " join t_acc_dtl D on (D.acc_no = M.acc_no and D.busi_cd = M.busi_cd \n"
            "   and D.gb_comp_no = M.gb_comp_no and D.clss_cd = M.clss_cd) \n"
            " where M.in_date between :yearStart and :asOf ") +
        scope.clause(QStringLiteral("M")) +
        QStringLiteral(" \n group by M.chld_cd, M.clss_cd), \n"
                       " P as ") +
        BudgetYearSql::inForce(scope, dialect) +
        QStringLiteral(
            ", \n"
            " X as ( \n"
            " select case when Y.clss_cd = '' then coalesce(C.clss_cd, '10') else Y.clss_cd end "
            "as side, \n"
            "        case when Y.clss_cd <> '' and C.clss_cd is not null and C.clss_cd <> "
            "Y.clss_cd \n"
            "             then '1' else '0' end as sort_no, \n"
            "        Y.chld_cd, Y.budg_mon, Y.month_mon, Y.total_mon \n"
            " from ( \n"
            "   select P.chld_cd, '' as clss_cd, P.budg_mon, 0 as month_mon, 0 as total_mon "
            "from P \n"
            "   union all \n"
            "   select A.chld_cd, A.clss_cd, 0 as budg_mon, A.month_mon, A.total_mon from A \n"
            " ) Y \n"
            " left join t_budg_code C on (C.lvl_cd = '4' and C.chld_cd = Y.chld_cd ") +
        inScope +
        QStringLiteral(
            ")), \n"
            " K as ( \n"
            " select X.side, X.sort_no, X.chld_cd, sum(X.budg_mon) as budg_mon, \n"
            "        sum(X.month_mon) as month_mon, sum(X.total_mon) as total_mon \n"
            " from X group by X.side, X.sort_no, X.chld_cd), \n"
            " L as ( \n"
            " select K.side, K.sort_no, coalesce(E.gov_cd, '') as gov_cd2, \n"
            "        coalesce(E.budg_nm, '') as budg_nm2, coalesce(D.gov_cd, '') as gov_cd3, \n"
            "        coalesce(D.budg_nm, '') as budg_nm3, coalesce(C.gov_cd, '') as gov_cd4, \n"
            "        coalesce(C.budg_nm, K.chld_cd) as budg_nm4, K.chld_cd, \n"
            "        K.budg_mon, K.month_mon, K.total_mon \n"
            " from K \n"
            " left join t_budg_code C on (K.sort_no = '0' and C.lvl_cd = '4' and C.chld_cd = "
            "K.chld_cd ") +
        inScope +
        QStringLiteral(
            ") \n"
            " left join t_budg_code D on (D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
            "   and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no) \n"
            " left join t_budg_code E on (E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
            "   and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no)), \n"
            " R as ( \n"
            " select L.side, L.sort_no, '14' as ord_no, L.gov_cd2, L.budg_nm2, L.gov_cd3, "
            "L.budg_nm3, \n"
            "        L.gov_cd4, L.budg_nm4, L.budg_nm2 as gwan_nm, L.chld_cd, L.budg_mon, "
            "L.month_mon, \n"
            "        L.total_mon \n"
            " from L where L.sort_no = '0' \n"
            " union all \n"
            " select L.side, '0' as sort_no, '13' as ord_no, L.gov_cd2, ") +
        concat(QStringLiteral("L.budg_nm2"), QStringLiteral("' (항계)'")) +
        QStringLiteral(" as budg_nm2, \n"
                       "        L.gov_cd3, L.budg_nm3, '' as gov_cd4, '' as budg_nm4, L.budg_nm2 "
                       "as gwan_nm, \n"
                       "        '' as chld_cd, ") +
        sums +
        QStringLiteral(" from L where L.sort_no = '0' \n"
                       " group by L.side, L.gov_cd2, L.budg_nm2, L.gov_cd3, L.budg_nm3 \n"
                       " union all \n"
                       " select L.side, '0' as sort_no, '12' as ord_no, L.gov_cd2, ") +
        concat(QStringLiteral("L.budg_nm2"), QStringLiteral("' (관계)'")) +
        QStringLiteral(" as budg_nm2, \n"
                       "        '' as gov_cd3, '' as budg_nm3, '' as gov_cd4, '' as budg_nm4, "
                       "L.budg_nm2 as gwan_nm, \n"
                       "        '' as chld_cd, ") +
        sums +
        QStringLiteral(
            " from L where L.sort_no = '0' \n"
            " group by L.side, L.gov_cd2, L.budg_nm2 \n"
            " union all \n"
            " select L.side, '1' as sort_no, '14' as ord_no, '' as gov_cd2, \n"
            "        case when L.side = '10' then '세출과목으로 받은 수입' \n"
            "             else '세입과목으로 쓴 지출' end as budg_nm2, \n"
            "        '' as gov_cd3, '' as budg_nm3, '' as gov_cd4, '' as budg_nm4, '' as "
            "gwan_nm, \n"
            "        '' as chld_cd, ") +
        sums +
        QStringLiteral(
            " from L where L.sort_no = '1' group by L.side \n"
            " union all \n"
            " select L.side, '2' as sort_no, '21' as ord_no, '' as gov_cd2, \n"
            "        case when L.side = '10' then '세입합계' else '세출합계' end as budg_nm2, \n"
            "        '' as gov_cd3, '' as budg_nm3, '' as gov_cd4, '' as budg_nm4, '' as "
            "gwan_nm, \n"
            "        '' as chld_cd, ") +
        sums +
        QStringLiteral(" from L group by L.side) \n"
                       " select R.side, case when R.side = '10' then '세입' else '세출' end as "
                       "side_nm, \n"
                       "        R.sort_no, R.ord_no, R.gov_cd2, R.budg_nm2, R.gov_cd3, "
                       "R.budg_nm3, \n"
                       "        R.gov_cd4, R.budg_nm4, R.gwan_nm, R.chld_cd, \n"
                       "        R.budg_mon, R.month_mon, R.total_mon, \n"
                       // Resolutions booked on the other side's items have no budget to
                       // leave a remainder of.
                       "        case when R.sort_no = '1' then null \n"
                       "             else R.budg_mon - R.total_mon end as rest_mon, \n"
                       "        ") +
        rateSql(dialect, QStringLiteral("R.total_mon"), QStringLiteral("R.budg_mon")) +
        QStringLiteral(" as exec_rate, \n"
                       "        case when R.ord_no <> '14' or R.sort_no <> '0' then '' \n"
                       "             when R.budg_mon = 0 and R.total_mon <> 0 then '예산없음' \n"
                       "             when R.total_mon > R.budg_mon then '초과' else '' end as "
                       "over_mark \n"
                       " from R \n"
                       " order by R.side, R.sort_no, R.gov_cd2, R.gov_cd3, R.gov_cd4, R.ord_no, "
                       "R.chld_cd \n");
    // In the finished statement, rest_mon is null for cross-side rows. over_mark is set only on 목
    // rows of sort 0: "예산없음" for spending without a budget and "초과" when the year's total passes
    // the budget.
    SqlStatement st = scope.statement(sql);
    const QString y = QString::number(year);
    // asOf is the last day of the chosen month, so both the year's total and the budget in force
    // stop there; monthStart opens the month's part, e.g. month 3 splits at the first of March.
    BudgetYearSql::bindYear(st, y, key8(monthEnd(year, month)));
    st.bind(QStringLiteral(":monthStart"), key8(QDate(year, month, 1)));
    return st;
}

SqlStatement months(const LoginScope& scope, const SqlDialect& dialect, int year, int month)
{
    // Characters 5 and 6 of in_date, the month digits such as "03"; a month with no booking gives
    // no row.
    const QString mon = dialect.substr(QStringLiteral("M.in_date"), 5, 2);
    SqlStatement st = scope.statement(
        QStringLiteral(" select ") + mon +
        QStringLiteral(" as mon, \n"
                       "        sum(case when D.clss_cd = '10' then D.in_mon else 0 end) as "
                       "income_mon, \n"
                       "        sum(case when D.clss_cd = '20' then D.in_mon else 0 end) as "
                       "expense_mon \n"
                       " from t_acc_mst M \n"
                       " join t_acc_dtl D on (D.acc_no = M.acc_no and D.busi_cd = M.busi_cd \n"
                       "   and D.gb_comp_no = M.gb_comp_no and D.clss_cd = M.clss_cd) \n"
                       " where M.in_date between :yearStart and :asOf ") +
        scope.clause(QStringLiteral("M")) + QStringLiteral(" \n group by ") + mon +
        QStringLiteral(" \n order by 1 \n"));
    // Only :yearStart and :asOf are used here, so :yearEnd is not bound.
    st.bind(QStringLiteral(":yearStart"), QString::number(year) + QStringLiteral("0101"));
    st.bind(QStringLiteral(":asOf"), key8(monthEnd(year, month)));
    return st;
}

GridColumns columns()
{
    const auto text = [](const char* field, const char* title, int width) {
        return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(title), width);
    };
    const auto amount = [](const char* field, const char* title, int width) {
        return GridColumn::amount(QString::fromLatin1(field), QString::fromUtf8(title), width,
                                  QStringLiteral("#,#0;"));
    };
    // The rate arrives from SQL as text, so it is a text column aligned right like the amounts;
    // the mark is centred.
    GridColumn rate = text("exec_rate", "집행률(%)", 70);
    rate.alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn mark = text("over_mark", "비고", 60);
    mark.alignment = Qt::AlignCenter;
    return {text("side_nm", "구분", 40),
            text("budg_nm2", "관", 130),
            text("budg_nm3", "항", 110),
            text("budg_nm4", "목", 110),
            amount("budg_mon", "예산액", 100),
            amount("month_mon", "당월", 90),
            amount("total_mon", "누계", 100),
            amount("rest_mon", "잔액", 100),
            rate,
            mark};
}

QString title()
{
    return QStringLiteral("예산 대비 집행 현황");
}

QString subtitle(int year, int month)
{
    // The month is not padded, and the day in brackets is the month's last, e.g. month 2 of a leap
    // year ends "-02-29 현재)".
    return QStringLiteral("년도: %1, 월: %2 (%3 현재)")
        .arg(year)
        .arg(month)
        .arg(monthEnd(year, month).toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace ExecutionSql
