// Clipboard exports: a grid's rows as tab-separated lines on the clipboard, and the same
// cells in a workbook that is opened.
#include "common/CommonUtil.h"
#include "export/GridExcelExport.h"

namespace {

// Columns 5, 6 and from 16 on (from 1) of a wide record carry amounts.
bool formattedColumn(int index)
{
    return index == 4 || index == 5 || index >= 15;
}

} // namespace

QString TGridExcelExport::DBGridStrToExcel(const QString& name, const GridColumns& columns, QSqlQuery& rows)
{
    const int n = int(columns.size());
    // A wide record is split after its 13th column into a second line.
    const bool wide = n >= 13;
    QStringList text;
    QList<PlainLine> cells;
    text << name + u'\t';
    cells << PlainLine{PlainCell{name}};

    const auto addLines = [&](const std::function<PlainCell(int)>& cell) {
        QString line;
        PlainLine row;
        for (int c = 0; c < n; ++c) {
            if (wide && c == 13) {
                text << line;
                cells << row;
                line.clear();
                row.clear();
            }
            PlainCell value = cell(c);
            line += value.text + u'\t';
            row << std::move(value);
        }
        text << line;
        cells << row;
        // Thirteen columns still give the (empty) second line.
        if (wide && n == 13) {
            text << QString();
            cells << PlainLine();
        }
    };
    addLines([&](int c) { return PlainCell{columns.at(c).title}; });

    QueryGridRows source(rows, columns);
    const int count = source.count();
    ExportGauge gauge(count, name);
    for (int r = 0; r < count && source.seek(r); ++r) {
        addLines([&](int c) {
            const QVariant v = source.value(c);
            const QString plain = v.isNull() ? QString() : v.toString();
            if (wide && formattedColumn(c))
                return PlainCell{FormatNumStr(plain, 0), true};
            return PlainCell{plain, columns.at(c).isNumber()};
        });
        gauge.step(r + 1);
    }
    gauge.close();
    return LinesToExcel(name, text, cells, 1);
}

QString TGridExcelExport::GridToExcel(const QString& title, const QString& period,
                                      QSqlQuery& rows, const GridColumns& columns)
{
    return DBGridToExcel(title, period, rows, columns);
}
