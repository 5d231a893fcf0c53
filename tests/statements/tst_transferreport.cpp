// 과목 전용조서 on the statements' fixture year (2025) with three transfers of its own: the
// rows and totals as the statement gives them on every backend, the screen's grid and
// printout, and the command line's workbook and CSV equal to the screen's export.
//
// 2025 transfers (business 10):
//   03-10 급여 → 제수당 100,000 (within 항 인건비, approved by 김원장 on 03-09)
//   06-01 프로그램비 → 행사운영 50,000 (항 운영비 → 행사비 of 관 사업비, board 05-20)
//   07-01 급여 → 제수당 20,000 (approved by 김원장 on 06-30, and the board on 06-25)
// and one of 2024, one of business 20, one of organisation 000002 that must not count.
#include "../admin/AdminRun.h"
#include "ReportScreenDriver.h"
#include "ScriptedUi.h"
#include "StatementFixture.h"
#include "TestDb.h"
#include "data/TFDM.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"
#include "statements/TransferReport.h"
#include "statements/sql/TransferListSql.h"

#include <QFile>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace statements;
using namespace reportdriver;

namespace {

// Inserts the six transfer rows into t_budg_trans through bound parameters and returns whether
// every insert succeeded. Once one insert fails, `ok && ...` stops calling exec, so the remaining
// rows are not inserted and the caller's QVERIFY fails.
bool addTransfers(const TestDb& db)
{
    // Each row gives its eleven values in the column order of the comment below. An empty
    // approver, approval date or board date leaves that part out of the approval text, as the
    // expected rows of statementRows show.
    const char* rows[][11] = {
        // org, busi, number, day, from, to, amount, reason, approver, approved, board
        {"000001", "10", "202503100001", "20250310", "E111", "E112", "100000", "수당 인상",
         "김원장", "20250309", ""},
        {"000001", "10", "202506010001", "20250601", "E211", "E221", "50000", "행사 확대", "",
         "", "20250520"},
        {"000001", "10", "202507010001", "20250701", "E111", "E112", "20000", "명절 수당",
         "김원장", "20250630", "20250625"},
        {"000001", "10", "202412010001", "20241201", "E111", "E112", "9999", "전년도", "김원장",
         "20241130", ""},
        {"000001", "20", "202503100001", "20250310", "X111", "X111", "7777", "다른 사업", "", "",
         ""},
        {"000002", "10", "202503100001", "20250310", "Y111", "Y111", "8888", "다른 기관", "", "",
         ""},
    };
    bool ok = true;
    for (const auto& r : rows) {
        QVariantList values;
        // Column 6 is trans_mon and is bound as a number ("100000" becomes 100000). The other ten
        // are bound as UTF-8 text, which keeps the Korean reasons and names intact.
        for (int i = 0; i < 11; ++i)
            values << (i == 6 ? QVariant(QString::fromLatin1(r[i]).toLongLong())
                              : QVariant(QString::fromUtf8(r[i])));
        ok = ok && db.exec("insert into t_budg_trans(gb_comp_no, busi_cd, acc_no, in_date, "
                           "from_chld_cd, to_chld_cd, trans_mon, reason, appr_emp_nm, appr_date, "
                           "board_date) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           values);
    }
    return ok;
}

// The statement columns read from each result row, in the order rowText puts them into one
// '|'-separated line. The expected strings below follow this order, so adding or moving a field
// changes every one of them.
const QStringList kFields{"ord_no",  "kind_nm",   "acc_no", "in_date",      "from_sec_nm",
                          "from_item_nm", "from_nm", "to_sec_nm", "to_item_nm", "to_nm",
                          "trans_mon", "reason", "approval"};

} // namespace

class TestTransferReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void statementRows();
    void emptyYearHasItsTotal();
    void screenShowsAndPrints();
    void commandLineIsTheScreensExport();

private:
    // Opens the report screen on the module's data module, sets the year spin box and presses
    // search. The caller owns the returned screen.
    std::unique_ptr<TFBudg_trans02> searched(int year);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
    QTemporaryDir m_exports;
    QTemporaryDir m_out;
};

void TestTransferReport::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillStatementFixture(*m_db));
    QVERIFY(addTransfers(*m_db));
    // The command line names the business.
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, use_yn) "
                       "values ('000001', '10', '운영', 1, 'Y')"));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    // The variable is set to m_exports before any screen is built, and cleanupTestCase unsets it
    // before the module and database go.
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_exports.path()));
}

void TestTransferReport::init()
{
    // Each test gets a fresh ScriptedUi, so queued answers, records and unexpected questions never
    // carry over from one test to the next.
    m_ui = std::make_unique<ScriptedUi>();
}

void TestTransferReport::cleanup()
{
    // A test fails afterwards when any dialog asked with an empty queue or any error box appeared,
    // even if its own checks passed.
    QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'\n')));
    QVERIFY2(m_ui->errors.isEmpty(), qPrintable(m_ui->errors.join(u'\n')));
    m_ui.reset();
}

void TestTransferReport::cleanupTestCase()
{
    qunsetenv("NURISEM_EXPORT_DIR");
    m_mod.reset();
    m_db.reset();
}

void TestTransferReport::statementRows()
{
    // Runs the statement SQL for "2025" under the module's login scope. 급여 loses and 제수당 gains
    // 100,000 + 20,000 = 120,000. The total is 100,000 + 50,000 + 20,000 = 170,000.
    bool ok = false;
    QSqlQuery q = m_mod->dm.runQuery(
        TransferListSql::statement(LoginScope::of(m_mod->login), m_mod->dm.dialect(), "2025"),
        &ok);
    QVERIFY2(ok, qPrintable(m_mod->dm.lastError()));
    QStringList rows;
    while (q.next())
        rows << rowText(kFields, [&](const QString& f) { return q.value(f); });
    // Kinds come in ord_no order: the transfers (1), then the 감액 items (2), then the 증액 items (3),
    // then the single total (4).
    const QStringList expected{
        "1|전용|202503100001|20250310|사무비|인건비|급여|사무비|인건비|제수당|100000|수당 인상|"
        "기관장 승인 김원장 2025-03-09",
        "1|전용|202506010001|20250601|사업비|운영비|프로그램비|사업비|행사비|행사운영|50000|"
        "행사 확대|이사회 의결 2025-05-20",
        "1|전용|202507010001|20250701|사무비|인건비|급여|사무비|인건비|제수당|20000|명절 수당|"
        "기관장 승인 김원장 2025-06-30, 이사회 의결 2025-06-25",
        // moved out, per item in code order
        "2|감액 목계|||사무비|인건비|급여||||120000||",
        "2|감액 목계|||사업비|운영비|프로그램비||||50000||",
        // moved in
        "3|증액 목계||||||사무비|인건비|제수당|120000||",
        "3|증액 목계||||||사업비|행사비|행사운영|50000||",
        "4|합계|||||||||170000||",
    };
    QCOMPARE(rows, expected);
}

void TestTransferReport::emptyYearHasItsTotal()
{
    bool ok = false;
    // A year without transfers still yields exactly one row: the total, with trans_mon 0.
    QSqlQuery q = m_mod->dm.runQuery(
        TransferListSql::statement(LoginScope::of(m_mod->login), m_mod->dm.dialect(), "2023"),
        &ok);
    QVERIFY(ok);
    QStringList rows;
    while (q.next())
        rows << rowText(kFields, [&](const QString& f) { return q.value(f); });
    QCOMPARE(rows, QStringList{"4|합계|||||||||0||"});
}

std::unique_ptr<TFBudg_trans02> TestTransferReport::searched(int year)
{
    auto s = std::make_unique<TFBudg_trans02>(&m_mod->dm);
    // The unique_ptr keeps ownership. If closing the screen also deleted the widget, the pointer
    // would be freed twice.
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!open(s.get()))
        qWarning("screen not shown");
    s->findChild<QSpinBox*>("edtYear")->setValue(year);
    click(s.get(), "BitBtnSearch");
    return s;
}

void TestTransferReport::screenShowsAndPrints()
{
    auto s = searched(2025);
    const DataGrid* g = s->grid();
    // 8 = 3 transfers + 2 감액 rows + 2 증액 rows + 1 total, the same rows statementRows checks. The
    // grid shows dates as yyyy/MM/dd and amounts with thousands separators.
    QCOMPARE(g->rowCount(), 8);
    QVERIFY(labelText(s.get(), "t_cnt").startsWith(QStringLiteral("8 ")));
    QCOMPARE(shown(g, "kind_nm"),
             (QStringList{"전용", "전용", "전용", "감액 목계", "감액 목계", "증액 목계",
                          "증액 목계", "합계"}));
    QCOMPARE(shown(g, "in_date").first(), QStringLiteral("2025/03/10"));
    QCOMPARE(shown(g, "trans_mon").last(), QStringLiteral("170,000"));
    // Stepping the year clears the result.
    s->findChild<QSpinBox*>("edtYear")->setValue(2024);
    QCOMPARE(g->rowCount(), 0);

    QStringList titles, texts;
    // Swaps the preview hook for one that collects the title and every page's texts instead of
    // showing a preview. The old hook is restored after printing so later code sees the original.
    const ReportPreviewHook saved = reportPreviewHook();
    reportPreviewHook() = [&](const LaidReport& report, const QString& title, QWidget*) {
        titles << title;
        for (const LaidPage& p : report.pages)
            texts += p.texts();
    };
    // The year is now 2024, so this search loads the 2024 transfer. The printout is then checked
    // for its 9,999 amount and its approval text.
    click(s.get(), "BitBtnSearch");
    click(s.get(), "SpeedButtonPrn");
    reportPreviewHook() = saved;
    QCOMPARE(titles, QStringList{QStringLiteral("과목 전용조서")});
    for (const char* t : {"과목 전용조서", "급여", "제수당", "9,999", "기관장 승인 김원장 2024-11-30"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
}

void TestTransferReport::commandLineIsTheScreensExport()
{
    // The screen's own 엑셀 export is the reference workbook the command line must reproduce.
    auto s = searched(2025);
    const QString screenFile = exportedFile(*m_ui, s.get());
    QVERIFY(!screenFile.isEmpty());
    WorkbookReader expected;
    QVERIFY2(expected.open(screenFile), qPrintable(expected.errorString()));
    QCOMPARE(expected.sheet(0).text(1, 1), QStringLiteral("과목 전용조서"));

    // Both runs use the same report arguments. Only the output path after --out differs, and its
    // extension picks the format.
    const QStringList options{"report", m_db->connectionText(), "--org", kOrg, "--busi", kBusi,
                              "transfers", "--year", "2025", "--out"};
    const QString xlsx = m_out.filePath("transfers.xlsx");
    AdminRun run = AdminRun::of(options + QStringList{xlsx});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("8 건")), qPrintable(run.out));
    WorkbookReader got;
    QVERIFY2(got.open(xlsx), qPrintable(got.errorString()));
    // Every sheet row from row 1 on must match the screen's export cell by cell. The sheet must
    // also hold at least 3 + 8 = 11 rows.
    QCOMPARE(sheetRows(got.sheet(0), 1), sheetRows(expected.sheet(0), 1));
    QVERIFY(got.sheet(0).rowCount() >= 3 + 8);

    const QString csv = m_out.filePath("transfers.csv");
    run = AdminRun::of(options + QStringList{csv});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Drops the first three bytes before decoding; three bytes is the size of a UTF-8 byte order
    // mark.
    const QString text = QString::fromUtf8(file.readAll().mid(3));
    // Lines are split on CRLF first. If that gives a single line, the file used bare LF, so it is
    // split again on '\n'. One header line plus eight rows are expected.
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.size() == 1)
        lines = text.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 8);
    // The total line may hold 170000 or 170,000; either one is accepted.
    QVERIFY2(lines.last().contains(QStringLiteral("170000")) ||
                 lines.last().contains(QStringLiteral("170,000")),
             qPrintable(lines.last()));
}

QTEST_MAIN(TestTransferReport)
#include "tst_transferreport.moc"
