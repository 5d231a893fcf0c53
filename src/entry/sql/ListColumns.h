// The grid columns of the budget and resolution lists, as data: the list screens, their
// exports and the command-line reports read the same declarations.
#pragma once

#include "common/GridColumn.h"

#include <QString>

namespace ListColumns {

// 예산액 목록.
GridColumns budgetList();
// 결의서 목록 of one class: an income list ("10") hides the account columns.
GridColumns resolutionList(const QString& clss);

// The line a list carries under its rows on screen, on paper and in every file: the count
// and [합계] of the lines' in_mon (결산액 of the budget list, 금액 of the resolutions).
QString totalsLine(qint64 count, qint64 total);

} // namespace ListColumns
