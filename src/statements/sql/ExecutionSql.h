// 예산 대비 집행 현황: for a year, business and month, every 관/항/목 of revenue and
// expenditure with its budget in force at the month's end, this month's and the year's
// resolutions so far, what is left and the share spent. The subtotal and total rows, the
// remainder, the rate and the overspent mark are made by the statement itself, so the
// screen, its exports and the command-line report show the same rows. Every value is bound.
#pragma once

#include "common/GridColumn.h"
#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QDate>

class SqlDialect;

namespace ExecutionSql {

// The rows, revenue ("10") first, each side's 관계 ("12"), 항계 ("13") and 목 ("14") rows
// placed before what they sum, then the side's 합계 ("21"). Resolutions count on the side
// of their class (income on revenue, expense on expenditure) under the item they name; an
// income resolution that names an expenditure item (as the entry screen books funds) is
// summed in one row of its own on the revenue side ("세출과목으로 받은 수입", sort "1"),
// and the other way round, so that each side's total holds every resolution of its class.
// Fields: side, side_nm, sort_no, ord_no, gov_cd2, budg_nm2, gov_cd3, budg_nm3, gov_cd4,
// budg_nm4, gwan_nm (the plain 관 name), chld_cd, budg_mon, month_mon, total_mon, rest_mon,
// exec_rate (percent with one decimal, empty without a budget), over_mark on a 목: "초과"
// when spent past its budget, "예산없음" when spent without one.
SqlStatement rows(const LoginScope& scope, const SqlDialect& dialect, int year, int month);

inline const char* const kRevenue = "10";
inline const char* const kExpenditure = "20";
inline const char* const kSectionTotal = "12"; // 관계
inline const char* const kItemTotal = "13";    // 항계
inline const char* const kSubItem = "14";      // 목
inline const char* const kSideTotal = "21";    // 세입합계 / 세출합계
inline const char* const kOverMark = "초과";
inline const char* const kNoBudgetMark = "예산없음";

// Income and expense resolutions of each month from January to the month's end.
// Fields: mon ("01" … "12"), income_mon, expense_mon.
SqlStatement months(const LoginScope& scope, const SqlDialect& dialect, int year, int month);

// The grid's columns (screen, exports, command line).
GridColumns columns();
QString title();
// "년도: 2025, 월: 6 (2025-06-30 현재)"
QString subtitle(int year, int month);
QDate monthEnd(int year, int month);

// The rate as the statement writes it: total ÷ budget in percent, rounded half away from
// zero to one decimal; empty when the budget is zero.
QString rateText(qint64 total, qint64 budget);

} // namespace ExecutionSql
