// The server ends the program's sessions in the middle of a save, a list and an export, or
// goes away and comes back during a session. The user is told why, keeps what was typed,
// nothing is half-written, and the next action works on a fresh connection.
#include "../entry/EntryFixture.h"

#include "codes/BusiCode.h"
#include "common/UiHooks.h"
#include "entry/Form02.h"
#include "entry/Form21.h"
#include "export/WorkbookReader.h"

#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace entry;

namespace {

// The day used for new documents; kDayText plus a four-digit suffix forms the seeded document
// numbers.
const QDate kDay(2026, 3, 5);
const QString kDayText = QStringLiteral("20260305");

// A screen whose connection ends while its document is half-written.
class CutForm02 : public TForm02
{
public:
    // Always a class-20 resolution screen that starts without a document number; `cut` runs inside
    // its save.
    CutForm02(TFDM* dm, std::function<void()> cut)
        : TForm02(QStringLiteral("20"), QString(), dm), m_cut(std::move(cut))
    {
    }

protected:
    // Called once the header has been written within the save's unit of work. std::exchange
    // empties m_cut before calling it, so the cut happens on the first save only and the retry in
    // saveCutInTheMiddle runs uncut.
    void headerWritten(UnitOfWork&) override
    {
        if (m_cut)
            std::exchange(m_cut, nullptr)();
    }

private:
    std::function<void()> m_cut;
};

} // namespace

// init gives each test a fresh database, module, scripted dialogs and pickers. cleanup reopens the
// database to connections and destroys them in reverse order.
class TestLostConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db;
    std::unique_ptr<TestModule> mod;
    std::unique_ptr<ScriptedUi> script;
    std::unique_ptr<ScriptedPickers> pickers;
    QTemporaryDir home;
    // The test database's name, needed by allowConnections, whose statement runs from another
    // database.
    QString database;

    TFDM* dm() { return &mod->dm; }

    // Ends every session of the program on this database (the test's own stays).
    void endSessions()
    {
        // Terminates every backend on this database except the caller's own, so the TestDb
        // connection survives to seed data and count rows.
        QVERIFY(db->exec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                        "where datname = current_database() "
                                        "and pid <> pg_backend_pid()")));
    }
    // The server as seen by the program: gone (sessions ended, none accepted) or back.
    void serverGone(bool gone)
    {
        // Connections are refused first and sessions ended second, so the program cannot reconnect
        // in between. Coming back only reopens the door.
        QVERIFY(allowConnections(!gone));
        if (gone)
            endSessions();
    }
    // Said from the server's own database: a database cannot shut its own door.
    bool allowConnections(bool allow)
    {
        bool ok = false;
        {
            QSqlDatabase admin =
                QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("lost-admin"));
            admin.setHostName(qEnvironmentVariable("NURISEM_PG_HOST", QStringLiteral("127.0.0.1")));
            admin.setPort(qEnvironmentVariableIntValue("NURISEM_PG_PORT"));
            admin.setUserName(qEnvironmentVariable("NURISEM_PG_USER", QStringLiteral("postgres")));
            admin.setDatabaseName(QStringLiteral("postgres"));
            if (admin.open()) {
                QSqlQuery q(admin);
                ok = q.exec(
                    QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                        .arg(database, allow ? QStringLiteral("true") : QStringLiteral("false")));
                if (!ok)
                    qWarning("%s", qPrintable(q.lastError().text()));
            }
            admin.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lost-admin"));
        // False when the admin connection cannot open or the ALTER fails; the server's error is
        // printed in that case.
        return ok;
    }
    // Everything the user was shown since `from`, message boxes and error boxes alike.
    QStringList shownSince(qsizetype infos, qsizetype errors) const
    {
        // The arguments are the list sizes captured before the action; error boxes follow info
        // boxes in the result.
        return script->infos.mid(infos) + script->errors.mid(errors);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveCutInTheMiddle_data();
    void saveCutInTheMiddle();
    void listWithSessionEnded();
    void exportWithSessionEnded();
    void serverGoneAndBackDuringASession();
};

void TestLostConnection::initTestCase()
{
    // pg_terminate_backend, pg_stat_activity and ALLOW_CONNECTIONS are PostgreSQL features.
    if (TestDb::testBackend() != Backend::PostgreSQL)
        QSKIP("ends server sessions: PostgreSQL only");
    if (const QString why = TestDb::skipReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(home.isValid());
    // NURISEM_HOME points at one temporary directory for the whole test case.
    qputenv("NURISEM_HOME", home.path().toUtf8());
}

void TestLostConnection::init()
{
    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    // Kept for allowConnections and cleanup.
    database = db->scalar(QStringLiteral("select current_database()"));
    QVERIFY(db->addOrganisation(kOrg, QStringLiteral("행복복지관"), QStringLiteral("admin01"),
                                QStringLiteral("pw123456"), kBusi));
    QVERIFY(chart(*db));
    mod = std::make_unique<TestModule>(*db, kOrg, kBusi);
    script = std::make_unique<ScriptedUi>();
    pickers = std::make_unique<ScriptedPickers>();
    // The main window shows failed reads in the error box; the screens here stand alone.
    connect(dm(), &TFDM::queryFailed, this, [](const QString& m) { ShowError(m); });
}

void TestLostConnection::cleanup()
{
    // On failure, everything shown during the test is printed to explain what the user saw.
    if (script && QTest::currentTestFailed())
        qWarning("shown: %s",
                 qPrintable((script->infos + script->errors).join(QStringLiteral(" | "))));
    // Without this, a test that failed while the server was gone would leave the database closed
    // to the next test.
    if (db && !database.isEmpty())
        allowConnections(true);
    // The module is released before the database it was built on.
    pickers.reset();
    script.reset();
    mod.reset();
    db.reset();
}

void TestLostConnection::saveCutInTheMiddle_data()
{
    QTest::addColumn<QString>("where");
    // Three cut points: a code row whose sessions end before the save, a new resolution cut by
    // CutForm02 after its header, and a line added to seeded document 0001 whose sessions end
    // before the save.
    QTest::newRow("code row, before its statement") << "code";
    QTest::newRow("new resolution, between header and line") << "document";
    QTest::newRow("line of a stored resolution, before the save") << "line";
}

void TestLostConnection::saveCutInTheMiddle()
{
    QFETCH(QString, where);
    // Reads first, so that the program holds open sessions the server can end.
    std::unique_ptr<QWidget> s;
    // table and column say where the typed text must land; box is the edit that must still hold it
    // after a refusal.
    QString table, column, box, typed;
    if (where == u"code") {
        s = std::make_unique<TFBusi_code>(dm());
        table = QStringLiteral("t_busi_code");
        column = QStringLiteral("busi_nm");
        box = QStringLiteral("edtName");
        typed = QStringLiteral("끊긴 사업");
    } else {
        if (where == u"document") {
            // Here the cut happens inside the save itself; the other two cases end the sessions
            // just before the click.
            s = std::make_unique<CutForm02>(dm(), [this] { endSessions(); });
        } else {
            // A stored class-20 document with one line, which the screen then opens by its number.
            QVERIFY(header(*db, QStringLiteral("20"), kDayText + QStringLiteral("0001"),
                           QStringLiteral("020101"), QStringLiteral("2001")));
            QVERIFY(line(*db, QStringLiteral("20"), kDayText + QStringLiteral("0001"),
                         QStringLiteral("01"), QStringLiteral("있던 줄"), 100));
            s = std::make_unique<TForm02>(QStringLiteral("20"), kDayText + QStringLiteral("0001"),
                                          dm());
        }
        table = QStringLiteral("t_acc_dtl");
        column = QStringLiteral("summary");
        box = QStringLiteral("edtSummary");
        typed = QStringLiteral("끊긴 저장");
    }
    QVERIFY(ui::open(s.get()));
    if (where == u"code") {
        ui::type(ui::edit(s.get(), "edtName"), typed);
    } else {
        // Only a new document needs its date set.
        if (where == u"document")
            setDate(s.get(), kDay);
        enterLine(s.get(), typed, QStringLiteral("500"));
    }
    // Counted before the save; only the document case may add a header, and only when the save
    // succeeds.
    const int headers = db->count(QStringLiteral("t_acc_mst"));
    const int rows = db->count(table);
    if (where != u"document")
        endSessions();
    auto save = [&] {
        // Queues one yes for any confirmation, then clears the queue so an unused answer cannot
        // answer a later prompt.
        script->answers = {true};
        QTest::mouseClick(ui::find<QPushButton>(s.get(), "BitBtnSave"), Qt::LeftButton);
        script->answers.clear();
    };
    const qsizetype infos = script->infos.size(), errors = script->errors.size();
    save();
    const QStringList said = shownSince(infos, errors);
    const int stored = db->count(table, column + QStringLiteral(" = ?"), {typed});
    // A single stored row means the save reconnected on its own, which is acceptable for the code
    // and line cases.
    if (stored == 1) {
        // Carried out on a fresh connection: then nothing may say it failed.
        QVERIFY2(where != u"document", "a unit of work cut in the middle cannot have been kept");
        QVERIFY2(said.isEmpty(),
                 qPrintable(QStringLiteral("saved, yet the user was shown: ") + said.join(u'|')));
        QCOMPARE(db->count(table), rows + 1);
        return;
    }
    // Refused whole: the reason shown, the input kept, nothing half-written.
    QCOMPARE(stored, 0);
    // Each refusal must show the user a reason, leave both counts unchanged, and keep the typed
    // text in its box.
    QVERIFY2(!said.isEmpty(), "the failed save said nothing");
    QCOMPARE(db->count(table), rows);
    QCOMPARE(db->count(QStringLiteral("t_acc_mst")), headers);
    QCOMPARE(ui::edit(s.get(), box.toLatin1().constData())->text(), typed);
    // The next try reconnects and stores it once.
    save();
    QCOMPARE(db->count(table, column + QStringLiteral(" = ?"), {typed}), 1);
    // Once the retry succeeds, a new resolution adds exactly one header; the line and code cases
    // add none.
    QCOMPARE(db->count(QStringLiteral("t_acc_mst")), headers + (where == u"document" ? 1 : 0));
}

void TestLostConnection::listWithSessionEnded()
{
    // Seeds one class-20 resolution with one line of 700, lists class 20 over the whole year, and
    // expects the count label to show one entry before the sessions are ended.
    QVERIFY(header(*db, QStringLiteral("20"), kDayText + QStringLiteral("0001"),
                   QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), kDayText + QStringLiteral("0001"), QStringLiteral("01"),
                 QStringLiteral("목록 줄"), 700));
    TForm21 list(dm());
    QVERIFY(ui::open(&list));
    QTest::mouseClick(w<QRadioButton>(&list, "rb_cd20"), Qt::LeftButton);
    w<QDateEdit>(&list, "dtDate1")->setDate(QDate(2026, 1, 1));
    w<QDateEdit>(&list, "dtDate2")->setDate(QDate(2026, 12, 31));
    click(&list, "BitBtnSearch");
    // Compared as the exact label text, spaces included.
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("1   건"));

    endSessions();
    const qsizetype infos = script->infos.size(), errors = script->errors.size();
    click(&list, "BitBtnSearch");
    const QStringList said = shownSince(infos, errors);
    // Either the list was read again on a new connection, or the user was told why not.
    if (label(&list, "t_cnt") != QStringLiteral("1   건"))
        QVERIFY2(!said.isEmpty(), "an empty list without a word");
    // A further search must work whatever happened before, on a new connection, and show the
    // seeded amount in m01.
    click(&list, "BitBtnSearch");
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("1   건"));
    QCOMPARE(label(&list, "m01"), QStringLiteral("700]"));
}

void TestLostConnection::exportWithSessionEnded()
{
    QVERIFY(header(*db, QStringLiteral("20"), kDayText + QStringLiteral("0001"),
                   QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), kDayText + QStringLiteral("0001"), QStringLiteral("01"),
                 QStringLiteral("보낼 줄"), 700));
    TForm21 list(dm());
    QVERIFY(ui::open(&list));
    QTest::mouseClick(w<QRadioButton>(&list, "rb_cd20"), Qt::LeftButton);
    w<QDateEdit>(&list, "dtDate1")->setDate(QDate(2026, 1, 1));
    w<QDateEdit>(&list, "dtDate2")->setDate(QDate(2026, 12, 31));
    click(&list, "BitBtnSearch");
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("1   건"));
    // The office year is read before the cut, to build the expected workbook title.
    const QString year = db->scalar(QStringLiteral("select acc_year from t_my_office"));

    QTemporaryDir exports;
    // Exports go to a temporary directory so leftover files can be checked; the variable is unset
    // again before the comparisons.
    qputenv("NURISEM_EXPORT_DIR", exports.path().toUtf8());
    endSessions();
    const qsizetype infos = script->infos.size(), errors = script->errors.size();
    // Queues one yes for the export's confirmation.
    script->answers = {true};
    click(&list, "BitBtnExcel");
    const QStringList said = shownSince(infos, errors);
    // A workbook is written only with its right title; otherwise none, and the user is told.
    if (script->opened.isEmpty()) {
        QVERIFY2(!said.isEmpty(), "no workbook and no word");
        // A refused export may leave no file at all; the export is then tried once more.
        QVERIFY(QDir(exports.path()).entryList(QDir::Files).isEmpty());
        script->answers = {true};
        click(&list, "BitBtnExcel");
    }
    qunsetenv("NURISEM_EXPORT_DIR");
    // Exactly one workbook was opened over both tries.
    QCOMPARE(script->opened.size(), 1);
    WorkbookReader book;
    QVERIFY2(book.open(script->opened.first()), qPrintable(book.errorString()));
    // Cell (1,1) of the active sheet must hold the year followed by the title text.
    QCOMPARE(book.activeSheet().text(1, 1), year + QStringLiteral("년도 지출결의서"));
}

void TestLostConnection::serverGoneAndBackDuringASession()
{
    // Sets up a listed resolution and a business code screen with typed text, takes the server
    // away, and requires the export, the save and the list each to tell the user something before
    // the server comes back.
    QVERIFY(header(*db, QStringLiteral("20"), kDayText + QStringLiteral("0001"),
                   QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), kDayText + QStringLiteral("0001"), QStringLiteral("01"),
                 QStringLiteral("목록 줄"), 700));
    TForm21 list(dm());
    QVERIFY(ui::open(&list));
    QTest::mouseClick(w<QRadioButton>(&list, "rb_cd20"), Qt::LeftButton);
    w<QDateEdit>(&list, "dtDate1")->setDate(QDate(2026, 1, 1));
    w<QDateEdit>(&list, "dtDate2")->setDate(QDate(2026, 12, 31));
    click(&list, "BitBtnSearch");
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("1   건"));
    TFBusi_code s(dm());
    QVERIFY(ui::open(&s));
    const int before = db->count(QStringLiteral("t_busi_code"));
    ui::type(ui::edit(&s, "edtName"), QStringLiteral("서버 없는 동안"));
    serverGone(true);
    // An export of the list shown: its title needs the server; told why, and no workbook.
    QTemporaryDir exports;
    qputenv("NURISEM_EXPORT_DIR", exports.path().toUtf8());
    qsizetype infos = script->infos.size(), errors = script->errors.size();
    script->answers = {true};
    click(&list, "BitBtnExcel");
    qunsetenv("NURISEM_EXPORT_DIR");
    QVERIFY2(!shownSince(infos, errors).isEmpty(), "a failed export said nothing");
    QVERIFY(script->opened.isEmpty());
    // Hidden files are included, so a partly written temporary file also counts as a workbook left
    // behind.
    QVERIFY(QDir(exports.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The counts are captured again before each action, so each check sees only that action's
    // messages.
    infos = script->infos.size();
    errors = script->errors.size();
    script->answers = {true};
    QTest::mouseClick(ui::find<QPushButton>(&s, "BitBtnSave"), Qt::LeftButton);
    QStringList said = shownSince(infos, errors);
    QVERIFY2(!said.isEmpty(), "the failed save said nothing");
    QCOMPARE(db->count(QStringLiteral("t_busi_code")), before);
    // The refused save keeps the typed name.
    QCOMPARE(ui::edit(&s, "edtName")->text(), QStringLiteral("서버 없는 동안"));
    // A list while the server is away: told why, not an empty list without a word.
    infos = script->infos.size();
    errors = script->errors.size();
    click(&list, "BitBtnSearch");
    said = shownSince(infos, errors);
    QVERIFY2(!said.isEmpty(), "a failed list said nothing");
    // The failed list shows a zero count.
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("0   건"));

    // Back: the same screen saves on a new connection.
    serverGone(false);
    script->answers = {true};
    QTest::mouseClick(ui::find<QPushButton>(&s, "BitBtnSave"), Qt::LeftButton);
    // The same screen that was refused earlier now stores the row exactly once.
    QCOMPARE(
        db->count(QStringLiteral("t_busi_code"), "busi_nm = ?", {QStringLiteral("서버 없는 동안")}),
        1);
    click(&list, "BitBtnSearch");
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("1   건"));
}

QTEST_MAIN(TestLostConnection)
#include "tst_lostconnection.moc"
