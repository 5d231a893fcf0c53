// Reading workbooks without a spreadsheet program: .xlsx through libzip and
// QXmlStreamReader, old .xls through libfreexl. The kind is told by the file's content,
// not its name. A damaged, encrypted or foreign file gives an error text, never a crash.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>

struct WorkbookCell
{
    enum class Type
    {
        Empty,
        Text,
        Number,
        Boolean,
        Error
    };
    Type type = Type::Empty;
    QString text;      // as a person reads it; numbers without a display format
    double number = 0; // for Number and Boolean (1 or 0)
};

class WorkbookSheet
{
public:
    QString name() const { return m_name; }
    // Last used row and column (from 1); 0 for an empty sheet.
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // Rows and columns count from 1; a cell outside the sheet is empty.
    WorkbookCell cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).text; }

private:
    friend class WorkbookReader;
    void set(int row, int column, WorkbookCell cell);
    static quint64 key(int row, int column) { return (quint64(row) << 16) | quint64(column); }

    QString m_name;
    QHash<quint64, WorkbookCell> m_cells;
    int m_rows = 0;
    int m_columns = 0;
};

// What is read, and how much of it is allowed before the workbook is refused. The parts are
// read as a stream, so that memory follows what is kept, not the size of the file.
struct WorkbookReadOptions
{
    // Every sheet, or only what a form needs: the first worksheet whole and row 1 of the
    // sheet the workbook was saved on (where its titles are looked for); the other sheets
    // keep only their names and are never inflated.
    bool firstSheetOnly = false;
    // A cell with content below maxRows, more than maxCells of them, or more than
    // maxTextChars characters of text (the shared strings and text cells together) refuse
    // the workbook as soon as they are met.
    int maxRows = std::numeric_limits<int>::max();
    qint64 maxCells = std::numeric_limits<qint64>::max();
    qint64 maxTextChars = std::numeric_limits<qint64>::max();
    // Called now and then while the sheet is read: bytes done of total (0: unknown).
    std::function<void(qint64 done, qint64 total)> progress;
};

class WorkbookReader
{
public:
    // Reads the file (every sheet, unless the options say otherwise); false with
    // errorString() when it cannot or may not.
    bool open(const QString& path, const WorkbookReadOptions& options = {});
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

    int sheetCount() const { return int(m_sheets.size()); }
    const WorkbookSheet& sheet(int index) const;
    // The sheet the workbook was saved on, and the first worksheet; an empty sheet when the
    // workbook is not open.
    int activeSheetIndex() const { return m_active; }
    const WorkbookSheet& activeSheet() const { return sheet(m_active); }
    const WorkbookSheet& firstSheet() const { return sheet(0); }

private:
    class Budget;
    bool openXlsx();
    bool openXls();
    bool fail(const QString& what);
    QString tooBig() const;

    WorkbookReadOptions m_options;
    QString m_path;
    QString m_error;
    QList<WorkbookSheet> m_sheets;
    int m_active = 0;
};

// Row 1, columns 1 to 100 of the active sheet: the first column whose trimmed text contains
// the key; 0 when none does (or the key is empty).
int FindExcelHeaderCol(const WorkbookReader& workbook, const QString& key);
