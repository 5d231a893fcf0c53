// The text a column shows for a value: the grid, the workbook export, the printed lists and
// the command-line reports all go through here, so they never disagree.
#pragma once

#include "common/GridColumn.h"

#include <QString>
#include <QVariant>

// "#,#0;" leaves zero empty, "#,##0" shows it; "0.##" shows a decimal without trailing zeros
// (1.50 and 1.5 alike, as backends differ in which they return); dates under a "9999/99/99"
// mask are slashed.
QString DisplayText(const GridColumn& column, const QVariant& value);
// The same for a number format alone ("#,#0;", "#,##0", empty for plain text).
QString FormatDisplayNumber(const QString& displayFormat, qint64 value);
