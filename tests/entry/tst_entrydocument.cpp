// The entry screens write the document they show: after the number moves, after another
// workstation changed or deleted the same rows, and when the last line goes. Driven by
// widget name against a real database, a second data module playing the other workstation.
#include "EntryFixture.h"

#include "admin/AuditHistory.h"
#include "entry/BudgA01Calc.h"
#include "entry/DocumentWriter.h"
#include "entry/Form01.h"
#include "entry/Form02.h"

#include <QTableWidget>
#include <QtTest>
#include <memory>

using namespace entry;

namespace {

// Document numbers in these tests are kDayText followed by a four-digit counter, so the first
// document of kDay is "202603050001" and the next one "202603050002".
const QDate kDay(2026, 3, 5);
const QString kDayText = QStringLiteral("20260305");

} // namespace

// Each test function, and each data row, gets a fresh database and two data modules on the same
// kOrg and kBusi. Screens run on mod, while other writes straight to the database on behalf of the
// second workstation. init builds everything and cleanup tears it down in reverse.
class TestEntryDocument : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db;
    // The module every screen from open() and dm() works through.
    std::unique_ptr<TestModule> mod;
    // Its writes go through its own TFDM and never pass through any open screen.
    std::unique_ptr<TestModule> other; // the second workstation
    // Collects the info messages screens show (infos, lastInfo) and any unexpected prompts. It
    // also answers confirmation questions from the queued answers, so a test pushes true before
    // clicking a delete that asks.
    std::unique_ptr<ScriptedUi> script;
    // open() sets chld just before building a screen: a pipe-separated account row matching the
    // kind.
    std::unique_ptr<ScriptedPickers> pickers;

    TFDM* dm() { return &mod->dm; }
    // Builds "select count(*) from <table> where <where>" by concatenation, so table and where
    // must come from test code; values go through binds, e.g. count("t_acc_mst", "acc_no = ?",
    // {no}).
    int count(const QString& table, const QString& where, const QVariantList& binds = {})
    {
        return db->scalar(QStringLiteral("select count(*) from ") + table +
                              QStringLiteral(" where ") + where,
                          binds)
            .toInt();
    }
    // Opens a screen of `kind` ("budget", "10", "20") on a document (empty: a new one).
    std::unique_ptr<TEntryScreen> open(const QString& kind, const QString& accNo = QString())
    {
        // The picker row has to be set before the screen is constructed. Budget screens are always
        // TForm01 with "10"; every other kind is a TForm02 of that kind.
        std::unique_ptr<TEntryScreen> s;
        if (kind == u"budget") {
            pickers->chld = QStringLiteral("010101|후원금수입|111|");
            s = std::make_unique<TForm01>(QStringLiteral("10"), accNo, dm());
        } else {
            pickers->chld = QStringLiteral("020101|급여|211|");
            s = std::make_unique<TForm02>(kind, accNo, dm());
        }
        // A screen that fails to activate only warns, so the test goes on and fails at its first
        // real check.
        if (!ui::open(s.get()))
            qWarning("screen not active");
        return s;
    }
    static QString lineTable(const QString& kind)
    {
        // Both "10" and "20" share t_acc_dtl; only budget has its own line table.
        return kind == u"budget" ? QStringLiteral("t_budg_dtl") : QStringLiteral("t_acc_dtl");
    }
    static QString headerTable(const QString& kind)
    {
        // The header table follows the same split as lineTable.
        return kind == u"budget" ? QStringLiteral("t_budg_mst") : QStringLiteral("t_acc_mst");
    }
    // A stored document with lines of the given summaries.
    QString stored(const QString& kind, const QStringList& summaries)
    {
        // The number is always the first of kDay. Since each test starts on an empty database, one
        // call per test never collides.
        const QString no = kDayText + QStringLiteral("0001");
        bool ok = kind == u"budget" ? budgetDoc(*db, no, QStringLiteral("010101"))
                                    : header(*db, kind, no, QStringLiteral("020101"),
                                             QStringLiteral("2001"));
        for (int i = 0; i < summaries.size(); ++i) {
            // Sequence numbers are two-digit and zero-padded: i = 0 gives "01" and i = 1 gives
            // "02". Line two gets amount 200 and, for budget, a second amount of 20.
            const QString seq = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            // Once an insert fails, the && skips the remaining lines; the failure is only warned
            // about, and the test's own checks catch it.
            ok = ok && (kind == u"budget"
                            ? budgetLine(*db, no, seq, summaries[i], 100 * (i + 1), 10 * (i + 1))
                            : line(*db, kind, no, seq, summaries[i], 100 * (i + 1)));
        }
        if (!ok)
            qWarning("fixture not stored");
        return no;
    }
    // What the other workstation does, through its own data module.
    bool otherExec(const QString& sql, const QVariantList& binds = {})
    {
        // Runs on the second module rather than db, standing in for a change made while the screen
        // is open.
        return other->dm.ExecSQL_Query(sql, binds);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void leavingTheDateShowsTheNewEmptyDocument_data();
    void leavingTheDateShowsTheNewEmptyDocument();
    void calcRowsGoToTheRowsOwnDocument();
    void editOfALineDeletedElsewhereIsReported_data();
    void editOfALineDeletedElsewhereIsReported();
    void lineForAHeaderDeletedElsewhereIsRefused_data();
    void lineForAHeaderDeletedElsewhereIsRefused();
    void lastLineIsDecidedByTheDatabase_data();
    void lastLineIsDecidedByTheDatabase();
    void deleteOfALineGoneElsewhereChangesNothing();
    void calcBudgetUpdateIsCheckedAndShown();
    void closedDocumentIsOnlyLookedAt();
    void historyOfAReusedNumberIsOneDocuments();
};

void TestEntryDocument::initTestCase()
{
    // A non-empty reason skips every test of the class before any init runs.
    if (const QString why = TestDb::skipReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

void TestEntryDocument::init()
{
    // A new database is built per test and per data row, so stored numbers and counts never carry
    // over.
    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    // The organisation and chart have to exist before the modules, which are built for kOrg and
    // kBusi.
    QVERIFY(db->addOrganisation(kOrg, QStringLiteral("행복복지관"), QStringLiteral("admin01"),
                                QStringLiteral("pw123456"), kBusi));
    QVERIFY(chart(*db));
    mod = std::make_unique<TestModule>(*db, kOrg, kBusi);
    other = std::make_unique<TestModule>(*db, kOrg, kBusi);
    script = std::make_unique<ScriptedUi>();
    pickers = std::make_unique<ScriptedPickers>();
    // Stubs the print-resolution hook to report success. cleanup resets all hooks so nothing leaks
    // into the next test.
    entryHooks().printResolution = [](const QString&, const QString&, QWidget*, TFDM*) {
        return true;
    };
}

void TestEntryDocument::cleanup()
{
    // On failure, prints every message the screens showed, to explain the failing check.
    if (script && QTest::currentTestFailed())
        qWarning("shown: %s", qPrintable(script->infos.join(QStringLiteral(" | "))));
    // Any prompt the script did not expect fails the test, even when every check passed.
    if (script)
        QVERIFY2(script->unexpected.isEmpty(), qPrintable(script->unexpected.join(u'\n')));
    // Teardown order matters: hooks and UI helpers first, then both modules, and db last, because
    // the modules were built on *db.
    ResetEntryHooks();
    pickers.reset();
    script.reset();
    other.reset();
    mod.reset();
    db.reset();
}

void TestEntryDocument::leavingTheDateShowsTheNewEmptyDocument_data()
{
    // One row per kind string accepted by open(). Three other _data functions reuse these rows.
    QTest::addColumn<QString>("kind");
    QTest::newRow("budget") << "budget";
    QTest::newRow("income") << "10";
    QTest::newRow("expense") << "20";
}

void TestEntryDocument::leavingTheDateShowsTheNewEmptyDocument()
{
    QFETCH(QString, kind);
    auto s = open(kind);
    // Setting the date on a new screen gives it the day's first number, which the save below uses.
    setDate(s.get(), kDay);
    enterLine(s.get(), QStringLiteral("첫 전표"), QStringLiteral("100"));
    click(s.get(), "BitBtnSave");
    const QString first = kDayText + QStringLiteral("0001");
    QCOMPARE(s->documentNumber(), first);
    QCOMPARE(grid(s.get(), "summary"), QStringList{QStringLiteral("첫 전표")});

    // Leaving the date box takes the next number: the screen now shows that document, empty.
    setDate(s.get(), kDay);
    // With 0001 stored, leaving the date again takes the next free number.
    const QString second = kDayText + QStringLiteral("0002");
    QCOMPARE(s->documentNumber(), second);
    QCOMPARE(label(s.get(), "acc_no"), second);
    QCOMPARE(grid(s.get(), "summary"), QStringList());
    // The count label follows the now-empty grid.
    QCOMPARE(label(s.get(), "cnt1"), QStringLiteral("0 건"));

    // A save there writes the new document, its own header and line.
    enterLine(s.get(), QStringLiteral("둘째 전표"), QStringLiteral("200"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(grid(s.get(), "summary"), QStringList{QStringLiteral("둘째 전표")});
    QCOMPARE(count(headerTable(kind), QStringLiteral("acc_no = ?"), {second}), 1);
    QCOMPARE(count(lineTable(kind), QStringLiteral("acc_no = ?"), {second}), 1);

    // Deleting the shown document's only row deletes that document and nothing of the first.
    script->answers << true;
    // The answer queued above confirms the delete. The row is the document's only line, so its
    // header goes too.
    click(s.get(), "BitBtnDelete");
    QCOMPARE(count(headerTable(kind), QStringLiteral("acc_no = ?"), {second}), 0);
    QCOMPARE(count(lineTable(kind), QStringLiteral("acc_no = ?"), {second}), 0);
    // The first document, on the same day, must be untouched.
    QCOMPARE(count(headerTable(kind), QStringLiteral("acc_no = ?"), {first}), 1);
    QCOMPARE(count(lineTable(kind), QStringLiteral("acc_no = ?"), {first}), 1);
}

void TestEntryDocument::calcRowsGoToTheRowsOwnDocument()
{
    QString calcFor;
    // Records "accNo:seq" for the row the calc button acts on. The hook returns false, and calcFor
    // stays empty if it is never called.
    entryHooks().budgCalc = [&](const QString& accNo, const QString& seq, TFDM*) {
        calcFor = accNo + u':' + seq;
        return false;
    };
    auto s = open(QStringLiteral("budget"));
    setDate(s.get(), kDay);
    enterLine(s.get(), QStringLiteral("첫 전표"), QStringLiteral("100"));
    click(s.get(), "BitBtnSave");
    setDate(s.get(), kDay); // the number moves on; the grid is empty
    // With an empty grid the hook is not reached.
    click(s.get(), "BitBtnCalc");
    QCOMPARE(calcFor, QString()); // nothing to attach details to
    enterLine(s.get(), QStringLiteral("둘째 전표"), QStringLiteral("200"));
    click(s.get(), "BitBtnSave");
    click(s.get(), "BitBtnCalc");
    // The second document's first line: "202603050002:01".
    QCOMPARE(calcFor, kDayText + QStringLiteral("0002:01"));
}

void TestEntryDocument::editOfALineDeletedElsewhereIsReported_data()
{
    // Reuses the three kind rows.
    leavingTheDateShowsTheNewEmptyDocument_data();
}

void TestEntryDocument::editOfALineDeletedElsewhereIsReported()
{
    QFETCH(QString, kind);
    const QString no = stored(kind, {QStringLiteral("첫째"), QStringLiteral("둘째")});
    auto s = open(kind, no);
    // Row 0 is the line with seq_no '01', the one the other workstation deletes next.
    ui::doubleClickRow(w<DataGrid>(s.get(), "DBGrid1"), 0);
    QVERIFY(s->inEditMode());
    QVERIFY(otherExec(QStringLiteral("delete from ") + lineTable(kind) +
                          QStringLiteral(" where acc_no = ? and seq_no = '01'"),
                      {no}));
    ui::type(ui::edit(s.get(), "edtSummary"), QStringLiteral("고친 첫째"));
    click(s.get(), "BitBtnSave");
    // The save finds no row to update and reports it. The edited text is written nowhere.
    QCOMPARE(script->lastInfo(), DocumentWriter::lineGoneMessage());
    QCOMPARE(count(lineTable(kind), QStringLiteral("summary = ?"), {QStringLiteral("고친 첫째")}),
             0);
    // The edit is still in the boxes and the screen adds: saved again it is a new line.
    QVERIFY(!s->inEditMode());
    QCOMPARE(ui::edit(s.get(), "edtSummary")->text(), QStringLiteral("고친 첫째"));
    QCOMPARE(grid(s.get(), "summary"), QStringList{QStringLiteral("둘째")});
    // Out of edit mode, the same boxes save as an insert into the same document.
    click(s.get(), "BitBtnSave");
    QCOMPARE(count(lineTable(kind), QStringLiteral("acc_no = ? and summary = ?"),
                   {no, QStringLiteral("고친 첫째")}),
             1);
}

void TestEntryDocument::lineForAHeaderDeletedElsewhereIsRefused_data()
{
    leavingTheDateShowsTheNewEmptyDocument_data();
}

void TestEntryDocument::lineForAHeaderDeletedElsewhereIsRefused()
{
    QFETCH(QString, kind);
    // One line, then the other workstation removes lines before the header, leaving no row under
    // the number.
    const QString no = stored(kind, {QStringLiteral("첫째")});
    auto s = open(kind, no);
    QVERIFY(otherExec(QStringLiteral("delete from ") + lineTable(kind) +
                          QStringLiteral(" where acc_no = ?"),
                      {no}));
    QVERIFY(otherExec(QStringLiteral("delete from ") + headerTable(kind) +
                          QStringLiteral(" where acc_no = ?"),
                      {no}));
    enterLine(s.get(), QStringLiteral("늦은 줄"), QStringLiteral("300"));
    click(s.get(), "BitBtnSave");
    // The insert is refused before any line is written.
    QCOMPARE(script->lastInfo(), DocumentWriter::headerGoneMessage());
    // No line under a missing header, and the typed line is kept.
    QCOMPARE(count(lineTable(kind), QStringLiteral("acc_no = ?"), {no}), 0);
    QCOMPARE(ui::edit(s.get(), "edtSummary")->text(), QStringLiteral("늦은 줄"));
    // The screen now holds a new document: saved again, the line gets a header of its own.
    QVERIFY(!s->document().isStored());
    click(s.get(), "BitBtnSave");
    QCOMPARE(count(headerTable(kind), QStringLiteral("acc_no = ?"), {s->documentNumber()}), 1);
    QCOMPARE(count(lineTable(kind), QStringLiteral("acc_no = ? and summary = ?"),
                   {s->documentNumber(), QStringLiteral("늦은 줄")}),
             1);
}

void TestEntryDocument::lastLineIsDecidedByTheDatabase_data()
{
    leavingTheDateShowsTheNewEmptyDocument_data();
}

void TestEntryDocument::lastLineIsDecidedByTheDatabase()
{
    QFETCH(QString, kind);
    const QString no = stored(kind, {QStringLiteral("첫째")});
    // For budget, a calc row is attached to seq '02', the line the other workstation adds next.
    // Its in_mon 20 is unit_mon 10 times qty 2.
    if (kind == u"budget")
        QVERIFY(db->exec(QStringLiteral("insert into t_budg_calc(gb_comp_no, busi_cd, acc_no, "
                                        "seq_no, calc_no, calc_text, unit_mon, qty, in_mon, "
                                        "reg_date) values(?, ?, ?, '02', '01', '산식', 10, 2, 20, "
                                        "'2026-01-01')"),
                         {kOrg, kBusi, no}));
    auto s = open(kind, no);
    QCOMPARE(grid(s.get(), "summary"), QStringList{QStringLiteral("첫째")});
    // Another workstation adds a line the screen does not show.
    QVERIFY(kind == u"budget" ? budgetLine(*db, no, QStringLiteral("02"), QStringLiteral("그쪽"), 5, 5)
                              : line(*db, kind, no, QStringLiteral("02"), QStringLiteral("그쪽"), 5));
    script->answers << true;
    click(s.get(), "BitBtnDelete");
    QCOMPARE(count(headerTable(kind), QStringLiteral("acc_no = ?"), {no}), 1);
    QCOMPARE(count(lineTable(kind), QStringLiteral("acc_no = ?"), {no}), 1);
    if (kind == u"budget")
        QCOMPARE(count(QStringLiteral("t_budg_calc"), QStringLiteral("acc_no = ?"), {no}), 1);
    QVERIFY(s->isVisible()); // the document lives on, so does its screen
    // The grid is reloaded from the database and shows the other line.
    QCOMPARE(grid(s.get(), "summary"), QStringList{QStringLiteral("그쪽")});
}

void TestEntryDocument::deleteOfALineGoneElsewhereChangesNothing()
{
    const QString kind = QStringLiteral("20");
    const QString no = stored(kind, {QStringLiteral("첫째"), QStringLiteral("둘째")});
    auto s = open(kind, no);
    // The line deleted elsewhere is seq '01', the first of the two.
    QVERIFY(otherExec(QStringLiteral("delete from t_acc_dtl where acc_no = ? and seq_no = '01'"),
                      {no}));
    script->answers << true;
    click(s.get(), "BitBtnDelete");
    // The message is compared as literal text here, not through a DocumentWriter accessor.
    QCOMPARE(script->lastInfo(), QStringLiteral("이 줄은 다른 곳에서 이미 삭제되었습니다."));
    // Only the remaining line is left; the delete removed nothing more.
    QCOMPARE(count(QStringLiteral("t_acc_dtl"), QStringLiteral("acc_no = ?"), {no}), 1);
    QCOMPARE(grid(s.get(), "summary"), QStringList{QStringLiteral("둘째")});
}

void TestEntryDocument::calcBudgetUpdateIsCheckedAndShown()
{
    const QString no = stored(QStringLiteral("budget"), {QStringLiteral("첫째")});
    {
        // The closing question's update finds no line: said, not passed over.
        TFBudgA01Calc calc(no, QStringLiteral("01"), dm());
        QVERIFY(ui::open(&calc));
        ui::type(ui::edit(&calc, "edtCalc_text"), QStringLiteral("산식"));
        ui::type(ui::edit(&calc, "edtUnit"), QStringLiteral("70"));
        ui::type(ui::edit(&calc, "edtQty"), QStringLiteral("1"));
        click(&calc, "BitBtnSave");
        QVERIFY(otherExec(QStringLiteral("delete from t_budg_dtl where acc_no = ?"), {no}));
        script->answers << true;
        // Closing asks a question, answered yes. The update that follows finds no line, so
        // gSave_ok stays false and the shown text must carry the not-found wording.
        calc.close();
        QVERIFY(!calc.gSave_ok);
        QVERIFY(script->lastInfo().contains(QStringLiteral("찾을 수 없")));
    }
    // The entry screen's result after a changed 예산액 is the document, so the list refreshes.
    QVERIFY(budgetLine(*db, no, QStringLiteral("01"), QStringLiteral("첫째"), 100, 10));
    // The hook reports true for any row, as if the calc changed the amount.
    entryHooks().budgCalc = [&](const QString&, const QString&, TFDM*) { return true; };
    TForm01 s(QStringLiteral("10"), no, dm());
    QVERIFY(ui::open(&s));
    click(&s, "BitBtnCalc");
    s.close();
    // After close, gAcc_no holds the document number, which the caller uses to refresh its list.
    QCOMPARE(s.gAcc_no, no);
}

void TestEntryDocument::closedDocumentIsOnlyLookedAt()
{
    const QString no = stored(QStringLiteral("20"), {QStringLiteral("첫째")});
    // A closed month '202603' (the year-month of kDay) covers the stored document.
    QVERIFY(db->exec(QStringLiteral("insert into t_month_close(gb_comp_no, busi_cd, close_ym, "
                                    "close_yn, close_emp_id, close_time) values(?, ?, '202603', "
                                    "'Y', 'admin01', '2026-04-01 09:00:00')"),
                     {kOrg, kBusi}));
    auto s = open(QStringLiteral("20"), no);
    QVERIFY(s->isClosedDocument());
    // Double-clicking a row of a closed document leaves the screen in add mode with saving
    // disabled.
    ui::doubleClickRow(w<DataGrid>(s.get(), "DBGrid1"), 0);
    QVERIFY(!s->inEditMode());
    QCOMPARE(s->statusText(1), QStringLiteral("추가모드"));
    QVERIFY(!button(s.get(), "BitBtnSave")->isEnabled());
}

void TestEntryDocument::historyOfAReusedNumberIsOneDocuments()
{
    // Both documents in this test end up with the first number of kDay.
    const QString no = kDayText + QStringLiteral("0001");
    {
        auto s = open(QStringLiteral("20"));
        setDate(s.get(), kDay);
        enterLine(s.get(), QStringLiteral("지운 문서"), QStringLiteral("100"));
        click(s.get(), "BitBtnSave");
        QCOMPARE(s->documentNumber(), no);
        script->answers << true;
        // Confirmed by the queued answer. It is the only line, so the header is removed and 0001
        // comes free.
        click(s.get(), "BitBtnDelete"); // its only line: the document goes
        QCOMPARE(count(QStringLiteral("t_acc_mst"), QStringLiteral("acc_no = ?"), {no}), 0);
    }
    auto s = open(QStringLiteral("20"));
    setDate(s.get(), kDay);
    enterLine(s.get(), QStringLiteral("새 문서"), QStringLiteral("200"));
    click(s.get(), "BitBtnSave");
    // The freed number is taken again by a new document.
    QCOMPARE(s->documentNumber(), no); // the number came free and was taken again
    QVERIFY(button(s.get(), "btnHistory")->isEnabled()); // from the first save on
    click(s.get(), "btnHistory");
    // The history dialog is looked up as a child of the screen.
    auto* history = s->findChild<TFAuditHistory*>();
    QVERIFY(history);
    auto* rows = w<QTableWidget>(history, "DBGrid1");
    // The new document's header and line; nothing of the deleted one under the same number.
    QCOMPARE(rows->rowCount(), 2);
    // Checks every cell for the deleted document's summary; empty cells are skipped.
    for (int r = 0; r < rows->rowCount(); ++r)
        for (int c = 0; c < rows->columnCount(); ++c)
            QVERIFY(!rows->item(r, c) || !rows->item(r, c)->text().contains(QStringLiteral("지운 문서")));
    // The audit trail still holds 6 rows under this doc_no, while the history dialog lists 2.
    QCOMPARE(count(QStringLiteral("t_audit_trail"), QStringLiteral("doc_no = ?"), {no}), 6);
}

// QTEST_MAIN creates the application object and runs the private slots in order. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEntryDocument)
#include "tst_entrydocument.moc"
