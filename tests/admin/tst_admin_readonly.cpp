// nurisem-admin report and audit only read: whatever SQLite file they are pointed at stays
// byte for byte as it was (no journal mode switched, no header changed, no file made), and
// a file that is not a database of the program is refused before anything is read.
#include "AdminRun.h"

#include "TestDb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Another program's database: a table of its own, in a rollback journal.
bool foreignDatabase(const QString& path)
{
    // A fresh connection name for each call, so it never clashes with a connection already
    // registered with Qt, including one left by an earlier call.
    const QString name = u"foreign-"_s + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        // The result of open() is chained into ok, so a failed open skips both statements and the
        // function returns false.
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(u"create table notes(id integer primary key, body text)"_s) &&
             q.exec(u"insert into notes(body) values('회의록')"_s);
        // The query is finished and the database closed inside this block, so both handles are
        // gone before removeDatabase, which needs no QSqlDatabase copy still alive for that name.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

class TestAdminReadOnly : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The checks compare file bytes and sidecar files, which only a SQLite backend has, so
        // other backends skip the whole case.
        if (TestDb::testBackend() != Backend::SQLite)
            QSKIP("about the bytes of a SQLite file");
        QVERIFY(m_dir.isValid());
    }

    void readingLeavesTheFileAsItWas_data()
    {
        // kind picks how the file is made; ours tells whether both commands must accept it (exit
        // 0) or refuse it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ours");
        QTest::newRow("0-byte file") << u"empty"_s << false;
        QTest::newRow("another program's database") << u"foreign"_s << false;
        QTest::newRow("rollback-journal database of the program") << u"ours"_s << true;
    }

    void readingLeavesTheFileAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ours);
        std::unique_ptr<TestDb> db;
        QString path = m_dir.filePath(kind + u".db"_s);
        if (kind == u"empty") {
            // Opening for writing creates the zero-byte file; QFile closes it when it leaves
            // scope.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == u"foreign") {
            QVERIFY(foreignDatabase(path));
        } else {
            // Made by init-db and add-org, never opened by the program: a rollback journal.
            db = std::make_unique<TestDb>();
            QVERIFY2(db->ok(), qPrintable(db->error()));
            QVERIFY(db->addOrganisation(u"000001"_s, u"첫째복지관"_s, u"first01"_s, u"pw1234"_s));
            // For the program's own database the path becomes the fixture's SQLite file, not a
            // file in m_dir.
            path = ConnectionText::parse(db->connectionText()).sqliteFile();
            // Rollback-journal mode is confirmed first, so a switch to WAL by either command would
            // show as changed bytes or a -wal file.
            QCOMPARE(db->scalar(u"PRAGMA journal_mode"_s), u"delete"_s);
        }
        const QString connection = ConnectionText::sqlite(path);
        // The digest and size are taken before either command runs; the checks below must find
        // them unchanged whatever the outcome.
        const QByteArray before = digestOf(path);
        const qint64 size = QFileInfo(path).size();

        const QString csv = m_dir.filePath(kind + u"-report.csv"_s);
        const AdminRun report =
            AdminRun::of({u"report"_s, connection, u"--org"_s, u"000001"_s, u"--busi"_s, u"10"_s,
                          u"budget-list"_s, u"--year"_s, u"2026"_s, u"--out"_s, csv});
        const QString trail = m_dir.filePath(kind + u"-audit.csv"_s);
        const AdminRun audit =
            AdminRun::of({u"audit"_s, connection, u"--org"_s, u"000001"_s, u"--from"_s,
                          u"2026-01-01"_s, u"--to"_s, u"2026-12-31"_s, u"--out"_s, trail});
        if (ours) {
            QVERIFY2(report.code == 0, qPrintable(report.err));
            QVERIFY2(audit.code == 0, qPrintable(audit.err));
        } else {
            // Refused files: each command exits 1 with the message and writes no output file.
            for (const AdminRun& r : {report, audit}) {
                QCOMPARE(r.code, 1);
                QVERIFY2(r.err.contains(u"누리셈 데이터베이스가 아닙니다"_s), qPrintable(r.err));
            }
            QVERIFY(!QFile::exists(csv));
            QVERIFY(!QFile::exists(trail));
        }
        QCOMPARE(QFileInfo(path).size(), size);
        QCOMPARE(digestOf(path), before);
        // -wal and -shm would come from WAL mode, -journal from a rollback write; none may be left
        // beside the file.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFile::exists(path + QLatin1String(suffix)), suffix);
    }
};

QTEST_MAIN(TestAdminReadOnly)
#include "tst_admin_readonly.moc"
