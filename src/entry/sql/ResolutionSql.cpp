/*
 * Builds the SqlStatement objects for resolution documents, a header row in t_acc_mst with
 * numbered lines in t_acc_dtl, plus the NumberSpecs used to allocate their numbers. Every
 * statement is created by LoginScope::statement, and parameters are bound by chained bind calls.
 * Most statements also append scope.clause(), with a table alias where tables are joined. Reads,
 * updates and deletes of one document filter on clss_cd as well as the number; headerClass and
 * itemFunds do not. lockHeader appends the dialect's row lock. itemFunds and list assemble their
 * SQL conditionally and bind only the optional parameters they actually added.
 */
#include "entry/sql/ResolutionSql.h"

#include "data/SqlDialect.h"
#include "statements/sql/BudgetYearSql.h"

namespace ResolutionSql {

// Scoped only by company and business, not by class, so income and expense headers draw on one
// sequence. Each number is the date prefix followed by a four-digit counter, giving a
// twelve-character number for an eight-character date.
NumberSpec documentNumber(const LoginScope& scope, const QString& date)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_acc_mst");
    numbering.column = QStringLiteral("acc_no");
    numbering.scope = {{QStringLiteral("gb_comp_no"), scope.comp},
                       {QStringLiteral("busi_cd"), scope.busi}};
    numbering.prefix = date;
    numbering.width = 4;
    numbering.label = QStringLiteral("전표번호");
    return numbering;
}

// Scoped down to one document of one class, with no prefix and width 2. Each header's lines
// therefore count up on their own.
NumberSpec lineNumber(const LoginScope& scope, const QString& clss, const QString& accNo)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_acc_dtl");
    numbering.column = QStringLiteral("seq_no");
    numbering.scope = {{QStringLiteral("gb_comp_no"), scope.comp},
                       {QStringLiteral("busi_cd"), scope.busi},
                       {QStringLiteral("clss_cd"), clss},
                       {QStringLiteral("acc_no"), accNo}};
    numbering.width = 2;
    numbering.label = QStringLiteral("줄번호");
    return numbering;
}

// The left joins climb the item tree: C is the level-4 item named by the header's chld_cd, D is
// its level-3 parent and E is the level-2 parent. A missing level yields NULL names instead of
// dropping the line. The where test on B.clss_cd still excludes lines that have no matching header
// row. Rows are ordered by seq_no, and the two-digit numbers sort in numeric order.
SqlStatement lines(const LoginScope& scope, const QString& clss, const QString& accNo)
{
    SqlStatement st = scope.statement(
        QStringLiteral(
            " select A.my_id, \n"
            "        E.chld_cd as chld_cd02, E.budg_nm as budg_nm02, \n"
            "        D.chld_cd as chld_cd03, D.budg_nm as budg_nm03, \n"
            "        C.chld_cd as chld_cd04, C.budg_nm as budg_nm04, \n"
            "        C.gov_cd, B.chld_cd, B.acc_cd, F.acc_nm, H.busi_nm, \n"
            "        A.acc_no, A.seq_no, A.summary, A.in_mon, A.comp_no, G.comp_nm, \n"
            "        B.in_date, B.appr_date, B.cash_date, B.incm_date, B.remarks \n"
            " from t_acc_dtl A \n"
            " left join t_acc_mst B on(B.acc_no = A.acc_no and B.busi_cd = A.busi_cd \n"
            " and B.gb_comp_no = A.gb_comp_no) \n"
            " left join t_budg_code C on(C.lvl_cd = '4' and C.chld_cd = B.chld_cd \n"
            " and C.busi_cd = B.busi_cd and C.gb_comp_no = B.gb_comp_no) \n"
            " left join t_budg_code D on(D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
            " and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no) \n"
            " left join t_budg_code E on(E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
            " and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no) \n"
            " left join t_acc_code F on(F.clss_cd = B.clss_cd and F.acc_cd = B.acc_cd \n"
            " and F.busi_cd = B.busi_cd and F.gb_comp_no = B.gb_comp_no) \n"
            " left join t_company G on(G.comp_no = A.comp_no and G.gb_comp_no = A.gb_comp_no) \n"
            " left join t_busi_code H on(H.busi_cd = A.busi_cd and H.gb_comp_no = A.gb_comp_no) \n"
            " where A.acc_no = :acc_no \n"
            " and A.clss_cd = :clss \n"
            " and B.clss_cd = :clss \n") +
        scope.clause(QStringLiteral("A")) + QStringLiteral(" \n order by A.seq_no \n"));
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":clss"), clss);
}

SqlStatement total(const LoginScope& scope, const QString& clss, const QString& accNo)
{
    // coalesce inside sum treats NULL amounts as zero. With no lines at all, sum itself returns
    // NULL.
    SqlStatement st = scope.statement(QStringLiteral(" select sum(coalesce(in_mon, 0)) as in_mon "
                                                     " from t_acc_dtl "
                                                     " where acc_no = :acc_no "
                                                     " and clss_cd = :clss ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":clss"), clss);
}

SqlStatement headerClass(const LoginScope& scope, const QString& accNo)
{
    // No class filter here, so the header of either class is found. Both classes share the number
    // sequence.
    SqlStatement st = scope.statement(QStringLiteral(" select clss_cd from t_acc_mst "
                                                     " where acc_no = :acc_no ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo);
}

SqlStatement lineCount(const LoginScope& scope, const QString& clss, const QString& accNo)
{
    // count(*) returns 0 rather than no row when the document has no lines.
    SqlStatement st =
        scope.statement(QStringLiteral(" select count(*) from t_acc_dtl "
                                       " where acc_no = :acc_no and clss_cd = :clss ") +
                        scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":clss"), clss);
}

SqlStatement insertHeader(const LoginScope& scope, const QString& clss, const QString& chldCd,
                          const QString& accCd, const QString& accNo, const QString& date,
                          const QString& today)
{
    // Approval, cash-book and ledger dates start as the proposal date; the header dialog
    // moves them later.
    SqlStatement st = scope.statement(
        QStringLiteral(" insert into t_acc_mst \n"
                       " (gb_comp_no, busi_cd, clss_cd, chld_cd, acc_cd, acc_no, in_date, \n"
                       "  appr_date, cash_date, incm_date, emp_no, reg_date) \n"
                       " values(:comp, :busi, :clss, :chld_cd, :acc_cd, :acc_no, :date, \n"
                       "  :date, :date, :date, '', :today) \n"));
    return st.bind(QStringLiteral(":clss"), clss)
        .bind(QStringLiteral(":chld_cd"), chldCd)
        .bind(QStringLiteral(":acc_cd"), accCd)
        .bind(QStringLiteral(":acc_no"), accNo)
        .bind(QStringLiteral(":date"), date)
        .bind(QStringLiteral(":today"), today);
}

// The partner's code and name are both stored on the line. lines() also joins t_company by comp_no
// for G.comp_nm, so both names can be read side by side.
SqlStatement insertLine(const LoginScope& scope, const QString& clss, const QString& accNo,
                        const QString& seq, const Line& line, const QString& today)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, \n"
                       "   seq_no, summary, in_mon, comp_no, comp_nm, reg_date) \n"
                       " values(:comp, :busi, :clss, :acc_no, :seq, :summary, :amount, \n"
                       "   :comp_no, :comp_nm, :today) \n"));
    return st.bind(QStringLiteral(":clss"), clss)
        .bind(QStringLiteral(":acc_no"), accNo)
        .bind(QStringLiteral(":seq"), seq)
        .bind(QStringLiteral(":summary"), line.summary)
        .bind(QStringLiteral(":amount"), line.amount)
        .bind(QStringLiteral(":comp_no"), line.compNo)
        .bind(QStringLiteral(":comp_nm"), line.compNm)
        .bind(QStringLiteral(":today"), today);
}

// The line is found by my_id, and acc_no and seq_no never change. With the class filter and scope
// clause added, a my_id of another class or scope matches no row.
SqlStatement updateLine(const LoginScope& scope, const QString& clss, const QVariant& myId,
                        const Line& line)
{
    SqlStatement st = scope.statement(QStringLiteral(" update t_acc_dtl set summary = :summary, "
                                                     " in_mon = :amount, comp_no = :comp_no, "
                                                     " comp_nm = :comp_nm "
                                                     " where my_id = :my_id and clss_cd = :clss ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":summary"), line.summary)
        .bind(QStringLiteral(":amount"), line.amount)
        .bind(QStringLiteral(":comp_no"), line.compNo)
        .bind(QStringLiteral(":comp_nm"), line.compNm)
        .bind(QStringLiteral(":my_id"), myId)
        .bind(QStringLiteral(":clss"), clss);
}

// Only the line is removed, even when it was the last one. Removing the header is a separate
// statement, and lineCount tells whether any lines remain.
SqlStatement deleteLine(const LoginScope& scope, const QString& clss, const QVariant& myId)
{
    SqlStatement st = scope.statement(QStringLiteral(" delete from t_acc_dtl "
                                                     " where my_id = :my_id and clss_cd = :clss ") +
                                      scope.clause());
    return st.bind(QStringLiteral(":my_id"), myId).bind(QStringLiteral(":clss"), clss);
}

SqlStatement deleteHeader(const LoginScope& scope, const QString& clss, const QString& accNo)
{
    // Deletes only the t_acc_mst row. The document's lines in t_acc_dtl are not touched by this
    // statement.
    SqlStatement st =
        scope.statement(QStringLiteral(" delete from t_acc_mst "
                                       " where acc_no = :acc_no and clss_cd = :clss ") +
                        scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":clss"), clss);
}

// forUpdate is appended after the scope clause, so the lock ends the statement. No row comes back
// when the header is gone or belongs to the other class.
SqlStatement lockHeader(const LoginScope& scope, const SqlDialect& dialect, const QString& clss,
                        const QString& accNo)
{
    SqlStatement st = scope.statement(QStringLiteral(" select acc_no from t_acc_mst "
                                                     " where acc_no = :acc_no and clss_cd = :clss ") +
                                      scope.clause() + dialect.forUpdate());
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":clss"), clss);
}

SqlStatement itemFunds(const LoginScope& scope, const SqlDialect& dialect, const QString& chldCd,
                       const QVariant& exceptMyId)
{
    // Counted as the expenditure statement counts them: income resolutions are the item's
    // funds, expense resolutions what was spent, by the header's date within the year. An
    // item with an adopted budget (or a transfer) has that as its budget instead.
    QString sql = QStringLiteral(
        " select sum(case when A.clss_cd = '10' then coalesce(A.in_mon, 0) else 0 end) as funds, \n"
        "        sum(case when A.clss_cd = '10' then 0 else coalesce(A.in_mon, 0) end) as spent, \n"
        "        (select F.budg_mon from ") + BudgetYearSql::inForce(scope, dialect) +
        QStringLiteral(" F where F.chld_cd = :chld_cd) as budget \n"
        " from t_acc_dtl A \n"
        " join t_acc_mst B on(B.acc_no = A.acc_no and B.busi_cd = A.busi_cd \n"
        " and B.gb_comp_no = A.gb_comp_no) \n"
        " where B.chld_cd = :chld_cd \n"
        " and B.in_date between :year_start and :year_end \n");
    // The scope clause goes in before the optional exclusion, so the exclusion always comes last
    // in the where clause.
    sql += scope.clause(QStringLiteral("A"));
    // Both tests skip a default-constructed QVariant and a null id. The same condition guards the
    // bind below, so the placeholder and its value are always added together.
    if (exceptMyId.isValid() && !exceptMyId.isNull())
        sql += QStringLiteral(" and A.my_id <> :except_id");
    SqlStatement st = scope.statement(sql);
    st.bind(QStringLiteral(":chld_cd"), chldCd)
        .bind(QStringLiteral(":year_start"), scope.year + QStringLiteral("0101"))
        .bind(QStringLiteral(":year_end"), scope.year + QStringLiteral("1231"));
    // Binds the parameters of inForce's derived table with the year and its last day, so budget is
    // the amount in force at year's end.
    BudgetYearSql::bindYear(st, scope.year, scope.year + QStringLiteral("1231"));
    if (exceptMyId.isValid() && !exceptMyId.isNull())
        st.bind(QStringLiteral(":except_id"), exceptMyId);
    return st;
}

SqlStatement list(const LoginScope& scope, const SqlDialect& dialect, const QString& clss,
                  const QString& from, const QString& to, const QString& summary)
{
    // A summary of only spaces counts as no filter.
    const bool filtered = !summary.trimmed().isEmpty();
    QString sql =
        QStringLiteral(" select A.my_id, E.chld_cd as chld_cd2, E.budg_nm as budg_nm2, \n"
                       "        D.chld_cd as chld_cd3, D.budg_nm as budg_nm3, \n"
                       "        B.chld_cd as chld_cd4, C.budg_nm as budg_nm4, \n"
                       "        C.gov_cd, B.in_date, B.acc_cd, F.acc_nm, A.acc_no, \n"
                       "        A.seq_no, A.summary, A.in_mon, A.remarks, B.prn_yn, \n"
                       "        ") +
        dialect.substr(QStringLiteral("A.acc_no"), 9, 4) +
        QStringLiteral(" as ord_no \n"
                       " from t_acc_dtl A \n"
                       " left join t_acc_mst B on(B.acc_no = A.acc_no and B.busi_cd = A.busi_cd "
                       "and B.gb_comp_no = A.gb_comp_no) \n"
                       " left join t_budg_code C on(C.lvl_cd = '4' and C.chld_cd = B.chld_cd \n"
                       " and C.busi_cd = B.busi_cd and C.gb_comp_no = B.gb_comp_no) \n"
                       " left join t_budg_code D on(D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
                       " and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no) \n"
                       " left join t_budg_code E on(E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
                       " and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no) \n"
                       " left join t_acc_code F on(F.clss_cd = B.clss_cd and F.acc_cd = B.acc_cd \n"
                       " and F.busi_cd = B.busi_cd and F.gb_comp_no = B.gb_comp_no) \n"
                       " where 1=1 ");
    if (filtered)
        sql += QStringLiteral(" and ") +
               LikeMatch(QStringLiteral("A.summary"), QStringLiteral(":summary")) + u' ';
    // The tests on B.in_date and B.clss_cd drop lines with no header despite the left join.
    // Sorting by acc_no then seq_no keeps each document's lines together and in order.
    sql += QStringLiteral("\n and B.in_date between :from and :to \n"
                          " and B.clss_cd = :clss \n") +
           scope.clause(QStringLiteral("A")) + QStringLiteral(" \n order by A.acc_no, A.seq_no \n");
    SqlStatement st = scope.statement(sql);
    st.bind(QStringLiteral(":from"), from)
        .bind(QStringLiteral(":to"), to)
        .bind(QStringLiteral(":clss"), clss);
    // Bound only when the predicate was added above, to keep the placeholder and its value paired.
    if (filtered)
        st.bind(QStringLiteral(":summary"), LikeContains(summary));
    return st;
}

SqlStatement header(const LoginScope& scope, const QString& clss, const QString& accNo)
{
    // Reads the dates and remarks the dialog edits, plus chld_cd and acc_cd, which headerNames
    // takes as input.
    SqlStatement st = scope.statement(
        QStringLiteral(" select chld_cd, acc_cd, in_date, appr_date, cash_date, incm_date, "
                       "remarks \n from t_acc_mst \n"
                       " where acc_no = :acc_no and clss_cd = :clss ") +
        scope.clause());
    return st.bind(QStringLiteral(":acc_no"), accNo).bind(QStringLiteral(":clss"), clss);
}

SqlStatement headerNames(const LoginScope& scope, const QString& clss, const QString& chldCd,
                         const QString& accCd)
{
    // An income resolution carries no account: its item alone is looked up, without the
    // account join, so the 세목 label stays empty.
    const bool income = clss == QLatin1String("10");
    // Example: class "10" binds chldCd to :code and filters on the item itself. Class "20" binds
    // accCd and finds the item through the t_acc_code row joined on its chld_cd. Unlike lines(),
    // the parent joins here also match clss_cd. An item whose use_yn is not 'Y' returns no row.
    QString sql =
        QStringLiteral(" select C.chld_cd as chld_cd02, C.budg_nm as budg_nm02, \n"
                       "        B.chld_cd as chld_cd03, B.budg_nm as budg_nm03, \n"
                       "        A.gov_cd, A.chld_cd as chld_cd04, A.budg_nm as budg_nm04, \n");
    sql += income ? QStringLiteral("        '' as acc_cd, '' as acc_nm \n")
                  : QStringLiteral("        D.acc_cd, D.acc_nm \n");
    sql += QStringLiteral(
        " from t_budg_code A \n"
        " left join t_budg_code B on(B.lvl_cd = '3' and B.chld_cd = A.prts_cd \n"
        " and B.clss_cd = A.clss_cd and B.busi_cd = A.busi_cd and B.gb_comp_no = A.gb_comp_no) \n"
        " left join t_budg_code C on(C.lvl_cd = '2' and C.chld_cd = B.prts_cd \n"
        " and C.clss_cd = B.clss_cd and C.busi_cd = B.busi_cd and C.gb_comp_no = B.gb_comp_no) \n");
    if (!income)
        sql += QStringLiteral(" left join t_acc_code D on(D.chld_cd = A.chld_cd \n"
                              " and D.clss_cd = A.clss_cd and D.busi_cd = A.busi_cd "
                              "and D.gb_comp_no = A.gb_comp_no) \n");
    sql += QStringLiteral(" where A.use_yn = 'Y' \n");
    sql += income ? QStringLiteral(" and A.chld_cd = :code \n")
                  : QStringLiteral(" and D.acc_cd = :code \n");
    sql += QStringLiteral(" and A.lvl_cd = '4' ") + scope.clause(QStringLiteral("A"));
    SqlStatement st = scope.statement(sql);
    return st.bind(QStringLiteral(":code"), income ? chldCd : accCd);
}

SqlStatement updateHeader(const LoginScope& scope, const QString& clss, const QString& accNo,
                          const HeaderDates& dates)
{
    // Writes only the four dates and remarks. chld_cd, acc_cd and clss_cd keep their inserted
    // values.
    SqlStatement st =
        scope.statement(QStringLiteral(" update t_acc_mst set in_date = :in_date, "
                                       " appr_date = :appr_date, "
                                       " cash_date = :cash_date, "
                                       " incm_date = :incm_date, "
                                       " remarks = :remarks "
                                       " where acc_no = :acc_no and clss_cd = :clss ") +
                        scope.clause());
    return st.bind(QStringLiteral(":in_date"), dates.inDate)
        .bind(QStringLiteral(":appr_date"), dates.apprDate)
        .bind(QStringLiteral(":cash_date"), dates.cashDate)
        .bind(QStringLiteral(":incm_date"), dates.incmDate)
        .bind(QStringLiteral(":remarks"), dates.remarks)
        .bind(QStringLiteral(":acc_no"), accNo)
        .bind(QStringLiteral(":clss"), clss);
}

} // namespace ResolutionSql
