/*
 * Builds the SQL of the year statements from two shared line queries: budgetLines() reads adopted
 * budget document lines and resolutionLines() reads resolution lines split by class, both joined
 * up to 관, 항 and 목 through kLevelJoins. revenue() lists budget lines with one total, expenditure()
 * layers three subtotal levels over resolution lines, and settlement() sums both as the CTEs R and
 * X. Every statement goes through ofYear(), which binds the year's range, and its comparison
 * column comes from comparisonSql(), with comparisonText() as the same rule in C++.
 */
#include "statements/sql/StatementSql.h"

#include "common/CommonUtil.h"
#include "data/BudgetVersions.h"
#include "data/SqlDialect.h"

namespace StatementSql {

namespace {

// The 관, 항 and 목 above a level-4 item: the header's item (C), its parent (D) and
// grandparent (E). A deleted item leaves all three empty.
const QString kLevelJoins =
    QStringLiteral(" left join t_budg_code C on (C.lvl_cd = '4' and C.chld_cd = B.chld_cd \n"
                   " and C.busi_cd = B.busi_cd and C.gb_comp_no = B.gb_comp_no) \n"
                   " left join t_budg_code D on (D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
                   " and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no) \n"
                   " left join t_budg_code E on (E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
                   " and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no) \n");

// Lines of the year's adopted budget documents (every version but one still being drawn up)
// with their item's three levels.
QString budgetLines(const LoginScope& scope, const SqlDialect& dialect)
{
    // Lines without a matching B header have a null in_date and fail the year test, so the left
    // join to B keeps no orphan lines. coalesce(C.clss_cd, '10') keeps revenue-class items and
    // also lines whose item is no longer found, which then carry empty levels. Unlike
    // resolutionLines(), the levels come out as chld_cd02..04 and budg_nm02..04 with one gov_cd of
    // the 목.
    return QStringLiteral(" select E.chld_cd as chld_cd02, E.budg_nm as budg_nm02, \n"
                          "        D.chld_cd as chld_cd03, D.budg_nm as budg_nm03, \n"
                          "        C.chld_cd as chld_cd04, C.budg_nm as budg_nm04, \n"
                          "        C.gov_cd, B.chld_cd, A.acc_no, A.seq_no, A.summary, \n"
                          "        A.in_mon, A.pri_mon, B.in_date \n"
                          " from t_budg_dtl A \n"
                          " left join t_budg_mst B on (B.acc_no = A.acc_no and B.busi_cd = "
                          "A.busi_cd \n"
                          " and B.gb_comp_no = A.gb_comp_no) \n") +
           kLevelJoins + QStringLiteral(" where B.in_date between :yearStart and :yearEnd \n"
                                        " and coalesce(C.clss_cd, '10') = '10' \n") +
           BudgetVersions::countedCondition(dialect, QStringLiteral("B")) +
           scope.clause(QStringLiteral("A")) + u'\n';
}

// Lines of the year's resolutions, the amount split by the line's class: income as budget,
// expense as settled.
QString resolutionLines(const LoginScope& scope)
{
    // No class filter: every resolution of the year is returned and split by A.clss_cd, e.g. a
    // line of 500 with class '10' gives budg_mon 500 and acc_mon 0, any other class acc_mon 500.
    // The levels are named by gov_cd here, as gov_cd2..4.
    return QStringLiteral(" select E.gov_cd as gov_cd2, E.budg_nm as budg_nm2, \n"
                          "        D.gov_cd as gov_cd3, D.budg_nm as budg_nm3, \n"
                          "        C.gov_cd as gov_cd4, C.budg_nm as budg_nm4, \n"
                          "        B.chld_cd, A.acc_no, A.seq_no, A.summary, \n"
                          "        case when A.clss_cd = '10' then A.in_mon else 0 end as "
                          "budg_mon, \n"
                          "        case when A.clss_cd = '10' then 0 else A.in_mon end as "
                          "acc_mon \n"
                          " from t_acc_dtl A \n"
                          " left join t_acc_mst B on (B.acc_no = A.acc_no and B.busi_cd = "
                          "A.busi_cd \n"
                          " and B.gb_comp_no = A.gb_comp_no) \n") +
           kLevelJoins + QStringLiteral(" where B.in_date between :yearStart and :yearEnd \n") +
           scope.clause(QStringLiteral("A")) + u'\n';
}

// Year "2025" binds "20250101" and "20251231", so between covers every yyyyMMdd day of that year;
// each statement's SQL must use both names.
SqlStatement ofYear(const LoginScope& scope, const QString& sql, const QString& year)
{
    SqlStatement st = scope.statement(sql);
    st.bind(QStringLiteral(":yearStart"), year + QStringLiteral("0101"));
    st.bind(QStringLiteral(":yearEnd"), year + QStringLiteral("1231"));
    return st;
}

QString concat(const SqlDialect& dialect, const QString& a, const QString& b)
{
    // Two-part shorthand over the dialect's list form.
    return dialect.concat({a, b});
}

} // namespace

QString comparisonSql(const SqlDialect& dialect, const QString& settled, const QString& budget,
                      bool plainShortfall)
{
    // Each operand is wrapped in parentheses so aggregates such as sum(L.in_mon) nest unchanged.
    // Example: settled 1200 against budget 1000 gives "▲" and 200 formatted; 800 against 1000
    // gives 200, unformatted with plainShortfall; equal amounts give a shortfall of 0.
    const QString excess = QStringLiteral("(%1) - (%2)").arg(settled, budget);
    // The > test comes first; when either side is NULL it is not true, so the NULL branch is
    // reached before the shortfall.
    const QString shortfall = QStringLiteral("(%1) - (%2)").arg(budget, settled);
    // Without an amount on either side there is nothing to compare: NULL, as the number
    // formatting of some backends would otherwise turn it into "0".
    return QStringLiteral("case when (%1) > (%2) then %3 \n"
                          "      when (%1) is null or (%2) is null then null \n"
                          "      else %4 end")
        .arg(settled, budget, concat(dialect, QStringLiteral("'▲'"), dialect.formatN0(excess)),
             plainShortfall ? dialect.toText(shortfall) : dialect.formatN0(shortfall));
}

QString comparisonText(qint64 settled, qint64 budget, bool plainShortfall)
{
    // Same branches as comparisonSql() but with no NULL case, so equal amounts give a shortfall of
    // 0.
    if (settled > budget)
        return QStringLiteral("▲") + FormatAmount(settled - budget);
    return plainShortfall ? QString::number(budget - settled) : FormatAmount(budget - settled);
}

bool isSumLabel(const QString& cellText)
{
    // Exact comparison without trimming, so only the bare labels the settlement statement writes
    // match.
    return cellText == QString::fromUtf8(kRevenueSumLabel) ||
           cellText == QString::fromUtf8(kExpenditureSumLabel);
}

SqlStatement revenue(const LoginScope& scope, const SqlDialect& dialect, const QString& year)
{
    // nf is appended to gov_cd in the order, the key that is null on lines whose item was not
    // found.
    const QString nf = dialect.nullsFirst();
    // The '21' row aggregates without group by, so it exists even for a year without lines, with
    // null sums and therefore a null comparison; seq_no alone puts it after every '11' line.
    const QString sql =
        QStringLiteral(" with L as ( \n") + budgetLines(scope, dialect) +
        QStringLiteral(" ) \n"
                       " select '11' as seq_no, L.gov_cd, \n"
                       "        L.budg_nm02, L.budg_nm03, L.budg_nm04, \n"
                       "        L.pri_mon, L.in_mon, L.summary, \n"
                       "        ") +
        comparisonSql(dialect, QStringLiteral("L.in_mon"), QStringLiteral("L.pri_mon")) +
        QStringLiteral(" as inc_mon, \n"
                       "        L.acc_no, L.seq_no as line_no \n"
                       " from L \n"
                       " union all \n"
                       " select '21' as seq_no, '' as gov_cd, \n"
                       "        '합계' as budg_nm02, '' as budg_nm03, '' as budg_nm04, \n"
                       "        sum(L.pri_mon) as pri_mon, sum(L.in_mon) as in_mon, '' as "
                       "summary, \n"
                       "        ") +
        comparisonSql(dialect, QStringLiteral("sum(L.in_mon)"), QStringLiteral("sum(L.pri_mon)")) +
        QStringLiteral(" as inc_mon, \n"
                       "        '' as acc_no, '' as line_no \n"
                       " from L \n"
                       " order by seq_no, gov_cd") +
        nf + QStringLiteral(", acc_no, line_no \n");
    return ofYear(scope, sql, year);
}

SqlStatement expenditure(const LoginScope& scope, const SqlDialect& dialect, const QString& year)
{
    // Shared by all three subtotal levels; each grouping sums the same line amounts.
    const QString sums = QStringLiteral("        sum(L.budg_mon) as budg_mon, sum(L.acc_mon) as "
                                        "acc_mon, \n"
                                        "        ") +
                         comparisonSql(dialect, QStringLiteral("sum(L.acc_mon)"),
                                       QStringLiteral("sum(L.budg_mon)")) +
                         QStringLiteral(" as inc_mon \n"
                                        " from L \n");
    // Subtotal rows belong to no line, so the line fields are blank.
    const QString noLine = QStringLiteral("        '' as chld_cd, '' as acc_no, '' as seq_no, '' "
                                          "as summary, \n");
    // Each subtotal row is one group of the lines: its label goes to the 관 column, and the
    // levels below its own are empty, so that it sorts before the rows it sums.
    auto subtotal = [&](const char* kind, const char* label, const QString& levels,
                        const QString& groupBy) {
        // The label joins the 관 name and the level at every level, e.g. "인건비 (항계)". Worked order
        // under one 관: the 관계 row has gov_cd3 '' and a 항계 row gov_cd4 '', and '' sorts before any
        // non-empty code, so 관계 precedes its 항 and 항계 precedes its 목; a 목계 row shares gov_cd4 with
        // its lines, and ord_no "14" sorts before "15 ".
        return QStringLiteral(" union all \n"
                              " select '%1' as ord_no, \n"
                              "        L.gov_cd2, %2 as budg_nm2, \n")
                   .arg(QLatin1String(kind),
                        concat(dialect, QStringLiteral("L.budg_nm2"),
                               QStringLiteral("' (%1)'").arg(QString::fromUtf8(label)))) +
               levels + noLine + sums + QStringLiteral(" group by ") + groupBy + u'\n';
    };
    const QString nf = dialect.nullsFirst();
    // Line rows carry an empty inc_mon; only subtotal rows compare.
    const QString sql =
        QStringLiteral(" with L as ( \n") + resolutionLines(scope) +
        QStringLiteral(" ) \n"
                       " select '15 ' as ord_no, \n"
                       "        L.gov_cd2, L.budg_nm2, L.gov_cd3, L.budg_nm3, L.gov_cd4, "
                       "L.budg_nm4, \n"
                       "        L.chld_cd, L.acc_no, L.seq_no, L.summary, \n"
                       "        L.budg_mon, L.acc_mon, '' as inc_mon \n"
                       " from L \n") +
        subtotal(kSubItemTotal, "목계",
                 QStringLiteral("        L.gov_cd3, L.budg_nm3, L.gov_cd4, L.budg_nm4, \n"),
                 QStringLiteral("L.gov_cd2, L.budg_nm2, L.gov_cd3, L.budg_nm3, L.gov_cd4, "
                                "L.budg_nm4")) +
        subtotal(kItemTotal, "항계",
                 QStringLiteral("        L.gov_cd3, L.budg_nm3, '' as gov_cd4, '' as "
                                "budg_nm4, \n"),
                 QStringLiteral("L.gov_cd2, L.budg_nm2, L.gov_cd3, L.budg_nm3")) +
        subtotal(kSectionTotal, "관계",
                 QStringLiteral("        '' as gov_cd3, '' as budg_nm3, '' as gov_cd4, '' as "
                                "budg_nm4, \n"),
                 QStringLiteral("L.gov_cd2, L.budg_nm2")) +
        QStringLiteral(" order by gov_cd2%1, gov_cd3%1, gov_cd4%1, ord_no, acc_no, seq_no \n")
            .arg(nf);
    return ofYear(scope, sql, year);
}

SqlStatement settlement(const LoginScope& scope, const SqlDialect& dialect, const QString& year)
{
    const QString nf = dialect.nullsFirst();
    // Both line queries become CTEs, R for budget documents and X for resolutions. Column names
    // come from the first select, so the order by's budg_nm02 also sorts X's budg_nm2 values, and
    // expenditure rows put X.gov_cd4 under gov_cd. The '12' and '22' totals aggregate without
    // group by, giving one row each even for an empty year; only the revenue total writes its
    // shortfall without separators.
    const QString sql =
        QStringLiteral(" with R as ( \n") + budgetLines(scope, dialect) +
        QStringLiteral(" ), \n"
                       " X as ( \n") +
        resolutionLines(scope) +
        QStringLiteral(" ) \n"
                       " select '11' as ord_no, R.gov_cd, \n"
                       "        R.budg_nm02, R.budg_nm03, R.budg_nm04, \n"
                       "        sum(R.pri_mon) as pri_mon, sum(R.in_mon) as in_mon, \n"
                       "        ") +
        comparisonSql(dialect, QStringLiteral("sum(R.in_mon)"), QStringLiteral("sum(R.pri_mon)")) +
        QStringLiteral(" as inc_mon \n"
                       " from R \n"
                       " group by R.gov_cd, R.budg_nm02, R.budg_nm03, R.budg_nm04 \n"
                       " union all \n"
                       " select '12' as ord_no, '' as gov_cd, \n"
                       "        '세입합계' as budg_nm02, '' as budg_nm03, '' as budg_nm04, \n"
                       "        sum(R.pri_mon) as pri_mon, sum(R.in_mon) as in_mon, \n"
                       "        ") +
        comparisonSql(dialect, QStringLiteral("sum(R.in_mon)"), QStringLiteral("sum(R.pri_mon)"),
                      true) +
        QStringLiteral(" as inc_mon \n"
                       " from R \n"
                       " union all \n"
                       " select '21' as ord_no, X.gov_cd4 as gov_cd, \n"
                       "        X.budg_nm2, X.budg_nm3, X.budg_nm4, \n"
                       "        sum(X.budg_mon) as pri_mon, sum(X.acc_mon) as in_mon, \n"
                       "        ") +
        comparisonSql(dialect, QStringLiteral("sum(X.acc_mon)"),
                      QStringLiteral("sum(X.budg_mon)")) +
        QStringLiteral(" as inc_mon \n"
                       " from X \n"
                       " group by X.gov_cd2, X.budg_nm2, X.gov_cd3, X.budg_nm3, X.gov_cd4, "
                       "X.budg_nm4 \n"
                       " union all \n"
                       " select '22' as ord_no, '' as gov_cd, \n"
                       "        '세출합계' as budg_nm02, '' as budg_nm03, '' as budg_nm04, \n"
                       "        sum(X.budg_mon) as pri_mon, sum(X.acc_mon) as in_mon, \n"
                       "        ") +
        comparisonSql(dialect, QStringLiteral("sum(X.acc_mon)"),
                      QStringLiteral("sum(X.budg_mon)")) +
        QStringLiteral(" as inc_mon \n"
                       " from X \n"
                       " order by ord_no, gov_cd%1, budg_nm02%1, budg_nm03%1, budg_nm04%1 \n")
            .arg(nf);
    return ofYear(scope, sql, year);
}

} // namespace StatementSql
