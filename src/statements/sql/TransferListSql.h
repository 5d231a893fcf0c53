// 과목 전용조서: the year's transfers (전용) from one expenditure item to another, each with
// the 관/항/목 it lowered and the one it raised, the amount, date, reason and authority; then
// per item the total moved out ("감액 목계") and in ("증액 목계"); then the 합계 of the
// year. The rows are made here so that the screen and the command line show the same.
#pragma once

#include "common/GridColumn.h"
#include "data/LoginScope.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace TransferListSql {

inline const char* const kTransferRow = "1";
inline const char* const kOutTotal = "2"; // 감액 목계
inline const char* const kInTotal = "3";  // 증액 목계
inline const char* const kTotal = "4";    // 합계

// Fields: ord_no, kind_nm, acc_no, in_date, from_sec_nm, from_item_nm, from_nm, to_sec_nm,
// to_item_nm, to_nm, trans_mon, reason, approval. A 합계 row also for a year without
// transfers.
SqlStatement statement(const LoginScope& scope, const SqlDialect& dialect, const QString& year);

// The screen's, the workbook's and the printout's columns.
GridColumns columns();

QString title();

} // namespace TransferListSql
