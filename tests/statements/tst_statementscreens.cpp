// The statement screens and the insurance report driven as a user does on the fixture
// years: the year box, the month, search, counts, the settlement's cell colours, the
// payroll link box and each screen's workbook read back.
#include "../payroll/PayrollFixture.h"
#include "ReportScreenDriver.h"
#include "ScriptedUi.h"
#include "StatementFixture.h"
#include "TestDb.h"
#include "app/MainWindow.h"
#include "common/DataGrid.h"
#include "export/WorkbookReader.h"
#include "report/ReportPreview.h"
#include "statements/InsuranceScreen.h"
#include "statements/YearStatements.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace statements;
using namespace reportdriver;

namespace {

// Formats the current date as yyyy-MM-dd, with zero-padded month and day (e.g. 2025-01-02). The
// exported sheets' 출력일 is compared against this, and it is read when the comparison runs.
QString today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

} // namespace

// QtTest runs initTestCase once, then init and cleanup around every test function and every row
// its _data function adds, and cleanupTestCase last. The database, fixture and module are shared
// by all tests, while the scripted dialogs are made anew for each test.
class TestStatementScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void menuOpensTheScreens();
    void yearBoxStepsAndClears();
    void statementRows_data();
    void statementRows();
    void expenditureExport();
    void settlementCellColours();
    void settlementPaintsNoSelection();
    void printShowsTheRows();

    void defaultMonth_data();
    void defaultMonth();
    void insuranceReport_data();
    void insuranceReport();
    void insuranceMonthChangeClears();
    void insuranceExport();
    void payrollLink_data();
    void payrollLink();

private:
    // Builds a screen on the shared data module and opens it through the driver. A screen that
    // does not show only logs a warning, so the test goes on and fails at its later checks.
    template <class Screen> std::unique_ptr<Screen> screen();
    // Chooses the month by its combo text, "01" to "12", empties the scripted answers list and
    // then presses 조회.
    void searchInsurance(TFBudg_4insu01* s, const char* month);

    // Filled with the statement fixture once in initTestCase and kept for the whole run; every
    // screen reads it through m_mod.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    // Records the message boxes, questions and errors the screens raise; cleanup fails the test on
    // any unexpected box or error.
    std::unique_ptr<ScriptedUi> m_ui;
    // Its path is handed to the screens through NURISEM_EXPORT_DIR, so exported workbooks land in
    // a folder that goes away with the test object.
    QTemporaryDir m_exports;
};

void TestStatementScreens::initTestCase()
{
    // A QSKIP in initTestCase skips every test in the class when TestDb reports a reason to skip.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillStatementFixture(*m_db));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    // Set once for the run, before any screen is made, and unset again in cleanupTestCase.
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_exports.path()));
}

void TestStatementScreens::init()
{
    // A fresh recorder per test, so boxes counted by one test never show up in another test's
    // infos or questions.
    m_ui = std::make_unique<ScriptedUi>();
    // Without a company and connection code the screens have no payroll link. payrollLink sets
    // both, and clearing them here keeps every other test on the box that starts with two empty
    // lines and the not-connected notice.
    m_mod->login.gZr_comp_cd.clear();
    m_mod->login.gZr_conn_cd.clear();
}

void TestStatementScreens::cleanup()
{
    // Runs after every test and every data row. A box the script did not expect, or an error
    // reported by a screen, fails the test that raised it even if its own checks passed.
    QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'\n')));
    QVERIFY2(m_ui->errors.isEmpty(), qPrintable(m_ui->errors.join(u'\n')));
    m_ui.reset();
}

void TestStatementScreens::cleanupTestCase()
{
    // The module was built on the database, so it is released first.
    qunsetenv("NURISEM_EXPORT_DIR");
    m_mod.reset();
    m_db.reset();
}

template <class Screen> std::unique_ptr<Screen> TestStatementScreens::screen()
{
    // Each screen takes the module's data module; the caller owns the screen and it closes when
    // the pointer goes out of scope.
    auto s = std::make_unique<Screen>(&m_mod->dm);
    if (!open(s.get()))
        qWarning("screen not shown");
    return s;
}

void TestStatementScreens::menuOpensTheScreens()
{
    TFAcc_main window(&m_mod->dm);
    window.autoStart = false;
    window.resize(1350, 900);
    window.show();
    // Menu action name, the objectName of the form it must open and the caption of that form's
    // window.
    const struct
    {
        const char* item;
        const char* form;
        const char* caption;
    } items[] = {{"N3_1", "FBudg_tot01", "세입예산서"},
                 {"N3_2", "FBudg_tot02", "세출예산서"},
                 {"N3_3", "FBudg_tot03", "결산서(총괄표)"},
                 // no payroll link: the company name is empty
                 {"N5_1", "FBudg_4insu01", "4대보험 자격취득 신고 - []"},
                 {"N5_2", "FBudg_4insu02", "4대보험 자격상실 신고 - []"}};
    for (const auto& i : items) {
        QVERIFY(window.action(i.item)->isEnabled());
        window.action(i.item)->trigger();
        // Each trigger adds a sub-window at the end of the MDI list, so last() is the one just
        // opened.
        QMdiSubWindow* sub = window.mdiArea()->subWindowList().last();
        QCOMPARE(sub->widget()->objectName(), QString(i.form));
        QCOMPARE(sub->windowTitle(), QString(i.caption));
    }
    // Each item opens a new window; 종료 closes its own.
    window.action("N3_1")->trigger();
    // Five windows from the loop plus the repeated 세입예산서: a second trigger of the same item opens
    // another window rather than reusing the first.
    QCOMPARE(window.mdiArea()->subWindowList().size(), 6);
    // BitBtn2 is the screen's 종료 button. Closing may be deferred, so the count is polled until it
    // drops to 5.
    click(window.mdiArea()->subWindowList().last()->widget(), "BitBtn2");
    QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 5);
    // Opening the insurance screens alone raises no payroll box; other tests see that box only
    // after a search.
    QVERIFY(m_ui->infos.isEmpty());
}

void TestStatementScreens::yearBoxStepsAndClears()
{
    auto s = screen<TFBudg_tot01>();
    QSpinBox* year = find<QSpinBox>(s.get(), "edtYear");
    QCOMPARE(year->text(), QStringLiteral("2025")); // the organisation's year, no separator
    // Before any search, and after a clear, the label reads "0  건" with two spaces. After a search
    // it has three, as in "6   건" or "0   건", so the exact spacing tells the two states apart.
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("0  건"));
    click(s.get(), "BitBtnSearch");
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("6   건"));
    // A search leaves the keyboard focus on the grid.
    QCOMPARE(QApplication::focusWidget(), s->grid());

    // Typing is refused; the up-down (arrow keys) steps the year and clears the grid.
    year->setFocus();
    // A typed digit is refused: the value stays 2025 and the six listed rows stay.
    QTest::keyClicks(year, "9");
    QCOMPARE(year->value(), 2025);
    QCOMPARE(s->grid()->rowCount(), 6);
    // Stepping up clears the rows and puts the count back to its unsearched form.
    QTest::keyClick(year, Qt::Key_Up);
    QCOMPARE(year->value(), 2026);
    QCOMPARE(s->grid()->rowCount(), 0);
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("0  건"));
    click(s.get(), "BitBtnSearch");
    // For 2026 the budg_nm02 column holds only the one 보조금수입 line and the 합계 row.
    QCOMPARE(shown(s->grid(), "budg_nm02"), (QStringList{"보조금수입", "합계"}));

    // The range ends at 2000 and 3000.
    year->setValue(2000);
    // Stepping stops at the limits instead of wrapping: Down at 2000 stays 2000, and Up at 3000
    // stays 3000.
    QTest::keyClick(year, Qt::Key_Down);
    QCOMPARE(year->value(), 2000);
    year->setValue(3000);
    QTest::keyClick(year, Qt::Key_Up);
    QCOMPARE(year->value(), 3000);
    // Even at four digits the text has no group separator, so 3000 never reads 3,000.
    QCOMPARE(year->text(), QStringLiteral("3000"));
}

void TestStatementScreens::statementRows_data()
{
    // which picks the screen (1 revenue, 2 expenditure, 3 settlement), field is the grid column
    // read top to bottom, texts are its shown cells and count is the label after the search.
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("count");

    QTest::newRow("세입예산서: comparison texts")
        << 1 << 2025 << "inc_mon"
        << QStringList{"100,000", "▲1,000", "1,000", "0", "▲50,000", "50,000"} << "6   건";
    // The first 2025 row is the deleted item, settled at 0. The grid shows that 0 as an empty
    // cell, while the same row's inc_mon still shows 100,000.
    QTest::newRow("세입예산서: a zero settled amount is shown empty")
        << 1 << 2025 << "in_mon"
        << QStringList{"", "1,001,000", "499,000", "300,000", "250,000", "2,050,000"} << "6   건";
    // Empty years differ by screen: revenue keeps its 합계 row (1 건), expenditure lists nothing (0
    // 건) and the settlement keeps both total rows (2 건).
    QTest::newRow("세입예산서: empty year")
        << 1 << 2023 << "budg_nm02" << QStringList{"합계"} << "1   건";
    QTest::newRow("세출예산서: labels in the 관 column")
        << 2 << 2026 << "budg_nm2"
        << QStringList{"사무비 (관계)", "사무비 (항계)", "사무비 (목계)", "사무비"} << "4   건";
    QTest::newRow("세출예산서: budget amounts")
        << 2 << 2026 << "budg_mon"
        << QStringList{"1,234,567", "1,234,567", "1,234,567", "1,234,567"} << "4   건";
    QTest::newRow("세출예산서: empty year") << 2 << 2023 << "budg_nm2" << QStringList{} << "0   건";
    // The second row is 세입합계, whose 1,234,567 shortfall is shown without separators; the
    // expenditure rows keep theirs.
    QTest::newRow("결산서: totals")
        << 3 << 2026 << "inc_mon" << QStringList{"1,234,567", "1234567", "1,234,567", "1,234,567"}
        << "4   건";
    QTest::newRow("결산서: empty year")
        << 3 << 2023 << "budg_nm02" << QStringList{"세입합계", "세출합계"} << "2   건";
}

void TestStatementScreens::statementRows()
{
    QFETCH(int, which);
    QFETCH(int, year);
    QFETCH(QString, field);
    QFETCH(QStringList, texts);
    QFETCH(QString, count);
    // All three screens derive from YearStatementScreen, so the year box, grid and labels are
    // reached through the base.
    std::unique_ptr<YearStatementScreen> s;
    if (which == 1)
        s = screen<TFBudg_tot01>();
    else if (which == 2)
        s = screen<TFBudg_tot02>();
    else
        s = screen<TFBudg_tot03>();
    s->edtYear->setValue(year);
    click(s.get(), "BitBtnSearch");
    QCOMPARE(shown(s->grid(), field), texts);
    QCOMPARE(labelText(s.get(), "t_cnt"), count);
}

void TestStatementScreens::expenditureExport()
{
    auto s = screen<TFBudg_tot02>();
    s->edtYear->setValue(2026);
    click(s.get(), "BitBtnSearch");
    // exportedFile runs the screen's export through the scripted dialogs and gives the path of the
    // workbook it produced.
    const QString path = exportedFile(*m_ui, s.get());
    QVERIFY(!path.isEmpty());
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    const WorkbookSheet& sh = wb.sheet(0);
    // Row 1 holds the title, row 2 the year and print date, and the table starts at row 3 with its
    // header. sheetRows joins each row's cells with '|'.
    QCOMPARE(sh.text(1, 1), QStringLiteral("세출내역서"));
    QCOMPARE(sh.text(2, 1), QStringLiteral("년도: 2026, 출력일: ") + today());
    // Budget and settled amounts read back as plain numbers (1234567), while 증감 keeps the grid's
    // text with separators and 내역 is filled only on the line row.
    QCOMPARE(sheetRows(sh, 3), (QStringList{"관|항|목|예산액|결산액|증감|내역",
                                            "사무비 (관계)|||1234567|0|1,234,567|",
                                            "사무비 (항계)|인건비||1234567|0|1,234,567|",
                                            "사무비 (목계)|인건비|급여|1234567|0|1,234,567|",
                                            "사무비|인건비|급여|1234567|0||다음해 재원"}));
}

void TestStatementScreens::settlementCellColours()
{
    auto s = screen<TFBudg_tot03>();
    click(s.get(), "BitBtnSearch");
    const DataGrid* g = s->grid();
    // Eleven rows for 2025: four revenue lines, 세입합계 at row 4, five expenditure lines and 세출합계 at
    // row 10.
    QCOMPARE(g->rowCount(), 11);
    const QColor green = TFBudg_tot03::totalColour();
    QCOMPARE(green, QColor(0xBF, 0xFF, 0xBF)); // 12582335 as the classic colour value
    // Every cell is checked. Each must be either the total colour or white, and the green ones are
    // collected as row:field.
    QStringList greenCells;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columns().size(); ++c) {
            const QColor colour = s->cellColour(r, c);
            QVERIFY(colour == green || colour == QColor(Qt::white));
            if (colour == green)
                greenCells << QStringLiteral("%1:%2").arg(r).arg(g->columns().at(c).field);
        }
    // Only the label cells of the two total rows are coloured; their amount cells stay white.
    QCOMPARE(greenCells, (QStringList{"4:budg_nm02", "10:budg_nm02"}));
}

void TestStatementScreens::settlementPaintsNoSelection()
{
    auto s = screen<TFBudg_tot03>();
    // A fixed size, so the compared cells lie inside the viewport that is grabbed.
    s->resize(1100, 600);
    click(s.get(), "BitBtnSearch");
    DataGrid* g = s->grid();
    g->setCurrentRow(4); // 세입합계, selected
    // Lets the selection change repaint before the viewport is grabbed.
    QTest::qWait(50);
    const QImage image = g->viewport()->grab().toImage();
    // A point at the end of the cell its text is not aligned to.
    auto pixel = [&](int row, int column) {
        const QRect r = g->visualRect(g->model()->index(row, column));
        const bool right = g->columns().at(column).alignment & Qt::AlignRight;
        // The pixel is three pixels in from the edge away from the text: the left side of a
        // right-aligned cell, the right side otherwise, so no glyph lands on the sampled pixel.
        return image.pixelColor(right ? r.left() + 3 : r.right() - 3, r.center().y());
    };
    // Column 0 is the coloured column. The selected total row keeps its green there and white
    // elsewhere, so no selection highlight is painted.
    QCOMPARE(pixel(4, 0), TFBudg_tot03::totalColour());
    QCOMPARE(pixel(4, 1), QColor(Qt::white)); // the selected row keeps white
    QCOMPARE(pixel(4, 3), QColor(Qt::white));
    // Row 0 is an ordinary line and stays white; row 10, 세출합계, is green like row 4.
    QCOMPARE(pixel(0, 0), QColor(Qt::white));
    QCOMPARE(pixel(10, 0), TFBudg_tot03::totalColour());
}

void TestStatementScreens::printShowsTheRows()
{
    QStringList titles;
    QStringList texts;
    // The preview hook is swapped for one that records each laid report's title and page texts, so
    // printing opens no preview; the saved hook is put back before the final checks.
    const ReportPreviewHook saved = reportPreviewHook();
    reportPreviewHook() = [&](const LaidReport& report, const QString& title, QWidget*) {
        titles << title;
        for (const LaidPage& p : report.pages)
            texts += p.texts();
    };
    auto s = screen<TFBudg_tot03>();
    click(s.get(), "SpeedButtonPrn"); // nothing to print yet
    // With no rows the print button lays out no report, so the hook is never called.
    QVERIFY(titles.isEmpty());
    click(s.get(), "BitBtnSearch");
    click(s.get(), "SpeedButtonPrn");
    reportPreviewHook() = saved;
    // One press prints exactly one report.
    QCOMPARE(titles.size(), 1);
    // The title, both total labels, the 세입합계 shortfall without separators (50000) and an
    // expenditure comparison with its ▲ sign must all appear on the pages.
    for (const char* t : {"결산서(총괄표)", "세입합계", "세출합계", "50000", "▲200,000"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
}

// ---------------------------------------------------------------- insurance report

void TestStatementScreens::defaultMonth_data()
{
    // The default month is the one before the given date, with January wrapping to 12: 2025-06-01
    // gives 5 and 2025-01-15 gives 12.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("month");
    QTest::newRow("January: December") << QDate(2025, 1, 15) << 12;
    QTest::newRow("June") << QDate(2025, 6, 1) << 5;
    QTest::newRow("December") << QDate(2025, 12, 31) << 11;
}

void TestStatementScreens::defaultMonth()
{
    QFETCH(QDate, today);
    QFETCH(int, month);
    // defaultMonth is a static function of the date, so it is checked here on fixed dates;
    // insuranceReport compares the combo against it using the real date.
    QCOMPARE(TFBudg_4insu01::defaultMonth(today), month);
}

void TestStatementScreens::searchInsurance(TFBudg_4insu01* s, const char* month)
{
    // The combo items are two-digit texts, so "01" selects January; changing the month alone
    // already clears any listing.
    s->cb_month->setCurrentText(QString::fromLatin1(month));
    m_ui->answers.clear();
    click(s, "BitBtnSearch");
}

// January and March expect the same note: the employees whose 입사일 cannot be read are named
// whatever month is searched.
void TestStatementScreens::insuranceReport_data()
{
    QTest::addColumn<bool>("leaving");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("note");
    const QString badEntry = "※ 입사일을 읽을 수 없어 빠진 사원: 강여섯(2024120102) 2025-1-5, "
                             "윤여덟(2024120104) 2025-02-30";
    QTest::newRow("acquisitions of January")
        << false << "01" << QStringList{"김하나", "이두리", "박세나"}
        << QStringList{"2025-01-02", "2025-01-15", "2025-01-31"} << badEntry;
    QTest::newRow("nobody in March") << false << "03" << QStringList{} << QStringList{} << badEntry;
    // The loss screen reads 퇴사일 instead, with its own unreadable entry and the column header 상실일.
    QTest::newRow("losses of December")
        << true << "12" << QStringList{"최네리"} << QStringList{"2025-12-31"}
        << "※ 퇴사일을 읽을 수 없어 빠진 사원: 윤여덟(2024120104) 2025/01-20";
}

void TestStatementScreens::insuranceReport()
{
    QFETCH(bool, leaving);
    QFETCH(QString, month);
    QFETCH(QStringList, names);
    QFETCH(QStringList, dates);
    QFETCH(QString, note);
    // The loss screen is held as a TFBudg_4insu01, so it derives from the acquisition screen and
    // shares its controls.
    std::unique_ptr<TFBudg_4insu01> s;
    if (leaving)
        s = screen<TFBudg_4insu02>();
    else
        s = screen<TFBudg_4insu01>();
    // The year is fixed to the organisation's 2025 and cannot be edited, and the month combo
    // starts on defaultMonth of today.
    QCOMPARE(s->edtYear->text(), QStringLiteral("2025"));
    QVERIFY(s->edtYear->isReadOnly());
    QCOMPARE(s->cb_month->count(), 12);
    QCOMPARE(s->cb_month->currentIndex() + 1, TFBudg_4insu01::defaultMonth(QDate::currentDate()));
    QCOMPARE(s->grid()->horizontalHeader()->model()->headerData(3, Qt::Horizontal).toString(),
             leaving ? QStringLiteral("상실일") : QStringLiteral("취득일"));

    searchInsurance(s.get(), qPrintable(month));
    QCOMPARE(shown(s->grid(), "emp_nm"), names);
    QCOMPARE(shown(s->grid(), "rep_date"), dates);
    // After a search the count uses three spaces even when nothing is found, e.g. "0   건" for
    // March.
    QCOMPARE(labelText(s.get(), "t_cnt"), QString::number(names.size()) + "   건");
    QCOMPARE(labelText(s.get(), "lblNote"), note);
    // The note is shown even when no rows match.
    QVERIFY(find<QLabel>(s.get(), "lblNote")->isVisible());
    // The payroll link box follows the listing: code, connection code, name.
    QCOMPARE(m_ui->infos, QStringList{"\n\n(급여 시스템과 연결되어 있지 않습니다)"});
}

void TestStatementScreens::insuranceMonthChangeClears()
{
    auto s = screen<TFBudg_4insu01>();
    searchInsurance(s.get(), "01");
    QCOMPARE(s->grid()->rowCount(), 3);
    // Birth numbers are shown up to the dash, and the rest is masked with seven asterisks.
    QCOMPARE(shown(s->grid(), "birth").first(), QStringLiteral("900101-*******"));
    QCOMPARE(shown(s->grid(), "contact"),
             (QStringList{"010-1111-2222", "02-123-4567", "010-3333-4444"}));
    // Changing the month without pressing 조회 empties the grid, resets the count and hides the
    // note.
    s->cb_month->setCurrentText("02");
    QCOMPARE(s->grid()->rowCount(), 0);
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("0  건"));
    QVERIFY(!find<QLabel>(s.get(), "lblNote")->isVisible());
    // Pressing 조회 twice shows the same box twice and the same rows.
    searchInsurance(s.get(), "02");
    searchInsurance(s.get(), "02");
    // There is one box from the January search and one from each February search. The second press
    // repeats the first box exactly and lists the same single employee.
    QCOMPARE(m_ui->infos.size(), 3);
    QCOMPARE(m_ui->infos.at(1), m_ui->infos.at(2));
    QCOMPARE(shown(s->grid(), "emp_nm"), QStringList{"최네리"});
}

void TestStatementScreens::insuranceExport()
{
    auto s = screen<TFBudg_4insu01>();
    click(s.get(), "SpeedButtonExcel"); // nothing listed yet: no question
    // An empty listing raises no save question.
    QVERIFY(m_ui->questions.isEmpty());
    searchInsurance(s.get(), "01");
    const QString path = exportedFile(*m_ui, s.get());
    QVERIFY(!path.isEmpty());
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    const WorkbookSheet& sh = wb.sheet(0);
    QCOMPARE(sh.text(1, 1), QStringLiteral("4대보험 자격취득 신고"));
    // The second row adds the searched month as the combo shows it.
    QCOMPARE(sh.text(2, 1), QStringLiteral("년도: 2025, 월: 01, 출력일: ") + today());
    // The note becomes the last sheet row, in the first column, with the four other columns empty.
    QCOMPARE(sheetRows(sh, 3),
             (QStringList{"사원번호|성명|생년월일|취득일|연락처",
                          "2025010201|김하나|900101-*******|2025-01-02|010-1111-2222",
                          "2025011501|이두리|850505-*******|2025-01-15|02-123-4567",
                          "2025013101|박세나|020303-*******|2025-01-31|010-3333-4444",
                          // Those left out are named in the sheet as on the screen.
                          "※ 입사일을 읽을 수 없어 빠진 사원: 강여섯(2024120102) 2025-1-5, "
                          "윤여덟(2024120104) 2025-02-30||||"}));

    // And on the printed page.
    QStringList texts;
    // Page texts are captured the same way as in printShowsTheRows. The note must appear as one
    // text, exactly as the label shows it.
    const ReportPreviewHook saved = reportPreviewHook();
    reportPreviewHook() = [&](const LaidReport& report, const QString&, QWidget*) {
        for (const LaidPage& p : report.pages)
            texts += p.texts();
    };
    click(s.get(), "SpeedButtonPrn");
    reportPreviewHook() = saved;
    QVERIFY2(texts.contains(labelText(s.get(), "lblNote")), qPrintable(texts.join(u'|')));
}

void TestStatementScreens::payrollLink_data()
{
    // Whether the screen is pointed at a live payroll fixture or at a port where nothing answers.
    QTest::addColumn<bool>("reachable");
    QTest::newRow("payroll database unreachable") << false;
    QTest::newRow("payroll database reachable") << true;
}

void TestStatementScreens::payrollLink()
{
    QFETCH(bool, reachable);
    std::unique_ptr<PayrollFixture> pay;
    // The module's payroll settings are saved here and put back at the end.
    const PayrollSettings saved = m_mod->dm.payrollSettings();
    PayrollSettings settings = saved;
    if (reachable) {
        // The reachable row needs a payroll database of its own and is skipped when PayrollFixture
        // reports a reason.
        if (!PayrollFixture::skipReason().isEmpty())
            QSKIP(qPrintable(PayrollFixture::skipReason()));
        pay = std::make_unique<PayrollFixture>();
        QVERIFY2(pay->ok(), qPrintable(pay->error()));
        // Registers company Z001 with the name the screen must fetch.
        QVERIFY(pay->company("Z001", "조르복지관"));
        settings = pay->settings();
    } else {
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = 1; // nothing listens there
    }
    m_mod->dm.setPayrollSettings(settings);
    // Setting both codes turns the payroll link on; init clears them again before the next test.
    m_mod->login.gZr_comp_cd = QStringLiteral("Z001");
    m_mod->login.gZr_conn_cd = QStringLiteral("C01");
    const QString name = reachable ? QStringLiteral("조르복지관") : QString();

    auto s = screen<TFBudg_4insu01>();
    // The screen looks the name up when it opens; with no answer the brackets stay empty.
    QCOMPARE(s->windowTitle(), QStringLiteral("4대보험 자격취득 신고 - [") + name + u']');
    searchInsurance(s.get(), "01");
    // The box lists the code, the connection code and then the fetched name, or an unreachable
    // notice in place of the name.
    QCOMPARE(m_ui->infos,
             QStringList{
                 QStringLiteral("Z001\nC01\n") +
                 (reachable ? name : QStringLiteral("(급여 데이터베이스에 연결할 수 없습니다)"))});
    // The listing does not depend on the payroll database.
    QCOMPARE(s->grid()->rowCount(), 3);
    // The screen is destroyed before the settings it was opened with are replaced.
    s.reset();
    m_mod->dm.setPayrollSettings(saved);
}

QTEST_MAIN(TestStatementScreens)
#include "tst_statementscreens.moc"
