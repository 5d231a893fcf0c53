/*
 * Builds the statements for budget transfers, which are t_budg_trans rows moving trans_mon from
 * one level-4 item to another, plus lookups about the items involved. Those lookups cover the item
 * tree, a row lock on an item, the budget in force on a date and the spending up to that date.
 * Every statement is created through scoped, which simply calls scope.statement, and most reads
 * and changes append scope.clause(). insert and update share bindValues, so both bind the same set
 * of column parameters before binding acc_no.
 */
#include "entry/sql/TransferSql.h"

#include "data/SqlDialect.h"
#include "statements/sql/BudgetYearSql.h"

namespace TransferSql {

namespace {

// Adds nothing to scope.statement. Scope filters still have to be appended by each caller through
// scope.clause().
SqlStatement scoped(const LoginScope& scope, const QString& sql)
{
    return scope.statement(sql);
}

QString yearOf(const QString& date)
{
    // Takes the first four characters of a YYYYMMDD date. A shorter string comes back whole.
    return date.left(4);
}

} // namespace

SqlStatement list(const LoginScope& scope, const QString& year)
{
    // Compares in_date as text from year + "0101" to year + "1231", which covers every eight-digit
    // date of that year. The left joins keep a transfer whose item codes no longer resolve, with
    // NULL names.
    SqlStatement st = scoped(
        scope,
        QStringLiteral(
            " select T.acc_no, T.in_date, \n"
            "        T.from_chld_cd, F.gov_cd as from_gov_cd, F.budg_nm as from_nm, \n"
            "        T.to_chld_cd, G.gov_cd as to_gov_cd, G.budg_nm as to_nm, \n"
            "        T.trans_mon, T.reason, T.appr_emp_nm, T.appr_date, T.board_date \n"
            " from t_budg_trans T \n"
            " left join t_budg_code F on (F.lvl_cd = '4' and F.chld_cd = T.from_chld_cd \n"
            " and F.busi_cd = T.busi_cd and F.gb_comp_no = T.gb_comp_no) \n"
            " left join t_budg_code G on (G.lvl_cd = '4' and G.chld_cd = T.to_chld_cd \n"
            " and G.busi_cd = T.busi_cd and G.gb_comp_no = T.gb_comp_no) \n"
            " where T.in_date between :yearStart and :yearEnd ") +
            scope.clause(QStringLiteral("T")) + QStringLiteral(" \n order by T.in_date, T.acc_no"));
    st.bind(QStringLiteral(":yearStart"), year + QStringLiteral("0101"))
        .bind(QStringLiteral(":yearEnd"), year + QStringLiteral("1231"));
    return st;
}

SqlStatement expenditureItems(const LoginScope& scope)
{
    // Only level-4 items of class "20" are listed, each with its level-3 and level-2 parents. Rows
    // are ordered by gov_cd and then chld_cd.
    return scoped(scope,
                  QStringLiteral(
                      " select C.chld_cd, C.gov_cd, C.budg_nm, D.budg_nm as item_nm, \n"
                      "        E.budg_nm as section_nm, D.chld_cd as item_cd, \n"
                      "        E.chld_cd as section_cd \n"
                      " from t_budg_code C \n"
                      " left join t_budg_code D on (D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
                      " and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no) \n"
                      " left join t_budg_code E on (E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
                      " and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no) \n"
                      " where C.lvl_cd = '4' and C.clss_cd = '20' ") +
                      scope.clause(QStringLiteral("C")) +
                      QStringLiteral(" \n order by C.gov_cd, C.chld_cd"));
}

SqlStatement item(const LoginScope& scope, const QString& chldCd)
{
    // Any level or class can match. clss_cd and lvl_cd are returned so the caller can check them,
    // and no row comes back for a code outside the scope.
    return scoped(scope,
                  QStringLiteral(
                      " select C.chld_cd, C.clss_cd, C.lvl_cd, C.gov_cd, C.budg_nm, \n"
                      "        D.chld_cd as item_cd, E.chld_cd as section_cd, \n"
                      "        D.budg_nm as item_nm, E.budg_nm as section_nm \n"
                      " from t_budg_code C \n"
                      " left join t_budg_code D on (D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
                      " and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no) \n"
                      " left join t_budg_code E on (E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
                      " and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no) \n"
                      " where C.chld_cd = :chld ") +
                      scope.clause(QStringLiteral("C")))
        .bind(QStringLiteral(":chld"), chldCd);
}

SqlStatement lockItem(const LoginScope& scope, const SqlDialect& dialect, const QString& chldCd)
{
    // FOR UPDATE on the item's row makes other units of work that lock the same item wait until
    // this one ends.
    return scoped(scope, QStringLiteral("select chld_cd from t_budg_code where chld_cd = :chld") +
                             scope.clause() + dialect.forUpdate())
        .bind(QStringLiteral(":chld"), chldCd);
}

SqlStatement budgetInForce(const LoginScope& scope, const SqlDialect& dialect,
                           const QString& chldCd, const QString& date)
{
    // Example: for a date "YYYYMMDD", inForce is bound with year "YYYY" and that date, giving the
    // budget in force on that day. The result is empty when the item has none.
    SqlStatement st = scoped(scope, QStringLiteral("select F.budg_mon from ") +
                                        BudgetYearSql::inForce(scope, dialect) +
                                        QStringLiteral(" F where F.chld_cd = :chld"));
    BudgetYearSql::bindYear(st, yearOf(date), date);
    return st.bind(QStringLiteral(":chld"), chldCd);
}

SqlStatement spent(const LoginScope& scope, const QString& chldCd, const QString& date)
{
    // Counts only expense resolutions of the item, from the first day of the date's year through
    // the date itself. Unlike the resolution totals, coalesce wraps the sum, so the result is 0
    // rather than NULL when nothing was spent.
    return scoped(scope, QStringLiteral(
                             " select coalesce(sum(A.in_mon), 0) as spent_mon \n"
                             " from t_acc_dtl A \n"
                             " join t_acc_mst B on (B.acc_no = A.acc_no and B.busi_cd = A.busi_cd \n"
                             " and B.gb_comp_no = A.gb_comp_no) \n"
                             " where B.clss_cd = '20' and B.chld_cd = :chld \n"
                             " and B.in_date between :yearStart and :asOf ") +
                             scope.clause(QStringLiteral("A")))
        .bind(QStringLiteral(":chld"), chldCd)
        .bind(QStringLiteral(":yearStart"), yearOf(date) + QStringLiteral("0101"))
        .bind(QStringLiteral(":asOf"), date);
}

SqlStatement stored(const LoginScope& scope, const QString& accNo)
{
    // Reads the whole stored row by its number, all columns.
    return scoped(scope, QStringLiteral("select * from t_budg_trans where acc_no = :acc_no") +
                             scope.clause())
        .bind(QStringLiteral(":acc_no"), accNo);
}

NumberSpec numbering(const LoginScope& scope, const QString& date)
{
    // Uses its own table, so transfer numbers form a sequence apart from resolution numbers. The
    // format is still the date prefix plus four digits, per company and business.
    NumberSpec n;
    n.table = QStringLiteral("t_budg_trans");
    n.column = QStringLiteral("acc_no");
    n.scope = {{QStringLiteral("gb_comp_no"), scope.comp}, {QStringLiteral("busi_cd"), scope.busi}};
    n.prefix = date;
    n.width = 4;
    n.label = QStringLiteral("전용번호");
    return n;
}

namespace {

void bindValues(SqlStatement& st, const Values& v)
{
    // The amount is wrapped as a qint64 QVariant explicitly. acc_no is left out here because
    // insert and update bind it afterwards.
    st.bind(QStringLiteral(":in_date"), v.date)
        .bind(QStringLiteral(":from_cd"), v.fromCd)
        .bind(QStringLiteral(":to_cd"), v.toCd)
        .bind(QStringLiteral(":mon"), QVariant::fromValue<qint64>(v.amount))
        .bind(QStringLiteral(":reason"), v.reason)
        .bind(QStringLiteral(":appr_id"), v.approverId)
        .bind(QStringLiteral(":appr_nm"), v.approverName)
        .bind(QStringLiteral(":appr_date"), v.approvalDate)
        .bind(QStringLiteral(":board_date"), v.boardDate)
        .bind(QStringLiteral(":emp_no"), v.empNo)
        .bind(QStringLiteral(":reg_date"), v.regDate);
}

} // namespace

SqlStatement insert(const LoginScope& scope, const QString& accNo, const Values& v)
{
    // acc_no has to be allocated beforehand from numbering() for the same date.
    SqlStatement st = scoped(
        scope, QStringLiteral("insert into t_budg_trans(gb_comp_no, busi_cd, acc_no, in_date, "
                              "from_chld_cd, to_chld_cd, trans_mon, reason, appr_emp_id, "
                              "appr_emp_nm, appr_date, board_date, emp_no, reg_date) "
                              "values(:comp, :busi, :acc_no, :in_date, :from_cd, :to_cd, :mon, "
                              ":reason, :appr_id, :appr_nm, :appr_date, :board_date, :emp_no, "
                              ":reg_date)"));
    bindValues(st, v);
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

SqlStatement update(const LoginScope& scope, const QString& accNo, const Values& v)
{
    // Rewrites every column except acc_no and the scope columns, including emp_no and reg_date
    // taken from v.
    SqlStatement st = scoped(
        scope, QStringLiteral("update t_budg_trans set in_date = :in_date, from_chld_cd = :from_cd, "
                              "to_chld_cd = :to_cd, trans_mon = :mon, reason = :reason, "
                              "appr_emp_id = :appr_id, appr_emp_nm = :appr_nm, "
                              "appr_date = :appr_date, board_date = :board_date, "
                              "emp_no = :emp_no, reg_date = :reg_date "
                              "where acc_no = :acc_no") +
                   scope.clause());
    bindValues(st, v);
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

SqlStatement remove(const LoginScope& scope, const QString& accNo)
{
    // Deletes the transfer by number within the scope.
    return scoped(scope, QStringLiteral("delete from t_budg_trans where acc_no = :acc_no") +
                             scope.clause())
        .bind(QStringLiteral(":acc_no"), accNo);
}

} // namespace TransferSql
