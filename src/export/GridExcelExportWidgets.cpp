// The export straight from a screen's grid.
#include "export/GridExcelExportWidgets.h"

#include "common/DataGrid.h"
#include "export/GridExcelExport.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

class GridModelRows : public GridRows
{
public:
    explicit GridModelRows(const GridModel& model) : m_model(model)
    {
        const QSqlRecord header = model.source()->record();
        for (const GridColumn& c : model.columns())
            m_index << header.indexOf(c.field);
    }
    int count() override { return m_model.rowCount(); }
    bool seek(int row) override
    {
        if (row < 0 || row >= m_model.rowCount())
            return false;
        m_record = m_model.source()->record(row);
        return true;
    }
    QVariant value(int column) const override
    {
        const int i = m_index.value(column, -1);
        return i < 0 ? QVariant() : m_record.value(i);
    }

private:
    const GridModel& m_model;
    QList<int> m_index;
    QSqlRecord m_record;
};

} // namespace

QString DBGridToExcel2(const QString& title, const QString& subtitle, const DataGrid& grid)
{
    GridModelRows rows(*grid.gridModel());
    return TGridExcelExport::DBGridToExcel2(title, subtitle, rows, grid.columns());
}
