/*
 * Keeps the closed state of months in t_month_close, one row per business and yyyyMM, and refuses
 * closing or reopening out of order. The statement builders closedRow, headerDate, yearRows and
 * monthLock are public. months() and isClosed() read through the data module. closeMonth() and
 * reopenMonth() read and write inside one UnitOfWork, so their checks and their update commit
 * together. closeRefusal() repeats closeMonth()'s checks outside a transaction, while only
 * closeMonth() takes the PostgreSQL month lock.
 */
#include "data/MonthClosing.h"

#include "common/UiHooks.h"
#include "data/TFDM.h"
#include "data/UnitOfWork.h"

#include <QDateTime>

namespace MonthClosing {

namespace {

QString ym(int year, int month)
{
    // Zero-padded so the text sorts like the month: 2026 and 3 give "202603", which the between in
    // yearRows() relies on.
    return QStringLiteral("%1%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

QString monthName(int year, int month)
{
    return QStringLiteral("%1년 %2월").arg(year).arg(month);
}

QString now()
{
    // Local time, in the "yyyy-MM-dd hh:mm:ss" form that Month.closedAt carries back.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The months of the year that are closed now, read inside the unit that changes one.
bool closedMonths(UnitOfWork& work, const LoginScope& scope, int year, QList<int>* closed)
{
    bool ok = false;
    // Read through the unit, so the rows belong to this transaction and, in closeMonth(), are read
    // after the month lock is held; the month number comes from characters 5 and 6 of close_ym.
    QSqlQuery q = work.query(yearRows(scope, year), &ok);
    while (ok && q.next())
        if (q.value(QStringLiteral("close_yn")).toString() == QLatin1String("Y"))
            *closed << q.value(QStringLiteral("close_ym")).toString().mid(4, 2).toInt();
    // False when the read failed; the caller then reports work.lastError().
    return ok;
}

bool refuse(QString* error, const QString& text)
{
    // Always returns false, so a caller can write return refuse(...); a null error just drops the
    // text.
    if (error)
        *error = text;
    return false;
}

} // namespace

QString refusalMessage(const QString& yearMonth, bool administrator)
{
    // Only an administrator can reopen the month, so only they are pointed to the closing screen;
    // others are told to ask one.
    const QString what = administrator
                             ? QStringLiteral("먼저 8.6 월 마감에서 이 달의 마감을 해제하세요.")
                             : QStringLiteral("관리자에게 마감 해제를 요청하세요.");
    // yearMonth "202603" is shown as 2026-03.
    return QStringLiteral("마감된 월의 자료입니다 (%1-%2). ")
               .arg(yearMonth.left(4), yearMonth.mid(4, 2)) +
           what;
}

bool isRefusal(const QString& error)
{
    // Matches the fixed opening of refusalMessage(), so the two texts must change together.
    return error.startsWith(QStringLiteral("마감된 월의 자료입니다 ("));
}

QString yearMonthOf(const QString& date)
{
    QString digits;
    // Separators are dropped, so "2026-03-15" and "20260315" both start with "202603". "2026-3-5"
    // gives "202635", which is month 35, so no month is returned.
    for (const QChar c : date)
        if (c.isDigit())
            digits += c;
    if (digits.size() < 6)
        return QString();
    const int month = digits.mid(4, 2).toInt();
    return month >= 1 && month <= 12 ? digits.left(6) : QString();
}

QString headerTableOf(const QString& table)
{
    // Compared in lower case; detail tables map to their master, whose in_date dates the document.
    const QString t = table.toLower();
    if (t == QLatin1String("t_acc_mst") || t == QLatin1String("t_acc_dtl"))
        return QStringLiteral("t_acc_mst");
    if (t == QLatin1String("t_budg_mst") || t == QLatin1String("t_budg_dtl") ||
        t == QLatin1String("t_budg_calc"))
        return QStringLiteral("t_budg_mst");
    if (t == QLatin1String("t_budg_trans"))
        return QStringLiteral("t_budg_trans");
    return QString();
}

bool isMarkOnly(const QStringList& columns)
{
    // A write naming no columns is not treated as marking only, and any column other than prn_yn
    // makes the whole write a real change.
    if (columns.isEmpty())
        return false;
    for (const QString& c : columns)
        if (c != QLatin1String("prn_yn"))
            return false;
    return true;
}

SqlStatement closedRow(const QString& comp, const QString& busi, const QString& yearMonth)
{
    // Returns a row only when the month is closed, so an empty result means the month is open.
    return SqlStatement::withNames(
        QStringLiteral("select close_ym from t_month_close where gb_comp_no = :comp "
                       "and busi_cd = :busi and close_ym = :ym and close_yn = 'Y'"),
        {{QStringLiteral(":comp"), comp},
         {QStringLiteral(":busi"), busi},
         {QStringLiteral(":ym"), yearMonth}});
}

SqlStatement headerDate(const QString& headerTable, const QString& comp, const QString& busi,
                        const QString& accNo)
{
    // headerTable comes from headerTableOf, never from input.
    return SqlStatement::withNames(QStringLiteral("select in_date from ") + headerTable +
                                       QStringLiteral(" where gb_comp_no = :comp and busi_cd = "
                                                      ":busi and acc_no = :acc_no"),
                                   {{QStringLiteral(":comp"), comp},
                                    {QStringLiteral(":busi"), busi},
                                    {QStringLiteral(":acc_no"), accNo}});
}

SqlStatement yearRows(const LoginScope& scope, int year)
{
    // Both bounds are zero-padded yyyyMM texts, so between picks January to December of the year
    // as text; rows come ordered by month.
    SqlStatement st = scope.statement(
        QStringLiteral("select close_ym, close_yn, close_emp_nm, close_time, open_emp_nm, "
                       "open_time, open_reason from t_month_close "
                       "where close_ym between :from and :to") +
        scope.clause() + QStringLiteral(" order by close_ym"));
    return st.bind(QStringLiteral(":from"), ym(year, 1)).bind(QStringLiteral(":to"), ym(year, 12));
}

SqlStatement monthLock(Backend backend, const QString& comp, const QString& busi,
                       const QString& yearMonth, bool exclusive, bool wait)
{
    // Empty statement for other backends; closeMonth() tests sql.isEmpty() before running it.
    if (backend != Backend::PostgreSQL)
        return SqlStatement();
    // Two flags choose among four functions: waiting and exclusive gives pg_advisory_xact_lock,
    // while not waiting and shared gives pg_try_advisory_xact_lock_shared. The xact forms are
    // released when the transaction ends, which is why closeMonth() takes the lock inside its unit
    // of work.
    const QString function = QStringLiteral("pg_%1advisory_xact_lock%2")
                                 .arg(wait ? QString() : QStringLiteral("try_"),
                                      exclusive ? QString() : QStringLiteral("_shared"));
    // The lock is keyed by two integers: the hash of "comp/busi" and the month read as a number,
    // for example 202603.
    return SqlStatement::withNames(
        QStringLiteral("select %1(hashtext(cast(:scope as text)), cast(:ym as integer)) as got")
            .arg(function),
        {{QStringLiteral(":scope"), comp + u'/' + busi}, {QStringLiteral(":ym"), yearMonth}});
}

QString waitingMessage(const QString& yearMonth)
{
    return QStringLiteral("%1-%2월의 마감 또는 저장이 끝나기를 기다리고 있습니다…")
        .arg(yearMonth.left(4), yearMonth.mid(4, 2));
}

QList<Month> months(TFDM& dm, const LoginScope& scope, int year, bool* ok)
{
    QList<Month> result;
    // All twelve months start open with empty fields, so a month without a row, or a failed read,
    // shows as open.
    for (int m = 1; m <= 12; ++m)
        result.append(Month{m});
    bool done = false;
    QSqlQuery q = dm.runQuery(yearRows(scope, year), &done);
    while (done && q.next()) {
        const int m = q.value(QStringLiteral("close_ym")).toString().mid(4, 2).toInt();
        // A close_ym outside the year's months is skipped rather than indexing past the list.
        if (m < 1 || m > 12)
            continue;
        Month& month = result[m - 1];
        month.closed = q.value(QStringLiteral("close_yn")).toString() == QLatin1String("Y");
        month.closedBy = q.value(QStringLiteral("close_emp_nm")).toString();
        month.closedAt = q.value(QStringLiteral("close_time")).toString();
        month.reopenedBy = q.value(QStringLiteral("open_emp_nm")).toString();
        month.reopenedAt = q.value(QStringLiteral("open_time")).toString();
        month.reason = q.value(QStringLiteral("open_reason")).toString();
    }
    // ok is optional; on a failed read the twelve default months still come back.
    if (ok)
        *ok = done;
    return result;
}

bool isClosed(TFDM& dm, const LoginScope& scope, const QString& date)
{
    const QString month = yearMonthOf(date);
    if (month.isEmpty())
        return false;
    bool ok = false;
    // Closed only when the lookup returns a row and succeeded, so a failed lookup counts as open;
    // && runs the lookup before ok is tested.
    return !dm.lookup(closedRow(scope.comp, scope.busi, month), &ok).isEmpty() && ok;
}

QString closeRefusal(TFDM& dm, const LoginScope& scope, int year, int month)
{
    // Reasons are checked in this order: not an administrator, month out of range, read failure,
    // then the month-by-month checks below.
    if (!dm.login().isAdmin())
        return QStringLiteral("월 마감은 관리자만 할 수 있습니다.");
    if (month < 1 || month > 12)
        return QStringLiteral("마감할 월을 고르세요.");
    bool ok = false;
    const QList<Month> all = months(dm, scope, year, &ok);
    if (!ok)
        return dm.lastError();
    // Months come in order, so the earliest open month before the target is named: closing May
    // with March and April open names March, even if May itself is already closed.
    for (const Month& m : all) {
        if (m.month == month && m.closed)
            return monthName(year, month) + QStringLiteral("은 이미 마감되었습니다.");
        if (m.month < month && !m.closed)
            return QStringLiteral("%1을 마감하려면 %2부터 마감하세요.")
                .arg(monthName(year, month), monthName(year, m.month));
    }
    return QString();
}

bool closeMonth(TFDM& dm, const LoginScope& scope, int year, int month, QString* error)
{
    if (!dm.login().isAdmin())
        return refuse(error, QStringLiteral("월 마감은 관리자만 할 수 있습니다."));
    if (month < 1 || month > 12)
        return refuse(error, QStringLiteral("마감할 월을 고르세요."));
    // Checks and the write share this one unit, so the update is decided on the rows read inside
    // it.
    UnitOfWork work(dm);
    if (!work.isOpen())
        return refuse(error, work.lastError());
    // Waits for the saves into the month that are under way; later ones wait for this.
    if (const SqlStatement attempt =
            monthLock(dm.backend(), scope.comp, scope.busi, ym(year, month), true, false);
        !attempt.sql.isEmpty()) {
        // First a try without waiting: locked says the statement ran, and the got column says
        // whether the lock was taken.
        bool locked = false;
        QSqlQuery got = work.query(attempt, &locked);
        if (!locked)
            return refuse(error, work.lastError());
        if (!(got.next() && got.value(0).toBool())) {
            // The waiting message is shown only when another transaction holds the month, and it
            // is cleared whatever the waiting lock's outcome.
            uiHooks().waiting(waitingMessage(ym(year, month)));
            work.query(monthLock(dm.backend(), scope.comp, scope.busi, ym(year, month), true),
                       &locked);
            uiHooks().waiting(QString());
            if (!locked)
                return refuse(error, work.lastError());
        }
    }
    QList<int> closed;
    // Read again under the lock even though closeRefusal() checked, because another administrator
    // may have closed or reopened months in between.
    if (!closedMonths(work, scope, year, &closed))
        return refuse(error, work.lastError());
    if (closed.contains(month))
        return refuse(error, monthName(year, month) + QStringLiteral("은 이미 마감되었습니다."));
    // Every earlier month of the year must be closed; the first open one is named.
    for (int m = 1; m < month; ++m)
        if (!closed.contains(m))
            return refuse(error, QStringLiteral("%1을 마감하려면 %2부터 마감하세요.")
                                     .arg(monthName(year, month), monthName(year, m)));
    const LoginContext& who = dm.login();
    // One timestamp serves both the update and a possible insert.
    const QString when = now();
    // A month reopened before keeps its row (and its reason) and is closed again.
    SqlStatement update = scope.statement(
        QStringLiteral("update t_month_close set close_yn = 'Y', close_emp_id = :emp_id, "
                       "close_emp_nm = :emp_nm, close_time = :when "
                       "where close_ym = :ym") +
        scope.clause());
    update.bind(QStringLiteral(":emp_id"), who.gEmp_id)
        .bind(QStringLiteral(":emp_nm"), who.gEmp_nm)
        .bind(QStringLiteral(":when"), when)
        .bind(QStringLiteral(":ym"), ym(year, month));
    int rows = 0;
    // rows counts updated rows; zero means the month has never had a row, so one is inserted
    // instead.
    if (!work.exec(update, &rows))
        return refuse(error, work.lastError());
    if (rows == 0) {
        SqlStatement insert = scope.statement(QStringLiteral(
            "insert into t_month_close(gb_comp_no, busi_cd, close_ym, close_yn, close_emp_id, "
            "close_emp_nm, close_time) values(:comp, :busi, :ym, 'Y', :emp_id, :emp_nm, :when)"));
        insert.bind(QStringLiteral(":emp_id"), who.gEmp_id)
            .bind(QStringLiteral(":emp_nm"), who.gEmp_nm)
            .bind(QStringLiteral(":when"), when)
            .bind(QStringLiteral(":ym"), ym(year, month));
        if (!work.exec(insert))
            return refuse(error, work.lastError());
    }
    // True when the commit succeeds; otherwise false with the commit's error.
    return work.commit() || refuse(error, work.lastError());
}

bool reopenMonth(TFDM& dm, const LoginScope& scope, int year, int month, const QString& reason,
                 QString* error)
{
    if (!dm.login().isAdmin())
        return refuse(error, QStringLiteral("마감 해제는 관리자만 할 수 있습니다."));
    // The reason is required, and it is stored trimmed and cut to 200 characters.
    if (reason.trimmed().isEmpty())
        return refuse(error, QStringLiteral("마감 해제 사유를 입력하세요."));
    UnitOfWork work(dm);
    QList<int> closed;
    // isOpen() is tested first, so closedMonths() never runs on a unit that failed to start.
    if (!work.isOpen() || !closedMonths(work, scope, year, &closed))
        return refuse(error, work.lastError());
    if (!closed.contains(month))
        return refuse(error, monthName(year, month) + QStringLiteral("은 마감되어 있지 않습니다."));
    // Walks down from December, so the latest closed later month is the one named; reopening March
    // with May closed is refused.
    for (int m = 12; m > month; --m)
        if (closed.contains(m))
            return refuse(error,
                          QStringLiteral("%1이 마감되어 있어 %2의 마감을 해제할 수 없습니다.")
                              .arg(monthName(year, m), monthName(year, month)));
    const LoginContext& who = dm.login();
    // The closing fields stay as they were; closeMonth() later updates this same row.
    SqlStatement update = scope.statement(
        QStringLiteral("update t_month_close set close_yn = 'N', open_emp_id = :emp_id, "
                       "open_emp_nm = :emp_nm, open_time = :when, open_reason = :reason "
                       "where close_ym = :ym") +
        scope.clause());
    update.bind(QStringLiteral(":emp_id"), who.gEmp_id)
        .bind(QStringLiteral(":emp_nm"), who.gEmp_nm)
        .bind(QStringLiteral(":when"), now())
        .bind(QStringLiteral(":reason"), reason.trimmed().left(200))
        .bind(QStringLiteral(":ym"), ym(year, month));
    if (!work.exec(update))
        return refuse(error, work.lastError());
    return work.commit() || refuse(error, work.lastError());
}

} // namespace MonthClosing
