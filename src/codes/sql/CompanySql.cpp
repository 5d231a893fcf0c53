/*
 * Builds the statements of the trading-partner screen and the partner picker over t_company.
 * Insert and update share bindPartner, so the fourteen detail placeholders are bound in one place
 * and each function adds only the code and, on insert, the date. Listing, counting, updating,
 * deleting and searching filter by the organisation clause, while codeSpec numbers comp_no over
 * the whole table. list shapes its ordering to the dialect, and search matches a text against name
 * or representative.
 */
#include "codes/sql/CompanySql.h"

#include "codes/sql/PickerSql.h"
#include "data/SqlLike.h"
#include "data/SqlDialect.h"

namespace companysql {

namespace {

// Binds every partner field except regDate, which only insert writes; update leaves reg_date as
// stored.
SqlStatement& bindPartner(SqlStatement& st, const Partner& p)
{
    return st.bind(QStringLiteral(":name"), p.name)
        .bind(QStringLiteral(":ceo"), p.ceo)
        .bind(QStringLiteral(":busi_no"), p.busiNo)
        .bind(QStringLiteral(":manager"), p.manager)
        .bind(QStringLiteral(":phone"), p.phone)
        .bind(QStringLiteral(":mobile"), p.mobile)
        .bind(QStringLiteral(":fax"), p.fax)
        .bind(QStringLiteral(":types"), p.types)
        .bind(QStringLiteral(":items"), p.items)
        .bind(QStringLiteral(":email"), p.email)
        .bind(QStringLiteral(":zip"), p.zip)
        .bind(QStringLiteral(":addr1"), p.addr1)
        .bind(QStringLiteral(":addr2"), p.addr2)
        .bind(QStringLiteral(":remarks"), p.remarks);
}

} // namespace

SqlStatement list(const LoginScope& scope, const SqlDialect& dialect, const QString& orderField,
                  bool descending)
{
    // SQL Server sorts NULL first ascending and last descending; PostgreSQL needs telling.
    const bool pg = dialect.backend() == Backend::PostgreSQL;
    // orderField goes into the text unbound, since a placeholder cannot stand for a column name,
    // so it must be one of the list's own columns.
    QString order = orderField;
    // Descending on PostgreSQL gives, for instance, "comp_nm desc  NULLS LAST"; ascending takes
    // whatever nullsFirst supplies for the dialect.
    if (descending)
        order += pg ? QStringLiteral(" desc  NULLS LAST") : QStringLiteral(" desc ");
    else
        order += dialect.nullsFirst();
    return scope.statement(QStringLiteral(" select * \n from t_company \n where 1 = 1") +
                           scope.organisationClause() + QStringLiteral(" \n order by ") + order);
}

// No scope entry, so the greatest comp_no is sought over every organisation's rows; six digits
// from 1.
NumberSpec codeSpec()
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_company");
    numbering.column = QStringLiteral("comp_no");
    numbering.width = 6;
    numbering.first = 1;
    numbering.label = QStringLiteral("거래처 코드");
    return numbering;
}

// The code is written as given, :comp is not bound here, and p.regDate fills reg_date.
SqlStatement insert(const LoginScope& scope, const QString& code, const Partner& p)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" insert into t_company(     gb_comp_no, comp_no, comp_nm, ceo_nm, "
                       "busi_no, manager, phone_no,   mp_no, fax_no, type_nm, item_nm, "
                       "email, zip_no, addr1, addr2,   reg_date, remarks) "
                       "  values(:comp,         :code,         :name,         :ceo, "
                       "        :busi_no,         :manager,         :phone, "
                       "        :mobile,         :fax,         :types,         :items, "
                       "        :email,         :zip,         :addr1,         :addr2, "
                       "        :today,         :remarks) "));
    bindPartner(st, p);
    return st.bind(QStringLiteral(":code"), code).bind(QStringLiteral(":today"), p.regDate);
}

// No reg_date term, so the registration date stays as first written.
SqlStatement update(const LoginScope& scope, const QString& code, const Partner& p)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" update t_company set          comp_nm=:name,         ceo_nm=:ceo, "
                       "        busi_no=:busi_no,         manager=:manager, "
                       "        phone_no=:phone,         mp_no=:mobile,         fax_no=:fax, "
                       "        type_nm=:types,         item_nm=:items, "
                       "        email=:email,         zip_no=:zip, "
                       "        addr1=:addr1,         addr2=:addr2,         remarks=:remarks "
                       " where comp_no=:code ") +
        scope.organisationClause());
    bindPartner(st, p);
    return st.bind(QStringLiteral(":code"), code);
}

// Filtered by organisation, so 0 means the code is not in this organisation's rows.
SqlStatement count(const LoginScope& scope, const QString& code)
{
    return scope
        .statement(QStringLiteral(" select count(*) from t_company  where comp_no = :code ") +
                   scope.organisationClause())
        .bind(QStringLiteral(":code"), code);
}

SqlStatement remove(const LoginScope& scope, const QString& code)
{
    return scope
        .statement(QStringLiteral(" delete from t_company  where comp_no = :code ") +
                   scope.organisationClause())
        .bind(QStringLiteral(":code"), code);
}

// Each LikeMatch gets its own placeholder, and both are bound to the same contains-pattern built
// from text; rows are filtered by organisation and ordered by name.
SqlStatement search(const LoginScope& scope, const QString& text)
{
    return scope
        .statement(QStringLiteral(" select comp_no, comp_nm, ceo_nm, busi_no, "
                                  "        phone_no, fax_no, manager, addr1, remarks "
                                  " from t_company "
                                  " where (") +
                   LikeMatch(QStringLiteral("comp_nm"), QStringLiteral(":pattern")) +
                   QStringLiteral(" or ") +
                   LikeMatch(QStringLiteral("ceo_nm"), QStringLiteral(":pattern2")) +
                   QStringLiteral(") ") +
                   scope.organisationClause() + QStringLiteral("  order by comp_nm "))
        .bind(QStringLiteral(":pattern"), LikeContains(text))
        .bind(QStringLiteral(":pattern2"), LikeContains(text));
}

} // namespace companysql
