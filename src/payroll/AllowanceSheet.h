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

    bool usable() const { return formatOk && problems.isEmpty(); }
    // The faults as one message, at most a screenful of them.
    QString problemText() const;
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

// Every data row of the first worksheet from row 2 up to the first empty row, matched by
// 번호 against the employees that were listed.
AllowanceSheet read(const WorkbookReader& workbook, const QSet<qint64>& listed);

} // namespace AllowanceForm
