/*
 * Builds the parameterised statements of sign-in and password change. Each function returns SQL
 * text with ? placeholders and the values to bind in their order, so account ids, organisations
 * and hashes are never spliced into the text. The login history gains one row per attempt,
 * failures are counted by id, and one update turns them into successes.
 */
#include "app/sql/AccountSql.h"

namespace AccountSql {

SqlStatement recordAttempt(const QString& org, const QString& id, bool success,
                           const QDateTime& when)
{
    // succ_yn holds Y or N; reg_date gets only the day (yyyy-MM-dd) and input_time the time to the
    // second, both taken from the same when.
    return {QStringLiteral(" insert into t_login_hist(gb_comp_no, login_id, succ_yn, reg_date, "
                           "input_time)  values(?,         ?,         ?,         ?,         ?) "),
            {org, id, success ? QStringLiteral("Y") : QStringLiteral("N"),
             when.toString(QStringLiteral("yyyy-MM-dd")),
             when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}};
}

SqlStatement failedAttempts(const QString& id)
{
    // count(login_id) skips rows whose login_id is NULL and already gives 0 when no row matches;
    // COALESCE keeps the result a number either way.
    return {QStringLiteral(" select COALESCE(count(login_id), 0) as cnt  from t_login_hist  where "
                           "succ_yn = 'N'  and login_id = ? "),
            {id}};
}

SqlStatement markAttemptsSucceeded(const QString& id)
{
    // Marks every failed row of this id, in every organisation, so failedAttempts counts from zero
    // again.
    return {QStringLiteral(" update t_login_hist set succ_yn = 'Y'  where login_id = ? "), {id}};
}

SqlStatement signInAccount(const QString& id)
{
    // Joins the employee to its organisation by gb_comp_no and returns only rows where both have
    // use_yn = 'Y'. admin_nm maps admin_cd 10 and 20 to their labels and any other code to the
    // read-only label; busi_nm looks up the organisation's busi_cd within the same organisation.
    return {QStringLiteral(" select A.gb_comp_no \n"
                           "\t      ,B.comp_nm \n"
                           "\t      ,B.acc_year \n"
                           "\t      ,B.busi_cd \n"
                           "\t      ,A.emp_nm \n"
                           "\t      ,A.emp_id \n"
                           "\t      ,A.emp_pw \n"
                           "\t      ,A.busi_cd \n"
                           "\t      ,A.admin_cd \n"
                           "\t      ,case when A.admin_cd = '10' then '관리자' \n"
                           "\t\t          when A.admin_cd = '20' then '운영자' \n"
                           "\t\t          else '조회전용' \n"
                           "\t      end admin_nm, \n"
                           "\t      (select C.busi_nm \n"
                           "          from t_busi_code C \n"
                           "          where C.busi_cd = B.busi_cd and C.gb_comp_no = B.gb_comp_no \n"
                           "         ) as busi_nm \n"
                           "\t      ,B.zr_comp_cd \n"
                           "\t      ,B.zr_conn_cd \n"
                           " from t_employee A, t_my_office B \n"
                           " where A.gb_comp_no = B.gb_comp_no \n"
                           " and A.use_yn = 'Y' \n"
                           " and B.use_yn = 'Y' \n"
                           " and A.emp_id = ? \n"),
            {id}};
}

SqlStatement storedPassword(const QString& id)
{
    return {QStringLiteral(" SELECT emp_pw \n from t_employee \n where emp_id = ? \n"), {id}};
}

SqlStatement storePassword(const QString& hash, const QString& id)
{
    // Without an organisation this updates every t_employee row that has this emp_id.
    return {QStringLiteral(" update t_employee set emp_pw=?  where emp_id = ? "), {hash, id}};
}

SqlStatement storePassword(const QString& hash, const QString& id, const QString& org)
{
    // This overload limits the change to the account within one organisation, binding the hash, id
    // and organisation in that order.
    return {QStringLiteral(" update t_employee set emp_pw = ?  where emp_id = ? "
                           " and gb_comp_no = ? "),
            {hash, id, org}};
}

} // namespace AccountSql
