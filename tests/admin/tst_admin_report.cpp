// nurisem-admin report on the fixture year: each report's workbook is the one the screen's
// 엑셀 writes for the same criteria, its CSV holds the same cells, its PDF the pages the
// screen prints; and every wrong organisation, business, period, name or key is refused
// with its exit code and without a file.
#include "AdminRun.h"
#include "LedgerFixture.h"
#include "ScriptedUi.h"
#include "SmallDisk.h"
#include "TestDb.h"
#include "XlsxDump.h"
#include "codes/Pickers.h"
#include "common/DataGrid.h"
#include "entry/Form11.h"
#include "entry/Form21.h"
#include "export/WorkbookReader.h"
#include "ledgers/CashBook.h"
#include "ledgers/GeneralLedger.h"
#include "ledgers/KeyedLedgers.h"
#include "report/GridReport.h"
#include "report/ReportLayout.h"
#include "statements/YearStatements.h"

#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace ledgers;

namespace {

// Selects the screen searched() builds; the income and expense lists share one form and differ
// only in which radio button is clicked.
enum Screen
{
    BudgetList,
    IncomeList,
    ExpenseList,
    CashBook,
    AccountLedger,
    PartnerLedger,
    GeneralLedger,
    Revenue,
    Expenditure,
    Settlement
};

// Cells of rows from through rowCount(), with rows and columns 1-based and cells joined by '|'.
// Rows 1 and 2 hold the title and subtitle (read at the PDF check), so from = 1 takes the whole
// sheet and from = 3 starts at the column titles, as the CSV does.
QStringList sheetRows(const WorkbookSheet& sheet, int from)
{
    QStringList out;
    for (int r = from; r <= sheet.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= sheet.columnCount(); ++c)
            cells << sheet.text(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// RFC 4180 lines back into "a|b|c" rows.
QStringList csvRows(const QString& text)
{
    // A small state machine. Inside quotes a doubled quote becomes one quote and any other
    // character, comma or newline included, is kept; outside quotes a comma ends a field, CR is
    // dropped and LF ends a row. A row is returned only at its LF. Example: a,"b ""c""",d CR LF
    // gives a|b "c"|d.
    QStringList rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            fields << field;
            field.clear();
        } else if (ch == u'\r') {
        } else if (ch == u'\n') {
            fields << field;
            rows << fields.join(u'|');
            fields.clear();
            field.clear();
        } else {
            field += ch;
        }
    }
    return rows;
}

int pdfPages(const QByteArray& pdf)
{
    // Counts page objects. The lookahead rejects /Pages (the page tree) and longer names that
    // begin /Page. Latin-1 turns every byte into one character, so binary streams cannot break the
    // scan. The expression is static, so it is compiled once.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int n = 0;
    auto it = page.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// An unparsable string gives an invalid QDate.
QDate day(const QString& yyyyMMdd)
{
    return QDate::fromString(yyyyMMdd, QStringLiteral("yyyyMMdd"));
}

} // namespace

class TestAdminReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void reportIsTheScreensExport_data();
    void reportIsTheScreensExport();
    void yearIsTheWholeYear();
    void csvCellsStayText();
    void filesKeepTheirBytes_data();
    void filesKeepTheirBytes();
    void refusals_data();
    void refusals();
    void fileRefusals();
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
    void programWritesPdfWithoutDisplay();

private:
    // The screen searched as a user searches it; its grid and its export's file.
    std::unique_ptr<QWidget> searched(Screen which, const QDate& from, const QDate& to,
                                      const QString& pickAnswer);
    // Clicks an export button and returns the one file the scripted UI recorded as opened.
    QString exportOf(QWidget* screen, const char* button);
    AdminRun report(const QStringList& options);

    // m_db and m_mod live for the whole case; m_ui is rebuilt for each test. m_exports takes the
    // screens' exports and m_out the command's files. m_pickAnswer is what every picker hook
    // returns.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
    QTemporaryDir m_exports;
    QTemporaryDir m_out;
    QString m_pickAnswer;
};

void TestAdminReport::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    // One fixture for every test. csvCellsStayText removes the row it adds, so later tests see the
    // same data.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillLedgerFixture(*m_db));
    // Businesses, the 관 and 항 over the revenue item and two budget documents of the year
    // (one of the year before, one of another business).
    bool ok =
        m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, use_yn) "
                   "values ('000001', '10', '운영', 1, 'Y'), ('000001', '20', '재가', 2, 'Y')");
    ok = ok && m_db->exec("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, chld_cd, "
                          "prts_cd, gov_cd, budg_nm, sort_no, use_yn) values "
                          "('000001', '10', '10', '2', 'RK', '00000', '1', '보조금', 1, 'Y'), "
                          "('000001', '10', '10', '3', 'RH', 'RK', '11', '국고보조금', 1, 'Y')");
    ok = ok && m_db->exec("update t_budg_code set prts_cd = 'RH' where chld_cd = 'R01'");
    // Each entry is business, number, date, item. Two documents belong to business 10 in 2025; the
    // 2024 one and the business-20 one must stay out of 2025 business-10 reports.
    const char* docs[][4] = {{"10", "202501020001", "20250102", "R01"},
                             {"10", "202502010001", "20250201", "R01"},
                             {"10", "202401020001", "20240102", "R01"},
                             {"20", "202501020001", "20250102", "R01"}};
    for (const auto& d : docs)
        ok = ok && m_db->exec("insert into t_budg_mst(gb_comp_no, busi_cd, chld_cd, acc_no, "
                              "in_date) values ('000001', ?, ?, ?, ?)",
                              {QString::fromLatin1(d[0]), QString::fromLatin1(d[3]),
                               QString::fromLatin1(d[1]), QString::fromLatin1(d[2])});
    // Each entry is business, number, seq, summary, amount. The first summary holds a comma and
    // quotes to exercise CSV quoting. in_mon is the amount less 1000, e.g. 1200000 gives 1199000.
    const char* lines[][5] = {{"10", "202501020001", "01", "경상보조금, \"1차\"", "1200000"},
                              {"10", "202501020001", "02", "사업보조금", "300000"},
                              {"10", "202502010001", "01", "추경 보조금", "50000"},
                              {"10", "202401020001", "01", "전년도", "7"},
                              {"20", "202501020001", "01", "다른 사업", "9"}};
    for (const auto& l : lines)
        ok = ok && m_db->exec("insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, "
                              "summary, pri_mon, in_mon) values ('000001', ?, ?, ?, ?, ?, ?)",
                              {QString::fromLatin1(l[0]), QString::fromLatin1(l[1]),
                               QString::fromLatin1(l[2]), QString::fromUtf8(l[3]),
                               QString::fromLatin1(l[4]).toLongLong(),
                               QString::fromLatin1(l[4]).toLongLong() - 1000});
    // ok is chained through every insert, so the first failure skips the rest and fails here.
    QVERIFY(ok);
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    // NURISEM_EXPORT_DIR is set for the whole case; cleanupTestCase unsets it.
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_exports.path()));
}

void TestAdminReport::init()
{
    // A fresh scripted UI for each test. Both picker hooks ignore their arguments and return
    // m_pickAnswer, so a picker click yields whatever searched() stored.
    m_ui = std::make_unique<ScriptedUi>();
    m_pickAnswer.clear();
    pickerHooks().chldCd = [this](const QString&, const QString&, TFDM*) { return m_pickAnswer; };
    pickerHooks().company = [this](const QString&, TFDM*) { return m_pickAnswer; };
}

void TestAdminReport::cleanup()
{
    // The hooks are reset before the checks, because a failing QVERIFY returns at once. Any dialog
    // the script did not expect, and any error shown, fails the test.
    ResetPickerHooks();
    QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'\n')));
    QVERIFY2(m_ui->errors.isEmpty(), qPrintable(m_ui->errors.join(u'\n')));
    m_ui.reset();
}

void TestAdminReport::cleanupTestCase()
{
    // The module is dropped before the database it was built on.
    qunsetenv("NURISEM_EXPORT_DIR");
    m_mod.reset();
    m_db.reset();
}

std::unique_ptr<QWidget> TestAdminReport::searched(Screen which, const QDate& from, const QDate& to,
                                                   const QString& pickAnswer)
{
    TFDM* dm = &m_mod->dm;
    std::unique_ptr<QWidget> s;
    switch (which) {
    case BudgetList:
        s = std::make_unique<TForm11>(dm);
        break;
    case IncomeList:
    case ExpenseList:
        s = std::make_unique<TForm21>(dm);
        break;
    case CashBook:
        s = std::make_unique<TFBudg_won01>(dm);
        break;
    case AccountLedger:
        s = std::make_unique<TFBudg_won02>(dm);
        break;
    case PartnerLedger:
        s = std::make_unique<TFBudg_won04>(dm);
        break;
    case GeneralLedger:
        s = std::make_unique<TFBudg_won03>(dm);
        break;
    case Revenue:
        s = std::make_unique<TFBudg_tot01>(dm);
        break;
    case Expenditure:
        s = std::make_unique<TFBudg_tot02>(dm);
        break;
    case Settlement:
        s = std::make_unique<TFBudg_tot03>(dm);
        break;
    }
    // Closing must not delete the widget, so the unique_ptr stays its only owner.
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    s->show();
    // A screen that is not exposed only warns; the checks that follow still run.
    if (!QTest::qWaitForWindowExposed(s.get()))
        qWarning("screen not shown");
    if (which == IncomeList || which == ExpenseList)
        QTest::mouseClick(s->findChild<QRadioButton*>(which == IncomeList ? "rb_cd10" : "rb_cd20"),
                          Qt::LeftButton);
    const bool cash = which == CashBook;
    // The three statements take a year from a spin box, set from the year of from. The other
    // screens take two date edits, named dt1/dt2 on the cash book and dtDate1/dtDate2 elsewhere.
    if (which == Revenue || which == Expenditure || which == Settlement) {
        s->findChild<QSpinBox*>("edtYear")->setValue(from.year());
    } else {
        s->findChild<QDateEdit*>(cash ? "dt1" : "dtDate1")->setDate(from);
        s->findChild<QDateEdit*>(cash ? "dt2" : "dtDate2")->setDate(to);
    }
    // An empty answer means no picker is used and the search button is clicked instead.
    if (!pickAnswer.isEmpty()) {
        // The keyed ledgers search as soon as the picker answers.
        m_pickAnswer = pickAnswer;
        QTest::mouseClick(s->findChild<QPushButton*>("SpeedButtonChldCd"), Qt::LeftButton);
    } else {
        QTest::mouseClick(s->findChild<QPushButton*>("BitBtnSearch"), Qt::LeftButton);
    }
    return s;
}

QString TestAdminReport::exportOf(QWidget* screen, const char* button)
{
    // The queued true answers the export's question with yes. An empty path comes back unless
    // exactly one file was opened by the click.
    const int before = int(m_ui->opened.size());
    m_ui->answers << true;
    QTest::mouseClick(screen->findChild<QPushButton*>(button), Qt::LeftButton);
    return m_ui->opened.size() == before + 1 ? m_ui->opened.last() : QString();
}

AdminRun TestAdminReport::report(const QStringList& options)
{
    // Prefixes the command and the fixture's connection text to the options.
    return AdminRun::of(QStringList{"report", m_db->connectionText()} + options);
}

void TestAdminReport::reportIsTheScreensExport_data()
{
    // screen is a Screen value; from and to are yyyyMMdd; key goes to --key; pick is the picker's
    // answer; rows is the grid's expected row count.
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<int>("rows");

    QTest::newRow("budget-list") << int(BudgetList) << "budget-list"
                                 << "20250101"
                                 << "20251231"
                                 << ""
                                 << "" << 3;
    // The class 20 line under an income header is listed with it.
    QTest::newRow("income-list") << int(IncomeList) << "income-list"
                                 << "20250101"
                                 << "20251231"
                                 << ""
                                 << "" << 4;
    QTest::newRow("expense-list") << int(ExpenseList) << "expense-list"
                                  << "20250101"
                                  << "20251231"
                                  << ""
                                  << "" << 5;
    // From March: a carried-forward row first.
    QTest::newRow("cash-book") << int(CashBook) << "cash-book"
                               << "20250301"
                               << "20251231"
                               << ""
                               << "" << 4;
    // Ending before the year's last line: 소계 is the listed lines', 누계 the whole year's.
    QTest::newRow("cash-book to mid-March") << int(CashBook) << "cash-book"
                                            << "20250201"
                                            << "20250312"
                                            << ""
                                            << "" << 4;
    // A period after the organisation's fiscal year (2025): the screen carries 2025's
    // balance, so must the command line (it took the fiscal year from --from).
    QTest::newRow("cash-book after the fiscal year") << int(CashBook) << "cash-book"
                                                     << "20260101"
                                                     << "20261231"
                                                     << ""
                                                     << "" << 2;
    QTest::newRow("account-ledger") << int(AccountLedger) << "account-ledger"
                                    << "20250101"
                                    << "20251231"
                                    << "E02"
                                    << "E02|운영비|220-01|" << 3;
    QTest::newRow("partner-ledger") << int(PartnerLedger) << "partner-ledger"
                                    << "20250101"
                                    << "20251231"
                                    << "000001"
                                    << "000001|가나상사|" << 3;
    // The general ledger lists every line of the year with its sum rows, 12 grid rows in all.
    QTest::newRow("general-ledger") << int(GeneralLedger) << "general-ledger"
                                    << "20250101"
                                    << "20251231"
                                    << ""
                                    << "" << 12;
    // Three lines of the year's budget documents and 합계; nine lines of the year under
    // seven 관계/항계/목계 rows; the items summed with the two sum rows.
    QTest::newRow("revenue") << int(Revenue) << "revenue"
                             << "20250101"
                             << "20251231"
                             << ""
                             << "" << 4;
    QTest::newRow("expenditure") << int(Expenditure) << "expenditure"
                                 << "20250101"
                                 << "20251231"
                                 << ""
                                 << "" << 16;
    QTest::newRow("settlement") << int(Settlement) << "settlement"
                                << "20250101"
                                << "20251231"
                                << ""
                                << "" << 6;
}

void TestAdminReport::reportIsTheScreensExport()
{
    QFETCH(int, screen);
    QFETCH(QString, name);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, key);
    QFETCH(QString, pick);
    QFETCH(int, rows);

    const Screen which = Screen(screen);
    auto s = searched(which, day(from), day(to), pick);
    const DataGrid* grid = s->findChild<DataGrid*>("DBGrid1");
    // The row count is checked on the screen's grid, before anything is exported.
    QCOMPARE(grid->rowCount(), rows);
    const bool list = which == BudgetList || which == IncomeList || which == ExpenseList;
    // The lists export through BitBtnExcel, the ledgers and statements through SpeedButtonExcel.
    const QString screenFile = exportOf(s.get(), list ? "BitBtnExcel" : "SpeedButtonExcel");
    QVERIFY(!screenFile.isEmpty());
    WorkbookReader expected;
    QVERIFY2(expected.open(screenFile), qPrintable(expected.errorString()));

    // Statements get --year from the first four digits of from; the others get from and to as
    // yyyy-MM-dd dates.
    const bool year = which == Revenue || which == Expenditure || which == Settlement;
    QStringList options{"--org", kOrg, "--busi", kBusi, name};
    if (year)
        options << "--year" << from.left(4);
    else
        options << "--from" << day(from).toString("yyyy-MM-dd") << "--to"
                << day(to).toString("yyyy-MM-dd");
    if (!key.isEmpty())
        options << "--key" << key;

    // .xlsx: the very workbook of the screen, title and subtitle included.
    const QString xlsx = m_out.filePath(name + ".xlsx");
    AdminRun run = report(options + QStringList{"--out", xlsx});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The command's standard output names the row count as "N 건".
    QVERIFY2(run.out.contains(QString::number(rows) + " 건"), qPrintable(run.out));
    WorkbookReader got;
    QVERIFY2(got.open(xlsx), qPrintable(got.errorString()));
    // Rows, then the totals the screen shows beside them ([합계], 소계 and 누계).
    QCOMPARE(sheetRows(got.sheet(0), 1), sheetRows(expected.sheet(0), 1));
    QCOMPARE(got.sheet(0).rowCount(), expected.sheet(0).rowCount());
    // Title, subtitle and column titles take rows 1 to 3, so the grid's rows fill at least rows 4
    // to 3 + rows.
    QVERIFY(got.sheet(0).rowCount() >= 3 + rows);
    // The lines under the rows: a list's are the count and [합계] of its bottom panel.
    QStringList trailer;
    // The trailer is column 1 of every row after the grid's rows. With 3 rows it starts at row 7.
    for (int r = 3 + rows + 1; r <= expected.sheet(0).rowCount(); ++r)
        trailer << expected.sheet(0).text(r, 1);
    // A list's trailer is one line: the count label, two spaces, "[합계 " and the m01 label. A total
    // of "0]" would mean nothing was summed.
    if (list) {
        const QString count = s->findChild<QLabel*>("t_cnt")->text().simplified();
        const QString total = s->findChild<QLabel*>("m01")->text();
        QCOMPARE(count, QString::number(rows) + " 건");
        QVERIFY2(total != "0]", qPrintable(total));
        QCOMPARE(trailer, QStringList{count + "  [합계 " + total});
    }

    // .csv: a byte-order mark, then the column titles and the same cells.
    const QString csv = m_out.filePath(name + ".csv");
    run = report(options + QStringList{"--out", csv});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The CSV starts with a UTF-8 byte-order mark and no title or subtitle, so it is compared from
    // row 3 of the sheet.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(csvRows(QString::fromUtf8(bytes.mid(3))), sheetRows(expected.sheet(0), 3));

    // .pdf: as many pages as the screen's printing lays out.
    const QString pdf = m_out.filePath(name + ".pdf");
    run = report(options + QStringList{"--out", pdf});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = pdfFile.readAll();
    QVERIFY(pdfBytes.startsWith("%PDF-"));
    // The expected page count comes from laying out the screen's own grid with the sheet's title
    // and subtitle, today's date and the trailer.
    DataGridRows gridRows(*grid->gridModel());
    const LaidReport printed =
        LayOutReport(GridReportDocument(expected.sheet(0).text(1, 1), expected.sheet(0).text(2, 1),
                                        grid->columns(), gridRows, QDate::currentDate(), trailer));
    QVERIFY(printed.pageCount() > 0);
    QCOMPARE(pdfPages(pdfBytes), printed.pageCount());
}

void TestAdminReport::yearIsTheWholeYear()
{
    const QString byYear = m_out.filePath("year.csv");
    const QString byRange = m_out.filePath("range.csv");
    // The same report for --year 2025 and for the range 2025-01-01 to 2025-12-31 must give
    // identical bytes. More than five lines makes sure the file is not nearly empty.
    AdminRun a = report(
        {"--org", kOrg, "--busi", kBusi, "general-ledger", "--year", "2025", "--out", byYear});
    QVERIFY2(a.code == 0, qPrintable(a.err));
    AdminRun b = report({"--org", kOrg, "--busi", kBusi, "general-ledger", "--from", "2025-01-01",
                         "--to", "2025-12-31", "--out", byRange});
    QVERIFY2(b.code == 0, qPrintable(b.err));
    QFile fa(byYear), fb(byRange);
    QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    const QByteArray ya = fa.readAll();
    QVERIFY(ya.count('\n') > 5);
    QCOMPARE(ya, fb.readAll());
}

void TestAdminReport::csvCellsStayText()
{
    // A summary a spreadsheet would run as a formula stays a text; amounts stay numbers.
    QVERIFY(m_db->exec("insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, summary, "
                       "pri_mon, in_mon) values ('000001', '20', '202501020001', '02', "
                       "'=1+2 재료 반품', 1000, 900)"));
    const QString csv = m_out.filePath("formula.csv");
    const AdminRun run = report({"--org", kOrg, "--busi", "20", "budget-list", "--year", "2025",
                                 "--out", csv});
    QVERIFY(m_db->exec("delete from t_budg_dtl where busi_cd = '20' and seq_no = '02'"));
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // mid(3) drops the byte-order mark.
    const QStringList rows = csvRows(QString::fromUtf8(file.readAll().mid(3)));
    const QStringList formula = rows.filter("재료 반품");
    QCOMPARE(formula.size(), 1);
    // The summary cell carries a leading apostrophe, while the amount 1000 appears bare as a
    // number.
    QVERIFY2(formula.first().contains("|'=1+2 재료 반품|"), qPrintable(formula.first()));
    QVERIFY2(formula.first().contains("|1000|"), qPrintable(formula.first()));
}

void TestAdminReport::filesKeepTheirBytes_data()
{
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QStringList>("args");
    // Each row names a golden file and the report arguments; list and ledger reports take the
    // range, statements the year.
    const QStringList range{"--from", "2025-01-01", "--to", "2025-12-31"};
    const QStringList year{"--year", "2025"};
    QTest::newRow("budget-list") << "budget-list" << QStringList{"budget-list"} + range;
    QTest::newRow("income-list") << "income-list" << QStringList{"income-list"} + range;
    QTest::newRow("expense-list") << "expense-list" << QStringList{"expense-list"} + range;
    QTest::newRow("cash-book") << "cash-book"
                               << QStringList{"cash-book", "--from", "2025-03-01", "--to",
                                              "2025-12-31"};
    QTest::newRow("account-ledger")
        << "account-ledger" << QStringList{"account-ledger", "--key", "E02"} + range;
    QTest::newRow("partner-ledger")
        << "partner-ledger" << QStringList{"partner-ledger", "--key", "000001"} + range;
    QTest::newRow("general-ledger") << "general-ledger" << QStringList{"general-ledger"} + range;
    QTest::newRow("revenue") << "revenue" << QStringList{"revenue"} + year;
    QTest::newRow("expenditure") << "expenditure" << QStringList{"expenditure"} + year;
    QTest::newRow("settlement") << "settlement" << QStringList{"settlement"} + year;
}

// Every report's CSV byte for byte and its workbook cell for cell (values, styles, widths)
// as the files the command wrote before its rows were streamed; the day of writing in the
// subtitle aside. NURISEM_UPDATE_GOLDEN=1 writes the files anew.
void TestAdminReport::filesKeepTheirBytes()
{
    QFETCH(QString, golden);
    QFETCH(QStringList, args);
    const QStringList options = QStringList{"--org", kOrg, "--busi", kBusi} + args;
    // One folder per backend: the statements leave the order of equal keys to the server.
    const QString dir = QStringLiteral(NURISEM_ADMIN_TEST_DIR "/golden/") +
                        (TestDb::testBackend() == Backend::PostgreSQL ? "postgresql/" : "sqlite/");
    const QString csv = m_out.filePath(golden + ".csv");
    const QString xlsx = m_out.filePath(golden + ".xlsx");
    // Both files are written from the same arguments, one per extension.
    for (const QString& out : {csv, xlsx}) {
        const AdminRun run = report(options + QStringList{"--out", out});
        QVERIFY2(run.code == 0, qPrintable(run.err));
    }
    QFile written(csv);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QString dump = dumpXlsx(xlsx);
    QVERIFY(!dump.isEmpty());
    // Today's date, as it appears in the subtitle, becomes a placeholder, so the golden dump does
    // not depend on the day the test runs.
    dump.replace(QDate::currentDate().toString("yyyy-MM-dd"), "(출력일)");
    const QList<std::pair<QString, QByteArray>> files{{golden + ".csv", bytes},
                                                      {golden + ".xlsx.txt", dump.toUtf8()}};
    for (const auto& [name, got] : files) {
        QFile file(dir + name);
        // In update mode each file is written and its comparison skipped; the whole test is then
        // reported as skipped.
        if (qEnvironmentVariableIsSet("NURISEM_UPDATE_GOLDEN")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(got);
            continue;
        }
        // A missing golden file fails with its name.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(got, file.readAll());
    }
    if (qEnvironmentVariableIsSet("NURISEM_UPDATE_GOLDEN"))
        QSKIP("golden files written");
}

void TestAdminReport::refusals_data()
{
    // The exit code is 2 for malformed arguments and 3 for an organisation, business, item or
    // partner that is not found.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QStringList period{"--from", "2025-01-01", "--to", "2025-12-31"};
    const QStringList ok{"--org", "000001", "--busi", "10"};
    QTest::newRow("unknown report")
        << ok + QStringList{"cashbook"} + period << 2 << "알 수 없는 보고서입니다: cashbook";
    QTest::newRow("cash book over a fiscal year's end")
        << ok + QStringList{"cash-book", "--from", "2025-12-01", "--to", "2026-01-31"} << 2
        << "현금출납부의 기간은 한 회계연도 안이어야 합니다 (2025-12-01~2026-01-31).";
    QTest::newRow("fiscal year not a year")
        << ok + QStringList{"cash-book", "--fiscal-year", "25"} + period << 2
        << "--fiscal-year는 네 자리 연도입니다: 25";
    QTest::newRow("fiscal year of another report")
        << ok + QStringList{"general-ledger", "--fiscal-year", "2025"} + period << 2
        << "--fiscal-year는 cash-book에만 줍니다.";
    QTest::newRow("no such organisation")
        << QStringList{"--org", "999999", "--busi", "10", "cash-book"} + period << 3
        << "기관이 없습니다: 999999";
    QTest::newRow("no such business")
        << QStringList{"--org", "000001", "--busi", "30", "cash-book"} + period << 3
        << "사업이 없습니다: 30";
    QTest::newRow("period backwards")
        << ok + QStringList{"cash-book", "--from", "2025-03-01", "--to", "2025-02-01"} << 2
        << "기간의 시작이 끝보다 늦습니다";
    QTest::newRow("not a date") << ok + QStringList{"cash-book", "--from", "2025-02-30", "--to",
                                                    "2025-03-01"}
                                << 2 << "--from은 yyyy-MM-dd 날짜입니다";
    QTest::newRow("no period") << ok + QStringList{"cash-book"} << 2 << "기간이 필요합니다";
    QTest::newRow("half a period")
        << ok + QStringList{"cash-book", "--from", "2025-01-01"} << 2 << "기간이 필요합니다";
    QTest::newRow("year and range")
        << ok + QStringList{"cash-book", "--year", "2025", "--from", "2025-01-01"} << 2
        << "함께 줄 수 없습니다";
    QTest::newRow("bad year") << ok + QStringList{"cash-book", "--year", "25"} << 2
                              << "네 자리 연도";
    QTest::newRow("ledger without key")
        << ok + QStringList{"account-ledger"} + period << 2 << "--key가 필요합니다";
    QTest::newRow("key where none is taken")
        << ok + QStringList{"cash-book", "--key", "E01"} + period << 2 << "--key를 주지 않습니다";
    QTest::newRow("revenue item is no expenditure item")
        << ok + QStringList{"account-ledger", "--key", "R01"} + period << 3
        << "세출 목이 없습니다: R01";
    QTest::newRow("item of another business")
        << ok + QStringList{"account-ledger", "--key", "X01"} + period << 3
        << "세출 목이 없습니다: X01";
    QTest::newRow("statement of a range")
        << ok + QStringList{"settlement"} + period << 2 << "settlement에는 --year가 필요합니다";
    QTest::newRow("no such partner")
        << ok + QStringList{"partner-ledger", "--key", "ZZZZZZ"} + period << 3
        << "거래처가 없습니다: ZZZZZZ";
}

void TestAdminReport::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Each refusal is tried with both .xlsx and .csv; neither may print to standard output or
    // leave the file.
    for (const char* suffix : {".xlsx", ".csv"}) {
        const QString out = m_out.filePath(QStringLiteral("refused") + QLatin1String(suffix));
        const AdminRun r = report(args + QStringList{"--out", out});
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(out));
    }
}

void TestAdminReport::fileRefusals()
{
    const QStringList args{"--org", kOrg, "--busi", kBusi, "cash-book", "--year", "2025"};
    // An unknown extension exits 2; a missing folder exits 1; no --out at all exits 2.
    AdminRun r = report(args + QStringList{"--out", m_out.filePath("cash.txt")});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(".xlsx, .csv, .pdf"), qPrintable(r.err));
    QVERIFY(!QFile::exists(m_out.filePath("cash.txt")));
    r = report(args + QStringList{"--out", m_out.filePath("no/such/folder/cash.xlsx")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("폴더가 없습니다"), qPrintable(r.err));
    r = report(args);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("--out 옵션이 필요합니다"), qPrintable(r.err));
}

void TestAdminReport::fullDiskKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("halfFits");
    // No room at all, or room for about half of the file (whole pages).
    for (const char* name : {"general.pdf", "general.xlsx", "general.csv"}) {
        QTest::addRow("%s, full", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, half fits", name) << QString::fromLatin1(name) << true;
    }
}

// A report onto a full disk: before, the PDF and the workbook were left cut short under
// their final names (the workbook over an earlier good one) and the PDF said "보고서를
// 썼습니다" with exit 0.
void TestAdminReport::fullDiskKeepsTheEarlierFile()
{
    QFETCH(QString, name);
    QFETCH(bool, halfFits);
    SmallDisk disk;
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    const QStringList args{"--org", kOrg,    "--busi",           kBusi, "general-ledger", "--year",
                           "2025",  "--out", disk.filePath(name)};
    // A first, good run writes the file that the full-disk run must leave intact.
    AdminRun r = report(args);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QFile file(disk.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();

    // With room for half, the good size is halved and rounded down to 4096-byte pages. For
    // example, 100000 bytes gives 50000 / 4096 = 12 pages, 49152 bytes; otherwise 0.
    QVERIFY(disk.fill(halfFits ? good.size() / 2 / 4096 * 4096 : 0));
    r = report(args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("디스크 공간이 부족합니다"), qPrintable(r.err));
    QVERIFY2(!r.out.contains("보고서를 썼습니다"), qPrintable(r.out));
    // Only the earlier file is left in the folder, with no partial or temporary file beside it,
    // and its bytes are unchanged.
    QCOMPARE(disk.files(), QStringList{name});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == good);
}

// The installed program, not the commands in process: a PDF needs a GUI application, which
// it starts on the offscreen platform by itself when no display is named.
void TestAdminReport::programWritesPdfWithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three display variables are removed, so the program sees no display and no platform.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const char* suffix : {".pdf", ".csv"}) {
        const QString out = m_out.filePath(QStringLiteral("program") + QLatin1String(suffix));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NURISEM_ADMIN_EXE),
                {"report", m_db->connectionText(), "--org", kOrg, "--busi", kBusi, "general-ledger",
                 "--year", "2025", "--out", out});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF starts with "%PDF-". A CSV starts with the three-byte mark followed by the first
        // two of the three UTF-8 bytes of "입", the first character of its first cell.
        QVERIFY(file.read(5) ==
                (QLatin1String(suffix) == QLatin1String(".pdf")
                     ? QByteArray("%PDF-")
                     : QByteArray("\xEF\xBB\xBF") + QStringLiteral("입").toUtf8().left(2)));
    }
}

QTEST_MAIN(TestAdminReport)
#include "tst_admin_report.moc"
