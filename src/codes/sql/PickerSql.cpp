/*
 * Builds the search statements behind the budget-item and account-code pickers. Both turn the
 * user's text into a bound pattern through LikeContains and compare it with LikeMatch. Both keep
 * only rows whose use_yn is 'Y' and append the login scope's clause on the A alias before the
 * ordering, so the results hold only the scope's codes.
 */
#include "codes/sql/PickerSql.h"

namespace pickersql {

SqlStatement budgetItems(const LoginScope& scope, const QString& clss, const QString& text)
{
    // One pattern is bound twice, under :pattern and :pattern2, once for each LikeMatch: one on
    // the name and one on the government code.
    const QString pattern = LikeContains(text);
    // The level-4 item A is joined to its level-3 parent B, and B to its level-2 parent C, through
    // prts_cd within the same busi_cd and gb_comp_no. Left joins keep an item whose parent rows
    // are absent, with its parent columns null.
    return scope
        .statement(
            QStringLiteral(" select C.chld_cd as chld_cd02, C.budg_nm as budg_nm02, \n"
                           "       B.chld_cd as chld_cd03, B.budg_nm as budg_nm03, \n"
                           "       A.chld_cd as chld_cd04, A.budg_nm as budg_nm04, A.gov_cd \n"
                           " from t_budg_code A \n"
                           " left join t_budg_code B on(B.lvl_cd = '3' and B.chld_cd = A.prts_cd \n"
                           " and B.busi_cd = A.busi_cd and B.gb_comp_no = A.gb_comp_no) \n"
                           " left join t_budg_code C on(C.lvl_cd = '2' and C.chld_cd = B.prts_cd \n"
                           " and C.busi_cd = A.busi_cd and C.gb_comp_no = B.gb_comp_no) \n"
                           " where A.lvl_cd = '4' \n"
                           " and (") + LikeMatch(QStringLiteral("A.budg_nm"), QStringLiteral(":pattern")) +
                           QStringLiteral(" or ") + LikeMatch(QStringLiteral("A.gov_cd"), QStringLiteral(":pattern2")) +
                           QStringLiteral(") \n"
                           " and A.use_yn = 'Y' \n"
                           " and A.clss_cd = :clss \n") +
            scope.clause(QStringLiteral("A")) + QStringLiteral("  order by A.gov_cd \n"))
        .bind(QStringLiteral(":pattern"), pattern)
        .bind(QStringLiteral(":pattern2"), pattern)
        .bind(QStringLiteral(":clss"), clss);
}

SqlStatement accountCodes(const LoginScope& scope, const QString& text)
{
    // Each account code is joined to the level-4 budget code with the same chld_cd, so the budget
    // name and government code appear beside the account. The class is fixed at '20' here instead
    // of being passed in.
    return scope
        .statement(
            QStringLiteral(" select B.gov_cd, A.chld_cd, B.budg_nm, A.acc_cd, A.acc_nm \n"
                           " from t_acc_code A \n"
                           " left join t_budg_code B on(B.lvl_cd = '4' and B.chld_cd = A.chld_cd \n"
                           " and B.busi_cd = A.busi_cd and B.gb_comp_no = A.gb_comp_no) \n"
                           " where A.use_yn = 'Y' \n"
                           " and ") + LikeMatch(QStringLiteral("A.acc_nm"), QStringLiteral(":pattern")) +
                           QStringLiteral(" \n"
                           " and A.clss_cd = '20' \n") +
            scope.clause(QStringLiteral("A")) +
            QStringLiteral(" \n order by A.chld_cd, A.acc_cd \n"))
        .bind(QStringLiteral(":pattern"), LikeContains(text));
}

} // namespace pickersql
