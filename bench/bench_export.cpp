// Export speed: the program's grid export against a bare libxlsxwriter loop writing the
// same cells, and against LibreOffice converting the same data from CSV; then reading a
// written workbook back. Run: bench_export [--benchmark_filter=…]
#include "BenchData.h"
#include "common/UiHooks.h"
#include "export/GridExcelExport.h"
#include "export/WorkbookReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

// Size of the export benchmarks and the smaller size of the read-back benchmark.
constexpr int kExportRows = 50000;
constexpr int kReadRows = 10000;

// A single temporary directory serves the whole process and is removed when static objects are
// destroyed at exit.
QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The query a screen hands over, executed and fully fetched once, so every variant pays
// the same for its rows.
QSqlQuery& rows(int count)
{
    static QHash<int, QSqlQuery*> queries;
    QSqlQuery*& q = queries[count];
    if (!q) {
        const QString name = QStringLiteral("bench%1").arg(count);
        q = new QSqlQuery(bench::makeLines(name, count));
        q->exec(bench::linesSql());
        q->last();
    }
    return *q;
}

// Opening the written document reports success without opening anything, progress is discarded,
// and any message aborts the run.
void quietHooks()
{
    UiHooks& h = uiHooks();
    h.openDocument = [](const QString&) { return true; };
    h.gauge = [](int, int, const QString&) {};
    h.info = [](const QString& t) { qFatal("unexpected message: %s", qPrintable(t)); };
}

void BM_Export(benchmark::State& state)
{
    quietHooks();
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(workDir().path()));
    QSqlQuery& q = rows(int(state.range(0)));
    const GridColumns columns = bench::lineColumns();
    for (auto _ : state) {
        const QString path = TGridExcelExport::DBGridToExcel2(
            QStringLiteral("현금출납부"), QStringLiteral("기간: 2025-01-01~2025-12-31"), q,
            columns);
        // Deleting the written file is excluded from the timing.
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    // Items are cells: 50,000 rows × 12 columns is 600,000 per export.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 12);
}

// The same cells with nothing but the library's own calls: no titles, borders, number
// formats, text clean-up or width fitting.
void bareLoop(benchmark::State& state, bool constantMemory)
{
    QSqlQuery& q = rows(int(state.range(0)));
    const QByteArray path = QFile::encodeName(workDir().filePath(QStringLiteral("bare.xlsx")));
    for (auto _ : state) {
        // constant_memory makes libxlsxwriter write each row as it is finished and store strings
        // inline. The shared-strings variant keeps the default mode.
        lxw_workbook_options options = {};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        lxw_row_t r = 0;
        for (bool more = q.first(); more; more = q.next(), ++r) {
            // The first six columns are written as strings and the last six as numbers, matching
            // lineColumns.
            for (int c = 0; c < 6; ++c)
                worksheet_write_string(ws, r, lxw_col_t(c),
                                       q.value(c).toString().toUtf8().constData(), nullptr);
            for (int c = 6; c < 12; ++c)
                worksheet_write_number(ws, r, lxw_col_t(c), q.value(c).toDouble(), nullptr);
        }
        if (workbook_close(wb) != LXW_NO_ERROR)
            state.SkipWithError("bare loop could not write");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 12);
}

void BM_BareLoop(benchmark::State& state)
{
    bareLoop(state, true);
}

void BM_BareLoopSharedStrings(benchmark::State& state)
{
    bareLoop(state, false);
}

// LibreOffice turning the same rows, as CSV, into an .xlsx (start-up included, as a user
// would pay it). Skipped when it is not installed.
void BM_LibreOfficeCsv(benchmark::State& state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    QSqlQuery& q = rows(int(state.range(0)));
    const QString csv = workDir().filePath(QStringLiteral("lines.csv"));
    {
        // The CSV is written once, outside the timed loop, without quoting; the generated values
        // contain no commas.
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        QByteArray out;
        for (bool more = q.first(); more; more = q.next()) {
            for (int c = 0; c < 12; ++c) {
                if (c)
                    out += ',';
                out += q.value(c).toString().toUtf8();
            }
            out += '\n';
        }
        f.write(out);
    }
    const QString outDir = workDir().filePath(QStringLiteral("lo"));
    // A separate LibreOffice profile in the work directory, given as a file URL, keeps the
    // conversion apart from the user's own profile.
    const QString profile =
        QUrl::fromLocalFile(workDir().filePath(QStringLiteral("lo-profile"))).toString();
    for (auto _ : state) {
        QProcess p;
        p.start(soffice, {QStringLiteral("-env:UserInstallation=") + profile,
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                          QStringLiteral("xlsx"), QStringLiteral("--outdir"), outDir, csv});
        // Each conversion may take up to ten minutes. A failure marks the benchmark skipped, but
        // the loop continues.
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            state.SkipWithError("soffice failed");
        state.PauseTiming();
        const QString out = outDir + QStringLiteral("/lines.xlsx");
        // The output check and its removal are excluded from the timing.
        if (QFileInfo(out).size() == 0)
            state.SkipWithError("soffice wrote no workbook");
        QFile::remove(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 12);
}

void BM_ReadBack(benchmark::State& state)
{
    quietHooks();
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(workDir().filePath(QStringLiteral("read"))));
    // The workbook is written once before the loop, so only reading it back is timed.
    const QString path = TGridExcelExport::DBGridToExcel2(
        QStringLiteral("현금출납부"), QString(), rows(int(state.range(0))), bench::lineColumns());
    for (auto _ : state) {
        WorkbookReader wb;
        // The check expects three rows beyond the data: 10,003 rows for 10,000.
        if (!wb.open(path) || wb.firstSheet().rowCount() != state.range(0) + 3)
            state.SkipWithError("read-back failed");
        // DoNotOptimize keeps the cell read from being optimised away.
        benchmark::DoNotOptimize(wb.firstSheet().text(4, 1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 12);
}

} // namespace

BENCHMARK(BM_Export)->Arg(kExportRows)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BareLoop)->Arg(kExportRows)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BareLoopSharedStrings)->Arg(kExportRows)->Unit(benchmark::kMillisecond)->MinTime(3);
// Two iterations, measured in real time, because the conversion's CPU time is spent in the child
// process.
BENCHMARK(BM_LibreOfficeCsv)
    ->Arg(kExportRows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime(); // the work is done in the child process
BENCHMARK(BM_ReadBack)->Arg(kReadRows)->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Initialize removes the flags it recognises from argc/argv. Anything left over is reported
    // and the program exits with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
