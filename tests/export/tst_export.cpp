/*
 * Runs the grid-to-Excel export routines against a test database and checks what they produce.
 * Each test gets a fresh temporary export folder (through NURISEM_EXPORT_DIR), a database with one
 * organisation, a scripted UI that records opened files, messages and clipboard text, and a
 * progress hook that records every gauge call. The tests call the TGridExcelExport entry points or
 * the DataGrid overload. They then read the result back with WorkbookReader for values and with
 * dumpXlsx for layout and styling. Cleanup fails a test if the UI was asked anything the script
 * did not expect.
 */
#include "ScriptedUi.h"
#include "TestDb.h"
#include "XlsxDump.h"
#include "common/DataGrid.h"
#include "common/UiHooks.h"
#include "export/GridExcelExport.h"
#include "export/GridExcelExportWidgets.h"
#include "export/WorkbookReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The grid export against a real database: what a screen's query becomes in the workbook,
// how it looks, and what the user is told.
class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gridSheetReadsBack();
    void gridSheetLooksAsLaidOut();
    void gridOverloadMatchesQuery();
    void wideGridReachesColumnsPastAZ();
    void emptyRowsDoNothing();
    void noSpreadsheetProgramTellsWhereTheFileIs();
    void failureClosesProgressAndSaysWhy();
    void folderThatCannotBeMadeIsReported();
    void secondExportWaitsForTheFirst();
    void clipboardLayouts_data();
    void clipboardLayouts();
    void gridToExcelLines();

private:
    // One recorded progress call, keeping position and maximum but dropping the caption.
    struct Gauge
    {
        int pos;
        int max;
    };
    void addLines();
    QSqlQuery& budgetRows();
    QStringList exportedFiles() const;

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Every gauge call in order, so tests can check how progress was opened (first entry) and
    // closed (last entry).
    QList<Gauge> m_gauge;
    TFDM& dm() { return m_mod->dm; }
};

namespace {

const QString kTitle = QStringLiteral("2025년도 예산액");
const QString kSubtitle = QStringLiteral("기간: 2025-03-01~2025-03-31, 출력일: 2025-04-01");

// The hidden sequence column is still exported. The no_such_field column has no matching field in
// the query, so its cells come out empty.
GridColumns budgetColumns()
{
    GridColumn seq = GridColumn::text("seq_no", "순번", 0);
    seq.hidden = true;
    return {seq,
            GridColumn::text("acc_no", "문서번호", 90),
            GridColumn::text("summary", "적요", 200),
            GridColumn::amount("pri_mon", "예산액", 90, "#,##0"),
            GridColumn::amount("in_mon", "결산액", 90),
            GridColumn::text("reg_date", "일자", 70),
            GridColumn::text("no_such_field", "비고", 60)};
}

// NURISEM_EXPORT_TEST_DIR is a string literal from the build that gets joined to the path at
// compile time.
QString goldenPath(const QString& name)
{
    return QStringLiteral(NURISEM_EXPORT_TEST_DIR "/golden/") + name;
}

} // namespace

void TestExport::initTestCase()
{
    // Without a reachable test database, the whole class is skipped instead of failing each test.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The export folder name is non-ASCII and does not exist yet, so each export must create it
    // and must handle such paths.
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_dir->path() + "/내보내기"));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    m_mod = std::make_unique<TestModule>(*m_db, "000001", "10");
    m_ui = std::make_unique<ScriptedUi>();
    m_gauge.clear();
    // Replaced in secondExportWaitsForTheFirst, and reset by the next init.
    uiHooks().gauge = [this](int pos, int max, const QString&) { m_gauge << Gauge{pos, max}; };
}

void TestExport::cleanup()
{
    // Checked before the reset, because the scripted UI is what holds the list of unexpected
    // prompts.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(", ")));
    m_ui.reset();
    m_mod.reset();
    m_db.reset();
    m_dir.reset();
    qunsetenv("NURISEM_EXPORT_DIR");
}

void TestExport::addLines()
{
    // Three lines that test the edge cases. The first summary has padding and a CRLF. The second
    // has leading zeros, a negative amount and a typed SQL null. The third has an amount beyond 32
    // bits.
    const QString sql = "insert into t_budg_dtl (gb_comp_no, busi_cd, acc_no, seq_no, summary, "
                        "pri_mon, in_mon, reg_date) values ('000001', '10', ?, ?, ?, ?, ?, ?)";
    QVERIFY(
        m_db->exec(sql, {"202503010001", "01", "  사무용품\r\n구입  ", 1234567, 0, "20250301"}));
    QVERIFY(m_db->exec(sql, {"000123", "02", "Paper A4 x 10", -5000,
                             QVariant(QMetaType(QMetaType::LongLong)), "20250302"}));
    QVERIFY(m_db->exec(sql, {"202503050002", "01", "식비", 0, 987654321012LL, "20250305"}));
}

// Ordering by acc_no puts "000123" first, so the sheet rows 4, 5 and 6 hold the second, first and
// third inserted lines.
QSqlQuery& TestExport::budgetRows()
{
    return dm().Open_QueryExcel(
        "select seq_no, acc_no, summary, pri_mon, in_mon, reg_date from t_budg_dtl "
        "where gb_comp_no = ? order by acc_no, seq_no",
        {"000001"});
}

QStringList TestExport::exportedFiles() const
{
    return QDir(m_dir->path() + "/내보내기").entryList(QDir::Files);
}

void TestExport::gridSheetReadsBack()
{
    addLines();
    const QString path =
        TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, budgetRows(), budgetColumns());
    QVERIFY(!path.isEmpty());
    QCOMPARE(m_ui->opened, QStringList{path});
    QVERIFY2(m_ui->infos.isEmpty(), qPrintable(m_ui->infos.join("|")));
    QVERIFY(path.startsWith(m_dir->path() + "/내보내기/2025년도 예산액_"));
    QVERIFY(path.endsWith(".xlsx"));

    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    const WorkbookSheet& s = wb.firstSheet();
    // Title, subtitle and column-title rows come before the three data rows.
    QCOMPARE(s.rowCount(), 3 + 3);
    QCOMPARE(s.columnCount(), 7);
    QCOMPARE(s.text(1, 1), kTitle);
    QCOMPARE(s.text(2, 1), kSubtitle);
    const QStringList titles{"순번", "문서번호", "적요", "예산액", "결산액", "일자", "비고"};
    for (int c = 1; c <= titles.size(); ++c)
        QCOMPARE(s.text(3, c), titles.at(c - 1));

    // Ordered by document number: 000123 first, its zeros kept as text.
    using T = WorkbookCell::Type;
    QCOMPARE(s.cell(4, 1).type, T::Text); // the hidden column is there
    QCOMPARE(s.text(4, 1), "02");
    QCOMPARE(s.cell(4, 2).type, T::Text);
    QCOMPARE(s.text(4, 2), "000123");
    QCOMPARE(s.cell(4, 4).type, T::Number);
    QCOMPARE(s.cell(4, 4).number, -5000.0);
    QCOMPARE(s.cell(4, 5).type, T::Empty); // no settled amount
    QCOMPARE(s.cell(4, 6).type, T::Text);
    QCOMPARE(s.text(4, 6), "20250302"); // dates stay text
    // Line breaks removed, blanks trimmed.
    QCOMPARE(s.text(5, 3), "사무용품구입");
    QCOMPARE(s.cell(5, 4).number, 1234567.0);
    QCOMPARE(s.cell(5, 5).type, T::Number);
    QCOMPARE(s.cell(5, 5).number, 0.0);
    QCOMPARE(s.cell(6, 5).number, 987654321012.0);
    QCOMPARE(s.text(6, 5), "987654321012");
    for (int r = 4; r <= 6; ++r)
        QCOMPARE(s.cell(r, 7).type, T::Empty); // a field the query lacks

    // Opened with (0, N), closed with (0, 0).
    QVERIFY(m_gauge.size() >= 2);
    QCOMPARE(m_gauge.first().pos, 0);
    // The maximum is the number of rows being exported.
    QCOMPARE(m_gauge.first().max, 3);
    QCOMPARE(m_gauge.last().pos, 0);
    QCOMPARE(m_gauge.last().max, 0);
}

void TestExport::gridSheetLooksAsLaidOut()
{
    addLines();
    const QString path =
        TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, budgetRows(), budgetColumns());
    const QString dump = dumpXlsx(path);
    QVERIFY(!dump.isEmpty());
    // The points that matter, spelled out; the golden file holds the whole sheet.
    QVERIFY(dump.contains("merge A1:G1\n"));
    QVERIFY(dump.contains("merge A2:G2\n"));
    QVERIFY(dump.contains("A1 s \"2025년도 예산액\" font=b22 align=center\n"));
    QVERIFY(dump.contains("B2 - border=B\n"));
    QVERIFY(dump.contains("A3 s \"순번\" fill=EAEAEA border=LB\n"));
    QVERIFY(dump.contains("G3 s \"비고\" fill=EAEAEA border=LRB\n"));
    QVERIFY(dump.contains("D5 n 1234567 border=LB fmt=#,##0\n"));
    QVERIFY(dump.contains("G6 - border=LRB\n"));
    QVERIFY(!dump.contains("\nH")); // nothing past the data's last column

    QFile golden(goldenPath("grid_sheet.txt"));
    // Setting NURISEM_UPDATE_GOLDEN rewrites the golden file from this run and skips the
    // comparison.
    if (qEnvironmentVariableIsSet("NURISEM_UPDATE_GOLDEN")) {
        QVERIFY(golden.open(QIODevice::WriteOnly));
        golden.write(dump.toUtf8());
        QSKIP("golden file written");
    }
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
    QCOMPARE(dump, QString::fromUtf8(golden.readAll()));
}

void TestExport::gridOverloadMatchesQuery()
{
    addLines();
    DataGrid grid;
    grid.setColumns(budgetColumns());
    // setRows returns the number of rows loaded.
    QVERIFY(grid.setRows(dm().runQuery("select seq_no, acc_no, summary, pri_mon, in_mon, "
                                       "reg_date from t_budg_dtl where gb_comp_no = ? "
                                       "order by acc_no, seq_no",
                                       {"000001"})) == 3);
    const QString fromGrid = DBGridToExcel2(kTitle, kSubtitle, grid);
    const QString fromQuery =
        TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, budgetRows(), budgetColumns());
    QVERIFY(!fromGrid.isEmpty());
    QVERIFY(fromGrid != fromQuery); // two exports in one second get two files
    // The dumps are compared rather than the files, because the two paths differ.
    QCOMPARE(dumpXlsx(fromGrid), dumpXlsx(fromQuery));
}

void TestExport::wideGridReachesColumnsPastAZ()
{
    // 60 columns: the merges and the right-hand line need letters beyond AZ.
    QStringList fields;
    GridColumns columns;
    for (int c = 1; c <= 60; ++c) {
        fields << QStringLiteral("%1 as f%2").arg(c).arg(c);
        columns << GridColumn::amount(QStringLiteral("f%1").arg(c), QStringLiteral("열%1").arg(c),
                                      40);
    }
    QSqlQuery& rows = dm().Open_QueryExcel("select " + fields.join(", "));
    const QString path = TGridExcelExport::DBGridToExcel2("넓은 표", "", rows, columns);
    const QString dump = dumpXlsx(path);
    // Column 60 is BH: 26 single letters, then AA to AZ reach 52, and BA to BH add the remaining
    // 8.
    QVERIFY(dump.contains("merge A1:BH1\n"));
    QVERIFY(dump.contains("BH3 s \"열60\" fill=EAEAEA border=LRB\n"));
    QVERIFY(dump.contains("BH4 n 60 border=LRB fmt=#,##0\n"));
    // Only the last column, BH, gets the right-hand line, so the one before it has just left and
    // bottom.
    QVERIFY(dump.contains("BG4 n 59 border=LB fmt=#,##0\n"));
}

void TestExport::emptyRowsDoNothing()
{
    // No lines are inserted, so the query returns no rows.
    const QString path =
        TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, budgetRows(), budgetColumns());
    QVERIFY(path.isEmpty());
    QVERIFY(m_ui->infos.isEmpty());
    QVERIFY(m_ui->opened.isEmpty());
    QVERIFY(m_gauge.isEmpty());
    QVERIFY(exportedFiles().isEmpty());

    GridColumns columns = budgetColumns();
    // The clipboard variant also leaves the clipboard untouched when there are no rows.
    TGridExcelExport::DBGridToExcel("제목", "기간", budgetRows(), columns);
    QVERIFY(m_ui->clipboard.isEmpty());
    QVERIFY(m_ui->opened.isEmpty());
}

void TestExport::noSpreadsheetProgramTellsWhereTheFileIs()
{
    addLines();
    // Makes the scripted UI report that no program can open the file, so the export has to say
    // where it saved it.
    m_ui->canOpenDocuments = false;
    const QString path =
        TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, budgetRows(), budgetColumns());
    QVERIFY(QFile::exists(path));
    QCOMPARE(m_ui->infos.size(), 1);
    // The good news and where first, then why nothing opened.
    QVERIFY(m_ui->infos[0].startsWith("엑셀 파일을 저장했습니다.\n" +
                                      QDir::toNativeSeparators(path) + "\n"));
    QVERIFY(m_ui->infos[0].contains("이 파일을 열 프로그램을 찾지 못했습니다"));
}

namespace {

// Rows that give out after two of the five they promised, as a lost connection would.
class FailingRows : public GridRows
{
public:
    int count() override { return 5; }
    // Rows 0 and 1 can be reached, and row 2 fails, which the message reports as the third row.
    bool seek(int row) override { return row < 2; }
    QVariant value(int) const override { return QStringLiteral("x"); }
};

} // namespace

void TestExport::failureClosesProgressAndSaysWhy()
{
    FailingRows rows;
    const QString path = TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, rows, budgetColumns());
    QVERIFY(path.isEmpty());
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().startsWith("엑셀 파일을 만들지 못했습니다.\n3번째 행을"),
             qPrintable(m_ui->infos.first()));
    QVERIFY(m_ui->opened.isEmpty());
    QVERIFY(exportedFiles().isEmpty()); // no half-written file left behind
    QVERIFY(m_gauge.size() >= 2);
    QCOMPARE(m_gauge.first().max, 5);
    QCOMPARE(m_gauge.last().max, 0); // closed before the message
}

void TestExport::folderThatCannotBeMadeIsReported()
{
    addLines();
    // A file where the folder should be.
    QFile blocker(m_dir->path() + "/내보내기");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path =
        TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, budgetRows(), budgetColumns());
    QVERIFY(path.isEmpty());
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY(m_ui->infos.first().contains("폴더를 만들 수 없습니다"));
    // Either progress never opened, or it was closed before the message.
    QVERIFY(m_gauge.isEmpty() || m_gauge.last().max == 0);
}

void TestExport::secondExportWaitsForTheFirst()
{
    addLines();
    QString nested = "not run";
    // The hook runs inside the first export's progress update, so the export started here overlaps
    // it.
    uiHooks().gauge = [&](int pos, int max, const QString&) {
        m_gauge << Gauge{pos, max};
        // A click on another screen's export button while this one runs.
        if (nested == "not run") {
            FailingRows other;
            nested =
                TGridExcelExport::DBGridToExcel2("다른 화면", kSubtitle, other, budgetColumns());
        }
    };
    const QString path =
        TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, budgetRows(), budgetColumns());
    QVERIFY(QFile::exists(path));
    // The nested export returns an empty path and only tells the user to wait, so FailingRows is
    // never read.
    QCOMPARE(nested, QString());
    QCOMPARE(m_ui->infos, QStringList{"엑셀로 보내는 중입니다. 끝난 뒤에 다시 하세요."});
    QCOMPARE(exportedFiles().size(), 1);
    // A later export succeeds again, which shows the busy state ends with the first export.
    QVERIFY(!TGridExcelExport::DBGridToExcel2(kTitle, kSubtitle, budgetRows(), budgetColumns())
                 .isEmpty());
}

void TestExport::clipboardLayouts_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("clipboard");

    // Every value of column k in the first row is k * 1000 + 1; the second row has + 1.
    QTest::newRow("7 columns, one line a record") << 7
                                                  << "계정과목\t\n"
                                                     "T1\tT2\tT3\tT4\tT5\tT6\tT7\t\n"
                                                     "1001\t2001\t3001\t4001\t5001\t6001\t7001\t\n"
                                                     "1002\t2002\t3002\t4002\t5002\t6002\t7002\t";
    QTest::newRow("13 columns, an empty second line")
        << 13
        << "계정과목\t\n"
           "T1\tT2\tT3\tT4\tT5\tT6\tT7\tT8\tT9\tT10\tT11\tT12\tT13\t\n"
           "\n"
           "1001\t2001\t3001\t4001\t5,001\t6,001\t7001\t8001\t9001\t10001\t11001\t12001\t13001\t\n"
           "\n"
           "1002\t2002\t3002\t4002\t5,002\t6,002\t7002\t8002\t9002\t10002\t11002\t12002\t13002\t\n";
    QTest::newRow("16 columns, split after the 13th")
        << 16
        << "계정과목\t\n"
           "T1\tT2\tT3\tT4\tT5\tT6\tT7\tT8\tT9\tT10\tT11\tT12\tT13\t\n"
           "T14\tT15\tT16\t\n"
           "1001\t2001\t3001\t4001\t5,001\t6,001\t7001\t8001\t9001\t10001\t11001\t12001\t13001\t\n"
           "14001\t15001\t16,001\t\n"
           "1002\t2002\t3002\t4002\t5,002\t6,002\t7002\t8002\t9002\t10002\t11002\t12002\t13002\t\n"
           "14002\t15002\t16,002\t";
}

void TestExport::clipboardLayouts()
{
    QFETCH(int, columns);
    QFETCH(QString, clipboard);

    GridColumns grid;
    QStringList first, second;
    for (int k = 1; k <= columns; ++k) {
        // Text columns too: the wide layout formats columns 5, 6 and 16 on whatever they are.
        grid << GridColumn::text(QStringLiteral("c%1").arg(k), QStringLiteral("T%1").arg(k), 50);
        // The values are quoted, so every column arrives as text.
        first << QStringLiteral("'%1' as c%2").arg(k * 1000 + 1).arg(k);
        second << QStringLiteral("'%1'").arg(k * 1000 + 2);
    }
    QSqlQuery& rows =
        dm().Open_QueryExcel("select * from (select " + first.join(", ") + " union all select " +
                             second.join(", ") + ") t order by c1");
    TGridExcelExport::DBGridStrToExcel("계정과목", grid, rows);
    QCOMPARE(m_ui->clipboard, clipboard);

    // The workbook holds the same lines, the formatted amounts as numbers.
    QCOMPARE(m_ui->opened.size(), 1);
    WorkbookReader wb;
    QVERIFY2(wb.open(m_ui->opened.first()), qPrintable(wb.errorString()));
    const WorkbookSheet& s = wb.firstSheet();
    // Clipboard line r becomes sheet row r + 1, and tab-separated field c becomes column c + 1.
    // Empty lines and the field after each trailing tab must read back as empty text.
    const QStringList lines = clipboard.split('\n');
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = lines.at(r).split('\t');
        for (int c = 0; c < cells.size(); ++c) {
            QString expected = cells.at(c);
            // A comma marks a formatted amount. It must be stored as a number, and its text
            // without the comma must match: "5,001" reads back as 5001.
            if (expected.contains(','))
                QCOMPARE(s.cell(r + 1, c + 1).type, WorkbookCell::Type::Number);
            QCOMPARE(s.text(r + 1, c + 1), expected.remove(','));
        }
    }
}

void TestExport::gridToExcelLines()
{
    addLines();
    GridColumns columns{GridColumn::text("acc_no", "문서번호", 90),
                        GridColumn::text("summary", "적요", 200),
                        GridColumn::amount("pri_mon", "예산액", 90)};
    TGridExcelExport::GridToExcel("예산 목록", "2025-03-01~2025-03-31", budgetRows(), columns);
    // Text fields get a leading blank on the clipboard, amounts do not, and each line ends with a
    // tab.
    QCOMPARE(m_ui->clipboard, "예산 목록\n"
                              "2025-03-01~2025-03-31\n"
                              "문서번호\t적요\t예산액\t\n"
                              " 000123\t Paper A4 x 10\t-5000\t\n"
                              " 202503010001\t 사무용품구입\t1234567\t\n"
                              " 202503050002\t 식비\t0\t");
    QCOMPARE(m_ui->opened.size(), 1);
    WorkbookReader wb;
    QVERIFY2(wb.open(m_ui->opened.first()), qPrintable(wb.errorString()));
    const WorkbookSheet& s = wb.firstSheet();
    QCOMPARE(s.text(1, 1), "예산 목록");
    QCOMPARE(s.text(3, 2), "적요");
    QCOMPARE(s.text(4, 1), "000123"); // text without the blank that forced it in a paste
    QCOMPARE(s.cell(4, 3).type, WorkbookCell::Type::Number);
    QCOMPARE(s.cell(5, 3).number, 1234567.0);
    // Title, period and column titles come before the three data rows.
    QCOMPARE(s.rowCount(), 6);
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
