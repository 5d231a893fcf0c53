/*
 * Sends grid rows to a spreadsheet file and opens it. Every export ends in WriteAndOpen, which
 * refuses a second export while one runs, takes a fresh path from NewFilePath under ExportDir,
 * fills it through the caller's write function inside WriteFileWhole, and passes the finished file
 * to OpenWorkbook. DBGridToExcel2 streams rows into WriteGridWorkbook while an ExportGauge
 * advances per row. DBGridToExcel first builds tab-separated text and plain cells in memory, and
 * LinesToExcel then puts the text on the clipboard before the workbook is written.
 */
#include "export/GridExcelExport.h"

#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "common/WholeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

// ---------------------------------------------------------------- progress

ExportGauge::ExportGauge(int total, const QString& message)
    : m_total(total), m_every(qMax(1, total / 100)), m_message(message)
{
    // Nothing is shown for an empty export, and m_open stays false, so step() and close() then do
    // nothing. m_every spaces the updates: 250 rows give 2, so every second row is shown; 50 rows
    // give 1.
    if (m_total > 0) {
        GaugeShow(0, m_total, m_message);
        m_open = true;
    }
}

// With 1000 rows m_every is 10, so done = 10, 20, … 990 are shown; done equal to the total is
// skipped, since close() follows.
void ExportGauge::step(int done)
{
    // Each advance lets the program repaint and take input; a hundred of them keep it
    // responsive without slowing a long export down.
    if (m_open && done < m_total && done % m_every == 0)
        GaugeShow(done, m_total, m_message);
}

void ExportGauge::close()
{
    // The flag is cleared first, so the destructor's call after an explicit close() does nothing;
    // the zero-total call is what close() sends to end the window.
    if (m_open) {
        m_open = false;
        GaugeShow(0, 0, QString());
    }
}

// ---------------------------------------------------------------- files

QString TGridExcelExport::ExportDir()
{
    // Used as given apart from cleanPath's tidying; it need not exist yet, since NewFilePath
    // creates it.
    const QString fromEnv = qEnvironmentVariable("NURISEM_EXPORT_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location means the platform reports no documents folder, so the app data folder is
    // the last choice.
    if (!docs.isEmpty())
        return docs + QStringLiteral("/nurisem/export");
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/export");
}

namespace {

// A title as a file name on Linux and Windows alike.
QString fileNamePart(const QString& title)
{
    QString name;
    // Control characters and the characters Windows forbids in names become '_', so "예산/결산" gives
    // "예산_결산".
    for (QChar c : title.trimmed()) {
        if (c.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(c))
            name += u'_';
        else
            name += c;
    }
    // Cut to 80 characters and trimmed again, since the cut can end on a space; trailing dots are
    // removed because Windows file names do not keep them.
    name = name.left(80).trimmed();
    while (name.endsWith(u'.'))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("엑셀") : name;
}

} // namespace

QString TGridExcelExport::NewFilePath(const QString& title, QString* error)
{
    const QString dir = ExportDir();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("엑셀 파일을 둘 폴더를 만들 수 없습니다: ") +
                     QDir::toNativeSeparators(dir);
        return QString();
    }
    const QString stem = dir + u'/' + fileNamePart(title) + u'_' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = stem + QStringLiteral(".xlsx");
    // Two exports of one title within the same second share the stem, so the loop tries _2, _3 and
    // on until a name is unused.
    for (int k = 2; QFile::exists(path); ++k)
        path = stem + u'_' + QString::number(k) + QStringLiteral(".xlsx");
    return path;
}

QString TGridExcelExport::NoSpreadsheetProgramText(const QString& path)
{
    return QStringLiteral("엑셀 파일을 저장했습니다.\n") + QDir::toNativeSeparators(path) +
           QStringLiteral(
               "\n\n이 파일을 열 프로그램을 찾지 못했습니다(엑셀이 설치되지않았습니다).\n"
               "엑셀이나 LibreOffice Calc 같은 스프레드시트 프로그램으로 여세요.");
}

void TGridExcelExport::OpenWorkbook(const QString& path)
{
    // The workbook is written whole by now: say so first, so that a missing spreadsheet
    // program does not read as a failed export.
    if (!uiHooks().openDocument(path))
        ShowInfo(NoSpreadsheetProgramText(path));
}

// ---------------------------------------------------------------- the titled sheet

QString TGridExcelExport::DBGridToExcel2(const QString& title, const QString& subtitle,
                                         QSqlQuery& rows, const GridColumns& columns)
{
    QueryGridRows source(rows, columns);
    return DBGridToExcel2(title, subtitle, source, columns);
}

QString TGridExcelExport::DBGridToExcel2(const QString& title, const QString& subtitle,
                                         GridRows& rows, const GridColumns& columns)
{
    return DBGridToExcel2(title, subtitle, rows, columns, QStringList());
}

QString TGridExcelExport::DBGridToExcel2(const QString& title, const QString& subtitle,
                                         GridRows& rows, const GridColumns& columns,
                                         const QStringList& trailer)
{
    const int count = rows.count();
    // With no rows (any count below one) or no columns, there is no file and no message, and the
    // result is an empty path.
    if (count <= 0 || columns.isEmpty())
        return QString();
    return WriteAndOpen(title, [&](const QString& path, QString* error) {
        // The gauge lives inside the write, so it closes when WriteGridWorkbook returns and before
        // the workbook is opened.
        ExportGauge gauge(count, title);
        return WriteGridWorkbook(
            path, GridSheet{title, subtitle, columns, trailer}, rows,
            [&gauge](int done) { gauge.step(done); }, error);
    });
}

QString TGridExcelExport::WriteAndOpen(
    const QString& name, const std::function<bool(const QString& path, QString* error)>& write)
{
    // The progress window lets events through, so the user can start another export from
    // another screen; it would read shared query rows this one is still reading.
    static bool busy = false;
    if (busy) {
        ShowInfo(QStringLiteral("엑셀로 보내는 중입니다. 끝난 뒤에 다시 하세요."));
        return QString();
    }
    busy = true;
    // The guard clears the flag on every return, so a failed export never blocks later ones.
    const auto done = qScopeGuard([] { busy = false; });
    QString error;
    const QString path = NewFilePath(name, &error);
    if (path.isEmpty()) {
        ShowInfo(QStringLiteral("엑셀 파일을 만들지 못했습니다.\n") + error);
        return QString();
    }
    // Written under a hidden name and renamed when complete: a full disk, a refused write or
    // a crash never leaves a workbook that looks whole but is not.
    if (!WriteFileWhole(path, write, &error)) {
        ShowInfo(QStringLiteral("엑셀 파일을 만들지 못했습니다.\n") + error);
        return QString();
    }
    OpenWorkbook(path);
    return path;
}

// ---------------------------------------------------------------- tab-separated lines

QString TGridExcelExport::LinesToExcel(const QString& name, const QStringList& text,
                                       const QList<PlainLine>& cells, int titleLines)
{
    // The clipboard is filled before WriteAndOpen, so the text can be pasted even when the
    // workbook is refused (another export running) or fails.
    uiHooks().clipboard(text.join(u'\n'));
    return WriteAndOpen(name, [&](const QString& path, QString* error) {
        return WritePlainWorkbook(path, cells, titleLines, error);
    });
}

QString TGridExcelExport::DBGridToExcel(const QString& title, const QString& period,
                                        QSqlQuery& rows, const GridColumns& columns)
{
    QueryGridRows source(rows, columns);
    const int count = source.count();
    if (count <= 0 || columns.isEmpty())
        return QString();

    QStringList text;
    QList<PlainLine> cells;
    if (!title.isEmpty()) {
        text << title << period;
        cells << PlainLine{PlainCell{title}} << PlainLine{PlainCell{period}};
    }
    // Either 0 or 2. WritePlainWorkbook leaves these lines out of the column widths.
    const int titleLines = int(cells.size());
    QString line;
    PlainLine row;
    for (const GridColumn& c : columns) {
        line += c.title + u'\t';
        row << PlainCell{c.title};
    }
    text << line;
    cells << row;

    ExportGauge gauge(count, title);
    // A failed seek ends the loop early without an error, which leaves fewer lines than count.
    for (int r = 0; r < count && source.seek(r); ++r) {
        line.clear();
        row.clear();
        for (int c = 0; c < columns.size(); ++c) {
            // ExportCellText drops line breaks, so each row stays on one clipboard line.
            const QString v = ExportCellText(source.value(c));
            const bool number = columns.at(c).isNumber();
            // The blank kept a pasted text from turning into a number.
            line += (number ? v : u' ' + v) + u'\t';
            row << PlainCell{v, number};
        }
        text << line;
        cells << row;
        gauge.step(r + 1);
    }
    gauge.close();
    return LinesToExcel(title, text, cells, titleLines);
}
