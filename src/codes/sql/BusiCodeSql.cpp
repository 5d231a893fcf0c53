/*
 * Builds the statements of the business-names screen over t_busi_code. Listing, counting, updating
 * and deleting all filter by the scope's organisation clause and pick rows by busi_cd. codeSpec
 * describes how a new busi_cd is allocated and nextSort gives the next sort number, both of which
 * insert writes as given in the Business.
 */
#include "codes/sql/BusiCodeSql.h"

namespace busisql {

// where 1 = 1 gives the appended organisation clause a condition to follow.
SqlStatement list(const LoginScope& scope)
{
    return scope.statement(QStringLiteral(" select *  from t_busi_code  where 1 = 1") +
                           scope.organisationClause() + QStringLiteral("  order by sort_no "));
}

// Codes are numbered per gb_comp_no, starting at 10, at most three characters and not padded.
NumberSpec codeSpec(const LoginScope& scope)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_busi_code");
    numbering.column = QStringLiteral("busi_cd");
    numbering.scope = {{QStringLiteral("gb_comp_no"), scope.comp}};
    numbering.width = 3;
    numbering.first = 10;
    numbering.label = QStringLiteral("사업코드");
    numbering.padded = false;
    return numbering;
}

// Yields 1 for an organisation with no businesses yet, else one past its greatest sort_no.
SqlStatement nextSort(const LoginScope& scope)
{
    return scope.statement(QStringLiteral(" select COALESCE(max(sort_no), 0)+1 as sort_no "
                                          " from t_busi_code  where 1 = 1") +
                           scope.organisationClause());
}

// b.code and b.regDate are written as given; :comp is in the text but not bound here.
SqlStatement insert(const LoginScope& scope, const Business& b)
{
    SqlStatement st =
        scope.statement(QStringLiteral(" insert into t_busi_code(gb_comp_no, busi_cd, "
                                       "busi_nm, sort_no, \n"
                                       "              remarks, use_yn, reg_date) \n"
                                       " values(:comp \n"
                                       "        ,:code \n"
                                       "        ,:name \n"
                                       "        ,:sort \n"
                                       "        ,:remarks \n"
                                       "        ,:use \n"
                                       "        ,:today) \n"));
    return st.bind(QStringLiteral(":code"), b.code)
        .bind(QStringLiteral(":name"), b.name)
        .bind(QStringLiteral(":sort"), b.sort)
        .bind(QStringLiteral(":remarks"), b.remarks)
        .bind(QStringLiteral(":use"), b.use)
        .bind(QStringLiteral(":today"), b.regDate);
}

// The code only picks the row and is never changed; reg_date keeps its first value.
SqlStatement update(const LoginScope& scope, const Business& b)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" update t_busi_code set         busi_nm=:name         ,sort_no=:sort "
                       "        ,use_yn=:use         ,remarks=:remarks  where busi_cd=:code \n") +
        scope.organisationClause() + QStringLiteral(" \n"));
    return st.bind(QStringLiteral(":code"), b.code)
        .bind(QStringLiteral(":name"), b.name)
        .bind(QStringLiteral(":sort"), b.sort)
        .bind(QStringLiteral(":remarks"), b.remarks)
        .bind(QStringLiteral(":use"), b.use);
}

SqlStatement count(const LoginScope& scope, const QString& code)
{
    return scope
        .statement(QStringLiteral(" select count(*)  from t_busi_code  where busi_cd=:code ") +
                   scope.organisationClause())
        .bind(QStringLiteral(":code"), code);
}

// Deletes by code within the organisation clause only, so a row of another organisation with the
// same code stays.
SqlStatement remove(const LoginScope& scope, const QString& code)
{
    return scope
        .statement(QStringLiteral(" delete from t_busi_code  where busi_cd=:code ") +
                   scope.organisationClause())
        .bind(QStringLiteral(":code"), code);
}

} // namespace busisql
