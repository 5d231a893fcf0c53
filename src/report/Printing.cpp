/*
 * Entry points the screens use to print: a resolution is built from its template file and the data
 * module, and a grid from a query or a DataGrid through GridReportDocument. Both are laid out with
 * LayOutReport and shown in the preview, after which the resolution is marked printed.
 */
#include "report/Printing.h"

#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "data/TFDM.h"
#include "report/GridReport.h"
#include "report/ReportFiles.h"
#include "report/ReportPreview.h"
#include "report/ResolutionReport.h"

#include <QPrinterInfo>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

bool printRows(const QString& title, const QString& subtitle, const GridColumns& columns,
               GridRows& rows, QWidget* parent, const QStringList& trailer = {})
{
    // An empty source shows no preview and returns false, so the caller can tell the user there is
    // nothing to print.
    if (rows.count() <= 0)
        return false;
    const ReportDocument doc =
        GridReportDocument(title, subtitle, columns, rows, QDate::currentDate(), trailer);
    ShowReportPreview(LayOutReport(doc), title, parent);
    return true;
}

} // namespace

bool print_resolution(const QString& clss, const QString& accNo, QWidget* parent, TFDM* dm)
{
    // Without a given data module the global one is used; if that is absent as well, nothing is
    // shown.
    if (!dm)
        dm = FDM();
    if (!dm)
        return false;
    const QString path = FindReportTemplate(QString::fromLatin1(kResolutionTemplateFile));
    if (path.isEmpty()) {
        ShowInfo(QStringLiteral("\"거래명세표\" 파일이 없습니다."));
        return false;
    }
    const ResolutionBuild build = BuildResolutionReport(*dm, clss, accNo, path);
    if (!build.ready()) {
        // A failed read has already been reported by the data module.
        if (build.outcome != ResolutionBuild::Outcome::ReadFailed)
            ShowInfo(build.message);
        return false;
    }
    // The preview's title is the template's fmTitle text followed by the account number.
    const QString title = build.doc.tpl.findObject(QStringLiteral("fmTitle"))->text;
    ShowReportPreview(LayOutReport(build.doc), title + u' ' + accNo, parent);
    // The print mark is a write: a view-only account's print leaves it as it was, silently.
    if (dm->canWrite() &&
        !dm->ExecSQL_Query(ResolutionStatements::markPrinted(dm->login(), clss, accNo)))
        ShowInfo(QStringLiteral("인쇄 표시를 저장하지 못했습니다.\n") + dm->lastError());
    // True whenever the preview was shown, even when saving the print mark failed.
    return true;
}

bool PrintGrid(const QString& title, const QString& subtitle, QSqlQuery& rows,
               const GridColumns& columns, QWidget* parent)
{
    QueryGridRows source(rows, columns);
    return printRows(title, subtitle, columns, source, parent);
}

bool PrintGrid(const QString& title, const QString& subtitle, const DataGrid& grid, QWidget* parent,
               const QStringList& trailer)
{
    DataGridRows source(*grid.gridModel());
    return printRows(title, subtitle, grid.columns(), source, parent, trailer);
}

QString DefaultPrinterText()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    // An empty name means the system has no default printer.
    return name.isEmpty() ? QStringLiteral("없음") : name;
}
