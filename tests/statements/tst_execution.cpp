// 예산 대비 집행 현황 on a year small enough to add up by hand (ExecutionFixture.h): the
// figures of every level for three months, the rate's rounding, the chart's data against the
// table, the screen with its charts, export and print, and the command line writing what
// the screen's 엑셀 writes.
#include "AdminRun.h"
#include "ExecutionFixture.h"
#include "ReportScreenDriver.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "data/Money.h"
#include "export/WorkbookReader.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"
#include "statements/ExecutionReport.h"
#include "statements/sql/ExecutionSql.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace execution;
using namespace reportdriver;

namespace {

// The column order of rowText's output. Names ending in _mon are amounts.
const QStringList kFields = {
    QStringLiteral("side"),      QStringLiteral("ord_no"),    QStringLiteral("budg_nm2"),
    QStringLiteral("budg_nm3"),  QStringLiteral("budg_nm4"),  QStringLiteral("budg_mon"),
    QStringLiteral("month_mon"), QStringLiteral("total_mon"), QStringLiteral("rest_mon"),
    QStringLiteral("exec_rate"), QStringLiteral("over_mark")};

// Text fields come out as they are. Amounts come out as whole numbers through Money, and a null
// amount comes out empty, unlike 0. For example, a null rest_mon gives "세출과목으로 받은
// 수입|||0|50000|50000|||".
QString rowText(const std::function<QVariant(const QString&)>& at)
{
    QStringList parts;
    for (const QString& f : kFields)
        parts << (!f.endsWith(QLatin1String("_mon")) ? at(f).toString()
                  : at(f).isNull()                      ? QString() // no amount at all
                                                        : QString::number(Money::fromValue(at(f))));
    return parts.join(u'|');
}

} // namespace

// Shares one database and module across the case. A preview hook installed once collects every
// laid-out print into m_previewed, which init empties for each test. The screen under test lives
// in m_screen until cleanup.
class TestExecution : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void figures_data();
    void figures();
    void rateText_data();
    void rateText();
    void chartMatchesTable_data();
    void chartMatchesTable();

    void screenShowsTableAndCharts();
    void screenExportsChartsAndPrintsPicture();
    void commandLineWritesTheScreensWorkbook();
    void commandLineRefusesAWrongMonth_data();
    void commandLineRefusesAWrongMonth();

private:
    QStringList rows(int month);
    ExecutionChartData chartOf(int month, QStringList* table = nullptr);
    // Both ExecutionSql calls take this scope, built from the module's login.
    LoginScope scope() const { return LoginScope::of(m_mod->login); }
    TFBudg_exec* openScreen(int month);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<TFBudg_exec> m_screen;
    QTemporaryDir m_exports;
    // Filled by the preview hook instead of showing a preview window.
    QList<LaidReport> m_previewed;
};

void TestExecution::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillExecutionFixture(*m_db));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_exports.path()));
    // Stays installed for the whole case and is cleared only in cleanupTestCase.
    reportPreviewHook() = [this](const LaidReport& report, const QString&, QWidget*) {
        m_previewed << report;
    };
}

void TestExecution::init()
{
    m_ui = std::make_unique<ScriptedUi>();
    m_previewed.clear();
}

void TestExecution::cleanup()
{
    // The screen goes first, so any message it raises while being destroyed is still in the lists
    // checked next.
    m_screen.reset();
    QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'\n')));
    QVERIFY2(m_ui->errors.isEmpty(), qPrintable(m_ui->errors.join(u'\n')));
    m_ui.reset();
}

void TestExecution::cleanupTestCase()
{
    reportPreviewHook() = nullptr;
    qunsetenv("NURISEM_EXPORT_DIR");
    m_mod.reset();
    m_db.reset();
}

QStringList TestExecution::rows(int month)
{
    bool ok = false;
    // The same statement the screen runs, always for 2025, so figures can be checked without a
    // widget.
    const SqlStatement st = ExecutionSql::rows(scope(), m_mod->dm.dialect(), 2025, month);
    QSqlQuery q = m_mod->dm.runQuery(st, &ok);
    if (!ok) {
        qWarning("statement failed: %s\n%s", qPrintable(m_mod->dm.lastError()), qPrintable(st.sql));
        // A single "<failed>" row makes the comparison fail with the SQL already logged.
        return {QStringLiteral("<failed>")};
    }
    QStringList out;
    // Each row is flattened with rowText into the pipe form used in figures_data.
    while (q.next())
        out << rowText([&q](const QString& f) { return q.value(f); });
    return out;
}

// ---------------------------------------------------------------- figures

void TestExecution::figures_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("expected");
    // side|kind|관|항|목|예산액|당월|누계|잔액|집행률|비고
    // March: neither the 추경 (decided 05-15) nor the transfer (04-20) yet; the income that
    // names an expenditure item in a row of its own.
    QTest::newRow("March")
        << 3
        << QStringList{
               "10|12|보조금수입 (관계)|||1200000|0|200000|1000000|16.7|",
               "10|13|보조금수입 (항계)|국고보조금||1200000|0|200000|1000000|16.7|",
               "10|14|보조금수입|국고보조금|운영보조금|1200000|0|200000|1000000|16.7|",
               "10|14|세출과목으로 받은 수입|||0|50000|50000|||",
               "10|21|세입합계|||1200000|50000|250000|950000|20.8|",
               "20|12|사무비 (관계)|||750000|0|60000|690000|8.0|",
               "20|13|사무비 (항계)|인건비||700000|0|60000|640000|8.6|",
               "20|14|사무비|인건비|급여|600000|0|60000|540000|10.0|",
               "20|14|사무비|인건비|제수당|100000|0|0|100000|0.0|",
               "20|13|사무비 (항계)|업무추진비||50000|0|0|50000|0.0|",
               "20|14|사무비|업무추진비|회의비|50000|0|0|50000|0.0|",
               "20|21|세출합계|||750000|0|60000|690000|8.0|",
           };
    // June: the 1차 추경 and the April transfer count; 제수당 is past its budget, 프로그램비
    // spends without one.
    QTest::newRow("June")
        << 6
        << QStringList{
               "10|12|보조금수입 (관계)|||1200000|100000|300000|900000|25.0|",
               "10|13|보조금수입 (항계)|국고보조금||1200000|100000|300000|900000|25.0|",
               "10|14|보조금수입|국고보조금|운영보조금|1200000|100000|300000|900000|25.0|",
               "10|14|세출과목으로 받은 수입|||0|0|50000|||",
               "10|21|세입합계|||1200000|100000|350000|850000|29.2|",
               "20|12|사무비 (관계)|||850000|150000|210000|640000|24.7|",
               "20|13|사무비 (항계)|인건비||770000|150000|210000|560000|27.3|",
               "20|14|사무비|인건비|급여|690000|60000|120000|570000|17.4|",
               "20|14|사무비|인건비|제수당|80000|90000|90000|-10000|112.5|초과",
               "20|13|사무비 (항계)|업무추진비||80000|0|0|80000|0.0|",
               "20|14|사무비|업무추진비|회의비|80000|0|0|80000|0.0|",
               "20|12|사업비 (관계)|||0|7000|7000|-7000||",
               "20|13|사업비 (항계)|운영비||0|7000|7000|-7000||",
               "20|14|사업비|운영비|프로그램비|0|7000|7000|-7000||예산없음",
               "20|21|세출합계|||850000|157000|217000|633000|25.5|",
           };
    // December: the July transfer too; 회의비 at 1,000 of 80,000 is 1.25%, rounded up.
    QTest::newRow("December")
        << 12
        << QStringList{
               "10|12|보조금수입 (관계)|||1200000|0|300000|900000|25.0|",
               "10|13|보조금수입 (항계)|국고보조금||1200000|0|300000|900000|25.0|",
               "10|14|보조금수입|국고보조금|운영보조금|1200000|0|300000|900000|25.0|",
               "10|14|세출과목으로 받은 수입|||0|0|50000|||",
               "10|21|세입합계|||1200000|0|350000|850000|29.2|",
               "20|12|사무비 (관계)|||850000|0|211000|639000|24.8|",
               "20|13|사무비 (항계)|인건비||770000|0|210000|560000|27.3|",
               "20|14|사무비|인건비|급여|695000|0|120000|575000|17.3|",
               "20|14|사무비|인건비|제수당|75000|0|90000|-15000|120.0|초과",
               "20|13|사무비 (항계)|업무추진비||80000|0|1000|79000|1.3|",
               "20|14|사무비|업무추진비|회의비|80000|0|1000|79000|1.3|",
               "20|12|사업비 (관계)|||0|0|7000|-7000||",
               "20|13|사업비 (항계)|운영비||0|0|7000|-7000||",
               "20|14|사업비|운영비|프로그램비|0|0|7000|-7000||예산없음",
               "20|21|세출합계|||850000|0|218000|632000|25.6|",
           };
}

void TestExecution::figures()
{
    QFETCH(int, month);
    QFETCH(QStringList, expected);
    const QStringList got = rows(month);
    // The whole result is logged, so every row can be read when the lists differ.
    if (got != expected)
        qWarning("got:\n%s", qPrintable(got.join(u'\n')));
    QCOMPARE(got, expected);
}

void TestExecution::rateText_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no budget") << qint64(5000) << qint64(0) << QString();
    QTest::newRow("nothing spent") << qint64(0) << qint64(100) << QStringLiteral("0.0");
    QTest::newRow("half up") << qint64(1000) << qint64(80000) << QStringLiteral("1.3");
    QTest::newRow("binary-inexact half") << qint64(247) << qint64(2000) << QStringLiteral("12.4");
    QTest::newRow("just below half") << qint64(2469) << qint64(20000) << QStringLiteral("12.3");
    QTest::newRow("overspent") << qint64(90000) << qint64(80000) << QStringLiteral("112.5");
    QTest::newRow("refund") << qint64(-50) << qint64(1000) << QStringLiteral("-5.0");
    QTest::newRow("tiny refund") << qint64(-1) << qint64(30000) << QStringLiteral("0.0");
    // 999999999999/3 is 333333333333; times 100 this gives 33333333333300.0 with no loss.
    QTest::newRow("large") << qint64(999999999999) << qint64(3)
                           << QStringLiteral("33333333333300.0");
}

void TestExecution::rateText()
{
    QFETCH(qint64, total);
    QFETCH(qint64, budget);
    QFETCH(QString, expected);
    // Rounds to one decimal, half away from zero. 247/2000 is 12.35% and gives "12.4", and
    // 2469/20000 is 12.345% and gives "12.3". A zero budget gives empty text, and -1/30000 gives
    // "0.0", not "-0.0".
    QCOMPARE(ExecutionSql::rateText(total, budget), expected);
}

// ---------------------------------------------------------------- chart against table

ExecutionChartData TestExecution::chartOf(int month, QStringList* table)
{
    // Runs the same statement as rows(), with gwan_nm added for the chart. When a table is passed,
    // the rows the chart is built from are also flattened into it.
    bool ok = false;
    QSqlQuery q =
        m_mod->dm.runQuery(ExecutionSql::rows(scope(), m_mod->dm.dialect(), 2025, month), &ok);
    QList<QVariantMap> rows;
    // If the statement fails, no rows are taken and the chart data stays empty.
    while (ok && q.next()) {
        QVariantMap row;
        for (const QString& f : kFields + QStringList{QStringLiteral("gwan_nm")})
            row.insert(f, q.value(f));
        rows << row;
        if (table)
            *table << rowText([&row](const QString& f) { return row.value(f); });
    }
    ExecutionChartData data;
    data.year = 2025;
    data.month = month;
    // takeSections reads each row through the accessor by index and field name.
    data.takeSections(int(rows.size()),
                      [&rows](int r, const QString& f) { return rows.at(r).value(f); });
    QSqlQuery months =
        m_mod->dm.runQuery(ExecutionSql::months(scope(), m_mod->dm.dialect(), 2025, month), &ok);
    // If the months statement fails, the monthly figures stay as they were constructed.
    if (ok)
        data.takeMonths(months);
    return data;
}

void TestExecution::chartMatchesTable_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("sections");
    // Each entry is a 관 name and the rate text, split at the space further down.
    QTest::newRow("March") << 3 << QStringList{"사무비 8.0"};
    // 사업비 has no budget: no bar.
    QTest::newRow("June") << 6 << QStringList{"사무비 24.7"};
    QTest::newRow("December") << 12 << QStringList{"사무비 24.8"};
}

void TestExecution::chartMatchesTable()
{
    QFETCH(int, month);
    QFETCH(QStringList, sections);
    QStringList table;
    const ExecutionChartData data = chartOf(month, &table);
    QVERIFY(!table.isEmpty());

    // Each bar is an expenditure 관계 row with a budget, at the rate the table prints.
    QStringList bars;
    for (const auto& s : data.sections) {
        bars << s.name + u' ' + ExecutionSql::rateText(s.total, s.budget);
        // value(0) gives an empty string when no 관계 row has the bar's name, so the field
        // comparisons below fail.
        const QString row = table.filter(QStringLiteral("20|12|%1 (관계)|").arg(s.name)).value(0);
        QCOMPARE(row.section(u'|', 5, 5), QString::number(s.budget));
        QCOMPARE(row.section(u'|', 7, 7), QString::number(s.total));
        QCOMPARE(row.section(u'|', 9, 9), ExecutionSql::rateText(s.total, s.budget));
    }
    QCOMPARE(bars, sections);
    // For June, 6*100/12 is 50.0.
    QCOMPARE(data.elapsedPercent(), month * 100.0 / 12);

    // The months add up to the totals' 누계, the chosen month is their 당월, later ones are 0.
    const auto totals = [&table](const char* side) {
        return table.filter(QStringLiteral("%1|21|").arg(QLatin1String(side))).value(0);
    };
    qint64 income = 0, expense = 0;
    for (int m = 1; m <= 12; ++m) {
        // Months after the chosen one must hold 0, because nothing after it counts.
        if (m > month) {
            QCOMPARE(data.income[m - 1], 0);
            QCOMPARE(data.expense[m - 1], 0);
        }
        income += data.income[m - 1];
        expense += data.expense[m - 1];
    }
    // Field 7 is 누계 and field 6 is 당월. For June, the 세출 당월 of 157000 must equal expense[5].
    QCOMPARE(QString::number(income), totals("10").section(u'|', 7, 7));
    QCOMPARE(QString::number(expense), totals("20").section(u'|', 7, 7));
    QCOMPARE(QString::number(data.income[month - 1]), totals("10").section(u'|', 6, 6));
    QCOMPARE(QString::number(data.expense[month - 1]), totals("20").section(u'|', 6, 6));

    // The workbook's charts read the same figures.
    const QList<SheetChart> charts = data.sheetCharts();
    QCOMPARE(charts.size(), 2);
    // The category is the 관 name taken from the expected entry, such as "사무비" from "사무비 24.7".
    QCOMPARE(charts[0].categories, QStringList{sections.first().section(u' ', 0, 0)});
    QCOMPARE(charts[0].series[0].values.value(0), sections.first().section(u' ', 1).toDouble());
    // The elapsed share is rounded to one decimal. Month 1 gives qRound(83.33)/10 = 8.3, and month
    // 6 gives 50.0.
    QCOMPARE(charts[0].series[1].values.value(0), qRound(month * 1000.0 / 12) / 10.0);
    QCOMPARE(charts[1].series[0].values.value(month - 1), double(data.income[month - 1]));
    QCOMPARE(charts[1].series[1].values.value(month - 1), double(data.expense[month - 1]));
}

// ---------------------------------------------------------------- screen

TFBudg_exec* TestExecution::openScreen(int month)
{
    // Kept in m_screen so cleanup destroys it. The year is fixed at 2025, then the month is set
    // and the search runs. It returns nullptr if the screen could not be opened.
    m_screen = std::make_unique<TFBudg_exec>(&m_mod->dm);
    if (!open(m_screen.get()))
        return nullptr;
    m_screen->edtYear->setValue(2025);
    m_screen->edtMonth->setValue(month);
    click(m_screen.get(), "BitBtnSearch");
    return m_screen.get();
}

void TestExecution::screenShowsTableAndCharts()
{
    TFBudg_exec* s = openScreen(6);
    QVERIFY(s);
    const DataGrid* grid = find<DataGrid>(s, "DBGrid1");
    QCOMPARE(grid->rowCount(), 15);
    // Index 8 is the June row for 제수당: 90,000 spent of an 80,000 budget.
    QCOMPARE(shown(grid, QStringLiteral("exec_rate")).at(8), QStringLiteral("112.5"));
    QCOMPARE(shown(grid, QStringLiteral("over_mark")).at(8), QStringLiteral("초과"));
    QCOMPARE(shown(grid, QStringLiteral("rest_mon")).at(8), QStringLiteral("-10,000"));
    QCOMPARE(labelText(s, "t_cnt"), QStringLiteral("15   건"));

    // The rate chart: one bar per budgeted expenditure 관, the elapsed share as a line.
    QChart* rates = s->chartRates->chart();
    QBarSeries* bars = nullptr;
    QLineSeries* line = nullptr;
    for (QAbstractSeries* series : rates->series()) {
        if (auto* b = qobject_cast<QBarSeries*>(series))
            bars = b;
        if (auto* l = qobject_cast<QLineSeries*>(series))
            line = l;
    }
    QVERIFY(bars && line);
    QCOMPARE(bars->barSets().size(), 1);
    QCOMPARE(bars->barSets()[0]->count(), 1);
    // The bar holds the raw ratio, about 24.705 for 210000 of 850000, not the rounded "24.7" the
    // table prints.
    QCOMPARE(bars->barSets()[0]->at(0), 210000 * 100.0 / 850000);
    QCOMPARE(line->at(0).y(), 50.0);
    // The month chart: income and expense for twelve months (in thousands).
    QBarSeries* months = qobject_cast<QBarSeries*>(s->chartMonths->chart()->series().value(0));
    QVERIFY(months);
    QCOMPARE(months->barSets().size(), 2);
    QCOMPARE(months->barSets()[0]->count(), 12);
    // The month chart is in thousands, so 100,000 becomes 100.0.
    QCOMPARE(months->barSets()[0]->at(5), 100.0); // June's income, 100,000
    QCOMPARE(months->barSets()[1]->at(5), 157.0); // June's expense, 157,000
    QCOMPARE(months->barSets()[1]->at(6), 0.0);

    // Another month clears table and charts until searched again.
    s->edtMonth->setValue(7);
    QVERIFY(grid->isEmpty());
    QVERIFY(s->chartRates->chart()->series().isEmpty());
    QVERIFY(s->chartMonths->chart()->series().isEmpty());
}

void TestExecution::screenExportsChartsAndPrintsPicture()
{
    TFBudg_exec* s = openScreen(6);
    QVERIFY(s);
    const QString file = exportedFile(*m_ui, s);
    QVERIFY(!file.isEmpty());
    WorkbookReader book;
    QVERIFY2(book.open(file), qPrintable(book.errorString()));
    QCOMPARE(book.sheetCount(), 2);
    // Data starts at sheet row 4. The workbook shows the side as 세출 and has no ord_no column.
    const QStringList cells = sheetRows(book.sheet(0), 4);
    QCOMPARE(cells.size(), 15);
    QCOMPARE(cells.at(8),
             QStringLiteral("세출|사무비|인건비|제수당|80000|90000|90000|-10000|112.5|초과"));
    const WorkbookSheet& charts = book.sheet(1);
    QCOMPARE(charts.name(), QStringLiteral("차트"));
    // The chart sheet stores the rate already rounded, 24.7, beside the elapsed 50.0.
    QCOMPARE(charts.text(3, 1), QStringLiteral("사무비"));
    QCOMPARE(charts.cell(3, 2).number, 24.7);
    QCOMPARE(charts.cell(3, 3).number, 50.0);
    // The months' table: June's income and expense.
    QCOMPARE(charts.text(23 + 2 + 5, 1), QStringLiteral("6월"));
    QCOMPARE(charts.cell(23 + 2 + 5, 2).number, 100000.0);
    QCOMPARE(charts.cell(23 + 2 + 5, 3).number, 157000.0);
    // Two native charts in the package.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), file});
    QVERIFY(unzip.waitForFinished());
    const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
    QVERIFY2(listing.contains(QStringLiteral("xl/charts/chart1.xml")) &&
                 listing.contains(QStringLiteral("xl/charts/chart2.xml")),
             qPrintable(listing));

    // The hook captures exactly one laid-out report for this print.
    click(s, "SpeedButtonPrn");
    QCOMPARE(m_previewed.size(), 1);
    const QString dump = m_previewed.first().dump();
    QVERIFY2(dump.contains(QStringLiteral("picture 277.0x110.0mm")), qPrintable(dump));
    QVERIFY(dump.contains(QStringLiteral("예산 대비 집행 현황")));
    QVERIFY(dump.contains(QStringLiteral("112.5")));
}

void TestExecution::commandLineWritesTheScreensWorkbook()
{
    TFBudg_exec* s = openScreen(6);
    QVERIFY(s);
    const QString screenFile = exportedFile(*m_ui, s);
    QVERIFY(!screenFile.isEmpty());
    QTemporaryDir dir;
    // Each format must exit 0 and report 15 rows. Only the xlsx is compared with the screen's
    // workbook, sheet by sheet from row 1.
    for (const char* ext : {"xlsx", "csv", "pdf"}) {
        const QString out = dir.filePath(QStringLiteral("execution.") + QLatin1String(ext));
        const AdminRun run = AdminRun::of(
            {QStringLiteral("report"), m_db->connectionText(), QStringLiteral("--org"), kOrg,
             QStringLiteral("--busi"), kBusi, QStringLiteral("execution"), QStringLiteral("--year"),
             QStringLiteral("2025"), QStringLiteral("--month"), QStringLiteral("6"),
             QStringLiteral("--out"), out});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("15 건")));
    }
    WorkbookReader screen, cli;
    QVERIFY(screen.open(screenFile));
    QVERIFY(cli.open(dir.filePath(QStringLiteral("execution.xlsx"))));
    QCOMPARE(cli.sheetCount(), screen.sheetCount());
    for (int i = 0; i < screen.sheetCount(); ++i)
        QCOMPARE(sheetRows(cli.sheet(i), 1), sheetRows(screen.sheet(i), 1));

    QFile csv(dir.filePath(QStringLiteral("execution.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(9),
             QStringLiteral("세출,사무비,인건비,제수당,80000,90000,90000,-10000,112.5,초과"));

    QFile pdf(dir.filePath(QStringLiteral("execution.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // A picture inside: the chart.
    pdf.seek(0);
    // An embedded image object shows the chart was drawn into the PDF.
    QVERIFY(pdf.readAll().contains("/Subtype /Image"));
}

void TestExecution::commandLineRefusesAWrongMonth_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("month");
    QTest::newRow("no month") << QStringLiteral("execution") << QString();
    QTest::newRow("month 13") << QStringLiteral("execution") << QStringLiteral("13");
    QTest::newRow("month 0") << QStringLiteral("execution") << QStringLiteral("0");
    QTest::newRow("not a number") << QStringLiteral("execution") << QStringLiteral("6월");
    // Even a valid month is refused for a report that takes no --month.
    QTest::newRow("another report") << QStringLiteral("revenue") << QStringLiteral("6");
}

void TestExecution::commandLineRefusesAWrongMonth()
{
    QFETCH(QString, report);
    QFETCH(QString, month);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.csv"));
    QStringList args{QStringLiteral("report"),
                     m_db->connectionText(),
                     QStringLiteral("--org"),
                     kOrg,
                     QStringLiteral("--busi"),
                     kBusi,
                     report,
                     QStringLiteral("--year"),
                     QStringLiteral("2025"),
                     QStringLiteral("--out"),
                     out};
    // An empty month leaves the option out entirely, the "no month" case.
    if (!month.isEmpty())
        args << QStringLiteral("--month") << month;
    const AdminRun run = AdminRun::of(args);
    // Every case must fail as bad usage, with a message naming --month and no file written.
    QCOMPARE(run.code, int(AdminCommands::BadUsage));
    QVERIFY(run.err.contains(QStringLiteral("--month")));
    QVERIFY(!QFile::exists(out));
}

QTEST_MAIN(TestExecution)
#include "tst_execution.moc"
