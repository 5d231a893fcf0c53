// Writing grid rows into a .csv file (nurisem-admin report).
#pragma once

#include "common/GridColumn.h"
#include "common/GridRows.h"

#include <QStringList>
#include <functional>

// UTF-8 with a byte-order mark (so that spreadsheets read Korean right), a line of column
// titles, the cells the workbook holds: amounts as plain numbers, the rest as text (see
// CsvTextField); then the lines of `trailer` (the totals the screen shows beside its grid),
// one labelled line each. Into the file at `path`; every write checked. *count: the rows.
bool WriteGridCsv(const QString& path, const GridColumns& columns, GridRows& rows,
                  const std::function<QStringList()>& trailer, int* count, QString* error);
