// Writes a checked allowance form into the payroll database: every employee's allowance
// line and recomputed gross and net pay in one transaction, all or nothing.
#pragma once

#include "payroll/AllowanceSheet.h"
#include "payroll/sql/AllowanceSql.h"

#include <functional>

class TFDM;

struct AllowanceImportResult
{
    bool ok = false;
    bool closed = false;      // the month was closed meanwhile; nothing was written
    bool unreachable = false; // the payroll database could not be reached or the
                              // connection was lost; nothing was written
    int changed = 0;          // employees whose allowance line was written
    // Employees without an allowance line in the month: nothing of theirs was written.
    QList<AllowanceInput> withoutLine;
    QString error; // why nothing was written (the row and the server's text)
};

// Called after each employee with the number done so far.
using AllowanceProgress = std::function<void(int done)>;

AllowanceImportResult ImportAllowances(TFDM& dm, const PayMonth& month,
                                       const QList<AllowanceInput>& inputs,
                                       const AllowanceProgress& progress = {});
