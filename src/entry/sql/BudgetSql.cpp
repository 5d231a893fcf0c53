/*
 * Builds the SQL for budget documents: headers in t_budg_mst, lines in t_budg_dtl and calculation
 * rows in t_budg_calc, plus the NumberSpecs that number each of them. Every statement comes from
 * LoginScope::statement, and those with a where clause also carry scope.clause, which keeps them
 * within the login's company and business. The line reads join each line through its header to its
 * item codes at three levels. Nothing here runs a statement: running them and grouping them into
 * transactions are left to callers.
 */
#include "entry/sql/BudgetSql.h"

#include "data/SqlLike.h"
#include "data/SqlDialect.h"
#include "entry/sql/ResolutionSql.h"

namespace BudgetSql {

namespace {

// Column and value pairs that scope each number series to the login's company and business; the
// line and calculation series append further columns.
QList<std::pair<QString, QVariant>> orgAndBusiness(const LoginScope& scope)
{
    return {{QStringLiteral("gb_comp_no"), scope.comp}, {QStringLiteral("busi_cd"), scope.busi}};
}

// Joins line A to its header B, then to the level-4 code C named by B.chld_cd, its level-3 parent
// D through C.prts_cd, and the level-2 parent E through D.prts_cd, each within the same company
// and business. Because the joins are left joins, a line whose header or codes are missing still
// appears, with nulls in those columns.
const QString kLevels =
    QStringLiteral(" left join t_budg_mst B on(B.acc_no = A.acc_no and B.busi_cd = A.busi_cd \n"
                   " and B.gb_comp_no = A.gb_comp_no) \n"
                   " left join t_budg_code C on(C.lvl_cd = '4' and C.chld_cd = B.chld_cd \n"
                   " and C.busi_cd = B.busi_cd and C.gb_comp_no = B.gb_comp_no) \n"
                   " left join t_budg_code D on(D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
                   " and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no) \n"
                   " left join t_budg_code E on(E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
                   " and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no) \n");

} // namespace

// Header numbers are four-digit counters under the document date as prefix, one series per company
// and business.
NumberSpec documentNumber(const LoginScope& scope, const QString& date)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_budg_mst");
    numbering.column = QStringLiteral("acc_no");
    numbering.scope = orgAndBusiness(scope);
    numbering.prefix = date;
    numbering.width = 4;
    numbering.label = QStringLiteral("전표번호");
    return numbering;
}

// Line numbers are two-digit counters within one document (acc_no); no prefix is set.
NumberSpec lineNumber(const LoginScope& scope, const QString& accNo)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_budg_dtl");
    numbering.column = QStringLiteral("seq_no");
    numbering.scope = orgAndBusiness(scope);
    numbering.scope.append({QStringLiteral("acc_no"), accNo});
    numbering.width = 2;
    numbering.label = QStringLiteral("줄번호");
    return numbering;
}

// Calculation numbers are three-digit counters within one line, keyed by both acc_no and seq_no.
NumberSpec calcNumber(const LoginScope& scope, const QString& accNo, const QString& seq)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_budg_calc");
    numbering.column = QStringLiteral("calc_no");
    numbering.scope = orgAndBusiness(scope);
    numbering.scope.append({QStringLiteral("acc_no"), accNo});
    numbering.scope.append({QStringLiteral("seq_no"), seq});
    numbering.width = 3;
    numbering.label = QStringLiteral("산출내역 번호");
    return numbering;
}

// Every line of one document with its names at three levels, in seq_no order; the scope clause is
// qualified with A because the joined tables share its columns.
SqlStatement lines(const LoginScope& scope, const QString& accNo)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" select A.my_id, \n"
                       "        E.chld_cd as chld_cd02, E.budg_nm as budg_nm02, \n"
                       "        D.chld_cd as chld_cd03, D.budg_nm as budg_nm03, \n"
                       "        C.chld_cd as chld_cd04, C.budg_nm as budg_nm04, \n"
                       "        C.gov_cd, B.chld_cd, A.acc_no, A.seq_no, A.summary, \n"
                       "        A.in_mon, A.pri_mon, B.in_date \n"
                       " from t_budg_dtl A \n") +
        kLevels + QStringLiteral(" where A.acc_no = :acc_no ") + scope.clause(QStringLiteral("A")) +
        QStringLiteral(" \n order by A.seq_no \n"));
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

// Null amounts count as 0. With no lines at all, SQL's sum over no rows yields null rather than 0.
SqlStatement total(const LoginScope& scope, const QString& accNo)
{
    SqlStatement st = scope.statement(QStringLiteral(" select sum(coalesce(in_mon, 0)) as in_mon "
                                                     " from t_budg_dtl where acc_no = :acc_no ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

// emp_no is stored as an empty string, and ver_no records the version the header belongs to. The
// :comp and :busi placeholders are not bound here.
SqlStatement insertHeader(const LoginScope& scope, const QString& chldCd, const QString& accNo,
                          const QString& date, const QString& today, int version)
{
    SqlStatement st = scope.statement(QStringLiteral(
        " insert into t_budg_mst \n"
        " (gb_comp_no, busi_cd, chld_cd, acc_no, in_date, emp_no, reg_date, ver_no) \n"
        " values(:comp, :busi, :chld_cd, :acc_no, :date, '', :today, :ver_no) \n"));
    return st.bind(QStringLiteral(":chld_cd"), chldCd)
        .bind(QStringLiteral(":acc_no"), accNo)
        .bind(QStringLiteral(":date"), date)
        .bind(QStringLiteral(":today"), today)
        .bind(QStringLiteral(":ver_no"), version);
}

// The header's version number, as stored by insertHeader.
SqlStatement headerVersion(const LoginScope& scope, const QString& accNo)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" select ver_no from t_budg_mst where acc_no = :acc_no ") + scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

// Note the mapping: line.settled goes to in_mon and line.budget to pri_mon, matching the column
// order in updateLine.
SqlStatement insertLine(const LoginScope& scope, const QString& accNo, const QString& seq,
                        const Line& line, const QString& today)
{
    SqlStatement st = scope.statement(QStringLiteral(
        " insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, summary, "
        "in_mon, pri_mon, reg_date) \n"
        " values(:comp, :busi, :acc_no, :seq, :summary, :settled, :budget, :today) \n"));
    return st.bind(QStringLiteral(":acc_no"), accNo)
        .bind(QStringLiteral(":seq"), seq)
        .bind(QStringLiteral(":summary"), line.summary)
        .bind(QStringLiteral(":settled"), line.settled)
        .bind(QStringLiteral(":budget"), line.budget)
        .bind(QStringLiteral(":today"), today);
}

// Addressed by my_id; the scope clause keeps the update from reaching a row of another company or
// business that carries that id.
SqlStatement updateLine(const LoginScope& scope, const QVariant& myId, const Line& line)
{
    SqlStatement st = scope.statement(QStringLiteral(" update t_budg_dtl set summary = :summary, "
                                                     " in_mon = :settled, pri_mon = :budget "
                                                     " where my_id = :my_id ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":summary"), line.summary)
        .bind(QStringLiteral(":settled"), line.settled)
        .bind(QStringLiteral(":budget"), line.budget)
        .bind(QStringLiteral(":my_id"), myId);
}

// Removes only the line; its calculation rows are removed separately with deleteCalcOf or
// deleteCalc.
SqlStatement deleteLine(const LoginScope& scope, const QVariant& myId)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" delete from t_budg_dtl where my_id = :my_id ") + scope.clause());
    return st.bind(QStringLiteral(":my_id"), myId);
}

// Removes only the header row, so lines and calculation rows need their own deletes.
SqlStatement deleteHeader(const LoginScope& scope, const QString& accNo)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" delete from t_budg_mst where acc_no = :acc_no ") + scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

// The dialect's row-lock suffix follows the scope clause so it ends the statement. The lock holds
// only while the caller's transaction is open.
SqlStatement lockHeader(const LoginScope& scope, const SqlDialect& dialect, const QString& accNo)
{
    SqlStatement st = scope.statement(QStringLiteral(" select acc_no from t_budg_mst "
                                                     " where acc_no = :acc_no ") +
                                      scope.clause() + dialect.forUpdate());
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

// Counts a document's lines.
SqlStatement lineCount(const LoginScope& scope, const QString& accNo)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" select count(*) from t_budg_dtl where acc_no = :acc_no ") +
        scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

// Lines of one class with the document date between from and to, both ends included, ordered by
// document and line. Lines without a level-4 code count as class '10'. ord_no is the four
// characters of acc_no from position 9. The version is joined on the header's ver_no and on the
// budget year, taken as the first four characters of in_date. While the version's state_cd is 'O',
// its name gets ' (편성중)' appended; otherwise a missing version shows as an empty string.
SqlStatement list(const LoginScope& scope, const SqlDialect& dialect, const QString& clss,
                  const QString& from, const QString& to, const QString& summary)
{
    // A blank or all-space summary adds no filter and binds no :summary.
    const bool filtered = !summary.trimmed().isEmpty();
    QString sql = QStringLiteral(" select A.my_id, \n"
                                 "        E.chld_cd as chld_cd02, E.budg_nm as budg_nm02, \n"
                                 "        D.chld_cd as chld_cd03, D.budg_nm as budg_nm03, \n"
                                 "        C.chld_cd as chld_cd04, C.budg_nm as budg_nm04, \n"
                                 "        C.gov_cd, B.chld_cd, A.acc_no, A.seq_no, A.summary, \n"
                                 "        A.in_mon, A.pri_mon, B.in_date, ") +
                  dialect.substr(QStringLiteral("A.acc_no"), 9, 4) +
                  QStringLiteral(" as ord_no, \n"
                                 "        case when V.state_cd = 'O' then ") +
                  dialect.concat({QStringLiteral("V.ver_nm"), QStringLiteral("' (편성중)'")}) +
                  QStringLiteral(" else coalesce(V.ver_nm, '') end as ver_nm \n"
                                 " from t_budg_dtl A \n") +
                  kLevels +
                  QStringLiteral(" left join t_budg_ver V on(V.gb_comp_no = B.gb_comp_no \n"
                                 " and V.busi_cd = B.busi_cd and V.ver_no = B.ver_no \n"
                                 " and V.budg_year = ") +
                  dialect.substr(QStringLiteral("B.in_date"), 1, 4) +
                  QStringLiteral(") \n where coalesce(C.clss_cd, '10') = :clss ");
    if (filtered)
        sql += QStringLiteral(" and ") +
               LikeMatch(QStringLiteral("A.summary"), QStringLiteral(":summary")) + u' ';
    sql += QStringLiteral("\n and B.in_date between :from and :to \n") +
           scope.clause(QStringLiteral("A")) + QStringLiteral(" \n order by A.acc_no, A.seq_no \n");
    SqlStatement st = scope.statement(sql);
    st.bind(QStringLiteral(":from"), from)
        .bind(QStringLiteral(":to"), to)
        .bind(QStringLiteral(":clss"), clss == QLatin1String("20") ? clss : QStringLiteral("10"));
    if (filtered)
        st.bind(QStringLiteral(":summary"), LikeContains(summary));
    return st;
}

// One line's code, level-4 name, summary and both amounts, found by document and line number.
SqlStatement lineInfo(const LoginScope& scope, const QString& accNo, const QString& seq)
{
    SqlStatement st = scope.statement(QStringLiteral(" select C.gov_cd, C.budg_nm as budg_nm04, "
                                                     "A.summary, A.pri_mon, A.in_mon \n"
                                                     " from t_budg_dtl A \n") +
                                      kLevels +
                                      QStringLiteral(" where A.acc_no = :acc_no "
                                                     " and A.seq_no = :seq ") +
                                      scope.clause(QStringLiteral("A")));
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":seq"), seq);
}

// Calculation rows of one line in calc_no order.
SqlStatement calcRows(const LoginScope& scope, const QString& accNo, const QString& seq)
{
    // The quantity as text: whole-number reading of numeric columns would drop its fraction.
    SqlStatement st =
        scope.statement(QStringLiteral(" select my_id, calc_no, calc_text, unit_mon, "
                                       "cast(qty as varchar(20)) as qty, in_mon, remarks \n"
                                       " from t_budg_calc \n"
                                       " where acc_no = :acc_no and seq_no = :seq ") +
                        scope.clause() + QStringLiteral(" order by calc_no "));
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":seq"), seq);
}

// cnt is 0 when the line has no calculation rows, while sum over those rows is then null despite
// the coalesce.
SqlStatement calcSum(const LoginScope& scope, const QString& accNo, const QString& seq)
{
    SqlStatement st = scope.statement(QStringLiteral(" select sum(coalesce(in_mon, 0)) as in_mon, "
                                                     " count(*) as cnt from t_budg_calc "
                                                     " where acc_no = :acc_no and seq_no = :seq ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":seq"), seq);
}

// The :comp and :busi placeholders are not bound here; calc.amount goes to in_mon.
SqlStatement insertCalc(const LoginScope& scope, const QString& accNo, const QString& seq,
                        const QString& calcNo, const Calc& calc, const QString& today)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" insert into t_budg_calc(gb_comp_no, busi_cd, acc_no, seq_no, "
                       "calc_no, calc_text, unit_mon, qty, in_mon, remarks, reg_date) \n"
                       " values(:comp, :busi, :acc_no, :seq, :calc_no, :text, :unit, :qty, "
                       ":amount, :remarks, :today) \n"));
    return st.bind(QStringLiteral(":acc_no"), accNo)
        .bind(QStringLiteral(":seq"), seq)
        .bind(QStringLiteral(":calc_no"), calcNo)
        .bind(QStringLiteral(":text"), calc.text)
        .bind(QStringLiteral(":unit"), calc.unit)
        .bind(QStringLiteral(":qty"), calc.qty)
        .bind(QStringLiteral(":amount"), calc.amount)
        .bind(QStringLiteral(":remarks"), calc.remarks)
        .bind(QStringLiteral(":today"), today);
}

// Rewrites every editable field of one calculation row; its acc_no, seq_no and calc_no stay as
// they are.
SqlStatement updateCalc(const LoginScope& scope, const QVariant& myId, const Calc& calc)
{
    SqlStatement st = scope.statement(QStringLiteral(" update t_budg_calc set calc_text = :text, "
                                                     " unit_mon = :unit, qty = :qty, "
                                                     " in_mon = :amount, remarks = :remarks "
                                                     " where my_id = :my_id ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":text"), calc.text)
        .bind(QStringLiteral(":unit"), calc.unit)
        .bind(QStringLiteral(":qty"), calc.qty)
        .bind(QStringLiteral(":amount"), calc.amount)
        .bind(QStringLiteral(":remarks"), calc.remarks)
        .bind(QStringLiteral(":my_id"), myId);
}

SqlStatement deleteCalc(const LoginScope& scope, const QVariant& myId)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" delete from t_budg_calc where my_id = :my_id ") + scope.clause());
    return st.bind(QStringLiteral(":my_id"), myId);
}

// With an empty seq it deletes the calculation rows of every line in the document; :seq is added
// and bound only when seq is given.
SqlStatement deleteCalcOf(const LoginScope& scope, const QString& accNo, const QString& seq)
{
    QString sql = QStringLiteral(" delete from t_budg_calc where acc_no = :acc_no ");
    if (!seq.isEmpty())
        sql += QStringLiteral(" and seq_no = :seq ");
    SqlStatement st = scope.statement(sql + scope.clause());
    st.bind(QStringLiteral(":acc_no"), accNo);
    if (!seq.isEmpty())
        st.bind(QStringLiteral(":seq"), seq);
    return st;
}

// Overwrites only pri_mon of one line; in_mon and the summary stay as they are.
SqlStatement updateLineBudget(const LoginScope& scope, const QString& accNo, const QString& seq,
                              qint64 budget)
{
    SqlStatement st = scope.statement(QStringLiteral(" update t_budg_dtl set pri_mon = :budget "
                                                     " where acc_no = :acc_no and seq_no = :seq ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":budget"), budget)
        .bind(QStringLiteral(":acc_no"), accNo)
        .bind(QStringLiteral(":seq"), seq);
}

} // namespace BudgetSql
