/*
 * Runs UnitOfWork, NumberAllocator, the view-only role check and the payroll dialect against a
 * real database that is built fresh for each test. init creates a TestDb holding one organisation
 * and a TestModule, and the tests drive that module through dm(). A unit is a scoped object:
 * leaving its scope without commit rolls it back, and a unit opened while another is open on the
 * same module joins it. Cases that depend on one backend skip themselves. The allocator cases seed
 * rows through TestDb and compare the proposed number with the expected text.
 */
#include "TestDb.h"
#include "common/UiHooks.h"
#include "data/NumberAllocator.h"
#include "data/UnitOfWork.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

// Several writes as one, the number allocator, the view-only role and the payroll
// connection's own dialect, against a real database.
class TestUnitOfWork : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedSecondStatementLeavesNothing();
    void retryAfterKeyClashInsideOneUnit();
    void readsInsideSeeOwnRowsOthersDoNot();
    void singleWritesJoinTheOpenUnit();
    void nestedUnitGivenUpSpoilsTheOuter();
    void nestedUnitCommittedLeavesTheOuterWhole();
    void failedCommitIsReported();
    void spoiledUnitLeavesTheModuleFree();
    void lostSessionInsideAUnitReconnects();
    void viewOnlyAccountCannotWrite();
    void replacedDatabaseFileRefusesEveryWrite();
    void waitForAnotherWriterIsShown();
    void answersAreExplained_data();
    void answersAreExplained();

    void proposals_data();
    void proposals();
    void exhaustedWidthIsRefused();
    void twoModulesRacingForOneNumber();
    void clashOnAnotherKeyIsNotWalkedPast();

    void payrollSpeaksMariaDbAndReconnects();

private:
    // Four positional parameters in order: organisation, business code, name, sort number. Most
    // tests share this statement, so its text is the same everywhere.
    QString insertBusi() const
    {
        return " insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no) values(?, ?, ?, ?) ";
    }
    // Created in init and released in cleanup after m_mod, the reverse of the order in which they
    // were created.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    TFDM& dm() { return m_mod->dm; }
};

void TestUnitOfWork::initTestCase()
{
    // When TestDb gives a reason, every test in the class is skipped before init runs.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestUnitOfWork::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    // The module signs in with role "10", one of the roles viewOnlyAccountCannotWrite shows can
    // write. The tests assume the organisation starts with exactly one t_busi_code row, code "10",
    // and the counts of 1 and 2 below follow from that.
    m_mod = std::make_unique<TestModule>(*m_db, "000001", "10");
}

void TestUnitOfWork::cleanup()
{
    ResetUiHooks(); // a hook of a failed test may hold its locals
    // The module goes first, the reverse of the order init built them.
    m_mod.reset();
    m_db.reset();
}

void TestUnitOfWork::failedSecondStatementLeavesNothing()
{
    {
        UnitOfWork work(dm());
        QVERIFY2(work.isOpen(), qPrintable(work.lastError()));
        QVERIFY(work.exec(insertBusi(), {"000001", "20", "첫째", 2}));
        // A failing statement makes exec return false without throwing, and it leaves the text in
        // lastError.
        QVERIFY(!work.exec("insert into no_such_table values (1)"));
        QVERIFY(!work.lastError().isEmpty());
        // Not committed: the destructor rolls back.
    }
    // Zero shows that the first insert, which succeeded, was discarded with the failed one.
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = ?", {"20"}), 0);

    // The same codes can be used again, which shows that no part of the earlier unit remained.
    UnitOfWork work(dm());
    QVERIFY(work.exec(insertBusi(), {"000001", "20", "첫째", 2}));
    QVERIFY(work.exec(insertBusi(), {"000001", "21", "둘째", 3}));
    QVERIFY2(work.commit(), qPrintable(work.lastError()));
    QCOMPARE(m_db->count("t_busi_code", "busi_cd in ('20', '21')"), 2);
}

void TestUnitOfWork::retryAfterKeyClashInsideOneUnit()
{
    UnitOfWork work(dm());
    QVERIFY(work.exec(insertBusi(), {"000001", "20", "첫째", 2}));
    // "10" exists: the clash is recognised, and the transaction survives it (on
    // PostgreSQL a failed statement would otherwise abort everything before it).
    QVERIFY(!work.exec(insertBusi(), {"000001", "10", "중복", 3}));
    // Sets this unit apart from other failures: only a unique-key violation reports true here.
    QVERIFY(work.lastWasKeyClash());
    QVERIFY(work.exec(insertBusi(), {"000001", "22", "다시", 3}));
    QVERIFY2(work.commit(), qPrintable(work.lastError()));
    QCOMPARE(m_db->count("t_busi_code", "busi_cd in ('20', '22')"), 2);
    // The clashing row never reaches the table, even though the unit around it commits.
    QCOMPARE(m_db->count("t_busi_code", "busi_nm = ?", {"중복"}), 0);
}

void TestUnitOfWork::readsInsideSeeOwnRowsOthersDoNot()
{
    // A second module for the same organisation and role; its reads show what a session outside
    // the unit sees.
    TestModule other(*m_db, "000001", "10");
    const QString count = " select count(*) from t_busi_code where gb_comp_no = ? ";
    UnitOfWork work(dm());
    QVERIFY(work.exec(insertBusi(), {"000001", "30", "새", 2}));
    // 2 is the seeded row plus the uncommitted one.
    QCOMPARE(work.lookup({count, {"000001"}}), QString("2"));
    // The module's own shared queries read on the unit's connection while it is open.
    QCOMPARE(dm().lookup(count, {"000001"}), QString("2"));
    // The other module still sees only the seeded row, because the insert is not committed yet.
    QCOMPARE(other.dm.lookup(count, {"000001"}), QString("1"));
    QVERIFY(work.commit());
    QCOMPARE(other.dm.lookup(count, {"000001"}), QString("2"));
}

void TestUnitOfWork::singleWritesJoinTheOpenUnit()
{
    {
        UnitOfWork work(dm());
        // While a unit is open, a single write goes into the unit's transaction, so the rollback
        // below discards it too.
        QVERIFY(dm().ExecSQL_Query(insertBusi(), {"000001", "40", "합류", 2}));
        work.rollback();
    }
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = ?", {"40"}), 0);
    // Outside a unit it is one statement of its own again.
    QVERIFY(dm().ExecSQL_Query(insertBusi(), {"000001", "40", "홀로", 2}));
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = ?", {"40"}), 1);
    // -1 only makes sure the out-parameter is really written.
    int rows = -1;
    QVERIFY(dm().ExecSQL_Query({" update t_busi_code set busi_nm = ? where gb_comp_no = ? ",
                                {"같은", "000001"}},
                               &rows));
    // 2 is the seeded row "10" plus the row "40" written just above.
    QCOMPARE(rows, 2);
}

void TestUnitOfWork::nestedUnitGivenUpSpoilsTheOuter()
{
    UnitOfWork outer(dm());
    QVERIFY(outer.exec(insertBusi(), {"000001", "50", "바깥", 2}));
    {
        UnitOfWork inner(dm());
        // isNested is true because the outer unit on the same module is still open.
        QVERIFY(inner.isNested());
        QVERIFY(inner.exec(insertBusi(), {"000001", "51", "안", 3}));
        // Left without commit: the whole must not be stored.
    }
    // The inner unit was abandoned, so the outer commit fails and rolls back both rows.
    QVERIFY(!outer.commit());
    QCOMPARE(m_db->count("t_busi_code", "busi_cd in ('50', '51')"), 0);
}

void TestUnitOfWork::nestedUnitCommittedLeavesTheOuterWhole()
{
    UnitOfWork outer(dm());
    QVERIFY(outer.exec(insertBusi(), {"000001", "52", "바깥", 2}));
    {
        UnitOfWork inner(dm());
        QVERIFY(inner.isNested());
        QVERIFY(inner.exec(insertBusi(), {"000001", "53", "안", 3}));
        // Commit of a nested unit only marks its share as done; the real commit belongs to the
        // outer unit.
        QVERIFY(inner.commit());
        // Committed inside: nothing is stored before the outer unit commits.
        QCOMPARE(m_db->count("t_busi_code", "busi_cd in ('52', '53')"), 0);
    }
    // The outer unit stays usable after the inner one commits.
    QVERIFY(outer.exec(insertBusi(), {"000001", "54", "뒤", 4}));
    QVERIFY2(outer.commit(), qPrintable(outer.lastError()));
    QCOMPARE(m_db->count("t_busi_code", "busi_cd in ('52', '53', '54')"), 3);
}

void TestUnitOfWork::failedCommitIsReported()
{
    // The constraint trigger is deferred, so the insert succeeds and the failure comes only at
    // COMMIT. This tests that the commit result is checked and not assumed.
    if (m_db->backend() != Backend::PostgreSQL)
        QSKIP("a check deferred to the commit is made with a PostgreSQL constraint trigger");
    // Unprepared: a prepared statement cannot hold a function body.
    QSqlQuery ddl(m_db->db());
    QVERIFY(ddl.exec("create function refuse_at_commit() returns trigger language plpgsql as "
                     "$$ begin raise exception 'refused at commit'; end $$"));
    QVERIFY(ddl.exec("create constraint trigger busi_refuse after insert on t_busi_code "
                     "deferrable initially deferred for each row "
                     "when (new.busi_nm = 'late') execute function refuse_at_commit()"));
    UnitOfWork work(dm());
    QVERIFY(work.exec(insertBusi(), {"000001", "60", "late", 2}));
    QVERIFY(!work.commit());
    // The server's exception text is carried into lastError.
    QVERIFY2(work.lastError().contains("refused at commit"), qPrintable(work.lastError()));
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = ?", {"60"}), 0);
    // A single write checks its commit too.
    QVERIFY(!dm().ExecSQL_Query(insertBusi(), {"000001", "61", "late", 2}));
    QVERIFY(dm().lastError().contains("refused at commit"));
}

void TestUnitOfWork::spoiledUnitLeavesTheModuleFree()
{
    {
        UnitOfWork work(dm());
        QVERIFY(work.exec(insertBusi(), {"000001", "80", "앞", 2}));
        // A failed read may have cost the transaction: the unit is given up.
        QVERIFY(!dm().Open_Query("select no_such_column from t_busi_code").isActive());
        QVERIFY(!work.exec(insertBusi(), {"000001", "81", "뒤", 3}));
    }
    QCOMPARE(m_db->count("t_busi_code", "busi_cd in ('80', '81')"), 0);
    UnitOfWork next(dm());
    // The spoiled unit's scope has ended, so this unit starts a fresh transaction and does not
    // join a dead one.
    QVERIFY2(!next.isNested(), "a unit left behind must not be joined");
    QVERIFY(next.exec(insertBusi(), {"000001", "82", "다음", 2}));
    QVERIFY2(next.commit(), qPrintable(next.lastError()));
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = '82'"), 1);
}

void TestUnitOfWork::lostSessionInsideAUnitReconnects()
{
    if (m_db->backend() != Backend::PostgreSQL)
        QSKIP("a server session is ended on PostgreSQL");
    {
        UnitOfWork work(dm());
        QVERIFY(work.exec(insertBusi(), {"000001", "90", "끊김", 2}));
        // lookup with SQL alone runs the query with no parameters on the unit's connection.
        const QString pid = work.lookup({"select pg_backend_pid()"});
        QVERIFY(!pid.isEmpty());
        // The session is ended from TestDb's own connection, so the module sees an unexpected
        // disconnect.
        QVERIFY(m_db->exec("select pg_terminate_backend(?)", {pid.toInt()}));
        QVERIFY(!work.exec(insertBusi(), {"000001", "91", "끊김", 3}));
        // connectionLost tells a dropped session apart from an ordinary statement failure.
        QVERIFY(work.connectionLost());
        QVERIFY(!work.commit());
    }
    QCOMPARE(m_db->count("t_busi_code", "busi_cd in ('90', '91')"), 0);
    // The next action reconnects.
    UnitOfWork again(dm());
    // isOpen being true shows the module opened a new session instead of keeping the dead one.
    QVERIFY2(again.isOpen(), qPrintable(again.lastError()));
    QVERIFY(again.exec(insertBusi(), {"000001", "92", "다시", 2}));
    QVERIFY(again.commit());
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = '92'"), 1);
}

void TestUnitOfWork::viewOnlyAccountCannotWrite()
{
    // Role "30" makes the account view-only, and canWrite reads the role on each call.
    m_mod->login.gAdmin_cd = "30";
    QVERIFY(!dm().canWrite());
    QVERIFY(!dm().ExecSQL_Query(insertBusi(), {"000001", "70", "조회", 2}));
    // The refusal gives a fixed message, so callers can compare with viewOnlyMessage.
    QCOMPARE(dm().lastError(), TFDM::viewOnlyMessage());
    {
        UnitOfWork work(dm());
        // A unit does not begin for a view-only account, and exec and commit on it then fail.
        QVERIFY(!work.isOpen());
        QVERIFY(!work.exec(insertBusi(), {"000001", "71", "조회", 2}));
        QVERIFY(!work.commit());
    }
    QCOMPARE(m_db->count("t_busi_code", "busi_cd in ('70', '71')"), 0);
    {
        // Its own sign-in history and password stay writable.
        TFDM::OwnAccountWrite own(dm());
        QVERIFY(dm().ExecSQL_Query(" update t_employee set emp_pw = ? where emp_id = ? ",
                                   {"x", "first01"}));
    }
    // Once the guard has gone, the same update is refused again.
    QVERIFY(!dm().ExecSQL_Query(" update t_employee set emp_pw = ? where emp_id = ? ",
                                {"y", "first01"}));
    for (const char* role : {"10", "20"}) {
        m_mod->login.gAdmin_cd = role;
        QVERIFY(dm().canWrite());
    }
}

void TestUnitOfWork::replacedDatabaseFileRefusesEveryWrite()
{
    if (m_db->backend() != Backend::SQLite)
        QSKIP("only a SQLite database is a file that can go away under the program");
    // Inserted outside any unit, so each call commits on its own. This lets the final count tell
    // accepted writes from the refused one.
    const QString loginRow = " insert into t_login_hist(gb_comp_no, login_id, input_time, succ_yn) "
                             "values('000001', ?, ?, 'Y') ";
    QVERIFY2(dm().ExecSQL_Query(loginRow, {"first01", "2026-03-05 09:00:00"}),
             qPrintable(dm().lastError()));
    const QString file = ConnectionText::parse(m_db->connectionText()).sqliteFile();
    // The refusal must both match isReplacedFileMessage and contain the phrase saying nothing was
    // saved.
    const auto refused = [](const QString& error) {
        return TFDM::isReplacedFileMessage(error) && error.contains("저장하지 않았습니다");
    };
    {
        // Deleted while a unit is open: its commit is refused.
        UnitOfWork work(dm());
        QVERIFY(work.exec(insertBusi(), {"000001", "70", "사라질", 2}));
        // Renaming the open file stands in for a database file being replaced or deleted while the
        // program runs.
        QVERIFY(QFile::rename(file, file + ".moved"));
        QVERIFY(!work.commit());
        QVERIFY2(refused(work.lastError()), qPrintable(work.lastError()));
    }
    // Neither a unit nor a single write starts on it.
    UnitOfWork work(dm());
    // With the file still missing, a new unit refuses to begin and explains why.
    QVERIFY(!work.isOpen());
    QVERIFY2(refused(work.lastError()), qPrintable(work.lastError()));
    QVERIFY(!dm().ExecSQL_Query(loginRow, {"first01", "2026-03-05 09:01:00"}));
    QVERIFY2(refused(dm().lastError()), qPrintable(dm().lastError()));
    // Back where it was, the same connection writes again.
    QVERIFY(QFile::rename(file + ".moved", file));
    QVERIFY2(dm().ExecSQL_Query(loginRow, {"first01", "2026-03-05 09:02:00"}),
             qPrintable(dm().lastError()));
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = ?", {"70"}), 0);
    // 2 counts the writes made before the rename and after it was undone; the refused one is
    // absent.
    QCOMPARE(m_db->count("t_login_hist"), 2);
}

void TestUnitOfWork::waitForAnotherWriterIsShown()
{
    if (m_db->backend() != Backend::SQLite)
        QSKIP("about SQLite's write lock, taken when the unit begins");
    // A second named SQLite connection to the same file plays another workstation that holds the
    // write lock.
    const QString name = "uow-holder";
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", name);
        holder.setDatabaseName(ConnectionText::parse(m_db->connectionText()).sqliteFile());
        QVERIFY(holder.open());
        QSqlQuery h(holder);
        // The module's connection is opened before the holder takes the lock.
        QVERIFY(dm().openMain());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so the unit below has to wait for it.
        QVERIFY(h.exec("BEGIN IMMEDIATE"));
        // The other workstation ends its save once the wait is shown.
        QStringList waits;
        // The unit calls the waiting hook with text when it starts waiting, and with empty text
        // when it stops. On the first call the holder commits, which frees the lock.
        uiHooks().waiting = [&](const QString& text) {
            waits << text;
            if (!text.isEmpty())
                h.exec("COMMIT");
        };
        {
            UnitOfWork work(dm());
            QVERIFY2(work.isOpen(), qPrintable(work.lastError()));
            QVERIFY(work.exec(insertBusi(), {"000001", "90", "기다린", 9}));
            // The commit succeeds only because the holder let go of the lock while the unit
            // waited.
            QVERIFY(work.commit());
        }
        // A unit that finds the lock free shows nothing.
        UnitOfWork free(dm());
        QVERIFY(free.isOpen());
        // The hook is cleared before waits and h go out of scope. The free unit was opened before
        // this, so any call it made would already be in waits.
        ResetUiHooks();
        // 2 entries: the waiting text and the empty text that clears it, both from the first unit.
        // The free unit added none.
        QCOMPARE(waits.size(), 2);
        QVERIFY2(waits.first().contains("기다리고"), qPrintable(waits.first()));
        QVERIFY(waits.last().isEmpty());
        // The query and the connection are closed first, because QSqlDatabase::removeDatabase
        // warns if a connection of that name is still in use.
        h.finish();
        holder.close();
    }
    QSqlDatabase::removeDatabase(name);
    QCOMPARE(m_db->count("t_busi_code", "busi_cd = ?", {"90"}), 1);
}

void TestUnitOfWork::answersAreExplained_data()
{
    // Each row gives a backend, a native error code as text, and a phrase the explanation must
    // contain; an empty phrase means nothing is added.
    QTest::addColumn<int>("backend");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("says");
    const int sqlite = int(Backend::SQLite), pg = int(Backend::PostgreSQL);
    QTest::newRow("SQLite busy") << sqlite << "5"
                                 << "잠그고";
    QTest::newRow("SQLite busy, extended code") << sqlite << "517"
                                                << "잠그고";
    QTest::newRow("SQLite full disk") << sqlite << "13"
                                      << "디스크가 가득";
    QTest::newRow("SQLite cannot open -shm") << sqlite << "14"
                                             << "폴더에 쓸 수";
    QTest::newRow("SQLite read-only") << sqlite << "8"
                                      << "읽기 전용";
    // A key clash is handled by the caller through lastWasKeyClash, so explain adds no sentence
    // and leaves the server's text as it is.
    QTest::newRow("SQLite key clash stays the server's") << sqlite << "2067"
                                                         << "";
    QTest::newRow("PostgreSQL lock not available") << pg << "55P03"
                                                   << "잠그고";
    QTest::newRow("PostgreSQL disk full") << pg << "53100"
                                          << "디스크가 가득";
}

void TestUnitOfWork::answersAreExplained()
{
    QFETCH(int, backend);
    QFETCH(QString, code);
    QFETCH(QString, says);
    // The arguments are driver text, database text, type and native code; only the code picks the
    // sentence.
    const QSqlError error("Unable to fetch row", "the server's own words",
                          QSqlError::StatementError, code);
    const QString text = SqlDialect(Backend(backend)).explain(error);
    // The server's words are always there; a sentence a user can act on comes first.
    QVERIFY2(text.contains("the server's own words"), qPrintable(text));
    QVERIFY(says.isEmpty() || text.contains(says));
    // With nothing added, the text is the driver text, ": " and the database text.
    if (says.isEmpty())
        QCOMPARE(text, "Unable to fetch row: the server's own words");
    else
        QVERIFY2(text.indexOf(says) < text.indexOf("the server's own words"), qPrintable(text));
}

void TestUnitOfWork::proposals_data()
{
    // Columns: the values already stored, the prefix, the width after the prefix, whether numbers
    // are zero-padded, the first number, and the expected proposal.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("padded");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("expected");

    QStringList tens;
    for (int i = 10; i <= 99; ++i)
        tens << QString::number(i);
    // The next number is the highest stored plus one, so 10 to 100 gives 101; width 3 still allows
    // it.
    QTest::newRow("business codes past 99") << (tens + QStringList{"100"}) << "" << 3 << false << 10
                                            << "101";
    // 10 to 99 gives 100, which still fits in three characters.
    QTest::newRow("business codes reach 100") << tens << "" << 3 << false << 10 << "100";
    // With nothing stored, the proposal is the first number, 10.
    QTest::newRow("first business code") << QStringList() << "" << 3 << false << 10 << "10";
    // Gaps are not filled: 03 is free, but the highest stored value 09 gives 10.
    QTest::newRow("padded line numbers") << QStringList{"01", "02", "09"} << "" << 2 << true << 1
                                         << "10";
    // Only values made of the prefix plus two digits count. The value with another prefix and the
    // bare prefix are ignored, so 02 is the highest and 03 follows.
    QTest::newRow("dated numbers ignore other days")
        << QStringList{"2026121201", "2026121202", "2026121305", "20261212"} << "20261212" << 2
        << true << 1 << "2026121203";
    // No stored value has this prefix, so the proposal is the prefix followed by the padded first
    // number, 01.
    QTest::newRow("first of a day") << QStringList{"2026121105"} << "20261212" << 2 << true << 1
                                    << "2026121201";
    // "A9" is not a number and "7" has the wrong width for a padded field, so only "05" counts,
    // giving "06".
    QTest::newRow("other shapes do not count") << QStringList{"A9", "7", "05"} << "" << 2 << true
                                               << 1 << "06";
}

void TestUnitOfWork::proposals()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, prefix);
    QFETCH(int, width);
    QFETCH(bool, padded);
    QFETCH(int, first);
    QFETCH(QString, expected);
    // Business codes have three characters; the longer shapes live in the employee numbers.
    const bool business = !padded;
    const QString table = business ? "t_busi_code" : "t_employee";
    const QString column = business ? "busi_cd" : "emp_no";
    // The table is emptied first, the seeded row too, so only the stored column decides the
    // proposal.
    QVERIFY(m_db->exec("delete from " + table));
    for (const QString& code : stored)
        QVERIFY(m_db->exec("insert into " + table + "(gb_comp_no, " + column +
                               ") values ('000001', ?)",
                           {code}));
    // The fields are: table, column, filter columns with their values, prefix, width, first
    // number, a label used in messages, and padding.
    NumberSpec numbering{table, column, {{"gb_comp_no", "000001"}}, prefix, width, first, "번호",
                    padded};
    NumberAllocator allocator(dm());
    // propose returns an empty optional on failure and leaves the reason in error().
    const auto next = allocator.propose(numbering);
    QVERIFY2(next, qPrintable(allocator.error()));
    QCOMPARE(*next, expected);
}

void TestUnitOfWork::exhaustedWidthIsRefused()
{
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm) "
                       "values ('000001', '999', 'x')"));
    // With "999" stored, the next number would need four characters, which the width of 3 does not
    // allow.
    NumberSpec numbering{"t_busi_code", "busi_cd", {{"gb_comp_no", "000001"}}, "", 3, 10, "사업코드",
                    false};
    NumberAllocator allocator(dm());
    QVERIFY(!allocator.propose(numbering));
    QCOMPARE(allocator.error(), QString("사업코드를 더 만들 수 없습니다. 999까지 모두 사용되었습니다."));
    bool called = false;
    // allocate takes a callback that tries to save one number and returns whether it worked.
    const auto r = allocator.allocate(numbering, [&](const QString&) { return called = true; });
    QVERIFY(!r.ok);
    // When propose already fails, the callback is never run.
    QVERIFY2(!called, "nothing is sent when no number fits");
    QCOMPARE(r.error, allocator.error());
}

void TestUnitOfWork::twoModulesRacingForOneNumber()
{
    TestModule other(*m_db, "000001", "10");
    NumberSpec numbering{"t_busi_code", "busi_cd", {{"gb_comp_no", "000001"}}, "", 3, 10, "사업코드",
                    false};
    NumberAllocator mine(dm());
    NumberAllocator theirs(other.dm);
    // Both modules read the same stored rows, so both propose the same number.
    const QString shown = *mine.propose(numbering);
    QCOMPARE(*theirs.propose(numbering), shown);

    // They save first; my save moves past their number, and says so.
    QVERIFY(other.dm.ExecSQL_Query(insertBusi(), {"000001", shown, "그쪽", 2}));
    UnitOfWork work(dm());
    // The third argument is the number the user was shown. When the save moves past it, moved
    // reports the change to the caller.
    const auto r = mine.allocate(
        numbering, [&](const QString& no) { return work.exec(insertBusi(), {"000001", no, "이쪽", 3}); },
        shown);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.moved);
    // One past the shown number, since the other module took the shown number itself.
    QCOMPARE(r.number, QString::number(shown.toInt() + 1));
    QVERIFY(work.commit());
    QCOMPARE(m_db->scalar("select busi_nm from t_busi_code where busi_cd = ?", {r.number}),
             QString("이쪽"));

    // With nobody in the way the first proposal is kept, and nothing is said.
    const auto again = mine.allocate(numbering, [&](const QString& no) {
        return dm().ExecSQL_Query(insertBusi(), {"000001", no, "다음", 4});
    });
    QVERIFY(again.ok);
    QVERIFY(!again.moved);
    // shown+1 is now taken, so without anyone else in the way the proposal is shown+2 and no shown
    // number is passed.
    QCOMPARE(again.number, QString::number(shown.toInt() + 2));
}

void TestUnitOfWork::clashOnAnotherKeyIsNotWalkedPast()
{
    // emp_id is unique across organisations: taking the next employee number cannot help.
    NumberSpec numbering{"t_employee", "seq_no", {{"gb_comp_no", "000001"}}, "", 5, 1, "순번", true};
    int tries = 0;
    NumberAllocator allocator(dm());
    const auto r = allocator.allocate(numbering, [&](const QString& no) {
        ++tries;
        return dm().ExecSQL_Query(" insert into t_employee(gb_comp_no, seq_no, emp_id) "
                                  " values(?, ?, ?) ",
                                  {"000001", no, "first01"});
    });
    QVERIFY(!r.ok);
    // One try only: the allocator does not move to the next number when the clash is on a key
    // other than the numbered column.
    QCOMPARE(tries, 1);
    QVERIFY(!r.error.isEmpty());
}

void TestUnitOfWork::payrollSpeaksMariaDbAndReconnects()
{
    // Runs with the SQLite main database only, so the payroll dialect is checked against a main
    // dialect that differs from it.
    if (m_db->backend() != Backend::SQLite)
        QSKIP("the payroll server is tested once, with the SQLite run");
    const int port = qEnvironmentVariableIntValue("NURISEM_MARIADB_PORT");
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number.
    if (port == 0)
        QSKIP("NURISEM_MARIADB_PORT is not set: no MariaDB server for this run");
    PayrollSettings settings;
    settings.host = qEnvironmentVariable("NURISEM_MARIADB_HOST", "127.0.0.1");
    settings.port = port;
    settings.user = qEnvironmentVariable("NURISEM_MARIADB_USER", "nurisem");
    settings.password = qEnvironmentVariable("NURISEM_MARIADB_PASSWORD", "nurisem");
    // No database is named at first, so the session can connect and create a database of its own
    // below.
    settings.database = QString();
    dm().setPayrollSettings(settings);

    // The main database is SQLite, whose "||" means OR on MariaDB.
    const SqlDialect& d = dm().payrollDialect();
    QCOMPARE(d.backend(), Backend::MariaDB);
    // concat and formatN0 produce payroll-side SQL; the expected values are the concatenated text
    // and the number with comma group separators.
    QSqlQuery& q = dm().Open_UniQuery("select " + d.concat({"'가'", "'-'", "?"}) + ", " +
                                          d.formatN0("1234567"),
                                      {"나"});
    QVERIFY2(q.isActive() && q.next(), qPrintable(dm().lastError()));
    QCOMPARE(q.value(0).toString(), QString("가-나"));
    QCOMPARE(q.value(1).toString(), QString("1,234,567"));

    // A session ended by the server: the read is repeated once on a new session.
    QSqlQuery& id = dm().Open_UniQuery("select connection_id()");
    QVERIFY(id.isActive() && id.next());
    const QString sessionId = id.value(0).toString();
    {
        // A unique connection name, so this connection cannot collide with any other named
        // connection.
        const QString name = "killer-" + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase killer = QSqlDatabase::addDatabase("QMYSQL", name);
            killer.setHostName(settings.host);
            killer.setPort(settings.port);
            killer.setUserName(settings.user);
            killer.setPassword(settings.password);
            QVERIFY2(killer.open(), qPrintable(killer.lastError().text()));
            QSqlQuery kill(killer);
            // MariaDB's kill ends the payroll module's session from a separate connection.
            QVERIFY2(kill.exec("kill " + sessionId), qPrintable(kill.lastError().text()));
            killer.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Open_UniQuery repeats the read once on a new session, so it succeeds and returns a different
    // id.
    QSqlQuery& back = dm().Open_UniQuery("select connection_id()");
    QVERIFY2(back.isActive() && back.next(), qPrintable(dm().lastError()));
    QVERIFY(back.value(0).toString() != sessionId);

    // A unit of work on the payroll connection: all or nothing there too.
    const QString dbName = "zp_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QVERIFY(dm().ExecSQL_UniQuery("create database " + dbName));
    settings.database = dbName;
    // Settings are applied again so the payroll connection uses the new database.
    dm().setPayrollSettings(settings);
    // InnoDB is needed for the rollback below; a MariaDB table without transactions would keep its
    // rows.
    QVERIFY(dm().ExecSQL_UniQuery("create table pay (no int primary key, amt bigint) engine=InnoDB"));
    {
        UnitOfWork work(dm(), UnitOfWork::Target::Payroll);
        QVERIFY2(work.isOpen(), qPrintable(work.lastError()));
        QVERIFY(work.exec("insert into pay values (1, 100)"));
        // The duplicate primary key is recognised as a key clash on MariaDB too, and the unit
        // stays usable.
        QVERIFY(!work.exec("insert into pay values (1, 200)"));
        QVERIFY(work.lastWasKeyClash());
        QVERIFY(work.exec("insert into pay values (2, 200)"));
        // Inside the unit its own uncommitted rows are visible: 100 + 200 = 300.
        QCOMPARE(work.lookup({"select sum(amt) from pay"}), QString("300"));
    }
    QSqlQuery& none = dm().Open_UniQuery("select count(*) from pay");
    QVERIFY(none.next());
    // The unit ended without commit, so its rows were rolled back and the count is 0.
    QCOMPARE(none.value(0).toInt(), 0);
    QVERIFY(dm().ExecSQL_UniQuery("drop database " + dbName));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestUnitOfWork)
#include "tst_unitofwork.moc"
