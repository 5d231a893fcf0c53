// nurisem-admin report: any list, ledger or statement of the program written to a file
// (.xlsx, .csv or .pdf by the file's extension) through the statement builders and column
// declarations the screens use, titled as the screen's export titles it.
#pragma once

#include "common/GridColumn.h"
#include "data/SqlStatement.h"
#include "export/GridWorkbook.h"

#include <QString>
#include <QStringList>

struct ReportOptions
{
    QString org;
    QString busi;
    QString report;
    QString from; // yyyy-MM-dd
    QString to;
    QString year; // YYYY, instead of from/to
    QString key;  // budget item or partner of a keyed ledger
    QString out;
    // The cash book's fiscal year; default the organisation's, as the screen takes it.
    QString fiscalYear;
    QString version; // budget-version: the version (0 = 본예산)
    QString month;   // 1 … 12: the execution report's month
};

namespace ReportCommand {

// The report names the command knows, in the order the help lists them.
QStringList reportNames();

// What one report writes: its rows' statement, the screen's columns and export titles.
struct Plan
{
    SqlStatement statement;
    GridColumns columns;
    QString title;
    QString subtitle;              // without ", 출력일: …"
    QStringList trailer = {};      // lines under the rows, as the screen shows them
    QList<SheetChart> charts = {}; // drawn by the workbook beside its table
};

// The file formats, by extension.
enum class Format
{
    None,
    Xlsx,
    Csv,
    Pdf
};
Format formatOf(const QString& path);

} // namespace ReportCommand
