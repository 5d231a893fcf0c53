// What the screens call to print: a resolution through its template, and any list's grid.
// Both show the print preview (page navigation, zoom, 인쇄 through the system's print
// dialog, "PDF로 저장"); the user prints from there.
#pragma once

#include "common/GridColumn.h"

#include <QSqlQuery>
#include <QString>

class DataGrid;
class QWidget;
class TFDM;

// Prints resolution (class "10" income, "20" expense) number accNo of the signed-in
// organisation and business. Missing template: "\"거래명세표\" 파일이 없습니다." and nothing
// else. A broken template or a document without lines: a message, no preview. When the
// preview closes, the header is marked printed (prn_yn = 'P'). True when it was previewed.
bool print_resolution(const QString& clss, const QString& accNo, QWidget* parent = nullptr,
                      TFDM* dm = nullptr);

// Prints a list: the title and subtitle (as the Excel export builds them), the visible
// columns with their titles on every page, amounts right-aligned in their display format,
// landscape when the columns are wider than portrait, scaled to the page width, "- n / N -"
// and the print date on every page. The query must be scrollable. False when there is
// nothing to print.
bool PrintGrid(const QString& title, const QString& subtitle, QSqlQuery& rows,
               const GridColumns& columns, QWidget* parent = nullptr);
// The trailer: lines printed once after the last row (the screen's totals and notes).
bool PrintGrid(const QString& title, const QString& subtitle, const DataGrid& grid,
               QWidget* parent = nullptr, const QStringList& trailer = {});

// Text for the status-bar panel "프린터 : ": the system's default printer, "없음" when none.
QString DefaultPrinterText();
