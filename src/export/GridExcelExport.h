// Sending a grid's rows to a spreadsheet: the workbook is written to the user's export
// folder under a generated name and opened with the desktop's spreadsheet program.
// Messages, the progress window, the clipboard and opening the file go through the UI hooks.
#pragma once

#include "common/GridColumn.h"
#include "export/GridWorkbook.h"

#include <QSqlQuery>
#include <QString>

class TGridExcelExport
{
public:
    // The titled sheet (see WriteGridWorkbook) of every row of the query, read by the
    // columns' field names; nothing happens when the query has no rows. Returns the file
    // written, empty when none was.
    static QString DBGridToExcel2(const QString& title, const QString& subtitle, QSqlQuery& rows,
                                  const GridColumns& columns);
    static QString DBGridToExcel2(const QString& title, const QString& subtitle, GridRows& rows,
                                  const GridColumns& columns, const QStringList& trailer);
    static QString DBGridToExcel2(const QString& title, const QString& subtitle, GridRows& rows,
                                  const GridColumns& columns);

    // Title and period lines (when there is a title), a line of column titles and a line per
    // row, tab-separated, on the clipboard; the same cells in a workbook that is opened.
    static QString DBGridToExcel(const QString& title, const QString& period, QSqlQuery& rows,
                                 const GridColumns& columns);

    // A record's columns as tab-separated lines (a wide record split after its 13th
    // column) on the clipboard and in a workbook that is opened.
    static QString DBGridStrToExcel(const QString& name, const GridColumns& columns,
                                    QSqlQuery& rows);
    static QString GridToExcel(const QString& title, const QString& period, QSqlQuery& rows,
                               const GridColumns& columns);

    static QString getCharE(int column) { return ::getCharE(column); }

    // Where workbooks are written: $NURISEM_EXPORT_DIR when set, else
    // <Documents>/nurisem/export, else <app data>/export.
    static QString ExportDir();
    // A new file in ExportDir() named after the title and the current time; empty (and
    // *error) when the folder cannot be made.
    static QString NewFilePath(const QString& title, QString* error);
    // Tab-separated lines on the clipboard and the cells in a new workbook that is opened;
    // the file written, empty when none was. Used by the data module's clipboard exports.
    static QString LinesToExcel(const QString& name, const QStringList& text,
                                const QList<PlainLine>& cells, int titleLines);
    // Hands a written workbook to the desktop; tells the user where it is when nothing
    // can open it.
    static void OpenWorkbook(const QString& path);
    // What the user reads when the written workbook has no program to open it.
    static QString NoSpreadsheetProgramText(const QString& path);
    // A new file named after `name`, filled by `write` under a hidden name and renamed when
    // complete (WriteFileWhole), then opened; on failure nothing is left and the user is told
    // why. The file written, empty when none was.
    static QString
    WriteAndOpen(const QString& name,
                 const std::function<bool(const QString& path, QString* error)>& write);
};

// The progress window for an export of `total` rows: opened on construction, advanced at
// most about a hundred times, closed on close() or destruction.
class ExportGauge
{
public:
    ExportGauge(int total, const QString& message);
    ~ExportGauge() { close(); }
    void step(int done);
    void close();

private:
    int m_total;
    int m_every;
    QString m_message;
    bool m_open = false;
};
