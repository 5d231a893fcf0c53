// Budget entry, its list and the calculation details of a budget line, driven by widget
// name against a real database.
#include "EntryFixture.h"

#include "common/CommonUtil.h"
#include "entry/BudgA01Calc.h"
#include "entry/Form01.h"
#include "entry/Form11.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace entry;

namespace {

// The same day as a QDate for the date box and as the eight-digit text that starts every document
// number the tests expect, e.g. kDayText followed by "0001".
const QDate kDay(2026, 3, 5);
const QString kDayText = QStringLiteral("20260305");

// Writes one calculation row for line seq of document accNo. unit_mon is 0 and qty 1, so only
// in_mon carries the amount that the dialog sums.
bool calcRow(const TestDb& db, const QString& accNo, const QString& seq, const QString& no,
             qint64 amount)
{
    return db.exec(QStringLiteral("insert into t_budg_calc(gb_comp_no, busi_cd, acc_no, seq_no, "
                                  "calc_no, calc_text, unit_mon, qty, in_mon, remarks, reg_date) "
                                  "values(?, ?, ?, ?, ?, '산식', 0, 1, ?, '', '2026-01-01')"),
                   {kOrg, kBusi, accNo, seq, no, amount});
}

} // namespace

// Each test runs on a fresh database and module made in init and dropped in cleanup, so no rows or
// hooks carry over between tests or data rows.
class TestBudget : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db;
    // Built on *db, so it is reset before db in cleanup.
    std::unique_ptr<TestModule> mod;
    // Tests queue yes/no replies in answers before each click that asks a question, and read the
    // messages shown from infos and the questions from questions.
    std::unique_ptr<ScriptedUi> script;
    std::unique_ptr<ScriptedPickers> pickers;

    // The module's data module, passed to every screen and dialog under test.
    TFDM* dm() { return &mod->dm; }
    // Opens the revenue budget screen (class "10"), on a new document when accNo is empty and on
    // the stored one otherwise. A failed open only warns, so the test's own checks report what
    // went wrong.
    std::unique_ptr<TForm01> open01(const QString& accNo = QString())
    {
        auto s = std::make_unique<TForm01>(QStringLiteral("10"), accNo, dm());
        if (!ui::open(s.get()))
            qWarning("screen not active");
        return s;
    }
    // A document of 후원금수입 with the given (budget, settled) lines.
    QString document(const QList<std::pair<qint64, qint64>>& lines,
                     const QString& no = kDayText + QStringLiteral("0001"))
    {
        // Every document is filed under the revenue item 010101, matching the picker answer set in
        // init; the insert results are not checked here.
        budgetDoc(*db, no, QStringLiteral("010101"));
        int seq = 0;
        for (const auto& [budget, settled] : lines) {
            ++seq;
            budgetLine(*db, no, QString::number(seq).rightJustified(2, u'0'),
                       QStringLiteral("줄 %1").arg(seq), budget, settled);
        }
        return no;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void numbersOfTheirOwn_data();
    void numbersOfTheirOwn();
    void firstSaveWritesHeaderAndLine();
    void amountsChecked_data();
    void amountsChecked();
    void resultCodes_data();
    void resultCodes();
    void editAndKeys();
    void failedSaveLeavesNothingHalfWritten();
    void viewOnlyRoleCannotWrite();

    void calcRowsAndTheirSum();
    void calcClosingOffersTheSum_data();
    void calcClosingOffersTheSum();
    void calcGoesWithItsLine();

    void listPeriodTotalsAndFilter();
    void listRepositionsAfterEntry_data();
    void listRepositionsAfterEntry();
};

void TestBudget::initTestCase()
{
    // When TestDb reports a reason, every test in the class is skipped instead of failing.
    if (const QString why = TestDb::skipReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

void TestBudget::init()
{
    // Order matters: the organisation and chart go in before the module is built on the database.
    // The picker answer is switched to the revenue item because every screen here opens with class
    // "10".
    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    QVERIFY(db->addOrganisation(kOrg, QStringLiteral("행복복지관"), QStringLiteral("admin01"),
                                QStringLiteral("pw123456"), kBusi));
    QVERIFY(chart(*db));
    mod = std::make_unique<TestModule>(*db, kOrg, kBusi);
    script = std::make_unique<ScriptedUi>();
    pickers = std::make_unique<ScriptedPickers>();
    pickers->chld = QStringLiteral("010101|후원금수입|111|");
}

void TestBudget::cleanup()
{
    // On failure the messages the screens showed are printed to help read it; any unexpected UI
    // call fails the test even when its own checks passed.
    if (script && QTest::currentTestFailed())
        qWarning("shown: %s", qPrintable(script->infos.join(QStringLiteral(" | "))));
    if (script)
        QVERIFY2(script->unexpected.isEmpty(), qPrintable(script->unexpected.join(u'\n')));
    // Entry hooks set by a test are cleared first, then the objects go in reverse order of
    // creation, so nothing outlives what it was built on.
    ResetEntryHooks();
    pickers.reset();
    script.reset();
    mod.reset();
    db.reset();
}

// Budget numbers are counted per day among budget documents only. Resolutions of the same day do
// not advance the serial, the serial after 0009 is 0010 with four-digit padding, and documents of
// another day are ignored.
void TestBudget::numbersOfTheirOwn_data()
{
    QTest::addColumn<QStringList>("resolutions");
    QTest::addColumn<QStringList>("budgets");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first even beside resolutions")
        << QStringList{"202603050001", "202603050002"} << QStringList() << "0001";
    QTest::newRow("after a number ending in 9")
        << QStringList() << QStringList{"202603050009"} << "0010";
    QTest::newRow("other dates do not count")
        << QStringList() << QStringList{"202603040003"} << "0001";
}

void TestBudget::numbersOfTheirOwn()
{
    QFETCH(QStringList, resolutions);
    QFETCH(QStringList, budgets);
    QFETCH(QString, expected);
    for (const QString& no : resolutions)
        QVERIFY(header(*db, QStringLiteral("10"), no, QStringLiteral("020101"),
                       QStringLiteral("020101")));
    for (const QString& no : budgets)
        QVERIFY(budgetDoc(*db, no, QStringLiteral("010101")));
    auto s = open01();
    // acc_no is read only after setDate has left the date box.
    setDate(s.get(), kDay);
    QCOMPARE(label(s.get(), "acc_no"), kDayText + expected);
}

void TestBudget::firstSaveWritesHeaderAndLine()
{
    auto s = open01();
    // The title, class label and panel colour mark the budget screen opened with class "10".
    QCOMPARE(s->windowTitle(), QStringLiteral("예산 입력"));
    QCOMPARE(label(s.get(), "clss_nm"), QStringLiteral("예산"));
    QVERIFY(w<QFrame>(s.get(), "Panel1")->styleSheet().contains(u"D0FDD7"));
    setDate(s.get(), kDay);
    enterLine(s.get(), QStringLiteral("후원금 예산"), QStringLiteral("1,000"));
    // A budget typed as bare digits is shown with thousands separators, as the next check expects.
    ui::type(ui::edit(s.get(), "pri_mon"), QStringLiteral("5000000"));
    QCOMPARE(ui::edit(s.get(), "pri_mon")->text(), QStringLiteral("5,000,000"));
    // The item picker was asked exactly once, for class "10".
    QCOMPARE(pickers->chldClasses, QStringList{QStringLiteral("10")});
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->infos, QStringList());
    // The first budget document of the day takes serial 0001.
    const QString no = kDayText + QStringLiteral("0001");
    QCOMPARE(db->scalar(
                 QStringLiteral("select chld_cd from t_budg_mst where acc_no = ? and in_date = ?"),
                 {no, kDayText}),
             QStringLiteral("010101"));
    QSqlQuery q(db->db());
    QVERIFY(q.exec(QStringLiteral("select seq_no, summary, pri_mon, in_mon from t_budg_dtl")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("01"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("후원금 예산"));
    QCOMPARE(q.value(2).toLongLong(), 5000000);
    QCOMPARE(q.value(3).toLongLong(), 1000);
    // A budget save writes no resolution header.
    QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 0);
    // The total is of the settled amounts.
    QCOMPARE(label(s.get(), "mon1"), QStringLiteral("1,000]"));
    QCOMPARE(ui::column(w<DataGrid>(s.get(), "DBGrid1"), QStringLiteral("budg_nm04")),
             QStringList{QStringLiteral("후원금수입")});
    s->close();
    // The number is still readable after close, for whatever opened the screen.
    QCOMPARE(s->documentNumber(), no);
}

// The settled amount is required and the budget is not: an empty or zero budget saves, while an
// empty settled amount or 0.5 is refused with one message.
void TestBudget::amountsChecked_data()
{
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<bool>("saved");
    QTest::newRow("budget 0, settled 1,000") << "0"
                                             << "1,000" << true;
    QTest::newRow("budget empty, settled 12.7") << ""
                                                << "12.7" << true;
    QTest::newRow("budget 1,000, settled empty") << "1,000"
                                                 << "" << false;
    QTest::newRow("settled 0.5") << "1,000"
                                 << "0.5" << false;
}

void TestBudget::amountsChecked()
{
    QFETCH(QString, budget);
    QFETCH(QString, settled);
    QFETCH(bool, saved);
    auto s = open01();
    enterLine(s.get(), QStringLiteral("금액 확인"), settled);
    ui::type(ui::edit(s.get(), "pri_mon"), budget);
    click(s.get(), "BitBtnSave");
    if (saved) {
        QCOMPARE(script->infos, QStringList());
        // Stored values are compared with NumStrToInt64 of the typed text, so "12.7" must be
        // stored as whatever that conversion yields.
        QCOMPARE(db->scalar(QStringLiteral("select in_mon from t_budg_dtl")).toLongLong(),
                 NumStrToInt64(settled));
        QCOMPARE(db->scalar(QStringLiteral("select pri_mon from t_budg_dtl")).toLongLong(),
                 NumStrToInt64(budget));
    } else {
        // On refusal focus goes back to the settled amount box and no header is left in the
        // database.
        QCOMPARE(script->infos, QStringList{QStringLiteral("금액을 입력하세요.")});
        QCOMPARE(QApplication::focusWidget(), ui::edit(s.get(), "in_mon"));
        QCOMPARE(db->count(QStringLiteral("t_budg_mst")), 0);
    }
}

// gAcc_no after close is CNL when nothing changed or when a line was deleted but the document
// remains. It is the document number after a save, and DEL when the last line went and the
// document with it.
void TestBudget::resultCodes_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << ""
                             << "CNL";
    QTest::newRow("deleted one of two") << "delete"
                                        << "CNL";
    QTest::newRow("saved") << "save"
                           << "no";
    QTest::newRow("deleted the only line") << "delete delete"
                                           << "DEL";
}

// Steps are separated by spaces. Each delete queues a yes for the confirmation before clicking,
// and each save adds a third line.
void TestBudget::resultCodes()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    const QString no = document({{100, 10}, {200, 20}});
    auto s = open01(no);
    // A stored document opens without the Add button and with its item shown.
    QVERIFY(!button(s.get(), "BitBtnAdd")->isVisible());
    QCOMPARE(ui::edit(s.get(), "edtAcc_nm")->text(), QStringLiteral("후원금수입"));
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        if (step == u"save") {
            enterLine(s.get(), QStringLiteral("셋째"), QStringLiteral("30"));
            click(s.get(), "BitBtnSave");
        } else {
            script->answers << true;
            click(s.get(), "BitBtnDelete");
        }
    }
    s->close();
    // "no" stands for the document's own number.
    QCOMPARE(s->gAcc_no, expected == u"no" ? no : expected);
    // Only DEL leaves no header behind.
    QCOMPARE(db->count(QStringLiteral("t_budg_mst")), expected == u"DEL" ? 0 : 1);
}

void TestBudget::editAndKeys()
{
    const QString no = document({{100, 10}});
    auto s = open01(no);
    // Double-clicking a row loads it into the boxes and switches the screen to edit mode.
    ui::doubleClickRow(w<DataGrid>(s.get(), "DBGrid1"), 0);
    QCOMPARE(s->statusText(1), QStringLiteral("수정모드"));
    QCOMPARE(ui::edit(s.get(), "pri_mon")->text(), QStringLiteral("100"));
    QCOMPARE(ui::edit(s.get(), "in_mon")->text(), QStringLiteral("10"));
    // Up: settled → budget → summary; the item box is locked on a stored document.
    ui::edit(s.get(), "in_mon")->setFocus();
    QTest::keyClick(ui::edit(s.get(), "in_mon"), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("pri_mon"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtSummary"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtSummary"));
    // Enter from the summary walks through budget, then settled, then the Save button.
    QCOMPARE(ui::enterChain(ui::edit(s.get(), "edtSummary"), 3),
             (QStringList{"pri_mon", "in_mon", "BitBtnSave"}));
    // A negative budget is accepted and saved as -2,500.
    ui::type(ui::edit(s.get(), "pri_mon"), QStringLiteral("-2,500"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(db->scalar(QStringLiteral("select pri_mon from t_budg_dtl")).toLongLong(), -2500);
    // The edited line is updated in place rather than added, and the screen goes back to add mode
    // after the save.
    QCOMPARE(db->count(QStringLiteral("t_budg_dtl")), 1);
    QCOMPARE(s->statusText(1), QStringLiteral("추가모드"));
}

void TestBudget::failedSaveLeavesNothingHalfWritten()
{
    // Inserts into t_budg_dtl are made to fail, so the line cannot be saved, and the header must
    // not be kept without it.
    QVERIFY(fixture::refuse(*db, u"t_budg_dtl", u"INSERT"));
    auto s = open01();
    enterLine(s.get(), QStringLiteral("실패"), QStringLiteral("10"));
    click(s.get(), "BitBtnSave");
    // The error shown starts with the network-error text.
    QVERIFY(script->lastInfo().startsWith(QStringLiteral("네트워크오류!!")));
    QCOMPARE(db->count(QStringLiteral("t_budg_mst")), 0);
}

void TestBudget::viewOnlyRoleCannotWrite()
{
    const QString no = document({{100, 10}});
    // Role "00" is set before any screen is built. Save, Delete and Add are then disabled alike on
    // the entry screen, the calculation dialog and the list.
    mod->login.gAdmin_cd = QStringLiteral("00");
    auto s = open01(no);
    QCOMPARE(s->statusText(0), QStringLiteral("조회전용"));
    QVERIFY(!button(s.get(), "BitBtnSave")->isEnabled());
    QVERIFY(!button(s.get(), "BitBtnDelete")->isEnabled());
    TFBudgA01Calc calc(no, QStringLiteral("01"), dm());
    QVERIFY(!button(&calc, "BitBtnSave")->isEnabled());
    QVERIFY(!button(&calc, "BitBtnDelete")->isEnabled());
    TForm11 list(dm());
    QVERIFY(!button(&list, "BitBtnAdd")->isEnabled());
}

void TestBudget::calcRowsAndTheirSum()
{
    const QString no = document({{0, 10}});
    TFBudgA01Calc d(no, QStringLiteral("01"), dm());
    QVERIFY(ui::open(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("산출내역 등록"));
    QCOMPARE(label(&d, "lblGov_cd"), QStringLiteral("111"));
    QCOMPARE(label(&d, "lblBudg_nm"), QStringLiteral("후원금수입"));
    QCOMPARE(label(&d, "lblSummary"), QStringLiteral("줄 1"));

    struct Row
    {
        const char* text;
        const char* unit;
        const char* qty;
        const char* proposed;
    };
    // Each row's proposed amount is unit times quantity, shown with separators: 30000 × 12 =
    // 360,000 and 10,000 × 2.5 = 25,000. A comma in the typed unit is accepted.
    const Row rows[] = {{"정기후원 월 30,000원 x 12개월", "30000", "12", "360,000"},
                        {"일시후원 2.5건", "10,000", "2.5", "25,000"}};
    for (const Row& r : rows) {
        ui::type(ui::edit(&d, "edtCalc_text"), QString::fromUtf8(r.text));
        ui::type(ui::edit(&d, "edtUnit"), QString::fromLatin1(r.unit));
        ui::type(ui::edit(&d, "edtQty"), QString::fromLatin1(r.qty));
        QCOMPARE(ui::edit(&d, "edtAmount")->text(), QString::fromLatin1(r.proposed));
        click(&d, "BitBtnSave");
    }
    QCOMPARE(script->infos, QStringList());
    // 360,000 + 25,000 = 385,000, and the rows are numbered with three digits from 001.
    QCOMPARE(d.rowsSum(), 385000);
    QCOMPARE(ui::column(w<DataGrid>(&d, "DBGrid1"), QStringLiteral("calc_no")),
             (QStringList{"001", "002"}));
    QVERIFY(label(&d, "lblSum").contains(u"385,000"));

    // The proposal may be overwritten; editing a row keeps its number.
    ui::doubleClickRow(w<DataGrid>(&d, "DBGrid1"), 1);
    QCOMPARE(ui::edit(&d, "edtQty")->text(), QStringLiteral("2.5"));
    ui::type(ui::edit(&d, "edtAmount"), QStringLiteral("20000"));
    click(&d, "BitBtnSave");
    QCOMPARE(d.rowsSum(), 380000);
    QCOMPARE(db->scalar(QStringLiteral("select in_mon from t_budg_calc where calc_no = '002'"))
                 .toLongLong(),
             20000);

    // 취소 leaves edit mode; 삭제 asks first.
    ui::doubleClickRow(w<DataGrid>(&d, "DBGrid1"), 0);
    click(&d, "BitBtnCancel");
    QVERIFY(ui::edit(&d, "edtCalc_text")->text().isEmpty());
    w<DataGrid>(&d, "DBGrid1")->setCurrentRow(1);
    // Two answers are queued for the two Delete clicks: no keeps both rows, and yes removes row
    // 002, so the sum drops back to 360,000.
    script->answers << false << true;
    click(&d, "BitBtnDelete");
    QCOMPARE(db->count(QStringLiteral("t_budg_calc")), 2);
    click(&d, "BitBtnDelete");
    // The question quotes the row's text and breaks the line with \r.
    QCOMPARE(script->questions.last(),
             QStringLiteral("\"일시후원 2.5건\"\r 자료를 삭제하시겠습니까?"));
    QCOMPARE(db->count(QStringLiteral("t_budg_calc")), 1);
    QCOMPARE(d.rowsSum(), 360000);
    // Closing with a sum that differs from the line's 예산액 (0): declined here.
    script->answers << false;
    click(&d, "BitBtnClose");
    // Declining leaves gSave_ok false and pri_mon at 0, so nothing was written back to the line.
    QVERIFY(!d.gSave_ok);
    QCOMPARE(db->scalar(QStringLiteral("select pri_mon from t_budg_dtl")).toLongLong(), 0);
}

// Closing offers the rows' sum as the line's budget only when there are rows and their sum
// differs. 300 + 400 = 700 against 1,000 asks, and yes writes 700; 700 against 700, or no rows at
// all, asks nothing.
void TestBudget::calcClosingOffersTheSum_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QList<qint64>>("rows");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<qint64>("budgetAfter");
    QTest::newRow("differs, yes") << qint64(1000) << QList<qint64>{300, 400} << true << true
                                  << qint64(700);
    QTest::newRow("differs, no") << qint64(1000) << QList<qint64>{300, 400} << true << false
                                 << qint64(1000);
    QTest::newRow("equal, not asked")
        << qint64(700) << QList<qint64>{300, 400} << false << false << qint64(700);
    QTest::newRow("no rows, not asked")
        << qint64(1000) << QList<qint64>{} << false << false << qint64(1000);
}

void TestBudget::calcClosingOffersTheSum()
{
    QFETCH(qint64, budget);
    QFETCH(QList<qint64>, rows);
    QFETCH(bool, asked);
    QFETCH(bool, answer);
    QFETCH(qint64, budgetAfter);
    const QString no = document({{budget, 5}});
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY(calcRow(*db, no, QStringLiteral("01"), QStringLiteral("00%1").arg(i + 1), rows[i]));
    // Through the entry screen: it refreshes its grid when the 예산액 changed.
    auto s = open01(no);
    if (asked)
        script->answers << answer;
    // The hook replaces the dialog's run: the real dialog is shown and sent Escape as a user
    // closing it, and its gSave_ok goes back to the entry screen as the result.
    entryHooks().budgCalc = [&](const QString& accNo, const QString& seq, TFDM* m) {
        TFBudgA01Calc d(accNo, seq, m);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.gSave_ok;
    };
    click(s.get(), "BitBtnCalc");
    // Exactly one question when the sums differ and none otherwise; both the stored pri_mon and
    // the grid's first row must show the result.
    QCOMPARE(script->questions.size(), asked ? 1 : 0);
    QCOMPARE(db->scalar(QStringLiteral("select pri_mon from t_budg_dtl")).toLongLong(),
             budgetAfter);
    QCOMPARE(w<DataGrid>(s.get(), "DBGrid1")->value(0, QStringLiteral("pri_mon")).toLongLong(),
             budgetAfter);
}

void TestBudget::calcGoesWithItsLine()
{
    // Two documents of the same day, serials 0001 and 0002, each with calculation rows, so the
    // deletes can be checked to touch only the first.
    const QString no = document({{100, 10}, {200, 20}});
    const QString other = document({{1, 1}}, kDayText + QStringLiteral("0002"));
    QVERIFY(calcRow(*db, no, QStringLiteral("01"), QStringLiteral("001"), 100));
    QVERIFY(calcRow(*db, no, QStringLiteral("02"), QStringLiteral("001"), 200));
    QVERIFY(calcRow(*db, other, QStringLiteral("01"), QStringLiteral("001"), 1));
    auto s = open01(no);
    // 산출내역등록 opens on the current line.
    QStringList opened;
    // The hook only records which document and line it was opened for, and reports nothing saved.
    entryHooks().budgCalc = [&](const QString& accNo, const QString& seq, TFDM*) {
        opened << accNo + u'/' + seq;
        return false;
    };
    w<DataGrid>(s.get(), "DBGrid1")->setCurrentRow(1);
    click(s.get(), "BitBtnCalc");
    QCOMPARE(opened, QStringList{no + QStringLiteral("/02")});

    script->answers << true << true;
    click(s.get(), "BitBtnDelete"); // line 02 and its details
    QCOMPARE(db->count(QStringLiteral("t_budg_calc"), QStringLiteral("acc_no = ?"), {no}), 1);
    click(s.get(), "BitBtnDelete"); // the last line: the document and all its details
    QCOMPARE(db->count(QStringLiteral("t_budg_calc"), QStringLiteral("acc_no = ?"), {no}), 0);
    QCOMPARE(db->count(QStringLiteral("t_budg_calc")), 1);
    QCOMPARE(db->count(QStringLiteral("t_budg_mst")), 1);
}

void TestBudget::listPeriodTotalsAndFilter()
{
    // Documents in January and February of the login year, and one on the last day of the year
    // before.
    const QString year = mod->login.gAcc_year;
    document({{1000, 100}, {2000, 200}}, year + QStringLiteral("01150001"));
    document({{5000, 500}}, year + QStringLiteral("02010001"));
    document({{9000, 900}}, QString::number(year.toInt() - 1) + QStringLiteral("12310001"));
    // A summary with a literal % for the filter below.
    db->exec(QStringLiteral("update t_budg_dtl set summary = '10% 인상분' where acc_no = ?"),
             {year + QStringLiteral("02010001")});
    TForm11 list(dm());
    QVERIFY(ui::open(&list));
    QCOMPARE(list.windowTitle(), QStringLiteral("예산액 목록"));
    // The default period runs from the first day of the login year to today, so the previous
    // year's document is left out: 3 lines, and settled 100 + 200 + 500 = 800.
    QCOMPARE(w<QDateEdit>(&list, "dtDate1")->date(), QDate(year.toInt(), 1, 1));
    QCOMPARE(w<QDateEdit>(&list, "dtDate2")->date(), QDate::currentDate());
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("3   건"));
    QCOMPARE(label(&list, "m01"), QStringLiteral("800]")); // settled, not budget
    // Filtering on "%" returns only the summary that contains that character, so it is not taken
    // as a wildcard, and the total follows the filter: 500.
    ui::type(ui::edit(&list, "edtSumm"), QStringLiteral("%"));
    QTest::keyClick(ui::edit(&list, "edtSumm"), Qt::Key_Return);
    QCOMPARE(ui::column(w<DataGrid>(&list, "DBGrid1"), QStringLiteral("summary")),
             QStringList{QStringLiteral("10% 인상분")});
    QCOMPARE(label(&list, "m01"), QStringLiteral("500]"));
    // yearStart turns a year text into the first of January of that year, and unreadable text
    // still gives a January date.
    QCOMPARE(TForm11::yearStart(QStringLiteral("2031")), QDate(2031, 1, 1));
    QCOMPARE(TForm11::yearStart(QStringLiteral("x")).month(), 1);
}

// After the entry screen closes, a DEL result puts the list on the row above the removed one, so
// 0001 when 0002 goes. A document number puts the list on that document.
void TestBudget::listRepositionsAfterEntry_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("standsOn");
    QTest::newRow("DEL stands on the row above") << "DEL"
                                                 << "0001";
    QTest::newRow("number stands on its document") << "0003"
                                                   << "0003";
}

void TestBudget::listRepositionsAfterEntry()
{
    QFETCH(QString, result);
    QFETCH(QString, standsOn);
    const QString day = mod->login.gAcc_year + QStringLiteral("0105");
    // Three documents on one day of the login year, serials 0001 to 0003, with amounts 1, 2 and 3.
    for (int i = 1; i <= 3; ++i)
        document({{i, i}}, day + QStringLiteral("000%1").arg(i));
    // The hook stands in for the entry screen. For DEL it removes the document's lines, so the
    // reloaded list no longer has the document; otherwise it returns a full document number.
    entryHooks().form01 = [&](const QString&, const QString& accNo, TFDM*) -> QString {
        if (result == u"DEL") {
            db->exec(QStringLiteral("delete from t_budg_dtl where acc_no = ?"), {accNo});
            return result;
        }
        return day + result;
    };
    TForm11 list(dm());
    QVERIFY(ui::open(&list));
    // Row 1 is document 0002.
    ui::doubleClickRow(w<DataGrid>(&list, "DBGrid1"), 1);
    QCOMPARE(w<DataGrid>(&list, "DBGrid1")->currentValue(QStringLiteral("acc_no")).toString(),
             day + standsOn);
}

QTEST_MAIN(TestBudget)
#include "tst_budget.moc"
