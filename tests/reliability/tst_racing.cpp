// Several workstations saving at once into one database. The test starts writer processes
// (this same program with --writer), each with its own data module, that drive the entry
// and code screens as fast as they can for a few seconds and log what every save reported.
// Afterwards the database is checked: no number used twice, no header without lines or line
// without header, every save reported as done is stored once, every refused one not at all.
#include "../entry/EntryFixture.h"
#include "RacingWriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The number of writer processes started at once; their ids 1 to 8 name their logs, writer1.log to
// writer8.log.
const int kWriters = 8;

// A statement's rows, each as its columns joined by '|'.
QStringList rows(const TestDb& db, const QString& sql)
{
    // A failing statement yields one line beginning "query failed: " instead of an empty list.
    // Checks that expect no rows then fail and print the error rather than passing.
    QSqlQuery q(db.db());
    QStringList out;
    if (!q.exec(sql)) {
        out << QStringLiteral("query failed: ") + q.lastError().text();
        return out;
    }
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.value(i).toString();
        out << cols.join(u'|');
    }
    return out;
}

} // namespace

// QtTest runs the slots in declaration order. writersRace fills saves, and every later check reads
// the database it left behind and skips when saves is empty. db and dir live for the whole test
// case.
class TestRacing : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db;
    QTemporaryDir dir;
    QList<racing::Save> saves;

private slots:
    void initTestCase();
    void writersRace();
    void noNumberUsedTwice_data();
    void noNumberUsedTwice();
    void noHeaderWithoutLinesNorLineWithoutHeader_data();
    void noHeaderWithoutLinesNorLineWithoutHeader();
    void numbersHaveTheirShape_data();
    void numbersHaveTheirShape();
    void everyReportedSaveIsStoredAndNoRefusedOne();
    void linesLandInTheDocumentShown();
    void cleanupTestCase();
};

void TestRacing::initTestCase()
{
    if (const QString why = TestDb::skipReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(dir.isValid());
    // NURISEM_RACE_KEEP keeps the database and the writers' logs for a look afterwards.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("NURISEM_RACE_KEEP"));
    if (!dir.autoRemove())
        qInfo("keeping %s", qPrintable(dir.path()));
    // Set before the database is created. QProcess starts children with this process's environment
    // by default, so the writers see the same value.
    qputenv("NURISEM_HOME", dir.path().toUtf8());
    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    QVERIFY(db->addOrganisation(entry::kOrg, QStringLiteral("행복복지관"),
                                QStringLiteral("admin01"), QStringLiteral("pw123456"),
                                entry::kBusi));
    QVERIFY(entry::chart(*db));
    // Documents of the day that exist before the race, so that the first saves into
    // existing documents have something to choose from.
    QVERIFY(entry::header(*db, QStringLiteral("20"), racing::kDayText + QStringLiteral("0001"),
                          QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(entry::line(*db, QStringLiteral("20"), racing::kDayText + QStringLiteral("0001"),
                        QStringLiteral("01"), QStringLiteral("before"), 100));
    // A stored budget document with one line, so budget-existing also has a document to choose.
    QVERIFY(
        entry::budgetDoc(*db, racing::kDayText + QStringLiteral("0001"), QStringLiteral("010101")));
    QVERIFY(entry::budgetLine(*db, racing::kDayText + QStringLiteral("0001"), QStringLiteral("01"),
                              QStringLiteral("before"), 100, 100));
}

void TestRacing::writersRace()
{
    if (!db)
        QSKIP("no database");
    // A few seconds by default; NURISEM_RACE_SECONDS runs a longer race by hand.
    const int runSeconds = qEnvironmentVariableIsSet("NURISEM_RACE_SECONDS")
                               ? qMax(1, qEnvironmentVariableIntValue("NURISEM_RACE_SECONDS"))
                               : 4;
    QList<QProcess*> procs;
    QElapsedTimer clock;
    clock.start();
    // All writers are started before any is waited on, so they run concurrently. Each gets the
    // --writer flag, its id, the connection text, the seconds and its log path, in the order main
    // expects.
    for (int i = 0; i < kWriters; ++i) {
        auto* p = new QProcess(this);
        // Writers' error output goes straight to this process's stderr.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), QString::number(i + 1), db->connectionText(),
                  QString::number(runSeconds),
                  dir.filePath(QStringLiteral("writer%1.log").arg(i + 1))});
        procs << p;
    }
    // Bounded: a writer that hangs fails the test instead of holding the run.
    for (QProcess* p : procs) {
        QVERIFY2(p->waitForFinished(120000), "a writer did not finish within two minutes");
        // A crash, or a nonzero exit code such as 2, 3 or 4 from main or runWriter, fails the
        // race.
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    // Includes process start-up and the final round of steps; the rate below divides by runSeconds
    // instead.
    const double elapsed = clock.elapsed() / 1000.0;

    for (int i = 0; i < kWriters; ++i) {
        QFile f(dir.filePath(QStringLiteral("writer%1.log").arg(i + 1)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty piece after the final newline.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& l : lines) {
            const auto save = racing::Save::parse(l);
            QVERIFY2(save.has_value(), qPrintable(l));
            saves << *save;
        }
    }
    int lines = 0, codes = 0, refused = 0;
    QMap<QString, int> reasons;
    for (const racing::Save& s : saves) {
        if (!s.ok) {
            ++refused;
            // Refusals are grouped by the first two lines of their message and printed below with
            // their counts.
            ++reasons[s.message.section(u'\n', 0, 1)];
        } else if (s.isLine()) {
            ++lines;
        } else {
            ++codes;
        }
    }
    qInfo("%d writers x %d s (%.1f s with start-up): %d lines saved, %d code rows, %d refused; "
          "%.1f lines per second",
          kWriters, runSeconds, elapsed, lines, codes, refused, lines / double(runSeconds));
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        qInfo("  refused %d x: %s", it.value(), qPrintable(it.key()));
    QVERIFY2(lines > 0, "no line was saved at all");
    // Every kind of save was tried by someone.
    QSet<QString> kinds;
    for (const racing::Save& s : saves)
        kinds.insert(s.kind);
    // Each writer takes at least one full cycle of kinds, so every kind must appear in the logs.
    for (const QString& k : racing::kinds())
        QVERIFY2(kinds.contains(k), qPrintable(k));
}

void TestRacing::noNumberUsedTwice_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    // Each row names a table and the columns that must be unique in it; a duplicate means two
    // saves took the same number.
    QTest::newRow("resolution number") << "t_acc_mst"
                                       << "gb_comp_no, busi_cd, acc_no";
    QTest::newRow("budget document number") << "t_budg_mst"
                                            << "gb_comp_no, busi_cd, acc_no";
    QTest::newRow("resolution line") << "t_acc_dtl"
                                     << "gb_comp_no, busi_cd, clss_cd, acc_no, seq_no";
    QTest::newRow("budget line") << "t_budg_dtl"
                                 << "gb_comp_no, busi_cd, acc_no, seq_no";
    QTest::newRow("business code") << "t_busi_code"
                                   << "gb_comp_no, busi_cd";
    QTest::newRow("budget code") << "t_budg_code"
                                 << "gb_comp_no, chld_cd";
    QTest::newRow("account code") << "t_acc_code"
                                  << "gb_comp_no, busi_cd, clss_cd, acc_cd";
    QTest::newRow("partner code") << "t_company"
                                  << "comp_no";
    QTest::newRow("employee number") << "t_employee"
                                     << "gb_comp_no, emp_no";
    QTest::newRow("employee running number") << "t_employee"
                                             << "gb_comp_no, seq_no";
    QTest::newRow("user id") << "t_employee"
                             << "emp_id";
}

void TestRacing::noNumberUsedTwice()
{
    if (saves.isEmpty())
        QSKIP("the race did not run");
    QFETCH(QString, table);
    QFETCH(QString, key);
    // Groups by the key and lists each key value with more than one row; the list is printed on
    // failure.
    const QStringList twice = rows(*db, QStringLiteral("select %1, count(*) from %2 group by %1 "
                                                       "having count(*) > 1")
                                            .arg(key, table));
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(u'\n')));
}

void TestRacing::noHeaderWithoutLinesNorLineWithoutHeader_data()
{
    QTest::addColumn<QString>("sql");
    // Each query lists orphans: headers with no line, or lines with no header under the same
    // organisation, business, class and number. Any row found fails the check.
    QTest::newRow("resolution header without lines")
        << "select M.acc_no from t_acc_mst M where not exists (select 1 from t_acc_dtl D "
           "where D.gb_comp_no = M.gb_comp_no and D.busi_cd = M.busi_cd "
           "and D.clss_cd = M.clss_cd and D.acc_no = M.acc_no)";
    QTest::newRow("resolution line without header")
        << "select D.acc_no, D.seq_no from t_acc_dtl D where not exists (select 1 from "
           "t_acc_mst M where M.gb_comp_no = D.gb_comp_no and M.busi_cd = D.busi_cd "
           "and M.clss_cd = D.clss_cd and M.acc_no = D.acc_no)";
    QTest::newRow("budget header without lines")
        << "select M.acc_no from t_budg_mst M where not exists (select 1 from t_budg_dtl D "
           "where D.gb_comp_no = M.gb_comp_no and D.busi_cd = M.busi_cd and D.acc_no = M.acc_no)";
    QTest::newRow("budget line without header")
        << "select D.acc_no, D.seq_no from t_budg_dtl D where not exists (select 1 from "
           "t_budg_mst M where M.gb_comp_no = D.gb_comp_no and M.busi_cd = D.busi_cd "
           "and M.acc_no = D.acc_no)";
    // Budget codes below level 2 must find their parent code within the same organisation.
    QTest::newRow("budget item under a missing parent")
        << "select C.chld_cd from t_budg_code C where C.lvl_cd <> '2' and not exists (select 1 "
           "from t_budg_code P where P.gb_comp_no = C.gb_comp_no and P.chld_cd = C.prts_cd)";
}

void TestRacing::noHeaderWithoutLinesNorLineWithoutHeader()
{
    if (saves.isEmpty())
        QSKIP("the race did not run");
    QFETCH(QString, sql);
    const QStringList found = rows(*db, sql);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void TestRacing::numbersHaveTheirShape_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("pattern");
    // Document numbers are the day's text followed by four digits, and line numbers are two
    // digits.
    QTest::newRow("resolution numbers") << "select acc_no from t_acc_mst"
                                        << "^20260305\\d{4}$";
    QTest::newRow("budget numbers") << "select acc_no from t_budg_mst"
                                    << "^20260305\\d{4}$";
    QTest::newRow("resolution lines") << "select seq_no from t_acc_dtl"
                                      << "^\\d\\d$";
    QTest::newRow("budget lines") << "select seq_no from t_budg_dtl"
                                  << "^\\d\\d$";
    // Only codes whose names start with w, which is how every writer's tag starts.
    QTest::newRow("budget codes") << "select chld_cd from t_budg_code where budg_nm like 'w%'"
                                  << "^\\d{5,6}$";
    QTest::newRow("partner codes") << "select comp_no from t_company"
                                   << "^\\d{6}$";
}

void TestRacing::numbersHaveTheirShape()
{
    if (saves.isEmpty())
        QSKIP("the race did not run");
    QFETCH(QString, sql);
    QFETCH(QString, pattern);
    const QRegularExpression shape(pattern);
    const QStringList values = rows(*db, sql);
    // An empty result also fails, so a pattern is never checked against nothing.
    QVERIFY(!values.isEmpty());
    for (const QString& v : values)
        QVERIFY2(shape.match(v).hasMatch(), qPrintable(v));
}

void TestRacing::everyReportedSaveIsStoredAndNoRefusedOne()
{
    if (saves.isEmpty())
        QSKIP("the race did not run");
    // Reads every tagged text once per table instead of asking once per save.
    QHash<QString, QHash<QString, int>> stored;
    for (const QString& k : racing::kinds()) {
        const racing::Target t = racing::target(k);
        // Kinds that share a target, such as the two resolution kinds, reuse one read; the key is
        // the table and column names concatenated.
        if (stored.contains(t.table + t.column))
            continue;
        QHash<QString, int>& counts = stored[t.table + t.column];
        for (const QString& v :
             rows(*db, QStringLiteral("select %1 from %2").arg(t.column, t.table)))
            ++counts[v];
    }
    QStringList wrong;
    for (const racing::Save& s : saves) {
        const racing::Target t = racing::target(s.kind);
        // value gives 0 for a tag that is not stored. Tags are unique per writer and step, so a
        // reported save must be stored exactly once and a refused one never.
        const int n = stored.value(t.table + t.column).value(s.tag);
        if (s.ok && n != 1)
            wrong << QStringLiteral("%1 %2 reported saved, stored %3 times")
                         .arg(s.kind, s.tag)
                         .arg(n);
        if (!s.ok && n != 0)
            wrong << QStringLiteral("%1 %2 reported refused (%3), stored %4 times")
                         .arg(s.kind, s.tag, s.message)
                         .arg(n);
    }
    // At most 20 mismatches are printed.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u'\n')));
}

void TestRacing::linesLandInTheDocumentShown()
{
    if (saves.isEmpty())
        QSKIP("the race did not run");
    QHash<QString, QString> resolution, budget;
    // Maps each line's summary, which is its tag, to its document number; section(u'|', 1) takes
    // everything after the first '|'.
    for (const QString& r : rows(*db, QStringLiteral("select summary, acc_no from t_acc_dtl")))
        resolution.insert(r.section(u'|', 0, 0), r.section(u'|', 1));
    for (const QString& r : rows(*db, QStringLiteral("select summary, acc_no from t_budg_dtl")))
        budget.insert(r.section(u'|', 0, 0), r.section(u'|', 1));
    QStringList wrong;
    for (const racing::Save& s : saves) {
        if (!s.ok || !s.isLine())
            continue;
        // A tag that is not found gives an empty string, which never equals a number the screen
        // showed.
        const QString stored = (s.kind.startsWith(u"budget") ? budget : resolution).value(s.tag);
        if (stored != s.document)
            wrong << QStringLiteral("%1 %2: screen showed %3, stored in %4")
                         .arg(s.kind, s.tag, s.document, stored);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u'\n')));
}

void TestRacing::cleanupTestCase()
{
    // Releases the database after all checks have read it.
    db.reset();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The same executable runs as a writer when its first argument is --writer. An argc of 6 means
    // the program, the flag and four values; any other count returns 2.
    if (argc > 1 && QByteArray(argv[1]) == "--writer") {
        if (argc != 6)
            return 2;
        return racing::runWriter(
            QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]),
            QString::fromLocal8Bit(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]));
    }
    TestRacing test;
    // Needed because this hand-written main replaces QTEST_MAIN.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_racing.moc"
