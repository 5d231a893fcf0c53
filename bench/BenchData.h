// Generated rows for the export benchmarks and the demo workbook: an in-memory SQLite table
// of ledger-like lines, half texts (codes with leading zeros, Hangul summaries, dates) and
// half whole-won amounts. The same seed gives the same rows.
#pragma once

#include "common/GridColumn.h"

#include <QSqlDatabase>
#include <QString>

namespace bench {

// Creates (once per name) the connection and the table "lines" with `rows` rows.
QSqlDatabase makeLines(const QString& connection, int rows);
// The twelve grid columns of "lines": t1 … t6 text, a1 … a6 amounts.
GridColumns lineColumns();
// "select … from lines order by id"
QString linesSql();

} // namespace bench
