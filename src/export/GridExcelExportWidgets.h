// The export straight from a screen's grid: its own columns and the rows it shows.
#pragma once

#include <QString>

class DataGrid;

QString DBGridToExcel2(const QString& title, const QString& subtitle, const DataGrid& grid);
