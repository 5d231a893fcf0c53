// The grid columns of the budget and resolution lists, as data: the list screens, their
// exports and the command-line reports read the same declarations.
#pragma once

#include "common/GridColumn.h"

namespace ListColumns {

// 예산액 목록.
GridColumns budgetList();
// 결의서 목록 of one class: an income list ("10") hides the account columns.
GridColumns resolutionList(const QString& clss);

} // namespace ListColumns
