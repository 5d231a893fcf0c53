// The export straight from a screen's grid: its own columns and the rows it shows.
#pragma once

#include <QString>
#include <QStringList>

class DataGrid;

// The trailer: lines under the rows (the screen's totals and notes).
QString DBGridToExcel2(const QString& title, const QString& subtitle, const DataGrid& grid,
                       const QStringList& trailer = {});
