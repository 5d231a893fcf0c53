// Writes a demo of the grid export (a cash book of generated lines, 40 unless a count
// follows the folder) to the folder given, or the export folder, and prints its path: for looking
// at the layout in a spreadsheet program, e.g. soffice --headless --convert-to pdf, then pdftoppm
// -png.
#include "BenchData.h"
#include "common/UiHooks.h"
#include "export/GridExcelExport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        qputenv("NURISEM_EXPORT_DIR", argv[1]);
    uiHooks().openDocument = [](const QString&) { return true; };
    const int count = argc > 2 ? QByteArray(argv[2]).toInt() : 40;
    QSqlQuery q(bench::makeLines(QStringLiteral("demo"), count > 0 ? count : 40));
    q.exec(bench::linesSql());
    GridColumns columns = bench::lineColumns();
    columns[5].hidden = true; // hidden columns are exported too
    const QString path = TGridExcelExport::DBGridToExcel2(
        QStringLiteral("현금출납부"),
        QStringLiteral("년도: 2025, 기간: 2025-01-01~2025-12-31, 출력일: 2026-01-05"), q, columns);
    std::printf("%s\n", qUtf8Printable(path));
    return path.isEmpty() ? 1 : 0;
}
