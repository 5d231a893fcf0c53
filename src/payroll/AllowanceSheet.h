// The allowance form a user filled in: which employee gets which amount. The whole sheet is
// checked before anything is written, and every fault is reported by its sheet row.
#pragma once

#include "common/GridColumn.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class GridRows;
class WorkbookReader;
struct WorkbookReadOptions;

struct AllowanceInput
{
    int sheetRow = 0;
    qint64 suppid = 0;
    qint64 amount = 0; // whole won
};

struct AllowanceSheet
{
    // False when a title of row 1 is missing: nothing else was read.
    bool formatOk = false;
    QList<AllowanceInput> inputs; // in sheet order
    QStringList problems;         // one line per fault, "3행: …"
    QList<int> skippedRows;       // empty rows (blanks only count as empty), skipped

    bool usable() const { return formatOk && problems.isEmpty(); }
    // The faults as one message, at most a screenful of them.
    QString problemText() const;
    // The skipped rows for the user ("빈 행은 건너뛰었습니다: 4행, 7~9행"); empty when none.
    QString skippedText() const;
};

namespace AllowanceForm {

// Titles the form's columns are found by (row 1 of the active sheet, by containment).
inline QString numberTitle()
{
    return QStringLiteral("번호");
}
inline QString baseTitle()
{
    return QStringLiteral("수당기본");
}
inline QString inputTitle()
{
    return QStringLiteral("입력");
}
inline QString sheetName()
{
    return QStringLiteral("법정제수당");
}

// The form of the listed rows: the sheet named sheetName(), the column titles in bold in
// row 1, one employee per row from row 2 with each field's stored value; amount columns
// hold numbers. `progress` is called after each row with the rows done.
bool write(const QString& path, const GridColumns& columns, GridRows& rows,
           const std::function<void(int done)>& progress, QString* error);

// An 입력 cell's amount: thousands separators and blanks removed, a fraction dropped, an
// empty cell 0. False for anything that is not a number.
bool parseAmount(const QString& text, qint64* amount);

// The largest form that is read: one employee per row, far more rows than any organisation
// has employees, and about thirty filled cells per row (the form has nine columns). A larger
// sheet is refused while it is read, before it takes memory.
constexpr int kMaxRows = 10000;
constexpr qint64 kMaxCells = 300000;
constexpr qint64 kMaxTextChars = 8 * 1024 * 1024;

// How a filled-in form is read: the first worksheet (and the titles of the active one),
// within the bounds above; `progress` sees the bytes of the sheet read.
WorkbookReadOptions readOptions(const std::function<void(qint64 done, qint64 total)>& progress);

// Every data row of the first worksheet from row 2 to its last used row, matched by 번호
// against the employees that were listed; empty rows are skipped and noted.
AllowanceSheet read(const WorkbookReader& workbook, const QSet<qint64>& listed);

} // namespace AllowanceForm
