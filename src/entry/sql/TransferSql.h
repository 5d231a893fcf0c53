// Statements of the budget transfers (전용) between expenditure items: the screen's list and
// item choice, the reads the rules are decided on (inside the unit of work that writes), and
// the writes. Every value is bound; dates are "yyyyMMdd".
#pragma once

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace TransferSql {

// The transfers of a year in date and number order. Fields: acc_no, in_date, from_chld_cd,
// from_gov_cd, from_nm, to_chld_cd, to_gov_cd, to_nm, trans_mon, reason, appr_emp_nm,
// appr_date, board_date.
SqlStatement list(const LoginScope& scope, const QString& year);

// Level-4 expenditure items of the business in code order, for the item choice. Fields:
// chld_cd, gov_cd, budg_nm, item_nm (항), section_nm (관), item_cd, section_cd.
SqlStatement expenditureItems(const LoginScope& scope);

// One item with the 항 and 관 above it. Fields: chld_cd, clss_cd, lvl_cd, gov_cd, budg_nm,
// item_cd (항), section_cd (관); no row for an item that is not the business's.
SqlStatement item(const LoginScope& scope, const QString& chldCd);

// Locks the item's code row until the unit of work ends (where the backend needs a lock for
// that), so that two transfers out of one item are decided one after the other.
SqlStatement lockItem(const LoginScope& scope, const SqlDialect& dialect, const QString& chldCd);

// The item's budget in force on `date` (its budg_mon; no row when it has none).
SqlStatement budgetInForce(const LoginScope& scope, const SqlDialect& dialect,
                           const QString& chldCd, const QString& date);
// What the expense resolutions of the date's year spent on the item up to `date`
// (spent_mon).
SqlStatement spent(const LoginScope& scope, const QString& chldCd, const QString& date);

// One stored transfer by number (every column).
SqlStatement stored(const LoginScope& scope, const QString& accNo);

// Transfer numbers: the date, then four digits.
NumberSpec numbering(const LoginScope& scope, const QString& date);

struct Values
{
    QString date, fromCd, toCd;
    qint64 amount = 0;
    QString reason, approverId, approverName, approvalDate, boardDate, empNo, regDate;
};
SqlStatement insert(const LoginScope& scope, const QString& accNo, const Values& v);
SqlStatement update(const LoginScope& scope, const QString& accNo, const Values& v);
SqlStatement remove(const LoginScope& scope, const QString& accNo);

} // namespace TransferSql
