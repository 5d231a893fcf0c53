/*
 * Declares the column lists of the three year statements and the insurance listing through two
 * local builders; each field name must match a column that the corresponding StatementSql or
 * InsuranceReport statement selects.
 */
#include "statements/sql/StatementColumns.h"

namespace StatementColumns {

namespace {

const QString kHideZero = QStringLiteral("#,#0;");

GridColumn text(const char* field, const char* title, int width)
{
    // Field names are ASCII and read as Latin-1; titles hold Korean and are read as UTF-8.
    return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(title), width);
}

GridColumn amount(const char* field, const char* title, int width)
{
    return GridColumn::amount(QString::fromLatin1(field), QString::fromUtf8(title), width,
                              kHideZero);
}

// The comparison text ("▲1,000", "1,000") lines up with the amounts beside it.
GridColumn comparison(const char* title, int width)
{
    // inc_mon arrives as text from comparisonSql, so it is a text column with only its alignment
    // changed.
    GridColumn c = text("inc_mon", title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

} // namespace

GridColumns revenue()
{
    return {text("budg_nm02", "관", 150),    text("budg_nm03", "항", 150),
            text("budg_nm04", "목", 150),    amount("pri_mon", "예산액", 100),
            amount("in_mon", "결산액", 100), comparison("비교증감", 100),
            text("summary", "내역", 240)};
}

GridColumns expenditure()
{
    // The expenditure statement names its levels budg_nm2..4, unlike the budg_nm02..04 of the
    // revenue and settlement statements.
    return {text("budg_nm2", "관", 150),      text("budg_nm3", "항", 150),
            text("budg_nm4", "목", 150),      amount("budg_mon", "예산액", 120),
            amount("acc_mon", "결산액", 120), comparison("증감", 120),
            text("summary", "내역", 182)};
}

GridColumns settlement()
{
    return {text("budg_nm02", "관", 180),    text("budg_nm03", "항", 180),
            text("budg_nm04", "목", 180),    amount("pri_mon", "예산액", 150),
            amount("in_mon", "결산액", 150), comparison("증감", 150)};
}

GridColumns insurance(InsuranceReport::Kind kind)
{
    GridColumn date = text("rep_date", "", 90);
    // The title is set afterwards because dateTitle() returns a QString, while text() takes UTF-8
    // bytes.
    date.title = InsuranceReport::dateTitle(kind);
    return {text("emp_no", "사원번호", 90), text("emp_nm", "성명", 90),
            text("birth", "생년월일", 120), date, text("contact", "연락처", 120)};
}

} // namespace StatementColumns
