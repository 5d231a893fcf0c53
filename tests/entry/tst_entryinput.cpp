// What the entry screens and their dialogs take from the keyboard and the clipboard: amounts
// bounded by their columns, dates that exist, and a header dialog that writes only what it
// showed. Refusals are said, and nothing reaches the database.
#include "EntryFixture.h"

#include "common/StrictDateEdit.h"
#include "data/Money.h"
#include "entry/AccMstUpdate.h"
#include "entry/BudgA01Calc.h"
#include "entry/Form01.h"
#include "entry/Form02.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

using namespace entry;

namespace {

const QString kNo = QStringLiteral("202603050001");
const QString kLargest = QStringLiteral("999,999,999,999");

// What a column shows on screen, row by row.
QStringList shown(const DataGrid* g, const QString& field)
{
    // Finds the column by field name. If no column has that field, c ends equal to the column
    // count, one past the last column.
    int c = 0;
    while (c < g->columns().size() && g->columns().at(c).field != field)
        ++c;
    QStringList out;
    // Reads the display role, so each entry is the grid's formatted text rather than the stored
    // value. For example, a quantity stored as 1.5 must come back as "1.5".
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->model()->index(r, c).data(Qt::DisplayRole).toString();
    return out;
}

// Sends a real Ctrl+V so the box's own paste handling runs, rather than setText.
void paste(QLineEdit* box, const QString& text)
{
    // The text goes on the application clipboard, which the key press below reads back.
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    // With everything selected, the paste replaces the box's text instead of inserting at the
    // cursor, so the expected text never includes what was there before.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

// init() gives each test a fresh database, module, scripted UI and scripted pickers. cleanup()
// fails the test if the scripted UI recorded anything unexpected.
class TestEntryInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db;
    // Built on db in init(). It must be destroyed before db, which is why cleanup() resets it
    // first.
    std::unique_ptr<TestModule> mod;
    // Records every message the screens show (infos) and anything they do that the test did not
    // script (unexpected).
    std::unique_ptr<ScriptedUi> script;
    std::unique_ptr<ScriptedPickers> pickers;

    // Valid only between init() and cleanup(), because mod is reset at the end of every test.
    TFDM* dm() { return &mod->dm; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void amountBoxes_data();
    void amountBoxes();
    void amountsPastTheColumnNeverReachTheServer_data();
    void amountsPastTheColumnNeverReachTheServer();
    void calcProductThatDoesNotFitIsRefused();
    void calcQuantityShowsAlikeOnEveryBackend();
    void headerDialogOnAnUnreadableHeaderCannotSave_data();
    void headerDialogOnAnUnreadableHeaderCannotSave();
    void headerDialogRefusesDatesThatDoNotExist_data();
    void headerDialogRefusesDatesThatDoNotExist();
};

void TestEntryInput::initTestCase()
{
    // A non-empty reason skips every test in the case instead of failing each one.
    if (const QString why = TestDb::skipReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

void TestEntryInput::init()
{
    // A new database per test, so row counts such as count("t_acc_dtl") start from zero in every
    // test.
    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    // The organisation and the chart must exist before TestModule is built on them.
    QVERIFY(db->addOrganisation(kOrg, "행복복지관", "admin01", "pw123456", kBusi));
    QVERIFY(chart(*db));
    mod = std::make_unique<TestModule>(*db, kOrg, kBusi);
    script = std::make_unique<ScriptedUi>();
    pickers = std::make_unique<ScriptedPickers>();
}

void TestEntryInput::cleanup()
{
    // On failure, every message the screens showed is logged, to see which refusal was met.
    if (script && QTest::currentTestFailed())
        qWarning("shown: %s", qPrintable(script->infos.join(" | ")));
    // A dialog or question that no test expected fails the test even when its own checks passed.
    if (script)
        QVERIFY2(script->unexpected.isEmpty(), qPrintable(script->unexpected.join(u'\n')));
    // Reset in the reverse order of creation, so nothing outlives the database it refers to.
    pickers.reset();
    script.reset();
    mod.reset();
    db.reset();
}

void TestEntryInput::amountBoxes_data()
{
    // "20" builds a TForm02 of that class; "budget" builds a TForm01 of class "10".
    QTest::addColumn<QString>("screen"); // "20" expense entry, "budget"
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");  // keys, or "paste:" and a text
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("said");
    // Built with the same twelve-nine limit the screens use, so the expected text follows any
    // change to the message.
    const QString large = Money::tooLargeMessage("금액", 999999999999);
    QTest::newRow("a zero stays") << "20" << "in_mon" << "0" << "0" << "";
    QTest::newRow("grouped") << "20" << "in_mon" << "1234567" << "1,234,567" << "";
    // Typed key by key, the first twelve digits are kept and grouped; the thirteenth key "3" is
    // dropped and the limit is said.
    QTest::newRow("thirteenth digit refused")
        << "20" << "in_mon" << "1234567890123" << "123,456,789,012" << large;
    // A pasted line break makes the whole paste not a number, so the box stays empty instead of
    // keeping "7,000".
    QTest::newRow("pasted line break refused")
        << "20" << "in_mon" << "paste:7,000\n8" << "" << Money::notANumberMessage("금액");
    // Unlike typing, a pasted overlong number is refused whole, so the box is left empty rather
    // than cut to twelve digits.
    QTest::newRow("nineteen digits pasted")
        << "20" << "in_mon" << "paste:1234567890123456789" << "" << large;
    // The budget screen's box names its own caption in the same message.
    QTest::newRow("budget nineteen digits")
        << "budget" << "pri_mon" << "paste:9999999999999999999" << ""
        << Money::tooLargeMessage("예산액", 999999999999);
    // Exactly twelve nines is the largest accepted amount; it is grouped as kLargest.
    QTest::newRow("budget largest") << "budget" << "pri_mon" << "paste:999999999999" << kLargest
                                    << "";
}

void TestEntryInput::amountBoxes()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, said);
    std::unique_ptr<TEntryScreen> s;
    // Only the budget screen is a TForm01; every other value is passed to TForm02 as its class.
    if (screen == u"budget")
        s = std::make_unique<TForm01>(QStringLiteral("10"), QString(), dm());
    else
        s = std::make_unique<TForm02>(screen, QString(), dm());
    QVERIFY(ui::open(s.get()));
    // Boxes are looked up by object name, which the helper takes as a Latin-1 C string.
    QLineEdit* e = ui::edit(s.get(), box.toLatin1().constData());
    if (typed.startsWith("paste:")) {
        // mid(6) strips the six characters of "paste:".
        paste(e, typed.mid(6));
    } else {
        e->setFocus();
        QTest::keyClicks(e, typed);
    }
    QCOMPARE(e->text(), shown);
    // An empty expected message means lastInfo() must also be empty.
    QCOMPARE(script->lastInfo(), said);
}

void TestEntryInput::amountsPastTheColumnNeverReachTheServer_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("expense") << "20";
    QTest::newRow("budget") << "budget";
}

void TestEntryInput::amountsPastTheColumnNeverReachTheServer()
{
    // A fourteen-digit amount: once stored by SQLite, refused by PostgreSQL as a network fault.
    QFETCH(QString, screen);
    std::unique_ptr<TEntryScreen> s;
    if (screen == u"budget") {
        // Scripts the budget screen's picker answer; the expense screen keeps the default.
        pickers->chld = "010101|후원금수입|111|";
        s = std::make_unique<TForm01>(QStringLiteral("10"), QString(), dm());
    } else {
        s = std::make_unique<TForm02>(screen, QString(), dm());
    }
    QVERIFY(ui::open(s.get()));
    enterLine(s.get(), "큰 금액", "");
    // Fourteen digits, two past the twelve-digit limit. On the budget screen the in_mon box names
    // a different caption than the pri_mon box in amountBoxes.
    paste(ui::edit(s.get(), "in_mon"), "12,345,678,901,234");
    QCOMPARE(script->lastInfo(), Money::tooLargeMessage(screen == u"budget" ? "결산액" : "금액",
                                                        999999999999));
    // Because the paste was refused, the box is empty, so saving stops at the amount-required
    // message.
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->lastInfo(), QString("금액을 입력하세요."));
    QCOMPARE(db->count(screen == u"budget" ? "t_budg_dtl" : "t_acc_dtl"), 0);
    // No network error in any message shows the refusal happened before any statement was sent.
    QVERIFY(!script->infos.join(' ').contains("네트워크오류"));
}

void TestEntryInput::calcProductThatDoesNotFitIsRefused()
{
    QVERIFY(budgetDoc(*db, kNo, "010101"));
    QVERIFY(budgetLine(*db, kNo, "01", "후원금", 100, 0));
    TFBudgA01Calc d(kNo, "01", dm());
    QVERIFY(ui::open(&d));
    ui::type(ui::edit(&d, "edtCalc_text"), "넘치는 산식");
    // Unit 999,999,999,999 and a ten-digit quantity give a product of about 10^22, far past twelve
    // digits.
    paste(ui::edit(&d, "edtUnit"), "999,999,999,999");
    ui::edit(&d, "edtQty")->setFocus();
    QTest::keyClicks(ui::edit(&d, "edtQty"), "9999999999");
    // Said once, not at every key; no wrapped amount is proposed.
    QCOMPARE(script->infos.size(), 1);
    QVERIFY(script->lastInfo().startsWith("단가 × 수량이 너무 큽니다."));
    // The amount box stays empty instead of showing a truncated or wrapped product.
    QCOMPARE(ui::edit(&d, "edtAmount")->text(), QString());
    click(&d, "BitBtnSave");
    QCOMPARE(script->lastInfo(), QString("금액을 입력하세요."));
    // The refused product writes no calculation row.
    QCOMPARE(db->count("t_budg_calc"), 0);

    // A product that fits is proposed exactly, past what a double holds in its 53 bits.
    ui::edit(&d, "edtQty")->clear();
    // The unit is still 999,999,999,999, so 9 × 999,999,999,999 = 8,999,999,999,991 has thirteen
    // digits and is still not proposed.
    QTest::keyClicks(ui::edit(&d, "edtQty"), "9");
    QCOMPARE(ui::edit(&d, "edtAmount")->text(), QString());
    paste(ui::edit(&d, "edtUnit"), "111,111,111,111");
    // 111,111,111,111 × 9 = 999,999,999,999, exactly the twelve-nine limit, proposed grouped.
    QCOMPARE(ui::edit(&d, "edtAmount")->text(), QString("999,999,999,999"));
}

void TestEntryInput::calcQuantityShowsAlikeOnEveryBackend()
{
    QVERIFY(budgetDoc(*db, kNo, "010101"));
    QVERIFY(budgetLine(*db, kNo, "01", "후원금", 100, 0));
    TFBudgA01Calc d(kNo, "01", dm());
    QVERIFY(ui::open(&d));
    ui::type(ui::edit(&d, "edtCalc_text"), "반 개");
    ui::type(ui::edit(&d, "edtUnit"), "1000");
    ui::type(ui::edit(&d, "edtQty"), "1.5");
    // 1000 × 1.5 = 1500, shown grouped.
    QCOMPARE(ui::edit(&d, "edtAmount")->text(), QString("1,500"));
    click(&d, "BitBtnSave");
    // The grid shows the quantity with its fraction.
    QCOMPARE(shown(w<DataGrid>(&d, "DBGrid1"), "qty"), QStringList{"1.5"});
    // The amount is stored as a whole number.
    QCOMPARE(db->scalar("select in_mon from t_budg_calc"), QString("1500"));
    // Opened again for editing, the quantity reads as stored, not cut to 1.
    ui::doubleClickRow(w<DataGrid>(&d, "DBGrid1"), 0);
    QCOMPARE(ui::edit(&d, "edtQty")->text(), QString("1.5"));

    // 1.5 → 1.8 is a change, recorded as such (once "1 → 1", and 1.2 → 1.8 no change at all).
    ui::edit(&d, "edtQty")->clear();
    QTest::keyClicks(ui::edit(&d, "edtQty"), "1.8");
    click(&d, "BitBtnSave");
    // The update's audit row holds the values before and after as text.
    const QString before = db->scalar("select old_values from t_audit_trail where table_nm = "
                                      "'t_budg_calc' and action_cd = 'U'");
    const QString after = db->scalar("select new_values from t_audit_trail where table_nm = "
                                     "'t_budg_calc' and action_cd = 'U'");
    // Matched as prefixes without the closing quote, so stored forms such as "1.50" also pass.
    QVERIFY2(before.contains("\"qty\":\"1.5"), qPrintable(before));
    QVERIFY2(after.contains("\"qty\":\"1.8"), qPrintable(after));
}

void TestEntryInput::headerDialogOnAnUnreadableHeaderCannotSave_data()
{
    // A date column of "gone" means no header row is written at all.
    QTest::addColumn<QString>("date"); // what the header's dates hold; "gone": no header
    QTest::newRow("empty dates") << "";
    QTest::newRow("not a date") << "2026-0x-01";
    QTest::newRow("no header") << "gone";
}

void TestEntryInput::headerDialogOnAnUnreadableHeaderCannotSave()
{
    QFETCH(QString, date);
    if (date != u"gone") {
        // A readable header is written first; only appr_date and cash_date are then overwritten,
        // so in_date keeps 20260305.
        QVERIFY(header(*db, "20", kNo, "020101", "2001", "20260305"));
        // remarks is set so that an unintended write by the dialog would show up as a change.
        QVERIFY(db->exec("update t_acc_mst set appr_date = ?, cash_date = ?, remarks = '메모'",
                         {date, date}));
    }
    TFAcc_mst_update d("20", kNo, dm());
    QVERIFY(ui::open(&d));
    // The dialog opens, but saving is disabled and the reason label is visible.
    QVERIFY(!button(&d, "BitBtnSave")->isEnabled());
    QVERIFY(w<QLabel>(&d, "lblReason")->isVisible());
    QVERIFY(d.readOnlyReason().contains("저장할 수 없습니다"));
    d.BitBtnSaveClick(); // a key reaching the slot is refused as well
    QCOMPARE(script->lastInfo(), d.readOnlyReason());
    // With a header present, every column is unchanged, including the unreadable date itself.
    if (date != u"gone") {
        QCOMPARE(db->scalar("select appr_date from t_acc_mst"), date);
        QCOMPARE(db->scalar("select in_date from t_acc_mst"), QString("20260305"));
        QCOMPARE(db->scalar("select remarks from t_acc_mst"), QString("메모"));
    }
}

void TestEntryInput::headerDialogRefusesDatesThatDoNotExist_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");
    // 2026 is not a leap year, so February ends on the 28th.
    QTest::newRow("30 February") << "dtAppr_date" << "20260230" << "결재일";
    QTest::newRow("month 13") << "dtCash_date" << "20261301" << "현금출납부 등재";
}

void TestEntryInput::headerDialogRefusesDatesThatDoNotExist()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    QVERIFY(header(*db, "20", kNo, "020101", "2001", "20260305"));
    TFAcc_mst_update d("20", kNo, dm());
    QVERIFY(ui::open(&d));
    // The box's object name comes from the data row.
    auto* edit = w<StrictDateEdit>(&d, box.toLatin1().constData());
    edit->setFocus();
    // Starting at the year section, the eight typed digits fill year, month and day in turn.
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, typed);
    w<QPlainTextEdit>(&d, "Memo1")->setFocus(); // leaving the box
    // For example, "20260230" becomes "2026-02-30", the form invalidText() reports and the message
    // quotes.
    const QString shown = typed.left(4) + u'-' + typed.mid(4, 2) + u'-' + typed.mid(6);
    QCOMPARE(edit->invalidText(), shown);
    click(&d, "BitBtnSave");
    // The message names the box's caption and the date as typed.
    QCOMPARE(script->lastInfo(),
             QString("%1: \"%2\"은(는) 없는 날짜입니다. 날짜를 다시 입력하세요.").arg(caption, shown));
    // The dialog stays open so the date can be corrected.
    QVERIFY(d.isVisible());
    // Neither date column changes from the header's 20260305.
    QCOMPARE(db->scalar("select appr_date from t_acc_mst"), QString("20260305"));
    QCOMPARE(db->scalar("select cash_date from t_acc_mst"), QString("20260305"));
}

QTEST_MAIN(TestEntryInput)
#include "tst_entryinput.moc"
