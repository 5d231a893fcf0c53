// The 추경예산서 screen driven as a user does on the version fixture: the menu item, the year
// box and the version combo, the rows it shows, its print preview; and nurisem-admin report
// budget-version writing the very workbook, cells and pages of the screen's 엑셀 and 인쇄.
#include "../admin/AdminRun.h"
#include "ReportScreenDriver.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/MainWindow.h"
#include "report/GridReport.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"
#include "statements/BudgetVersionReport.h"
#include "tst_budgetversion.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace budgetversion;
using namespace reportdriver;

namespace {

// Collects the item texts in index order, so a whole version list can be checked in one QCOMPARE;
// an empty combo gives an empty list.
QStringList comboTexts(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Column titles in grid order. They show which amount columns the chosen version has: one for the
// 본예산, three for a 추경.
QStringList titles(const DataGrid* g)
{
    QStringList out;
    for (const GridColumn& c : g->columns())
        out << c.title;
    return out;
}

// RFC 4180 lines back into "a|b|c" rows.
QStringList csvRows(const QString& text)
{
    QStringList rows, fields;
    QString field;
    // quoted is true between an opening and a closing quote. A doubled quote inside yields one
    // literal quote, and commas and newlines inside quotes stay in the field. For example,
    // a,"b""c",d followed by a newline becomes a|b"c|d.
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
        } else if (ch == u'\n') {
            fields << field;
            rows << fields.join(u'|');
            fields.clear();
            field.clear();
        } else if (ch != u'\r') {
            field += ch;
        }
    }
    // Only lines closed by '\n' become rows, so empty text gives an empty list.
    return rows;
}

// Counts page objects by matching "/Type /Page" not followed by 's' or a word character, which
// leaves out the "/Type /Pages" tree node. fromLatin1 maps every byte to one character, so binary
// streams cannot stop the scan.
int pdfPages(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace

// One database and module serve the whole case, built in initTestCase. Each test function gets a
// fresh ScriptedUi, whose unexpected and error lists are checked in cleanup after that function.
class TestBudgetVersionScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void menuOpensTheScreen();
    void versionsFollowTheYear();
    void printIsPortrait();
    void commandLineIsTheScreensExport_data();
    void commandLineIsTheScreensExport();
    void commandLineRefusals_data();
    void commandLineRefusals();

private:
    std::unique_ptr<TFBudg_ver01> searched(int year, int version);
    AdminRun report(const QStringList& options);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
    // Takes the screens' exports through NURISEM_EXPORT_DIR, while m_out takes the command line's
    // files. QTemporaryDir removes both when the test object goes.
    QTemporaryDir m_exports;
    QTemporaryDir m_out;
};

void TestBudgetVersionScreen::initTestCase()
{
    // With a skip reason nothing is built; cleanupTestCase then only resets null pointers.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillVersionFixture(*m_db));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    // Set once for the whole case and unset in cleanupTestCase, so every screen in every test sees
    // the same m_exports path.
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_exports.path()));
}

void TestBudgetVersionScreen::init()
{
    m_ui = std::make_unique<ScriptedUi>();
}

void TestBudgetVersionScreen::cleanup()
{
    // Checked before the reset, so the collected messages can still be printed when the test
    // fails.
    QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'\n')));
    QVERIFY2(m_ui->errors.isEmpty(), qPrintable(m_ui->errors.join(u'\n')));
    m_ui.reset();
}

void TestBudgetVersionScreen::cleanupTestCase()
{
    qunsetenv("NURISEM_EXPORT_DIR");
    m_mod.reset();
    m_db.reset();
}

std::unique_ptr<TFBudg_ver01> TestBudgetVersionScreen::searched(int year, int version)
{
    // The unique_ptr owns the screen. With delete-on-close left on, closing it would delete it
    // under the pointer.
    auto s = std::make_unique<TFBudg_ver01>(&m_mod->dm);
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    // A failed open only warns, so the caller's own assertions report the failure.
    if (!open(s.get()))
        qWarning("screen not shown");
    // The year is set before the version because changing the year refills the version combo.
    // findData gives -1 for a version the year lacks, which leaves no version chosen.
    s->edtYear->setValue(year);
    s->cbVersion->setCurrentIndex(s->cbVersion->findData(version));
    click(s.get(), "BitBtnSearch");
    return s;
}

AdminRun TestBudgetVersionScreen::report(const QStringList& options)
{
    // Extra options go after the report name, as in "report <conn> --org .. --busi ..
    // budget-version --year 2025 --version 1".
    return AdminRun::of(QStringList{"report", m_db->connectionText(), "--org", kOrg, "--busi",
                                    kBusi, "budget-version"} +
                        options);
}

void TestBudgetVersionScreen::menuOpensTheScreen()
{
    TFAcc_main window(&m_mod->dm);
    window.autoStart = false;
    window.resize(1350, 900);
    window.show();
    // N3_4 must exist and be enabled for this login before it is triggered.
    QAction* item = window.action("N3_4");
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("3.4 추경예산서"));
    item->trigger();
    // QMdiArea lists subwindows in creation order by default, so last() is the one the trigger
    // just opened.
    QMdiSubWindow* sub = window.mdiArea()->subWindowList().last();
    QCOMPARE(sub->widget()->objectName(), QStringLiteral("FBudg_ver01"));
    QCOMPARE(sub->windowTitle(), QStringLiteral("추경예산서"));
}

void TestBudgetVersionScreen::versionsFollowTheYear()
{
    auto s = std::make_unique<TFBudg_ver01>(&m_mod->dm);
    QVERIFY(open(s.get()));
    QSpinBox* year = find<QSpinBox>(s.get(), "edtYear");
    QComboBox* version = find<QComboBox>(s.get(), "cbVersion");
    // The organisation's year, its versions, the latest chosen.
    QCOMPARE(year->value(), 2025);
    QCOMPARE(comboTexts(version),
             (QStringList{"본예산 (확정)", "1차 추경 (확정)", "2차 추경 (편성중)"}));
    QCOMPARE(version->currentText(), QStringLiteral("2차 추경 (편성중)"));

    // Index 1 is "1차 추경 (확정)".
    version->setCurrentIndex(1);
    click(s.get(), "BitBtnSearch");
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("18   건"));
    QCOMPARE(titles(s->grid()),
             (QStringList{"구분", "관", "항", "목", "기정예산액", "추경예산액", "증감"}));
    // The 세출 rows' 증감: a cut item and the lowered sums carry ▲.
    QCOMPARE(shown(s->grid(), "inc_mon").mid(8),
             (QStringList{"▲200,000", "▲200,000", "0", "▲200,000", "150,000", "▲100,000",
                          "▲100,000", "250,000", "250,000", "▲50,000"}));
    // A zero 기정 (an item new in the 추경) is shown empty, as the statements show zeros.
    QCOMPARE(shown(s->grid(), "before_mon").mid(4, 3), (QStringList{"", "", ""}));

    // Another version clears; the 본예산 has one amount column.
    version->setCurrentIndex(0);
    // Choosing a version alone empties the grid and switches the columns, with no search needed.
    QCOMPARE(s->grid()->rowCount(), 0);
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("0  건"));
    QCOMPARE(titles(s->grid()), (QStringList{"구분", "관", "항", "목", "예산액"}));
    click(s.get(), "BitBtnSearch");
    QCOMPARE(s->grid()->rowCount(), 13);

    // Stepping the year clears and offers that year's versions: 2024 was never versioned.
    year->setFocus();
    QTest::keyClick(year, Qt::Key_Down);
    QCOMPARE(year->value(), 2024);
    QCOMPARE(s->grid()->rowCount(), 0);
    QCOMPARE(comboTexts(version), QStringList{"본예산"});
    click(s.get(), "BitBtnSearch");
    QCOMPARE(shown(s->grid(), "after_mon"),
             (QStringList{"7,000", "7,000", "7,000", "9,999", "9,999", "9,999", "16,999", "5,000",
                          "5,000", "5,000", "5,000"}));
    // Stepping the year and searching raised no information message.
    QVERIFY(m_ui->infos.isEmpty());
}

void TestBudgetVersionScreen::printIsPortrait()
{
    QStringList printedTitles, texts;
    // Starts true, so a hook that is never called still fails the portrait check.
    bool landscape = true;
    const ReportPreviewHook saved = reportPreviewHook();
    // Captures the laid-out report instead of showing a preview. The lambda holds references to
    // locals.
    reportPreviewHook() = [&](const LaidReport& r, const QString& title, QWidget*) {
        printedTitles << title;
        landscape = r.page.landscape;
        for (const LaidPage& p : r.pages)
            texts += p.texts();
    };
    auto s = searched(2025, 1);
    click(s.get(), "SpeedButtonPrn");
    // The saved hook is restored before any comparison can return early. Otherwise the hook would
    // keep references to locals that are gone.
    reportPreviewHook() = saved;
    QCOMPARE(printedTitles, QStringList{"추경예산서"});
    QVERIFY(!landscape);
    // The print date is today's date, so the expected subtitle is built at run time.
    const QString subtitle = QStringLiteral("년도: 2025, 차수: 1차 추경, 출력일: ") +
                             QDate::currentDate().toString("yyyy-MM-dd");
    for (const QString& t :
         {subtitle, QStringLiteral("기정예산액"), QStringLiteral("사무비 (목계)"),
          QStringLiteral("▲50,000"), QStringLiteral("세출합계")})
        QVERIFY2(texts.contains(t), qPrintable(t));
}

void TestBudgetVersionScreen::commandLineIsTheScreensExport_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("rows");
    QTest::newRow("1차 추경") << 2025 << 1 << 18;
    QTest::newRow("2차 추경 (편성중)") << 2025 << 2 << 18;
    QTest::newRow("본예산서") << 2025 << 0 << 13;
    // 2024 has only the 본예산, with 11 rows.
    QTest::newRow("never versioned") << 2024 << 0 << 11;
}

void TestBudgetVersionScreen::commandLineIsTheScreensExport()
{
    QFETCH(int, year);
    QFETCH(int, version);
    QFETCH(int, rows);
    auto s = searched(year, version);
    QCOMPARE(s->grid()->rowCount(), rows);
    // The screen's own 엑셀 export is the reference the command line's files are compared against.
    const QString screenFile = exportedFile(*m_ui, s.get());
    QVERIFY(!screenFile.isEmpty());
    WorkbookReader expected;
    QVERIFY2(expected.open(screenFile), qPrintable(expected.errorString()));
    // Cell (1,1) holds the report title, which depends on the version number.
    QCOMPARE(expected.sheet(0).text(1, 1), VersionReportSql::title(version));

    const QStringList options{"--year", QString::number(year), "--version",
                              QString::number(version)};
    const QString name = QStringLiteral("v%1-%2").arg(year).arg(version);
    // .xlsx: the screen's very workbook, title and subtitle included.
    const QString xlsx = m_out.filePath(name + ".xlsx");
    AdminRun run = report(options + QStringList{"--out", xlsx});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QString::number(rows) + " 건"), qPrintable(run.out));
    WorkbookReader got;
    QVERIFY2(got.open(xlsx), qPrintable(got.errorString()));
    // Compared from row 1, so the title and subtitle rows must match as well as the data.
    QCOMPARE(sheetRows(got.sheet(0), 1), sheetRows(expected.sheet(0), 1));
    // Three rows before the data: title, subtitle (cell (2,1) is used as such below) and column
    // titles.
    QCOMPARE(got.sheet(0).rowCount(), 3 + rows);

    // .csv: the column titles and the same cells.
    const QString csv = m_out.filePath(name + ".csv");
    run = report(options + QStringList{"--out", csv});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark must open the file; it is stripped before parsing. Comparing from
    // sheet row 3 checks the column titles and every data row.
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
    // Lays out the screen's grid with the workbook's title and subtitle. This gives the page count
    // the screen's printing produces, which the PDF must equal.
    DataGridRows gridRows(*s->grid()->gridModel());
    const LaidReport printed =
        LayOutReport(GridReportDocument(expected.sheet(0).text(1, 1), expected.sheet(0).text(2, 1),
                                        s->grid()->columns(), gridRows));
    QVERIFY(printed.pageCount() > 0);
    QCOMPARE(pdfPages(pdfBytes), printed.pageCount());
}

void TestBudgetVersionScreen::commandLineRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no version") << QStringList{"--year", "2025"} << 2
                                << "budget-version에는 --version(0 이상의 정수)이 필요합니다";
    QTest::newRow("not a number") << QStringList{"--year", "2025", "--version", "1차"} << 2
                                  << "--version(0 이상의 정수)";
    QTest::newRow("negative") << QStringList{"--year", "2025", "--version", "-1"} << 2
                              << "--version(0 이상의 정수)";
    QTest::newRow("no year") << QStringList{"--version", "1"} << 2
                             << "budget-version에는 --year가 필요합니다.";
    // Exit code 3 marks a version the year lacks, while 2 marks bad usage.
    QTest::newRow("version the year lacks") << QStringList{"--year", "2025", "--version", "3"} << 3
                                            << "2025년도에 예산 차수 3이(가) 없습니다.";
    QTest::newRow("a never versioned year has only 본예산")
        << QStringList{"--year", "2024", "--version", "1"} << 3
        << "2024년도에 예산 차수 1이(가) 없습니다.";
}

void TestBudgetVersionScreen::commandLineRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString out = m_out.filePath(QStringLiteral("refused.csv"));
    const AdminRun r = report(args + QStringList{"--out", out});
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refused run leaves no output file behind.
    QVERIFY(!QFile::exists(out));
    // --version belongs to this report only.
    const AdminRun other =
        AdminRun::of(QStringList{"report", m_db->connectionText(), "--org", kOrg, "--busi", kBusi,
                                 "revenue", "--year", "2025", "--version", "1", "--out", out});
    QCOMPARE(other.code, 2);
    QVERIFY2(other.err.contains("--version은 budget-version에만 줍니다."), qPrintable(other.err));
}

QTEST_MAIN(TestBudgetVersionScreen)
#include "tst_budgetversionscreen.moc"
