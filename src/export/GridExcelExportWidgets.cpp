// The export straight from a screen's grid.
#include "export/GridExcelExportWidgets.h"

#include "common/DataGrid.h"
#include "export/GridExcelExport.h"

// Reads the rows the grid's model holds through DataGridRows and exports them with the grid's own
// columns as the titled sheet.
QString DBGridToExcel2(const QString& title, const QString& subtitle, const DataGrid& grid,
                       const QStringList& trailer)
{
    DataGridRows rows(*grid.gridModel());
    return TGridExcelExport::DBGridToExcel2(title, subtitle, rows, grid.columns(), trailer);
}
