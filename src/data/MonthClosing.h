// Closed months: the documents of a month closed by an administrator may not be written.
// The unit of work refuses such writes itself (AuditedWrite asks closedMonthOf); the
// closing screen and the command line close and reopen months through closeMonth and
// reopenMonth, which keep the months of a year in order.
#pragma once

#include "data/ConnectionText.h"
#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QList>
#include <QString>

class TFDM;

namespace MonthClosing {

// "마감된 월의 자료입니다 (2026-03). 관리자에게 마감 해제를 요청하세요."; an administrator,
// who may reopen the month, is told where.
QString refusalMessage(const QString& yearMonth, bool administrator = false);
// Whether a write's error text is that refusal.
bool isRefusal(const QString& error);
// "202603" of a date written "20260315" or "2026-03-15"; empty when it is no date.
QString yearMonthOf(const QString& date);

// The document header table whose in_date dates the rows of `table` ("t_acc_dtl" →
// "t_acc_mst", a header table → itself); empty for tables without a document date.
QString headerTableOf(const QString& table);
// Columns that only mark a document (printed) and may be written in a closed month.
bool isMarkOnly(const QStringList& columns);

// Statements.
SqlStatement closedRow(const QString& comp, const QString& busi, const QString& yearMonth);
SqlStatement headerDate(const QString& headerTable, const QString& comp, const QString& busi,
                        const QString& accNo);
SqlStatement yearRows(const LoginScope& scope, int year);
// The lock that keeps a month's closing and the writes it would refuse apart: a write
// takes it shared before it asks whether the month is closed, the closing takes it
// exclusively, both until their transaction ends. Without it a server's read-committed
// check could pass just before a closing commits, and the write would land in the closed
// month. Empty for a backend whose write transactions already exclude each other
// (SQLite takes its write lock at the start).
// `wait` false: the same lock tried without waiting; its one column "got" says whether it
// was taken.
SqlStatement monthLock(Backend backend, const QString& comp, const QString& busi,
                       const QString& yearMonth, bool exclusive, bool wait = true);
// Shown while a write or a closing waits for the other (uiHooks().waiting).
QString waitingMessage(const QString& yearMonth);

struct Month
{
    int month = 0; // 1..12
    bool closed = false;
    QString closedBy, closedAt; // name, "yyyy-MM-dd hh:mm:ss"
    QString reopenedBy, reopenedAt, reason;
};

// The twelve months of a year with their state.
QList<Month> months(TFDM& dm, const LoginScope& scope, int year, bool* ok = nullptr);
// Whether the month of `date` is closed for the scope's business.
bool isClosed(TFDM& dm, const LoginScope& scope, const QString& date);

// Why the month cannot be closed as things stand (not an administrator, closed already,
// an earlier month open); empty when it can. Asked before the user is asked to confirm;
// closeMonth checks again inside its own unit of work.
QString closeRefusal(TFDM& dm, const LoginScope& scope, int year, int month);
// Closes a month once every earlier month of its year is closed. The signed-in
// administrator is recorded. False with the reason in *error.
bool closeMonth(TFDM& dm, const LoginScope& scope, int year, int month, QString* error);
// Reopens a closed month when no later month of the year is closed; the reason is kept.
bool reopenMonth(TFDM& dm, const LoginScope& scope, int year, int month, const QString& reason,
                 QString* error);

} // namespace MonthClosing
