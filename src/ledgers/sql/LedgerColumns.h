// The grid columns of the ledgers, as data: the screens, their exports and the command-line
// reports read the same declarations.
#pragma once

#include "common/GridColumn.h"

namespace LedgerColumns {

// Date column under the "9999/99/00;0;_" mask (the stored eight digits shown with slashes).
GridColumn dateColumn(const QString& field, const QString& title, int width);

// 현금출납부: without the document number and partner code, which it reads but hides.
GridColumns cashBook();
// 계정별 원장 and 거래처 원장 (the same columns).
GridColumns keyedLedger();
// 총계정 원장: as the keyed ledgers, 잔액 shown with zero.
GridColumns generalLedger();

} // namespace LedgerColumns
