// Writing grid rows into .xlsx workbooks with libxlsxwriter. No widgets and no messages:
// every function answers with a bool and an error text; TGridExcelExport decides what the
// user sees.
#pragma once

#include "common/GridColumn.h"
#include "common/GridRows.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QSqlQuery;

// Excel's column letters for a column number from 1: 1 A, 26 Z, 27 AA, 702 ZZ, 703 AAA,
// 16384 XFD. Empty outside 1 … 16384.
QString getCharE(int column);
// The column number of letters such as "AA" (case-insensitive); 0 for anything else.
int ExcelColumnNumber(QStringView letters);

constexpr int kExcelMaxRows = 1048576;
constexpr int kExcelMaxColumns = 16384;
constexpr int kExcelMaxCellChars = 32767;

// A field's value as one line of text: CR and LF removed, blanks trimmed at both ends.
QString ExportCellText(const QVariant& value);
// Width of a text in Latin characters; Hangul and other wide characters count as two.
int DisplayWidth(QStringView text);
// The same of valid UTF-8 bytes.
int DisplayWidthUtf8(const char* text, qsizetype size);
// The number a numeric column's value stands for; false for an empty or non-numeric value.
bool ExportNumber(const QVariant& value, double* number);

// A query's rows read by each grid column's field name; a field the query lacks reads as
// empty. The query must be scrollable (not forward-only).
class QueryGridRows : public GridRows
{
public:
    QueryGridRows(QSqlQuery& query, const GridColumns& columns);
    int count() override;
    bool seek(int row) override;
    QVariant value(int column) const override;

private:
    QSqlQuery& m_query;
    QList<int> m_index; // per grid column: index in the query's record, -1 if absent
    int m_count = -1;
};

// A chart the workbook draws itself (the spreadsheet program's own chart, not a picture):
// one value per category in each series, columns side by side.
struct SheetChart
{
    struct Series
    {
        QString name;
        QList<double> values; // one per category
    };
    QString title;
    QString categoryTitle;
    QString valueTitle;
    QStringList categories;
    QList<Series> series;
};

struct GridSheet
{
    QString title;
    QString subtitle;
    GridColumns columns;
    // Lines under the rows, bold in the first column: the totals and notes the screen shows
    // beside its grid, so that a sheet says what the screen says.
    QStringList trailer = {};
    // Drawn on a second sheet "차트", each beside the table of the values it reads.
    QList<SheetChart> charts = {};
    // Lines known only once the rows are read (the totals of a stream), after `trailer`.
    std::function<QStringList()> trailerAfterRows = {};
};

// Called after each data row with the number of rows written so far.
using ExportProgress = std::function<void(int rowsDone)>;

// The titled sheet: row 1 the title merged over the columns (bold, 22 pt, centred), row 2
// the subtitle merged, row 3 the column titles on grey, data from row 4; a bottom line on
// every row from 2 down and vertical lines from row 3 down, around every column; widths
// fitted to the content. Every column is written, hidden ones too. Numeric columns hold
// numbers shown as "#,##0", the others text. The trailer follows the last row. Rows that
// cannot be counted beforehand (a stream) are written until their end.
bool WriteGridWorkbook(const QString& path, const GridSheet& sheet, GridRows& rows,
                       const ExportProgress& progress, QString* error);

// A plain sheet of lines, as a paste of tab-separated text would fill it: line k is row k,
// cell j column j. A number cell holds a number shown as "#,##0". Widths are fitted to
// the lines after the first titleLines (a title may run over its neighbours). The sheet
// takes sheetName when one is given.
struct PlainCell
{
    QString text;
    bool number = false;
    bool bold = false;
};
using PlainLine = QList<PlainCell>;
bool WritePlainWorkbook(const QString& path, const QList<PlainLine>& lines, int titleLines,
                        QString* error, const QString& sheetName = QString());
