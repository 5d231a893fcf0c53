/*
 * Builds the statements of the employee screen over t_employee, plus the check of a sign-in ID.
 * Insert and update share bindEmployee for the sixteen detail fields; insert adds seq_no and
 * emp_no, update only emp_no. Two NumberSpecs describe the numbers a new employee needs: a running
 * seq_no per organisation and an emp_no made of the day's digits and a two-digit suffix. count and
 * update find rows by emp_no, but remove finds them by emp_id.
 */
#include "codes/sql/EmployeeSql.h"

namespace employeesql {

namespace {

// :id here is the login ID written to emp_id, not the row key; :pw carries the hash as given.
SqlStatement& bindEmployee(SqlStatement& st, const Employee& e)
{
    return st.bind(QStringLiteral(":name"), e.name)
        .bind(QStringLiteral(":per_no"), e.perNo)
        .bind(QStringLiteral(":phone"), e.phone)
        .bind(QStringLiteral(":mobile"), e.mobile)
        .bind(QStringLiteral(":zip"), e.zip)
        .bind(QStringLiteral(":addr1"), e.addr1)
        .bind(QStringLiteral(":addr2"), e.addr2)
        .bind(QStringLiteral(":email"), e.email)
        .bind(QStringLiteral(":id"), e.id)
        .bind(QStringLiteral(":pw"), e.passwordHash)
        .bind(QStringLiteral(":role"), e.role)
        .bind(QStringLiteral(":emp_busi"), e.busi)
        .bind(QStringLiteral(":use"), e.use)
        .bind(QStringLiteral(":ent_date"), e.entDate)
        .bind(QStringLiteral(":ret_date"), e.retDate)
        .bind(QStringLiteral(":remarks"), e.remarks);
}

} // namespace

// admin_nm is derived from admin_cd: "10" and "20" get their own labels, and any other value, NULL
// included, falls to 조회자.
SqlStatement list(const LoginScope& scope)
{
    return scope.statement(
        QStringLiteral(" select *,  case when admin_cd = '10' then '관리자' "
                       "     when admin_cd = '20' then '운영자'      else '조회자' "
                       " end admin_nm  from t_employee  where 1 = 1") +
        scope.organisationClause() + QStringLiteral("  order by emp_no "));
}

// The day digits are the prefix, so only numbers starting with them count; with eight day digits
// the result has ten characters and ends in "01" for the day's first employee.
NumberSpec empNoSpec(const LoginScope& scope, const QString& dayDigits)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_employee");
    numbering.column = QStringLiteral("emp_no");
    numbering.scope = {{QStringLiteral("gb_comp_no"), scope.comp}};
    numbering.prefix = dayDigits;
    numbering.width = 2;
    numbering.first = 1;
    numbering.label = QStringLiteral("사원번호");
    return numbering;
}

// Five-digit running number per gb_comp_no from 1, independent of the day.
NumberSpec seqSpec(const LoginScope& scope)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_employee");
    numbering.column = QStringLiteral("seq_no");
    numbering.scope = {{QStringLiteral("gb_comp_no"), scope.comp}};
    numbering.width = 5;
    numbering.first = 1;
    numbering.label = QStringLiteral("사원 일련번호");
    return numbering;
}

// Built with withNames rather than scope.statement, so no organisation filter is added and a count
// above 0 means the ID is taken in any organisation.
SqlStatement idCount(const QString& id)
{
    return SqlStatement::withNames(
        QStringLiteral(" select count(*) from t_employee  where emp_id = :id "),
        {{QStringLiteral(":id"), id}});
}

SqlStatement insert(const LoginScope& scope, const QString& seq, const QString& empNo,
                    const Employee& e)
{
    // :comp is not bound in this function; seq and empNo are written as given.
    SqlStatement st = scope.statement(
        QStringLiteral(" insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm,      per_no, "
                       "phone_no, mp_no, zip_no, addr1, addr2,      email, emp_id, emp_pw, "
                       "admin_cd, busi_cd, use_yn,      ent_date, ret_date, remarks) "
                       " values(:comp,         :seq,         :emp_no,         :name, "
                       "        :per_no,         :phone,         :mobile,         :zip, "
                       "        :addr1,         :addr2,         :email,         :id, "
                       "        :pw,         :role,         :emp_busi,         :use, "
                       "        :ent_date,         :ret_date,         :remarks) "));
    bindEmployee(st, e);
    return st.bind(QStringLiteral(":seq"), seq).bind(QStringLiteral(":emp_no"), empNo);
}

SqlStatement update(const LoginScope& scope, const QString& empNo, const Employee& e)
{
    // An empty password box keeps the stored password.
    const QString passwordTerm =
        e.passwordHash.isEmpty() ? QString() : QStringLiteral("         emp_pw=:pw, ");
    // The password term carries its own trailing comma and sits between emp_id and admin_cd, so
    // leaving it out still yields a valid set list.
    SqlStatement st = scope.statement(
        QStringLiteral(" update t_employee set         emp_nm=:name,         per_no=:per_no, "
                       "        phone_no=:phone,         mp_no=:mobile,         zip_no=:zip, "
                       "        addr1=:addr1,         addr2=:addr2,         email=:email, "
                       "        emp_id=:id, ") +
        passwordTerm +
        QStringLiteral("        admin_cd=:role,         busi_cd=:emp_busi,         use_yn=:use, "
                       "        ent_date=:ent_date,         ret_date=:ret_date, "
                       "        remarks=:remarks "
                       " where emp_no=:emp_no ") +
        scope.organisationClause());
    // emp_no picks the row within the organisation; emp_id itself may change through :id.
    bindEmployee(st, e);
    return st.bind(QStringLiteral(":emp_no"), empNo);
}

SqlStatement count(const LoginScope& scope, const QString& empNo)
{
    return scope
        .statement(QStringLiteral(" select count(*) from t_employee  where emp_no = :emp_no ") +
                   scope.organisationClause())
        .bind(QStringLiteral(":emp_no"), empNo);
}

// Deletes by login ID rather than by emp_no as count does, within the organisation clause.
SqlStatement remove(const LoginScope& scope, const QString& id)
{
    return scope
        .statement(QStringLiteral(" delete from t_employee  where emp_id=:id ") +
                   scope.organisationClause())
        .bind(QStringLiteral(":id"), id);
}

} // namespace employeesql
