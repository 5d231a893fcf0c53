/*
 * Tests the data module against a fresh TestDb built for each test. init adds two organisations,
 * each with one t_busi_code row for business 10, and signs a TestModule in as organisation 000001.
 * Tests call the module through dm() and set up or count rows directly through m_db, so each check
 * compares what the module reports with what the database really holds. cleanup destroys the
 * module before the database it was built on. The reconnection test runs only on PostgreSQL and
 * the payroll test only on SQLite.
 */
#include "ui/BusiCombo.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "common/CommonUtil.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

// The data module against a real database: writes, shared queries, lookups scoped by the
// signed-in organisation, numbering, and the payroll connection.
class TestDataModule : public QObject
{
    Q_OBJECT
private slots:
    // Skips every test in the class when TestDb gives a non-empty skip reason.
    void initTestCase();
    void init();
    void cleanup();

    void execFailsOnKeyClashAndRecovers();
    void valuesAreBoundNotSpliced();
    void readFailureIsReportedAndNextReadWorks();
    void sharedQueriesAreReused();
    void writesAreVisibleToLaterReads();
    void lookupsAreScopedByOrganisation();
    void officeFieldComesFromFixedList();
    void nextBudgetCodeIdentifier();
    void insertIntoMstTable();
    void resolutionLinesStatementRuns();
    void businessCombos();
    void brokenWriteConnectionReconnects();
    void payrollDatabase();
    void dialectFragments();

private:
    // Owns the database for one test; m_mod is built on it and must go first.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    // Shortcut to the module under test, valid only between init and cleanup.
    TFDM& dm() { return m_mod->dm; }
};

void TestDataModule::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestDataModule::init()
{
    // A new database per test, so rows written by one test are never seen by the next.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // The second organisation exists so the scoping tests have rows that must stay out of sight;
    // the count of 2 in valuesAreBoundNotSpliced shows each organisation starts with one business
    // row.
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    QVERIFY(m_db->addOrganisation("000002", "둘째복지관", "second01", "pw1234"));
    m_mod = std::make_unique<TestModule>(*m_db, "000001", "10");
}

void TestDataModule::cleanup()
{
    // Reset in this order because the module was built on *m_db.
    m_mod.reset();
    m_db.reset();
}

// The first insert adds business 20, the second clashes on the same key and must fail, and the
// third shows the connection still works: 1 seed row + 20 + 21 gives the count of 3.
void TestDataModule::execFailsOnKeyClashAndRecovers()
{
    const QString insert = " insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no) "
                           " values(?, ?, ?, ?) ";
    QVERIFY(dm().ExecSQL_Query(insert, {"000001", "20", "새사업", 2}));
    QVERIFY(dm().lastError().isEmpty());
    QVERIFY(!dm().ExecSQL_Query(insert, {"000001", "20", "중복", 3}));
    QVERIFY2(!dm().lastError().isEmpty(), "the server's text is kept for the caller");
    // The clashing statement must leave no row behind.
    QCOMPARE(m_db->count("t_busi_code", "busi_nm = ?", {"중복"}), 0);
    QVERIFY(dm().ExecSQL_Query(insert, {"000001", "21", "다음", 4}));
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = ?", {"000001"}), 3);
}

// The text would end the statement and delete rows if it were pasted into the SQL; bound, it is
// stored as typed and both seed rows survive.
void TestDataModule::valuesAreBoundNotSpliced()
{
    const QString name = "O'Brien'); delete from t_busi_code; --";
    QVERIFY(dm().ExecSQL_Query(" update t_busi_code set busi_nm = ? where busi_cd = ? and "
                               "gb_comp_no = ? ",
                               {name, "10", "000001"}));
    QCOMPARE(dm().getBusiName("10"), name);
    QCOMPARE(m_db->count("t_busi_code"), 2);
}

// A failed read returns an inactive query and emits queryFailed once, with non-empty text as its
// first argument; the next read must work as usual.
void TestDataModule::readFailureIsReportedAndNextReadWorks()
{
    QSignalSpy failed(&dm(), &TFDM::queryFailed);
    QSqlQuery& bad = dm().Open_Query(" select no_such_column from t_busi_code ");
    QVERIFY(!bad.isActive());
    QCOMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QSqlQuery& good =
        dm().Open_Query(" select busi_nm from t_busi_code where gb_comp_no = ? ", {"000001"});
    QVERIFY(good.isActive());
    QVERIFY(good.next());
}

// Open_QueryTmp hands back the same QSqlQuery object for the same text, so the second call's
// binding (000002) replaces the first, and first now reads the second organisation's name.
// Open_Query uses a different object.
void TestDataModule::sharedQueriesAreReused()
{
    QSqlQuery& first =
        dm().Open_QueryTmp(" select comp_nm from t_my_office where gb_comp_no = ? ", {"000001"});
    QSqlQuery& second =
        dm().Open_QueryTmp(" select comp_nm from t_my_office where gb_comp_no = ? ", {"000002"});
    QCOMPARE(&first, &second);
    QVERIFY(first.next());
    QCOMPARE(first.value(0).toString(), QString("둘째복지관"));
    QSqlQuery& other = dm().Open_Query(" select 1 ");
    QVERIFY(&other != &first);
}

// runQuery returns a query of its own by value, so the grid's open result is not disturbed by the
// later write or reads. The count of 2 is the seed row plus business 30.
void TestDataModule::writesAreVisibleToLaterReads()
{
    // A grid keeps its own query open while the user saves a row.
    QSqlQuery grid =
        dm().runQuery(" select busi_cd from t_busi_code where gb_comp_no = ? ", {"000001"});
    QVERIFY(grid.isActive());
    QVERIFY(grid.next());
    QVERIFY(dm().ExecSQL_Query(
        " insert into t_busi_code(gb_comp_no, busi_cd, busi_nm) values(?, ?, ?) ",
        {"000001", "30", "추가사업"}));
    QCOMPARE(dm().lookup(" select count(*) from t_busi_code where gb_comp_no = ? ", {"000001"}),
             QString("2"));
    QSqlQuery again = dm().runQuery(" select busi_nm from t_busi_code where busi_cd = ? ", {"30"});
    QVERIFY(again.next());
    QCOMPARE(again.value(0).toString(), QString("추가사업"));
}

// The direct updates touch only 000002, so while signed in as 000001 the module must still see the
// seed name and the current year.
void TestDataModule::lookupsAreScopedByOrganisation()
{
    QVERIFY(m_db->exec("update t_busi_code set busi_nm = ? where gb_comp_no = ?",
                       {"둘째의 사업", "000002"}));
    QVERIFY(
        m_db->exec("update t_my_office set acc_year = ? where gb_comp_no = ?", {"2031", "000002"}));
    QCOMPARE(dm().getBusiName("10"), QString("일반사업"));
    QCOMPARE(dm().get_year(), QDate::currentDate().toString("yyyy"));
    // Changing the signed-in organisation is enough to rescope every later lookup; no new module
    // is made.
    dm().login().gComp_no = "000002";
    QCOMPARE(dm().getBusiName("10"), QString("둘째의 사업"));
    QCOMPARE(dm().get_year(), QString("2031"));
    QCOMPARE(dm().getMyOfficeField("comp_nm"), QString("둘째복지관"));
    // An unknown code gives an empty string, not an error.
    QCOMPARE(dm().getBusiName("99"), QString());
}

// get_my_office2 finds an office by login id. A field text that would extend the statement, and a
// column such as emp_pw, yield empty strings with no queryFailed signal, so no statement reached
// the server for them.
void TestDataModule::officeFieldComesFromFixedList()
{
    QCOMPARE(dm().get_my_office2("comp_nm", "second01"), QString("둘째복지관"));
    QCOMPARE(dm().get_my_office2("comp_nm", "nobody"), QString());
    QSignalSpy failed(&dm(), &TFDM::queryFailed);
    QCOMPARE(dm().get_my_office2("comp_nm from t_employee --", "second01"), QString());
    QCOMPARE(dm().getMyOfficeField("emp_pw"), QString());
    QCOMPARE(failed.count(), 0);
}

// With no budget codes the next is 00001. Only organisation 000001's largest counts: 00009 gives
// 00010, and 000002's 00500 is ignored. After 99999 the result grows to six digits, 100000,
// instead of wrapping.
void TestDataModule::nextBudgetCodeIdentifier()
{
    QCOMPARE(dm().getSeqChldCd(), QString("00001"));
    const QString insert = "insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, chld_cd) "
                           "values(?, ?, ?, ?, ?)";
    QVERIFY(m_db->exec(insert, {"000001", "11", "20", "2", "00009"}));
    QVERIFY(m_db->exec(insert, {"000002", "10", "10", "2", "00500"}));
    QCOMPARE(dm().getSeqChldCd(), QString("00010"));
    QVERIFY(m_db->exec(insert, {"000001", "10", "10", "4", "99999"}));
    QCOMPARE(dm().getSeqChldCd(), QString("100000"));
}

// A seven-character account number is refused and writes nothing. A twelve-character one is
// written once, and repeating the same call still succeeds without a second row.
void TestDataModule::insertIntoMstTable()
{
    QVERIFY(!dm().InsertIntoMstTable("20", "00010", "0001", "2026031", "20260310", ""));
    QCOMPARE(m_db->count("t_acc_mst"), 0);
    QVERIFY(dm().InsertIntoMstTable("20", "00010", "0001", "202603100001", "20260310", ""));
    QVERIFY(dm().InsertIntoMstTable("20", "00010", "0001", "202603100001", "20260310", ""));
    QCOMPARE(m_db->count("t_acc_mst"), 1);
    QCOMPARE(m_db->scalar("select cash_date from t_acc_mst where acc_no = ?", {"202603100001"}),
             QString("20260310"));
    QCOMPARE(m_db->scalar("select reg_date from t_acc_mst"),
             QDate::currentDate().toString("yyyy-MM-dd"));
    // The business and organisation come from the module's sign-in, not from the arguments.
    QCOMPARE(m_db->scalar("select busi_cd || '/' || gb_comp_no from t_acc_mst"),
             QString("10/000001"));
    // The number is taken for this business: the other class cannot claim it again.
    QVERIFY(!dm().InsertIntoMstTable("10", "00010", "00010", "202603100001", "20260310", ""));
    QCOMPARE(m_db->count("t_acc_mst"), 1);
}

// Builds a budget chain over levels 2 to 4 (00001 parent of 00002 parent of 00003), an account
// under 00003, one master and two detail lines inserted out of order.
void TestDataModule::resolutionLinesStatementRuns()
{
    const QString code = "insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, chld_cd, "
                         "prts_cd, gov_cd, budg_nm) values('000001', '10', '20', ?, ?, ?, ?, ?)";
    QVERIFY(m_db->exec(code, {"2", "00001", "00000", "01", "사무비"}));
    QVERIFY(m_db->exec(code, {"3", "00002", "00001", "011", "인건비"}));
    QVERIFY(m_db->exec(code, {"4", "00003", "00002", "01101", "급여"}));
    QVERIFY(m_db->exec("insert into t_acc_code(gb_comp_no, busi_cd, clss_cd, chld_cd, gov_cd, "
                       "acc_cd, acc_nm) values('000001', '10', '20', '00003', '011010001', "
                       "'0001', '기본급')"));
    QVERIFY(dm().InsertIntoMstTable("20", "00003", "0001", "202603100001", "20260310", ""));
    QVERIFY(m_db->exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                       "summary, in_mon) values('000001', '10', '20', '202603100001', ?, ?, ?)",
                       {"02", "둘째줄", 2000}));
    QVERIFY(m_db->exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                       "summary, in_mon) values('000001', '10', '20', '202603100001', ?, ?, ?)",
                       {"01", "첫줄", 123456789012LL}));
    // The statement for class 20 must return both lines with seq_no 01 first, the 12-digit amount
    // intact, the name of each level in budg_nm02 to budg_nm04, and the account and business
    // names.
    QSqlQuery& q = dm().Open_Query(dm().getAccNoSQL("20", "202603100001"));
    QVERIFY2(q.isActive(), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE(q.value("seq_no").toString(), QString("01"));
    QCOMPARE(q.value("in_mon").toLongLong(), 123456789012LL);
    QCOMPARE(q.value("budg_nm02").toString(), QString("사무비"));
    QCOMPARE(q.value("budg_nm03").toString(), QString("인건비"));
    QCOMPARE(q.value("budg_nm04").toString(), QString("급여"));
    QCOMPARE(q.value("acc_nm").toString(), QString("기본급"));
    QCOMPARE(q.value("busi_nm").toString(), QString("일반사업"));
    QVERIFY(q.next());
    QVERIFY(!q.next());
    // The same number under class 10 has no master, so no rows come back.
    QVERIFY(!dm().Open_Query(dm().getAccNoSQL("10", "202603100001")).next());
}

// Business 11 is added with sort_no 0 and shows before 10 in the combo; the placeholder item is
// cleared, so there are 2 items, not 3. The signed-in business, 10, is selected. The text form
// ends each line with a carriage return and here lists 10 first.
void TestDataModule::businessCombos()
{
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no) values "
                       "('000001', '11', '먼저보일사업', 0)"));
    QComboBox combo;
    combo.addItem("지울 항목");
    SetBusiCdToComboBox(dm(), &combo);
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QString("11) 먼저보일사업"));
    QCOMPARE(combo.itemText(1), QString("10) 일반사업"));
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(dm().BusiCodeToComboBox(), QString("10) 일반사업\r11) 먼저보일사업\r"));
}

// Ends every other session on the test database, including the module's, then expects one write to
// fail with an error and a retry to succeed. The count of 1 shows no row was written twice.
void TestDataModule::brokenWriteConnectionReconnects()
{
    if (m_db->backend() != Backend::PostgreSQL)
        QSKIP("needs a server whose sessions can be ended from outside");
    const QString insert =
        " insert into t_busi_code(gb_comp_no, busi_cd, busi_nm) values(?, ?, ?) ";
    QVERIFY(dm().ExecSQL_Query(insert, {"000001", "40", "전"}));
    QVERIFY(m_db->exec("select pg_terminate_backend(pid) from pg_stat_activity "
                       "where datname = current_database() and pid <> pg_backend_pid()"));
    // Gives the server time to end the sessions before the next write.
    QTest::qWait(200);
    bool written = dm().ExecSQL_Query(insert, {"000001", "41", "후"});
    if (!written) {
        QVERIFY(!dm().lastError().isEmpty());
        written = dm().ExecSQL_Query(insert, {"000001", "41", "후"});
    }
    QVERIFY2(written, qPrintable(dm().lastError()));
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = ?", {"41"}), 1);
}

void TestDataModule::payrollDatabase()
{
    if (m_db->backend() != Backend::SQLite)
        QSKIP("the payroll server is tested once, with the SQLite run");
    // Needs a MariaDB server. Port 0, or an unset variable, means none is available, and the test
    // skips.
    const int port = qEnvironmentVariableIntValue("NURISEM_MARIADB_PORT");
    if (port == 0)
        QSKIP("NURISEM_MARIADB_PORT is not set: no MariaDB server for this run");
    PayrollSettings settings;
    settings.host = qEnvironmentVariable("NURISEM_MARIADB_HOST", "127.0.0.1");
    settings.port = port;
    settings.user = qEnvironmentVariable("NURISEM_MARIADB_USER", "nurisem");
    settings.password = qEnvironmentVariable("NURISEM_MARIADB_PASSWORD", "nurisem");
    // A random 12-hex-digit suffix keeps runs that share one server from clashing.
    const QString dbName = "zp_" + QUuid::createUuid().toString(QUuid::Id128).left(12);

    {
        // No database name: the first connection is to the server itself, to create the test
        // database.
        settings.database = QString();
        dm().setPayrollSettings(settings);
        QVERIFY2(dm().ExecSQL_UniQuery("create database " + dbName), qPrintable(dm().lastError()));
    }
    // The settings are applied again after each change, so later calls work in the new database.
    settings.database = dbName;
    dm().setPayrollSettings(settings);
    QVERIFY(
        dm().ExecSQL_UniQuery("create table company (compno varchar(10), compnm varchar(100))"));
    QVERIFY(dm().ExecSQL_UniQuery("insert into company values (?, ?)", {"Z001", "행복(주)"}));
    QCOMPARE(dm().getUniConnCompany("Z001"), QString("행복(주)"));
    QCOMPARE(dm().getUniConnCompany("nope"), QString());
    QVERIFY(!dm().ExecSQL_UniQuery("insert into no_table values (1)"));
    QVERIFY(!dm().lastError().isEmpty());
    // Connects without a database again before dropping the test one.
    settings.database = QString();
    dm().setPayrollSettings(settings);
    QVERIFY(dm().ExecSQL_UniQuery("drop database " + dbName));
}

// Each fragment runs through lookup, which yields the first column of the first row as text.
void TestDataModule::dialectFragments()
{
    const SqlDialect& d = dm().dialect();
    QCOMPARE(dm().lookup(" select " + d.concat({"busi_cd", "') '", "busi_nm"}) +
                             " from t_busi_code where gb_comp_no = ? ",
                         {"000001"}),
             QString("10) 일반사업"));
    // From the 5th character, 10 are asked but only 8 remain in the 12-character text: "03100001".
    QCOMPARE(dm().lookup(" select " + d.substr("'202603100001'", 5, 10)), QString("03100001"));
    QCOMPARE(dm().lookup(" select " + d.formatN0("1234567")), QString("1,234,567"));
    QCOMPARE(dm().lookup(" select " + d.formatN0("-1234")), QString("-1,234"));
    QCOMPARE(dm().lookup(" select " + d.formatN0("0")), QString("0"));
    QCOMPARE(dm().lookup(" select " + d.toText("42")), QString("42"));
    // A null name is added so nullsFirst decides which row comes first: 12 must precede 10's name.
    QVERIFY(m_db->exec(
        "insert into t_busi_code(gb_comp_no, busi_cd, busi_nm) values ('000001', '12', null)"));
    QCOMPARE(dm().lookup(" select busi_cd from t_busi_code where gb_comp_no = ? order by busi_nm" +
                             d.nullsFirst(),
                         {"000001"}),
             QString("12"));
}

// The full application, because businessCombos creates a QComboBox.
QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
