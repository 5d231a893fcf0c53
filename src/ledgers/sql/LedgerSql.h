// Statements of the ledgers: the cash book, the account and partner ledgers and the general
// ledger. The screens and the command-line reports call the same builders. Dates are
// "yyyyMMdd"; every value is bound.
#pragma once

#include "data/SqlLike.h"

#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QDate>
#include <QVariant>

class SqlDialect;

namespace LedgerSql {


// ---- cash book
struct CashBookCriteria
{
    QString year; // fiscal year, 4 digits
    QString from;
    QString to;
    QString summary; // empty: no filter
};

// The carried-forward row comes first unless a summary filter is given or the range starts
// on 1 January of the fiscal year.
bool hasCarryRow(const CashBookCriteria& c);
// The day before the range: the carried-forward row's date and its last day.
QString dayBefore(const QString& from);

// Every line of the range in document order with its running balance (blnc_mon), after the
// carried-forward row when there is one.
SqlStatement cashBook(const LoginScope& scope, const SqlDialect& dialect,
                      const CashBookCriteria& c);
// 소계: in_mon, out_mon, blnc_mon of the lines of the range, filtered by summary.
SqlStatement cashBookRangeTotals(const LoginScope& scope, const CashBookCriteria& c);
// 누계: the same over the whole fiscal year, unfiltered.
SqlStatement cashBookYearTotals(const LoginScope& scope, const QString& year);

// ---- account and partner ledgers: lines of one level-4 item (header chld_cd) or one
// partner (line comp_no), both classes, running balance from 0.
SqlStatement accountLedger(const LoginScope& scope, const SqlDialect& dialect,
                           const QString& chldCd, const QString& from, const QString& to);
SqlStatement partnerLedger(const LoginScope& scope, const SqlDialect& dialect,
                           const QString& compNo, const QString& from, const QString& to);

// ---- general ledger: lines grouped by their item's display code (ord_no "11"), a 소계 row
// after each group ("12") and one 합계 row ("13") last.
SqlStatement generalLedger(const LoginScope& scope, const SqlDialect& dialect, const QString& from,
                           const QString& to);
inline const char* const kLineRow = "11";
inline const char* const kSubtotalRow = "12";
inline const char* const kTotalRow = "13";

// An amount as the drivers hand it over (integer, numeric text or, from a driver that
// widened it, a double), in whole won.
qint64 money(const QVariant& value);
// The lines a cash book carries under its rows, on screen, on paper and in every file:
// 소계 of the period and 누계 of its fiscal year, as income, expense and balance.
QStringList cashBookTotalsLines(qint64 periodIn, qint64 periodOut, qint64 yearIn,
                                qint64 yearOut);
// Refusal of a cash-book period that runs over a fiscal year's end.
QString crossedFiscalYearMessage(const QDate& from, const QDate& to);
// A ledger's "[합계 …]" under its rows: income less expense of its line rows.
QString ledgerTotalLine(qint64 total);

} // namespace LedgerSql
