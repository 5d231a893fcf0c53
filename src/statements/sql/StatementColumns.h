// The grid columns of the year statements and the insurance report, as data: the screens,
// their exports and printouts and the command-line reports read the same declarations.
#pragma once

#include "common/GridColumn.h"
#include "statements/sql/InsuranceReport.h"

namespace StatementColumns {

// 세입예산서 (and the insurance screen's empty layout before it had a report of its own).
GridColumns revenue();
// 세출예산서.
GridColumns expenditure();
// 결산서(총괄표).
GridColumns settlement();
// 4대보험 자격취득 / 자격상실 신고.
GridColumns insurance(InsuranceReport::Kind kind);

} // namespace StatementColumns
