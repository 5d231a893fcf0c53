// The budget in force of a year's items, the one definition every budget-year report and the
// remaining-funds line share: the lines of the adopted versions (every version but an open
// one, and of those only versions decided by the day in question; 본예산 and a year never
// versioned always count) plus the transfers (전용) into the item up to that day, less those
// out of it. Every value is bound.
#pragma once

#include "data/LoginScope.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace BudgetYearSql {

// A derived table "(select chld_cd, budg_mon …)" with one row per item that has a budget or
// a transfer. Binds :yearStart, :yearEnd ("yyyyMMdd") and :asOf (the day, "yyyyMMdd"); add
// them with bindYear.
QString inForce(const LoginScope& scope, const SqlDialect& dialect);
void bindYear(SqlStatement& st, const QString& year, const QString& asOf);

// The budget lines of versions below / up to `version` (the 추경예산서's 기정 and 추경
// columns) as a derived table "(select chld_cd, before_mon, after_mon …)"; transfers dated
// up to :asOf count in both. Binds :yearStart, :yearEnd, :asOf and :version.
QString versionColumns(const LoginScope& scope, const SqlDialect& dialect);

} // namespace BudgetYearSql
