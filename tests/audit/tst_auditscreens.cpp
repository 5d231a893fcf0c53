/*
 * Drives the month-closing screen, the entry screens' closed-month and history display, and the
 * audit trail screen by finding widgets by object name, clicking and typing into them, then
 * checking grids, dialogs and database rows. Each test function gets a fresh TestDb with one
 * organisation and a chart, a TestModule logged in as first01/김관리, and a ScriptedUi. The
 * ScriptedUi hands out queued answers and inputs and records the questions, infos and opened files
 * the screens produce. cleanup fails the test if the ScriptedUi logged anything unexpected. The
 * seedResolution and closeMonth helpers set the starting state, and exports land in a temporary
 * directory passed through NURISEM_EXPORT_DIR.
 */
#include "../entry/EntryFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include "admin/AuditHistory.h"
#include "admin/AuditTrailScreen.h"
#include "admin/MonthClose.h"
#include "common/DataGrid.h"
#include "data/MonthClosing.h"
#include "entry/AccMstUpdate.h"
#include "entry/BudgA01Calc.h"
#include "entry/Form01.h"
#include "entry/Form02.h"
#include "entry/sql/ResolutionSql.h"
#include "export/WorkbookReader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Organisation and business codes used for the login, every seeded row and the expected row keys
// such as "busi_cd=10, ...".
const QString kOrg = QStringLiteral("000001");
const QString kBusi = QStringLiteral("10");

// Looks a child up by object name through the whole widget tree and returns null when it is
// missing or of another type, so tests that dereference the result at once rely on the name being
// right.
template <class T = QWidget> T* widget(const QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// A missing button fails with its object name as the message instead of crashing on a null
// pointer.
void click(const QObject* parent, const char* name)
{
    QPushButton* b = widget<QPushButton>(parent, name);
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Reads one column's cell texts top to bottom, putting an empty string where a cell has no item so
// each entry keeps its row's position.
QStringList column(const QTableWidget* t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

// Reads a field by its data name rather than by column position, so hidden or reordered columns
// don't change the result.
QStringList gridColumn(const DataGrid* g, const QString& field)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, field).toString();
    return out;
}

} // namespace

// The administrator's closing and trail screens and the entry screens' history and
// closed-month display, driven by widget name against a real database.
class TestAuditScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // init and cleanup run around every test function, so each one starts with an empty database
    // and a new login and ScriptedUi.
    void init();
    void cleanup();

    void closingScreenClosesAndReopensInOrder();
    void closedDocumentIsShownReadOnly_data();
    void closedDocumentIsShownReadOnly();
    void saveIntoAClosedMonthSaysWhy();
    void calculationDetailOfAClosedMonthSaysWhy();
    void headerDialogCannotMoveADateIntoAClosedMonth();
    void historyButtonListsTheChanges();
    void trailScreenFilters_data();
    void trailScreenFilters();
    void trailScreenExports();
    void trailScreenReadsInWords();

private:
    // Both helpers report failure through QVERIFY and so must be called from within a test
    // function.
    void seedResolution(const QString& accNo, const QString& date);
    void closeMonth(int month);
    // Destroyed in reverse of creation in cleanup: the UI script first, then the module that uses
    // the database, then the database.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
    QTemporaryDir m_exports;
    TFDM& dm() { return m_mod->dm; }
};

void TestAuditScreens::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    // Set once before any test so that every export written by the screens goes into m_exports and
    // not into a user directory.
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_exports.path()));
}

void TestAuditScreens::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->addOrganisation(kOrg, "첫째복지관", "first01", "pw1234", kBusi));
    QVERIFY(entry::chart(*m_db));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    m_mod->login.gEmp_id = "first01";
    m_mod->login.gEmp_nm = "김관리";
    m_ui = std::make_unique<ScriptedUi>();
}

void TestAuditScreens::cleanup()
{
    // Checked before the reset, so a prompt that no test scripted fails the test that caused it.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'\n')));
    m_ui.reset();
    m_mod.reset();
    m_db.reset();
}

// Inserts one expense-class ('20') header and its single line, 복사용지 for 12000, with plain exec;
// the trail counts in closedDocumentIsShownReadOnly show this seeding leaves no trail row. The
// date fills every date column, and accNo must be the one the screens are opened with.
void TestAuditScreens::seedResolution(const QString& accNo, const QString& date)
{
    QVERIFY(m_db->exec("insert into t_acc_mst(gb_comp_no, busi_cd, clss_cd, acc_no, chld_cd, "
                       "acc_cd, in_date, appr_date, cash_date, incm_date, emp_no, reg_date) "
                       "values(?, ?, '20', ?, '020101', '2001', ?, ?, ?, ?, '', ?)",
                       {kOrg, kBusi, accNo, date, date, date, date, date}));
    QVERIFY(m_db->exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                       "summary, in_mon, comp_no, comp_nm, reg_date) "
                       "values(?, ?, '20', ?, '01', '복사용지', 12000, '', '', ?)",
                       {kOrg, kBusi, accNo, date}));
}

// Closes a month of 2026 as the logged-in user through MonthClosing, the same path the closing
// screen uses, and fails with its error text.
void TestAuditScreens::closeMonth(int month)
{
    QString error;
    QVERIFY2(MonthClosing::closeMonth(dm(), LoginScope::of(m_mod->login), 2026, month, &error),
             qPrintable(error));
}

void TestAuditScreens::closingScreenClosesAndReopensInOrder()
{
    // The screen opens on 2026 with one grid row per month, so row index r is month r + 1.
    TFMonthClose s(&dm());
    s.show();
    auto* year = widget<QSpinBox>(&s, "edtYear");
    auto* grid = widget<QTableWidget>(&s, "DBGrid1");
    QVERIFY(year && grid);
    QCOMPARE(year->value(), 2026);
    QCOMPARE(grid->rowCount(), 12);
    QCOMPARE(column(grid, 1), QStringList(12, "미마감"));

    // January, then March out of order, then February.
    grid->setCurrentCell(0, 0);
    // The queued true answers the confirmation question; without it the ScriptedUi would have no
    // answer and would record the prompt as unexpected.
    m_ui->answers << true;
    click(&s, "btnCloseMonth");
    QCOMPARE(m_ui->questions.last(),
             QString("2026년 1월을 마감하시겠습니까?\n마감한 달의 자료는 고칠 수 없습니다."));
    QCOMPARE(m_ui->warnings.last(), true); // No is the default: it cannot be taken back
    QCOMPARE(grid->item(0, 1)->text(), QString("마감"));
    QCOMPARE(grid->item(0, 2)->text(), QString("김관리"));
    QVERIFY(!grid->item(0, 3)->text().isEmpty());

    // Out of order: refused before any question (none is scripted, so one would fail).
    grid->setCurrentCell(2, 0);
    // The question count before the click proves that the out-of-order refusal asks nothing.
    const qsizetype asked = m_ui->questions.size();
    click(&s, "btnCloseMonth");
    QCOMPARE(m_ui->lastInfo(), QString("2026년 3월을 마감하려면 2026년 2월부터 마감하세요."));
    QCOMPARE(m_ui->questions.size(), asked);
    QCOMPARE(grid->item(2, 1)->text(), QString("미마감"));

    grid->setCurrentCell(1, 0);
    m_ui->answers << true;
    click(&s, "btnCloseMonth");
    QCOMPARE(column(grid, 1).mid(0, 3), (QStringList{"마감", "마감", "미마감"}));

    // Reopening January under a closed February is refused; February is reopened with a
    // reason; a cancelled reason box changes nothing.
    grid->setCurrentCell(0, 0);
    m_ui->inputs << "누락";
    click(&s, "btnReopen");
    QCOMPARE(m_ui->lastInfo(),
             QString("2026년 2월이 마감되어 있어 2026년 1월의 마감을 해제할 수 없습니다."));
    grid->setCurrentCell(1, 0);
    m_ui->inputs << QString();
    click(&s, "btnReopen");
    QCOMPARE(grid->item(1, 1)->text(), QString("마감"));
    grid->setCurrentCell(1, 0);
    m_ui->inputs << "영수증 누락";
    click(&s, "btnReopen");
    QCOMPARE(grid->item(1, 1)->text(), QString("미마감"));
    QCOMPARE(grid->item(1, 6)->text(), QString("영수증 누락"));
    // The reason is kept on the month's row in t_month_close as well as shown in grid column 6.
    QCOMPARE(m_db->scalar("select open_reason from t_month_close where close_ym = '202602'"),
             QString("영수증 누락"));

    // Another year shows its own months.
    year->setValue(2025);
    // Changing the spin box reloads the grid for that year; the 2026 closings don't carry over.
    QCOMPARE(column(grid, 1), QStringList(12, "미마감"));
}

// Both rows close January, so a January document is closed and a February one is not.
void TestAuditScreens::closedDocumentIsShownReadOnly_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("closed");
    QTest::newRow("closed month") << "20260115" << true;
    QTest::newRow("open month") << "20260215" << false;
}

void TestAuditScreens::closedDocumentIsShownReadOnly()
{
    QFETCH(QString, date);
    QFETCH(bool, closed);
    // For example "20260115" gives document number "202601150001".
    const QString accNo = date + "0001";
    seedResolution(accNo, date);
    closeMonth(1);
    TForm02 s("20", accNo, &dm());
    s.show();
    QCOMPARE(s.isClosedDocument(), closed);
    QCOMPARE(widget<QPushButton>(&s, "BitBtnSave")->isEnabled(), !closed);
    QCOMPARE(widget<QPushButton>(&s, "BitBtnDelete")->isEnabled(), !closed);
    // Status pane 0 shows 마감 in place of 입력 for a closed document.
    QCOMPARE(s.statusText(0), closed ? QString("마감") : QString("입력"));
    // The history stays available either way.
    QVERIFY(widget<QPushButton>(&s, "btnHistory")->isEnabled());

    // Opening a line for editing keeps it so.
    auto* grid = widget<DataGrid>(&s, "DBGrid1");
    QCOMPARE(grid->rowCount(), 1);
    // Calls the slot directly to open the only line, as a double click would.
    s.DBGrid1DblClick();
    QCOMPARE(widget<QPushButton>(&s, "BitBtnSave")->isEnabled(), !closed);
    QCOMPARE(s.statusText(0), closed ? QString("마감") : QString("입력"));
    if (closed) {
        // F-keys and shortcuts reach the slots too: they refuse with the message.
        s.BitBtnSaveClick();
        // The expected text depends on whether the login is an administrator, so it is built with
        // the same call the form uses.
        QCOMPARE(m_ui->lastInfo(), MonthClosing::refusalMessage("202601", dm().login().isAdmin()));
        s.BitBtnDeleteClick();
        // The refused delete leaves the seeded line in place and writes no trail row.
        QCOMPARE(m_db->count("t_acc_dtl"), 1);
        QCOMPARE(m_db->count("t_audit_trail"), 1); // the closing only
    }
}

void TestAuditScreens::saveIntoAClosedMonthSaysWhy()
{
    closeMonth(1);
    closeMonth(2);
    entry::ScriptedPickers pickers;
    TForm02 s("20", QString(), &dm());
    QVERIFY(ui::open(&s));
    // A new document (empty number) dated in the closed February, so the refusal comes at save
    // time and not at opening.
    entry::setDate(&s, QDate(2026, 2, 10));
    entry::enterLine(&s, "2월 급여", "1000");
    click(&s, "BitBtnSave");
    QCOMPARE(m_ui->lastInfo(),
             QString("마감된 월의 자료입니다 (2026-02). 먼저 8.6 월 마감에서 이 달의 마감을 해제하세요."));
    QCOMPARE(m_db->count("t_acc_mst"), 0);
    QCOMPARE(m_db->count("t_acc_dtl"), 0);
    // The closing rows are excluded, so any other trail row would mean a partial save.
    QCOMPARE(m_db->count("t_audit_trail", "table_nm <> 't_month_close'"), 0);
}

void TestAuditScreens::calculationDetailOfAClosedMonthSaysWhy()
{
    // The budget document and its line exist before January is closed, so the dialog opens onto a
    // closed month.
    QVERIFY(entry::budgetDoc(*m_db, "202601100001", "010101"));
    QVERIFY(entry::budgetLine(*m_db, "202601100001", "01", "후원금", 100000, 0));
    closeMonth(1);
    // Opened read-only with the reason, before anything is typed; an operator is sent to
    // the administrator, the administrator to the closing screen.
    for (const char* role : {"20", "10"}) {
        // The loop runs once per role code, and the expected message follows login().isAdmin() for
        // each.
        m_mod->login.gAdmin_cd = QString::fromLatin1(role);
        TFBudgA01Calc d("202601100001", "01", &dm());
        QVERIFY(ui::open(&d));
        QCOMPARE(widget<QLabel>(&d, "lblReason")->text(),
                 MonthClosing::refusalMessage("202601", dm().login().isAdmin()));
        QVERIFY(widget<QLabel>(&d, "lblReason")->isVisible());
        QVERIFY(!widget<QPushButton>(&d, "BitBtnSave")->isEnabled());
        QVERIFY(!widget<QPushButton>(&d, "BitBtnDelete")->isEnabled());
        QVERIFY(ui::edit(&d, "edtCalc_text")->isReadOnly());
    }
    QVERIFY(MonthClosing::refusalMessage("202601", false).contains("관리자에게"));
    QVERIFY(MonthClosing::refusalMessage("202601", true).contains("8.6 월 마감"));
    // Opening the read-only dialog writes no calculation row and no trail row.
    QCOMPARE(m_db->count("t_budg_calc"), 0);
    QCOMPARE(m_db->count("t_audit_trail", "table_nm = 't_budg_calc'"), 0);
}

void TestAuditScreens::headerDialogCannotMoveADateIntoAClosedMonth()
{
    seedResolution("202603150001", "20260315");
    closeMonth(1);
    closeMonth(2);
    TFAcc_mst_update d("20", "202603150001", &dm());
    QVERIFY(ui::open(&d));
    // 27 February lies in the closed February, while the document itself is in open March.
    widget<QDateEdit>(&d, "dtIn_date")->setDate(QDate(2026, 2, 27));
    click(&d, "BitBtnSave");
    QCOMPARE(m_ui->lastInfo(),
             QString("저장하지 못했습니다.\n") + MonthClosing::refusalMessage("202602", dm().login().isAdmin()));
    QVERIFY(d.isVisible()); // the input stays for another try
    // The refused save leaves in_date and the trail untouched.
    QCOMPARE(m_db->scalar("select in_date from t_acc_mst"), QString("20260315"));
    QCOMPARE(m_db->count("t_audit_trail", "table_nm = 't_acc_mst'"), 0);

    // Within the open months the move is stored and recorded.
    widget<QDateEdit>(&d, "dtIn_date")->setDate(QDate(2026, 3, 20));
    click(&d, "BitBtnSave");
    QCOMPARE(m_db->scalar("select in_date from t_acc_mst"), QString("20260320"));
    // A stored move writes exactly one update row for the header.
    QCOMPARE(m_db->count("t_audit_trail", "table_nm = 't_acc_mst' and action_cd = 'U'"), 1);
}

void TestAuditScreens::historyButtonListsTheChanges()
{
    seedResolution("202603150001", "20260315");
    const LoginScope scope = LoginScope::of(m_mod->login);
    // The seeded line is the only one, so its my_id addresses it for updateLine.
    const qint64 myId = m_db->scalar("select my_id from t_acc_dtl").toLongLong();
    // Two edits by two users, and a line of another document that must not show.
    QVERIFY(dm().ExecSQL_Query(
        ResolutionSql::updateLine(scope, "20", myId, {"복사용지 A4", 12000, "", ""})));
    m_mod->login.gEmp_id = "user02";
    m_mod->login.gEmp_nm = "박직원";
    QVERIFY(dm().ExecSQL_Query(
        ResolutionSql::updateLine(scope, "20", myId, {"복사용지 A4", 15000, "", ""})));
    QVERIFY(dm().ExecSQL_Query(ResolutionSql::insertHeader(scope, "20", "020101", "2001",
                                                           "202603160001", "20260316", "x")));

    TForm02 s("20", "202603150001", &dm());
    s.show();
    click(&s, "btnHistory");
    // The history dialog is created as a child of the form, so findChild reaches it.
    auto* history = s.findChild<TFAuditHistory*>();
    QVERIFY(history);
    QVERIFY(history->isVisible());
    auto* grid = widget<QTableWidget>(history, "DBGrid1");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(column(grid, 1), (QStringList{"김관리 (first01)", "박직원 (user02)"}));
    QCOMPARE(column(grid, 2), (QStringList{"수정", "수정"}));
    QCOMPARE(column(grid, 3), (QStringList{"결의서 줄 01", "결의서 줄 01"}));
    // Each entry lists only what changed: the first edit the summary, the second the amount,
    // written with thousands separators.
    QCOMPARE(grid->item(0, 4)->text(), QString("적요: 복사용지 → 복사용지 A4"));
    QCOMPARE(grid->item(1, 4)->text(), QString("금액: 12,000 → 15,000"));
    QCOMPARE(widget<QLabel>(history, "cnt1")->text(), QString("2 건"));
    // One line an entry; the chosen one whole below the list.
    for (int r = 0; r < grid->rowCount(); ++r)
        QCOMPARE(grid->rowHeight(r), grid->verticalHeader()->defaultSectionSize());
    // Selecting a row fills memoDetail with three lines: who and when, the table caption with the
    // row text, then each change indented by two spaces.
    grid->setCurrentCell(0, 0);
    const QStringList detail =
        widget<QPlainTextEdit>(history, "memoDetail")->toPlainText().split(u'\n');
    QVERIFY2(detail.size() == 3, qPrintable(detail.join(u'|')));
    QVERIFY(detail.at(0).contains("김관리 (first01)"));
    QCOMPARE(detail.at(1), QString("결의서 줄 - 구분: 지출, 결의번호: 202603150001, 순번: 01"));
    QCOMPARE(detail.at(2), QString("  적요: 복사용지 → 복사용지 A4"));
}

// Each test run makes three trail rows in this order: January's closing by 김관리, the line edit by
// user02, and the partner insert by 김관리.
void TestAuditScreens::trailScreenFilters_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lastMonth");
    QTest::addColumn<QStringList>("rows"); // row_key of each row shown

    const QStringList all{"busi_cd=10, close_ym=202601",
                          "busi_cd=10, clss_cd=20, acc_no=202603150001, seq_no=01",
                          "comp_no=000009"};
    QTest::newRow("everything") << ""
                                << ""
                                << "" << false << all;
    QTest::newRow("by user id") << "user02"
                                << ""
                                << "" << false << QStringList{all.at(1)};
    // A part of the name matches 김관리, who made the first and third changes.
    QTest::newRow("by part of a name") << "관리"
                                       << ""
                                       << "" << false << QStringList{all.at(0), all.at(2)};
    QTest::newRow("by table") << ""
                              << "t_company"
                              << "" << false << QStringList{all.at(2)};
    QTest::newRow("by changed value") << ""
                                      << ""
                                      << "A4" << false << QStringList{all.at(1)};
    // No trail text holds a percent sign, so an empty result shows that "%" is not used as a
    // pattern.
    QTest::newRow("text with a wildcard is literal") << ""
                                                     << ""
                                                     << "%" << false << QStringList{};
    // Every change is made today, so the whole of last month holds none.
    QTest::newRow("another period") << ""
                                    << ""
                                    << "" << true << QStringList{};
}

void TestAuditScreens::trailScreenFilters()
{
    QFETCH(QString, user);
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(bool, lastMonth);
    QFETCH(QStringList, rows);

    // Seeding adds no trail rows, so the rows listed in the data come only from the steps below.
    seedResolution("202603150001", "20260315");
    const LoginScope scope = LoginScope::of(m_mod->login);
    closeMonth(1);
    const qint64 myId = m_db->scalar("select my_id from t_acc_dtl").toLongLong();
    m_mod->login.gEmp_id = "user02";
    m_mod->login.gEmp_nm = "박직원";
    QVERIFY(dm().ExecSQL_Query(
        ResolutionSql::updateLine(scope, "20", myId, {"복사용지 A4", 12000, "", ""})));
    m_mod->login.gEmp_id = "first01";
    m_mod->login.gEmp_nm = "김관리";
    QVERIFY(dm().ExecSQL_Query(
        SqlStatement("insert into t_company(gb_comp_no, comp_no, comp_nm) values(?, ?, ?)",
                     {kOrg, "000009", "새거래처"})));

    TFAuditTrail s(&dm());
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    if (lastMonth) {
        const QDate d = QDate::currentDate().addMonths(-1);
        widget<QDateEdit>(&s, "dt1")->setDate(QDate(d.year(), d.month(), 1));
        widget<QDateEdit>(&s, "dt2")->setDate(QDate(d.year(), d.month(), d.daysInMonth()));
    } else {
        // Only the start date moves, to yesterday, so today's changes fall inside the period.
        widget<QDateEdit>(&s, "dt1")->setDate(QDate::currentDate().addDays(-1));
    }
    ui::type(widget<QLineEdit>(&s, "edtUser"), user);
    auto* tables = widget<QComboBox>(&s, "cmbTable");
    // An empty or unknown table gives index -1, which qMax turns into the first entry; the
    // "everything" row expects that entry to filter nothing.
    tables->setCurrentIndex(qMax(0, tables->findData(table)));
    ui::type(widget<QLineEdit>(&s, "edtText"), text);
    click(&s, "BitBtnSearch");
    auto* grid = widget<DataGrid>(&s, "DBGrid1");
    QCOMPARE(gridColumn(grid, "row_key"), rows);
    if (!rows.isEmpty())
        QVERIFY(gridColumn(grid, "action_nm").contains("수정") || rows.size() < 3);
}

void TestAuditScreens::trailScreenExports()
{
    // The only trail row is the closing, stored as an insert made by 김관리.
    closeMonth(1);
    TFAuditTrail s(&dm());
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    click(&s, "BitBtnSearch");
    // Answers the export question; the screen then opens the written workbook, which the
    // ScriptedUi records in opened.
    m_ui->answers << true;
    click(&s, "SpeedButtonExcel");
    QCOMPARE(m_ui->questions.last(), QString("엑셀로 자료를 보내시겠습니까?"));
    QCOMPARE(m_ui->opened.size(), 1);
    WorkbookReader wb;
    QVERIFY2(wb.open(m_ui->opened.last()), qPrintable(wb.errorString()));
    const WorkbookSheet& sh = wb.sheet(0);
    // Cell (1, 1) of the sheet holds the title and row 2 the period, so the data rows begin after
    // them.
    QCOMPARE(sh.text(1, 1), QString("변경 이력"));
    QVERIFY(sh.text(2, 1).startsWith("기간: "));
    // Title rows, the header, then the one change: a closing by 김관리.
    bool found = false;
    // The change is searched for in rows 3 to 6 so the test doesn't depend on how many title and
    // header rows come first; column 3 holds the user name and column 7 the action.
    for (int r = 3; r <= 6 && !found; ++r)
        found = sh.text(r, 3) == QString("김관리") && sh.text(r, 7) == QString("입력");
    QVERIFY(found);
}

// 8.7 names tables and columns as the screens do, writes changes as "항목: 이전 → 이후" and
// shows the chosen entry whole; its print and export take the same words.
void TestAuditScreens::trailScreenReadsInWords()
{
    seedResolution("202603150001", "20260315");
    const LoginScope scope = LoginScope::of(m_mod->login);
    const qint64 myId = m_db->scalar("select my_id from t_acc_dtl").toLongLong();
    QVERIFY(dm().ExecSQL_Query(
        ResolutionSql::updateLine(scope, "20", myId, {"복사용지 A4", 1234567, "", ""})));
    closeMonth(1);

    TFAuditTrail s(&dm());
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    widget<QDateEdit>(&s, "dt1")->setDate(QDate::currentDate().addDays(-1));
    click(&s, "BitBtnSearch");
    auto* grid = widget<DataGrid>(&s, "DBGrid1");
    // Two rows, the line edit and the closing; the line's row is found by its stored table name
    // and 1 - line is the other one.
    QCOMPARE(grid->rowCount(), 2);
    const int line = gridColumn(grid, "table_nm").indexOf("t_acc_dtl");
    QVERIFY(line >= 0);
    QCOMPARE(gridColumn(grid, "table_caption").at(line), QString("결의서 줄"));
    QCOMPARE(gridColumn(grid, "row_text").at(line),
             QString("구분: 지출, 결의번호: 202603150001, 순번: 01"));
    QCOMPARE(gridColumn(grid, "change_text").at(line),
             QString("적요: 복사용지 → 복사용지 A4, 금액: 12,000 → 1,234,567"));
    QVERIFY2(gridColumn(grid, "change_text")
                 .at(1 - line)
                 .startsWith("사업: 10, 마감월: 2026-01, 마감: 예, "),
             qPrintable(gridColumn(grid, "change_text").at(1 - line)));
    // No stored name of a table or column shows in what the user reads.
    static const QRegularExpression stored(QStringLiteral("t_[a-z]|[a-z]_[a-z]|[{}\"]"));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) {
                const QString shown = grid->model()->index(r, c).data().toString();
                QVERIFY2(!stored.match(shown).hasMatch(), qPrintable(shown));
            }
    // Item 0 is the entry that filters nothing, so item 1 is the first table choice.
    QCOMPARE(widget<QComboBox>(&s, "cmbTable")->itemText(1).contains("t_"), false);

    grid->setCurrentRow(line);
    // The detail puts each change on its own line indented by two spaces, not joined by commas as
    // in the grid.
    const QString detail = widget<QPlainTextEdit>(&s, "memoDetail")->toPlainText();
    QVERIFY2(detail.contains("\n  적요: 복사용지 → 복사용지 A4\n  금액: 12,000 → 1,234,567"),
             qPrintable(detail));

    // The export writes the words too.
    m_ui->answers << true;
    click(&s, "SpeedButtonExcel");
    QCOMPARE(m_ui->opened.size(), 1);
    WorkbookReader wb;
    QVERIFY2(wb.open(m_ui->opened.last()), qPrintable(wb.errorString()));
    const WorkbookSheet& sh = wb.sheet(0);
    bool found = false;
    // Column 8 of the export holds the same change text the grid shows.
    for (int r = 3; r <= 6 && !found; ++r)
        found = sh.text(r, 8) == QString("적요: 복사용지 → 복사용지 A4, 금액: 12,000 → 1,234,567");
    QVERIFY(found);
}

QTEST_MAIN(TestAuditScreens)
#include "tst_auditscreens.moc"
