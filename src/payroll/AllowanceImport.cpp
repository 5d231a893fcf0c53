#include "payroll/AllowanceImport.h"

#include "common/CommonUtil.h"
#include "data/Money.h"
#include "data/TFDM.h"
#include "data/UnitOfWork.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <optional>

namespace {

// The first value of a one-row read inside the unit of work.
bool readAmount(UnitOfWork& work, const SqlStatement& st, qint64* amount)
{
    bool ok = false;
    QSqlQuery q = work.query(st, &ok);
    if (!ok)
        return false;
    *amount = q.next() ? Money::fromValue(q.value(0)) : 0;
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
        result.error = work.lastError();
        return result;
    }
    // Listed while it was open; it may have been closed since.
    bool ok = false;
    const QString closeYn = work.lookup(AllowanceSql::closingLocked(month), &ok);
    if (!ok) {
        result.error = work.lastError();
        return result;
    }
    if (closeYn == QLatin1String("Y")) {
        result.closed = true;
        return result;
    }

    int done = 0;
    for (const AllowanceInput& in : inputs) {
        qint64 gross = 0;
        qint64 deductions = 0;
        const bool written =
            work.exec(AllowanceSql::updateAllowance(month, in.suppid, in.amount)) &&
            readAmount(work, AllowanceSql::grossPay(month, in.suppid), &gross) &&
            readAmount(work, AllowanceSql::deductions(month, in.suppid), &deductions) &&
            work.exec(AllowanceSql::updateTotals(month, in.suppid, gross, gross - deductions));
        if (!written) {
            result.error = QStringLiteral("%1행 (번호 %2): %3")
                               .arg(in.sheetRow)
                               .arg(in.suppid)
                               .arg(work.lastError());
            return result; // rolled back: nothing of the sheet is stored
        }
        ++done;
        if (progress)
            progress(done);
    }
    if (!work.commit()) {
        result.error = work.lastError();
        return result;
    }
    result.ok = true;
    result.changed = done;
    return result;
}
