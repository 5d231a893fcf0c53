#include "payroll/AllowanceImport.h"

#include "common/CommonUtil.h"
#include "data/Money.h"
#include "data/TFDM.h"
#include "data/UnitOfWork.h"

#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>

#include <optional>

namespace {

// The first value of a one-row read inside the unit of work (null when there is no row).
// *lost: the read failed on a connection that is gone (it was closed for the next try).
bool readValue(TFDM& dm, UnitOfWork& work, const SqlStatement& st, QVariant* value, bool* lost)
{
    bool ok = false;
    QSqlQuery q = work.query(st, &ok);
    if (!ok) {
        *lost = dm.payrollDialect().isConnectionLost(q.lastError()) ||
                (q.driver() && !q.driver()->isOpen());
        return false;
    }
    *value = q.next() ? q.value(0) : QVariant();
    return true;
}

} // namespace

AllowanceImportResult ImportAllowances(TFDM& dm, const PayMonth& month,
                                       const QList<AllowanceInput>& inputs,
                                       const AllowanceProgress& progress)
{
    AllowanceImportResult result;
    if (!dm.canWrite()) {
        result.error = dm.writeRefusal();
        return result;
    }
    std::optional<UnitOfWork> unit;
    unit.emplace(dm, UnitOfWork::Target::Payroll);
    if (!unit->isOpen() && unit->connectionLost()) {
        // The connection had died since its last use; beginning on it closed it, so a
        // second begin reconnects.
        unit->rollback();
        unit.emplace(dm, UnitOfWork::Target::Payroll);
    }
    UnitOfWork& work = *unit;
    // A unit whose statement failed on a lost connection stays registered with the data
    // module after its end, and the next import could not begin; rolling back releases it.
    const auto release = qScopeGuard([&work] { work.rollback(); });
    if (!work.isOpen()) {
        // The account may write (asked above): a unit that cannot begin had no server.
        result.unreachable = true;
        result.error = work.lastError();
        return result;
    }
    bool lost = false;
    // Listed while it was open; it may have been closed since.
    QVariant closeYn;
    if (!readValue(dm, work, AllowanceSql::closingLocked(month), &closeYn, &lost)) {
        result.unreachable = lost || work.connectionLost();
        result.error = work.lastError();
        return result;
    }
    if (closeYn.toString() == QLatin1String("Y")) {
        result.closed = true;
        return result;
    }

    int done = 0;
    for (const AllowanceInput& in : inputs) {
        QVariant lines;
        QVariant gross;
        QVariant deductions;
        bool written =
            readValue(dm, work, AllowanceSql::allowanceLines(month, in.suppid), &lines, &lost);
        if (written && Money::fromValue(lines) == 0) {
            // Nothing to adjust; the record's totals are left as the payroll program made them.
            result.withoutLine << in;
        } else if (written) {
            written =
                work.exec(AllowanceSql::updateAllowance(month, in.suppid, in.amount)) &&
                readValue(dm, work, AllowanceSql::grossPay(month, in.suppid), &gross, &lost) &&
                readValue(dm, work, AllowanceSql::deductions(month, in.suppid), &deductions,
                          &lost) &&
                work.exec(AllowanceSql::updateTotals(month, in.suppid, Money::fromValue(gross),
                                                     Money::fromValue(gross) -
                                                         Money::fromValue(deductions)));
            if (written)
                ++result.changed;
        }
        if (!written) {
            result.unreachable = lost || work.connectionLost();
            result.error = QStringLiteral("%1행 (번호 %2): %3")
                               .arg(in.sheetRow)
                               .arg(in.suppid)
                               .arg(work.lastError());
            result.changed = 0;
            result.withoutLine.clear();
            return result; // rolled back: nothing of the sheet is stored
        }
        ++done;
        if (progress)
            progress(done);
    }
    if (!work.commit()) {
        result.unreachable = work.connectionLost();
        result.error = work.lastError();
        result.changed = 0;
        result.withoutLine.clear();
        return result;
    }
    result.ok = true;
    return result;
}
