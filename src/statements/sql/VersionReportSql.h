// The 추경예산서 of a year, business and budget version, and for version 0 the adopted
// 본예산서: revenue (세입) then expenditure (세출), every item with a budget as a 목계 row
// under its 항계 and 관계 rows, each section closed by its 합계. The amounts come from the
// one definition of a version's budget (BudgetYearSql::versionColumns): 기정 = versions below
// the chosen one, 추경 = up to it, both with the transfers made by the day the version was
// opened. The screen, the command line and the benchmark run this same statement.
#pragma once

#include "common/GridColumn.h"
#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QList>

class SqlDialect;
class TFDM;

namespace VersionReportSql {

// Fields: clss_cd ("10", "20"), clss_nm (세입, 세출), sum_ord ("0" rows, "1" the section's
// 합계), row_kd (below), gov_cd2..4 and chld_cd2..4 (the sort keys), budg_nm2..4 (관, 항, 목;
// a subtotal's label goes to the 관 column as the other statements write it), before_mon (기정),
// after_mon (추경, for version 0 the 예산액) and inc_mon (증감 as text, "▲" for a decrease).
// asOf ("yyyyMMdd") is the version's open date (asOfDay).
SqlStatement statement(const LoginScope& scope, const SqlDialect& dialect, const QString& year,
                       int version, const QString& asOf);
inline const char* const kSectionRow = "2"; // 관계
inline const char* const kItemRow = "3";    // 항계
inline const char* const kSubItemRow = "4"; // 목계
inline const char* const kTotalRow = "9";   // 세입합계, 세출합계

// A version the report can be made for.
struct Choice
{
    int number = 0;
    QString name;  // as the combo shows it: "1차 추경 (확정)"
    QString label; // as the subtitle prints it: "1차 추경"
    QString asOf;  // the day 기정 is taken at
};
// The versions of the year in order; a year never versioned has its documents as one
// 본예산 (all of them count). Empty with *ok false when they could not be read.
QList<Choice> choices(TFDM& dm, const LoginScope& scope, const QString& year, bool* ok = nullptr);
// The day a version's 기정 is taken at: its open date (a 본예산 may be opened before its
// year); a year never versioned (or a version without a date) is taken at 1 January, the
// day a first version records for documents entered before versions existed.
QString asOfDay(const QString& year, const QString& openDate);

// The export and print titles: "본예산서" for version 0, "추경예산서" after it.
QString title(int version);
QString subtitle(const QString& year, const Choice& choice);

// 구분, 관, 항, 목, then 기정예산액, 추경예산액 and 증감; version 0 has one 예산액 column.
// Narrow enough to print portrait.
GridColumns columns(int version);

} // namespace VersionReportSql
