/*
 * Checks budget versions, the 본예산 and numbered 추경 rounds of a year, through BudgetVersions, the
 * TFBudgetVersion screen, the SQL built by BudgetSql, StatementSql and ResolutionSql, and the
 * TForm01 and TForm11 screens. Each test gets a new database and a module whose accounting year is
 * kYear. Documents are written straight into the tables with doc, and versions either through
 * BudgetVersions or by inserting t_budg_ver rows. The tests follow a version from opening to
 * confirmation and reopening. They also check that writes to a confirmed version fail, that
 * statements count only adopted versions, and that an older database upgrades with its figures
 * kept.
 */
#include "EntryFixture.h"

#include "admin/BudgetVersionScreen.h"
#include "data/AuditTrail.h"
#include "data/BudgetVersions.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "data/LoginScope.h"
#include "entry/Form01.h"
#include "entry/Form11.h"
#include "entry/sql/BudgetSql.h"
#include "entry/sql/ResolutionSql.h"
#include "statements/sql/StatementSql.h"

#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace entry;

namespace {

// The budget year of every test here; document numbers and directly inserted version rows use the
// same year.
const QString kYear = QStringLiteral("2026");

// Builds the scope that the version, statement and SQL calls take from a module's login.
LoginScope scopeOf(const TestModule& m)
{
    return LoginScope::of(m.login);
}

} // namespace

// Budget versions: 본예산 and 추경 documents, opened and confirmed by an administrator; a
// confirmed version's documents are read-only everywhere, and a year's statements count
// only adopted versions.
class TestBudgetVersions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lifecycle();
    void versionScreenDrivesTheYear();
    void legacyDocumentsBecomeTheAdoptedBudget();
    void secondWorkstationIsTold();
    void twoOpeningAtOnceOneWins();
    void confirmedVersionRefusesWrites_data();
    void confirmedVersionRefusesWrites();
    void screenShowsAConfirmedDocumentReadOnly();
    void newDocumentJoinsTheOpenVersion();
    void statementsCountAdoptedVersionsOnly();
    void remainingFundsUseTheBudgetInForce();
    void budgetListChoosesTheClass();
    void olderDatabaseOpensWithItsFiguresUnchanged();

private:
    // Writes a budget document with an explicit version number and one line carrying the given
    // budget.
    bool doc(const QString& accNo, const QString& chld, int version, qint64 budget);
    // The year's revenue total as integer text, or an empty string when the statement has no total
    // row.
    QString revenueTotal();

    // Each test gets its own instance of all four, made in init and released in cleanup.
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TestModule> mod;
    std::unique_ptr<ScriptedUi> script;
    std::unique_ptr<ScriptedPickers> pickers;
};

void TestBudgetVersions::initTestCase()
{
    if (const QString why = TestDb::skipReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

void TestBudgetVersions::init()
{
    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    QVERIFY(db->addOrganisation(kOrg, QStringLiteral("행복복지관"), QStringLiteral("admin01"),
                                QStringLiteral("pw123456"), kBusi));
    QVERIFY(chart(*db));
    mod = std::make_unique<TestModule>(*db, kOrg, kBusi);
    // The login year must match kYear, which every version call and document number here uses.
    mod->login.gAcc_year = kYear;
    script = std::make_unique<ScriptedUi>();
    pickers = std::make_unique<ScriptedPickers>();
    pickers->chld = QStringLiteral("010101|후원금수입|111|");
}

void TestBudgetVersions::cleanup()
{
    // Unlike the budget tests, no shown messages are printed on failure; unexpected UI calls still
    // fail the test.
    if (script)
        QVERIFY2(script->unexpected.isEmpty(), qPrintable(script->unexpected.join(u'\n')));
    ResetEntryHooks();
    pickers.reset();
    script.reset();
    mod.reset();
    db.reset();
}

bool TestBudgetVersions::doc(const QString& accNo, const QString& chld, int version,
                             qint64 budget)
{
    return db->exec(QStringLiteral("insert into t_budg_mst(gb_comp_no, busi_cd, chld_cd, acc_no, "
                                   "in_date, emp_no, reg_date, ver_no) values(?, ?, ?, ?, ?, '', "
                                   "'2026-01-01', ?)"),
                    {kOrg, kBusi, chld, accNo, accNo.left(8), version}) &&
           budgetLine(*db, accNo, QStringLiteral("01"), QStringLiteral("예산"), budget, 1);
}

// Runs the year's revenue statement and keeps pri_mon of the row whose seq_no is the total marker,
// as integer text such as "1000000". With several such rows the last wins.
QString TestBudgetVersions::revenueTotal()
{
    QSqlQuery q =
        mod->dm.runQuery(StatementSql::revenue(scopeOf(*mod), mod->dm.dialect(), kYear));
    QString total;
    while (q.next())
        if (q.value(QStringLiteral("seq_no")).toString() == QLatin1String(StatementSql::kRevenueTotal))
            total = QString::number(q.value(QStringLiteral("pri_mon")).toLongLong());
    return total;
}

void TestBudgetVersions::lifecycle()
{
    const LoginScope s = scopeOf(*mod);
    QString error;
    int number = -1;
    QVERIFY2(BudgetVersions::open(mod->dm, s, kYear, QString(), QStringLiteral("20251201"),
                                  &number, &error),
             qPrintable(error));
    // The first version of a year is number 0.
    QCOMPARE(number, 0);
    // Only one open at a time.
    QVERIFY(!BudgetVersions::open(mod->dm, s, kYear, QString(), QStringLiteral("20260101"),
                                  &number, &error));
    QVERIFY2(error.contains(u"이미 편성 중인 차수"), qPrintable(error));
    // A decision date is required and may not precede the opening.
    QVERIFY(!BudgetVersions::confirm(mod->dm, s, kYear, 0, QString(), &error));
    QVERIFY(!BudgetVersions::confirm(mod->dm, s, kYear, 0, QStringLiteral("20251130"), &error));
    QVERIFY2(BudgetVersions::confirm(mod->dm, s, kYear, 0, QStringLiteral("20251220"), &error),
             qPrintable(error));
    QVERIFY(BudgetVersions::open(mod->dm, s, kYear, QString(), QStringLiteral("20260601"),
                                 &number, &error));
    // Once 0 is confirmed, the next opening gets number 1.
    QCOMPARE(number, 1);
    QVERIFY(BudgetVersions::confirm(mod->dm, s, kYear, 1, QStringLiteral("20260625"), &error));
    // Only the latest may be reopened, and only with a reason.
    QVERIFY(!BudgetVersions::reopen(mod->dm, s, kYear, 0, QStringLiteral("오류"), &error));
    QVERIFY(!BudgetVersions::reopen(mod->dm, s, kYear, 1, QStringLiteral("  "), &error));
    QVERIFY2(BudgetVersions::reopen(mod->dm, s, kYear, 1, QStringLiteral("금액 오기"), &error),
             qPrintable(error));
    const QList<BudgetVersions::Version> versions = BudgetVersions::list(mod->dm, s, kYear);
    QCOMPARE(versions.size(), 2);
    // Version 0 shows as 본예산 and version 1 as 1차 추경, each with its state in brackets.
    QCOMPARE(BudgetVersions::displayName(versions.at(0)), QStringLiteral("본예산 (확정)"));
    QCOMPARE(BudgetVersions::displayName(versions.at(1)), QStringLiteral("1차 추경 (편성중)"));
    QCOMPARE(versions.at(1).reopenReason, QStringLiteral("금액 오기"));
    // Opening, confirming and reopening are in the trail: 2 inserts and 3 updates.
    QCOMPARE(db->count(QStringLiteral("t_audit_trail"), QStringLiteral("table_nm = 't_budg_ver'")),
             5);

    // Operators may not.
    mod->login.gAdmin_cd = QStringLiteral("20");
    QVERIFY(!BudgetVersions::open(mod->dm, s, QStringLiteral("2027"), QString(),
                                  QStringLiteral("20261201"), &number, &error));
    QVERIFY(!BudgetVersions::confirm(mod->dm, s, kYear, 1, QStringLiteral("20260630"), &error));
}

void TestBudgetVersions::versionScreenDrivesTheYear()
{
    // The screen takes its year from edtYear; each button then takes typed values from
    // script->inputs in order and yes/no replies from script->answers.
    TFBudgetVersion screen(&mod->dm);
    screen.findChild<QSpinBox*>(QStringLiteral("edtYear"))->setValue(2026);
    auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    // Gives empty text for an empty cell, so a missing item fails by comparison.
    const auto cell = [&](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };

    // 편성: name and date asked; the typed date in any common form.
    script->inputs = {QStringLiteral("본예산"), QStringLiteral("2025-12-01")};
    click(&screen, "btnOpenVersion");
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(cell(0, 2), QStringLiteral("편성중"));
    QCOMPARE(cell(0, 3), QStringLiteral("2025-12-01"));
    // 확정: the decision date, then the irreversible question.
    script->inputs = {QStringLiteral("20251220")};
    script->answers = {true};
    click(&screen, "btnConfirm");
    QCOMPARE(cell(0, 2), QStringLiteral("확정"));
    QCOMPARE(cell(0, 4), QStringLiteral("2025-12-20"));
    // The next is proposed as 1차 추경; a date after the year is refused with the reason.
    script->inputs = {QStringLiteral("1차 추경"), QStringLiteral("2027-01-05")};
    // A date in the following year is refused: the row count stays 1 and the message names 편성일.
    click(&screen, "btnOpenVersion");
    QCOMPARE(grid->rowCount(), 1);
    QVERIFY2(script->lastInfo().contains(u"편성일"), qPrintable(script->lastInfo()));
    // 확정 취소 with a reason.
    script->inputs = {QStringLiteral("의결 내용 정정")};
    // Reopening takes only the reason from inputs, with no answer queued, and the reason shows in
    // column 9.
    click(&screen, "btnReopen");
    QCOMPARE(cell(0, 2), QStringLiteral("편성중"));
    QCOMPARE(cell(0, 9), QStringLiteral("의결 내용 정정"));

    // An operator sees the versions and may change none.
    mod->login.gAdmin_cd = QStringLiteral("20");
    // A new screen built after the role changed has all three buttons disabled.
    TFBudgetVersion other(&mod->dm);
    QVERIFY(!button(&other, "btnOpenVersion")->isEnabled());
    QVERIFY(!button(&other, "btnConfirm")->isEnabled());
    QVERIFY(!button(&other, "btnReopen")->isEnabled());
}

void TestBudgetVersions::legacyDocumentsBecomeTheAdoptedBudget()
{
    // Entered before versions existed: version 0, counted and writable.
    QVERIFY(doc(QStringLiteral("202601020001"), QStringLiteral("010101"), 0, 1000000));
    // With only a version-0 document and no version rows, a new document would join version 0.
    QCOMPARE(BudgetVersions::forNewDocument(mod->dm, scopeOf(*mod), kYear), 0);
    int number = -1;
    QString error;
    QVERIFY2(BudgetVersions::open(mod->dm, scopeOf(*mod), kYear, QString(),
                                  QStringLiteral("20260601"), &number, &error),
             qPrintable(error));
    // Opening a version then yields number 1, and version 0 appears as a confirmed 본예산, so the
    // older document is adopted and counted in the revenue total.
    QCOMPARE(number, 1);
    const QList<BudgetVersions::Version> versions =
        BudgetVersions::list(mod->dm, scopeOf(*mod), kYear);
    QCOMPARE(versions.size(), 2);
    QVERIFY(versions.at(0).confirmed);
    QCOMPARE(versions.at(0).name, QStringLiteral("본예산"));
    // New documents now join version 1.
    QCOMPARE(BudgetVersions::forNewDocument(mod->dm, scopeOf(*mod), kYear), 1);
    QCOMPARE(revenueTotal(), QStringLiteral("1000000"));
}

void TestBudgetVersions::secondWorkstationIsTold()
{
    // A second module on the same database stands for another workstation with its own data
    // module.
    TestModule other(*db, kOrg, kBusi);
    other.login.gAcc_year = kYear;
    QString error;
    int number = -1;
    QVERIFY(BudgetVersions::open(mod->dm, scopeOf(*mod), kYear, QStringLiteral("본예산"),
                                 QStringLiteral("20251201"), &number, &error));
    // Its opening is refused while the first one's is open, and no second version row is written.
    QVERIFY(!BudgetVersions::open(other.dm, scopeOf(other), kYear, QStringLiteral("본예산"),
                                  QStringLiteral("20251202"), &number, &error));
    QVERIFY2(error.contains(u"이미 편성 중인 차수"), qPrintable(error));
    QCOMPARE(db->count(QStringLiteral("t_budg_ver")), 1);
    // A confirmation seen by the other, who then may not confirm again.
    QVERIFY(BudgetVersions::confirm(mod->dm, scopeOf(*mod), kYear, 0, QStringLiteral("20251220"),
                                    &error));
    // After the first confirms version 0, the second's confirmation is refused with 이미 확정.
    QVERIFY(!BudgetVersions::confirm(other.dm, scopeOf(other), kYear, 0,
                                     QStringLiteral("20251221"), &error));
    QVERIFY2(error.contains(u"이미 확정"), qPrintable(error));
}

// Two administrators open the year's first version at the same moment: the second waits for
// the first's transaction (SQLite's write lock, PostgreSQL's key) and is then told.
void TestBudgetVersions::twoOpeningAtOnceOneWins()
{
    // The second opener runs in its own thread with its own TFDM built from the connection text,
    // since a Qt database connection may be used only from the thread that created it.
    const QString text = db->connectionText();
    // done is atomic because the other thread sets it while this one reads it; otherOk and
    // otherError are read only after join.
    std::atomic<bool> done{false};
    bool otherOk = false;
    QString otherError;
    const auto otherOpens = [&] {
        LoginContext login = mod->login;
        TFDM other(login);
        other.setConnectionText(text);
        int number = -1;
        otherOk = BudgetVersions::open(other, LoginScope::of(login), kYear, QString(),
                                       QStringLiteral("20251202"), &number, &otherError);
        done = true;
    };
    {
        // The first is under way: its row written, its transaction not yet committed.
        UnitOfWork first(mod->dm);
        QVERIFY(first.isOpen());
        // The row is inserted inside the uncommitted unit of work, so the other thread's opening
        // meets it first as a lock held until the commit.
        QVERIFY(first.exec(scopeOf(*mod).statement(QStringLiteral(
            "insert into t_budg_ver(gb_comp_no, busi_cd, budg_year, ver_no, ver_nm, open_date, "
            "decide_date, state_cd) values(:comp, :busi, '2026', 0, '본예산', '20251201', '', "
            "'O')"))));
        std::thread second(otherOpens);
        // done is sampled before the commit, so waited is true only if the second call had not
        // returned after 700 ms.
        QThread::msleep(700);
        const bool waited = !done;
        // Committing releases the second call, which must then fail; the join comes before the
        // checks so its results are complete.
        QVERIFY(first.commit());
        second.join();
        QVERIFY2(waited, "the second opening did not wait for the first");
    }
    QVERIFY(!otherOk);
    // Either message is accepted, depending on whether the second call sees the committed row or
    // runs into the key.
    QVERIFY2(otherError.contains(u"이미 편성 중인 차수") || otherError.contains(u"다른 곳에서 방금"),
             qPrintable(otherError));
    QCOMPARE(db->count(QStringLiteral("t_budg_ver")), 1);
}

void TestBudgetVersions::confirmedVersionRefusesWrites_data()
{
    QTest::addColumn<int>("write");
    // Each number selects one kind of write in the switch of the test.
    QTest::newRow("new line") << 0;
    QTest::newRow("changed line") << 1;
    QTest::newRow("deleted line") << 2;
    QTest::newRow("deleted document") << 3;
    QTest::newRow("calculation row") << 4;
    QTest::newRow("new document in the confirmed version") << 5;
}

void TestBudgetVersions::confirmedVersionRefusesWrites()
{
    QFETCH(int, write);
    const QString no = QStringLiteral("202601020001");
    // A version-0 document and a confirmed version-0 row with state 'C', both inserted directly,
    // so every write below aims at a confirmed version.
    QVERIFY(doc(no, QStringLiteral("010101"), 0, 1000000));
    QVERIFY(db->exec(QStringLiteral("insert into t_budg_ver(gb_comp_no, busi_cd, budg_year, "
                                    "ver_no, ver_nm, open_date, decide_date, state_cd) "
                                    "values(?, ?, '2026', 0, '본예산', '20251201', '20251220', "
                                    "'C')"),
                     {kOrg, kBusi}));
    const LoginScope s = scopeOf(*mod);
    // The line's my_id, which the update and delete statements need.
    const QString id = db->scalar(QStringLiteral("select my_id from t_budg_dtl"));
    BudgetSql::Line line;
    line.summary = QStringLiteral("바꿈");
    line.budget = 5;
    line.settled = 5;
    SqlStatement st;
    switch (write) {
    case 0: st = BudgetSql::insertLine(s, no, QStringLiteral("02"), line, QStringLiteral("x")); break;
    case 1: st = BudgetSql::updateLine(s, id, line); break;
    case 2: st = BudgetSql::deleteLine(s, id); break;
    case 3: st = BudgetSql::deleteHeader(s, no); break;
    case 4: {
        BudgetSql::Calc row;
        row.text = QStringLiteral("산출");
        row.unit = 1;
        row.qty = 1;
        row.amount = 1;
        st = BudgetSql::insertCalc(s, no, QStringLiteral("01"), QStringLiteral("001"), row,
                                   QStringLiteral("x"));
        break;
    }
    default:
        st = BudgetSql::insertHeader(s, QStringLiteral("010101"), QStringLiteral("202602020001"),
                                     QStringLiteral("20260202"), QStringLiteral("x"), 0);
    }
    UnitOfWork work(mod->dm);
    QVERIFY(work.isOpen());
    // The statement runs in a unit of work as a screen's save would, and must fail with an error
    // that isRefusal recognises and that names the version.
    QVERIFY(!work.exec(st));
    QVERIFY2(BudgetVersions::isRefusal(work.lastError()), qPrintable(work.lastError()));
    QVERIFY2(work.lastError().contains(u"본예산"), qPrintable(work.lastError()));
    // After the rollback the document, its one line and that line's summary are as before, and no
    // calculation row exists.
    work.rollback();
    QCOMPARE(db->scalar(QStringLiteral("select summary from t_budg_dtl")), QStringLiteral("예산"));
    QCOMPARE(db->count(QStringLiteral("t_budg_dtl")), 1);
    QCOMPARE(db->count(QStringLiteral("t_budg_mst")), 1);
    QCOMPARE(db->count(QStringLiteral("t_budg_calc")), 0);
}

void TestBudgetVersions::screenShowsAConfirmedDocumentReadOnly()
{
    const QString no = QStringLiteral("202601020001");
    QVERIFY(doc(no, QStringLiteral("010101"), 0, 1000000));
    QString error;
    int number = -1;
    // Opening version 1 confirms version 0, as the legacy test shows, so the stored document
    // belongs to a confirmed version.
    QVERIFY(BudgetVersions::open(mod->dm, scopeOf(*mod), kYear, QString(),
                                 QStringLiteral("20260601"), &number, &error));
    TForm01 s(QStringLiteral("10"), no, &mod->dm);
    QVERIFY(ui::open(&s));
    QVERIFY(!button(&s, "BitBtnSave")->isEnabled());
    QVERIFY(!button(&s, "BitBtnDelete")->isEnabled());
    // The status bar and lblVersion show the document's class and version.
    QCOMPARE(s.statusText(0), QStringLiteral("확정"));
    QCOMPARE(label(&s, "lblVersion"), QStringLiteral("세입 · 본예산 (확정)"));
    // Enter on a line and save anyway: the reason is said, nothing changes.
    ui::doubleClickRow(w<DataGrid>(&s, "DBGrid1"), 0);
    ui::type(ui::edit(&s, "edtSummary"), QStringLiteral("고침"));
    // The slot is called directly because the Save button is disabled; the save is refused with a
    // single message and the summary stays unchanged.
    QMetaObject::invokeMethod(&s, "BitBtnSaveClick");
    QCOMPARE(script->infos.size(), 1);
    QVERIFY2(BudgetVersions::isRefusal(script->infos.constFirst()),
             qPrintable(script->infos.constFirst()));
    QCOMPARE(db->scalar(QStringLiteral("select summary from t_budg_dtl")), QStringLiteral("예산"));
}

void TestBudgetVersions::newDocumentJoinsTheOpenVersion()
{
    QString error;
    int number = -1;
    QVERIFY(BudgetVersions::open(mod->dm, scopeOf(*mod), kYear, QString(),
                                 QStringLiteral("20251201"), &number, &error));
    QVERIFY(BudgetVersions::confirm(mod->dm, scopeOf(*mod), kYear, 0, QStringLiteral("20251220"),
                                    &error));
    {
        // Every version confirmed: no new document.
        TForm01 s(QStringLiteral("10"), QString(), &mod->dm);
        QVERIFY(ui::open(&s));
        setDate(&s, QDate(2026, 6, 10));
        enterLine(&s, QStringLiteral("추경"), QStringLiteral("1"));
        QMetaObject::invokeMethod(&s, "BitBtnSaveClick");
        // The only message is noOpenVersionMessage, and no header is written.
        QCOMPARE(script->infos, QStringList{BudgetVersions::noOpenVersionMessage()});
        QCOMPARE(db->count(QStringLiteral("t_budg_mst")), 0);
    }
    // The first screen's messages and picker calls are cleared, so the checks below see only the
    // second screen.
    script->infos.clear();
    pickers->chldClasses.clear();
    QVERIFY(BudgetVersions::open(mod->dm, scopeOf(*mod), kYear, QString(),
                                 QStringLiteral("20260601"), &number, &error));
    // An expenditure screen, class "20", with the picker answer switched to the expenditure item
    // before the line is entered.
    TForm01 s(QStringLiteral("20"), QString(), &mod->dm);
    QVERIFY(ui::open(&s));
    pickers->chld = QStringLiteral("020101|급여|211|");
    setDate(&s, QDate(2026, 6, 10));
    // The version shown is the open one, 1차 추경.
    QCOMPARE(label(&s, "lblVersion"), QStringLiteral("세출 · 1차 추경 (편성중)"));
    enterLine(&s, QStringLiteral("급여 감액"), QStringLiteral("1"));
    // A negative budget, a cut in the 추경, is accepted.
    ui::type(ui::edit(&s, "pri_mon"), QStringLiteral("-300000"));
    QMetaObject::invokeMethod(&s, "BitBtnSaveClick");
    QCOMPARE(script->infos.join(u'|'), QString());
    QCOMPARE(pickers->chldClasses, QStringList{QStringLiteral("20")});
    // The new header joins the open version 1.
    QCOMPARE(db->scalar(QStringLiteral("select ver_no from t_budg_mst")), QStringLiteral("1"));
    // The cast reads pri_mon back as text, so sign and digits are compared directly on either
    // backend.
    QCOMPARE(db->scalar(QStringLiteral("select cast(pri_mon as varchar(20)) from t_budg_dtl")),
             QStringLiteral("-300000"));
}

// The 추경 line of −250,000 is left out while version 1 is open and counted once it is confirmed:
// 1,000,000 − 250,000 = 750,000.
void TestBudgetVersions::statementsCountAdoptedVersionsOnly()
{
    QVERIFY(doc(QStringLiteral("202601020001"), QStringLiteral("010101"), 0, 1000000));
    QString error;
    int number = -1;
    QVERIFY(BudgetVersions::open(mod->dm, scopeOf(*mod), kYear, QString(),
                                 QStringLiteral("20260601"), &number, &error));
    QVERIFY(doc(QStringLiteral("202606100001"), QStringLiteral("010101"), 1, -250000));
    // Still being drawn up: not in the year's figures.
    QCOMPARE(revenueTotal(), QStringLiteral("1000000"));
    QVERIFY(BudgetVersions::confirm(mod->dm, scopeOf(*mod), kYear, 1, QStringLiteral("20260625"),
                                    &error));
    QCOMPARE(revenueTotal(), QStringLiteral("750000"));
}

void TestBudgetVersions::remainingFundsUseTheBudgetInForce()
{
    // The first three columns of itemFunds for one item, as text, with a null third column shown
    // as "-"; no row gives an empty list.
    const auto funds = [&](const QString& chld) {
        QSqlQuery q = mod->dm.runQuery(
            ResolutionSql::itemFunds(scopeOf(*mod), mod->dm.dialect(), chld));
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(),
                                      q.value(2).isNull() ? QStringLiteral("-")
                                                          : q.value(2).toString()}
                        : QStringList();
    };
    // A class-10 resolution of 700 and a class-20 one of 300, both on item 020101.
    QVERIFY(header(*db, QStringLiteral("10"), QStringLiteral("202603050001"),
                   QStringLiteral("020101"), QStringLiteral("020101")));
    QVERIFY(line(*db, QStringLiteral("10"), QStringLiteral("202603050001"), QStringLiteral("01"),
                 QStringLiteral("보조금"), 700));
    QVERIFY(header(*db, QStringLiteral("20"), QStringLiteral("202603060001"),
                   QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), QStringLiteral("202603060001"), QStringLiteral("01"),
                 QStringLiteral("급여"), 300));
    // Normalises numeric text through toLongLong, so values compare as whole numbers whatever text
    // form the backend gives.
    const auto number = [](const QString& t) { return QString::number(t.toLongLong()); };
    QStringList before = funds(QStringLiteral("020101"));
    // With no budget for the item the third column is null; the first holds the 700.
    QCOMPARE(before.value(2), QStringLiteral("-"));
    QCOMPARE(number(before.value(0)), QStringLiteral("700"));
    // An adopted expenditure budget and a transfer out of the item.
    QVERIFY(doc(QStringLiteral("202601020001"), QStringLiteral("020101"), 0, 5000));
    QVERIFY(db->exec(QStringLiteral("insert into t_budg_trans(gb_comp_no, busi_cd, acc_no, "
                                    "in_date, from_chld_cd, to_chld_cd, trans_mon, reason) "
                                    "values(?, ?, '202607010001', '20260701', '020101', '020102', "
                                    "1200, '전용')"),
                     {kOrg, kBusi}));
    const QStringList after = funds(QStringLiteral("020101"));
    // Third column: the adopted 5,000 less the 1,200 moved out gives 3,800. The 300 spent shows in
    // the second column and is not deducted there, and the receiving item 020102 has the 1,200.
    QCOMPARE(number(after.value(2)), QStringLiteral("3800"));
    QCOMPARE(number(after.value(1)), QStringLiteral("300"));
    QCOMPARE(number(funds(QStringLiteral("020102")).value(2)), QStringLiteral("1200"));
}

void TestBudgetVersions::budgetListChoosesTheClass()
{
    QVERIFY(doc(QStringLiteral("202601020001"), QStringLiteral("010101"), 0, 1000));
    QVERIFY(doc(QStringLiteral("202601020002"), QStringLiteral("020101"), 0, 2000));
    // An open version-0 row makes both documents show as 본예산 (편성중) in ver_nm.
    QVERIFY(db->exec(QStringLiteral("insert into t_budg_ver(gb_comp_no, busi_cd, budg_year, "
                                    "ver_no, ver_nm, open_date, decide_date, state_cd) "
                                    "values(?, ?, '2026', 0, '본예산', '20251201', '', 'O')"),
                     {kOrg, kBusi}));
    TForm11 list(&mod->dm);
    QVERIFY(ui::open(&list));
    auto* grid = w<DataGrid>(&list, "DBGrid1");
    // The list starts on revenue, so only the 010101 document shows.
    QCOMPARE(ui::column(grid, QStringLiteral("budg_nm04")), QStringList{QStringLiteral("후원금수입")});
    QCOMPARE(ui::column(grid, QStringLiteral("ver_nm")),
             QStringList{QStringLiteral("본예산 (편성중)")});
    // The radio button switches the list to expenditure.
    QTest::mouseClick(w<QRadioButton>(&list, "rb_cd20"), Qt::LeftButton);
    QCOMPARE(ui::column(grid, QStringLiteral("budg_nm04")), QStringList{QStringLiteral("급여")});
    QString clss;
    // The hook records the class the list opens the entry screen with, and reports a cancel.
    entryHooks().form01 = [&](const QString& c, const QString&, TFDM*) {
        clss = c;
        return QStringLiteral("CNL");
    };
    ui::doubleClickRow(grid, 0);
    QCOMPARE(clss, QStringLiteral("20"));
}

void TestBudgetVersions::olderDatabaseOpensWithItsFiguresUnchanged()
{
    // A database as the previous version made it: no version column, no new tables.
    mod.reset();
    for (const char* ddl : {"drop table t_budg_ver", "drop table t_budg_trans",
                            "alter table t_budg_mst drop column ver_no"}) {
        QSqlQuery q(db->db());
        QVERIFY2(q.exec(QString::fromLatin1(ddl)), qPrintable(q.lastError().text()));
    }
    // The document is written without ver_no, since that column no longer exists.
    QVERIFY(budgetDoc(*db, QStringLiteral("202601020001"), QStringLiteral("010101")));
    QVERIFY(budgetLine(*db, QStringLiteral("202601020001"), QStringLiteral("01"),
                       QStringLiteral("후원금"), 1234567, 1));

    // Reports do not alter it: they say what to do.
    {
        LoginContext login;
        TFDM reader(login);
        // A read-only open refuses the outdated schema with outdatedMessage instead of upgrading
        // it.
        QVERIFY(!reader.openReadOnly(db->connectionText()));
        QCOMPARE(reader.lastError(), TFDM::outdatedMessage());
    }
    mod = std::make_unique<TestModule>(*db, kOrg, kBusi);
    mod->login.gAcc_year = kYear;
    bool changed = false;
    // The first upgrade reports a change and a second one none; the old document ends up in
    // version 0, and its figure counts in the revenue total.
    QVERIFY2(mod->dm.upgradeSchema(&changed), qPrintable(mod->dm.lastError()));
    QVERIFY(changed);
    QVERIFY(mod->dm.upgradeSchema(&changed));
    QVERIFY(!changed);
    QCOMPARE(db->scalar(QStringLiteral("select ver_no from t_budg_mst")), QStringLiteral("0"));
    QCOMPARE(revenueTotal(), QStringLiteral("1234567"));
    QStringList statements;
    QString error;
    // No upgrade statements remain for the upgraded database.
    QVERIFY(Schema::upgradeStatements(db->db(), db->backend(), &statements, &error));
    QCOMPARE(statements, QStringList());
}

QTEST_MAIN(TestBudgetVersions)
#include "tst_budgetversions.moc"
