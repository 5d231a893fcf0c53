// init-db and add-org against a real database of the backend under test.
#include "AdminRun.h"

#include "TestDb.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "data/Setup.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>
#include <thread>

using namespace Qt::StringLiterals;

// Each test runs the admin command through AdminRun against a TestDb database, then reads the
// tables directly to check what the command wrote, refused or left untouched.
class TestAdminDb : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function. When TestDb::skipReason returns text, each test is skipped
    // with that text instead of running against a database that cannot be used.
    void init()
    {
        if (!TestDb::skipReason().isEmpty())
            QSKIP(qPrintable(TestDb::skipReason()));
    }

    // A database an older version made gains the new tables and columns once; its rows keep
    // their values, and a second run has nothing to do.
    void upgradeDbAddsWhatANewerVersionNeeds()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The two tables and the ver_no column are removed from a fresh database so that it has
        // the older layout upgrade-db must fill in. Each statement is checked, so a failed drop
        // stops the test here rather than in a confusing later comparison.
        for (const QString& ddl : {u"drop table t_budg_ver"_s, u"drop table t_budg_trans"_s,
                                   u"alter table t_budg_mst drop column ver_no"_s}) {
            QSqlQuery q(db.db());
            QVERIFY2(q.exec(ddl), qPrintable(q.lastError().text()));
        }
        // This row is inserted before the upgrade so the test can see what value the newly added
        // ver_no column gives rows that already existed.
        QVERIFY(db.exec(u"insert into t_budg_mst(gb_comp_no, busi_cd, chld_cd, acc_no, in_date) "
                        "values('000001', '10', '00003', '202601020001', '20260102')"_s));
        // AdminRun::of runs the admin command with these arguments and returns its exit code,
        // stdout and stderr. The connection text points it at the same database this test holds
        // open.
        const AdminRun first = AdminRun::of({u"upgrade-db"_s, db.connectionText()});
        QCOMPARE(first.code, 0);
        QVERIFY2(first.out.contains(u"더했습니다"_s), qPrintable(first.out + first.err));
        // The row inserted before the upgrade reads back ver_no "0". The recreated t_budg_ver
        // exists but is empty, so existing budget rows are not copied into it.
        QCOMPARE(db.scalar(u"select ver_no from t_budg_mst"_s), u"0"_s);
        QCOMPARE(db.count(u"t_budg_ver"_s), 0);
        // A second run on the already upgraded database must still exit with 0 and report that
        // there is nothing to add, rather than failing on tables that now exist.
        const AdminRun second = AdminRun::of({u"upgrade-db"_s, db.connectionText()});
        QCOMPARE(second.code, 0);
        QVERIFY2(second.out.contains(u"이미 새 판"_s), qPrintable(second.out + second.err));
    }

    void initDbCreatesTablesOnceThenRefuses()
    {
        // Contents::Empty gives a database without the program's tables. The Schema::exists check
        // proves that before init-db runs.
        TestDb empty(TestDb::Contents::Empty);
        QVERIFY2(empty.ok(), qPrintable(empty.error()));
        QVERIFY(!Schema::exists(empty.db()));

        // The first init-db must succeed with code 0 and write nothing to stderr.
        const AdminRun first = AdminRun::of({u"init-db"_s, empty.connectionText()});
        QCOMPARE(first.code, 0);
        QVERIFY2(first.err.isEmpty(), qPrintable(first.err));
        QVERIFY(Schema::exists(empty.db()));
        // Every table the program reads is there and usable, not only the first one.
        for (const QString& table :
             {u"t_my_office"_s, u"t_employee"_s, u"t_login_hist"_s, u"t_busi_code"_s,
              u"t_budg_code"_s, u"t_acc_code"_s, u"t_budg_mst"_s, u"t_budg_dtl"_s, u"t_acc_mst"_s,
              u"t_acc_dtl"_s, u"t_company"_s}) {
            QSqlQuery q(empty.db());
            // count(*) on each table proves both that the table exists and that init-db left it
            // without rows. qPrintable(table) names the table that failed.
            QVERIFY2(q.exec(u"select count(*) from "_s + table) && q.next(), qPrintable(table));
            QCOMPARE(q.value(0).toInt(), 0);
        }

        // Running init-db again on the populated database must refuse with code 1, an error on
        // stderr and nothing on stdout, so it never runs over existing tables.
        const AdminRun second = AdminRun::of({u"init-db"_s, empty.connectionText()});
        QCOMPARE(second.code, 1);
        QVERIFY2(second.err.contains(u"이미 테이블이 있는"_s), qPrintable(second.err));
        QVERIFY(second.out.isEmpty());
    }

    void initDbReportsDatabaseThatCannotBeOpened()
    {
        // The password is a marker: no message may repeat it.
        const QString secret = u"Pw-never-shown-7"_s;
        QString connection;
        QTemporaryDir dir;
        // Each backend gets a different unopenable database. On PostgreSQL it is a random database
        // name absent from the server. Otherwise it is a SQLite file inside a folder that was
        // never created.
        if (TestDb::testBackend() == Backend::PostgreSQL) {
            const QString host = qEnvironmentVariable("NURISEM_PG_HOST", u"127.0.0.1"_s);
            const QString user = qEnvironmentVariable("NURISEM_PG_USER", u"postgres"_s);
            // Id128 gives 32 hex digits, and left(12) keeps 12 of them after the "nt_missing_"
            // prefix, so the name is unlikely to match a database already on the server.
            connection = ConnectionText::postgreSql(
                host, qEnvironmentVariableIntValue("NURISEM_PG_PORT"),
                u"nt_missing_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12), user,
                secret);
        } else {
            // The password is appended to the SQLite connection text so the check that it is never
            // echoed covers this backend too.
            connection = ConnectionText::sqlite(dir.filePath(u"no-such-folder/n.db"_s)) +
                         u";Password="_s + secret;
        }
        const AdminRun r = AdminRun::of({u"init-db"_s, connection});
        QCOMPARE(r.code, 1);
        QVERIFY(!r.err.isEmpty());
        QVERIFY2(!r.err.contains(secret) && !r.out.contains(secret), qPrintable(r.err));
        // Opening the missing file must not create the folder it would live in.
        QVERIFY(!QFileInfo::exists(dir.filePath(u"no-such-folder"_s)));
    }

    void addOrgWritesOrganisationBusinessAndAdministrator()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString password = u"s3cret-Pw!"_s;
        // All options are passed. --year=2027 uses the equals form while the others pass their
        // value as a separate argument, so both forms are exercised. The first organisation in a
        // fresh database gets key 000001.
        const AdminRun r = AdminRun::of(
            {u"add-org"_s, db.connectionText(), u"--name"_s, u"새빛노인복지관"_s, u"--admin-id"_s,
             u"boss01"_s, u"--admin-password"_s, password, u"--year=2027"_s, u"--business-code"_s,
             u"20"_s, u"--business-name"_s, u"노인돌봄"_s, u"--admin-name"_s, u"홍길동"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(u"000001"_s), qPrintable(r.out));
        // The plain password must appear on neither stream, not even in a success message.
        QVERIFY(!r.out.contains(password) && !r.err.contains(password));

        QCOMPARE(db.count(u"t_my_office"_s), 1);
        QCOMPARE(
            db.scalar(u"select comp_nm from t_my_office where gb_comp_no = ?"_s, {u"000001"_s}),
            u"새빛노인복지관"_s);
        QCOMPARE(
            db.scalar(u"select acc_year from t_my_office where gb_comp_no = ?"_s, {u"000001"_s}),
            u"2027"_s);
        QCOMPARE(
            db.scalar(u"select busi_cd from t_my_office where gb_comp_no = ?"_s, {u"000001"_s}),
            u"20"_s);

        QCOMPARE(db.count(u"t_busi_code"_s), 1);
        QCOMPARE(
            db.scalar(u"select busi_nm from t_busi_code where gb_comp_no = ? and busi_cd = ?"_s,
                      {u"000001"_s, u"20"_s}),
            u"노인돌봄"_s);

        QCOMPARE(db.count(u"t_employee"_s), 1);
        QSqlQuery q(db.db());
        q.prepare(u"select gb_comp_no, busi_cd, admin_cd, emp_nm, use_yn, emp_pw "
                  "from t_employee where emp_id = ?"_s);
        q.addBindValue(u"boss01"_s);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), u"000001"_s);
        QCOMPARE(q.value(1).toString(), u"20"_s);
        // add-org gives the administrator it creates admin_cd "10" and use_yn "Y", and ties it to
        // the new organisation and business code.
        QCOMPARE(q.value(2).toString(), u"10"_s);
        QCOMPARE(q.value(3).toString(), u"홍길동"_s);
        QCOMPARE(q.value(4).toString(), u"Y"_s);
        const QString stored = q.value(5).toString();
        // The stored password is an argon2id hash string. VerifyPassword accepts the exact
        // password and rejects one differing only in the case of one letter, so the check is
        // case-sensitive.
        QVERIFY2(stored.startsWith(u"$argon2id$"_s), qPrintable(stored));
        QVERIFY(VerifyPassword(stored, password));
        QVERIFY(!VerifyPassword(stored, u"s3cret-pw!"_s));
    }

    // With 000001 already present, the next key is 000002. Without --year the current year is
    // stored. Without a business code, code "10" is created with the default name checked below.
    void addOrgTakesNextKeyAndDefaults()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.addOrganisation(u"000001"_s, u"먼저온기관"_s, u"first01"_s, u"pw1"_s));
        const AdminRun r =
            AdminRun::of({u"add-org"_s, db.connectionText(), u"--name"_s, u"둘째기관"_s,
                          u"--admin-id"_s, u"second02"_s, u"--admin-password"_s, u"pw2"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(u"000002"_s), qPrintable(r.out));
        QCOMPARE(
            db.scalar(u"select acc_year from t_my_office where gb_comp_no = ?"_s, {u"000002"_s}),
            QString::number(QDate::currentDate().year()));
        QCOMPARE(
            db.scalar(u"select busi_nm from t_busi_code where gb_comp_no = ? and busi_cd = ?"_s,
                      {u"000002"_s, u"10"_s}),
            u"일반사업"_s);
        QCOMPARE(
            db.scalar(u"select gb_comp_no from t_employee where emp_id = ?"_s, {u"second02"_s}),
            u"000002"_s);
    }

    // Organisation keys come from the number allocator: six digits after the greatest of
    // that shape. A key of another shape (generate accepts "99") once made every add-org
    // after the first fail with "UNIQUE constraint failed".
    void addOrgKeysAfterOtherShapes_data()
    {
        QTest::addColumn<QString>("generated");    // the key given to generate, if any
        QTest::addColumn<QStringList>("stored");   // keys stored beforehand
        QTest::addColumn<QStringList>("expected"); // the keys of three add-orgs

        const QStringList next{u"000001"_s, u"000002"_s, u"000003"_s};
        QTest::newRow("after generate --org 99") << u"99"_s << QStringList{} << next;
        QTest::newRow("after generate --org 7") << u"7"_s << QStringList{} << next;
        QTest::newRow("after generate --org AB12") << u"AB12"_s << QStringList{} << next;
        // Only six-digit keys count. 000041 is the greatest of that shape, so the first add-org
        // gets 000042, even though the five-digit 00042 is also stored.
        QTest::newRow("beside six digits") << u"99"_s << QStringList{u"000041"_s, u"00042"_s}
                                           << QStringList{u"000042"_s, u"000043"_s, u"000044"_s};
        // More keys of another shape than the allocator reads at once sort before the
        // digits: its first try clashes, and it moves on inside the same transaction.
        QStringList crowded{u"000001"_s};
        // Adds 25 keys Z00000 to Z00024 (the letter Z plus i zero-padded to 5 digits) beside
        // 000001. The expected keys therefore start at 000002.
        for (int i = 0; i < 25; ++i)
            crowded << u"Z%1"_s.arg(i, 5, 10, QLatin1Char('0'));
        QTest::newRow("crowded by letters")
            << QString() << crowded << QStringList{u"000002"_s, u"000003"_s, u"000004"_s};
    }

    // For each row, the stored keys are seeded, generate optionally runs with an odd-shaped key,
    // and then three add-orgs in turn must print the expected keys and bind each administrator to
    // its key.
    void addOrgKeysAfterOtherShapes()
    {
        QFETCH(QString, generated);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Direct inserts bypass add-org so that keys of any shape can be seeded. Only gb_comp_no
        // and comp_nm are given.
        for (const QString& key : stored)
            QVERIFY(db.exec(u"insert into t_my_office(gb_comp_no, comp_nm) values(?, ?)"_s,
                            {key, u"기관 "_s + key}));
        if (!generated.isEmpty()) {
            // generate runs with the odd-shaped key before any add-org, so its rows are present
            // when the allocator first reads existing keys.
            const AdminRun g =
                AdminRun::of({u"generate"_s, db.connectionText(), u"--org"_s, generated,
                              u"--lines"_s, u"20"_s, u"--years"_s, u"1"_s});
            QVERIFY2(g.code == 0, qPrintable(g.err));
        }
        // The count is taken after seeding and generate, whatever they added. The final comparison
        // then proves exactly one t_my_office row per add-org.
        const int before = db.count(u"t_my_office"_s);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const AdminRun r = AdminRun::of(
                {u"add-org"_s, db.connectionText(), u"--name"_s, u"새기관%1"_s.arg(i),
                 u"--admin-id"_s, u"newadmin%1"_s.arg(i), u"--admin-password"_s, u"pw1"_s});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            // The success output carries the new key after the fixed label, so the expected key is
            // matched with that label rather than anywhere in the text.
            QVERIFY2(r.out.contains(u"기관 키: "_s + expected.at(i)), qPrintable(r.out));
            QCOMPARE(db.scalar(u"select gb_comp_no from t_employee where emp_id = ?"_s,
                               {u"newadmin%1"_s.arg(i)}),
                     expected.at(i));
        }
        QCOMPARE(db.count(u"t_my_office"_s), before + int(expected.size()));
    }

    void addOrgRefusesIdTakenInAnotherOrganisation()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // taken01 already belongs to organisation 000001. The second add-org must fail with code 1
        // and name the id in its error.
        QVERIFY(db.addOrganisation(u"000001"_s, u"먼저온기관"_s, u"taken01"_s, u"pw1"_s));
        const AdminRun r =
            AdminRun::of({u"add-org"_s, db.connectionText(), u"--name"_s, u"늦은기관"_s,
                          u"--admin-id"_s, u"taken01"_s, u"--admin-password"_s, u"pw2"_s});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"taken01"_s), qPrintable(r.err));
        // Nothing of the refused organisation is left behind.
        QCOMPARE(db.count(u"t_my_office"_s), 1);
        // One row in each table means only the first organisation's rows remain. The refused
        // organisation's office, business and employee rows were all rolled back.
        QCOMPARE(db.count(u"t_busi_code"_s), 1);
        QCOMPARE(db.count(u"t_employee"_s), 1);
    }

    // Another workstation is saving: add-org waits for it, as the program's saves do,
    // instead of failing halfway with "database is locked".
    void addOrgWaitsForAnotherWriter()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Only SQLite is tested here. Its lock covers the whole file, so a second writer must wait
        // or fail.
        if (db.backend() != Backend::SQLite)
            QSKIP("the server makes a writer wait for a row lock itself");
        QVERIFY(db.addOrganisation(u"000001"_s, u"먼저온기관"_s, u"first01"_s, u"pw1"_s));
        // A unique connection name keeps addDatabase from replacing another connection of the same
        // name.
        const QString name = u"writer-"_s + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            // The writer opens the SQLite file directly on its own connection, so its lock is
            // separate from TestDb's connection and from the add-org process.
            writer.setDatabaseName(ConnectionText::parse(db.connectionText()).sqliteFile());
            QVERIFY(writer.open());
            QSqlQuery w(writer);
            // BEGIN IMMEDIATE takes the write lock at once. add-org cannot write until the COMMIT
            // below.
            QVERIFY(w.exec(u"BEGIN IMMEDIATE"_s));
            QVERIFY(w.exec(u"insert into t_login_hist(gb_comp_no, login_id, succ_yn) "
                           u"values('000001', 'first01', 'Y')"_s));

            AdminRun r;
            // AdminRun::of blocks until the command ends, so add-org runs on another thread while
            // this thread holds and later releases the lock. r is captured by reference and read
            // only after join.
            std::thread addOrg([&] {
                r = AdminRun::of({u"add-org"_s, db.connectionText(), u"--name"_s, u"둘째기관"_s,
                                  u"--admin-id"_s, u"second02"_s, u"--admin-password"_s, u"pw2"_s});
            });
            // Long enough for add-org to reach its transaction; the write then ends.
            QThread::msleep(1500);
            // COMMIT releases the lock so add-org can finish. join must come before r is checked.
            QVERIFY(w.exec(u"COMMIT"_s));
            addOrg.join();
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QCOMPARE(db.count(u"t_my_office"_s), 2);
            // One login_hist row shows the writer's insert was committed too, not lost to
            // add-org's transaction.
            QCOMPARE(db.count(u"t_login_hist"_s), 1);
            writer.close();
        }
        // removeDatabase comes after the block so that writer and w are destroyed first; Qt
        // expects no object still using the connection when it is removed.
        QSqlDatabase::removeDatabase(name);
    }

    void addOrgRefusesDatabaseWithoutTables()
    {
        // add-org on a database without tables must fail with code 1, point the user to init-db,
        // and not create the tables itself.
        TestDb empty(TestDb::Contents::Empty);
        QVERIFY2(empty.ok(), qPrintable(empty.error()));
        const AdminRun r =
            AdminRun::of({u"add-org"_s, empty.connectionText(), u"--name"_s, u"기관"_s,
                          u"--admin-id"_s, u"admin01"_s, u"--admin-password"_s, u"pw"_s});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"init-db"_s), qPrintable(r.err));
        QVERIFY(!Schema::exists(empty.db()));
    }

    // A server that refuses the commit (a deferred check) must not be reported as a stored
    // organisation, and nothing of it may stay.
    void addOrgReportsRefusedCommit()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QSqlDatabase conn = db.db();
        // Installs a guard that lets the inserts pass but fails the commit. Setup::addOrganisation
        // then runs in this process on the same connection, so the guard applies to it.
        QVERIFY(refuseAtCommit(conn));
        Setup::Organisation org;
        org.compNm = u"새빛노인복지관"_s;
        org.adminId = u"boss01"_s;
        org.adminPw = u"pw1"_s;
        QString error;
        // The call returns false with an error mentioning the commit. org.compNo stays empty, so a
        // caller has no key to report as stored.
        QVERIFY(!Setup::addOrganisation(conn, &org, &error));
        QVERIFY2(error.contains(u"commit"_s), qPrintable(error));
        QVERIFY(org.compNo.isEmpty());
        for (const QString& table : {u"t_my_office"_s, u"t_busi_code"_s, u"t_employee"_s})
            QCOMPARE(db.count(table), 0);

        // nurisem-admin says so with the server's text (its connection checks deferred
        // rules on PostgreSQL; SQLite does so only where foreign keys are switched on).
        if (db.backend() != Backend::PostgreSQL)
            return;
        // The admin process opens its own connection. The PostgreSQL trigger lives in the
        // database, so it fires for that connection too.
        const AdminRun r =
            AdminRun::of({u"add-org"_s, db.connectionText(), u"--name"_s, u"기관"_s,
                          u"--admin-id"_s, u"boss01"_s, u"--admin-password"_s, u"pw1"_s});
        QCOMPARE(r.code, 1);
        // The server's exception text reaches stderr, and the success message is absent.
        QVERIFY2(r.err.contains(u"refused at commit"_s), qPrintable(r.err));
        QVERIFY(!r.out.contains(u"기관을 추가했습니다"_s));
        QCOMPARE(db.count(u"t_my_office"_s), 0);
    }

    void nextKeyReportsAFailedRead()
    {
        TestDb empty(TestDb::Contents::Empty);
        QVERIFY2(empty.ok(), qPrintable(empty.error()));
        QSqlDatabase conn = empty.db();
        QString key = u"unchanged"_s;
        QString error;
        // On a database without tables the read of t_my_office fails. The function returns false,
        // leaves key unchanged and names the table in its error.
        QVERIFY(!Setup::nextOrganisationKey(conn, &key, &error));
        QCOMPARE(key, u"unchanged"_s);
        QVERIFY2(error.contains(u"t_my_office"_s), qPrintable(error));

        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.addOrganisation(u"000009"_s, u"기관"_s, u"first01"_s, u"pw1"_s));
        conn = db.db();
        // From the greatest key 000009 the next is 000010. The increment carries into the tens
        // digit and the key stays six digits wide.
        QVERIFY(Setup::nextOrganisationKey(conn, &key, &error));
        QCOMPARE(key, u"000010"_s);
    }

    void demoIsAllOrNothing()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // A partner number the demo wants is taken already: its last insert is refused.
        QVERIFY(db.exec(u"insert into t_company(gb_comp_no, comp_no, comp_nm) "
                        "values('000077', '000003', '먼저온거래처')"_s));
        QSqlDatabase conn = db.db();
        QString error;
        // addDemo fails on its clashing t_company insert and names that table in its error.
        QVERIFY(!Setup::addDemo(conn, &error));
        QVERIFY2(error.contains(u"t_company"_s), qPrintable(error));
        // Every table the demo writes is still empty, so the rows it inserted before the refused
        // one were rolled back.
        for (const QString& table : {u"t_my_office"_s, u"t_busi_code"_s, u"t_employee"_s,
                                     u"t_budg_code"_s, u"t_acc_code"_s})
            QCOMPARE(db.count(table), 0);
        // Only the seeded partner row remains in t_company.
        QCOMPARE(db.count(u"t_company"_s), 1);
    }

    void addOrgPasswordsFitTheSignInBox_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("signsInWith");
        // Twenty characters are accepted and twenty-one are refused. Surrounding blanks are
        // trimmed, so "  pw1  " signs in as "pw1".
        QTest::newRow("20 characters")
            << u"abcdefghij0123456789"_s << true << u"abcdefghij0123456789"_s;
        QTest::newRow("21 characters") << u"abcdefghij0123456789X"_s << false << QString();
        QTest::newRow("blanks around") << u"  pw1  "_s << true << u"pw1"_s;
    }

    void addOrgPasswordsFitTheSignInBox()
    {
        QFETCH(QString, password);
        QFETCH(bool, stored);
        QFETCH(QString, signsInWith);
        // Ties the rows above to PasswordMaxLength; if that limit changes, this comparison fails
        // here first.
        QCOMPARE(PasswordMaxLength, 20);
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const AdminRun r =
            AdminRun::of({u"add-org"_s, db.connectionText(), u"--name"_s, u"기관"_s,
                          u"--admin-id"_s, u"boss01"_s, u"--admin-password"_s, password});
        QCOMPARE(r.code, stored ? 0 : 1);
        QCOMPARE(db.count(u"t_employee"_s), stored ? 1 : 0);
        if (!stored) {
            // The refusal names the 20-character limit, and no employee row was written.
            QVERIFY2(r.err.contains(u"20자"_s), qPrintable(r.err));
            return;
        }
        // Exactly one employee exists, so the query needs no where clause.
        const QString hash = db.scalar(u"select emp_pw from t_employee"_s);
        QVERIFY(VerifyPassword(hash, signsInWith));
    }

private:
    // Every organisation row makes the commit fail: a deferred foreign key on SQLite, a
    // deferred constraint trigger on PostgreSQL.
    static bool refuseAtCommit(QSqlDatabase& conn)
    {
        QSqlQuery q(conn);
        if (conn.driverName() == u"QSQLITE"_s)
            return q.exec(u"PRAGMA foreign_keys = ON"_s) &&
                   q.exec(u"create table guard_parent (id varchar(6) primary key)"_s) &&
                   q.exec(u"create table guard (org varchar(6) references guard_parent(id) "
                          "deferrable initially deferred)"_s) &&
                   q.exec(u"create trigger guard_org after insert on t_my_office "
                          "begin insert into guard values (new.gb_comp_no); end"_s);
        // On PostgreSQL a deferred constraint trigger runs refuse_org at commit for every inserted
        // t_my_office row. It raises "refused at commit", and the transaction is aborted.
        return q.exec(u"create function refuse_org() returns trigger language plpgsql as "
                      "$$ begin raise exception 'refused at commit'; end $$"_s) &&
               q.exec(u"create constraint trigger refuse_org after insert on t_my_office "
                      "deferrable initially deferred for each row "
                      "execute function refuse_org()"_s);
    }
};

// Generates a main that creates a QCoreApplication without a GUI and runs every private slot. The
// .moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAdminDb)
#include "tst_admin_db.moc"
