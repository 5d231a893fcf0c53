/*
 * Tests the data layer's write path on a real database. Builder statements go through
 * TFDM::ExecSQL_Query or a UnitOfWork; the data layer parses each into a WriteShape, refuses
 * writes of audited tables whose shape it cannot read or that fall in a closed month, and writes
 * t_audit_trail rows in the same transaction. MonthClosing keeps the closed state of each month
 * that these checks consult, and NumberAllocator shares document numbers between modules. Each
 * test gets a fresh TestDb with one organisation and a module signed in as its account. Seeds
 * written with TestDb::exec bypass the module and leave no trail, and the tests compare counts and
 * JSON values read back from the tables.
 */
#include "TestDb.h"

#include "common/UiHooks.h"

#include "app/sql/AccountSql.h"
#include "codes/sql/AccCodeSql.h"
#include "codes/sql/BudgCodeSql.h"
#include "codes/sql/BusiCodeSql.h"
#include "codes/sql/CompanySql.h"
#include "codes/sql/EmployeeSql.h"
#include "codes/sql/OfficeSql.h"
#include "data/AuditTrail.h"
#include "data/MonthClosing.h"
#include "data/NumberAllocator.h"
#include "data/PasswordHash.h"
#include "data/UnitOfWork.h"
#include "data/WriteShape.h"
#include "entry/sql/BudgetSql.h"
#include "entry/sql/ResolutionSql.h"
#include "report/ResolutionReport.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

using Action = WriteShape::Action;
// Registered so that SqlStatement and WriteShape::Action values can be columns of data-driven
// tests.
Q_DECLARE_METATYPE(SqlStatement)
Q_DECLARE_METATYPE(WriteShape::Action)

namespace {

// Every test works in this organisation and business, and closing and trail checks are scoped by
// both.
const QString kOrg = QStringLiteral("000001");
const QString kBusi = QStringLiteral("10");

// The scope the builders and MonthClosing take: organisation, business and accounting year.
LoginScope scope()
{
    return {kOrg, kBusi, QStringLiteral("2026")};
}

// Parses a stored JSON column. Text that is not a JSON object yields an empty object, so the key
// and value checks then fail.
QJsonObject object(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// The data layer's month closing and audit trail, against a real database: every write of
// an audited table goes through the unit of work, which refuses closed months and records
// the change in the same transaction.
class TestAudit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyWriteBuilderIsFollowed_data();
    void everyWriteBuilderIsFollowed();
    void unreadableWriteOfAnAuditedTableIsRefused();

    void closingOrder_data();
    void closingOrder();
    void reopeningKeepsTheReasonAndClosesAgain();
    void onlyAnAdministratorCloses();

    void closedMonthRefusesDocumentWrites_data();
    void closedMonthRefusesDocumentWrites();
    void printingAClosedDocumentIsAllowed();
    void otherBusinessIsNotClosed();
    void closingAndSavingExcludeEachOther_data();
    void closingAndSavingExcludeEachOther();

    void insertUpdateDeleteAreRecorded();
    void unchangedUpdateRecordsNothing();
    void failedWriteRecordsNothing();
    void auditRowThatCannotBeWrittenFailsTheWrite();
    void employeeTrailHasNoPassword();
    void twoWorkstationsEachAuditedOnce();

private:
    // A resolution of 2026-03 with one line, written directly (no trail).
    void seedResolution(const QString& accNo, const QString& date);
    // Closes the given month of the test year through MonthClosing, and fails the test with
    // MonthClosing's error text when it refuses.
    void close(int month);
    // Counts trail rows, optionally filtered by a condition with bound values.
    int trailCount(const QString& where = QString(), const QVariantList& binds = {}) const
    {
        return m_db->count("t_audit_trail", where, binds);
    }
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    // The module whose writes are checked; every dm() write in this class goes through it.
    TFDM& dm() { return m_mod->dm; }
};

void TestAudit::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestAudit::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->addOrganisation(kOrg, "첫째복지관", "first01", "pw1234", kBusi));
    // The module is bound to the test organisation and business, and the employee id and name set
    // here are what trail and closing rows record.
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    m_mod->login.gEmp_id = "first01";
    m_mod->login.gEmp_nm = "김관리";
}

void TestAudit::cleanup()
{
    ResetUiHooks(); // a hook of a failed test may hold its locals
    m_mod.reset();
    m_db.reset();
}

void TestAudit::seedResolution(const QString& accNo, const QString& date)
{
    // Written straight through the test database, so neither the closing check nor the trail sees
    // these rows. The single line is seq_no 01 with 12000, which later tests compare against.
    QVERIFY(m_db->exec("insert into t_acc_mst(gb_comp_no, busi_cd, clss_cd, acc_no, chld_cd, "
                       "acc_cd, in_date, appr_date, cash_date, incm_date, emp_no, reg_date) "
                       "values(?, ?, '20', ?, '020101', '2001', ?, ?, ?, ?, '', ?)",
                       {kOrg, kBusi, accNo, date, date, date, date, date}));
    QVERIFY(m_db->exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                       "summary, in_mon, comp_no, comp_nm, reg_date) "
                       "values(?, ?, '20', ?, '01', '복사용지', 12000, '', '', ?)",
                       {kOrg, kBusi, accNo, date}));
}

void TestAudit::close(int month)
{
    QString error;
    QVERIFY2(MonthClosing::closeMonth(dm(), scope(), 2026, month, &error), qPrintable(error));
}

// Every builder that writes an audited table gives a statement the data layer can follow:
// a builder whose shape it could not read would be refused at once.
void TestAudit::everyWriteBuilderIsFollowed_data()
{
    // Each row pairs a builder's statement with the table, action and one column its parsed shape
    // is expected to report.
    QTest::addColumn<SqlStatement>("statement");
    QTest::addColumn<QString>("table");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("assigned"); // one column it assigns, or the condition's start

    const LoginScope s = scope();
    ResolutionSql::Line line{"적요", 1000, "000001", "대한문구"};
    BudgetSql::Line bline{"적요", 1000, 2000};
    BudgetSql::Calc calc{"1000 x 2", 1000, 2, 2000, ""};
    QTest::newRow("resolution header")
        << ResolutionSql::insertHeader(s, "20", "020101", "2001", "202603150001", "20260315",
                                       "20260315")
        << "t_acc_mst" << Action::Insert << "in_date";
    QTest::newRow("resolution line")
        << ResolutionSql::insertLine(s, "20", "202603150001", "01", line, "20260315") << "t_acc_dtl"
        << Action::Insert << "acc_no";
    QTest::newRow("resolution line edit")
        << ResolutionSql::updateLine(s, "20", 5, line) << "t_acc_dtl" << Action::Update << "in_mon";
    QTest::newRow("resolution line delete")
        << ResolutionSql::deleteLine(s, "20", 5) << "t_acc_dtl" << Action::Delete << "";
    QTest::newRow("resolution delete") << ResolutionSql::deleteHeader(s, "20", "202603150001")
                                       << "t_acc_mst" << Action::Delete << "";
    QTest::newRow("header correction")
        << ResolutionSql::updateHeader(s, "20", "202603150001",
                                       {"20260401", "20260401", "20260401", "20260401", ""})
        << "t_acc_mst" << Action::Update << "in_date";
    // markPrinted takes a whole login context rather than a scope, so one is built with only the
    // organisation and business.
    LoginContext login;
    login.gComp_no = kOrg;
    login.gBusi_cd = kBusi;
    QTest::newRow("print mark") << ResolutionStatements::markPrinted(login, "20", "202603150001")
                                << "t_acc_mst" << Action::Update << "prn_yn";
    QTest::newRow("budget header")
        << BudgetSql::insertHeader(s, "010101", "202603150001", "20260315", "20260315", 0)
        << "t_budg_mst" << Action::Insert << "in_date";
    QTest::newRow("budget line") << BudgetSql::insertLine(s, "202603150001", "01", bline, "x")
                                 << "t_budg_dtl" << Action::Insert << "pri_mon";
    QTest::newRow("budget line edit")
        << BudgetSql::updateLine(s, 3, bline) << "t_budg_dtl" << Action::Update << "summary";
    QTest::newRow("budget line delete")
        << BudgetSql::deleteLine(s, 3) << "t_budg_dtl" << Action::Delete << "";
    QTest::newRow("budget delete")
        << BudgetSql::deleteHeader(s, "202603150001") << "t_budg_mst" << Action::Delete << "";
    QTest::newRow("line budget") << BudgetSql::updateLineBudget(s, "202603150001", "01", 5)
                                 << "t_budg_dtl" << Action::Update << "pri_mon";
    QTest::newRow("calc") << BudgetSql::insertCalc(s, "202603150001", "01", "001", calc, "x")
                          << "t_budg_calc" << Action::Insert << "calc_text";
    QTest::newRow("calc edit") << BudgetSql::updateCalc(s, 7, calc) << "t_budg_calc"
                               << Action::Update << "qty";
    QTest::newRow("calc delete") << BudgetSql::deleteCalc(s, 7) << "t_budg_calc" << Action::Delete
                                 << "";
    QTest::newRow("calc of document")
        << BudgetSql::deleteCalcOf(s, "202603150001") << "t_budg_calc" << Action::Delete << "";
    QTest::newRow("business") << busisql::insert(s, {"20", "둘째", 2, "", "Y", "x"})
                              << "t_busi_code" << Action::Insert << "busi_nm";
    QTest::newRow("business edit") << busisql::update(s, {"20", "둘째", 2, "", "Y", "x"})
                                   << "t_busi_code" << Action::Update << "busi_nm";
    QTest::newRow("business delete")
        << busisql::remove(s, "20") << "t_busi_code" << Action::Delete << "";
    budgsql::Item item{"111", "후원금", 1, "", "Y", "x"};
    QTest::newRow("item") << budgsql::insert(s, {4, "10", "0101"}, "010101", item) << "t_budg_code"
                          << Action::Insert << "budg_nm";
    QTest::newRow("item edit") << budgsql::update(s, "9", item) << "t_budg_code" << Action::Update
                               << "budg_nm";
    QTest::newRow("item delete") << budgsql::removeChildless(s, 4, "10", "010101", "9")
                                 << "t_budg_code" << Action::Delete << "";
    accsql::Account account{"20", "020101", "2112001", "기본급", 1, "Y", "", "x"};
    QTest::newRow("account") << accsql::insert(s, "2001", account) << "t_acc_code" << Action::Insert
                             << "acc_nm";
    QTest::newRow("account edit") << accsql::update(s, "4", account) << "t_acc_code"
                                  << Action::Update << "acc_nm";
    QTest::newRow("account delete")
        << accsql::remove(s, "4") << "t_acc_code" << Action::Delete << "";
    companysql::Partner partner;
    partner.name = "대한문구";
    QTest::newRow("partner") << companysql::insert(s, "000001", partner) << "t_company"
                             << Action::Insert << "comp_nm";
    QTest::newRow("partner edit") << companysql::update(s, "000001", partner) << "t_company"
                                  << Action::Update << "comp_nm";
    QTest::newRow("partner delete")
        << companysql::remove(s, "000001") << "t_company" << Action::Delete << "";
    employeesql::Employee e;
    e.id = "user02";
    e.passwordHash = "$argon2id$x";
    // The employee insert is expected to assign emp_pw, which employeeTrailHasNoPassword then
    // keeps out of the trail's values.
    QTest::newRow("employee") << employeesql::insert(s, "00002", "2026031501", e) << "t_employee"
                              << Action::Insert << "emp_pw";
    QTest::newRow("employee edit")
        << employeesql::update(s, "2026031501", e) << "t_employee" << Action::Update << "emp_nm";
    QTest::newRow("employee delete")
        << employeesql::remove(s, "user02") << "t_employee" << Action::Delete << "";
    QTest::newRow("password") << AccountSql::storePassword("$argon2id$y", "user02") << "t_employee"
                              << Action::Update << "emp_pw";
    officesql::Office office;
    office.name = "첫째복지관";
    QTest::newRow("organisation") << officesql::update(s, office) << "t_my_office" << Action::Update
                                  << "comp_nm";
    QTest::newRow("year switch") << officesql::switchYear(s, "2027", "10") << "t_my_office"
                                 << Action::Update << "acc_year";
}

void TestAudit::everyWriteBuilderIsFollowed()
{
    QFETCH(SqlStatement, statement);
    QFETCH(QString, table);
    QFETCH(Action, action);
    QFETCH(QString, assigned);

    // understood is false when the statement's shape cannot be read, which is what makes a write
    // of an audited table refused.
    const WriteShape w = WriteShape::of(statement);
    QCOMPARE(w.table, table);
    QCOMPARE(w.action, action);
    QVERIFY2(w.understood, qPrintable(statement.sql));
    QVERIFY(AuditTrail::isAudited(w.table));
    if (action == Action::Delete) {
        // A delete's rows are found by its own condition, scoped to the organisation.
        QVERIFY2(w.condition.contains("gb_comp_no"), qPrintable(w.condition));
    } else {
        // Inserts and updates must list the expected column among their assignments.
        QVERIFY2(w.assigns(assigned), qPrintable(statement.sql));
    }
    // Every update built here carries a condition of its own.
    if (action == Action::Update)
        QVERIFY2(!w.condition.isEmpty(), qPrintable(statement.sql));
    // The rows it writes can be read with its own values before it is sent.
    UnitOfWork work(dm());
    QVERIFY(work.isOpen());
    // The reader runs each lookup through the open unit and copies the unit's error when it fails.
    // readBefore only reads, and the unit is destroyed without a commit.
    AuditedWrite audit(w, [&](const SqlStatement& st, AuditedWrite::Rows*, QString* error) {
        bool ok = false;
        work.query(st, &ok);
        if (!ok)
            *error = work.lastError();
        return ok;
    });
    QString error;
    QVERIFY2(audit.readBefore(&error), qPrintable(error));
    QVERIFY(!audit.diffKey().isEmpty());
}

void TestAudit::unreadableWriteOfAnAuditedTableIsRefused()
{
    // An insert fed by a select and an update with a from clause, neither of whose written rows
    // the shape can tell.
    const QStringList refused{
        "insert into t_busi_code(gb_comp_no, busi_cd, busi_nm) select gb_comp_no, '30', 'x' "
        "from t_my_office",
        "update t_busi_code set busi_nm = 'x' from t_my_office where 1 = 1"};
    for (const QString& sql : refused) {
        // Each is refused with the table's unreadable-write message, and the counts below show
        // that nothing was written.
        QVERIFY(!dm().ExecSQL_Query(SqlStatement(sql)));
        QCOMPARE(dm().lastError(), AuditTrail::unreadableMessage("t_busi_code"));
    }
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = '30'"), 0);
    QCOMPARE(m_db->count("t_busi_code", "busi_nm = 'x'"), 0);
    // Tables outside the trail are written as before.
    QVERIFY(dm().ExecSQL_Query(
        AccountSql::recordAttempt(kOrg, "first01", true, QDateTime::currentDateTime())));
    // The login history write went through and left no trail row.
    QCOMPARE(trailCount(), 0);
}

void TestAudit::closingOrder_data()
{
    // The months in closedFirst are closed in order before the action, and message is the expected
    // error, empty when the action is allowed.
    QTest::addColumn<QList<int>>("closedFirst");
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("message");

    QTest::newRow("first month") << QList<int>{} << false << 1 << true << "";
    QTest::newRow("after its predecessors") << QList<int>{1, 2} << false << 3 << true << "";
    // Closing month 3 needs months 1 and 2 closed first. Reopening works backwards from the last
    // closed month, so month 1 cannot reopen while month 2 stays closed.
    QTest::newRow("skipping a month") << QList<int>{1} << false << 3 << false
                                      << "2026년 3월을 마감하려면 2026년 2월부터 마감하세요.";
    QTest::newRow("closed twice") << QList<int>{1} << false << 1 << false
                                  << "2026년 1월은 이미 마감되었습니다.";
    QTest::newRow("reopen the last") << QList<int>{1, 2} << true << 2 << true << "";
    QTest::newRow("reopen under a later one")
        << QList<int>{1, 2} << true << 1 << false
        << "2026년 2월이 마감되어 있어 2026년 1월의 마감을 해제할 수 없습니다.";
    QTest::newRow("reopen an open month")
        << QList<int>{1} << true << 4 << false << "2026년 4월은 마감되어 있지 않습니다.";
}

void TestAudit::closingOrder()
{
    QFETCH(QList<int>, closedFirst);
    QFETCH(bool, reopen);
    QFETCH(int, month);
    QFETCH(bool, allowed);
    QFETCH(QString, message);
    for (int m : closedFirst)
        close(m);
    QString error;
    const bool done = reopen ? MonthClosing::reopenMonth(dm(), scope(), 2026, month, "정정", &error)
                             : MonthClosing::closeMonth(dm(), scope(), 2026, month, &error);
    QCOMPARE(done, allowed);
    QCOMPARE(error, message);
    bool ok = false;
    // months lists all twelve months of the year with their state.
    const QList<MonthClosing::Month> months = MonthClosing::months(dm(), scope(), 2026, &ok);
    QVERIFY(ok);
    QCOMPARE(months.size(), 12);
    // For example, closedFirst {1, 2} with month 2 reopened gives {1}, while closedFirst {1} with
    // a refused close of month 3 stays {1}.
    QList<int> expected = closedFirst;
    if (allowed && reopen)
        expected.removeAll(month);
    if (allowed && !reopen)
        expected << month;
    QList<int> closed;
    for (const MonthClosing::Month& m : months)
        if (m.closed)
            closed << m.month;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(closed, expected);
    // Each change of state is in the trail; a refused one is not.
    QCOMPARE(trailCount("table_nm = 't_month_close'"), closedFirst.size() + (allowed ? 1 : 0));
}

void TestAudit::reopeningKeepsTheReasonAndClosesAgain()
{
    close(1);
    QString error;
    // A reason of only spaces is refused as blank.
    QVERIFY(!MonthClosing::reopenMonth(dm(), scope(), 2026, 1, "  ", &error));
    QCOMPARE(error, QString("마감 해제 사유를 입력하세요."));
    QVERIFY(MonthClosing::reopenMonth(dm(), scope(), 2026, 1, "영수증 누락", &error));
    // Month 1 is at index 0.
    QList<MonthClosing::Month> months = MonthClosing::months(dm(), scope(), 2026);
    QVERIFY(!months[0].closed);
    QCOMPARE(months[0].reason, QString("영수증 누락"));
    // Both names are the employee name set on the module in init.
    QCOMPARE(months[0].reopenedBy, QString("김관리"));
    QCOMPARE(months[0].closedBy, QString("김관리"));

    // Closing again keeps the stored reason.
    close(1);
    months = MonthClosing::months(dm(), scope(), 2026);
    QVERIFY(months[0].closed);
    QCOMPARE(months[0].reason, QString("영수증 누락"));
    // The reopen's trail row is the one whose new values contain open_reason, and its close_yn is
    // 'N'.
    const QJsonObject reopened =
        object(m_db->scalar("select new_values from t_audit_trail where table_nm = 't_month_close' "
                            "and new_values like '%open_reason%'"));
    QCOMPARE(reopened.value("open_reason").toString(), QString("영수증 누락"));
    QCOMPARE(reopened.value("close_yn").toString(), QString("N"));
}

void TestAudit::onlyAnAdministratorCloses()
{
    // With role code 20 the closing is refused and no t_month_close row is created.
    m_mod->login.gAdmin_cd = "20";
    QString error;
    QVERIFY(!MonthClosing::closeMonth(dm(), scope(), 2026, 1, &error));
    QCOMPARE(error, QString("월 마감은 관리자만 할 수 있습니다."));
    QCOMPARE(m_db->count("t_month_close"), 0);
}

// Saves, line deletes and header corrections of a closed month's documents are refused
// before anything is sent: nothing written, nothing in the trail.
void TestAudit::closedMonthRefusesDocumentWrites_data()
{
    QTest::addColumn<QString>("date");   // the stored document's date
    QTest::addColumn<QString>("write");  // what the user does
    QTest::addColumn<QString>("closed"); // the month named by the refusal

    QTest::newRow("line added to a closed document") << "20260115"
                                                     << "add line"
                                                     << "202601";
    QTest::newRow("line edited") << "20260115"
                                 << "edit line"
                                 << "202601";
    QTest::newRow("line deleted") << "20260115"
                                  << "delete line"
                                  << "202601";
    QTest::newRow("document deleted") << "20260115"
                                      << "delete header"
                                      << "202601";
    // No stored document here: the new header's own date lies in the closed month.
    QTest::newRow("new document in a closed month") << ""
                                                    << "new document"
                                                    << "202601";
    // The stored date is in an open month and the correction moves it into the closed one.
    QTest::newRow("date moved into a closed month") << "20260315"
                                                    << "move to january"
                                                    << "202601";
    // The target month is open but the stored document lies in the closed one, so the month a
    // document leaves is checked as well.
    QTest::newRow("date moved out of a closed month") << "20260115"
                                                      << "move to march"
                                                      << "202601";
    // The line is refused for its budget header, which is seeded below in month 1.
    QTest::newRow("budget line of a closed month") << "20260115"
                                                   << "budget line"
                                                   << "202601";
}

void TestAudit::closedMonthRefusesDocumentWrites()
{
    QFETCH(QString, date);
    QFETCH(QString, write);
    QFETCH(QString, closed);
    // An empty date means no stored document; otherwise the document number is the date followed
    // by 0001.
    const QString accNo = date.isEmpty() ? QString() : date + "0001";
    if (!accNo.isEmpty())
        seedResolution(accNo, date);
    // The budget header for the budget line case, written directly so it leaves no trail.
    QVERIFY(
        m_db->exec("insert into t_budg_mst(gb_comp_no, busi_cd, chld_cd, acc_no, in_date, "
                   "emp_no, reg_date) values(?, ?, '010101', '202601150009', '20260115', '', '')",
                   {kOrg, kBusi}));
    close(1);
    const int trailBefore = trailCount();
    // The seeded line's my_id, used to edit and delete it; empty when nothing was seeded.
    const QString myId =
        accNo.isEmpty() ? QString()
                        : m_db->scalar("select my_id from t_acc_dtl where acc_no = ?", {accNo});
    const LoginScope s = scope();
    const ResolutionSql::Line line{"토너", 50000, "", ""};
    SqlStatement st;
    // Lines and new documents carry a later registration date, so only the document dates can
    // cause the refusal.
    if (write == "add line")
        st = ResolutionSql::insertLine(s, "20", accNo, "02", line, "20260401");
    else if (write == "edit line")
        st = ResolutionSql::updateLine(s, "20", myId.toLongLong(), line);
    else if (write == "delete line")
        st = ResolutionSql::deleteLine(s, "20", myId.toLongLong());
    else if (write == "delete header")
        st = ResolutionSql::deleteHeader(s, "20", accNo);
    else if (write == "new document")
        st = ResolutionSql::insertHeader(s, "20", "020101", "2001", "202601200001", "20260120",
                                         "20260401");
    else if (write == "move to january")
        st = ResolutionSql::updateHeader(s, "20", accNo,
                                         {"20260110", "20260110", "20260110", "20260110", ""});
    else if (write == "move to march")
        st = ResolutionSql::updateHeader(s, "20", accNo,
                                         {"20260310", "20260310", "20260310", "20260310", ""});
    else if (write == "budget line")
        st = BudgetSql::insertLine(s, "202601150009", "01", {"후원", 0, 1000}, "20260401");
    QVERIFY(!st.sql.isEmpty());

    // One number covering three tables: one header, one line and no budget lines give 1*1000 +
    // 1*10 + 0 = 1010, so any added or removed row changes it.
    const QString tables = "select (select count(*) from t_acc_mst) * 1000 + "
                           "(select count(*) from t_acc_dtl) * 10 + "
                           "(select count(*) from t_budg_dtl)";
    const QString rowsBefore = m_db->scalar(tables);
    // The header's in_date, to show that a date correction did not land.
    const QString textBefore =
        m_db->scalar("select in_date from t_acc_mst where acc_no = ?", {accNo});
    {
        UnitOfWork work(dm());
        QVERIFY(!work.exec(st));
        // The refusal text depends on whether the signed-in user is an administrator.
        QCOMPARE(work.lastError(), MonthClosing::refusalMessage(closed, dm().login().isAdmin()));
        QVERIFY(!work.lastWasKeyClash());
        // The unit stays usable: the refusal cost nothing else.
        QVERIFY(work.commit());
    }
    // Outside a unit the data module refuses it the same way.
    QVERIFY(!dm().ExecSQL_Query(st));
    // Outside a unit the text names the month: the first four characters of closed fill the year,
    // the rest the month.
    QCOMPARE(dm().lastError(),
             QString("마감된 월의 자료입니다 (%1-%2). 먼저 8.6 월 마감에서 이 달의 마감을 해제하세요.")
                 .arg(closed.left(4), closed.mid(4)));
    QCOMPARE(m_db->scalar(tables), rowsBefore);
    QCOMPARE(m_db->scalar("select in_date from t_acc_mst where acc_no = ?", {accNo}), textBefore);
    QCOMPARE(trailCount(), trailBefore);

    // Reopened, the same write goes through and is recorded.
    QString error;
    // The reopen adds its own trail row, so the recorded write brings the count past trailBefore +
    // 1.
    QVERIFY2(MonthClosing::reopenMonth(dm(), s, 2026, 1, "정정", &error), qPrintable(error));
    QVERIFY2(dm().ExecSQL_Query(st), qPrintable(dm().lastError()));
    QVERIFY(trailCount() > trailBefore + 1);
}

void TestAudit::printingAClosedDocumentIsAllowed()
{
    seedResolution("202601150001", "20260115");
    close(1);
    QVERIFY2(
        dm().ExecSQL_Query(ResolutionStatements::markPrinted(m_mod->login, "20", "202601150001")),
        qPrintable(dm().lastError()));
    // markPrinted passes in the closed month and sets prn_yn to 'P'.
    QCOMPARE(m_db->scalar("select prn_yn from t_acc_mst"), QString("P"));
    // isClosed judges by the month of the date it is given.
    QVERIFY(MonthClosing::isClosed(dm(), scope(), "20260115"));
    QVERIFY(!MonthClosing::isClosed(dm(), scope(), "20260215"));
}

void TestAudit::otherBusinessIsNotClosed()
{
    seedResolution("202601150001", "20260115");
    close(1);
    LoginScope other = scope();
    // Same organisation and year but business 20: its month 1 stays open and its headers are
    // written.
    other.busi = "20";
    QVERIFY(!MonthClosing::isClosed(dm(), other, "20260115"));
    QVERIFY(dm().ExecSQL_Query(ResolutionSql::insertHeader(other, "20", "020101", "2001",
                                                           "202601150001", "20260115", "x")));
}

// Two workstations: an administrator closes January while an operator saves a line into
// it. Whichever comes first, the other waits for its end: a save whose check ran before the
// closing committed is stored before it, and a save that comes after is refused.
void TestAudit::closingAndSavingExcludeEachOther_data()
{
    QTest::addColumn<bool>("closingFirst");
    QTest::newRow("the closing is under way, then the save") << true;
    QTest::newRow("the save is under way, then the closing") << false;
}

void TestAudit::closingAndSavingExcludeEachOther()
{
    // Seeing the other side wait relies on pg_locks, which only PostgreSQL has.
    if (m_db->backend() != Backend::PostgreSQL)
        QSKIP("SQLite's write lock already keeps any two writers apart");
    QFETCH(bool, closingFirst);
    seedResolution("202601100001", "20260110");
    const LoginScope s = scope();
    const SqlStatement save = ResolutionSql::insertLine(
        s, "20", "202601100001", "02", ResolutionSql::Line{"토너", 50000, "", ""}, "20260401");
    // Each side builds its own TFDM from this connection text, so the two sides hold separate
    // connections.
    const QString text = m_db->connectionText();

    // The other workstation, on a thread with its own data module and connections.
    std::atomic<bool> done{false};
    // done is atomic because the main thread polls it while the other thread sets it. otherOk and
    // otherError are read only after join.
    bool otherOk = false;
    QString otherError;
    const auto otherSaves = [&] {
        LoginContext login;
        login.gComp_no = kOrg;
        login.gBusi_cd = kBusi;
        login.gAcc_year = "2026";
        login.gAdmin_cd = "20";
        TFDM other(login);
        other.setConnectionText(text);
        UnitOfWork work(other);
        otherOk = work.exec(save) && work.commit();
        otherError = work.lastError();
        done = true;
    };
    const auto otherCloses = [&] {
        LoginContext login;
        login.gComp_no = kOrg;
        login.gBusi_cd = kBusi;
        login.gAcc_year = "2026";
        // The closer uses role 10, because role 20 may not close a month.
        login.gAdmin_cd = "10";
        TFDM other(login);
        other.setConnectionText(text);
        otherOk = MonthClosing::closeMonth(other, s, 2026, 1, &otherError);
        done = true;
    };
    // Until the other one waits for this one's lock (or, without a lock, is done already).
    const auto otherWaits = [&] {
        // Polls every 20 ms, for at most 20 s, for any lock request not yet granted. It returns
        // false if the other side finishes, or time runs out, without one.
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 20000) {
            if (m_db->scalar("select count(*) from pg_locks where not granted") != "0")
                return true;
            QThread::msleep(20);
        }
        return false;
    };

    // The one who waits is shown waiting (on its own thread here).
    QMutex shownLock;
    QStringList shown;
    // The hook is called on the other thread, so the list is guarded by the mutex.
    uiHooks().waiting = [&](const QString& t) {
        QMutexLocker locked(&shownLock);
        shown << t;
    };
    if (closingFirst) {
        // The closing runs while this unit is open and uncommitted, so the saver started next must
        // wait for the commit and then finds the month closed.
        UnitOfWork closing(dm());
        QString error;
        QVERIFY2(MonthClosing::closeMonth(dm(), s, 2026, 1, &error), qPrintable(error));
        std::thread saver(otherSaves);
        const bool waited = otherWaits();
        // Committing releases the lock the saver is waiting on.
        const bool closedFirst = closing.commit();
        saver.join();
        QVERIFY(closedFirst);
        QVERIFY2(waited, "the save did not wait for the closing");
        QVERIFY(!otherOk);
        QVERIFY2(MonthClosing::isRefusal(otherError), qPrintable(otherError));
        // Only the seeded line exists.
        QCOMPARE(m_db->count("t_acc_dtl", "acc_no = ?", {"202601100001"}), 1);
    } else {
        LoginContext login;
        login.gComp_no = kOrg;
        login.gBusi_cd = kBusi;
        login.gAcc_year = "2026";
        login.gAdmin_cd = "20";
        TFDM saverDm(login);
        saverDm.setConnectionText(text);
        // The save sits in an uncommitted unit on a second module, so its lock is held when the
        // closer starts.
        UnitOfWork saving(saverDm);
        QVERIFY2(saving.exec(save), qPrintable(saving.lastError()));
        std::thread closer(otherCloses);
        const bool waited = otherWaits();
        // Read before the commit: if the closing had already finished by now, it did not wait for
        // the save.
        const bool closedBeforeTheSaveEnded = done;
        QVERIFY(saving.commit());
        closer.join();
        QVERIFY2(waited && !closedBeforeTheSaveEnded,
                 "the month was closed while a save into it was under way");
        QVERIFY2(otherOk, qPrintable(otherError));
        // The save committed its line and the closing followed it.
        QCOMPARE(m_db->count("t_acc_dtl", "acc_no = ?", {"202601100001"}), 2);
    }
    // Removes the hook before shown is read, so no further call can touch the list during the
    // comparison.
    ResetUiHooks();
    // The waiting side shows the waiting message for month 1 once, then an empty text when the
    // wait ends.
    QCOMPARE(shown, (QStringList{MonthClosing::waitingMessage("202601"), QString()}));
    // Month 1 ends closed in both orders.
    QVERIFY(MonthClosing::isClosed(dm(), s, "20260115"));
}

void TestAudit::insertUpdateDeleteAreRecorded()
{
    const LoginScope s = scope();
    {
        UnitOfWork work(dm());
        QVERIFY(work.exec(ResolutionSql::insertHeader(s, "20", "020101", "2001", "202603150001",
                                                      "20260315", "20260315")));
        QVERIFY(work.exec(ResolutionSql::insertLine(
            s, "20", "202603150001", "01", {"복사용지", 12000, "000001", "대한문구"}, "20260315")));
        // Nothing is seen by others before the commit, the trail included.
        QCOMPARE(trailCount(), 0);
        QVERIFY(work.commit());
    }
    QCOMPARE(trailCount(), 2);
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("select gb_comp_no, busi_cd, emp_id, emp_nm, table_nm, row_key, doc_no, "
                   "action_cd, old_values, new_values, audit_time from t_audit_trail "
                   "where table_nm = 't_acc_dtl'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), kOrg);
    QCOMPARE(q.value(1).toString(), kBusi);
    QCOMPARE(q.value(2).toString(), QString("first01"));
    QCOMPARE(q.value(3).toString(), QString("김관리"));
    // row_key lists the key columns after the organisation with their values, and doc_no is the
    // document number.
    QCOMPARE(q.value(5).toString(),
             QString("busi_cd=10, clss_cd=20, acc_no=202603150001, seq_no=01"));
    QCOMPARE(q.value(6).toString(), QString("202603150001"));
    QCOMPARE(q.value(7).toString(), QString("I"));
    QVERIFY(q.value(8).toString().isEmpty());
    QJsonObject inserted = object(q.value(9).toString());
    QCOMPARE(inserted.value("summary").toString(), QString("복사용지"));
    // in_mon is stored in the JSON as text and compared as a number.
    QCOMPARE(inserted.value("in_mon").toString().toDouble(), 12000.0);
    // The generated my_id is kept out of the recorded values.
    QVERIFY(!inserted.contains("my_id"));
    // audit_time is written in the yyyy-MM-dd hh:mm:ss form.
    QCOMPARE(QDateTime::fromString(q.value(10).toString(), "yyyy-MM-dd hh:mm:ss").isValid(), true);
    q.finish(); // SQLite: an unfinished read keeps its snapshot

    // An update records only what changed, before and after.
    const qint64 myId = m_db->scalar("select my_id from t_acc_dtl").toLongLong();
    QVERIFY(dm().ExecSQL_Query(
        ResolutionSql::updateLine(s, "20", myId, {"복사용지 A4", 12000, "000001", "대한문구"})));
    QCOMPARE(trailCount("action_cd = 'U'"), 1);
    const QJsonObject oldValues =
        object(m_db->scalar("select old_values from t_audit_trail where action_cd = 'U'"));
    const QJsonObject newValues =
        object(m_db->scalar("select new_values from t_audit_trail where action_cd = 'U'"));
    QCOMPARE(oldValues.keys(), QStringList{"summary"});
    QCOMPARE(oldValues.value("summary").toString(), QString("복사용지"));
    QCOMPARE(newValues.keys(), QStringList{"summary"});
    QCOMPARE(newValues.value("summary").toString(), QString("복사용지 A4"));

    // A header correction moves dates: each moved date is in the row.
    QVERIFY(dm().ExecSQL_Query(ResolutionSql::updateHeader(
        s, "20", "202603150001", {"20260315", "20260316", "20260317", "20260315", "메모"})));
    const QJsonObject header = object(m_db->scalar(
        "select new_values from t_audit_trail where action_cd = 'U' and table_nm = 't_acc_mst'"));
    // in_date and incm_date keep their values, so only the two moved dates and the new remarks
    // appear.
    QCOMPARE(QStringList(header.keys()), (QStringList{"appr_date", "cash_date", "remarks"}));

    // Deleting the document records each row as it was.
    {
        UnitOfWork work(dm());
        QVERIFY(work.exec(ResolutionSql::deleteLine(s, "20", myId)));
        QVERIFY(work.exec(ResolutionSql::deleteHeader(s, "20", "202603150001")));
        QVERIFY(work.commit());
    }
    QCOMPARE(trailCount("action_cd = 'D'"), 2);
    const QJsonObject deleted = object(m_db->scalar(
        "select old_values from t_audit_trail where action_cd = 'D' and table_nm = 't_acc_dtl'"));
    QCOMPARE(deleted.value("summary").toString(), QString("복사용지 A4"));
    // A delete has no new values.
    QCOMPARE(m_db->scalar("select new_values from t_audit_trail where action_cd = 'D' "
                          "and table_nm = 't_acc_mst'"),
             QString());
    // Two inserts, one line update, one header update and two deletes make 6 rows for the
    // document.
    QCOMPARE(trailCount("doc_no = '202603150001'"), 6);
}

void TestAudit::unchangedUpdateRecordsNothing()
{
    seedResolution("202603150001", "20260315");
    // A partner name never written: the screen's empty box is no change either.
    QVERIFY(m_db->exec("update t_acc_dtl set comp_nm = null"));
    const qint64 myId = m_db->scalar("select my_id from t_acc_dtl").toLongLong();
    // The empty partner name sent by the screen equals the stored null, so nothing is recorded.
    QVERIFY(dm().ExecSQL_Query(
        ResolutionSql::updateLine(scope(), "20", myId, {"복사용지", 12000, "", ""})));
    QCOMPARE(trailCount(), 0);
    QVERIFY(dm().ExecSQL_Query(
        ResolutionSql::updateLine(scope(), "20", myId, {"복사용지", 12000, "", "대한문구"})));
    // Only comp_nm changed, so it alone is recorded.
    QCOMPARE(object(m_db->scalar("select old_values from t_audit_trail")).keys(),
             QStringList{"comp_nm"});
}

void TestAudit::failedWriteRecordsNothing()
{
    seedResolution("202603150001", "20260315");
    const LoginScope s = scope();
    // The same line number again: refused by the unique key, after a recorded insert.
    UnitOfWork work(dm());
    QVERIFY(work.exec(
        ResolutionSql::insertLine(s, "20", "202603150001", "02", {"토너", 50000, "", ""}, "x")));
    QVERIFY(!work.exec(
        ResolutionSql::insertLine(s, "20", "202603150001", "01", {"토너", 50000, "", ""}, "x")));
    // The clash fails only that statement: the unit still commits the first insert and its trail
    // row.
    QVERIFY(work.lastWasKeyClash());
    QVERIFY(work.commit());
    QCOMPARE(trailCount(), 1);
    QCOMPARE(trailCount("row_key like '%seq_no=02'"), 1);

    // A unit rolled back takes its trail with it.
    {
        // Destroyed without a commit, the unit rolls back the line and its trail row together.
        UnitOfWork rolled(dm());
        QVERIFY(rolled.exec(ResolutionSql::insertLine(s, "20", "202603150001", "03",
                                                      {"토너", 50000, "", ""}, "x")));
    }
    QCOMPARE(trailCount(), 1);
    QCOMPARE(m_db->count("t_acc_dtl"), 2);
}

void TestAudit::auditRowThatCannotBeWrittenFailsTheWrite()
{
    seedResolution("202603150001", "20260315");
    const qint64 myId = m_db->scalar("select my_id from t_acc_dtl").toLongLong();
    // Without its table the trail cannot be written: the change is not stored either.
    QSqlQuery drop(m_db->db());
    QVERIFY2(drop.exec("drop table t_audit_trail"), qPrintable(drop.lastError().text()));
    QVERIFY(!dm().ExecSQL_Query(
        ResolutionSql::updateLine(scope(), "20", myId, {"바뀐 적요", 1, "", ""})));
    // The update fails with this message and the row keeps its seeded summary and amount, so the
    // change and its trail row are stored together or not at all.
    QVERIFY2(dm().lastError().startsWith("변경 이력을 기록하지 못해 저장하지 않았습니다"),
             qPrintable(dm().lastError()));
    QCOMPARE(m_db->scalar("select summary from t_acc_dtl"), QString("복사용지"));
    QCOMPARE(m_db->scalar("select in_mon from t_acc_dtl").toDouble(), 12000.0);
}

void TestAudit::employeeTrailHasNoPassword()
{
    const LoginScope s = scope();
    employeesql::Employee e;
    e.name = "박직원";
    e.id = "user02";
    e.role = "20";
    e.busi = kBusi;
    e.use = "Y";
    // The first hash is kept so the trail can be searched for it.
    const QString hash = HashPassword("secret-pass-1");
    QVERIFY(!hash.isEmpty());
    e.passwordHash = hash;
    QVERIFY2(dm().ExecSQL_Query(employeesql::insert(s, "00002", "2026031501", e)),
             qPrintable(dm().lastError()));
    e.name = "박대리";
    e.passwordHash = HashPassword("secret-pass-2");
    QVERIFY(dm().ExecSQL_Query(employeesql::update(s, "2026031501", e)));
    // storePassword changes only the password and is recorded as the third row.
    QVERIFY(dm().ExecSQL_Query(AccountSql::storePassword(HashPassword("secret-pass-3"), "user02")));

    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("select action_cd, old_values, new_values, row_key from t_audit_trail "
                   "where table_nm = 't_employee' order by my_id"));
    QStringList actions;
    while (q.next()) {
        actions << q.value(0).toString();
        const QString values = q.value(1).toString() + q.value(2).toString();
        // Neither the plain passwords, the argon2 prefix nor the first hash may appear in the old
        // or new values.
        for (const QString& secret : {QString("secret-pass"), QString("argon2"), hash})
            QVERIFY2(!values.contains(secret), qPrintable(values));
        QVERIFY(!q.value(3).toString().contains("argon2"));
        // That the password was set or changed is shown, not what it is.
        QCOMPARE(object(q.value(2).toString()).value("emp_pw").toString(),
                 AuditTrail::secretMark());
    }
    q.finish();
    // The insert, the update and the password store.
    QCOMPARE(actions, (QStringList{"I", "U", "U"}));
    const QJsonObject renamed = object(m_db->scalar(
        "select new_values from t_audit_trail where table_nm = 't_employee' and action_cd = 'U' "
        "and new_values like '%emp_nm%'"));
    QCOMPARE(renamed.value("emp_nm").toString(), QString("박대리"));
}

void TestAudit::twoWorkstationsEachAuditedOnce()
{
    // A second module on the same database and organisation, signed in as another employee.
    TestModule other(*m_db, kOrg, kBusi);
    other.login.gEmp_id = "other02";
    other.login.gEmp_nm = "이직원";
    const LoginScope s = scope();
    const NumberSpec numbering = ResolutionSql::documentNumber(s, "20260315");
    NumberAllocator mine(dm());
    NumberAllocator theirs(other.dm);
    // Both allocators propose the same next number before either one saves.
    const QString shown = *mine.propose(numbering);
    QCOMPARE(*theirs.propose(numbering), shown);

    // Saves a header and a line under the allocator's number, starting from shown. It returns the
    // number only when allocation and commit both succeed; if allocation fails, commit is skipped
    // and the unit is destroyed uncommitted.
    const auto save = [&](TFDM& module, NumberAllocator& allocator) {
        UnitOfWork work(module);
        const auto r = allocator.allocate(
            numbering,
            [&](const QString& no) {
                return work.exec(ResolutionSql::insertHeader(s, "20", "020101", "2001", no,
                                                             "20260315", "20260315")) &&
                       work.exec(ResolutionSql::insertLine(s, "20", no, "01",
                                                           {"적요", 1000, "", ""}, "x"));
            },
            shown);
        return r.ok && work.commit() ? r.number : QString();
    };
    // The other side saves first and keeps the shown number. Mine then clashes, and the allocator
    // moves on to another number.
    const QString theirNumber = save(other.dm, theirs);
    const QString myNumber = save(dm(), mine);
    QCOMPARE(theirNumber, shown);
    QVERIFY(!myNumber.isEmpty());
    QVERIFY(myNumber != theirNumber);

    // One insert of each row, by the workstation that wrote it; the clash left nothing.
    QCOMPARE(trailCount(), 4);
    QCOMPARE(trailCount("doc_no = ? and emp_id = 'other02'", {theirNumber}), 2);
    QCOMPARE(trailCount("doc_no = ? and emp_id = 'first01'", {myNumber}), 2);
    QCOMPARE(trailCount("action_cd <> 'I'"), 0);
}

QTEST_MAIN(TestAudit)
#include "tst_audit.moc"
