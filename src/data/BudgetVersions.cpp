/*
 * Keeps the budget versions of each year in t_budg_ver. An administrator opens the next version,
 * confirms it with a decision date, or reopens the last confirmed one. Each of these runs in its
 * own UnitOfWork that first reads the year's versions locked for update, and opening is refused
 * while any version of the year is open. Version numbers grow from 0, and reads return them in
 * ver_no order. Save paths ask refusalFor, fed by yearStates or list, whether a document's version
 * still accepts changes. countedCondition gives queries a fragment that leaves out documents of an
 * open version.
 */
#include "data/BudgetVersions.h"

#include "data/SqlDialect.h"
#include "data/TFDM.h"
#include "data/UnitOfWork.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace BudgetVersions {

namespace {

// State codes stored in state_cd. The update statements below use the same letters as literals.
const QChar kOpen = u'O';
const QChar kConfirmed = u'C';

// Returns false so a caller can write "return refuse(...)". A null error pointer only drops the
// message.
bool refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString now()
{
    // Local time as text, used for the open, confirm and reopen stamps.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool isYear(const QString& year)
{
    bool ok = false;
    const int y = year.toInt(&ok);
    // Exactly four characters that parse as a number from 1900 to 9999. "2025" passes, while
    // "+999" parses but falls below 1900.
    return ok && year.size() == 4 && y >= 1900 && y <= 9999;
}

bool isDate(const QString& date)
{
    // Eight characters forming a real calendar day: 20240229 passes and 20230229 fails.
    return date.size() == 8 && QDate::fromString(date, QStringLiteral("yyyyMMdd")).isValid();
}

SqlStatement yearRows(const LoginScope& scope, const QString& year, const QString& lock = {})
{
    // Rows come ordered by ver_no, so callers treat the last entry as the highest version. The
    // lock suffix, when given, follows the order by.
    SqlStatement st = scope.statement(
        QStringLiteral("select ver_no, ver_nm, open_date, decide_date, state_cd, open_emp_nm, "
                       "open_time, close_emp_nm, close_time, reopen_emp_nm, reopen_time, "
                       "reopen_reason from t_budg_ver where budg_year = :year") +
        scope.clause() + QStringLiteral(" order by ver_no") + lock);
    return st.bind(QStringLiteral(":year"), year);
}

Version fromRow(const QSqlQuery& q)
{
    // Indexes follow the column order of the select in yearRows, so a column added or moved there
    // must move here too. A state of C is confirmed and any other code counts as open.
    Version v;
    v.number = q.value(0).toInt();
    v.name = q.value(1).toString();
    v.openDate = q.value(2).toString();
    v.decideDate = q.value(3).toString();
    v.confirmed = q.value(4).toString() == kConfirmed;
    v.openedBy = q.value(5).toString();
    v.openedAt = q.value(6).toString();
    v.confirmedBy = q.value(7).toString();
    v.confirmedAt = q.value(8).toString();
    v.reopenedBy = q.value(9).toString();
    v.reopenedAt = q.value(10).toString();
    v.reopenReason = q.value(11).toString();
    return v;
}

// The year's versions read inside the unit that changes them, locked on a server so that
// two administrators deciding at once are taken one after the other.
bool readInside(UnitOfWork& work, TFDM& dm, const LoginScope& scope, const QString& year,
                QList<Version>* out)
{
    bool ok = false;
    QSqlQuery q = work.query(yearRows(scope, year, dm.dialect().forUpdate()), &ok);
    // On failure the unit's lastError holds the reason and out is left as it was.
    if (!ok)
        return false;
    out->clear();
    while (q.next())
        out->append(fromRow(q));
    return true;
}

SqlStatement insertVersion(const LoginScope& scope, const QString& year, int number,
                           const QString& name, const QString& openDate, QChar state,
                           const LoginContext& who, const QString& when)
{
    // A new version starts with an empty decide_date, which only confirm fills.
    SqlStatement st = scope.statement(QStringLiteral(
        "insert into t_budg_ver(gb_comp_no, busi_cd, budg_year, ver_no, ver_nm, open_date, "
        "decide_date, state_cd, open_emp_id, open_emp_nm, open_time) "
        "values(:comp, :busi, :year, :ver, :name, :open_date, '', :state, :emp_id, :emp_nm, "
        ":when)"));
    return st.bind(QStringLiteral(":year"), year)
        .bind(QStringLiteral(":ver"), number)
        .bind(QStringLiteral(":name"), name)
        .bind(QStringLiteral(":open_date"), openDate)
        .bind(QStringLiteral(":state"), QString(state))
        .bind(QStringLiteral(":emp_id"), who.gEmp_id)
        .bind(QStringLiteral(":emp_nm"), who.gEmp_nm)
        .bind(QStringLiteral(":when"), when);
}

} // namespace

QString defaultName(int number)
{
    // Version 0 gets the main-budget name. Any other number n goes into the numbered pattern, so 2
    // gives "2차 추경".
    return number == 0 ? QStringLiteral("본예산") : QStringLiteral("%1차 추경").arg(number);
}

QString displayName(const Version& v)
{
    // A version's own name wins over the default, and the suffix shows whether it is confirmed or
    // still open.
    return (v.name.isEmpty() ? defaultName(v.number) : v.name) +
           (v.confirmed ? QStringLiteral(" (확정)") : QStringLiteral(" (편성중)"));
}

QList<Version> list(TFDM& dm, const LoginScope& scope, const QString& year, bool* ok)
{
    bool read = false;
    // A failed read reports false through ok and returns an empty list.
    QSqlQuery q = dm.runQuery(yearRows(scope, year), &read);
    if (ok)
        *ok = read;
    QList<Version> out;
    while (read && q.next())
        out.append(fromRow(q));
    return out;
}

int forNewDocument(TFDM& dm, const LoginScope& scope, const QString& year, bool* ok)
{
    // No versions yet gives 0, the default version for documents. Otherwise the result is the
    // first open version, or -1 when every version is confirmed. A failed read also yields 0, so
    // callers check ok.
    const QList<Version> versions = list(dm, scope, year, ok);
    if (versions.isEmpty())
        return 0;
    for (const Version& v : versions)
        if (!v.confirmed)
            return v.number;
    return -1;
}

bool open(TFDM& dm, const LoginScope& scope, const QString& year, const QString& name,
          const QString& openDate, int* number, QString* error)
{
    if (!dm.login().isAdmin())
        return refuse(error, QStringLiteral("예산 차수는 관리자만 편성할 수 있습니다."));
    if (!isYear(year))
        return refuse(error, QStringLiteral("예산 연도가 올바르지 않습니다: ") + year);
    // A 본예산 is drawn up before its year begins; nothing is drawn up after it ends.
    if (!isDate(openDate) || openDate > year + QStringLiteral("1231"))
        return refuse(error, QStringLiteral("편성일은 %1년 말까지의 날짜여야 합니다.").arg(year));
    UnitOfWork work(dm);
    if (!work.isOpen())
        return refuse(error, work.lastError());
    QList<Version> versions;
    if (!readInside(work, dm, scope, year, &versions))
        return refuse(error, work.lastError());
    // Only one version per year may be open at a time.
    for (const Version& v : versions)
        if (!v.confirmed)
            return refuse(error, QStringLiteral("이미 편성 중인 차수가 있습니다: ") +
                                     displayName(v) +
                                     QStringLiteral(". 확정한 뒤에 다음 차수를 편성하세요."));
    const LoginContext& who = dm.login();
    const QString when = now();
    // Versions arrive in ver_no order, so the last holds the highest number; after versions 0 and
    // 1 the next is 2.
    int next = versions.isEmpty() ? 0 : versions.constLast().number + 1;
    if (versions.isEmpty()) {
        // Documents entered before versions existed are the adopted 본예산.
        SqlStatement count = scope.statement(
            QStringLiteral("select count(*) from t_budg_mst where in_date between :from and :to") +
            scope.clause());
        count.bind(QStringLiteral(":from"), year + QStringLiteral("0101"))
            .bind(QStringLiteral(":to"), year + QStringLiteral("1231"));
        bool read = false;
        const QString held = work.lookup(count, &read);
        if (!read)
            return refuse(error, work.lastError());
        // If the year already holds budget documents, they are adopted as a confirmed version 0
        // dated 1 January, and the newly opened version becomes 1. With no documents, the new
        // version is 0.
        if (held.toLongLong() > 0) {
            SqlStatement adopted =
                insertVersion(scope, year, 0, defaultName(0), year + QStringLiteral("0101"),
                              kConfirmed, who, when);
            if (!work.exec(adopted))
                return refuse(error, work.lastError());
            next = 1;
        }
    }
    // A blank name is replaced by the default name for the number.
    const QString versionName = name.trimmed().isEmpty() ? defaultName(next) : name.trimmed();
    if (!work.exec(insertVersion(scope, year, next, versionName, openDate, kOpen, who, when))) {
        // A key clash on the insert or at commit means another session opened a version of this
        // year at the same moment.
        if (work.lastWasKeyClash())
            return refuse(error, QStringLiteral("다른 곳에서 방금 이 연도의 예산 차수를 "
                                                "편성했습니다. 목록을 다시 조회하세요."));
        return refuse(error, work.lastError());
    }
    if (!work.commit()) {
        if (work.lastWasKeyClash())
            return refuse(error, QStringLiteral("다른 곳에서 방금 이 연도의 예산 차수를 "
                                                "편성했습니다. 목록을 다시 조회하세요."));
        return refuse(error, work.lastError());
    }
    // The new number is reported only after the commit succeeded.
    if (number)
        *number = next;
    return true;
}

bool confirm(TFDM& dm, const LoginScope& scope, const QString& year, int number,
             const QString& decideDate, QString* error)
{
    if (!dm.login().isAdmin())
        return refuse(error, QStringLiteral("예산 차수는 관리자만 확정할 수 있습니다."));
    if (!isDate(decideDate))
        return refuse(error, QStringLiteral("의결일을 입력하세요."));
    UnitOfWork work(dm);
    if (!work.isOpen())
        return refuse(error, work.lastError());
    QList<Version> versions;
    if (!readInside(work, dm, scope, year, &versions))
        return refuse(error, work.lastError());
    const Version* found = nullptr;
    for (const Version& v : versions)
        if (v.number == number)
            found = &v;
    if (!found)
        return refuse(error, QStringLiteral("없는 예산 차수입니다. 목록을 다시 조회하세요."));
    if (found->confirmed)
        return refuse(error, displayName(*found) + QStringLiteral("은(는) 이미 확정되었습니다."));
    // Both dates are yyyyMMdd text, so string order is date order.
    if (decideDate < found->openDate)
        return refuse(error, QStringLiteral("의결일이 편성일보다 앞섭니다."));
    const LoginContext& who = dm.login();
    SqlStatement st = scope.statement(
        QStringLiteral("update t_budg_ver set state_cd = 'C', decide_date = :decide, "
                       "close_emp_id = :emp_id, close_emp_nm = :emp_nm, close_time = :when "
                       "where budg_year = :year and ver_no = :ver and state_cd = 'O'") +
        scope.clause());
    st.bind(QStringLiteral(":decide"), decideDate)
        .bind(QStringLiteral(":emp_id"), who.gEmp_id)
        .bind(QStringLiteral(":emp_nm"), who.gEmp_nm)
        .bind(QStringLiteral(":when"), now())
        .bind(QStringLiteral(":year"), year)
        .bind(QStringLiteral(":ver"), number);
    int rows = 0;
    if (!work.exec(st, &rows))
        return refuse(error, work.lastError());
    // Because of the state_cd = 'O' guard, a version confirmed elsewhere since the read updates no
    // row. Anything other than exactly one row counts as a concurrent change.
    if (rows != 1)
        return refuse(error, QStringLiteral("다른 곳에서 이 차수를 바꾸었습니다. 목록을 다시 "
                                            "조회하세요."));
    return work.commit() || refuse(error, work.lastError());
}

bool reopen(TFDM& dm, const LoginScope& scope, const QString& year, int number,
            const QString& reason, QString* error)
{
    if (!dm.login().isAdmin())
        return refuse(error, QStringLiteral("확정 취소는 관리자만 할 수 있습니다."));
    if (reason.trimmed().isEmpty())
        return refuse(error, QStringLiteral("확정 취소 사유를 입력하세요."));
    UnitOfWork work(dm);
    if (!work.isOpen())
        return refuse(error, work.lastError());
    QList<Version> versions;
    if (!readInside(work, dm, scope, year, &versions))
        return refuse(error, work.lastError());
    // Only the highest-numbered version may be reopened, and only while it is confirmed.
    if (versions.isEmpty() || versions.constLast().number != number)
        return refuse(error, QStringLiteral("마지막 차수만 확정을 취소할 수 있습니다."));
    if (!versions.constLast().confirmed)
        return refuse(error, QStringLiteral("확정되지 않은 차수입니다."));
    const LoginContext& who = dm.login();
    SqlStatement st = scope.statement(
        QStringLiteral("update t_budg_ver set state_cd = 'O', reopen_emp_nm = :emp_nm, "
                       "reopen_time = :when, reopen_reason = :reason "
                       "where budg_year = :year and ver_no = :ver and state_cd = 'C'") +
        scope.clause());
    st.bind(QStringLiteral(":emp_nm"), who.gEmp_nm)
        .bind(QStringLiteral(":when"), now())
        .bind(QStringLiteral(":reason"), reason.trimmed())
        .bind(QStringLiteral(":year"), year)
        .bind(QStringLiteral(":ver"), number);
    int rows = 0;
    if (!work.exec(st, &rows))
        return refuse(error, work.lastError());
    // The state_cd = 'C' guard works the same way as in confirm.
    if (rows != 1)
        return refuse(error, QStringLiteral("다른 곳에서 이 차수를 바꾸었습니다. 목록을 다시 "
                                            "조회하세요."));
    return work.commit() || refuse(error, work.lastError());
}

QString confirmedMessage(const QString& versionName)
{
    return QStringLiteral("확정된 예산의 자료입니다 (%1). 바꾸려면 관리자가 확정을 취소하거나 "
                          "다음 추경을 편성하세요.")
        .arg(versionName);
}

QString noOpenVersionMessage()
{
    return QStringLiteral("확정된 예산의 자료입니다 (편성 중인 예산 차수가 없습니다). 관리자가 "
                          "예산 차수 관리에서 추경을 편성해야 입력할 수 있습니다.");
}

bool isRefusal(const QString& error)
{
    // Both refusal messages share this prefix, so a save path can tell a version refusal from
    // other errors.
    return error.startsWith(QStringLiteral("확정된 예산의 자료입니다 ("));
}

SqlStatement yearStates(Backend backend, const QString& comp, const QString& busi,
                        const QString& year)
{
    // Shared: a confirmation (an update of the row) waits for the saves under way, and a
    // save waits for a confirmation under way and then sees it.
    const QString lock =
        backend == Backend::PostgreSQL ? QStringLiteral(" for share") : QString();
    return SqlStatement::withNames(
        QStringLiteral("select ver_no, ver_nm, state_cd from t_budg_ver where gb_comp_no = :comp "
                       "and busi_cd = :busi and budg_year = :year order by ver_no") +
            lock,
        {{QStringLiteral(":comp"), comp},
         {QStringLiteral(":busi"), busi},
         {QStringLiteral(":year"), year}});
}

QString refusalFor(const QList<StateRow>& yearRows, int version)
{
    // A year without versions accepts only version 0, which covers documents entered before
    // versions existed.
    if (yearRows.isEmpty())
        return version == 0 ? QString() : noOpenVersionMessage();
    // Example: with states {0 confirmed, 1 open}, version 1 passes, version 0 gets the confirmed
    // message with its name, and version 2 gets the no-open-version message.
    for (const StateRow& r : yearRows)
        if (r.number == version)
            return r.confirmed ? confirmedMessage(r.name.isEmpty() ? defaultName(r.number)
                                                                  : r.name)
                               : QString();
    return noOpenVersionMessage();
}

QString refusalFor(TFDM& dm, const LoginScope& scope, const QString& year, int version)
{
    QList<StateRow> states;
    // A failed read leaves the list empty, so version 0 passes and any other version is refused.
    for (const Version& v : list(dm, scope, year))
        states.append({v.number, v.name, v.confirmed});
    return refusalFor(states, version);
}

QString countedCondition(const SqlDialect& dialect, const QString& headerAlias)
{
    // Builds a fragment for a query whose t_budg_mst alias is headerAlias. It leaves out a header
    // row when its company, business, in_date year and ver_no match an open version. The fragment
    // starts with " and ", so it extends an existing where clause.
    const QString h = headerAlias + u'.';
    return QStringLiteral(" and not exists (select 1 from t_budg_ver V \n"
                          "   where V.gb_comp_no = ") +
           h + QStringLiteral("gb_comp_no and V.busi_cd = ") + h +
           QStringLiteral("busi_cd \n   and V.budg_year = ") +
           dialect.substr(h + QStringLiteral("in_date"), 1, 4) + QStringLiteral(" and V.ver_no = ") +
           h + QStringLiteral("ver_no and V.state_cd = 'O') \n");
}

} // namespace BudgetVersions
