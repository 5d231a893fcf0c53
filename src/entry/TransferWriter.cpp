/*
 * Implements TransferWriter's save and remove, each as one UnitOfWork on TFDM's connection. Both
 * first refuse non-administrators, then read the stored row and the items involved, build a list
 * of item-and-day checks, lock those items in sorted order and read each budget in force, write
 * the row, and read the budgets again. TransferRules::balanceRefusal judges each budget that fell,
 * and any refusal or failure returns before commit. Only a run that passes every step commits and
 * sets ok.
 */
#include "entry/TransferWriter.h"

#include "data/Money.h"
#include "data/TFDM.h"
#include "data/UnitOfWork.h"
#include "entry/sql/TransferSql.h"

#include <QDate>
#include <QSet>
#include <algorithm>

using namespace TransferRules;

namespace {

// The stored row's day, source item, destination item and amount, filled by readStored.
struct Stored
{
    QString date, from, to;
    qint64 amount = 0;
};

// A budget the change may lower: the item on the day.
struct Check
{
    QString item, date;
    // The budget in force read under the lock before the write; judge compares the re-read figure
    // against it.
    qint64 before = 0;
};

// An empty code returns true without a query, leaving a default Item with empty code and name for
// entryRefusal to judge. A code with no row keeps found false and its own code as name. found
// becomes true only when the row's lvl_cd is '4'. Returns false only when the query fails, with
// the error copied.
bool readItem(UnitOfWork& work, const LoginScope& scope, const QString& code, Item* item,
              QString* error)
{
    *item = Item{};
    item->code = code;
    item->name = code;
    if (code.isEmpty())
        return true;
    bool ok = false;
    QSqlQuery q = work.query(TransferSql::item(scope, code), &ok);
    if (!ok) {
        *error = work.lastError();
        return false;
    }
    if (q.next()) {
        item->found = q.value(QStringLiteral("lvl_cd")).toString() == QLatin1String("4");
        item->clss = q.value(QStringLiteral("clss_cd")).toString();
        item->name = q.value(QStringLiteral("budg_nm")).toString();
        item->itemCd = q.value(QStringLiteral("item_cd")).toString();
        item->section = q.value(QStringLiteral("section_cd")).toString();
    }
    return true;
}

// found tells whether a row came back, and s is written only then; false only on a failed query.
bool readStored(UnitOfWork& work, const LoginScope& scope, const QString& number, Stored* s,
                bool* found, QString* error)
{
    bool ok = false;
    QSqlQuery q = work.query(TransferSql::stored(scope, number), &ok);
    if (!ok) {
        *error = work.lastError();
        return false;
    }
    *found = q.next();
    if (*found) {
        s->date = q.value(QStringLiteral("in_date")).toString();
        s->from = q.value(QStringLiteral("from_chld_cd")).toString();
        s->to = q.value(QStringLiteral("to_chld_cd")).toString();
        s->amount = Money::fromValue(q.value(QStringLiteral("trans_mon")));
    }
    return true;
}

// Reads the first column of the first row as money. No row gives 0, so an item with nothing
// recorded counts as 0.
bool amountOf(UnitOfWork& work, const SqlStatement& st, qint64* amount, QString* error)
{
    bool ok = false;
    QSqlQuery q = work.query(st, &ok);
    if (!ok) {
        *error = work.lastError();
        return false;
    }
    *amount = q.next() ? Money::fromValue(q.value(0)) : 0;
    return true;
}

QString goneMessage()
{
    return QStringLiteral("이 전용은 다른 곳에서 삭제되었습니다.");
}

// Locks the items in one order (no two units wait for each other), then reads their budgets
// as they stand before the change.
bool lockAndRead(UnitOfWork& work, TFDM& dm, const LoginScope& scope, QList<Check>& checks,
                 QString* error)
{
    // One item can appear for two days, so it is locked once.
    QStringList items;
    for (const Check& c : checks)
        if (!items.contains(c.item))
            items << c.item;
    // Example: checks on B, A and B lock A, then B.
    std::sort(items.begin(), items.end());
    for (const QString& item : items) {
        bool ok = false;
        work.query(TransferSql::lockItem(scope, dm.dialect(), item), &ok);
        if (!ok) {
            *error = work.lastError();
            return false;
        }
    }
    // The before figures are read only after every lock is taken.
    for (Check& c : checks)
        if (!amountOf(work, TransferSql::budgetInForce(scope, dm.dialect(), c.item, c.date),
                      &c.before, error))
            return false;
    return true;
}

// The first check the written change fails, read after the write; empty when none.
bool judge(UnitOfWork& work, TFDM& dm, const LoginScope& scope, const QList<Check>& checks,
           Change change, QString* refusal, QString* error)
{
    // Budgets that did not fall (after >= before) pass without further reads. For one that fell,
    // the spending on the item up to the day and the item's name are read, and balanceRefusal
    // decides. Example: before 500 and after 300 go to balanceRefusal with the spending; a
    // non-empty answer ends the loop. Returns false only on a failed query.
    for (const Check& c : checks) {
        qint64 after = 0, spent = 0;
        if (!amountOf(work, TransferSql::budgetInForce(scope, dm.dialect(), c.item, c.date),
                      &after, error))
            return false;
        if (after >= c.before)
            continue;
        if (!amountOf(work, TransferSql::spent(scope, c.item, c.date), &spent, error))
            return false;
        Item item;
        if (!readItem(work, scope, c.item, &item, error))
            return false;
        *refusal = balanceRefusal(item.name, c.date, c.before, after, spent, change);
        if (!refusal->isEmpty())
            return true;
    }
    return true;
}

// Crosses every item with every day, dropping empty items, days that isDay rejects, and repeated
// pairs. Example: items {A, A} and days {d1, d2} give A/d1 and A/d2 once each.
QList<Check> checksOf(const QStringList& items, const QStringList& dates)
{
    QList<Check> out;
    QSet<QString> seen;
    for (const QString& i : items)
        for (const QString& d : dates)
            if (!i.isEmpty() && isDay(d) && !seen.contains(i + u'/' + d)) {
                seen.insert(i + u'/' + d);
                out.append({i, d});
            }
    return out;
}

// The employee number comes from the login, and the registration day is today's local date as
// yyyyMMdd.
TransferSql::Values valuesOf(const Transfer& t, const LoginContext& login)
{
    TransferSql::Values v;
    v.date = t.date;
    v.fromCd = t.from;
    v.toCd = t.to;
    v.amount = t.amount;
    v.reason = t.reason.trimmed();
    v.approverName = t.approver.trimmed();
    v.approvalDate = t.approvalDate;
    v.boardDate = t.boardDate;
    v.empNo = login.gEmp_id;
    v.regDate = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    return v;
}

} // namespace

// Order: admin check, items read and entryRefusal, checks built, locks, write, judgement, commit.
// Every early return leaves the unit uncommitted.
TransferWriter::Result TransferWriter::save(const Transfer& t, const QString& number,
                                            const QString& shown)
{
    Result r;
    if (!m_dm.login().isAdmin()) {
        r.error = adminOnlyMessage();
        return r;
    }
    const LoginScope scope = LoginScope::of(m_dm.login());
    UnitOfWork work(m_dm);
    if (!work.isOpen()) {
        r.error = work.lastError();
        return r;
    }
    Item from, to;
    if (!readItem(work, scope, t.from, &from, &r.error) ||
        !readItem(work, scope, t.to, &to, &r.error))
        return r;
    if (const QString why = entryRefusal(t, from, to); !why.isEmpty()) {
        r.error = why;
        return r;
    }

    // What the change may lower: the new source on the new day; on a change also the old
    // destination (it loses what it received) and both on the old day.
    QList<Check> checks;
    if (number.isEmpty()) {
        checks = checksOf({t.from}, {t.date});
    } else {
        Stored old;
        bool found = false;
        if (!readStored(work, scope, number, &old, &found, &r.error))
            return r;
        if (!found) {
            r.error = goneMessage();
            return r;
        }
        // Example: a change that keeps its day gives two pairs; one that moves the day gives four.
        checks = checksOf({t.from, old.to}, {t.date, old.date});
    }
    if (!lockAndRead(work, m_dm, scope, checks, &r.error))
        return r;

    const TransferSql::Values values = valuesOf(t, m_dm.login());
    if (number.isEmpty()) {
        const NumberSpec numbering = TransferSql::numbering(scope, t.date);
        // The allocator calls the insert lambda with each number it tries. shown is offered only
        // when it begins with t.date; otherwise the allocator gets an empty proposal.
        const NumberAllocator::Result stored = NumberAllocator(m_dm, &work).allocate(
            numbering,
            [&](const QString& no) { return work.exec(TransferSql::insert(scope, no, values)); },
            shown.startsWith(t.date) ? shown : QString());
        if (!stored.ok) {
            r.error = stored.error;
            return r;
        }
        r.number = stored.number;
        // moved is also set when a proposal was shown but another number was stored, including a
        // proposal dropped for not matching the day.
        r.moved = stored.moved || (!shown.isEmpty() && stored.number != shown);
    } else {
        int rows = 0;
        if (!work.exec(TransferSql::update(scope, number, values), &rows)) {
            r.error = work.lastError();
            return r;
        }
        // No updated row means the transfer vanished after readStored.
        if (rows == 0) {
            r.error = goneMessage();
            return r;
        }
        r.number = number;
    }

    QString refusal;
    // Change::New or Change::Edit tells balanceRefusal which kind of change lowered the budget.
    if (!judge(work, m_dm, scope, checks, number.isEmpty() ? Change::New : Change::Edit,
               &refusal, &r.error))
        return r;
    if (!refusal.isEmpty()) {
        r.error = refusal;
        // Cleared so the caller gets no number for a row that was never committed.
        r.number.clear();
        return r; // the unit rolls back
    }
    if (!work.commit()) {
        r.error = work.lastError();
        r.number.clear();
        return r;
    }
    r.ok = true;
    return r;
}

// Follows save's order for a stored number, with Change::Delete. Unlike save, number is set only
// when the commit succeeds.
TransferWriter::Result TransferWriter::remove(const QString& number)
{
    Result r;
    if (!m_dm.login().isAdmin()) {
        r.error = adminOnlyMessage();
        return r;
    }
    const LoginScope scope = LoginScope::of(m_dm.login());
    UnitOfWork work(m_dm);
    if (!work.isOpen()) {
        r.error = work.lastError();
        return r;
    }
    Stored old;
    bool found = false;
    if (!readStored(work, scope, number, &old, &found, &r.error))
        return r;
    if (!found) {
        r.error = goneMessage();
        return r;
    }
    // The destination gives back what it received.
    QList<Check> checks = checksOf({old.to}, {old.date});
    if (!lockAndRead(work, m_dm, scope, checks, &r.error))
        return r;
    int rows = 0;
    if (!work.exec(TransferSql::remove(scope, number), &rows)) {
        r.error = work.lastError();
        return r;
    }
    if (rows == 0) {
        r.error = goneMessage();
        return r;
    }
    QString refusal;
    if (!judge(work, m_dm, scope, checks, Change::Delete, &refusal, &r.error))
        return r;
    if (!refusal.isEmpty()) {
        r.error = refusal;
        return r;
    }
    if (!work.commit()) {
        r.error = work.lastError();
        return r;
    }
    r.ok = true;
    r.number = number;
    return r;
}
