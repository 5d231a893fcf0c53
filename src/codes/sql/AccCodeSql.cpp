/*
 * Builds the SQL statements for t_acc_code, the account codes kept under level-4 budget items.
 * Every statement starts from LoginScope::statement, and all but insert append scope.clause. Each
 * returns a SqlStatement with its values bound, leaving execution to the caller. Ids arrive as
 * text and are bound as qlonglong. Budget item names are shown as gov_cd, ")" and budg_nm joined
 * with the server's own concatenation from SqlDialect.
 */
#include "codes/sql/AccCodeSql.h"

#include "data/SqlDialect.h"

namespace accsql {

namespace {

QVariant idValue(const QString& id)
{
    // Text that is not a number converts to 0, so such an id binds as 0.
    return QVariant(id.toLongLong());
}

QString display(const SqlDialect& d, const QString& alias)
{
    // Joins the alias's gov_cd, a literal ")" and its budg_nm; gov_cd 210 with budg_nm X reads
    // "210)X".
    return d.concat({alias + QStringLiteral(".gov_cd"), QStringLiteral("')'"),
                     alias + QStringLiteral(".budg_nm")});
}

} // namespace

SqlStatement list(const LoginScope& scope, const SqlDialect& dialect, const QString& clss,
                  const QString& chld)
{
    // The order column is qualified: the 목's table has one of the same name.
    return scope
        .statement(
            QStringLiteral(" select A.my_id \n"
                           "\t  ,A.gb_comp_no \n"
                           "\t  ,A.clss_cd \n"
                           "\t  ,A.gov_cd \n"
                           "\t  ,A.chld_cd \n"
                           "\t  ,") +
            display(dialect, QStringLiteral("B")) +
            QStringLiteral(" as budg_nm \n"
                           "\t  ,A.acc_cd \n"
                           "\t  ,A.acc_nm \n"
                           "\t  ,A.sort_no \n"
                           "\t  ,A.use_yn \n"
                           "\t  ,A.remarks \n"
                           " from t_acc_code A \n"
                           " left join t_budg_code B on(B.lvl_cd = '4' and A.chld_cd = B.chld_cd \n"
                           " and A.clss_cd = B.clss_cd and A.busi_cd = B.busi_cd and "
                           "A.gb_comp_no = B.gb_comp_no) \n"
                           " where A.chld_cd = :chld \n"
                           " and A.clss_cd = :clss \n") +
            scope.clause(QStringLiteral("A")) + QStringLiteral("  order by A.sort_no \n"))
        .bind(QStringLiteral(":chld"), chld)
        .bind(QStringLiteral(":clss"), clss);
}

NumberSpec codeSpec(const LoginScope& scope, const QString& clss)
{
    // The numbering scope is class, business and organisation, without the item, so acc_cd values
    // run on across every item of one class, four wide, starting at 1.
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_acc_code");
    numbering.column = QStringLiteral("acc_cd");
    numbering.scope = {{QStringLiteral("clss_cd"), clss},
                       {QStringLiteral("busi_cd"), scope.busi},
                       {QStringLiteral("gb_comp_no"), scope.comp}};
    numbering.width = 4;
    numbering.first = 1;
    numbering.label = QStringLiteral("세목코드");
    return numbering;
}

SqlStatement nextSort(const LoginScope& scope, const QString& clss, const QString& chld)
{
    // COALESCE gives the first account of an item sort 1; with a greatest sort_no of 7 the answer
    // is 8.
    return scope
        .statement(QStringLiteral(" select COALESCE(max(sort_no), 0)+1 as sort_no "
                                  " from t_acc_code  where chld_cd = :chld  and clss_cd = :clss ") +
                   scope.clause())
        .bind(QStringLiteral(":chld"), chld)
        .bind(QStringLiteral(":clss"), clss);
}

SqlStatement insert(const LoginScope& scope, const QString& accCd, const Account& a)
{
    // The account code is passed apart from the Account because it comes from the numbering;
    // reg_date is a.regDate, not the server clock.
    SqlStatement st = scope.statement(
        QStringLiteral(" insert into t_acc_code(gb_comp_no, busi_cd, clss_cd, gov_cd, "
                       "chld_cd, acc_cd, acc_nm               ,sort_no, use_yn, remarks, "
                       "reg_date)  values(:comp         ,:busi         ,:clss         ,:gov "
                       "        ,:chld         ,:acc         ,:name         ,:sort "
                       "        ,:use         ,:remarks         ,:today) "));
    return st.bind(QStringLiteral(":clss"), a.clss)
        .bind(QStringLiteral(":gov"), a.gov)
        .bind(QStringLiteral(":chld"), a.chld)
        .bind(QStringLiteral(":acc"), accCd)
        .bind(QStringLiteral(":name"), a.name)
        .bind(QStringLiteral(":sort"), a.sort)
        .bind(QStringLiteral(":use"), a.use)
        .bind(QStringLiteral(":remarks"), a.remarks)
        .bind(QStringLiteral(":today"), a.regDate);
}

SqlStatement update(const LoginScope& scope, const QString& id, const Account& a)
{
    // Only name, sort, use and remarks can change; a row's class, item, gov and account codes stay
    // as inserted.
    SqlStatement st = scope.statement(
        QStringLiteral(" update t_acc_code set         acc_nm=:name         ,sort_no=:sort "
                       "        ,use_yn=:use         ,remarks=:remarks  where my_id=:id ") +
        scope.clause(QString(), false));
    return st.bind(QStringLiteral(":name"), a.name)
        .bind(QStringLiteral(":sort"), a.sort)
        .bind(QStringLiteral(":use"), a.use)
        .bind(QStringLiteral(":remarks"), a.remarks)
        .bind(QStringLiteral(":id"), idValue(id));
}

SqlStatement count(const LoginScope& scope, const QString& id)
{
    // Answers how many rows within the scope carry that my_id.
    return scope
        .statement(QStringLiteral(" select count(*)  from t_acc_code  where my_id=:id ") +
                   scope.clause(QString(), false))
        .bind(QStringLiteral(":id"), idValue(id));
}

SqlStatement remove(const LoginScope& scope, const QString& id)
{
    // Deletes only the row with that my_id that also satisfies the scope clause.
    return scope
        .statement(QStringLiteral(" delete from t_acc_code  where my_id=:id ") +
                   scope.clause(QString(), false))
        .bind(QStringLiteral(":id"), idValue(id));
}

SqlStatement overview(const LoginScope& scope, const SqlDialect& d, const QString& clss)
{
    // The order columns are qualified (the joined tables repeat their names) and NULL sorts
    // first on every server.
    return scope
        .statement(QStringLiteral(" select A.my_id \n"
                                  "\t      ,A.gb_comp_no \n"
                                  "\t      ,A.clss_cd \n"
                                  "\t      ,case when A.clss_cd = '10' then '세입' \n"
                                  "\t\t\t        else '세출' \n"
                                  "\t      end clss_nm \n"
                                  "\t      ,A.gov_cd \n"
                                  "\t      ,A.chld_cd \n"
                                  "\t      ,") +
                   display(d, QStringLiteral("C")) +
                   QStringLiteral(" as budg_nm02 \n"
                                  "\t      ,") +
                   display(d, QStringLiteral("B")) +
                   QStringLiteral(" as budg_nm03 \n"
                                  "\t      ,") +
                   display(d, QStringLiteral("A")) +
                   QStringLiteral(" as budg_nm04 \n"
                                  "\t\t    ,D.acc_cd \n"
                                  "\t      ,D.acc_nm \n"
                                  "\t      ,A.sort_no \n"
                                  "\t      ,A.use_yn \n"
                                  "\t      ,A.remarks \n"
                                  " from t_budg_code A \n"
                                  " left join t_budg_code B on (B.lvl_cd = '3' and B.chld_cd = "
                                  "A.prts_cd and B.clss_cd = A.clss_cd \n"
                                  " and B.busi_cd = A.busi_cd and B.gb_comp_no = A.gb_comp_no) \n"
                                  " left join t_budg_code C on (C.lvl_cd = '2' and C.chld_cd = "
                                  "B.prts_cd and C.clss_cd = A.clss_cd  and C.busi_cd = A.busi_cd "
                                  "and C.gb_comp_no = A.gb_comp_no) \n"
                                  " left join t_acc_code D on (D.chld_cd = A.chld_cd and D.clss_cd "
                                  "= A.clss_cd \n"
                                  " and D.busi_cd = A.busi_cd and D.gb_comp_no = A.gb_comp_no) \n"
                                  " where A.lvl_cd = '4' \n"
                                  " and A.clss_cd = :clss \n") +
                   scope.clause(QStringLiteral("A")) + QStringLiteral(" \n order by A.gov_cd") +
                   d.nullsFirst() + QStringLiteral(", D.acc_cd") + d.nullsFirst() +
                   QStringLiteral(" \n"))
        .bind(QStringLiteral(":clss"), clss);
}

} // namespace accsql
