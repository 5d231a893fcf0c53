// A list's grid as a report: the title and subtitle once, the visible columns' titles at
// the top of every page, a ruled row per record, the print date and "- n / N -" at the
// bottom. Landscape when the columns are wider than a portrait A4 page; the columns are
// scaled to the page width. No widgets.
#pragma once

#include "common/GridColumn.h"
#include "export/GridWorkbook.h"
#include "report/ReportLayout.h"

// The trailer: lines printed once after the last row (the screen's totals and notes).
ReportDocument GridReportDocument(const QString& title, const QString& subtitle,
                                  const GridColumns& columns, GridRows& rows,
                                  const QDate& printDate = QDate::currentDate(),
                                  const QStringList& trailer = {});
