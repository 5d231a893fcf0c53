/*
 * Drives the allowance adjustment screen through its widgets, as a user would, and checks what it
 * writes to a MariaDB payroll database of its own. init builds a fresh SQLite accounting database,
 * a test module, a PayrollFixture holding four employees of company Z001 plus neighbour rows, and
 * a ScriptedUi. That ScriptedUi hands out the queued file choices and Yes/No answers when the
 * screen asks, and records messages, questions, opened files and progress calls. Helpers open the
 * screen, list a month, write sheets, import them and read amounts back as plain digits. Most
 * tests go through the screen's buttons; some call the parser, the import function or the main
 * window's menu directly.
 */
#include "PayrollFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "XlsxDump.h"
#include "app/MainWindow.h"
#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "common/UiHooks.h"
#include "export/GridWorkbook.h"
#include "export/WorkbookReader.h"
#include "payroll/AllowanceImport.h"
#include "payroll/AllowanceSheet.h"
#include "payroll/ZorUpdate.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

// The allowance adjustment driven as a user would, against a payroll database of its own
// on MariaDB (the accounting database is SQLite: the screen only reads the fiscal year).
class TestZorUpdate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest runs each slot with a _data companion once for every row that companion adds,
    // fetching the columns with QFETCH.
    void amountTexts_data();
    void amountTexts();
    void skippedRowsText_data();
    void skippedRowsText();
    void monthListing_data();
    void monthListing();
    void listingShowsDecodedNamesOfTheMonth();
    void monthChangeEmptiesTheView();
    void fileChoiceAndRememberedPath();
    void exportWritesTheForm();
    void exportedFormComesBackWithNewTotals();
    void importRecomputesGrossAndNet();
    void emptyInputCellMeansZero();
    void rowsInAnotherOrderMatchByNumber();
    void blankRowsAreSkippedAndNamed_data();
    void blankRowsAreSkippedAndNamed();
    void onlyWrittenEmployeesAreCounted();
    void formAfterImportLoadsBackUnchanged();
    void faultySheetsWriteNothing_data();
    void faultySheetsWriteNothing();
    void oversizedSheetIsRefused();
    void missingTitleWord_data();
    void missingTitleWord();
    void titleSearchByContainment();
    void oldXlsWorkbook();
    void lostConnectionWritesNothing();
    void monthClosedBeforeImport();
    void importBeforeListingOrWithoutFile();
    void viewOnlyAccountCannotSave();
    void unreachablePayrollDatabase();
    void serverGoneAfterOpening();
    void menuItemOpensTheScreen();

private:
    using Row = QList<PlainCell>;
    // Each call builds a new screen and destroys the previous one along with its grid and file
    // box.
    TFZor_update01* openScreen();
    // Opens the screen if none is open yet. The month is picked by its text, so it must be written
    // with its leading zero, as in "03".
    void list(const QString& month = QStringLiteral("03"));
    // Files are written in the test's temporary directory with the sheet name 법정제수당; a write
    // failure is only logged, so the test then fails on the import.
    QString writeSheet(const QString& name, const QList<Row>& rows);
    // Chooses the file and answers Yes to "저장하시겠습니까?".
    void importFile(const QString& path);
    QString paymon(int suppid, const QString& month = QStringLiteral("03"),
                   const QString& comp = QStringLiteral("Z001")) const;
    // column is spliced into the statement text, while month, suppid and company are bound.
    QString record(int suppid, const QString& column, const QString& month = QStringLiteral("03"),
                   const QString& comp = QStringLiteral("Z001")) const;
    // The amounts of the whole payroll database, to show that nothing was written.
    QString snapshot() const;
    // The payroll program's own input values, which the import leaves alone.
    QString keptInputs() const;
    // Exports the listed month as the user's form and reads it back: rows of cells.
    QList<Row> exportForm();
    // The texts of one grid column as they appear on screen, in the grid's row order.
    QStringList gridColumn(const QString& field) const;
    // A missing child aborts the whole run with qFatal, because callers use the pointer without
    // checking it.
    template <class W> W* child(const char* name) const
    {
        W* w = m_screen->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    void click(const char* button)
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }

    // Declared in the order in which init builds them; cleanup tears them down in its own order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<PayrollFixture> m_pay;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<TFZor_update01> m_screen;
    TFDM& dm() { return m_mod->dm; }
};

namespace {

// A text cell: only the text is set, and the other flags keep their defaults.
PlainCell text(const QString& t)
{
    return PlainCell{t};
}

// A number cell: the second flag marks the cell numeric, so the workbook stores it as a number.
PlainCell number(qint64 n)
{
    return PlainCell{QString::number(n), true};
}

// The titles of the form the screen writes.
QList<PlainCell> formTitles()
{
    // Only four of the nine exported columns: the import finds its columns by title, so 번호, 수당기본
    // and 입력 are enough.
    return {text("번호"), text("이름"), text("수당기본"), text("입력")};
}

} // namespace

void TestZorUpdate::initTestCase()
{
    // A QSKIP in initTestCase skips every test function of the class.
    if (!PayrollFixture::skipReason().isEmpty())
        QSKIP(qPrintable(PayrollFixture::skipReason()));
}

void TestZorUpdate::init()
{
    // A new home and export directory for each test, so remembered paths and exported files from
    // one test never reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("NURISEM_HOME", QFile::encodeName(m_dir->path()));
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_dir->path() + "/export"));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // The organisation's fiscal year 2026 is what the screen shows in edtYear; gZr_comp_cd selects
    // payroll company Z001.
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    QVERIFY(m_db->exec("update t_my_office set acc_year = '2026' where gb_comp_no = '000001'"));
    m_mod = std::make_unique<TestModule>(*m_db, "000001", "10");
    m_mod->login.gZr_comp_cd = "Z001";

    m_pay = std::make_unique<PayrollFixture>();
    QVERIFY2(m_pay->ok(), qPrintable(m_pay->error()));
    // Points the data module at the fixture's database and account.
    dm().setPayrollSettings(m_pay->settings());
    const PayrollFixture& p = *m_pay;
    QVERIFY(p.company("Z001", "첫째복지관 급여"));
    QVERIFY(p.company("Z002", "다른 회사"));
    // Sorted by name they come neither in number order nor in the order of the coded names.
    QVERIFY(p.employee(101, "Z001", "이하나", "1980-01-02"));
    QVERIFY(p.employee(102, "Z001", "김둘", "1985-05-06"));
    QVERIFY(p.employee(103, "Z001", "최셋", "1990-09-10"));
    QVERIFY(p.employee(104, "Z001", "박넷", "1975-12-31"));
    // The same number 101 in Z002, so any lookup that forgets the company would hit the wrong row.
    QVERIFY(p.employee(101, "Z002", "남의직원", "1970-01-01"));
    // 2026-03 of Z001: 101 with an allowance and no input, 102 with an input of the payroll
    // program's own kept, 103 with a zero allowance, 104 without an allowance line.
    QVERIFY(p.payRecord("2026", "03", 101, "Z001", 2000000, 300000, 300000));
    QVERIFY(p.payRecord("2026", "03", 102, "Z001", 1800000, 100000, 150000, 120000));
    QVERIFY(p.payRecord("2026", "03", 103, "Z001", 2200000, 0, 200000));
    QVERIFY(p.payRecord("2026", "03", 104, "Z001", 1500000, -1, 100000));
    // Neighbours the import must not touch: another month, another company.
    QVERIFY(p.payRecord("2026", "04", 101, "Z001", 2000000, 300000, 300000));
    QVERIFY(p.payRecord("2026", "03", 101, "Z002", 3000000, 400000, 500000));

    m_ui = std::make_unique<ScriptedUi>();
}

void TestZorUpdate::cleanup()
{
    // Any dialog the script did not expect fails the test here, even when the test function itself
    // passed.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(", ")));
    // The screen goes first because it holds a pointer to the module's data module; the module
    // goes before the database it was built on, and the directory goes last.
    m_screen.reset();
    m_ui.reset();
    m_mod.reset();
    m_pay.reset();
    m_db.reset();
    m_dir.reset();
    qunsetenv("NURISEM_HOME");
    qunsetenv("NURISEM_EXPORT_DIR");
}

TFZor_update01* TestZorUpdate::openScreen()
{
    m_screen = std::make_unique<TFZor_update01>(&dm());
    m_screen->show();
    return m_screen.get();
}

void TestZorUpdate::list(const QString& month)
{
    if (!m_screen)
        openScreen();
    QComboBox* combo = child<QComboBox>("cb_month");
    // findText returns -1 for a month that is not listed, which leaves the combo with no
    // selection.
    combo->setCurrentIndex(combo->findText(month));
    click("BitBtnSearch");
}

QString TestZorUpdate::writeSheet(const QString& name, const QList<Row>& rows)
{
    const QString path = m_dir->filePath(name);
    QString error;
    if (!WritePlainWorkbook(path, rows, 0, &error, "법정제수당"))
        qWarning("writeSheet: %s", qPrintable(error));
    return path;
}

void TestZorUpdate::importFile(const QString& path)
{
    // The file is queued before the file button and the Yes before the save button, because each
    // dialog takes the next queued entry. A failing QCOMPARE here returns from this helper only,
    // and the caller goes on with a failed test.
    m_ui->files << path;
    click("BitBtnFile");
    QCOMPARE(child<QLineEdit>("edtFile")->text(), path);
    m_ui->answers << true;
    click("BitBtnSave");
}

QString TestZorUpdate::paymon(int suppid, const QString& month, const QString& comp) const
{
    // scalar turns the decimal column into whole digits, so 500,000 comes back as "500000".
    return m_pay->scalar("select paymon from paymentslv where acccd = '05' and smyear = '2026' "
                         "and smmonth = ? and suppid = ? and compno = ?",
                         {month, suppid, comp});
}

QString TestZorUpdate::record(int suppid, const QString& column, const QString& month,
                              const QString& comp) const
{
    // column is one of this test's own literals
    return m_pay->scalar("select " + column +
                             " from paymentmst where smyear = '2026' and smmonth = ? "
                             "and suppid = ? and compno = ?",
                         {month, suppid, comp});
}

QString TestZorUpdate::snapshot() const
{
    // Every amount of both tables, in a fixed order, joined as "master | lines". Any write
    // anywhere, to any month or company, changes the string.
    return m_pay->scalar("select group_concat(concat_ws(':', compno, smmonth, suppid, paytotmon, "
                         "dedtotmon, homemon) order by compno, smmonth, suppid) from paymentmst") +
           " | " +
           m_pay->scalar("select group_concat(concat_ws(':', compno, smmonth, suppid, acccd, "
                         "paymon) order by compno, smmonth, suppid, acccd) from paymentslv");
}

QString TestZorUpdate::keptInputs() const
{
    // concat_ws skips NULL arguments, so a null tmpvalue is turned into '-' to keep every entry's
    // fields in place.
    return m_pay->scalar("select group_concat(concat_ws(':', compno, smmonth, suppid, acccd, "
                         "coalesce(tmpvalue, '-')) order by compno, smmonth, suppid, acccd) "
                         "from paymentslv");
}

QList<TestZorUpdate::Row> TestZorUpdate::exportForm()
{
    // The Yes answers the export question. Anything other than exactly one newly opened file
    // yields an empty list, which the callers' size checks catch.
    m_ui->answers << true;
    const int before = m_ui->opened.size();
    click("BitBtnExcel");
    QList<Row> rows;
    if (m_ui->opened.size() != before + 1)
        return rows;
    WorkbookReader exported;
    if (!exported.open(m_ui->opened.last()))
        return rows;
    const WorkbookSheet& s = exported.firstSheet();
    for (int r = 1; r <= s.rowCount(); ++r) {
        Row row;
        for (int c = 1; c <= s.columnCount(); ++c) {
            const WorkbookCell cell = s.cell(r, c);
            // The third, title flag is left at its default, so rows written back from here carry
            // no bold titles.
            row << PlainCell{cell.text, cell.type == WorkbookCell::Type::Number};
        }
        rows << row;
    }
    return rows;
}

QStringList TestZorUpdate::gridColumn(const QString& field) const
{
    DataGrid* grid = child<DataGrid>("DBGrid1");
    const GridColumns& columns = grid->columns();
    int c = 0;
    // The column is found by its field name, in the grid's column order.
    while (c < columns.size() && columns.at(c).field != field)
        ++c;
    // As the cell shows it: through the column's delegate.
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(c));
    if (!delegate)
        delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegate());
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << delegate->displayText(grid->model()->index(r, c).data(), QLocale());
    return out;
}

// ------------------------------------------------------------------ the form's amounts

void TestZorUpdate::amountTexts_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("plain") << "150000" << true << qint64(150000);
    // Commas and spaces anywhere are dropped: " 1,234 567 " reads as 1234567.
    QTest::newRow("separators and blanks") << " 1,234 567 " << true << qint64(1234567);
    // The fraction is cut, not rounded: .75 is lost.
    QTest::newRow("fraction dropped") << "2500000.75" << true << qint64(2500000);
    QTest::newRow("negative adjustment") << "-30,000" << true << qint64(-30000);
    QTest::newRow("empty means zero") << "" << true << qint64(0);
    QTest::newRow("blank means zero") << "   " << true << qint64(0);
    QTest::newRow("letters") << "12a00" << false << qint64(0);
    QTest::newRow("currency word") << "5000원" << false << qint64(0);
    QTest::newRow("two signs") << "--5" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    // 20 digits, about 1.0e20, which is beyond qint64's maximum of about 9.2e18.
    QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
}

void TestZorUpdate::amountTexts()
{
    QFETCH(QString, cell);
    QFETCH(bool, ok);
    QFETCH(qint64, amount);
    // The start value of -1 shows whether the parser wrote a result; on failure the result is not
    // compared.
    qint64 parsed = -1;
    QCOMPARE(AllowanceForm::parseAmount(cell, &parsed), ok);
    if (ok)
        QCOMPARE(parsed, amount);
}

// Runs of skipped rows, and no endless message for a sheet of many.
void TestZorUpdate::skippedRowsText_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QList<int>{} << QString();
    // Consecutive rows are joined into a run: 4, 5 and 6 are shown as "4~6행".
    QTest::newRow("runs") << QList<int>{2, 4, 5, 6, 9} << "빈 행은 건너뛰었습니다: 2행, 4~6행, 9행";
    QList<int> many;
    QStringList shown;
    // Makes 25 single rows, 2, 4 and on up to 50; only the first 20 of them, 2 to 40, are named.
    for (int r = 2; r < 2 + 2 * 25; r += 2) {
        many << r;
        if (shown.size() < 20)
            shown << QString("%1행").arg(r);
    }
    many << 51 << 52; // joins the last run
    // The rows not named are 42, 44, 46, 48, 50, 51 and 52, so the count is 7 rows, not the 6
    // entries left (50 to 52 is one run).
    QTest::newRow("a screenful") << many
                                 << "빈 행은 건너뛰었습니다: " + shown.join(", ") + ", 외 7행";
}

void TestZorUpdate::skippedRowsText()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, text);
    AllowanceSheet sheet;
    sheet.skippedRows = rows;
    QCOMPARE(sheet.skippedText(), text);
}

// ------------------------------------------------------------------ listing

void TestZorUpdate::monthListing_data()
{
    // An empty closeYn adds no payclose row, so the month counts as open.
    QTest::addColumn<QString>("closeYn"); // empty: no payclose row
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("infos");
    QTest::newRow("no closing row") << "" << 4 << QStringList();
    QTest::newRow("open") << "N" << 4 << QStringList();
    QTest::newRow("closed") << "Y" << 0 << QStringList{"마감된 자료입니다."};
}

void TestZorUpdate::monthListing()
{
    QFETCH(QString, closeYn);
    QFETCH(int, rows);
    QFETCH(QStringList, infos);
    if (!closeYn.isEmpty())
        QVERIFY(m_pay->closing("2026", "03", "Z001", closeYn));
    // A closed neighbour month does not matter.
    QVERIFY(m_pay->closing("2026", "04", "Z001", "Y"));
    list();
    QCOMPARE(m_ui->infos, infos);
    QCOMPARE(child<DataGrid>("DBGrid1")->rowCount(), rows);
    // The label is "n   건" with three spaces when there are rows and "0  건" with two when there
    // are none.
    QCOMPARE(child<QLabel>("t_cnt")->text(), rows ? QString("%1   건").arg(rows) : "0  건");
}

void TestZorUpdate::listingShowsDecodedNamesOfTheMonth()
{
    openScreen();
    // The title carries the payroll company's name from the company table.
    QCOMPARE(m_screen->windowTitle(), QString("법정제수당 가감 - [첫째복지관 급여]"));
    QCOMPARE(child<QLineEdit>("edtYear")->text(), QString("2026"));
    // The month starts at the current month; index 0 is January.
    QCOMPARE(child<QComboBox>("cb_month")->currentIndex(), QDate::currentDate().month() - 1);
    QCOMPARE(child<QComboBox>("cb_month")->count(), 12);
    list();
    QVERIFY(m_ui->infos.isEmpty());
    // Ordered by the decoded name; only company Z001's records of March.
    QCOMPARE(gridColumn("suppnm"), (QStringList{"김둘", "박넷", "이하나", "최셋"}));
    QCOMPARE(gridColumn("suppid"), (QStringList{"102", "104", "101", "103"}));
    QCOMPARE(gridColumn("perno"),
             (QStringList{"1985-05-06", "1975-12-31", "1980-01-02", "1990-09-10"}));
    QCOMPARE(gridColumn("smmonth"), (QStringList{"03", "03", "03", "03"}));
    // 102's total is 1,800,000 plus its 100,000 allowance; 104 has no allowance line, so its total
    // is its base alone.
    QCOMPARE(gridColumn("paytotmon"),
             (QStringList{"1,900,000", "1,500,000", "2,300,000", "2,200,000"}));
    // Empty amounts (no allowance line) read as 0. 입력 is the allowance in effect (102's
    // 120,000 kept by the payroll program is not shown).
    QCOMPARE(gridColumn("origmon"), (QStringList{"100,000", "0", "300,000", "0"}));
    QCOMPARE(gridColumn("inputValue"), (QStringList{"100,000", "0", "300,000", "0"}));
}

void TestZorUpdate::monthChangeEmptiesTheView()
{
    list();
    // The file box is filled after listing, to show that the month change clears it.
    m_ui->files << "/tmp/form.xlsx";
    click("BitBtnFile");
    QCOMPARE(child<QLineEdit>("edtFile")->text(), QString("/tmp/form.xlsx"));
    child<QComboBox>("cb_month")->setCurrentIndex(3);
    QVERIFY(child<DataGrid>("DBGrid1")->isEmpty());
    QCOMPARE(child<QLabel>("t_cnt")->text(), QString("0  건"));
    QVERIFY(child<QLineEdit>("edtFile")->text().isEmpty());
    // After the month change the grid is empty, so saving asks for the listing first.
    click("BitBtnSave");
    QCOMPARE(m_ui->lastInfo(), QString("조회버튼을 클릭하세요."));
}

void TestZorUpdate::fileChoiceAndRememberedPath()
{
    // The remembered path is read from the ini file when the screen opens, and a month change
    // clears the box.
    IniWrite("ZOR_UPDATE", "file", "/data/지난달.xlsx");
    openScreen();
    QCOMPARE(child<QLineEdit>("edtFile")->text(), QString("/data/지난달.xlsx"));
    QComboBox* combo = child<QComboBox>("cb_month");
    combo->setCurrentIndex((combo->currentIndex() + 1) % 12);
    QVERIFY(child<QLineEdit>("edtFile")->text().isEmpty());
    click("BitBtnFile"); // nothing listed yet
    QCOMPARE(m_ui->infos, QStringList{"조회버튼을 클릭하세요."});
    list();
    m_ui->files << ""; // the dialog cancelled keeps the box
    click("BitBtnFile");
    QVERIFY(child<QLineEdit>("edtFile")->text().isEmpty());
    m_ui->files << "/data/삼월.xls";
    click("BitBtnFile");
    // Closing writes the last path chosen to the ini file, not the one read at opening.
    click("BitBtnClose");
    QCOMPARE(IniRead("ZOR_UPDATE", "file"), QString("/data/삼월.xls"));
}

// ------------------------------------------------------------------ the form

void TestZorUpdate::exportWritesTheForm()
{
    list();
    // Answered No, the export writes and opens nothing.
    m_ui->answers << false;
    click("BitBtnExcel");
    QCOMPARE(m_ui->questions, QStringList{"엑셀로 자료를 보내시겠습니까?"});
    QVERIFY(m_ui->opened.isEmpty()); // answered No: nothing written
    m_ui->answers << true;
    click("BitBtnExcel");
    QCOMPARE(m_ui->opened.size(), 1);
    const QString path = m_ui->opened.first();
    QVERIFY(path.startsWith(m_dir->path() + "/export/"));
    QVERIFY(!m_ui->gaugeCalls.isEmpty());
    // The progress window is reported by gauge calls, and the closing call passes 0.
    QCOMPARE(m_ui->gaugeCalls.last(), 0); // the progress window was closed

    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    QCOMPARE(wb.sheetCount(), 1);
    const WorkbookSheet& s = wb.firstSheet();
    QCOMPARE(s.name(), QString("법정제수당"));
    QStringList titles;
    for (int c = 1; c <= s.columnCount(); ++c)
        titles << s.text(1, c);
    // Nine columns, of which the import needs only 번호, 수당기본 and 입력.
    QCOMPARE(titles, (QStringList{"년도", "월", "번호", "이름", "생년월일", "급여총액", "수당기본",
                                  "수당가감", "입력"}));
    QCOMPARE(s.rowCount(), 5);
    QStringList numbers;
    for (int r = 2; r <= 5; ++r)
        numbers << s.text(r, 3);
    QCOMPARE(numbers, (QStringList{"102", "104", "101", "103"})); // in grid order
    QCOMPARE(s.text(2, 4), QString("김둘"));
    QCOMPARE(s.text(3, 2), QString("03")); // month kept as text, leading zero and all
    QCOMPARE(s.cell(2, 6).type, WorkbookCell::Type::Number);
    QCOMPARE(s.cell(2, 6).number, 1900000.0);
    QCOMPARE(s.cell(2, 9).number, 100000.0);
    QCOMPARE(s.cell(4, 9).number, 300000.0);                // 입력: the allowance in effect
    QCOMPARE(s.cell(3, 7).type, WorkbookCell::Type::Empty); // no allowance line
    QCOMPARE(s.cell(3, 9).type, WorkbookCell::Type::Empty);
    // Titles bold, amounts as numbers shown with separators.
    const QString dump = dumpXlsx(path);
    QVERIFY2(dump.contains("A1 s \"년도\" font=b11\n"), qPrintable(dump));
    QVERIFY2(dump.contains("I1 s \"입력\" font=b11\n"), qPrintable(dump));
    QVERIFY2(dump.contains("C2 s \"102\"\n"), qPrintable(dump));
    QVERIFY2(dump.contains("F2 n 1900000 fmt=#,##0\n"), qPrintable(dump));
    // Widths fitted: the birth dates are wider than their title.
    QVERIFY2(dump.contains("col 5-5 width 12.71\n"), qPrintable(dump));
}

void TestZorUpdate::exportedFormComesBackWithNewTotals()
{
    // The user's round trip: export, change two 입력 cells, load the workbook back.
    list();
    // One title row and four employees.
    QList<Row> rows = exportForm();
    QCOMPARE(rows.size(), 5);
    for (Row& row : rows) {
        // 입력 of 101 and 103; the others keep what the form said (102: 100,000; 104: empty).
        if (row.at(2).text == "101")
            row[8] = number(450000);
        if (row.at(2).text == "103")
            row[8] = text("120,000");
    }
    importFile(writeSheet("changed.xlsx", rows));
    // 104 has no allowance line: not counted, and named.
    QCOMPARE(m_ui->lastInfo(),
             QString("저장완료\n3명의 급여총액과 실지급액을 다시 계산했습니다.\n\n"
                     "법정제수당 항목이 없어 바꾸지 않은 직원: 박넷(번호 104)"));
    // 101: 2,000,000 + 450,000 = 2,450,000; 103: 2,200,000 + 120,000 = 2,320,000.
    QCOMPARE(gridColumn("paytotmon"),
             (QStringList{"1,900,000", "1,500,000", "2,450,000", "2,320,000"}));
    QCOMPARE(gridColumn("paymon"), (QStringList{"100,000", "0", "450,000", "120,000"}));
    QCOMPARE(child<QLabel>("t_cnt")->text(), QString("4   건"));
}

// ------------------------------------------------------------------ importing

void TestZorUpdate::importRecomputesGrossAndNet()
{
    list();
    // April of 101 and Z002's 101 are taken before the import, to show afterwards that they were
    // untouched.
    const QString before101Other = record(101, "paytotmon", "04") + "/" +
                                   record(101, "paytotmon", "03", "Z002") + "/" +
                                   paymon(101, "03", "Z002");
    importFile(
        writeSheet("three.xlsx", {formTitles(),
                                  {number(101), text("이하나"), number(300000), number(500000)},
                                  {number(102), text("김둘"), number(100000), text("250,000")},
                                  {number(103), text("최셋"), number(0), number(40000)}}));
    QCOMPARE(m_ui->questions, QStringList{"저장하시겠습니까?"});
    QCOMPARE(m_ui->lastInfo(), QString("저장완료\n3명의 급여총액과 실지급액을 다시 계산했습니다."));
    // 2,000,000 + 500,000 = 2,500,000 gross; minus 300,000 deductions.
    QCOMPARE(paymon(101), QString("500000"));
    QCOMPARE(record(101, "paytotmon"), QString("2500000"));
    QCOMPARE(record(101, "homemon"), QString("2200000"));
    // 102: 1,800,000 + 250,000 = 2,050,000 gross, minus 150,000 = 1,900,000. 103: 2,200,000 +
    // 40,000 = 2,240,000, minus 200,000 = 2,040,000.
    QCOMPARE(record(102, "paytotmon"), QString("2050000"));
    QCOMPARE(record(102, "homemon"), QString("1900000"));
    QCOMPARE(record(103, "paytotmon"), QString("2240000"));
    QCOMPARE(record(103, "homemon"), QString("2040000"));
    // Not in the sheet: untouched. Base amounts stay as they were.
    QCOMPARE(record(104, "paytotmon"), QString("1500000"));
    // Only paymon is written: origmon keeps the amount given when the record was made.
    QCOMPARE(m_pay->scalar("select origmon from paymentslv where acccd = '05' and suppid = 101 "
                           "and smmonth = '03' and compno = 'Z001'"),
             QString("300000"));
    QCOMPARE(record(101, "paytotmon", "04") + "/" + record(101, "paytotmon", "03", "Z002") + "/" +
                 paymon(101, "03", "Z002"),
             before101Other);
    // The grid was read again: it shows what was stored.
    QCOMPARE(gridColumn("paytotmon"),
             (QStringList{"2,050,000", "1,500,000", "2,500,000", "2,240,000"}));
    QCOMPARE(gridColumn("paymon"), (QStringList{"250,000", "0", "500,000", "40,000"}));
    // Progress starts at 0, reaches 3 for the three employees, and is closed with 0.
    QCOMPARE(m_ui->gaugeCalls.first(), 0);
    QCOMPARE(m_ui->gaugeCalls.last(), 0);
    QVERIFY(m_ui->gaugeCalls.contains(3));
}

void TestZorUpdate::emptyInputCellMeansZero()
{
    list();
    // 101's 입력 is an empty text cell; 102's row has no 입력 cell at all. Both read as zero.
    importFile(writeSheet("empty.xlsx", {formTitles(),
                                         {number(101), text("이하나"), number(300000), text("")},
                                         {number(102), text("김둘"), number(100000)}}));
    QCOMPARE(m_ui->lastInfo(), QString("저장완료\n2명의 급여총액과 실지급액을 다시 계산했습니다."));
    QCOMPARE(paymon(101), QString("0"));
    QCOMPARE(record(101, "paytotmon"), QString("2000000"));
    // 101: gross 2,000,000, minus 300,000 = 1,700,000; 102: 1,800,000 minus 150,000 = 1,650,000.
    QCOMPARE(record(101, "homemon"), QString("1700000"));
    QCOMPARE(paymon(102), QString("0"));
    QCOMPARE(record(102, "homemon"), QString("1650000"));
}

void TestZorUpdate::rowsInAnotherOrderMatchByNumber()
{
    // Sorted by number descending, fewer rows than listed.
    list();
    importFile(
        writeSheet("sorted.xlsx", {formTitles(),
                                   {number(103), text("최셋"), number(0), number(30000)},
                                   {number(102), text("김둘"), number(100000), number(999999)},
                                   {number(101), text("이하나"), number(300000), number(10000)}}));
    QCOMPARE(m_ui->lastInfo(), QString("저장완료\n3명의 급여총액과 실지급액을 다시 계산했습니다."));
    QCOMPARE(paymon(101), QString("10000"));
    QCOMPARE(paymon(103), QString("30000"));
    QCOMPARE(paymon(102), QString("999999"));
    // 1,800,000 + 999,999 = 2,799,999 gross, minus 150,000 = 2,649,999.
    QCOMPARE(record(102, "homemon"), QString("2649999"));
}

// A cleared row ends nothing: every row to the last filled one is read, and the rows skipped
// are named. Before, the rows below the first empty one were dropped without a word.
void TestZorUpdate::blankRowsAreSkippedAndNamed_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("amounts"); // paymon of 101/102/103 afterwards
    const Row r101{number(101), text("이하나"), number(300000), number(10000)};
    const Row r102{number(102), text("김둘"), number(100000), number(112000)};
    const Row r103{number(103), text("최셋"), number(0), number(30000)};
    // Sheet rows count from the title row as 1: r101 is row 2, r103 row 3, the empty row 4, and
    // r102 row 5.
    QTest::newRow("row 4 cleared") << QList<Row>{formTitles(), r101, r103, {}, r102}
                                   << "3명의 급여총액과 실지급액을 다시 계산했습니다.\n\n"
                                      "빈 행은 건너뛰었습니다: 4행"
                                   << "10000/112000/30000";
    // A row of blanks is empty too, also below the last employee.
    QTest::newRow("runs of cleared rows, blanks at the end")
        << QList<Row>{formTitles(), {}, r102, {text("  ")}, {}, r101, {}, {text(" ")}}
        << "2명의 급여총액과 실지급액을 다시 계산했습니다.\n\n"
           "빈 행은 건너뛰었습니다: 2행, 4~5행, 7~8행"
        << "10000/112000/0";
}

void TestZorUpdate::blankRowsAreSkippedAndNamed()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QString, note);
    QFETCH(QString, amounts);
    list();
    importFile(writeSheet("blank-rows.xlsx", rows));
    QCOMPARE(m_ui->lastInfo(), "저장완료\n" + note);
    QCOMPARE(paymon(101) + "/" + paymon(102) + "/" + paymon(103), amounts);
    // 1,800,000 + 112,000 in both cases.
    QCOMPARE(record(102, "paytotmon"), QString("1912000"));
}

// Only employees whose allowance line was written are counted; one without a line is named
// and keeps its record as it was. An amount already stored is still a line written (the
// server counts it as changing nothing).
void TestZorUpdate::onlyWrittenEmployeesAreCounted()
{
    list();
    // 105: a pay record without a line, and without a name in the payroll database either.
    QVERIFY(m_pay->payRecord("2026", "03", 105, "Z001", 1000000, -1, 0));
    list();
    const QString before104 = record(104, "paytotmon") + "/" + record(104, "homemon");
    // 101 gets the amount it already had, and it still counts as written.
    importFile(
        writeSheet("lines.xlsx", {formTitles(),
                                  {number(104), text("박넷"), text(""), number(70000)},
                                  {number(101), text("이하나"), number(300000), number(300000)},
                                  {number(105), text(""), text(""), text("")},
                                  {number(103), text("최셋"), number(0), number(30000)}}));
    QCOMPARE(m_ui->lastInfo(),
             QString("저장완료\n2명의 급여총액과 실지급액을 다시 계산했습니다.\n\n"
                     "법정제수당 항목이 없어 바꾸지 않은 직원: 박넷(번호 104), 번호 105"));
    QCOMPARE(paymon(104), QString()); // no line was made
    QCOMPARE(record(104, "paytotmon") + "/" + record(104, "homemon"), before104);
    QCOMPARE(paymon(101), QString("300000"));
    QCOMPARE(paymon(103), QString("30000"));
    // 2,200,000 + 30,000.
    QCOMPARE(record(103, "paytotmon"), QString("2230000"));
}

// The form's 입력 is the allowance in effect: after an import a fresh form shows the new
// amounts, and loading it back unchanged changes nothing. Before, 입력 came from the payroll
// program's own input value, which the import does not write, so the unchanged form put the
// old amounts back. That value stays the payroll program's: never written.
void TestZorUpdate::formAfterImportLoadsBackUnchanged()
{
    list();
    // tmpvalue is read before any import, to show that neither import writes it.
    const QString kept = keptInputs();
    importFile(writeSheet("first.xlsx", {formTitles(),
                                         {number(101), text(""), number(0), number(450000)},
                                         {number(102), text(""), number(0), number(80000)}}));
    QVERIFY(m_ui->lastInfo().startsWith("저장완료\n2명"));
    const QString adjusted = snapshot();

    const QList<Row> form = exportForm();
    QCOMPARE(form.size(), 5);
    QStringList inputs; // 번호=입력 in grid order
    for (const Row& row : form.mid(1))
        inputs << row.at(2).text + "=" + row.at(8).text;
    // 104 has no allowance line, so its 입력 is empty; 103 shows its stored 0.
    QCOMPARE(inputs, (QStringList{"102=80000", "104=", "101=450000", "103=0"}));

    importFile(writeSheet("unchanged.xlsx", form));
    // Three written (102, 101, 103), with 104 named as having no line.
    QVERIFY(m_ui->lastInfo().startsWith("저장완료\n3명"));
    QCOMPARE(snapshot(), adjusted);
    QCOMPARE(keptInputs(), kept);
    QCOMPARE(gridColumn("inputValue"), (QStringList{"80,000", "0", "450,000", "0"}));
}

void TestZorUpdate::faultySheetsWriteNothing_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QStringList>("lines");
    const Row r101{number(101), text("이하나"), number(300000), number(500000)};
    const Row r102{number(102), text("김둘"), number(100000), number(1000)};
    // Any row with a fault stops the whole import; the rows around it, fine as they are, write
    // nothing either.
    QTest::newRow("other order with an unknown number")
        << QList<Row>{formTitles(), r102, {number(999), text("모름"), number(0), number(5)}, r101}
        << QStringList{"3행: 번호 999은(는) 조회한 자료에 없습니다."};
    QTest::newRow("a number not listed")
        << QList<Row>{formTitles(), r101, {number(105), text(""), number(0), number(5)}}
        << QStringList{"3행: 번호 105은(는) 조회한 자료에 없습니다."};
    QTest::newRow("not a number")
        << QList<Row>{formTitles(), r101, {number(102), text("김둘"), number(0), text("십만원")}}
        << QStringList{"3행: 입력 \"십만원\"은(는) 숫자가 아닙니다."};
    QTest::newRow("number twice") << QList<Row>{formTitles(),
                                                r101,
                                                r102,
                                                {text("101"), text(""), number(0), number(7)}}
                                  << QStringList{"4행: 번호 101이(가) 2행에도 있습니다."};
    // Each row's faults are reported in sheet order; within row 4 the 입력 fault comes before the 번호
    // one.
    QTest::newRow("several faults, each by its row")
        << QList<Row>{formTitles(),
                      {text(""), text("이름만"), number(0), number(1)},
                      r101,
                      {text("abc"), text(""), number(0), text("x")},
                      r101}
        << QStringList{"2행: 번호가 비어 있습니다.", "4행: 입력 \"x\"은(는) 숫자가 아닙니다.",
                       "4행: 번호 abc은(는) 조회한 자료에 없습니다.",
                       "5행: 번호 101이(가) 3행에도 있습니다."};
}

void TestZorUpdate::faultySheetsWriteNothing()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QStringList, lines);
    list();
    const QString before = snapshot();
    importFile(writeSheet("faulty.xlsx", rows));
    // All fault lines are listed under one heading.
    QCOMPARE(m_ui->lastInfo(),
             "엑셀 자료를 확인하세요. 아무것도 저장하지 않았습니다.\n\n" + lines.join('\n'));
    QCOMPARE(snapshot(), before);
}

// A sheet with more rows than any organisation has employees is refused while it is read,
// with the bounds named; before, every cell of every sheet was kept (gigabytes for a million
// rows) with the screen frozen.
void TestZorUpdate::oversizedSheetIsRefused()
{
    // kMaxRows data rows below the title give more rows than kMaxRows; they all carry 번호 101,
    // which shows the size refusal comes before any duplicate check.
    QList<Row> rows{formTitles()};
    for (int r = 0; r < AllowanceForm::kMaxRows; ++r)
        rows << Row{number(101), text("홍길동"), number(0), number(r)};
    list();
    const QString before = snapshot();
    const QString path = writeSheet("oversized.xlsx", rows);
    // Only the progress calls of the import are kept.
    m_ui->gaugeCalls.clear();
    importFile(path);
    QCOMPARE(m_ui->lastInfo(), "Error: 시트가 읽을 수 있는 크기를 넘습니다: " + path +
                                   " (10,000행, 셀 300,000개까지 읽습니다)");
    QCOMPARE(snapshot(), before);
    // The progress window was shown while reading, and closed.
    QVERIFY(m_ui->gaugeCalls.size() >= 2);
    QCOMPARE(m_ui->gaugeCalls.last(), 0);
}

void TestZorUpdate::missingTitleWord_data()
{
    QTest::addColumn<QString>("missing");
    // 이름 is not among them: rows with empty names import elsewhere, so that column is not
    // required.
    QTest::newRow("번호") << "번호";
    QTest::newRow("수당기본") << "수당기본";
    QTest::newRow("입력") << "입력";
}

void TestZorUpdate::missingTitleWord()
{
    QFETCH(QString, missing);
    Row titles = formTitles();
    for (PlainCell& c : titles)
        if (c.text == missing)
            c.text = "비고";
    list();
    const QString before = snapshot();
    importFile(writeSheet("titles.xlsx", {titles, {number(101), text(""), number(0), number(9)}}));
    QCOMPARE(m_ui->lastInfo(), QString("엑셀형식을 확인하세요"));
    QCOMPARE(snapshot(), before);
}

void TestZorUpdate::titleSearchByContainment()
{
    // "사원번호" left of "번호" is taken as the 번호 column.
    list();
    // The 번호 column's 1 and 2 in the second column are ignored, because the leftmost title
    // containing 번호 is taken.
    importFile(writeSheet("contains.xlsx",
                          {{text("사원번호"), text("번호"), text("수당 기본"), text("금액 입력")},
                           {number(103), number(1), number(0), number(33000)},
                           {number(104), number(2), number(0), number(44000)}}));
    QCOMPARE(m_ui->lastInfo(), QString("엑셀형식을 확인하세요")); // "수당 기본" is not "수당기본"
    importFile(writeSheet("contains2.xlsx",
                          {{text("사원번호"), text("번호"), text("수당기본"), text("금액 입력")},
                           {number(103), number(1), number(0), number(33000)},
                           {number(102), number(2), number(0), number(44000)}}));
    QCOMPARE(m_ui->lastInfo(), QString("저장완료\n2명의 급여총액과 실지급액을 다시 계산했습니다."));
    QCOMPARE(paymon(103), QString("33000"));
    QCOMPARE(paymon(102), QString("44000"));
    // 101 is not in the sheet and keeps its 300,000.
    QCOMPARE(paymon(101), QString("300000"));
}

void TestZorUpdate::oldXlsWorkbook()
{
    // Saved as Excel 97-2003: 번호 17 with 120000 and 18 with an empty 입력, a second sheet.
    QVERIFY(m_pay->employee(17, "Z001", "홍길동", "1981-02-03"));
    QVERIFY(m_pay->employee(18, "Z001", "성춘향", "1983-04-05"));
    QVERIFY(m_pay->payRecord("2026", "03", 17, "Z001", 1000000, 150000, 100000));
    QVERIFY(m_pay->payRecord("2026", "03", 18, "Z001", 1000000, 50000, 100000));
    list();
    const QString xls = m_dir->filePath("allowance.xls");
    QVERIFY(QFile::copy(QStringLiteral(NURISEM_EXPORT_TEST_DATA "/allowance.xls"), xls));
    importFile(xls);
    QCOMPARE(m_ui->lastInfo(), QString("저장완료\n2명의 급여총액과 실지급액을 다시 계산했습니다."));
    QCOMPARE(paymon(17), QString("120000"));
    // 1,000,000 + 120,000; net 1,120,000 - 100,000 = 1,020,000. 18: an empty 입력 gives gross
    // 1,000,000 and net 900,000.
    QCOMPARE(record(17, "paytotmon"), QString("1120000"));
    QCOMPARE(record(17, "homemon"), QString("1020000"));
    QCOMPARE(paymon(18), QString("0"));
    QCOMPARE(record(18, "homemon"), QString("900000"));
}

void TestZorUpdate::lostConnectionWritesNothing()
{
    list();
    const QString before = snapshot();
    const Row r101{number(101), text(""), number(0), number(111)};
    const Row r102{number(102), text(""), number(0), number(222)};
    const Row r103{number(103), text(""), number(0), number(333)};
    const QString path = writeSheet("lost.xlsx", {formTitles(), r101, r102, r103});
    // The connection ends after the second employee has been written.
    bool killed = false;
    // Kills once, at the second progress step of a write (max > 0). The flag keeps later calls
    // from killing again.
    uiHooks().gauge = [&](int pos, int max, const QString&) {
        if (pos == 2 && max > 0 && !killed)
            killed = m_pay->killWritingSession();
    };
    importFile(path);
    QVERIFY(killed);
    // Everything was rolled back, and the grid keeps its listing.
    QCOMPARE(m_ui->lastInfo(),
             QString("급여 데이터베이스에 연결할 수 없습니다.\n아무것도 저장하지 않았습니다."));
    QVERIFY(m_ui->errors.isEmpty());
    QCOMPARE(snapshot(), before);
    QCOMPARE(child<DataGrid>("DBGrid1")->rowCount(), 4);

    // The next import reconnects and stores everything.
    uiHooks().gauge = [](int, int, const QString&) {};
    m_ui->answers << true;
    // The file box still holds the path, so pressing save alone imports the same sheet again.
    click("BitBtnSave");
    QCOMPARE(m_ui->lastInfo(), QString("저장완료\n3명의 급여총액과 실지급액을 다시 계산했습니다."));
    QCOMPARE(paymon(101) + "/" + paymon(102) + "/" + paymon(103), QString("111/222/333"));
}

void TestZorUpdate::monthClosedBeforeImport()
{
    list();
    const QString before = snapshot();
    // The closing is written after the listing, so the import must check it again itself.
    QVERIFY(m_pay->closing("2026", "03", "Z001", "Y")); // closed at another workstation
    importFile(
        writeSheet("late.xlsx", {formTitles(), {number(101), text(""), number(0), number(1)}}));
    QCOMPARE(m_ui->lastInfo(), QString("마감된 자료입니다."));
    QCOMPARE(snapshot(), before);
    // A closed month also empties the grid, as the listing does.
    QVERIFY(child<DataGrid>("DBGrid1")->isEmpty());
    QCOMPARE(child<QLabel>("t_cnt")->text(), QString("0  건"));
}

void TestZorUpdate::importBeforeListingOrWithoutFile()
{
    openScreen();
    click("BitBtnSave");
    QCOMPARE(m_ui->infos, QStringList{"조회버튼을 클릭하세요."});
    list();
    // A path that does not exist is refused as if no file had been chosen.
    m_ui->files << m_dir->filePath("no-such.xlsx");
    click("BitBtnFile");
    click("BitBtnSave");
    QCOMPARE(m_ui->lastInfo(), QString("파일을 선택하세요"));
    const QString before = snapshot();
    // Answering No writes nothing.
    const QString path =
        writeSheet("no.xlsx", {formTitles(), {number(101), text(""), number(0), number(5)}});
    m_ui->files << path;
    click("BitBtnFile");
    m_ui->answers << false;
    click("BitBtnSave");
    QCOMPARE(m_ui->questions.last(), QString("저장하시겠습니까?"));
    QCOMPARE(snapshot(), before);
    // A file that is no workbook.
    const QString notes = m_dir->filePath("notes.xlsx");
    QFile f(notes);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("번호,입력\n101,5\n");
    f.close();
    importFile(notes);
    QVERIFY2(m_ui->lastInfo().startsWith("Error: "), qPrintable(m_ui->lastInfo()));
    QCOMPARE(snapshot(), before);
}

void TestZorUpdate::viewOnlyAccountCannotSave()
{
    // With admin code 30 the screen lists and exports but disables saving.
    m_mod->login.gAdmin_cd = "30";
    list();
    QCOMPARE(child<DataGrid>("DBGrid1")->rowCount(), 4);
    QVERIFY(!child<QPushButton>("BitBtnSave")->isEnabled());
    QVERIFY(child<QPushButton>("BitBtnExcel")->isEnabled());
    QCOMPARE(child<QStatusBar>("StatusBar1")->currentMessage(), QString("조회전용"));
    const QString before = snapshot();
    // The import function refuses on its own too, not only through the disabled button.
    const AllowanceImportResult r =
        ImportAllowances(dm(), PayMonth{"2026", "03", "Z001"}, {AllowanceInput{2, 101, 5}});
    QVERIFY(!r.ok);
    QCOMPARE(r.error, TFDM::viewOnlyMessage());
    QCOMPARE(snapshot(), before);
}

void TestZorUpdate::unreachablePayrollDatabase()
{
    PayrollSettings nowhere = m_pay->settings();
    nowhere.port = 1; // nothing listens there
    dm().setPayrollSettings(nowhere);
    openScreen();
    // Opening reports the failure once, and the title has no company name because it could not be
    // read.
    QCOMPARE(m_ui->infos, QStringList{"급여 데이터베이스에 연결할 수 없습니다."});
    QCOMPARE(m_screen->windowTitle(), QString("법정제수당 가감"));
    click("BitBtnSearch");
    QCOMPARE(m_ui->infos.size(), 2);
    QCOMPARE(m_ui->infos.last(), m_ui->infos.first());
    QVERIFY(child<DataGrid>("DBGrid1")->isEmpty());
    // Reachable again: listing works without reopening the screen.
    dm().setPayrollSettings(m_pay->settings());
    list();
    // No new message once the database is reachable again.
    QCOMPARE(m_ui->infos.size(), 2);
    QCOMPARE(child<DataGrid>("DBGrid1")->rowCount(), 4);
}

// The server goes away after the screen opened and listed: 조회 and 저장 say the same one
// message as an unreachable server at opening, and nothing else (before, 조회 showed the
// driver's "Server has gone away" in the program's error box). Back again, 조회 lists.
void TestZorUpdate::serverGoneAfterOpening()
{
    // The program uses its own account, so the fixture can lock it out while keeping its own
    // session.
    dm().setPayrollSettings(m_pay->programAccount());
    TFAcc_main window(&dm()); // its error box shows what the data module reports
    window.autoStart = false;
    window.show();
    window.action("N6_1")->trigger();
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
    QWidget* screen = window.mdiArea()->subWindowList().first()->widget();
    auto press = [screen](const char* name) {
        QTest::mouseClick(screen->findChild<QPushButton*>(name), Qt::LeftButton);
    };
    auto* grid = screen->findChild<DataGrid*>("DBGrid1");
    // Index 2 is March.
    screen->findChild<QComboBox*>("cb_month")->setCurrentIndex(2);
    press("BitBtnSearch");
    QCOMPARE(grid->rowCount(), 4);
    m_ui->files << writeSheet("away.xlsx",
                              {formTitles(), {number(101), text(""), number(0), number(9)}});
    press("BitBtnFile");
    const QString before = snapshot();
    const QString message = "급여 데이터베이스에 연결할 수 없습니다.";

    QVERIFY(m_pay->serverGone());
    press("BitBtnSearch");
    // Only the one message, with no error box, and the grid is emptied.
    QCOMPARE(m_ui->infos, QStringList{message});
    QVERIFY2(m_ui->errors.isEmpty(), qPrintable(m_ui->errors.join('\n')));
    QVERIFY(grid->isEmpty());
    press("BitBtnSearch");
    QCOMPARE(m_ui->infos, (QStringList{message, message}));

    // serverBack alone lets a new listing work; the program connects anew.
    QVERIFY(m_pay->serverBack());
    press("BitBtnSearch");
    QCOMPARE(grid->rowCount(), 4);
    QVERIFY(m_pay->serverGone());
    m_ui->answers << true;
    press("BitBtnSave");
    QCOMPARE(m_ui->infos.last(), message + "\n아무것도 저장하지 않았습니다.");
    // Two messages from the searches while the server was gone, and this one.
    QCOMPARE(m_ui->infos.size(), 3);
    QVERIFY2(m_ui->errors.isEmpty(), qPrintable(m_ui->errors.join('\n')));
    QCOMPARE(snapshot(), before);

    QVERIFY(m_pay->serverBack());
    m_ui->answers << true;
    // The file chosen before is still in the box; one employee is written.
    press("BitBtnSave");
    QCOMPARE(m_ui->infos.last(),
             QString("저장완료\n1명의 급여총액과 실지급액을 다시 계산했습니다."));
    QCOMPARE(paymon(101), QString("9"));
}

void TestZorUpdate::menuItemOpensTheScreen()
{
    TFAcc_main window(&dm());
    window.autoStart = false;
    window.show();
    QAction* item = window.action("N6_1");
    QVERIFY(item->isEnabled());
    QCOMPARE(item->text(), QString("6.1 법정제수당 가감"));
    item->trigger();
    const QList<QMdiSubWindow*> subs = window.mdiArea()->subWindowList();
    QCOMPARE(subs.size(), 1);
    // The menu must open the allowance screen itself, not some other window.
    auto* screen = qobject_cast<TFZor_update01*>(subs.first()->widget());
    QVERIFY(screen);
    QCOMPARE(subs.first()->windowTitle(), QString("법정제수당 가감 - [첫째복지관 급여]"));
    QVERIFY(m_ui->infos.isEmpty());
    // Closing from its own button closes the sub-window and remembers the path.
    screen->findChild<QComboBox*>("cb_month")->setCurrentIndex(2);
    QTest::mouseClick(screen->findChild<QPushButton*>("BitBtnSearch"), Qt::LeftButton);
    m_ui->files << "/data/form.xlsx";
    QTest::mouseClick(screen->findChild<QPushButton*>("BitBtnFile"), Qt::LeftButton);
    QTest::mouseClick(screen->findChild<QPushButton*>("BitBtnClose"), Qt::LeftButton);
    // Runs deferred deletions, so that a sub-window deleted later by its close is gone before the
    // list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.mdiArea()->subWindowList().isEmpty());
    QCOMPARE(IniRead("ZOR_UPDATE", "file"), QString("/data/form.xlsx"));
}

QTEST_MAIN(TestZorUpdate)
#include "tst_zorupdate.moc"
