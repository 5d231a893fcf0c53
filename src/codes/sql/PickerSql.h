// Statements of the budget-item and account-code pickers (the partner picker's search is
// with the partner statements).
#pragma once

#include "data/SqlLike.h"

#include "data/LoginScope.h"
#include "data/SqlStatement.h"


namespace pickersql {

// Level-4 items in use of the class whose name or government code contains the text.
SqlStatement budgetItems(const LoginScope& scope, const QString& clss, const QString& text);
// Expenditure account codes in use whose name contains the text.
SqlStatement accountCodes(const LoginScope& scope, const QString& text);

} // namespace pickersql
