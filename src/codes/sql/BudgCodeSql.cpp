/*
 * Builds the parameterised statements behind the budget-code screens. Their items sit in
 * t_budg_code at level 2, 3 or 4 and hang under a parent item through prts_cd, and account codes
 * in t_acc_code hang under a level-4 item. Each function takes its text from scope.statement, adds
 * the scope's clause where it filters or orders, and binds its own placeholders. A Place picks the
 * level: level 2 is filtered by class alone, deeper levels also by parent. children and
 * removeChildless share childrenFrom and bindChildren, so the check shown to the user and the
 * guarded delete test the same rows.
 */
#include "codes/sql/BudgCodeSql.h"

#include "data/SqlDialect.h"

namespace budgsql {

namespace {

// Turns the screen's id text into a 64-bit integer for my_id, so "42" binds as 42; text that is
// not a number becomes 0.
QVariant idValue(const QString& id)
{
    return QVariant(id.toLongLong());
}

// lvl_cd holds the level as text, so level 3 binds as "3".
QString levelText(int level)
{
    return QString::number(level);
}

// The children condition shared by the check and the guarded delete; alias C.
QString childrenFrom(int level)
{
    // A 목 (level 4) has account codes as its children, matched by the 목's chld_cd in t_acc_code;
    // every other level looks one level down in t_budg_code by prts_cd. The level-4 text has no
    // :child_lvl placeholder.
    if (level == 4)
        return QStringLiteral(" from t_acc_code C \n"
                              " where C.chld_cd = :chld \n"
                              " and C.clss_cd = :clss \n"
                              " and C.busi_cd = :busi  and C.gb_comp_no = :comp \n");
    return QStringLiteral(" from t_budg_code C \n"
                          " where C.lvl_cd = :child_lvl \n"
                          " and C.prts_cd = :chld \n"
                          " and C.clss_cd = :clss \n"
                          " and C.busi_cd = :busi  and C.gb_comp_no = :comp \n");
}

// Binds the non-scope placeholders of childrenFrom's text; the child level is one more than the
// given level, so level 3 binds :child_lvl as "4". Returns the same statement so callers can keep
// chaining binds.
SqlStatement& bindChildren(SqlStatement& st, int level, const QString& clss, const QString& chld)
{
    return st.bind(QStringLiteral(":child_lvl"), levelText(level + 1))
        .bind(QStringLiteral(":chld"), chld)
        .bind(QStringLiteral(":clss"), clss);
}

} // namespace

SqlStatement list(const LoginScope& scope, const Place& at)
{
    // 관 rows have no real parent, so level 2 is listed by class alone.
    if (at.level == 2)
        return scope
            .statement(QStringLiteral(" select * \n"
                                      " from t_budg_code \n"
                                      " where lvl_cd = '2' \n"
                                      " and clss_cd = :clss \n") +
                       scope.clause() + QStringLiteral(" \n order by sort_no \n"))
            .bind(QStringLiteral(":clss"), at.clss);
    // 항 and 목 are listed only among the siblings under their parent item's chld_cd.
    return scope
        .statement(QStringLiteral(" select *  from t_budg_code  where lvl_cd = :lvl "
                                  " and prts_cd = :parent  and clss_cd = :clss ") +
                   scope.clause() + QStringLiteral("  order by sort_no "))
        .bind(QStringLiteral(":lvl"), levelText(at.level))
        .bind(QStringLiteral(":parent"), at.parent)
        .bind(QStringLiteral(":clss"), at.clss);
}

// Returns one past the greatest sort_no, or 1 when no row matches, through COALESCE: with sort
// numbers 1 to 7 present it yields 8.
SqlStatement nextSort(const LoginScope& scope, const Place& at)
{
    // On level 2 the order runs over every level of the class.
    if (at.level == 2)
        return scope
            .statement(QStringLiteral(" select COALESCE(max(sort_no), 0)+1 as sort_no "
                                      " from t_budg_code  where clss_cd = :clss ") +
                       scope.clause())
            .bind(QStringLiteral(":clss"), at.clss);
    // Below 관 the sort order counts only siblings under the same parent and level.
    return scope
        .statement(QStringLiteral(" select COALESCE(max(sort_no), 0)+1 as sort_no "
                                  " from t_budg_code  where lvl_cd = :lvl  and prts_cd = :parent "
                                  " and clss_cd = :clss ") +
                   scope.clause())
        .bind(QStringLiteral(":lvl"), levelText(at.level))
        .bind(QStringLiteral(":parent"), at.parent)
        .bind(QStringLiteral(":clss"), at.clss);
}

// max over no rows gives NULL, so a class without any 관 yet returns a NULL gov_cd.
SqlStatement greatestGov(const LoginScope& scope, const QString& clss)
{
    return scope
        .statement(QStringLiteral(" select max(gov_cd) as gov_cd  from t_budg_code "
                                  " where lvl_cd = '2'  and clss_cd = :clss ") +
                   scope.clause())
        .bind(QStringLiteral(":clss"), clss);
}

SqlStatement levelItems(const LoginScope& scope, const SqlDialect& dialect, const Place& at)
{
    // The combo label is gov_cd, a ')' and budg_nm joined through the dialect's concatenation, so
    // gov "110" with name "Pay" reads "110)Pay".
    QString sql = QStringLiteral(" select ") +
                  dialect.concat({QStringLiteral("gov_cd"), QStringLiteral("')'"),
                                  QStringLiteral("budg_nm")}) +
                  QStringLiteral(" as budg_nm, chld_cd, sort_no  from t_budg_code "
                                 " where lvl_cd = :lvl ");
    // 관 hangs directly under the class; the levels below under their parent.
    if (at.level > 2)
        sql += QStringLiteral(" and prts_cd = :parent ");
    // Ordered by sort_no, the same order the list screen uses.
    sql += QStringLiteral(" and clss_cd = :clss ") + scope.clause() +
           QStringLiteral("  order by sort_no ");
    return scope.statement(sql)
        .bind(QStringLiteral(":lvl"), levelText(at.level))
        .bind(QStringLiteral(":parent"), at.parent)
        .bind(QStringLiteral(":clss"), at.clss);
}

// chld_cd is numbered per gb_comp_no alone, not per class or level, five digits wide from 1.
NumberSpec chldSpec(const LoginScope& scope)
{
    NumberSpec numbering;
    numbering.table = QStringLiteral("t_budg_code");
    numbering.column = QStringLiteral("chld_cd");
    numbering.scope = {{QStringLiteral("gb_comp_no"), scope.comp}};
    numbering.width = 5;
    numbering.first = 1;
    numbering.label = QStringLiteral("과목코드");
    return numbering;
}

SqlStatement insert(const LoginScope& scope, const Place& at, const QString& chld, const Item& item)
{
    // A 관 hangs under the class itself ("00000").
    SqlStatement st = scope.statement(
        QStringLiteral(" insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, prts_cd, "
                       "chld_cd, lvl_cd, \n"
                       "              gov_cd, budg_nm, sort_no, remarks, use_yn, reg_date) \n"
                       " values(:comp \n"
                       "        ,:busi \n"
                       "        ,:clss \n"
                       "        ,:parent \n"
                       "        ,:chld \n"
                       "        ,:lvl \n"
                       "        ,:gov \n"
                       "        ,:name \n"
                       "        ,:sort \n"
                       "        ,:remarks \n"
                       "        ,:use \n"
                       "        ,:today) \n"));
    // lvl_cd comes from the Place, so the caller passes the Place of the screen the item is added
    // on. :comp and :busi are not bound in this function.
    return st.bind(QStringLiteral(":clss"), at.clss)
        .bind(QStringLiteral(":parent"), at.level == 2 ? QStringLiteral("00000") : at.parent)
        .bind(QStringLiteral(":chld"), chld)
        .bind(QStringLiteral(":lvl"), levelText(at.level))
        .bind(QStringLiteral(":gov"), item.gov)
        .bind(QStringLiteral(":name"), item.name)
        .bind(QStringLiteral(":sort"), item.sort)
        .bind(QStringLiteral(":remarks"), item.remarks)
        .bind(QStringLiteral(":use"), item.use)
        .bind(QStringLiteral(":today"), item.regDate);
}

// Changes only the item's own fields by my_id; clss_cd, prts_cd, chld_cd and lvl_cd stay, so an
// item cannot move in the tree through this statement.
SqlStatement update(const LoginScope& scope, const QString& id, const Item& item)
{
    SqlStatement st = scope.statement(
        QStringLiteral(" update t_budg_code set         gov_cd=:gov         ,budg_nm=:name "
                       "        ,sort_no=:sort         ,use_yn=:use         ,remarks=:remarks "
                       " where my_id=:id ") +
        scope.clause(QString(), false));
    return st.bind(QStringLiteral(":gov"), item.gov)
        .bind(QStringLiteral(":name"), item.name)
        .bind(QStringLiteral(":sort"), item.sort)
        .bind(QStringLiteral(":use"), item.use)
        .bind(QStringLiteral(":remarks"), item.remarks)
        .bind(QStringLiteral(":id"), idValue(id));
}

// Counts the row with this my_id inside the scope's clause, so 0 means it is gone or lies outside
// that clause.
SqlStatement count(const LoginScope& scope, const QString& id)
{
    return scope
        .statement(QStringLiteral(" select count(*)  from t_budg_code  where my_id=:id ") +
                   scope.clause(QString(), false))
        .bind(QStringLiteral(":id"), idValue(id));
}

// Selects only the children's chld_cd; an empty result means nothing hangs under the item.
SqlStatement children(const LoginScope& scope, int level, const QString& clss, const QString& chld)
{
    SqlStatement st = scope.statement(QStringLiteral(" select C.chld_cd \n") + childrenFrom(level));
    return bindChildren(st, level, clss, chld);
}

SqlStatement removeChildless(const LoginScope& scope, int level, const QString& clss,
                             const QString& chld, const QString& id)
{
    // The item is chosen by my_id and the scope's clause, and the subquery tests its children with
    // the same text children uses, all in one statement.
    SqlStatement st = scope.statement(QStringLiteral(" delete from t_budg_code  where my_id=:id ") +
                                      scope.clause(QString(), false) +
                                      QStringLiteral(" and not exists (select 1 ") +
                                      childrenFrom(level) + QStringLiteral(") "));
    // bindChildren binds st in place, so its returned reference can be dropped before :id is
    // added.
    bindChildren(st, level, clss, chld);
    return st.bind(QStringLiteral(":id"), idValue(id));
}

} // namespace budgsql
