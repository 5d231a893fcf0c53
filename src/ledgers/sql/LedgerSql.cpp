/*
 * Builds the SQL of the cash book and the ledgers as SqlStatement values with named binds,
 * assembled from shared string pieces. Lines are split by class code, "10" into in_mon and "20"
 * into out_mon. The cash book unions an optional carried-forward row with the revenue and
 * expenditure lines of the range, and computes the running balance with a window sum. Its 소계 and
 * 누계 come from separate total statements that class lines the same way. The keyed and general
 * ledgers read both classes through ledgerLinesSql and join the level-4 item and the account.
 * Small helpers format the trailer lines and messages and turn grid values into whole won.
 */
#include "ledgers/sql/LedgerSql.h"

#include "common/CommonUtil.h"
#include "data/Money.h"
#include "data/SqlLike.h"
#include "data/SqlDialect.h"

#include <QDate>

namespace LedgerSql {

namespace {

// Appended only when a summary text is given. The :summ bind is then set from LikeContains of that
// text.
const QString kSummaryCondition = QStringLiteral(" and ") +
                                  LikeMatch(QStringLiteral("A.summary"), QStringLiteral(":summ")) +
                                  QStringLiteral(" \n");

// The carried-forward row: one row dated the day before the range holding the revenue and
// expenditure of the fiscal year up to that day. Ends in "union all" to chain onto the lines.
QString carryOverSql(const LoginScope& scope)
{
    // The template is filled twice, once per class. Both fills read the amount from A.in_mon, and
    // the header's class alone decides whether it lands in in_mon or out_mon.
    const QString branch =
        QStringLiteral("       select %1 \n"
                       "       from t_acc_dtl A, t_acc_mst B \n"
                       "       where A.acc_no = B.acc_no \n"
                       "       and A.busi_cd = B.busi_cd \n"
                       "       and A.gb_comp_no = B.gb_comp_no \n"
                       "       and B.clss_cd = '%2' \n") +
        scope.clause(QStringLiteral("A")) +
        QStringLiteral(" \n"
                       "       and B.in_date between :yearStart and :dayBefore \n");
    // The outer sums fold the two branch rows into one row. COALESCE turns a class with no lines,
    // whose sum is NULL, into 0. Example: revenue 1,000,000 and expenditure 400,000 up to the day
    // before give in_mon 1,000,000 and out_mon 400,000, a net of 600,000.
    return QStringLiteral(" select cast(:dayBefore as varchar(10)) as acc_date, \n"
                          "        '000000000000' as acc_no, \n"
                          "        '00000000' as gpm_no, \n"
                          "        '000000' as acc_code, \n"
                          "        '이월' as acc_name, \n"
                          "        '00' as seq_no, \n"
                          "        '이월금' as acc_summary, \n"
                          "        '000000' as comp_no, \n"
                          "        '' as comp_nm, \n"
                          "        sum(COALESCE(A.in_mon, 0)) as in_mon, \n"
                          "        sum(COALESCE(A.out_mon, 0)) as out_mon \n"
                          " from ( \n") +
           branch.arg(QStringLiteral("sum(A.in_mon) as in_mon, 0 as out_mon"),
                      QStringLiteral("10")) +
           QStringLiteral("       union all \n") +
           branch.arg(QStringLiteral("0 as in_mon, sum(A.in_mon) as out_mon"),
                      QStringLiteral("20")) +
           QStringLiteral(" ) A \n"
                          " union all \n");
}

// One class of the cash book's lines; the class is the header's.
QString cashBookBranch(const LoginScope& scope, const SqlDialect& dialect, bool revenue,
                       bool filtered)
{
    // gpm_no is a substring of B.acc_no built through the dialect, because substring syntax
    // differs by database. The %1 to %4 fills choose the caption, the amount side and the header
    // class from revenue.
    return QStringLiteral(" select B.in_date as acc_date, \n"
                          "        B.acc_no, \n"
                          "        %1 as gpm_no, \n"
                          "        B.acc_cd as acc_code, \n"
                          "        '%2' as acc_name, \n"
                          "        A.seq_no, \n"
                          "        A.summary as acc_summary, \n"
                          "        A.comp_no, \n"
                          "        C.comp_nm, \n"
                          "        %3 \n"
                          " from t_acc_dtl A \n"
                          " left join t_acc_mst B on (B.acc_no = A.acc_no and B.busi_cd = "
                          "A.busi_cd and B.gb_comp_no = A.gb_comp_no) \n"
                          " left join t_company C on (C.comp_no = A.comp_no) \n"
                          " where B.clss_cd = '%4' \n")
               .arg(dialect.substr(QStringLiteral("B.acc_no"), 5, 10),
                    revenue ? QStringLiteral("수입") : QStringLiteral("지출"),
                    revenue ? QStringLiteral("A.in_mon, 0 as out_mon")
                            : QStringLiteral("0 as in_mon, A.in_mon as out_mon"),
                    revenue ? QStringLiteral("10") : QStringLiteral("20")) +
           (filtered ? kSummaryCondition : QString()) +
           QStringLiteral(" and B.in_date between :from and :to \n") +
           scope.clause(QStringLiteral("A")) + u'\n';
}

// Lines of both classes, amounts split into in_mon and out_mon; `condition` narrows them
// further (an item, a partner, nothing).
QString ledgerLinesSql(const LoginScope& scope, const QString& condition)
{
    // Unlike the cash book, these branches require the line's class to equal its header's and
    // select by the line's class. The condition text is inserted before the class filter.
    const QString branch =
        QStringLiteral("    select A.gb_comp_no, A.busi_cd, B.in_date, B.chld_cd, B.acc_cd, "
                       "A.acc_no, A.seq_no, \n"
                       "           A.summary, %1 \n"
                       "    from t_acc_dtl A, t_acc_mst B \n"
                       "    where A.acc_no = B.acc_no \n"
                       "    and A.clss_cd = B.clss_cd \n"
                       "    and A.busi_cd = B.busi_cd \n"
                       "    and A.gb_comp_no = B.gb_comp_no \n") +
        condition + QStringLiteral("    and A.clss_cd = '%2' \n") +
        scope.clause(QStringLiteral("A")) +
        QStringLiteral(" \n"
                       "    and B.in_date between :from and :to \n");
    // COALESCE gives each side 0 instead of NULL, so the later in_mon - out_mon is never NULL.
    return branch.arg(QStringLiteral("COALESCE(A.in_mon, 0) as in_mon, 0 as out_mon"),
                      QStringLiteral("10")) +
           QStringLiteral("    union all \n") +
           branch.arg(QStringLiteral("0 as in_mon, COALESCE(A.in_mon, 0) as out_mon"),
                      QStringLiteral("20"));
}

// The level-4 expenditure item and the account of each line.
const QString kItemJoins = QStringLiteral(
    " left join t_budg_code B on (B.lvl_cd = '4' and B.clss_cd = '20' \n"
    " and B.chld_cd = A.chld_cd and B.busi_cd = A.busi_cd and B.gb_comp_no = A.gb_comp_no) \n"
    " left join t_acc_code C on (C.acc_cd = A.acc_cd \n"
    " and C.chld_cd = A.chld_cd and C.busi_cd = A.busi_cd and C.gb_comp_no = A.gb_comp_no) \n");

SqlStatement keyedLedger(const LoginScope& scope, const QString& condition, const QString& key,
                         const QString& from, const QString& to)
{
    // The running balance is ordered by acc_no and seq_no, and rows sharing both are peers with
    // one value. Example: lines in 1,000, out 300 and in 200 give 1,000, 700 and 900.
    SqlStatement st = scope.statement(
        QStringLiteral(
            " select A.in_date, A.chld_cd, B.gov_cd, B.budg_nm, A.acc_cd, C.acc_nm, \n"
            "        A.acc_no, A.seq_no, A.summary, A.in_mon, A.out_mon, \n"
            "        SUM(A.in_mon - A.out_mon) OVER (ORDER BY A.acc_no, A.seq_no) AS blnc_mon, \n"
            "        '     ' as remarks \n"
            " from ( \n") +
        ledgerLinesSql(scope, condition) + QStringLiteral(" ) A \n") + kItemJoins +
        QStringLiteral(" order by acc_no, seq_no, in_mon, out_mon \n"));
    // The one :key bind serves whichever condition was passed, an item code or a partner number.
    st.bind(QStringLiteral(":key"), key);
    st.bind(QStringLiteral(":from"), from);
    st.bind(QStringLiteral(":to"), to);
    return st;
}

} // namespace

bool hasCarryRow(const CashBookCriteria& c)
{
    // Example: with year "2024", a from of "20240101" gets no carry row, and neither does any
    // search with a summary. A from of "20240315" gets a row covering 20240101 to 20240314.
    return c.summary.isEmpty() && c.from != c.year + QStringLiteral("0101");
}

QString dayBefore(const QString& from)
{
    // Example: "20240301" gives "20240229". A from that does not parse as yyyyMMdd is returned
    // unchanged.
    const QDate d = QDate::fromString(from, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.addDays(-1).toString(QStringLiteral("yyyyMMdd")) : from;
}

SqlStatement cashBook(const LoginScope& scope, const SqlDialect& dialect, const CashBookCriteria& c)
{
    const bool filtered = !c.summary.isEmpty();
    // The same flag decides both the carry SQL and its binds. :yearStart and :dayBefore are bound
    // only when the text that names them is included.
    const bool carry = hasCarryRow(c);
    // The window's order is the listing's: rows that share a document and line number are
    // peers and get one running value. The outer order only settles how peers are listed.
    SqlStatement st = scope.statement(
        QStringLiteral(" select B.acc_date, B.acc_no, B.gpm_no, B.acc_code, B.acc_name, "
                       "B.seq_no, \n"
                       "        B.acc_summary, B.comp_no, B.comp_nm, B.in_mon, B.out_mon, \n"
                       "        SUM(B.in_mon - B.out_mon) OVER (ORDER BY B.acc_no, "
                       "B.seq_no) AS blnc_mon \n"
                       " from ( \n") +
        (carry ? carryOverSql(scope) : QString()) + cashBookBranch(scope, dialect, true, filtered) +
        QStringLiteral(" union all \n") + cashBookBranch(scope, dialect, false, filtered) +
        QStringLiteral(" ) B \n"
                       " order by acc_no, seq_no, acc_name, in_mon, out_mon \n"));
    st.bind(QStringLiteral(":from"), c.from);
    st.bind(QStringLiteral(":to"), c.to);
    if (carry) {
        st.bind(QStringLiteral(":yearStart"), c.year + QStringLiteral("0101"));
        st.bind(QStringLiteral(":dayBefore"), dayBefore(c.from));
    }
    if (filtered)
        st.bind(QStringLiteral(":summ"), LikeContains(c.summary));
    return st;
}

namespace {

// The lines are classed by their header, as in the listing, so that 소계 always adds up the
// rows the listing shows.
SqlStatement cashTotals(const LoginScope& scope, const QString& from, const QString& to,
                        const QString& summary)
{
    const bool filtered = !summary.isEmpty();
    const QString branch =
        QStringLiteral("    select %1 \n"
                       "    from t_acc_dtl A \n"
                       "    left join t_acc_mst B on (B.acc_no = A.acc_no \n"
                       "    and B.busi_cd = A.busi_cd and B.gb_comp_no = A.gb_comp_no) \n"
                       "    where B.clss_cd = '%2' \n") +
        (filtered ? kSummaryCondition : QString()) +
        QStringLiteral("    and B.in_date between :from and :to \n") +
        scope.clause(QStringLiteral("A")) + u'\n';
    // sum over no rows yields NULL, so a range without lines gives one row whose three values are
    // NULL.
    SqlStatement st = scope.statement(
        QStringLiteral(" select sum(A.in_mon) as in_mon, \n"
                       "        sum(A.out_mon) as out_mon, \n"
                       "        sum(A.in_mon - A.out_mon) as blnc_mon \n"
                       " from ( \n") +
        branch.arg(QStringLiteral("A.in_mon as in_mon, 0 as out_mon"), QStringLiteral("10")) +
        QStringLiteral("    union all \n") +
        branch.arg(QStringLiteral("0 as in_mon, A.in_mon as out_mon"), QStringLiteral("20")) +
        QStringLiteral(" ) A \n"));
    st.bind(QStringLiteral(":from"), from);
    st.bind(QStringLiteral(":to"), to);
    if (filtered)
        st.bind(QStringLiteral(":summ"), LikeContains(summary));
    return st;
}

} // namespace

SqlStatement cashBookRangeTotals(const LoginScope& scope, const CashBookCriteria& c)
{
    // 소계 keeps the summary filter but has no carry row, so it adds up the period's lines as the
    // listing shows them.
    return cashTotals(scope, c.from, c.to, c.summary);
}

SqlStatement cashBookYearTotals(const LoginScope& scope, const QString& year)
{
    // 누계 always covers 0101 to 1231 of the given year and ignores the summary filter.
    return cashTotals(scope, year + QStringLiteral("0101"), year + QStringLiteral("1231"),
                      QString());
}

SqlStatement accountLedger(const LoginScope& scope, const SqlDialect& /*dialect*/,
                           const QString& chldCd, const QString& from, const QString& to)
{
    // The item key is matched on the header's chld_cd, while the partner key below is matched on
    // the line's comp_no.
    return keyedLedger(scope, QStringLiteral("    and B.chld_cd = :key \n"), chldCd, from, to);
}

SqlStatement partnerLedger(const LoginScope& scope, const SqlDialect& /*dialect*/,
                           const QString& compNo, const QString& from, const QString& to)
{
    return keyedLedger(scope, QStringLiteral("    and A.comp_no = :key \n"), compNo, from, to);
}

// ord_no '11', '12' and '13' order each gov_cd group as its lines first, then its 소계. The 합계 row
// gets gov_cd '999999' and ord_no '13', and nullsFirst places the lines without an item code ahead
// of the others.
SqlStatement generalLedger(const LoginScope& scope, const SqlDialect& dialect, const QString& from,
                           const QString& to)
{
    // The lines with their item and account are read once (L) and listed, summed by item
    // and summed in all.
    const QString sums =
        QStringLiteral("        sum(L.in_mon) as in_mon, sum(L.out_mon) as out_mon, \n"
                       "        sum(L.out_mon - L.in_mon) as blnc_mon, '' as remarks \n"
                       " from L \n");
    // Summary rows blank the line columns so that they union with the line rows, and their in_date
    // column carries the caption. Their 잔액 is out_mon minus in_mon: in 200 and out 500 give 300.
    const QString blank = QStringLiteral("        '' as chld_cd, '' as budg_nm, '' as acc_cd, '' "
                                         "as acc_nm, \n"
                                         "        '' as acc_no, '' as seq_no, '' as summary, \n");
    // Lines whose item is not an expenditure level-4 item have no code and form the first
    // group (SQL Server and SQLite sort NULL first; PostgreSQL is told to).
    SqlStatement st = scope.statement(
        QStringLiteral(" with L as ( \n"
                       " select B.gov_cd, A.in_date, A.chld_cd, B.budg_nm, A.acc_cd, C.acc_nm, \n"
                       "        A.acc_no, A.seq_no, A.summary, A.in_mon, A.out_mon \n"
                       " from ( \n") +
        ledgerLinesSql(scope, QString()) + QStringLiteral(" ) A \n") + kItemJoins +
        QStringLiteral(" ) \n"
                       " select L.gov_cd, '11' as ord_no, \n"
                       "        L.in_date, L.chld_cd, L.budg_nm, L.acc_cd, L.acc_nm, \n"
                       "        L.acc_no, L.seq_no, L.summary, L.in_mon, L.out_mon, \n"
                       "        0 as blnc_mon, '' as remarks \n"
                       " from L \n"
                       " union all \n"
                       " select L.gov_cd, '12' as ord_no, \n"
                       "        '소계' as in_date, \n") +
        blank + sums +
        QStringLiteral(" group by L.gov_cd \n"
                       " union all \n"
                       " select '999999' as gov_cd, '13' as ord_no, \n"
                       "        '합계' as in_date, \n") +
        blank + sums + QStringLiteral(" order by gov_cd") + dialect.nullsFirst() +
        QStringLiteral(", ord_no, acc_no, seq_no \n"));
    // Only :from and :to are bound, because the general ledger passes no condition to
    // ledgerLinesSql.
    st.bind(QStringLiteral(":from"), from);
    st.bind(QStringLiteral(":to"), to);
    return st;
}

// Example: period in 1,000 and out 300 give "소계  수입액 1,000  지출액 300  잔액 700". The 누계 line follows,
// built the same way.
QStringList cashBookTotalsLines(qint64 periodIn, qint64 periodOut, qint64 yearIn,
                                qint64 yearOut)
{
    const auto line = [](const QString& caption, qint64 in, qint64 out) {
        return QStringLiteral("%1  수입액 %2  지출액 %3  잔액 %4")
            .arg(caption, FormatAmount(in), FormatAmount(out), FormatAmount(in - out));
    };
    return {line(QStringLiteral("소계"), periodIn, periodOut),
            line(QStringLiteral("누계"), yearIn, yearOut)};
}

QString crossedFiscalYearMessage(const QDate& from, const QDate& to)
{
    // Both dates are printed as yyyy-MM-dd inside the message text.
    return QStringLiteral("현금출납부의 기간은 한 회계연도 안이어야 합니다 (%1~%2). 연도별로 "
                          "나누어 조회하세요.")
        .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
}

QString ledgerTotalLine(qint64 total)
{
    // Example: 3,000 gives "[합계 3,000]", which matches the bottom panel's caption and value.
    return QStringLiteral("[합계 %1]").arg(FormatAmount(total));
}

qint64 money(const QVariant& value)
{
    // The grid's amounts are converted through Money, so the ledger total is added up in whole won
    // as integers.
    return Money::fromValue(value);
}

} // namespace LedgerSql
