// Backup, restore and migrate against real databases of the backend under test, read back
// through Qt's own drivers (not the backup's readers), so that a fault in how the backup reads
// or writes a value shows as a difference.
#include "AdminRun.h"

#include "SmallDisk.h"
#include "TestDb.h"
#include "backup/Backup.h"
#include "data/Schema.h"
#include "data/SchemaModel.h"
#include "data/Setup.h"
#include "data/demo/LedgerGenerator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// A connection of the test's own on any connection text, exact decimals.
class Conn
{
public:
    // Each connection gets a name made from a fresh UUID, so several Conn objects can be open in
    // one process without taking over another connection's name. High precision makes Qt return
    // decimals as text rather than double, so amounts such as 9999999999.99 arrive digit for
    // digit. ok() stays false when Setup::open fails, and error() then holds its reason.
    explicit Conn(const QString& text)
        : m_name(u"bt-"_s + QUuid::createUuid().toString(QUuid::Id128))
    {
        m_ok = Setup::open(text, m_name, &m_db, &m_error);
        m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    // The order matters: the handle is closed and then released before removeDatabase. Qt warns
    // about a connection that is still in use if a QSqlDatabase object still refers to it when it
    // is removed.
    ~Conn()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
    bool m_ok = false;
    QString m_error;
};

// Binds the values positionally, in list order, to the '?' placeholders. On failure it logs the
// driver's error together with the statement and returns false, so callers can chain calls with &&
// and stop at the first insert that fails.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("%s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
        return false;
    }
    return true;
}

// Returns the first column of the first row as qint64, or -1 when the query fails or yields no
// row. Because -1 is never a valid count, a broken query fails a QCOMPARE against 0. A NULL
// result, such as max() over an empty table, converts to 0.
qint64 scalar(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Trailing zeros are stripped only after a decimal point, so integers such as "1200" are left
// alone. Traces: "9999999999.990" gives "9999999999.99", "3.000" gives "3." and then "3", and
// "-0.00" gives "-0" and then "0". Backends can spell the same value differently, and this makes
// those spellings compare equal.
QString decimalText(QString t)
{
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t == u"-0"_s ? u"0"_s : t;
}

// Every schema table as sorted lines of "column=value" (decimals without trailing zeros),
// so that SQLite's and PostgreSQL's spellings of the same value compare equal.
QMap<QString, QStringList> dump(QSqlDatabase& db)
{
    // Maps each table name to its rows. Tables appear in SchemaModel order, and a table that
    // cannot be read still gets an entry.
    QMap<QString, QStringList> result;
    // Only the columns SchemaModel lists are read, and in its order, so an extra column on one
    // side does not affect the comparison.
    for (const SchemaModel::Table& t : SchemaModel::tables()) {
        QStringList names;
        for (const SchemaModel::Column& c : t.columns)
            names << c.name;
        QSqlQuery q(db);
        // The query is forward-only because the rows are read once in sequence. This spares the
        // driver from keeping every row for scrolling back.
        q.setForwardOnly(true);
        if (!q.exec(u"select "_s + names.join(u", "_s) + u" from "_s + t.name)) {
            // A table that cannot be read becomes a single marker line instead of aborting the
            // dump. The comparison then names the table and shows the driver's error.
            result[t.name] << u"<unreadable> "_s + q.lastError().text();
            continue;
        }
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < t.columns.size(); ++i) {
                const QVariant v = q.value(i);
                // "<NULL>" keeps a NULL apart from an empty text. The empty text is one of the
                // hostile values, and it dumps as "col=".
                QString text = v.isNull() ? u"<NULL>"_s : v.toString();
                // Only Decimal-typed columns are normalised, so a text column that happens to end
                // in zeros is compared exactly.
                if (!v.isNull() && t.columns.at(i).type == SchemaModel::Type::Decimal)
                    text = decimalText(text);
                cells << names.at(i) + u'=' + text;
            }
            // Cells are joined with '|' and the rows are sorted afterwards. This makes the result
            // independent of the order in which each backend returns rows.
            rows << cells.join(u'|');
        }
        rows.sort();
        result.insert(t.name, rows);
    }
    return result;
}

// The list is built once, on first use, and has ten entries. Callers rely on its order. Index 0
// holds quotes, 1 backslashes, 3 line breaks, 4 characters outside the basic plane and 5 Hangul; 7
// looks like SQL, 8 is blanks, 9 is empty and 10 has leading and trailing spaces.
const QStringList& hostileTexts()
{
    static const QStringList texts = {
        u"O'Brien \"따옴표\""_s,
        u"back\\slash \\N \\t"_s,
        u"tab\there"_s,
        u"line\nbreak\r\nend"_s,
        u"𝄞 𠀋 😀 outside the basic plane"_s,
        u"한글 가나다 ㄱㄴㄷ"_s,
        u"%_-- ;drop table t_acc_dtl"_s,
        u"   "_s,
        QString(u""_s),
        u" lead and trail "_s,
    };
    return texts;
}

// Rows in every kind of column and in the audit trail and month closings: hostile texts,
// NULLs, empty texts, exact decimals, the largest amounts, identities past 2^53.
bool fillHostile(QSqlDatabase& db, bool amountsPast2to53)
{
    // The rows are inserted outside any transaction. When an insert fails, the rows written before
    // it stay and false is returned.
    const QStringList& texts = hostileTexts();
    // A single office and business code, "000001"/"10", own every row below. sort_no gets
    // 2147483647, the largest 32-bit integer.
    bool ok = run(db,
                  u"insert into t_my_office (gb_comp_no, comp_nm, acc_year, busi_cd, use_yn, "
                  "remarks) values (?, ?, ?, ?, ?, ?)"_s,
                  {u"000001"_s, texts.at(0), u"2026"_s, u"10"_s, u"Y"_s, texts.at(4)}) &&
              run(db,
                  u"insert into t_busi_code (gb_comp_no, busi_cd, busi_nm, sort_no, use_yn) "
                  "values (?, ?, ?, ?, ?)"_s,
                  {u"000001"_s, u"10"_s, texts.at(5), 2147483647, u"Y"_s});
    // Each of the ten texts gets one row each in t_company, t_acc_mst and t_acc_dtl. For example,
    // i=7 gives acc_no "202601010007", comp_no "000008", remarks NULL (i is odd), emp_cnt 7 (7 % 3
    // is not 0), and in_mon 0 (7 % 5 = 2).
    for (int i = 0; ok && i < texts.size(); ++i) {
        const QString no = u"20260101%1"_s.arg(i, 4, 10, QLatin1Char('0'));
        ok = run(db,
                 u"insert into t_company (gb_comp_no, comp_no, comp_nm, remarks, emp_cnt) "
                 "values (?, ?, ?, ?, ?)"_s,
                 {u"000001"_s, u"%1"_s.arg(i + 1, 6, 10, QLatin1Char('0')), texts.at(i),
                  i % 2 ? QVariant() : QVariant(texts.at(i)), i % 3 ? QVariant(i) : QVariant()}) &&
             run(db,
                 u"insert into t_acc_mst (gb_comp_no, busi_cd, clss_cd, acc_no, in_date, "
                 "remarks) values (?, ?, ?, ?, ?, ?)"_s,
                 {u"000001"_s, u"10"_s, u"20"_s, no, u"20260101"_s, texts.at(i)}) &&
             run(db,
                 u"insert into t_acc_dtl (gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, summary, "
                 "in_mon) values (?, ?, ?, ?, ?, ?, ?)"_s,
                 {u"000001"_s, u"10"_s, u"20"_s, no, u"01"_s, texts.at(i),
                  QList<qint64>{999999999999LL, -999999999999LL, 0, 1, 123456789012LL}.at(i % 5)});
    }
    // 9007199254740993 is 2^53+1, the first integer a double cannot hold. It goes in as a second
    // line ("02") of the first document, "202601010000".
    if (amountsPast2to53)
        // SQLite holds any integer in a NUMERIC column; a server's NUMERIC(12,0) would not.
        ok = ok && run(db,
                       u"insert into t_acc_dtl (gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                       "in_mon) values (?, ?, ?, ?, ?, ?)"_s,
                       {u"000001"_s, u"10"_s, u"20"_s, u"202601010000"_s, u"02"_s,
                        Q_INT64_C(9007199254740993)});
    // Five quantities with at most two decimals, one of them negative. They go into t_budg_calc
    // rows "001".."005", with the first five hostile texts as calc_text. The fifth row (i == 4)
    // gets a NULL in_mon.
    const QList<QString> quantities = {u"1.5"_s, u"0.25"_s, u"9999999999.99"_s, u"-0.01"_s, u"3"_s};
    for (int i = 0; ok && i < quantities.size(); ++i)
        ok = run(db,
                 u"insert into t_budg_calc (gb_comp_no, busi_cd, acc_no, seq_no, calc_no, "
                 "calc_text, unit_mon, qty, in_mon) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {u"000001"_s, u"10"_s, u"202601020001"_s, u"01"_s,
                  u"%1"_s.arg(i + 1, 3, 10, QLatin1Char('0')), texts.at(i), 120000,
                  quantities.at(i), i == 4 ? QVariant() : QVariant(999999999999LL)});
    // Identities past 2^53: a double would lose them.
    ok = ok &&
         run(db,
             u"insert into t_audit_trail (my_id, gb_comp_no, busi_cd, audit_time, emp_id, "
             "table_nm, row_key, action_cd, old_values, new_values) "
             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {Q_INT64_C(9007199254740993), u"000001"_s, u"10"_s, u"2026-01-01 09:00:00"_s,
              u"admin01"_s, u"t_acc_dtl"_s, texts.at(1), u"U"_s, u"{\"summary\":\"a\\\"b\"}"_s,
              u"{\"summary\":\"𝄞\"}"_s}) &&
         run(db,
             u"insert into t_month_close (gb_comp_no, busi_cd, close_ym, close_yn, "
             "open_reason) values (?, ?, ?, ?, ?)"_s,
             {u"000001"_s, u"10"_s, u"202601"_s, u"Y"_s, texts.at(3)});
    // True only if every insert succeeded, since each step runs only while ok still holds.
    return ok;
}

// A generated year of 20,000 resolution lines: more than a connection's page cache holds.
bool generateYear(QSqlDatabase& db, QString* error)
{
    // Only lines, years and firstYear are set here; the remaining LedgerVolume fields keep their
    // defaults.
    demo::LedgerVolume volume;
    volume.lines = 20000;
    volume.years = 1;
    volume.firstYear = 2026;
    return demo::generateLedgerData(db, volume, error);
}

QString pgConnection(const QString& database)
{
    return ConnectionText::postgreSql(qEnvironmentVariable("NURISEM_PG_HOST", u"127.0.0.1"_s),
                                      qEnvironmentVariableIntValue("NURISEM_PG_PORT"), database,
                                      qEnvironmentVariable("NURISEM_PG_USER", u"postgres"_s),
                                      QString());
}

// The child process of the consistency test: documents of a header and three lines, each in
// one transaction, until the time is up. Prints how many it wrote.
int runWriter()
{
    // The connection text comes from the environment that backupWhileAnotherProcessWrites sets for
    // this child. Exit code 2 tells the parent that the writer could not connect.
    Conn c(qEnvironmentVariable("NURISEM_BACKUP_WRITER"));
    if (!c.ok()) {
        fprintf(stderr, "writer: %s\n", qPrintable(c.error()));
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    // The run time in milliseconds. When the variable is unset it reads as 0, the loop never runs,
    // and the writer prints 0.
    const qint64 ms = qEnvironmentVariableIntValue("NURISEM_BACKUP_WRITER_MS");
    int written = 0;
    while (timer.elapsed() < ms) {
        // written counts only committed documents. A rolled-back number is therefore retried on
        // the next pass, and the committed numbers run without gaps: "W00000000", "W00000001", and
        // so on.
        const QString no = u"W%1"_s.arg(written, 8, 10, QLatin1Char('0'));
        // When no transaction can begin, the pass is retried at once; continue skips the sleep at
        // the end of the loop.
        if (!c.db().transaction())
            continue;
        bool ok = run(c.db(),
                      u"insert into t_acc_mst (gb_comp_no, busi_cd, clss_cd, acc_no, in_date) "
                      "values ('000001', '10', '20', ?, '20260105')"_s,
                      {no});
        // Three lines per document, seq_no "01".."03", with amounts 1000, 2000 and 3000.
        for (int line = 1; ok && line <= 3; ++line)
            ok = run(c.db(),
                     u"insert into t_acc_dtl (gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                     "in_mon) values ('000001', '10', '20', ?, ?, ?)"_s,
                     {no, u"0%1"_s.arg(line), line * 1000});
        // A document is either committed whole or rolled back whole. The parent's checks for a
        // header without exactly three lines, or a line without its header, rely on this.
        if (ok && c.db().commit())
            ++written;
        else
            c.db().rollback();
        QThread::msleep(2); // a busy workstation, not a bulk load
    }
    // The parent reads this single number from stdout as the total number of documents the writer
    // committed.
    printf("%d\n", written);
    return 0;
}

} // namespace

// m_tmp lives for the whole test object. Every test function writes its backup files into it under
// its own file names.
class TestBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    // Picks the expectations that differ between the backends, such as whether amounts past 2^53
    // fit a NUMERIC column.
    bool isPg() const { return TestDb::testBackend() == Backend::PostgreSQL; }

private slots:
    // QtTest calls this before every test function, so each test is skipped when TestDb reports
    // that no backend is available.
    void init()
    {
        if (!TestDb::skipReason().isEmpty())
            QSKIP(qPrintable(TestDb::skipReason()));
    }

    // backup → restore gives the same rows in every table, new rows continue after the
    // restored identities, and the printed digests agree.
    void backupThenRestoreIsEqual()
    {
        TestDb source;
        QVERIFY2(source.ok(), qPrintable(source.error()));
        QSqlDatabase src = source.db();
        src.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Amounts past 2^53 are written only on SQLite; fillHostile explains why a server's
        // NUMERIC(12,0) cannot hold them.
        QVERIFY(fillHostile(src, !isPg()));
        const QString file = m_tmp.filePath(u"equal.nbk"_s);
        const AdminRun b = AdminRun::of({u"backup"_s, source.connectionText(), u"--out"_s, file});
        QVERIFY2(b.code == 0, qPrintable(b.err));
        QVERIFY(QFileInfo(file).isFile());
        // After a successful backup, no hidden ".part" file named after the output may be left
        // beside it.
        QVERIFY(!QFileInfo::exists(m_tmp.filePath(u".equal.nbk.part"_s)));

        TestDb target(TestDb::Contents::Empty);
        QVERIFY2(target.ok(), qPrintable(target.error()));
        const AdminRun r = AdminRun::of({u"restore"_s, file, target.connectionText()});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        // The restore's report must not contain "다름" for any table.
        QVERIFY2(!r.out.contains(u"다름"_s), qPrintable(r.out));

        QSqlDatabase dst = target.db();
        dst.setNumericalPrecisionPolicy(QSql::HighPrecision);
        const auto before = dump(src);
        const auto after = dump(dst);
        // Tables are compared one at a time using the source's table names. A difference then
        // fails under the name of the table that holds it, and a table missing from the target
        // compares as an empty list.
        for (const QString& table : before.keys())
            QCOMPARE(after.value(table), before.value(table));
        // The exact values themselves, not only their equality.
        QVERIFY(after.value(u"t_budg_calc"_s).join(u'\n').contains(u"qty=9999999999.99"_s));
        QVERIFY(after.value(u"t_audit_trail"_s).join(u'\n').contains(u"my_id=9007199254740993"_s));
        if (!isPg())
            QVERIFY(after.value(u"t_acc_dtl"_s).join(u'\n').contains(u"in_mon=9007199254740993"_s));
        // The trailing '|' anchors each text to the end of its cell, so one text cannot pass by
        // being a prefix of another. The empty text must appear as "comp_nm=|".
        for (const QString& text : hostileTexts())
            QVERIFY2(after.value(u"t_company"_s).join(u'\n').contains(u"comp_nm="_s + text + u'|'),
                     qPrintable(text));

        // A new row of an identity table continues after the restored ones.
        QVERIFY(
            run(dst, u"insert into t_audit_trail (gb_comp_no, table_nm) values ('000001', 'x')"_s));
        // The new identity must be 2^53+2, one past the restored 2^53+1. Otherwise the restore did
        // not move the identity or sequence past the restored rows.
        QCOMPARE(scalar(dst, u"select max(my_id) from t_audit_trail"_s),
                 Q_INT64_C(9007199254740994));
    }

    // Backups taken while another process keeps writing documents: each holds every header
    // with all its lines, and its counts and digests hold.
    void backupWhileAnotherProcessWrites()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QSqlDatabase d = db.db();
        // With WAL, the backup's reads and the writer's commits do not block each other on the
        // SQLite file.
        if (!isPg()) // as the program opens it
            QVERIFY(run(d, u"PRAGMA journal_mode=WAL"_s));
        QString error;
        // The generated year makes each backup take long enough for the writer to commit documents
        // while it runs.
        QVERIFY2(generateYear(d, &error), qPrintable(error));
        if (!isPg())
            // A document far on in the lines' rowids: the writer's lines come after it, and
            // the file's lines are digested in several runs by several threads.
            QVERIFY(run(d, u"insert into t_acc_mst (gb_comp_no, busi_cd, clss_cd, acc_no, in_date) "
                           "values ('000001', '10', '20', 'F0000001', '20260105')"_s) &&
                    run(d, u"insert into t_acc_dtl (rowid, gb_comp_no, busi_cd, clss_cd, acc_no, "
                           "seq_no, in_mon) values (300000, '000001', '10', '20', 'F0000001', "
                           "'01', 1000)"_s));

        // The writer is this same test executable. main sees NURISEM_BACKUP_WRITER in its
        // environment and runs runWriter instead of the tests.
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"NURISEM_BACKUP_WRITER"_s, db.connectionText());
        // The writer runs for 3 seconds, which should leave time for several backups during its
        // run.
        env.insert(u"NURISEM_BACKUP_WRITER_MS"_s, u"3000"_s);
        writer.setProcessEnvironment(env);
        writer.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(writer.waitForStarted());
        // Wait until it writes.
        QDeadlineTimer started(10000);
        // Waits until at least five writer documents are committed, giving up after 10 seconds.
        // This keeps the first backup from being taken before the writer has started.
        while (scalar(d, u"select count(*) from t_acc_mst where acc_no like 'W%'"_s) < 5 &&
               !started.hasExpired())
            QThread::msleep(20);

        QList<qint64> documents;
        int n = 0;
        // waitForFinished lets the process object learn that the writer ended.
        while (!writer.waitForFinished(1)) {
            const QString file = m_tmp.filePath(u"busy-%1.nbk"_s.arg(n++));
            const AdminRun b = AdminRun::of({u"backup"_s, db.connectionText(), u"--out"_s, file});
            QVERIFY2(b.code == 0, qPrintable(b.err));
            Backup::FileHeader header;
            // checkFile validates the backup and fills header with the per-table row counts that
            // the loop below checks against the file.
            QVERIFY2(Backup::checkFile(file, &header, &error), qPrintable(error));
            // The backup file is opened as a SQLite database and read with Qt's driver.
            Conn c(ConnectionText::sqlite(file));
            QVERIFY(c.ok());
            // Every header has its three lines, every line its header.
            QCOMPARE(
                scalar(c.db(),
                       u"select count(*) from t_acc_mst m where m.acc_no like 'W%' and "
                       "(select count(*) from t_acc_dtl d where d.gb_comp_no = m.gb_comp_no and "
                       "d.busi_cd = m.busi_cd and d.acc_no = m.acc_no) <> 3"_s),
                0);
            // A writer line without its header would mean the backup read the lines at a later
            // point than the headers.
            QCOMPARE(
                scalar(c.db(),
                       u"select count(*) from t_acc_dtl d where d.acc_no like 'W%' and not "
                       "exists (select 1 from t_acc_mst m where m.gb_comp_no = d.gb_comp_no and "
                       "m.busi_cd = d.busi_cd and m.acc_no = d.acc_no)"_s),
                0);
            // Each table's row count recorded in the header must equal the number of rows actually
            // in the file.
            for (const Backup::TableCheck& t : header.tables)
                QCOMPARE(scalar(c.db(), u"select count(*) from "_s + t.table), t.rows);
            // Records how many writer documents this backup holds, for the ordering checks after
            // the loop.
            documents << scalar(c.db(), u"select count(*) from t_acc_mst where acc_no like 'W%'"_s);
        }
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
        // The writer's final count of committed documents, as it printed it.
        const qint64 written = writer.readAllStandardOutput().trimmed().toLongLong();
        QVERIFY2(documents.size() >= 2, "fewer than two backups while the writer ran");
        // The backups saw the writer at different points, none past its end.
        QVERIFY(documents.first() > 0);
        // Holds when the backups saw the writer at different points: either a later backup holds
        // more documents than the first, or the last backup was taken before the writer's final
        // commit.
        QVERIFY(documents.first() < documents.last() || documents.last() < written);
        // No backup may hold more documents than the writer ever committed.
        QVERIFY(documents.last() <= written);
    }

    void restoreIntoDatabaseWithRowsIsRefused()
    {
        TestDb source;
        QVERIFY(source.ok());
        QVERIFY(source.addOrganisation(u"000001"_s, u"원본복지관"_s, u"admin001"_s, u"pw1234"_s));
        const QString file = m_tmp.filePath(u"refused.nbk"_s);
        QCOMPARE(AdminRun::of({u"backup"_s, source.connectionText(), u"--out"_s, file}).code, 0);

        TestDb target;
        QVERIFY(target.ok());
        // The target holds a different organisation, "000007", so any replacement shows in its
        // rows.
        QVERIFY(target.addOrganisation(u"000007"_s, u"다른복지관"_s, u"admin007"_s, u"pw1234"_s));
        QSqlDatabase dst = target.db();
        const auto before = dump(dst);
        // Two attempts without a terminal. Both must exit with code 1 and leave the target as it
        // was.
        for (const QStringList& args :
             {QStringList{u"restore"_s, file, target.connectionText()},
              // No terminal here to confirm on: --replace is refused as well.
              QStringList{u"restore"_s, file, target.connectionText(), u"--replace"_s}}) {
            const AdminRun r = AdminRun::of(args);
            QCOMPARE(r.code, 1);
            // The argument count tells the two attempts apart: 3 arguments expect "비어 있지 않습니다",
            // and 4 (with --replace) expect "터미널".
            QVERIFY2(r.err.contains(args.size() == 3 ? u"비어 있지 않습니다"_s : u"터미널"_s),
                     qPrintable(r.err));
        }
        // Compared with the dump taken before the attempts, so neither refused attempt may have
        // changed any row.
        QCOMPARE(dump(dst), before);

        // Confirmed (the library's own switch), the target is replaced in one transaction.
        QList<Backup::TableCheck> tables;
        QString error;
        // The restore is called through the library with true for the replace argument, so no
        // terminal prompt is involved.
        QVERIFY2(Backup::restore(file, target.connectionText(), true, &tables, &error),
                 qPrintable(error));
        QSqlDatabase src = source.db();
        // After the replacement the target holds exactly the source's rows; "000007" is gone.
        QCOMPARE(dump(dst), dump(src));
    }

    // --replace asks on a terminal (a pseudo-terminal made by script(1)): only the word
    // asked for replaces the target.
    void replaceIsConfirmedOnATerminal_data()
    {
        // Each row gives the text typed at the prompt and whether the target must end up replaced.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("confirmed") << u"바꿉니다"_s << true;
        QTest::newRow("anything else") << u"yes"_s << false;
    }
    void replaceIsConfirmedOnATerminal()
    {
        QFETCH(QString, typed);
        QFETCH(bool, replaced);
        // The test needs script(1) to give the tool a pseudo-terminal; without it the test is
        // skipped.
        if (QStandardPaths::findExecutable(u"script"_s).isEmpty())
            QSKIP("script(1) is not installed");
        TestDb source;
        QVERIFY(source.ok());
        QVERIFY(source.addOrganisation(u"000001"_s, u"원본복지관"_s, u"admin001"_s, u"pw1234"_s));
        const QString file = m_tmp.filePath(u"confirm.nbk"_s);
        QCOMPARE(AdminRun::of({u"backup"_s, source.connectionText(), u"--out"_s, file}).code, 0);
        TestDb target;
        QVERIFY(target.ok());
        QVERIFY(target.addOrganisation(u"000007"_s, u"다른복지관"_s, u"admin007"_s, u"pw1234"_s));

        QProcess p;
        // With -q script stays quiet, -e makes it exit with the child's exit code, -c names the
        // command to run, and /dev/null receives the typescript. Each argument of the command is
        // wrapped in single quotes.
        p.start(u"script"_s, {u"-qec"_s,
                              u"'%1' restore '%2' '%3' --replace"_s.arg(
                                  QStringLiteral(NURISEM_ADMIN_EXE), file, target.connectionText()),
                              u"/dev/null"_s});
        QVERIFY(p.waitForStarted());
        // Writes the answer, followed by a newline, to script's stdin; script passes it to the
        // tool through the pseudo-terminal.
        p.write((typed + u'\n').toUtf8());
        // Allows 60 seconds for the restore to finish.
        QVERIFY(p.waitForFinished(60000));
        const QString output = QString::fromUtf8(p.readAll());
        // The prompt must appear in the output whichever answer is typed.
        QVERIFY2(output.contains(u"'바꿉니다'라고 입력하십시오"_s), qPrintable(output));
        // Exit code 0 only for the confirmed case; any other answer ends with exit code 1.
        QCOMPARE(p.exitCode(), replaced ? 0 : 1);
        QSqlDatabase dst = target.db();
        // When replaced, "000007" is gone and "000001" is present; otherwise it is the other way
        // round.
        QCOMPARE(scalar(dst, u"select count(*) from t_my_office where gb_comp_no = '000007'"_s),
                 replaced ? 0 : 1);
        QCOMPARE(scalar(dst, u"select count(*) from t_my_office where gb_comp_no = '000001'"_s),
                 replaced ? 1 : 0);
    }

    // A damaged or foreign file is refused with a clear message and nothing is written.
    void damagedOrForeignFileIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("a row changed") << u"row"_s << u"손상"_s;
        QTest::newRow("a count changed") << u"count"_s << u"손상"_s;
        QTest::newRow("bytes overwritten") << u"bytes"_s << u"손상"_s;
        QTest::newRow("cut short") << u"truncate"_s << u"손상"_s;
        QTest::newRow("a database, not a backup") << u"database"_s << u"백업 파일이 아닙니다"_s;
        QTest::newRow("a text file") << u"text"_s << u"백업 파일이 아닙니다"_s;
        QTest::newRow("a newer program's table") << u"newer"_s << u"새 판"_s;
    }
    void damagedOrForeignFileIsRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        TestDb source;
        QVERIFY(source.ok());
        QSqlDatabase src = source.db();
        // Amounts past 2^53 are left out here, so the same data fills either backend.
        QVERIFY(fillHostile(src, false));
        demo::LedgerVolume volume;
        // A second organisation, "000002", with 3000 generated lines, makes the file large enough
        // that offsets at half and two thirds fall inside table data.
        volume.org = u"000002"_s;
        volume.lines = 3000;
        volume.years = 1;
        QString error;
        QVERIFY2(demo::generateLedgerData(src, volume, &error), qPrintable(error));
        const QString file = m_tmp.filePath(u"damaged-%1.nbk"_s.arg(damage));
        QCOMPARE(AdminRun::of({u"backup"_s, source.connectionText(), u"--out"_s, file}).code, 0);

        // These damages are made through SQL, so the file stays a readable SQLite database. Only
        // the backup's own checks can catch them.
        if (damage == u"row" || damage == u"count" || damage == u"newer") {
            Conn c(ConnectionText::sqlite(file));
            QVERIFY(c.ok());
            // "row" adds one to the amount of the last detail line and leaves the recorded count
            // and digest unchanged.
            if (damage == u"row")
                QVERIFY(run(c.db(), u"update t_acc_dtl set in_mon = in_mon + 1 where my_id = "
                                    "(select max(my_id) from t_acc_dtl)"_s));
            else if (damage == u"count")
                QVERIFY(run(c.db(), u"delete from t_acc_dtl where my_id = "
                                    "(select max(my_id) from t_acc_dtl)"_s) &&
                        run(c.db(),
                            u"update nurisem_backup_table set digest = ? where table_nm "
                            "= 't_acc_dtl'"_s,
                            {u"0"_s.repeated(32)}));
            else
                QVERIFY(run(c.db(),
                            u"insert into nurisem_backup_table (table_nm, row_count, "
                            "digest) values ('t_budget_next', 0, ?)"_s,
                            {u"0"_s.repeated(32)}));
        } else if (damage == u"bytes" || damage == u"truncate") {
            // These damages break the file at the byte level instead of through SQL.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (damage == u"bytes") {
                // Inside the table pages, past the header and the schema page.
                f.seek(f.size() / 2);
                f.write(QByteArray(4096, '\x5a'));
            } else {
                // Truncates the file to two thirds of its size.
                QVERIFY(f.resize(f.size() * 2 / 3));
            }
        } else if (damage == u"database") {
            // "database" replaces the backup with a database of the program's own schema.
            QFile::remove(file);
            // On PostgreSQL the source has no file to copy, so a SQLite file with the schema is
            // created here instead.
            if (isPg()) { // a database of the program, made here
                Conn c(ConnectionText::sqlite(file));
                QVERIFY(Schema::create(c.db(), Backend::SQLite, &error));
            } else {
                QVERIFY(
                    QFile::copy(ConnectionText::parse(source.connectionText()).sqliteFile(), file));
            }
        } else {
            // "text" replaces the backup with a small CSV-like text file.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("gb_comp_no,comp_nm\n000001,복지관\n");
        }

        TestDb target(TestDb::Contents::Empty);
        QVERIFY(target.ok());
        // Every kind of damage must end with exit code 1 and the expected message, and nothing may
        // be printed on stdout.
        const AdminRun r = AdminRun::of({u"restore"_s, file, target.connectionText()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // The target was empty before the restore and must still have no schema afterwards.
        QVERIFY2(!Schema::exists(target.db()), "a refused restore created tables");
        // Into a SQLite file that does not exist yet: it still does not.
        const QString missing = m_tmp.filePath(u"never-%1.db"_s.arg(damage));
        QCOMPARE(AdminRun::of({u"restore"_s, file, ConnectionText::sqlite(missing)}).code, 1);
        QVERIFY(!QFileInfo::exists(missing));
    }

    // On a disk that fills up, a backup fails with the reason and leaves no file, hidden or
    // not; so does a restore into a new SQLite file there, with its rows on their way.
    void fullDiskLeavesNothing()
    {
        // A 32 MiB disk (32 << 20 = 33554432 bytes). When SmallDisk cannot provide it, the test is
        // skipped with its reason.
        SmallDisk disk(32 << 20);
        if (!disk.skipReason().isEmpty())
            QSKIP(qPrintable(disk.skipReason()));
        TestDb source;
        QVERIFY2(source.ok(), qPrintable(source.error()));
        QSqlDatabase d = source.db();
        QString error;
        QVERIFY2(generateYear(d, &error), qPrintable(error));

        // disk.fill is called with 512 * 1024 = 524288 before each attempt that must fail, and
        // unfill undoes it afterwards.
        QVERIFY(disk.fill(512 * 1024));
        const AdminRun b = AdminRun::of(
            {u"backup"_s, source.connectionText(), u"--out"_s, disk.filePath(u"full.nbk"_s)});
        // The backup must fail with exit code 1, and its error must contain "disk is full".
        QCOMPARE(b.code, 1);
        QVERIFY2(b.err.contains(u"disk is full"_s), qPrintable(b.err));
        // disk.files() must return an empty list, so neither the backup nor any hidden partial
        // file is left on the disk.
        QCOMPARE(disk.files(), QStringList());
        disk.unfill();

        const QString file = m_tmp.filePath(u"for-a-full-disk.nbk"_s);
        // This backup goes to m_tmp, outside the small disk, so it succeeds; it is then restored
        // onto the filled disk.
        QCOMPARE(AdminRun::of({u"backup"_s, source.connectionText(), u"--out"_s, file}).code, 0);
        QVERIFY(disk.fill(512 * 1024));
        const AdminRun r = AdminRun::of(
            {u"restore"_s, file, ConnectionText::sqlite(disk.filePath(u"target.db"_s))});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"disk is full"_s), qPrintable(r.err));
        QCOMPARE(disk.files(), QStringList());
        // With room again the same restore goes through.
        disk.unfill();
        // After unfill, a restore into the same path succeeds, so the failed attempt left nothing
        // in its way.
        const AdminRun again = AdminRun::of(
            {u"restore"_s, file, ConnectionText::sqlite(disk.filePath(u"target.db"_s))});
        QVERIFY2(again.code == 0, qPrintable(again.err));
    }

    // Killed in the middle of its transaction, a restore leaves the target as empty as it was.
    void killedRestoreLeavesTargetEmpty()
    {
        // A temporary directory local to this test holds the large source database, its backup
        // and, on SQLite, the target file.
        QTemporaryDir dir;
        const QString sourceText = ConnectionText::sqlite(dir.filePath(u"big.db"_s));
        {
            // The block closes the connection before the backup tool reads the file.
            Conn c(sourceText);
            QVERIFY(c.ok());
            QString error;
            QVERIFY(Schema::create(c.db(), Backend::SQLite, &error));
            demo::LedgerVolume volume;
            // 200000 lines over two years make the restore last long enough to be killed in the
            // middle of its transaction.
            volume.lines = 200000;
            volume.years = 2;
            QVERIFY2(demo::generateLedgerData(c.db(), volume, &error), qPrintable(error));
        }
        const QString file = dir.filePath(u"big.nbk"_s);
        QCOMPARE(AdminRun::of({u"backup"_s, sourceText, u"--out"_s, file}).code, 0);

        TestDb target(TestDb::Contents::Empty);
        QVERIFY(target.ok());
        QString targetText = target.connectionText();
        // On SQLite the target is a path in dir that the restore has to create; targetFile is only
        // used on that path.
        if (!isPg()) // a file the restore makes
            targetText = ConnectionText::sqlite(dir.filePath(u"target.db"_s));
        const QString targetFile = ConnectionText::parse(targetText).sqliteFile();

        QProcess p;
        p.start(QStringLiteral(NURISEM_ADMIN_EXE), {u"restore"_s, file, targetText});
        QVERIFY(p.waitForStarted());
        // Until rows are on their way into the target.
        QDeadlineTimer deadline(60000);
        bool writing = false;
        // Polls every 5 ms, for at most 60 seconds, and stops early if the restore exits. On
        // PostgreSQL it looks for another session running a COPY into a t_ table; on SQLite, for a
        // non-empty rollback journal or WAL file beside the target.
        while (!writing && !deadline.hasExpired() && p.state() == QProcess::Running) {
            if (isPg()) {
                QSqlDatabase d = target.db();
                writing = scalar(d, u"select count(*) from pg_stat_activity where datname = "
                                    "current_database() and query like 'COPY t_%' and "
                                    "pid <> pg_backend_pid()"_s) > 0;
            } else {
                writing = QFileInfo(targetFile + u"-journal"_s).size() > 0 ||
                          QFileInfo(targetFile + u"-wal"_s).size() > 0;
            }
            if (!writing)
                QThread::msleep(5);
        }
        QVERIFY2(writing, "the restore never started writing");
        // Waits a further 100 ms, so that more rows are written before the kill.
        QThread::msleep(100);
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));
        // CrashExit confirms that the process was killed and did not finish on its own.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        Conn after(targetText);
        QVERIFY(after.ok());
        QStringList tables;
        QString error;
        QVERIFY2(Schema::listTables(after.db(), &tables, &error), qPrintable(error));
        // sqlite_sequence is removed from the list before the check, so SQLite's internal table of
        // that name does not fail it.
        tables.removeAll(u"sqlite_sequence"_s);
        QVERIFY2(tables.isEmpty(), qPrintable(tables.join(u", "_s)));
        // And the same backup restores into it afterwards.
        const AdminRun r = AdminRun::of({u"restore"_s, file, targetText});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    // SQLite → PostgreSQL → SQLite (on the SQLite run: SQLite → SQLite → SQLite): every value
    // arrives exactly, and the tool prints each table's counts and digest as equal.
    void migrateThereAndBackIsEqual()
    {
        QTemporaryDir dir;
        // The first and last databases are SQLite files in this test's own directory.
        const QString first = ConnectionText::sqlite(dir.filePath(u"first.db"_s));
        const QString last = ConnectionText::sqlite(dir.filePath(u"last.db"_s));
        Conn a(first);
        QVERIFY(a.ok());
        QString error;
        QVERIFY(Schema::create(a.db(), Backend::SQLite, &error));
        // No amounts past 2^53 here, because the middle stop may be PostgreSQL, where
        // NUMERIC(12,0) cannot hold them.
        QVERIFY(fillHostile(a.db(), false));
        demo::LedgerVolume volume;
        volume.org = u"000002"_s;
        volume.lines = 2000;
        volume.years = 1;
        // 2000 generated lines for organisation "000002", alongside the hostile rows of "000001".
        QVERIFY2(demo::generateLedgerData(a.db(), volume, &error), qPrintable(error));

        TestDb middle(TestDb::Contents::Empty);
        QVERIFY(middle.ok());
        // The middle database is the PostgreSQL test database on that run, and a third SQLite file
        // otherwise.
        const QString middleText =
            isPg() ? middle.connectionText() : ConnectionText::sqlite(dir.filePath(u"mid.db"_s));
        const AdminRun there = AdminRun::of({u"migrate"_s, first, middleText});
        QVERIFY2(there.code == 0, qPrintable(there.err));
        const AdminRun back = AdminRun::of({u"migrate"_s, middleText, last});
        QVERIFY2(back.code == 0, qPrintable(back.err));
        // Both reports must be free of "다름" and must list every schema table as its name followed
        // by a tab.
        for (const AdminRun* r : {&there, &back}) {
            QVERIFY(!r->out.contains(u"다름"_s));
            for (const SchemaModel::Table& t : SchemaModel::tables())
                QVERIFY2(r->out.contains(t.name + u'\t'), qPrintable(t.name));
        }
        Conn m(middleText);
        Conn z(last);
        QVERIFY(m.ok() && z.ok());
        const auto original = dump(a.db());
        // Both the middle and the last database must dump exactly like the first one.
        QCOMPARE(dump(m.db()), original);
        QCOMPARE(dump(z.db()), original);
        // More than 2000 detail lines in the original ensure that the comparison covered the bulk
        // data and not only the hostile rows.
        QVERIFY(original.value(u"t_acc_dtl"_s).size() > 2000);

        // Sequences continue after the copied rows.
        QVERIFY(run(m.db(), u"insert into t_acc_dtl (gb_comp_no, busi_cd, clss_cd, acc_no, "
                            "seq_no) values ('000009', '10', '10', 'N1', '01')"_s));
        // The new identity must be exactly the source's maximum plus one. Otherwise the migration
        // did not set the sequence past the copied rows.
        QCOMPARE(scalar(m.db(), u"select max(my_id) from t_acc_dtl"_s),
                 scalar(a.db(), u"select max(my_id) from t_acc_dtl"_s) + 1);

        // A target with rows is refused, and left as it was.
        const AdminRun again = AdminRun::of({u"migrate"_s, first, middleText});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains(u"비어 있지 않습니다"_s), qPrintable(again.err));
    }

    // A backup made by an older version (a table and a column it did not have yet) restores
    // into this version's tables; one made by a newer version is refused.
    void olderBackupIsBroughtUpToDate()
    {
        TestDb source;
        QVERIFY(source.ok());
        QSqlDatabase src = source.db();
        QVERIFY(fillHostile(src, false));
        const QString file = m_tmp.filePath(u"older.nbk"_s);
        QCOMPARE(AdminRun::of({u"backup"_s, source.connectionText(), u"--out"_s, file}).code, 0);
        {
            Conn c(ConnectionText::sqlite(file));
            QVERIFY(c.ok());
            // No value in this column, so its digest stays as it was.
            QVERIFY(run(c.db(), u"alter table t_company drop column bank_cms_cd"_s));
            // The file now looks like an older program's backup: t_month_close and its entry in
            // nurisem_backup_table are removed.
            QVERIFY(run(c.db(), u"drop table t_month_close"_s));
            QVERIFY(run(c.db(), u"delete from nurisem_backup_table where table_nm = "
                                "'t_month_close'"_s));
            // The recorded program version becomes '1.0.0', and the restore report must name it.
            QVERIFY(run(c.db(), u"update nurisem_backup set value = '1.0.0' where item = "
                                "'program'"_s));
        }
        TestDb target(TestDb::Contents::Empty);
        QVERIFY(target.ok());
        const AdminRun r = AdminRun::of({u"restore"_s, file, target.connectionText()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(u"판 1.0.0에서 만든 백업"_s), qPrintable(r.out));
        QSqlDatabase dst = target.db();
        // Both handles read decimals as exact text before dumping.
        dst.setNumericalPrecisionPolicy(QSql::HighPrecision);
        src.setNumericalPrecisionPolicy(QSql::HighPrecision);
        auto expected = dump(src);
        // The backup no longer has t_month_close, so the restore must create it empty. Every other
        // table must match the source.
        expected[u"t_month_close"_s] = QStringList();
        QCOMPARE(dump(dst), expected);
        QCOMPARE(scalar(dst, u"select count(*) from t_month_close"_s), 0);
    }

    void argumentsAreChecked_data()
    {
        // Usage errors are expected to exit with code 2, and a failure while running with code 1.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // A SQLite connection text for a file in a directory that does not exist.
        const QString sqlite = u"Provider=SQLite;Data Source=/nonexistent/x.db"_s;
        QTest::newRow("backup without --out")
            << QStringList{u"backup"_s, sqlite} << 2 << u"--out"_s;
        QTest::newRow("restore without target")
            << QStringList{u"restore"_s, u"x.nbk"_s} << 2 << u"모자랍니다"_s;
        QTest::newRow("migrate to SQL Server")
            << QStringList{u"migrate"_s, sqlite,
                           u"Provider=SQLOLEDB.1;Data Source=s;Initial Catalog=d"_s}
            << 2 << u"SQL Server"_s;
        QTest::newRow("unknown provider")
            << QStringList{u"backup"_s, u"Provider=Oracle;Data Source=x"_s, u"--out"_s, u"x"_s} << 2
            << u"Provider"_s;
        QTest::newRow("--replace on migrate")
            << QStringList{u"migrate"_s, sqlite, sqlite, u"--replace"_s} << 2
            << u"알 수 없는 옵션"_s;
        // The arguments are valid, so this is not a usage error. It fails at run time with code 1
        // because the source cannot be opened.
        QTest::newRow("source that does not exist")
            << QStringList{u"backup"_s, sqlite, u"--out"_s, u"/tmp/never.nbk"_s} << 1
            << u"연결하지 못했습니다"_s;
    }
    void argumentsAreChecked()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Each case needs only the exit code and a piece of the stderr text.
        const AdminRun r = AdminRun::of(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

int main(int argc, char** argv)
{
    // The QCoreApplication is created before either branch, since both use Qt's SQL drivers.
    QCoreApplication app(argc, argv);
    // The environment variable is checked before QTest runs, so a child started as the writer
    // never runs the test functions.
    if (qEnvironmentVariableIsSet("NURISEM_BACKUP_WRITER"))
        return runWriter();
    TestBackup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup.moc"
