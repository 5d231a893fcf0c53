/*
 * Builds the statements that read and change the organisation-settings row of t_my_office. Every
 * statement passes through scoped, which appends the login scope's clause after the fixed where 1
 * = 1 and binds the scope's values, so each read and write is limited to the logged-in scope.
 * update and switchYear then bind their own named placeholders on the statement that scoped
 * returns.
 */
#include "codes/sql/OfficeSql.h"

namespace officesql {

namespace {

// The settings row is the organisation's: the business is a value in it, not its key.
SqlStatement scoped(const LoginScope& scope, const QString& sql)
{
    // The whole text, clause included, is in place before scope.bind runs, so the placeholders the
    // scope binds already exist in the statement.
    SqlStatement st(sql + scope.clause(QString(), false) + u' ');
    scope.bind(st);
    return st;
}

} // namespace

SqlStatement read(const LoginScope& scope)
{
    return scoped(scope, QStringLiteral(" select * from t_my_office  where 1 = 1"));
}

SqlStatement update(const LoginScope& scope, const Office& o)
{
    SqlStatement st =
        scoped(scope, QStringLiteral(
                          " update t_my_office set         busi_no=:busi_no         ,comp_nm=:name "
                          "        ,ceo_nm=:ceo         ,phone_no=:phone         ,fax_no=:fax "
                          "        ,zip_no=:zip         ,addr1=:addr1         ,type_nm=:types "
                          "        ,item_nm=:items         ,email=:email         ,acc_year=:year "
                          "        ,user_id=:user_id         ,appr_line=:appr_line "
                          "        ,busi_cd=:new_busi         ,remarks=:remarks  where 1 = 1"));
    // Each placeholder in the set list is bound from the matching Office field; busi_cd takes
    // o.busi under :new_busi, which is separate from busi_no's :busi_no.
    return st.bind(QStringLiteral(":busi_no"), o.busiNo)
        .bind(QStringLiteral(":name"), o.name)
        .bind(QStringLiteral(":ceo"), o.ceo)
        .bind(QStringLiteral(":phone"), o.phone)
        .bind(QStringLiteral(":fax"), o.fax)
        .bind(QStringLiteral(":zip"), o.zip)
        .bind(QStringLiteral(":addr1"), o.addr1)
        .bind(QStringLiteral(":types"), o.types)
        .bind(QStringLiteral(":items"), o.items)
        .bind(QStringLiteral(":email"), o.email)
        .bind(QStringLiteral(":year"), o.year)
        .bind(QStringLiteral(":user_id"), o.userId)
        .bind(QStringLiteral(":appr_line"), o.approvalLine)
        .bind(QStringLiteral(":new_busi"), o.busi)
        .bind(QStringLiteral(":remarks"), o.remarks);
}

// Changes only the fiscal year and current business columns of the scoped row, leaving every other
// setting as it is.
SqlStatement switchYear(const LoginScope& scope, const QString& year, const QString& busi)
{
    return scoped(scope, QStringLiteral(" update t_my_office set acc_year=:year "
                                        "        ,busi_cd=:new_busi  where 1 = 1"))
        .bind(QStringLiteral(":year"), year)
        .bind(QStringLiteral(":new_busi"), busi);
}

} // namespace officesql
