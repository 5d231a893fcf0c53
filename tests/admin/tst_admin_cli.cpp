// Argument handling, the SQLite demo, the settings file, and the built executable.
#include "AdminRun.h"

#include "common/CommonUtil.h"
#include "data/ConnectionText.h"
#include "data/PasswordHash.h"
#include "data/Setup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Opens a SQLite file for assertions and forgets the connection afterwards.
class SqliteFile
{
public:
    // Every instance registers its connection under the same name m_name, so two SqliteFile
    // objects must not be alive at once. The tests scope each one in its own block for that
    // reason.
    explicit SqliteFile(const QString& file)
    {
        m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        m_db.setDatabaseName(file);
        m_db.open();
    }
    // The handle is emptied before removeDatabase, because Qt warns when a connection is removed
    // while a QSqlDatabase still refers to it.
    ~SqliteFile()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Binds fill the positional "?" placeholders in order. A failed prepare or exec, or an empty
    // result, gives an empty string, so an assertion compares against "" instead of stopping.
    QString scalar(const QString& sql, const QVariantList& binds = {}) const
    {
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    // The first column of each row as text. The list is empty when the query fails.
    QStringList column(const QString& sql) const
    {
        QStringList values;
        QSqlQuery q(m_db);
        if (q.exec(sql))
            while (q.next())
                values << q.value(0).toString();
        return values;
    }

private:
    QString m_name = u"tst-admin-cli"_s;
    QSqlDatabase m_db;
};

// Used as the password in connection texts and arguments, so the tests can check it is never
// printed on either stream.
const QString kSecret = u"Pw-never-shown-7"_s;

} // namespace

class TestAdminCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Bad command lines must not even open a database: this folder stays empty.
    QString untouched() const { return m_tmp.filePath(u"untouched"_s); }
    // A SQLite connection text pointing inside untouched(). The rows that use it are bad command
    // lines, and badArgumentsAreRefused checks afterwards that the folder is still empty.
    QString untouchedDb() const { return ConnectionText::sqlite(untouched() + u"/x.db"_s); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The folder is made up front so the emptiness check has an existing folder to test.
        QVERIFY(QDir().mkpath(untouched()));
    }

    void demoBuildsDatabaseTheSignInWorksOn()
    {
        // The folder new-folder does not exist yet, so demo has to create it.
        const QString file = m_tmp.filePath(u"new-folder/demo.db"_s);
        const AdminRun r = AdminRun::of({u"demo"_s, file});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        const Setup::DemoSignIn demo = Setup::demoSignIn();
        for (const QString& shown : {demo.orgName, demo.adminId, demo.adminPw, demo.operatorId,
                                     demo.operatorPw, u"조회자  ID: "_s + demo.viewerId})
            QVERIFY2(r.out.contains(shown), qPrintable(r.out));

        SqliteFile db(file);
        QCOMPARE(db.scalar(u"select comp_nm from t_my_office"_s), demo.orgName);
        // Every stored password must be an Argon2id hash string, and at least two accounts must
        // exist.
        const QStringList stored = db.column(u"select emp_pw from t_employee"_s);
        QVERIFY(stored.size() >= 2);
        for (const QString& pw : stored)
            QVERIFY2(pw.startsWith(u"$argon2id$"_s), qPrintable(pw));

        struct Account
        {
            QString id, pw, role;
        };
        for (const Account& a : {Account{demo.adminId, demo.adminPw, u"10"_s},
                                 Account{demo.operatorId, demo.operatorPw, u"20"_s},
                                 // view-only: neither "10" nor "20"
                                 Account{demo.viewerId, demo.viewerPw, u"30"_s}}) {
            // Only an active account (use_yn 'Y') has its role read. VerifyPassword then checks
            // the printed password against the stored hash.
            QCOMPARE(
                db.scalar(u"select admin_cd from t_employee where emp_id = ? and use_yn = 'Y'"_s,
                          {a.id}),
                a.role);
            QVERIFY2(
                VerifyPassword(
                    db.scalar(u"select emp_pw from t_employee where emp_id = ?"_s, {a.id}), a.pw),
                qPrintable(a.id));
        }
    }

    // The statements of the demo tell a believable story: every item it spends on has its
    // budget (income booked against it, as the expenditure statement counts) before the
    // money goes out, and the budget documents fund it, some lines with their reckoning.
    void demoBudgetsEveryItemItSpendsOn()
    {
        const QString file = m_tmp.filePath(u"budget-demo.db"_s);
        const AdminRun r = AdminRun::of({u"demo"_s, file});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        SqliteFile db(file);
        // One "code|income|spent" string per item: clss_cd '10' detail amounts are summed as funds
        // and '20' amounts as spending. For example, "X|500000|320000" gives funds 500000 and
        // spent 320000, which passes the check below.
        const QStringList items =
            db.column(u"select B.chld_cd || '|' || "
                      "sum(case when A.clss_cd = '10' then A.in_mon else 0 end) || '|' || "
                      "sum(case when A.clss_cd = '20' then A.in_mon else 0 end) "
                      "from t_acc_dtl A join t_acc_mst B on B.gb_comp_no = A.gb_comp_no "
                      "and B.busi_cd = A.busi_cd and B.acc_no = A.acc_no group by B.chld_cd"_s);
        qint64 totalSpent = 0;
        int spentItems = 0;
        for (const QString& item : items) {
            const QStringList f = item.split(u'|');
            const qint64 funds = f.at(1).toLongLong(), spent = f.at(2).toLongLong();
            // Only items with spending are checked. Each must have at least as much income as
            // spending, and its code must be an expenditure code ('20') in t_budg_code.
            if (spent > 0) {
                ++spentItems;
                totalSpent += spent;
                QVERIFY2(funds >= spent, qPrintable(item));
                QCOMPARE(
                    db.scalar(u"select clss_cd from t_budg_code where chld_cd = ?"_s, {f.at(0)}),
                    u"20"_s);
            }
        }
        // From late January on, each of the four expenditure items has been spent on.
        const QDate today = QDate::currentDate();
        // The demo's spending depends on the day the test runs, so the count of four is only
        // checked from January 26 on.
        if (today >= QDate(today.year(), 1, 26))
            QCOMPARE(spentItems, 4);

        // For each detail line of the revenue 본예산 (ver_no 0): its budget, its settled amount, and
        // the sum of its calculation rows. The coalesce turns a line without calculation rows into
        // -1.
        const QStringList lines = db.column(
            u"select D.pri_mon || '|' || D.in_mon || '|' || coalesce((select sum(C.in_mon) "
            "from t_budg_calc C where C.gb_comp_no = D.gb_comp_no and C.busi_cd = D.busi_cd "
            "and C.acc_no = D.acc_no and C.seq_no = D.seq_no), -1) from t_budg_dtl D "
            "join t_budg_mst M on M.gb_comp_no = D.gb_comp_no and M.busi_cd = D.busi_cd and "
            "M.acc_no = D.acc_no join t_budg_code K on K.gb_comp_no = M.gb_comp_no and "
            "K.busi_cd = M.busi_cd and K.chld_cd = M.chld_cd "
            "where K.clss_cd = '10' and M.ver_no = 0"_s);
        QCOMPARE(lines.size(), 4);
        qint64 totalBudget = 0;
        int reckoned = 0;
        for (const QString& line : lines) {
            const QStringList f = line.split(u'|');
            const qint64 budget = f.at(0).toLongLong(), settled = f.at(1).toLongLong(),
                         calc = f.at(2).toLongLong();
            totalBudget += budget;
            QVERIFY2(settled <= budget, qPrintable(line));
            // A -1 marks a line without calculation rows. Only the other lines are counted and
            // compared with their budget.
            if (calc >= 0) {
                ++reckoned;
                QCOMPARE(calc, budget); // the calculation dialog would ask otherwise
            }
        }
        QVERIFY(reckoned >= 2);
        // The revenue 본예산 as a whole must cover everything spent.
        QVERIFY(totalBudget >= totalSpent);

        // The expenditure 본예산 names every item spent on, and the year's versions are
        // confirmed: 본예산, and from June the 1차 추경.
        for (const QString& item : items) {
            const QStringList f = item.split(u'|');
            // Each item with spending must have exactly one 본예산 master row.
            if (f.at(2).toLongLong() > 0)
                QVERIFY2(db.scalar(u"select count(*) from t_budg_mst where chld_cd = ? and "
                                   "ver_no = 0"_s,
                                   {f.at(0)})
                                 .toInt() == 1,
                         qPrintable(item));
        }
        QCOMPARE(db.scalar(u"select count(*) from t_budg_ver where state_cd <> 'C'"_s), u"0"_s);
        // The number of versions follows the run day: 2 from June on, 1 before.
        QCOMPARE(db.scalar(u"select count(*) from t_budg_ver"_s),
                 today.month() >= 6 ? u"2"_s : u"1"_s);
    }

    void demoReplacesExistingFileOnlyWhenForced()
    {
        const QString file = m_tmp.filePath(u"replace.db"_s);
        QCOMPARE(AdminRun::of({u"demo"_s, file}).code, 0);
        {
            SqliteFile db(file);
            // The remark marks the first database, so a later run that replaced the file would be
            // seen.
            db.scalar(u"update t_my_office set remarks = 'kept'"_s);
            QCOMPARE(db.scalar(u"select remarks from t_my_office"_s), u"kept"_s);
        }

        // A second demo onto an existing file without --force must fail with exit code 1, name
        // --force, and leave the marked data in place.
        const AdminRun refused = AdminRun::of({u"demo"_s, file});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(u"--force"_s), qPrintable(refused.err));
        {
            SqliteFile db(file);
            QCOMPARE(db.scalar(u"select remarks from t_my_office"_s), u"kept"_s);
        }

        // With --force the file is rebuilt: one office row, and the marked remark is gone.
        const AdminRun forced = AdminRun::of({u"demo"_s, file, u"--force"_s});
        QVERIFY2(forced.code == 0, qPrintable(forced.err));
        SqliteFile db(file);
        QCOMPARE(db.scalar(u"select count(*) from t_my_office"_s), u"1"_s);
        QVERIFY(db.scalar(u"select remarks from t_my_office"_s) != u"kept"_s);
    }

    void writeSettingsRoundTrips_data()
    {
        QTest::addColumn<QString>("connection");
        // A path with Hangul, a space and a semicolon tests that the settings file keeps the
        // connection text exactly.
        QTest::newRow("sqlite, odd path") << ConnectionText::sqlite(u"/srv/회계 자료/a;b.db"_s);
        QTest::newRow("postgresql")
            << ConnectionText::postgreSql(u"db.example"_s, 5433, u"nurisem"_s, u"clerk"_s, kSecret);
        QTest::newRow("sql server") << ConnectionText::sqlServer(u"ACCOUNTS-SERVER"_s, u"sa"_s,
                                                                 kSecret, u"vellum"_s, false);
        // static keeps the folder and the certificate file alive after this _data function
        // returns, until the rows have run. The TLS row needs an existing root certificate, since
        // write-settings refuses a missing sslrootcert (see the last bad-argument row).
        static QTemporaryDir certs;
        const QString root = certs.filePath(u"root.crt"_s);
        QFile file(root);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QTest::newRow("postgresql with TLS") << ConnectionText::postgreSql(
            u"db.example"_s, 5432, u"nurisem"_s, u"clerk"_s, kSecret,
            {u"verify-full"_s, root, QString(), QString()});
    }

    void writeSettingsRoundTrips()
    {
        QFETCH(QString, connection);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"settings"_s);
        const AdminRun r = AdminRun::of({u"write-settings"_s, connection, u"--dir"_s, folder});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString file = folder + u"/vellum.net"_s;
        QVERIFY(QFileInfo::exists(file));
        bool ok = false;
        // The decoded settings must equal the written connection text character for character.
        QCOMPARE(DecodeSettings(ReadSettingsFile(file), &ok), connection);
        QVERIFY(ok);
        // The password is written to the file but must never appear on screen.
        QVERIFY2(!r.out.contains(kSecret) && !r.err.contains(kSecret), qPrintable(r.out));
    }

    // A vellum.net that links to another file: that file was replaced and its mode changed.
    void writeSettingsRefusesALink()
    {
        QTemporaryDir dir;
        const QString victim = dir.filePath(u"own.txt"_s);
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine\n");
        }
        const auto mode = QFile::permissions(victim);
        const QString file = dir.filePath(u"vellum.net"_s);
        // vellum.net is made a symbolic link to an ordinary file in the same folder.
        QVERIFY(QFile::link(victim, file));
        const AdminRun r = AdminRun::of(
            {u"write-settings"_s, ConnectionText::sqlite(u"/x.db"_s), u"--dir"_s, dir.path()});
        // The command must fail with exit code 1 and name the link. Afterwards the linked file's
        // content and permissions are unchanged, and the link itself is still a link.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"심볼릭 링크"_s) && r.err.contains(file), qPrintable(r.err));
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("mine\n"));
        QCOMPARE(QFile::permissions(victim), mode);
        QVERIFY(QFileInfo(file).isSymLink());
    }

    void writeSettingsDefaultsToNurisemHome()
    {
        QTemporaryDir home;
        const QByteArray before = qgetenv("NURISEM_HOME");
        // NURISEM_HOME is restored before any assertion. A failing QVERIFY returns early and would
        // otherwise leave the variable changed for later tests.
        qputenv("NURISEM_HOME", home.path().toLocal8Bit());
        const QString connection = ConnectionText::sqlite(u"/var/lib/nurisem/main.db"_s);
        const AdminRun r = AdminRun::of({u"write-settings"_s, connection});
        if (before.isNull())
            qunsetenv("NURISEM_HOME");
        else
            qputenv("NURISEM_HOME", before);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // With no --dir given, the file lands in NURISEM_HOME.
        QCOMPARE(DecodeSettings(ReadSettingsFile(home.filePath(u"vellum.net"_s))), connection);
    }

    // The expected code is 2 for a bad command line and 1 for a failure while running (an
    // unreachable server, or a folder given as the demo file).
    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        // Port 1 on the local host, which the row using it expects to fail with a connection
        // message.
        const QString pg = ConnectionText::postgreSql(u"127.0.0.1"_s, 1, u"x"_s, u"u"_s, kSecret);
        const QString db = untouchedDb();
        // A complete add-org line. The rows below append to it or change one piece, so each row
        // carries a single fault.
        const QStringList org = {u"add-org"_s,    db,           u"--name"_s,           u"기관"_s,
                                 u"--admin-id"_s, u"admin01"_s, u"--admin-password"_s, kSecret};
        QTest::newRow("nothing") << QStringList{} << 2 << u"명령이 없습니다"_s;
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2 << u"frobnicate"_s;
        QTest::newRow("init-db without connection")
            << QStringList{u"init-db"_s} << 2 << u"모자랍니다"_s;
        QTest::newRow("init-db with extra")
            << QStringList{u"init-db"_s, db, u"more"_s} << 2 << u"너무 많습니다"_s;
        QTest::newRow("unknown provider")
            << QStringList{u"init-db"_s, u"Provider=Oracle;Data Source=x;Password="_s + kSecret}
            << 2 << u"Provider"_s;
        QTest::newRow("sqlite without file")
            << QStringList{u"init-db"_s, u"Provider=SQLite"_s} << 2 << u"Data Source"_s;
        QTest::newRow("postgresql without database")
            << QStringList{u"init-db"_s, u"Provider=PostgreSQL;Data Source=h;Password="_s + kSecret}
            << 2 << u"Initial Catalog"_s;
        QTest::newRow("short option") << QStringList{u"init-db"_s, u"-x"_s, db} << 2 << u"-x"_s;
        QTest::newRow("add-org without admin id")
            << QStringList{u"add-org"_s, db, u"--name"_s, u"기관"_s, u"--admin-password"_s, kSecret}
            << 2 << u"--admin-id"_s;
        QTest::newRow("add-org without connection")
            << QStringList{u"add-org"_s} + org.mid(2) << 2 << u"모자랍니다"_s;
        QTest::newRow("two-digit year")
            << org + QStringList{u"--year"_s, u"26"_s} << 2 << u"--year"_s;
        QStringList shortId = org;
        // "adm1" is four characters, against the seven of "admin01".
        shortId.replaceInStrings(u"admin01"_s, u"adm1"_s);
        QTest::newRow("short admin id") << shortId << 2 << u"관리자 ID"_s;
        QTest::newRow("one-digit business code")
            << org + QStringList{u"--business-code"_s, u"1"_s} << 2 << u"--business-code"_s;
        QTest::newRow("unknown option")
            << org + QStringList{u"--colour"_s, u"red"_s} << 2 << u"--colour"_s;
        QTest::newRow("option without value")
            << org + QStringList{u"--year"_s} << 2 << u"값이 없습니다"_s;
        QTest::newRow("option twice") << org + QStringList{u"--name"_s, u"또"_s} << 2 << u"두 번"_s;
        QTest::newRow("add-org to unreachable server")
            << QStringList{u"add-org"_s,    pg,           u"--name"_s,           u"기관"_s,
                           u"--admin-id"_s, u"admin01"_s, u"--admin-password"_s, kSecret}
            << 1 << u"연결하지 못했습니다"_s;
        QTest::newRow("demo without path") << QStringList{u"demo"_s} << 2 << u"모자랍니다"_s;
        QTest::newRow("flag with value")
            << QStringList{u"demo"_s, untouched() + u"/d.db"_s, u"--force=yes"_s} << 2
            << u"--force"_s;
        QTest::newRow("demo onto a folder")
            << QStringList{u"demo"_s, untouched(), u"--force"_s} << 1 << u"폴더"_s;
        QTest::newRow("settings from nonsense")
            << QStringList{u"write-settings"_s, u"nonsense"_s} << 2 << u"Provider"_s;
        // audit reads its arguments as every other command does.
        const QStringList trail = {
            u"audit"_s,      db,        u"--org"_s,     u"000001"_s, u"--from"_s,
            u"2026-01-01"_s, u"--to"_s, u"2026-12-31"_s};
        QTest::newRow("audit option twice")
            << trail + QStringList{u"--org"_s, u"000002"_s} << 2 << u"두 번 주었습니다: --org"_s;
        QTest::newRow("audit option twice, second as name=value")
            << trail + QStringList{u"--to=2026-06-30"_s} << 2 << u"두 번 주었습니다: --to"_s;
        QTest::newRow("audit unknown option")
            << trail + QStringList{u"--busi"_s, u"10"_s} << 2 << u"알 수 없는 옵션입니다: --busi"_s;
        QTest::newRow("audit option without value")
            << trail + QStringList{u"--out"_s} << 2 << u"값이 없습니다: --out"_s;
        QTest::newRow("audit connection missing")
            << QStringList{u"audit"_s} + trail.mid(2) << 2 << u"모자랍니다"_s;
        QTest::newRow("audit two connections")
            << trail + QStringList{db} << 2 << u"너무 많습니다"_s;
        QTest::newRow("audit without org")
            << QStringList{u"audit"_s, db, u"--from"_s, u"2026-01-01"_s, u"--to"_s, u"2026-01-02"_s}
            << 2 << u"--org 옵션이 필요합니다"_s;
        // mid(0, 6) keeps everything through the --from date, so only --to is missing.
        QTest::newRow("audit without end") << trail.mid(0, 6) << 2 << u"--to 옵션이 필요합니다"_s;
        QTest::newRow("audit impossible date")
            << QStringList{u"audit"_s,      db,        u"--org"_s,     u"000001"_s, u"--from"_s,
                           u"2026-02-30"_s, u"--to"_s, u"2026-03-01"_s}
            << 2 << u"--from 날짜를"_s;
        QTest::newRow("audit reversed period")
            << QStringList{u"audit"_s,      db,        u"--org"_s,     u"000001"_s, u"--from"_s,
                           u"2026-03-02"_s, u"--to"_s, u"2026-03-01"_s}
            << 2 << u"시작이 끝보다 늦습니다"_s;
        QTest::newRow("audit unknown provider")
            << QStringList{u"audit"_s, u"Provider=Oracle;Password="_s + kSecret} + trail.mid(2) << 2
            << u"Provider"_s;
        QTest::newRow("settings without dir value")
            << QStringList{u"write-settings"_s, db, u"--dir"_s} << 2 << u"값이 없습니다"_s;
        QTest::newRow("settings with a misspelt sslmode")
            << QStringList{u"write-settings"_s, pg + u";sslmode=verify_full"_s, u"--dir"_s,
                           untouched()}
            << 2 << u"sslmode 값이 올바르지 않습니다: verify_full"_s;
        QTest::newRow("settings with a root certificate this PC lacks")
            << QStringList{u"write-settings"_s,
                           pg + u";sslmode=verify-full;sslrootcert=/nonexistent/root.crt"_s,
                           u"--dir"_s, untouched()}
            << 2 << u"루트 인증서(sslrootcert) 파일이 없습니다: /nonexistent/root.crt"_s;
    }

    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const AdminRun r = AdminRun::of(args);
        // For every row: the expected code and message, nothing on standard output, the password
        // never echoed, and the untouched folder still empty, so no database file was made.
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QVERIFY2(!r.err.contains(kSecret), qPrintable(r.err));
        QVERIFY(QDir(untouched()).exists() && QDir(untouched()).isEmpty());
    }

    void helpNamesEveryCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--help") << QStringList{u"--help"_s};
        QTest::newRow("-h") << QStringList{u"-h"_s};
        // Help is honoured after a command, and even after audit's "-" connection and options.
        QTest::newRow("after a command") << QStringList{u"add-org"_s, u"--help"_s};
        QTest::newRow("after audit") << QStringList{u"audit"_s, u"--help"_s};
        QTest::newRow("after audit's options")
            << QStringList{u"audit"_s, u"-"_s, u"--org"_s, u"000001"_s, u"-h"_s};
    }

    void helpNamesEveryCommand()
    {
        QFETCH(QStringList, args);
        const AdminRun r = AdminRun::of(args);
        // Help exits 0, writes nothing to the error stream, and names every command plus the
        // --admin-password option.
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.isEmpty());
        for (const QString& command : {u"init-db"_s, u"add-org"_s, u"demo"_s, u"write-settings"_s,
                                       u"--admin-password"_s, u"audit"_s})
            QVERIFY2(r.out.contains(command), qPrintable(command));
    }

    // audit takes "-" for a connection text on standard input, as every command does, so
    // that a server's password never stands in the process list.
    void auditReadsTheConnectionFromStandardInput()
    {
        const QString file = m_tmp.filePath(u"audit-stdin.db"_s);
        // A demo database gives audit something to read from.
        QCOMPARE(AdminRun::of({u"demo"_s, file}).code, 0);
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        const QStringList args{u"audit"_s,  u"-"_s,          u"--org"_s, u"000001"_s,
                               u"--from"_s, u"2000-01-01"_s, u"--to"_s,  today};
        QProcess p;
        // The executable named by NURISEM_ADMIN_EXE, run as a separate process so its standard
        // input can be fed.
        p.start(QStringLiteral(NURISEM_ADMIN_EXE), args);
        QVERIFY(p.waitForStarted());
        // The connection text ends with a newline, and the write channel is closed so the process
        // sees end of input.
        p.write((ConnectionText::sqlite(file) + u'\n').toUtf8());
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const QString shown = QString::fromUtf8(p.readAllStandardOutput());
        // Output starts with the CSV header row.
        QVERIFY2(shown.startsWith(u"일시,사용자ID,성명,"_s), qPrintable(shown.left(200)));

        // Nothing on standard input: refused as a bad command line, nothing opened.
        p.start(QStringLiteral(NURISEM_ADMIN_EXE), args);
        QVERIFY(p.waitForStarted());
        // Closing the channel without writing gives an empty standard input, which must be refused
        // with code 2 and nothing printed.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(u"연결 문자열을 표준 입력에서 읽지 못했습니다"_s), qPrintable(err));
    }

    // main() hands over the arguments and the exit code, and prints Korean as UTF-8.
    void executablePassesArgumentsAndExitCodes()
    {
        QProcess p;
        // The first demo run onto a new file must exit 0 and print the organisation name, decoded
        // here as UTF-8.
        p.start(QStringLiteral(NURISEM_ADMIN_EXE), {u"demo"_s, m_tmp.filePath(u"exe.db"_s)});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(Setup::demoSignIn().orgName));

        // The same file again without --force: exit 1, the message only on standard error.
        p.start(QStringLiteral(NURISEM_ADMIN_EXE), {u"demo"_s, m_tmp.filePath(u"exe.db"_s)});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(u"--force"_s));

        // An unknown command exits 2 from the built executable as well.
        p.start(QStringLiteral(NURISEM_ADMIN_EXE), {u"frobnicate"_s});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAdminCli)
#include "tst_admin_cli.moc"
