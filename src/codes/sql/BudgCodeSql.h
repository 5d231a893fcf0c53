// Statements of the budget-code screens (관 level 2, 항 level 3, 목 level 4) and of the
// combos that choose a parent item.
#pragma once

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace budgsql {

// Where a screen stands: its level, the class ("10" revenue, "20" expenditure) and, below
// 관, the parent item's chld_cd.
struct Place
{
    int level = 2;
    QString clss;
    QString parent;
};

struct Item
{
    QString gov;
    QString name;
    QVariant sort;
    QString remarks;
    QString use;
    QString regDate;
};

SqlStatement list(const LoginScope& scope, const Place& at);
SqlStatement nextSort(const LoginScope& scope, const Place& at);
// The greatest government code of the class's 관.
SqlStatement greatestGov(const LoginScope& scope, const QString& clss);
// The items of one level for a parent combo ("gov) name" as budg_nm, chld_cd, sort_no).
SqlStatement levelItems(const LoginScope& scope, const SqlDialect& dialect, const Place& at);
// chld_cd runs over the whole organisation, five digits.
NumberSpec chldSpec(const LoginScope& scope);
SqlStatement insert(const LoginScope& scope, const Place& at, const QString& chld,
                    const Item& item);
SqlStatement update(const LoginScope& scope, const QString& id, const Item& item);
SqlStatement count(const LoginScope& scope, const QString& id);
// Rows that hang under the item: items of the next level, or account codes under a 목.
SqlStatement children(const LoginScope& scope, int level, const QString& clss, const QString& chld);
// Deletes the item only while nothing hangs under it, in one statement: a child added
// after the check leaves the item in place (no row affected).
SqlStatement removeChildless(const LoginScope& scope, int level, const QString& clss,
                             const QString& chld, const QString& id);

} // namespace budgsql
