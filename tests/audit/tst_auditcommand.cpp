#include "SmallDisk.h"
#include "TestDb.h"

#include "AuditCommand.h"
#include "data/UnitOfWork.h"
#include "entry/sql/ResolutionSql.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// nurisem-admin audit: the trail of an organisation over a period, as CSV.
class TestAuditCommand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void usage_data();
    void usage();
    void writesThePeriodsTrail();
    void fullDiskIsAFailure();

private:
    int run(const QStringList& args)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return AuditCommand::run(args, out, err);
    }
    std::unique_ptr<TestDb> m_db;
    QString m_out, m_err;
    QTemporaryDir m_dir;
};

void TestAuditCommand::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    QVERIFY(m_db->addOrganisation("000002", "둘째복지관", "second01", "pw1234"));
    for (const QString org : {"000001", "000002"}) {
        TestModule mod(*m_db, org, "10");
        mod.login.gEmp_id = org == "000001" ? "first01" : "second01";
        mod.login.gEmp_nm = "김관리";
        const LoginScope s = LoginScope::of(mod.login);
        QVERIFY(mod.dm.ExecSQL_Query(ResolutionSql::insertHeader(
            s, "20", "020101", "2001", "202603150001", "20260315", "x")));
        QVERIFY(mod.dm.ExecSQL_Query(ResolutionSql::insertLine(
            s, "20", "202603150001", "01", {"복사용지, A4 \"특\"", 12000, "", ""}, "x")));
    }
    // A change of last year, outside the period asked for.
    QVERIFY(m_db->exec("update t_audit_trail set audit_time = '2025-01-02 10:00:00' "
                       "where table_nm = 't_acc_mst'"));
}

void TestAuditCommand::cleanupTestCase()
{
    m_db.reset();
}

void TestAuditCommand::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("complaint");
    const QString c = "CONNECTION"; // replaced by the test database's text
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    QTest::newRow("no organisation") << QStringList{c, "--from", today, "--to", today} << 2
                                     << "--org";
    QTest::newRow("bad date") << QStringList{c, "--org", "000001", "--from", "2026-13-01", "--to",
                                             today}
                              << 2 << "--from";
    QTest::newRow("unknown option") << QStringList{c, "--org", "000001", "--busi", "10"} << 2
                                    << "--busi";
    QTest::newRow("unknown organisation")
        << QStringList{c, "--org", "999999", "--from", today, "--to", today} << 3 << "999999";
}

void TestAuditCommand::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, complaint);
    args.replaceInStrings("CONNECTION", m_db->connectionText());
    QCOMPARE(run(args), code);
    QVERIFY2(m_err.contains(complaint), qPrintable(m_err));
    QVERIFY(m_out.isEmpty());
}

void TestAuditCommand::writesThePeriodsTrail()
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString path = m_dir.filePath("감사.csv");
    QCOMPARE(run({m_db->connectionText(), "--org", "000001", "--from", today, "--to", today,
                  "--out", path}),
             0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A byte-order mark, as the report CSV has, so that spreadsheets read Korean right.
    QVERIFY(f.read(3) == "\xEF\xBB\xBF");
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The header and this organisation's line insert of today; the header insert is dated
    // last year and the other organisation's rows are not its.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QString("일시,사용자ID,성명,사업,테이블,행,구분,이전 값,이후 값,대상,"
                                  "행 내용,변경 내용"));
    // The stored values as they are...
    QVERIFY2(lines.at(1).contains(",first01,김관리,10,t_acc_dtl,"), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(",입력,"), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains("\"\"summary\"\":\"\"복사용지, A4 \\\"\"특\\\"\"\"\""),
             qPrintable(lines.at(1)));
    // ...then in words; a value with a comma and quotes stays one field.
    QVERIFY2(lines.at(1).contains(",결의서 줄,\"구분: 지출, 결의번호: 202603150001, 순번: 01\","
                                  "\"사업: 10, 구분: 지출, 결의번호: 202603150001, "
                                  "순번: 01, 적요: 복사용지, A4 \"\"특\"\", 금액: 12,000"),
             qPrintable(lines.at(1)));
    QVERIFY(m_err.contains("1건"));

    // Without --out the rows go to standard output; last year's period holds the header.
    QCOMPARE(run({m_db->connectionText(), "--org", "000001", "--from", "2025-01-01", "--to",
                  "2025-12-31"}),
             0);
    const QStringList shown = m_out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.at(1).contains(",t_acc_mst,"));
}

// The stream was never checked: a full disk gave exit 0, "N건을 썼습니다" and a cut file.
void TestAuditCommand::fullDiskIsAFailure()
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QStringList args{m_db->connectionText(), "--org", "000001", "--from", "2000-01-01",
                           "--to", today};
    {
        SmallDisk disk;
        if (!disk.skipReason().isEmpty())
            QSKIP(qPrintable(disk.skipReason()));
        const QString path = disk.filePath("감사.csv");
        QCOMPARE(run(args + QStringList{"--out", path}), 0);
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray good = earlier.readAll();
        earlier.close();
        QVERIFY(disk.fill(0));
        QCOMPARE(run(args + QStringList{"--out", path}), 1);
        QVERIFY2(m_err.contains("디스크 공간이 부족합니다"), qPrintable(m_err));
        QVERIFY2(!m_err.contains("건을"), qPrintable(m_err));
        QCOMPARE(disk.files(), QStringList{"감사.csv"});
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QVERIFY(earlier.readAll() == good);
    }
    // Standard output onto a device that is always full.
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full here");
    QProcess p;
    p.setStandardOutputFile("/dev/full");
    p.start(NURISEM_ADMIN_EXE, QStringList{"audit"} + args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains("표준 출력에 쓰지 못했습니다"), qPrintable(err));
}

QTEST_MAIN(TestAuditCommand)
#include "tst_auditcommand.moc"
