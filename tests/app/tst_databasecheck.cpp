/*
 * Exercises DatabaseCheck::check, which start-up runs on a connection text before the data module
 * opens it. The check sorts the target into Usable, Foreign, Unreachable or Unreadable and gives
 * an error text. Each test builds one kind of target: the program's own TestDb database,
 * hand-written non-database files, missing files and dead servers, a database lacking tables, or a
 * file another connection holds. It then checks both the verdict and that the target was left
 * untouched. The locking test runs only when TestDb uses SQLite.
 */
#include "TestDb.h"
#include "data/DatabaseCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using DatabaseCheck::Verdict;

// The check start-up makes before the data module may open a database: it tells our
// databases from unreachable ones and from foreign ones, and writes to none of them.
class TestDatabaseCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void programDatabaseIsUsable();
    void foreignFilesStayAsTheyWere_data();
    void foreignFilesStayAsTheyWere();
    void unreachable_data();
    void unreachable();
    void databaseWithoutTheTablesIsForeign();
    void lockedDatabaseIsUnreadableNotForeign();

private:
    QTemporaryDir m_dir;
};

namespace {

// Returns the file's SHA-256, or an empty array when the file cannot be opened. Comparing digests
// before and after the check shows whether any byte changed, not just the size.
QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

void TestDatabaseCheck::initTestCase()
{
    // The whole class is skipped when TestDb gives a reason not to run.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    // The foreign files and the missing path are built under m_dir, so it must exist before any
    // row runs.
    QVERIFY(m_dir.isValid());
}

void TestDatabaseCheck::programDatabaseIsUsable()
{
    TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    const DatabaseCheck::Result r = DatabaseCheck::check(db.connectionText());
    QCOMPARE(r.verdict, Verdict::Usable);
    // A fully set-up database must pass with no error text at all, not merely with a Usable
    // verdict.
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
}

void TestDatabaseCheck::foreignFilesStayAsTheyWere_data()
{
    QTest::addColumn<QByteArray>("content");
    // Three kinds of non-database file: empty, text, and 4096 bytes of one repeated value. None of
    // them has the program's tables.
    QTest::newRow("0 bytes") << QByteArray();
    QTest::newRow("a text file") << QByteArray("회의록\n2026-12-12\n");
    QTest::newRow("binary garbage") << QByteArray(4096, '\x5a');
}

void TestDatabaseCheck::foreignFilesStayAsTheyWere()
{
    QFETCH(QByteArray, content);
    // The file name carries the content size, so each row writes its own file in the shared m_dir.
    const QString path = m_dir.filePath(QStringLiteral("foreign-%1.db").arg(content.size()));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), qint64(content.size()));
    }
    const QByteArray before = digestOf(path);
    const DatabaseCheck::Result r = DatabaseCheck::check(ConnectionText::sqlite(path));
    QCOMPARE(r.verdict, Verdict::Foreign);
    // The error names t_my_office, one of the tables the check looked for and did not find.
    QVERIFY2(r.error.contains(QStringLiteral("t_my_office")), qPrintable(r.error));
    QCOMPARE(QFileInfo(path).size(), qint64(content.size()));
    QCOMPARE(digestOf(path), before);
    // Together with the unchanged digest, the absence of these side files shows that nothing was
    // written next to the file either.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QVERIFY2(!QFile::exists(path + QLatin1String(suffix)), suffix);
}

void TestDatabaseCheck::unreachable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mentions");
    QTest::addColumn<QString>("mustNotAppear");
    // The gone folder does not exist, so the row also shows that the check creates neither the
    // folder nor the file.
    const QString missing = m_dir.filePath(QStringLiteral("gone/none.db"));
    QTest::newRow("missing SQLite file")
        << ConnectionText::sqlite(missing) << QStringLiteral("none.db") << missing;
    // A provider name the check does not know is reported as unreachable, and the message must
    // contain the given phrase.
    QTest::newRow("unknown provider") << QStringLiteral("Provider=Nothing.1;Data Source=x")
                                      << QStringLiteral("알 수 없는") << QString();
    // Port 1 on the loopback address has no server, so the connection fails; the row asks for no
    // particular wording.
    QTest::newRow("no server on the port")
        << ConnectionText::postgreSql(QStringLiteral("127.0.0.1"), 1, QStringLiteral("nuri"),
                                      QStringLiteral("nobody"), QString())
        << QString() << QString();
}

void TestDatabaseCheck::unreachable()
{
    QFETCH(QString, text);
    QFETCH(QString, mentions);
    QFETCH(QString, mustNotAppear);
    const DatabaseCheck::Result r = DatabaseCheck::check(text);
    QCOMPARE(r.verdict, Verdict::Unreachable);
    QVERIFY(!r.error.isEmpty());
    // An empty mentions or mustNotAppear column switches that part of the check off for the row.
    if (!mentions.isEmpty())
        QVERIFY2(r.error.contains(mentions), qPrintable(r.error));
    if (!mustNotAppear.isEmpty())
        QVERIFY2(!QFileInfo::exists(mustNotAppear), "a missing file is not created");
}

void TestDatabaseCheck::databaseWithoutTheTablesIsForeign()
{
    TestDb empty(TestDb::Contents::Empty);
    QVERIFY2(empty.ok(), qPrintable(empty.error()));
    DatabaseCheck::Result r = DatabaseCheck::check(empty.connectionText());
    // An empty SQLite database may not even exist as a file yet.
    if (empty.backend() == Backend::SQLite &&
        !QFileInfo::exists(ConnectionText::parse(empty.connectionText()).sqliteFile()))
        QCOMPARE(r.verdict, Verdict::Unreachable);
    else
        QCOMPARE(r.verdict, Verdict::Foreign);

    // Some of the tables are not enough: every missing one is named.
    QSqlQuery q(empty.db());
    // Two of the required tables are added. The check must still say Foreign and list only what is
    // still missing.
    QVERIFY(q.exec(QStringLiteral("create table t_my_office (gb_comp_no varchar(6))")));
    QVERIFY(q.exec(QStringLiteral("create table t_employee (emp_id varchar(20))")));
    r = DatabaseCheck::check(empty.connectionText());
    QCOMPARE(r.verdict, Verdict::Foreign);
    // t_my_office now exists, so it drops out of the list, while t_login_hist and t_acc_dtl are
    // still missing and must both be named.
    QVERIFY2(!r.error.contains(QStringLiteral("t_my_office")), qPrintable(r.error));
    QVERIFY2(r.error.contains(QStringLiteral("t_login_hist")) &&
                 r.error.contains(QStringLiteral("t_acc_dtl")),
             qPrintable(r.error));
}

// Another program holds the file (a rollback journal with an exclusive writer): its tables
// cannot be read for now, which says nothing about whether it is ours.
void TestDatabaseCheck::lockedDatabaseIsUnreadableNotForeign()
{
    TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    if (db.backend() != Backend::SQLite)
        QSKIP("a server answers the listing whatever another session holds");
    const QString name = QStringLiteral("check-holder");
    {
        // A second connection under its own name takes the lock. The braces end holder and h
        // before removeDatabase, which needs no QSqlDatabase copy of the connection left in scope.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        holder.setDatabaseName(ConnectionText::parse(db.connectionText()).sqliteFile());
        QVERIFY(holder.open());
        QSqlQuery h(holder);
        // BEGIN EXCLUSIVE holds the lock until ROLLBACK, so the check below runs while the file
        // cannot be read.
        QVERIFY(h.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const DatabaseCheck::Result r = DatabaseCheck::check(db.connectionText());
        QCOMPARE(r.verdict, Verdict::Unreadable);
        // The message carries both the program's own wording and SQLite's error text.
        QVERIFY2(r.error.contains(QStringLiteral("잠그고")) &&
                     r.error.contains(QStringLiteral("database is locked")),
                 qPrintable(r.error));
        QVERIFY(h.exec(QStringLiteral("ROLLBACK")));
        // Once the lock is gone the same text is Usable, so the earlier verdict came from the lock
        // alone.
        QCOMPARE(DatabaseCheck::check(db.connectionText()).verdict, Verdict::Usable);
        holder.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QTEST_GUILESS_MAIN(TestDatabaseCheck)
#include "tst_databasecheck.moc"
