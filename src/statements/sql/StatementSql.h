// Statements of a fiscal year: the revenue and expenditure budget statements (세입예산서,
// 세출예산서) and the settlement summary (결산서(총괄표)). The subtotal and total rows and the
// comparison texts are made by the statements themselves, so the screens and the
// command-line reports show the same rows. Every value is bound.
#pragma once

#include "data/LoginScope.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace StatementSql {

// ---- 세입예산서: one row per budget line ("11"), one 합계 row ("21") last.
// Fields: seq_no (row kind), gov_cd, budg_nm02..04, pri_mon, in_mon, inc_mon, summary,
// acc_no and line_no (the line, for a stable order within an item).
SqlStatement revenue(const LoginScope& scope, const SqlDialect& dialect, const QString& year);
inline const char* const kRevenueLine = "11";
inline const char* const kRevenueTotal = "21";

// ---- 세출예산서: resolution lines ("15 ") under their 목계 ("14"), 항계 ("13") and 관계
// ("12") rows, placed by the sort keys alone. Income resolutions count as budget
// (budg_mon), expense resolutions as settled (acc_mon).
// Fields: ord_no, gov_cd2..4, budg_nm2..4, chld_cd, acc_no, seq_no, summary, budg_mon,
// acc_mon, inc_mon.
SqlStatement expenditure(const LoginScope& scope, const SqlDialect& dialect, const QString& year);
inline const char* const kSectionTotal = "12"; // 관계
inline const char* const kItemTotal = "13";    // 항계
inline const char* const kSubItemTotal = "14"; // 목계
inline const char* const kExpenditureLine = "15 ";

// ---- 결산서(총괄표): revenue items summed ("11"), 세입합계 ("12"), expenditure items summed
// ("21"), 세출합계 ("22"); the two total rows also for an empty year.
// Fields: ord_no, gov_cd, budg_nm02..04, pri_mon (budget), in_mon (settled), inc_mon.
SqlStatement settlement(const LoginScope& scope, const SqlDialect& dialect, const QString& year);
inline const char* const kRevenueItem = "11";
inline const char* const kRevenueSum = "12";
inline const char* const kExpenditureItem = "21";
inline const char* const kExpenditureSum = "22";

// The labels of the settlement summary's total rows, and the test its cell painting uses.
inline const char* const kRevenueSumLabel = "세입합계";
inline const char* const kExpenditureSumLabel = "세출합계";
bool isSumLabel(const QString& cellText);

// The comparison of settled against budget as SQL: "▲" and the excess with group
// separators when settled exceeds budget, otherwise the shortfall; NULL when there is
// nothing to compare. `plainShortfall` writes the shortfall without separators.
QString comparisonSql(const SqlDialect& dialect, const QString& settled, const QString& budget,
                      bool plainShortfall = false);
// The same comparison in C++, for checking and for rows made outside SQL.
QString comparisonText(qint64 settled, qint64 budget, bool plainShortfall = false);

} // namespace StatementSql
