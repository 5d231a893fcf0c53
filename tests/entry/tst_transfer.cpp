// Budget transfers (전용): the rules as one table of cases through the writer, on a small
// chart whose amounts add up by hand; changes and deletes that would take back what an item
// has spent; two administrators moving money out of one item at once; the roles; and the
// screen driven as an administrator uses it.
//
// Chart (expenditure unless said): 관 S1 사무비 › 항 S11 인건비 › 목 S111 급여, S112 제수당;
// 항 S12 운영비 › 목 S121 수용비, S122 공공요금 (no budget); 관 S2 사업비 › 항 S21 프로그램
// › 목 S211 재료비. Revenue R111. Business 20's X111.
// Budgets 2026: S111 1,000,000; S112 200,000; S121 300,000; S211 500,000.
// Spent on S111: 700,000 on 03-10 and 150,000 on 05-01. January is closed.
#include "../codes/MasterDataFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include "common/DataGrid.h"
#include "common/StrictDateEdit.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "entry/TransferScreen.h"
#include "entry/TransferWriter.h"
#include "entry/sql/TransferSql.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <memory>
#include <thread>

using TransferRules::Transfer;

namespace {

// The organisation and business that every fixture row and every module here use; X111 alone is
// filed under business "20", which is what makes it another business's item in the rules table.
const QString kOrg = QStringLiteral("000001");
const QString kBusi = QStringLiteral("10");

// The calls are chained with &&, so the first failed insert stops the rest and fill returns false.
// Judging by the chart in the header, the third argument is "20" for expenditure and "10" for
// revenue, and the fourth is 2 for 관, 3 for 항 and 4 for 목.
bool fill(const TestDb& db)
{
    using namespace fixture;
    bool ok = budgCode(db, kOrg, kBusi, u"20", u"2", u"S1", u"", u"31", u"사무비") &&
              budgCode(db, kOrg, kBusi, u"20", u"3", u"S11", u"S1", u"311", u"인건비") &&
              budgCode(db, kOrg, kBusi, u"20", u"4", u"S111", u"S11", u"3111", u"급여") &&
              budgCode(db, kOrg, kBusi, u"20", u"4", u"S112", u"S11", u"3112", u"제수당") &&
              budgCode(db, kOrg, kBusi, u"20", u"3", u"S12", u"S1", u"312", u"운영비") &&
              budgCode(db, kOrg, kBusi, u"20", u"4", u"S121", u"S12", u"3121", u"수용비") &&
              budgCode(db, kOrg, kBusi, u"20", u"4", u"S122", u"S12", u"3122", u"공공요금") &&
              budgCode(db, kOrg, kBusi, u"20", u"2", u"S2", u"", u"32", u"사업비") &&
              budgCode(db, kOrg, kBusi, u"20", u"3", u"S21", u"S2", u"321", u"프로그램") &&
              budgCode(db, kOrg, kBusi, u"20", u"4", u"S211", u"S21", u"3211", u"재료비") &&
              budgCode(db, kOrg, kBusi, u"10", u"2", u"R1", u"", u"1", u"보조금") &&
              budgCode(db, kOrg, kBusi, u"10", u"3", u"R11", u"R1", u"11", u"국고보조금") &&
              budgCode(db, kOrg, kBusi, u"10", u"4", u"R111", u"R11", u"111", u"운영보조금") &&
              budgCode(db, kOrg, u"20", u"20", u"4", u"X111", u"S11", u"3111", u"다른사업 급여");
    // Each row holds a budget number, the item and the amount. The date is the number's first
    // eight digits, so every budget is dated 2026-01-02. R111 is given 2,000,000 so that the
    // revenue case is refused for being revenue and not for lacking money. S122 gets no row, which
    // produces the "-1원" case.
    const char* budgets[][3] = {{"202601020001", "S111", "1000000"},
                                {"202601020002", "S112", "200000"},
                                {"202601020003", "S121", "300000"},
                                {"202601020004", "S211", "500000"},
                                {"202601020005", "R111", "2000000"}};
    // Each budget becomes a master row and one detail line, seq '01', holding the amount in
    // pri_mon. Because of ok = ok && ..., nothing more is written after a failure.
    for (const auto& b : budgets) {
        const QString no = QString::fromLatin1(b[0]);
        ok = ok &&
             db.exec("insert into t_budg_mst(gb_comp_no, busi_cd, chld_cd, acc_no, in_date, "
                     "emp_no, reg_date) values(?, ?, ?, ?, ?, '', '')",
                     {kOrg, kBusi, QString::fromLatin1(b[1]), no, no.left(8)}) &&
             db.exec("insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, summary, "
                     "pri_mon, in_mon) values(?, ?, ?, '01', '예산', ?, 0)",
                     {kOrg, kBusi, no, QString::fromLatin1(b[2]).toLongLong()});
    }
    // Only January is closed, so a transfer dated 2026-01-20 is refused as closed and March dates
    // are not.
    ok = ok && db.exec("insert into t_month_close(gb_comp_no, busi_cd, close_ym, close_yn) "
                       "values(?, ?, '202601', 'Y')",
                       {kOrg, kBusi});
    return ok;
}

// Writes one expenditure voucher (clss_cd '20') of a single detail line on the item. It is dated
// by the number's first eight digits, so "202603100001" is spending on 2026-03-10.
bool spend(const TestDb& db, const QString& accNo, const QString& item, qint64 amount)
{
    return db.exec("insert into t_acc_mst(gb_comp_no, busi_cd, clss_cd, acc_no, chld_cd, "
                   "acc_cd, in_date, emp_no) values(?, ?, '20', ?, ?, 'A', ?, '')",
                   {kOrg, kBusi, accNo, item, accNo.left(8)}) &&
           db.exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, summary, "
                   "in_mon) values(?, ?, '20', ?, '01', '지출', ?)",
                   {kOrg, kBusi, accNo, amount});
}

// The reason is always the same fixed text. An approver is filled in only when an approval day is
// given, so an empty approval leaves both empty. That is the "without the head's approval" case.
Transfer transfer(const QString& date, const QString& from, const QString& to, qint64 amount,
                  const QString& approvalDate = QString(), const QString& boardDate = QString())
{
    Transfer t;
    t.date = date;
    t.from = from;
    t.to = to;
    t.amount = amount;
    t.reason = QStringLiteral("급여 잔액을 옮김");
    if (!approvalDate.isEmpty())
        t.approver = QStringLiteral("김원장");
    t.approvalDate = approvalDate;
    t.boardDate = boardDate;
    return t;
}

} // namespace

// initTestCase fills one database for the whole run and init empties the transfers and the audit
// trail before each test. Vouchers added with spend outlive a test, so any test that adds them
// must delete them itself.
class TestTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rules_data();
    void rules();
    void numbersAndTrail();
    void changeOrDeleteCannotTakeBackWhatWasSpent();
    void twoAdministratorsAtOnce();
    void onlyAdministratorsWrite_data();
    void onlyAdministratorsWrite();
    void screenEntersChangesAndDeletes();
    void screenRefusesBeforeAsking();

private:
    // Counts every transfer row. Tests that expect one row rely on init having emptied the table.
    int stored() const { return m_db->count(QStringLiteral("t_budg_trans")); }
    // The one stored transfer's amount, as exact on every backend.
    qint64 storedAmount() const
    {
        // Reads whichever row comes first and returns -1 if the query fails or the table is empty.
        // No compared amount is negative, so an empty table fails the comparison.
        QSqlQuery q(m_db->db());
        if (!q.exec(QStringLiteral("select trans_mon from t_budg_trans")) || !q.next())
            return -1;
        return Money::fromValue(q.value(0));
    }
    int trail() const
    {
        // Only audit rows for t_budg_trans are counted, so rows about other tables do not disturb
        // the totals.
        return m_db->count(QStringLiteral("t_audit_trail"), QStringLiteral("table_nm = ?"),
                           {QStringLiteral("t_budg_trans")});
    }
    std::unique_ptr<TFBudg_trans01> openScreen();

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
};

// With no database available the whole case is skipped. Otherwise the chart, budgets and closed
// January are written once, and S111's two spendings are added. admin01 is the login that
// numbersAndTrail later expects in emp_no.
void TestTransfer::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fill(*m_db));
    QVERIFY(spend(*m_db, QStringLiteral("202603100001"), QStringLiteral("S111"), 700000));
    QVERIFY(spend(*m_db, QStringLiteral("202605010001"), QStringLiteral("S111"), 150000));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    m_mod->login.gEmp_id = QStringLiteral("admin01");
    m_mod->login.gEmp_nm = QStringLiteral("관리자");
}

// The role goes back to "10" before every test because onlyAdministratorsWrite lowers it. A fresh
// ScriptedUi means the questions, answers and infos each test checks start empty.
void TestTransfer::init()
{
    m_ui = std::make_unique<ScriptedUi>();
    m_mod->login.gAdmin_cd = QStringLiteral("10");
    QVERIFY(m_db->exec(QStringLiteral("delete from t_budg_trans")));
    QVERIFY(m_db->exec(QStringLiteral("delete from t_audit_trail")));
}

// Fails the test if the scripted UI met a dialog it had no script for, listing them one per line.
void TestTransfer::cleanup()
{
    QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'\n')));
    m_ui.reset();
}

// The module is built on a reference to the database, so it is released first.
void TestTransfer::cleanupTestCase()
{
    m_mod.reset();
    m_db.reset();
}

// One row per rule. The refusal column only needs to be part of the message, so each row pins the
// words and the worked numbers that matter.
void TestTransfer::rules_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<qint64>("amount");
    // Given to transfer(), which sets the approver 김원장 only when this day is not empty.
    QTest::addColumn<QString>("approval"); // the head's approval day (김원장), or none
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("refusal"); // a part of the message; empty: stored

    // Refusals are Korean and so are read as UTF-8; every other column is ASCII.
    const auto row = [](const char* name, const char* date, const char* from, const char* to,
                        qint64 amount, const char* approval, const char* board,
                        const char* refusal) {
        QTest::newRow(name) << QString::fromLatin1(date) << QString::fromLatin1(from)
                            << QString::fromLatin1(to) << amount << QString::fromLatin1(approval)
                            << QString::fromLatin1(board) << QString::fromUtf8(refusal);
    };
    // By 03-15 S111 spent 700,000 of its 1,000,000: 300,000 may go, not a won more.
    row("within a 항, approved, down to what was spent", "20260315", "S111", "S112", 300000,
        "20260314", "", "");
    // 300,001 is one won past 1,000,000 − 700,000, so S111 would end at 699,999 against 700,000
    // spent.
    row("within a 항, one won past what was spent", "20260315", "S111", "S112", 300001,
        "20260314", "", "그날까지 지출한 700,000원보다 적어집니다. 줄일 수 있는 금액은 300,000원까지");
    row("within a 항 without the head's approval", "20260315", "S111", "S112", 1000, "", "",
        "같은 항 안의 전용은 기관장의 승인이 있어야 합니다");
    row("within a 항, approved after the day", "20260315", "S111", "S112", 1000, "20260316", "",
        "승인일(2026-03-16)이 전용일자(2026-03-15)보다 늦습니다");
    // S111 and S121 sit in different 항 (S11, S12) of the same 관 S1, so the board's decision on
    // 03-01 is what allows it; no approval is given.
    row("between 항 of one 관 with the board's decision", "20260315", "S111", "S121", 300000, "",
        "20260301", "");
    row("between 항 without the board's decision", "20260315", "S111", "S121", 1000, "20260314",
        "", "이사회 의결일을 입력하세요");
    row("between 항, decided after the day", "20260315", "S111", "S121", 1000, "", "20260320",
        "이사회 의결일(2026-03-20)이 전용일자(2026-03-15)보다 늦습니다");
    // S211 belongs to 관 S2, so it is refused even with both approval and board dates present.
    row("between 관, whatever the authority", "20260315", "S111", "S211", 1000, "20260314",
        "20260301", "관 사이의 전용은 할 수 없습니다 (급여 → 재료비)");
    // Before 03-10 nothing was spent: the whole budget may go, but not below zero.
    row("before the spending, the whole budget", "20260305", "S111", "S112", 1000000, "20260305",
        "", "");
    // At 03-05 S111 has 1,000,000 and no spending, so 1,000,001 leaves −1.
    row("below zero", "20260305", "S111", "S112", 1000001, "20260305", "",
        "예산이 -1원이 되어 0원보다 적어집니다");
    // S122 has no budget, so moving a single won leaves −1 as of 03-15.
    row("out of an item without a budget", "20260315", "S122", "S121", 1, "20260314", "",
        "공공요금의 2026-03-15 현재 예산이 -1원");
    // R111 has 2,000,000, so only its being revenue can cause this refusal.
    row("a revenue item", "20260315", "R111", "S112", 1000, "20260314", "",
        "세출 목 사이에서만");
    row("another business's item", "20260315", "X111", "S112", 1000, "20260314", "",
        "이 사업의 목이 아닙니다");
    row("onto the same item", "20260315", "S111", "S111", 1000, "20260314", "",
        "같은 목으로는 전용할 수 없습니다");
    // A zero amount is refused although every other field is valid.
    row("no amount", "20260315", "S111", "S112", 0, "20260314", "", "0원보다 크게");
    // 2026-02-31 is not a calendar date, so the day itself is refused.
    row("no day", "20260231", "S111", "S112", 1000, "20260201", "", "전용일자를 바르게");
    // 2026-01-20 falls in the month closed by fill.
    row("in a closed month", "20260120", "S111", "S112", 1000, "20260110", "",
        "마감된 월의 자료입니다 (2026-01)");
}

// Each case runs through the writer alone, with no screen.
void TestTransfer::rules()
{
    QFETCH(QString, date);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(qint64, amount);
    QFETCH(QString, approval);
    QFETCH(QString, board);
    QFETCH(QString, refusal);

    const TransferWriter::Result r =
        TransferWriter(m_mod->dm).save(transfer(date, from, to, amount, approval, board));
    // Accepted: init emptied the table, so the number is the day plus 0001; the stored amount is
    // exact and one audit row is written. Refused: neither a transfer nor an audit row may be left
    // behind.
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.number, date + QStringLiteral("0001"));
        QCOMPARE(stored(), 1);
        QCOMPARE(storedAmount(), amount);
        QCOMPARE(trail(), 1);
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        QCOMPARE(stored(), 0);
        QCOMPARE(trail(), 0);
    }
}

// The same transfer saved twice with no number of its own is numbered by day in order.
void TestTransfer::numbersAndTrail()
{
    TransferWriter writer(m_mod->dm);
    const Transfer t = transfer(QStringLiteral("20260315"), QStringLiteral("S111"),
                                QStringLiteral("S112"), 100000, QStringLiteral("20260314"));
    const auto a = writer.save(t);
    const auto b = writer.save(t);
    QVERIFY2(a.ok && b.ok, qPrintable(a.error + b.error));
    QCOMPARE(a.number, QStringLiteral("202603150001"));
    QCOMPARE(b.number, QStringLiteral("202603150002"));
    // The shown number taken meanwhile: the next one, and the caller is told.
    const auto c = writer.save(t, QString(), QStringLiteral("202603150001"));
    QVERIFY(c.ok);
    QCOMPARE(c.number, QStringLiteral("202603150003"));
    QVERIFY(c.moved);
    // The trail names the transfer, who entered it and the approval.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from t_audit_trail where table_nm = "
                                         "'t_budg_trans' and action_cd = 'I' and doc_no = ?"),
                          {a.number}),
             QStringLiteral("1"));
    // The insert's new_values for b must carry both the approver and the item receiving the money.
    const QString values = m_db->scalar(
        QStringLiteral("select new_values from t_audit_trail where doc_no = ?"), {b.number});
    QVERIFY2(values.contains(QStringLiteral("김원장")) && values.contains(QStringLiteral("S112")),
             qPrintable(values));
    QCOMPARE(m_db->scalar(QStringLiteral("select emp_no from t_budg_trans where acc_no = ?"),
                          {a.number}),
             QStringLiteral("admin01"));
    // Removing c writes exactly one 'D' row under c's number.
    QVERIFY(writer.remove(c.number).ok);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from t_audit_trail where action_cd = "
                                         "'D' and doc_no = ?"),
                          {c.number}),
             QStringLiteral("1"));
}

void TestTransfer::changeOrDeleteCannotTakeBackWhatWasSpent()
{
    // S112 receives 300,000 on 03-15 and, with its own 200,000, had spent 450,000 by then.
    TransferWriter writer(m_mod->dm);
    // S112 will hold 200,000 + 300,000 = 500,000 as of 03-15.
    Transfer t = transfer(QStringLiteral("20260315"), QStringLiteral("S111"), QStringLiteral("S112"),
                          300000, QStringLiteral("20260314"));
    const auto saved = writer.save(t);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // With 450,000 spent by 03-12, deleting the transfer would drop S112 back to 200,000, below
    // what it spent.
    QVERIFY(spend(*m_db, QStringLiteral("202603120001"), QStringLiteral("S112"), 450000));

    // The refusal names the item, its budget without the transfer and the spending, and leaves the
    // row in place.
    const auto removed = writer.remove(saved.number);
    QVERIFY(!removed.ok);
    QVERIFY2(removed.error.contains(QStringLiteral("제수당의 2026-03-15 현재 예산이 200,000원")) &&
                 removed.error.contains(QStringLiteral("450,000원")) &&
                 removed.error.contains(QStringLiteral("지출을 먼저 줄이세요")),
             qPrintable(removed.error));
    QCOMPARE(stored(), 1);

    // Lowering the amount to 200,000 gives S112 400,000, still under 450,000, so the change is
    // refused and the stored 300,000 stays.
    t.amount = 200000;
    const auto less = writer.save(t, saved.number);
    QVERIFY(!less.ok);
    QVERIFY2(less.error.contains(QStringLiteral("400,000원")), qPrintable(less.error));
    QCOMPARE(storedAmount(), 300000);

    // 250,000 gives S112 exactly 450,000, equal to its spending, which is allowed. The number does
    // not change.
    t.amount = 250000;
    const auto enough = writer.save(t, saved.number);
    QVERIFY2(enough.ok, qPrintable(enough.error));
    QCOMPARE(enough.number, saved.number);

    // S112 spends past its budget; a change that lowers nothing still goes through.
    QVERIFY(spend(*m_db, QStringLiteral("202603130001"), QStringLiteral("S112"), 50000));
    t.reason = QStringLiteral("사유만 고침");
    const auto reason = writer.save(t, saved.number);
    QVERIFY2(reason.ok, qPrintable(reason.error));
    QCOMPARE(m_db->scalar(QStringLiteral("select reason from t_budg_trans")), t.reason);

    // A transfer deleted elsewhere meanwhile is not written back.
    QVERIFY(m_db->exec(QStringLiteral("delete from t_budg_trans")));
    const auto gone = writer.save(t, saved.number);
    QVERIFY(!gone.ok);
    QVERIFY(gone.error.contains(QStringLiteral("다른 곳에서 삭제")));
    QCOMPARE(stored(), 0);

    // The two S112 vouchers are removed, details before masters, so that later tests see only
    // S111's fixture spending.
    QVERIFY(m_db->exec(QStringLiteral("delete from t_acc_dtl where acc_no in "
                                      "('202603120001', '202603130001')")));
    QVERIFY(m_db->exec(QStringLiteral("delete from t_acc_mst where acc_no in "
                                      "('202603120001', '202603130001')")));
}

void TestTransfer::twoAdministratorsAtOnce()
{
    // The other workstation is in the middle of moving 300,000 out of S111 on 03-14 (all
    // that may go by 03-15) when this one moves one won more on 03-15. It must wait for the
    // other and then see that nothing is left; deciding on what it read before would
    // overdraw S111. (Other days, so that no clash of numbers makes it wait instead.)
    TestModule other(*m_db, kOrg, kBusi);
    TFDM::setInstance(&m_mod->dm);
    const LoginScope scope = LoginScope::of(other.login);
    auto work = std::make_unique<UnitOfWork>(other.dm);
    QVERIFY(work->isOpen());
    bool ok = false;
    // Takes S111's item lock inside the open unit of work. The test relies on it being held until
    // the commit below.
    work->query(TransferSql::lockItem(scope, other.dm.dialect(), QStringLiteral("S111")), &ok);
    QVERIFY(ok);
    TransferSql::Values v;
    v.date = QStringLiteral("20260314");
    v.fromCd = QStringLiteral("S111");
    v.toCd = QStringLiteral("S112");
    v.amount = 300000;
    v.reason = QStringLiteral("그쪽 전용");
    // The uncommitted 300,000 out of S111 on 03-14 leaves S111 with 700,000 by 03-15, which is
    // exactly its 700,000 spent.
    QVERIFY(work->exec(TransferSql::insert(scope, QStringLiteral("202603140001"), v)));

    TransferWriter::Result mine;
    QElapsedTimer clock;
    clock.start();
    // The connection text is read here, on the main thread, before the racer starts.
    const QString connection = m_db->connectionText();
    // The racer moves 1 won from S111 to S121, between 항, so it carries the board date and no
    // approval. Its result is written into mine, which is read only after join.
    std::thread racer([&] {
        // A workstation of its own: its connections belong to this thread.
        LoginContext login = m_mod->login;
        TFDM dm(login);
        dm.setConnectionText(connection);
        mine = TransferWriter(dm).save(transfer(QStringLiteral("20260315"), QStringLiteral("S111"),
                                                QStringLiteral("S121"), 1, QString(),
                                                QStringLiteral("20260301")));
        dm.closeConnections();
    });
    // 700 ms gives the racer time to reach the lock before the other side commits.
    QThread::msleep(700);
    QVERIFY(work->commit());
    work.reset();
    racer.join();
    QVERIFY2(!mine.ok, "the second transfer overdrew S111");
    QVERIFY2(mine.error.contains(QStringLiteral("줄일 수 있는 금액은 0원까지")),
             qPrintable(mine.error));
    // It waited for the other's decision.
    QVERIFY(clock.elapsed() >= 600);
    // Only the other workstation's transfer is stored.
    QCOMPARE(stored(), 1);
    other.dm.closeConnections();
}

// "10" is the role init gives back; these two rows try each other role.
void TestTransfer::onlyAdministratorsWrite_data()
{
    QTest::addColumn<QString>("role");
    QTest::addRow("operator") << "20";
    QTest::addRow("view only") << "30";
}

void TestTransfer::onlyAdministratorsWrite()
{
    QFETCH(QString, role);
    // A transfer is written straight into the table, so the screen has a row to list and remove
    // has a target.
    QVERIFY(m_db->exec(
        QStringLiteral("insert into t_budg_trans(gb_comp_no, busi_cd, acc_no, in_date, "
                       "from_chld_cd, to_chld_cd, trans_mon, reason) values(?, ?, "
                       "'202603150001', '20260315', 'S111', 'S112', 1000, '기존 전용')"),
        {kOrg, kBusi}));
    m_mod->login.gAdmin_cd = role;
    TransferWriter writer(m_mod->dm);
    const auto saved = writer.save(transfer(QStringLiteral("20260315"), QStringLiteral("S111"),
                                            QStringLiteral("S112"), 1000,
                                            QStringLiteral("20260314")));
    QVERIFY(!saved.ok);
    // The writer must refuse with exactly the administrators-only message, not a message about a
    // rule.
    QCOMPARE(saved.error, TransferRules::adminOnlyMessage());
    QVERIFY(!writer.remove(QStringLiteral("202603150001")).ok);
    QCOMPARE(stored(), 1);

    // The screen lists the year's transfers and offers nothing that writes.
    auto s = openScreen();
    QCOMPARE(s->grid()->rowCount(), 1);
    QVERIFY(!s->findChild<QPushButton*>("BitBtnSave")->isEnabled());
    QVERIFY(!s->findChild<QPushButton*>("BitBtnDelete")->isEnabled());
    QVERIFY(s->findChild<QLabel*>("lblViewOnly")->isVisible());
    // The click handlers are called directly, past the disabled buttons. No question is asked and
    // nothing is deleted.
    s->BitBtnSaveClick();
    s->BitBtnDeleteClick();
    QCOMPARE(m_ui->questions, QStringList());
    QCOMPARE(stored(), 1);
}

// The window is shown and activated before use; mouse clicks and typing need a window to work on.
// If activation times out, a warning is logged and the test carries on.
std::unique_ptr<TFBudg_trans01> TestTransfer::openScreen()
{
    auto s = std::make_unique<TFBudg_trans01>(&m_mod->dm);
    s->show();
    s->activateWindow();
    if (!QTest::qWaitForWindowActive(s.get()))
        qWarning("screen not active");
    return s;
}

void TestTransfer::screenEntersChangesAndDeletes()
{
    auto s = openScreen();
    QCOMPARE(s->edtYear->value(), 2026);
    QCOMPARE(s->grid()->rowCount(), 0);
    // Every expenditure item of the business, none of revenue or of another business.
    QCOMPARE(s->cbFromCd->count(), 5);
    QCOMPARE(s->cbFromCd->findData(QStringLiteral("R111")), -1);
    QCOMPARE(s->cbFromCd->findData(QStringLiteral("X111")), -1);

    s->dtInDate->setDate(QDate(2026, 3, 15));
    s->cbFromCd->setCurrentIndex(s->cbFromCd->findData(QStringLiteral("S111")));
    s->cbToCd->setCurrentIndex(s->cbToCd->findData(QStringLiteral("S121")));
    // Choosing the two items updates lblReach at once: S121 is in another 항 and needs the board,
    // while S112 is in the same 항 and needs the head.
    QVERIFY2(s->lblReach->text().contains(QStringLiteral("이사회 의결일이 필요합니다")),
             qPrintable(s->lblReach->text()));
    s->cbToCd->setCurrentIndex(s->cbToCd->findData(QStringLiteral("S112")));
    QVERIFY2(s->lblReach->text().contains(QStringLiteral("기관장의 승인")),
             qPrintable(s->lblReach->text()));
    ui::type(s->edtTransMon, QStringLiteral("250000"));
    ui::type(s->edtReason, QStringLiteral("수당 인상분"));
    ui::type(s->edtApprEmpNm, QStringLiteral("김원장"));
    ui::type(s->edtApprDate, QStringLiteral("2026-03-14"));
    // The queued true answers the save confirmation. Exactly one question and no info message mean
    // the save went through silently.
    m_ui->answers << true;
    QTest::mouseClick(s->findChild<QPushButton*>("BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->questions, QStringList{QStringLiteral("저장하시겠습니까?")});
    QCOMPARE(m_ui->infos, QStringList());
    QCOMPARE(stored(), 1);
    QCOMPARE(ui::column(s->grid(), QStringLiteral("acc_no")),
             QStringList{QStringLiteral("202603150001")});
    QCOMPARE(ui::column(s->grid(), QStringLiteral("appr_date")),
             QStringList{QStringLiteral("20260314")});
    // After a save the screen leaves edit mode and clears its input.
    QVERIFY(!s->isEditMode());
    QCOMPARE(s->edtReason->text(), QString());

    // Loaded by a double click, 50,000 more than may go: refused, the input kept.
    ui::doubleClickRow(s->grid(), 0);
    QVERIFY(s->isEditMode());
    QCOMPARE(s->edtTransMon->text(), QStringLiteral("250,000"));
    QCOMPARE(s->edtApprDate->text(), QStringLiteral("2026-03-14"));
    QCOMPARE(s->cbToCd->currentData().toString(), QStringLiteral("S112"));
    ui::type(s->edtTransMon, QStringLiteral("350000"));
    m_ui->answers << true;
    QTest::mouseClick(s->findChild<QPushButton*>("BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->lastInfo().contains(QStringLiteral("이 수정으로 더 줄일 수 있는 금액은 50,000원까지")),
             qPrintable(m_ui->lastInfo()));
    // The refused input is kept, so the administrator only needs to lower it.
    QCOMPARE(s->edtTransMon->text(), QStringLiteral("350,000"));
    // 300,000 is exactly the limit. The count of infos stays at one, so no new message appeared,
    // and the row now holds 300,000.
    ui::type(s->edtTransMon, QStringLiteral("300000"));
    m_ui->answers << true;
    QTest::mouseClick(s->findChild<QPushButton*>("BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    QCOMPARE(storedAmount(), 300000);
    QCOMPARE(stored(), 1);

    // Delete asks with the transfer's number in the question; afterwards both the table and the
    // grid are empty.
    m_ui->answers << true;
    QTest::mouseClick(s->findChild<QPushButton*>("BitBtnDelete"), Qt::LeftButton);
    QCOMPARE(m_ui->questions.last(),
             QStringLiteral("\"전용번호 202603150001\" 자료를 삭제하시겠습니까?"));
    QCOMPARE(stored(), 0);
    QCOMPARE(s->grid()->rowCount(), 0);
}

// Rule and format refusals come as info messages before any confirmation question, so a refused
// save never asks.
void TestTransfer::screenRefusesBeforeAsking()
{
    auto s = openScreen();
    s->dtInDate->setDate(QDate(2026, 3, 15));
    s->cbFromCd->setCurrentIndex(s->cbFromCd->findData(QStringLiteral("S111")));
    s->cbToCd->setCurrentIndex(s->cbToCd->findData(QStringLiteral("S211")));
    QVERIFY(s->lblReach->text().contains(QStringLiteral("관 사이의 전용: 할 수 없습니다")));
    ui::type(s->edtTransMon, QStringLiteral("1000"));
    ui::type(s->edtReason, QStringLiteral("사업비로"));
    // Month 13 makes the board date unreadable, and that is reported before the rule between 관 is
    // checked.
    ui::type(s->edtBoardDate, QStringLiteral("2026-13-01"));
    QTest::mouseClick(s->findChild<QPushButton*>("BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->lastInfo().contains(QStringLiteral("이사회 의결일: \"2026-13-01\"은(는) 날짜가 "
                                                      "아닙니다")),
             qPrintable(m_ui->lastInfo()));
    // With a real date the next refusal is the rule between 관. In both attempts no question was
    // asked and nothing was stored.
    ui::type(s->edtBoardDate, QStringLiteral("2026-03-01"));
    QTest::mouseClick(s->findChild<QPushButton*>("BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 2);
    QVERIFY2(m_ui->lastInfo().contains(QStringLiteral("관 사이의 전용은 할 수 없습니다")),
             qPrintable(m_ui->lastInfo()));
    QCOMPARE(m_ui->questions, QStringList());
    QCOMPARE(stored(), 0);
}

// Creates the application that the screens need and runs every private slot in declaration order.
QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
