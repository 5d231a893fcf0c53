/*
 * Drives the three budget-code registration screens (levels 2, 3 and 4, the 관, 항 and 목) through
 * their widgets against a real test database. It checks both the rows left in t_budg_code and what
 * the screen shows afterwards. init gives every test a fresh database with two organisations and a
 * module bound to organisation 000001 and business 10. Each test seeds rows through budg or acc,
 * builds a screen with make, then scripts key, mouse and button input. ScriptedUi collects the
 * questions and infos the screen raises and hands out the answers queued in answers; cleanup fails
 * a test whose run left anything in unexpected.
 */
#include "CodeScreenTest.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "codes/BudgCode.h"

#include <QDate>
#include <QtTest>

using namespace screen;

namespace {

// A screen on which another workstation adds a child right after the delete's check passed.
template <class Screen> class ChildAddedAfterCheck : public Screen
{
public:
    // Passes the data module straight to the wrapped screen and keeps the callback that plays the
    // other workstation.
    ChildAddedAfterCheck(TFDM* dm, std::function<void()> rival) : Screen(dm), m_rival(rival) {}

protected:
    // Runs the screen's own check first and fires the rival only when that check passed, so the
    // child lands in the gap between check and delete; the result is returned unchanged, so the
    // screen goes on as if the item were still free.
    bool deleteAllowed() override
    {
        const bool allowed = Screen::deleteAllowed();
        if (allowed)
            m_rival();
        return allowed;
    }

private:
    // Lambdas given here capture the test's locals by reference, so the screen must not outlive
    // the test function that built it.
    std::function<void()> m_rival;
};

} // namespace

// The 관 / 항 / 목 screens against a real database.
class TestBudgCode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstItemOfClass_data();
    void firstItemOfClass();
    void levelTwoOrderCountsEveryLevel();
    void proposedGovernmentCodes_data();
    void proposedGovernmentCodes();
    void newItemsHangUnderChosenParent();
    void parentMissingRefusesSave_data();
    void parentMissingRefusesSave();
    void deleteRefusedWhileReferenced_data();
    void deleteRefusedWhileReferenced();
    void childAddedAfterTheCheckKeepsTheItem_data();
    void childAddedAfterTheCheckKeepsTheItem();
    void overlongNumbersAreRefused_data();
    void overlongNumbersAreRefused();
    void deleteRepositionsOnPriorRow();
    void editUpdatesByIdentity();
    void refusedWritesKeepInput_data();
    void refusedWritesKeepInput();
    void classSwitchShowsOtherTree();
    void businessesShareGovCodesNotIdentifiers();
    void organisationsStayApart();

private:
    // Any level other than 2 or 3 yields the level-4 screen; a null dm falls back to the module
    // built in init.
    std::unique_ptr<BudgCodeScreen> make(int level, TFDM* dm = nullptr);
    // 관 01 "인건비" with 항 011 "급여" (revenue and expenditure trees of business 10).
    void addTree();
    // All three are rebuilt in init for every test and released in cleanup.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
};

void TestBudgCode::initTestCase()
{
    // When TestDb reports a skip reason, every test in the class is skipped rather than failed.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestBudgCode::init()
{
    // A fresh database per test keeps identifiers such as 00001 predictable, since the tests
    // expect numbering to start from there.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // A second organisation exists in every test so that tests can seed rows for it and check they
    // stay invisible.
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    QVERIFY(m_db->addOrganisation("000002", "둘째복지관", "second01", "pw1234"));
    // The shared module stands for organisation 000001 and business 10, which is what make hands
    // to every screen by default.
    m_mod = std::make_unique<TestModule>(*m_db, "000001", "10");
    m_ui = std::make_unique<ScriptedUi>();
}

void TestBudgCode::cleanup()
{
    // A prompt that the script did not expect fails the test here, after its own checks have
    // passed.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(" | ")));
    // Released in reverse order of creation; the module was built from the database, so the
    // database goes last.
    m_ui.reset();
    m_mod.reset();
    m_db.reset();
}

std::unique_ptr<BudgCodeScreen> TestBudgCode::make(int level, TFDM* dm)
{
    if (!dm)
        dm = &m_mod->dm;
    switch (level) {
    case 2:
        return std::make_unique<TFBudg_code20>(dm);
    case 3:
        return std::make_unique<TFBudg_code30>(dm);
    default:
        return std::make_unique<TFBudg_code40>(dm);
    }
}

// Revenue tree (class 10) gets identifiers 00001 and 00002, expenditure tree (class 20) gets 00003
// and 00004; 00000 is the parent of every 관. The arguments run organisation, business, class,
// level, identifier, parent, government code, name, order.
void TestBudgCode::addTree()
{
    QVERIFY(budg(*m_db, "000001", "10", "10", "2", "00001", "00000", "01", "보조금수입", 1));
    QVERIFY(budg(*m_db, "000001", "10", "10", "3", "00002", "00001", "011", "국고보조금", 1));
    QVERIFY(budg(*m_db, "000001", "10", "20", "2", "00003", "00000", "01", "인건비", 1));
    QVERIFY(budg(*m_db, "000001", "10", "20", "3", "00004", "00003", "011", "급여", 1));
}

void TestBudgCode::firstItemOfClass_data()
{
    // Index 0 of the class combo is 세입, stored as "10"; index 1 is 세출, stored as "20".
    QTest::addColumn<int>("classIndex");
    QTest::addColumn<QString>("clss");
    QTest::newRow("세입") << 0 << "10";
    QTest::newRow("세출") << 1 << "20";
}

// Starts from an empty organisation, so the proposals are the first ones: government code 01,
// order 1 and identifier 00001.
void TestBudgCode::firstItemOfClass()
{
    QFETCH(int, classIndex);
    QFETCH(QString, clss);
    auto s = make(2);
    QVERIFY(open(s.get()));
    QCOMPARE(s->windowTitle(), QString("관(항목) 등록"));
    QCOMPARE(combo(s.get(), "cb_clss_cd")->currentText(), QString("세입"));
    // gb shows 1 for a new entry; the later tests see 2 once a row is double-clicked for editing.
    QCOMPARE(label(s.get(), "gb")->text(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), edit(s.get(), "edtGovCd"));
    combo(s.get(), "cb_clss_cd")->setCurrentIndex(classIndex);

    QLineEdit* gov = edit(s.get(), "edtGovCd");
    gov->setFocus();
    // Return on an empty code box moves on and fills in the proposal.
    QTest::keyClick(gov, Qt::Key_Return); // leaving proposes the code
    QCOMPARE(gov->text(), QString("01"));
    typeInto(edit(s.get(), "edtName"), "사업수입");
    QTest::keyClick(edit(s.get(), "edtName"), Qt::Key_Return);
    QTest::keyClick(edit(s.get(), "edtSort"), Qt::Key_Return);
    QCOMPARE(edit(s.get(), "edtSort")->text(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), edit(s.get(), "edtDesc"));
    // One queued yes answers the save confirmation.
    m_ui->answers = {true};
    button(s.get(), "BitBtnSave")->click();

    QSqlQuery q(m_db->db());
    // Limited to organisation 000001, and exactly one row may come back, so the save wrote one row
    // and no duplicate.
    QVERIFY(q.exec("select chld_cd, prts_cd, lvl_cd, clss_cd, busi_cd, gov_cd, budg_nm, sort_no, "
                   "use_yn, reg_date from t_budg_code where gb_comp_no = '000001'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("00001"));
    QCOMPARE(q.value(1).toString(), QString("00000"));
    QCOMPARE(q.value(2).toString(), QString("2"));
    QCOMPARE(q.value(3).toString(), clss);
    QCOMPARE(q.value(4).toString(), QString("10"));
    QCOMPARE(q.value(5).toString(), QString("01"));
    QCOMPARE(q.value(6).toString(), QString("사업수입"));
    QCOMPARE(q.value(7).toInt(), 1);
    QCOMPARE(q.value(8).toString(), QString("Y"));
    QCOMPARE(q.value(9).toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    QVERIFY(!q.next());
    // After the save, the editors are cleared for the next entry, the mode stays 1 and focus
    // returns to the code box, while the list stands on the new row.
    QCOMPARE(label(s.get(), "LblCnt")->text(), QString("1"));
    QCOMPARE(grid(s.get())->currentValue("chld_cd").toString(), QString("00001"));
    QVERIFY(edit(s.get(), "edtGovCd")->text().isEmpty());
    QVERIFY(edit(s.get(), "edtName")->text().isEmpty());
    QCOMPARE(label(s.get(), "gb")->text(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), edit(s.get(), "edtGovCd"));
    QVERIFY(m_ui->infos.isEmpty());
}

// Only the first three rows share class 10, business 10 and organisation 000001 with the screen;
// the other three carry order 9 and higher codes, which would show in both proposals if they
// counted.
void TestBudgCode::levelTwoOrderCountsEveryLevel()
{
    QVERIFY(budg(*m_db, "000001", "10", "10", "2", "00001", "00000", "09", "관", 1));
    QVERIFY(budg(*m_db, "000001", "10", "10", "3", "00002", "00001", "091", "항1", 1));
    QVERIFY(budg(*m_db, "000001", "10", "10", "3", "00003", "00001", "092", "항2", 2));
    // Another class, business or organisation does not count.
    QVERIFY(budg(*m_db, "000001", "10", "20", "2", "00004", "00000", "30", "세출관", 9));
    QVERIFY(budg(*m_db, "000001", "20", "10", "2", "00005", "00000", "40", "딴사업", 9));
    QVERIFY(budg(*m_db, "000002", "10", "10", "2", "00001", "00000", "50", "딴기관", 9));
    auto s = make(2);
    QVERIFY(open(s.get()));
    QCOMPARE(column(grid(s.get()), "budg_nm"), QStringList{"관"});
    leave(edit(s.get(), "edtGovCd"));
    // 10 is the next code after the 관 09; the others' 30, 40 and 50 would have pushed it higher.
    QCOMPARE(edit(s.get(), "edtGovCd")->text(), QString("10"));
    // Typing 0 and leaving asks for an order proposal; 3 follows from the 관 and both 항 taken
    // together, since the 관 alone could not reach it.
    typeInto(edit(s.get(), "edtSort"), "0");
    leave(edit(s.get(), "edtSort"));
    QCOMPARE(edit(s.get(), "edtSort")->text(), QString("3"));
}

void TestBudgCode::proposedGovernmentCodes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("siblings"); // items already under the chosen parent
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaveName"); // leave the name instead of the code box
    QTest::addColumn<QString>("expected");
    // Worked cases: the first 항 under 관 01 gets 01 plus 1, "011"; the twelfth gets 0112 when
    // proposed from the name, but 112 when leaving the code box, just as a typed 7 becomes 007
    // there. 목 codes add two digits, 01101 and 01110, and a typed 7 on level 4 stays 7.
    QTest::newRow("항, first") << 3 << 0 << "" << false << "011";
    QTest::newRow("항, twelfth, reformatted") << 3 << 11 << "" << false << "112";
    QTest::newRow("항, twelfth, from the name") << 3 << 11 << "" << true << "0112";
    QTest::newRow("항, typed 7") << 3 << 0 << "7" << false << "007";
    QTest::newRow("목, first") << 4 << 0 << "" << false << "01101";
    QTest::newRow("목, tenth") << 4 << 9 << "" << false << "01110";
    QTest::newRow("목, from the name") << 4 << 0 << "" << true << "01101";
    QTest::newRow("목, typed 7") << 4 << 0 << "7" << false << "7";
}

void TestBudgCode::proposedGovernmentCodes()
{
    QFETCH(int, level);
    QFETCH(int, siblings);
    QFETCH(QString, typed);
    QFETCH(bool, leaveName);
    QFETCH(QString, expected);
    QVERIFY(budg(*m_db, "000001", "10", "10", "2", "00001", "00000", "01", "관", 1));
    if (level == 4)
        QVERIFY(budg(*m_db, "000001", "10", "10", "3", "00002", "00001", "011", "항", 1));
    // New items hang under 관 00001 on level 3 and under 항 00002 on level 4.
    const QString parent = level == 3 ? "00001" : "00002";
    // Siblings get codes "x1", "x2" and so on, which are not numbers, so the proposal can only
    // follow from how many siblings there are: eleven siblings give order 12, hence 0112.
    for (int i = 1; i <= siblings; ++i)
        QVERIFY(budg(*m_db, "000001", "10", "10", QString::number(level),
                     QString::number(100 + i).rightJustified(5, '0'), parent,
                     "x" + QString::number(i), "형제" + QString::number(i), i));
    auto s = make(level);
    QVERIFY(open(s.get()));
    QLineEdit* gov = edit(s.get(), "edtGovCd");
    // Covers the case where the code box is never visited and the proposal comes when the name box
    // is left.
    if (leaveName) {
        // Cancel puts the focus on the list; the user then clicks into the name.
        QTest::mouseClick(button(s.get(), "BitBtnCancel"), Qt::LeftButton);
        QVERIFY(gov->text().isEmpty());
        leave(edit(s.get(), "edtName"));
    } else {
        typeInto(gov, typed);
        leave(gov);
    }
    QCOMPARE(gov->text(), expected);
}

// Checks that a new 목 lands under the 항 picked in the second combo and not the first, and that
// level 3 hangs its new 항 under the picked 관.
void TestBudgCode::newItemsHangUnderChosenParent()
{
    addTree();
    QVERIFY(budg(*m_db, "000001", "10", "10", "3", "00005", "00001", "012", "지방보조금", 2));
    QVERIFY(budg(*m_db, "000001", "10", "10", "4", "00006", "00005", "01201", "도비", 5));
    auto s = make(4);
    QVERIFY(open(s.get()));
    QCOMPARE(s->windowTitle(), QString("목(항목) 등록"));
    // Parent combos list items as code, ")" and name; picking a 항 narrows the list to its own 목
    // and moves focus to the code box.
    QCOMPARE(items(combo(s.get(), "cb_budg_cd02")), QStringList{"01)보조금수입"});
    QCOMPARE(items(combo(s.get(), "cb_budg_cd03")),
             (QStringList{"011)국고보조금", "012)지방보조금"}));
    combo(s.get(), "cb_budg_cd03")->setCurrentIndex(1);
    QCOMPARE(QApplication::focusWidget(), edit(s.get(), "edtGovCd"));
    QCOMPARE(column(grid(s.get()), "budg_nm"), QStringList{"도비"});
    combo(s.get(), "cb_use_yn")->setCurrentText("N");
    typeInto(edit(s.get(), "edtName"), "시비");
    typeInto(edit(s.get(), "edtSort"), "1");
    m_ui->answers = {true};
    button(s.get(), "BitBtnSave")->click();
    QCOMPARE(m_db->scalar("select prts_cd from t_budg_code where budg_nm = '시비'"),
             QString("00005"));
    // 00007 is the next identifier after the highest one seeded, 00006.
    QCOMPARE(m_db->scalar("select chld_cd from t_budg_code where budg_nm = '시비'"),
             QString("00007"));
    QCOMPARE(m_db->scalar("select gov_cd from t_budg_code where budg_nm = '시비'"),
             QString("01206")); // proposed from the next order when the name was left
    QCOMPARE(m_db->scalar("select use_yn from t_budg_code where budg_nm = '시비'"), QString("N"));
    // The new 목 sorts first; the list stands on it, not on the last row.
    QCOMPARE(column(grid(s.get()), "budg_nm"), (QStringList{"시비", "도비"}));
    QCOMPARE(grid(s.get())->currentValue("chld_cd").toString(), QString("00007"));
    // Clearing after a save puts the use flag back to "Y" on this level.
    QCOMPARE(combo(s.get(), "cb_use_yn")->currentText(), QString("Y"));

    // A 항 saved on level 3 goes to the list's last row and keeps the use flag.
    auto s3 = make(3);
    QVERIFY(open(s3.get()));
    QCOMPARE(items(combo(s3.get(), "cb_budg_cd02")), QStringList{"01)보조금수입"});
    combo(s3.get(), "cb_use_yn")->setCurrentText("N");
    typeInto(edit(s3.get(), "edtName"), "기타보조금");
    typeInto(edit(s3.get(), "edtSort"), "0");
    // With 항 orders 1 and 2 under 관 00001, the proposal after leaving the order box is 3, which
    // the stored row confirms.
    leave(edit(s3.get(), "edtSort"));
    m_ui->answers = {true};
    button(s3.get(), "BitBtnSave")->click();
    QCOMPARE(m_db->scalar("select prts_cd || '/' || lvl_cd || '/' || sort_no from t_budg_code "
                          "where budg_nm = '기타보조금'"),
             QString("00001/3/3"));
    QCOMPARE(grid(s3.get())->currentValue("budg_nm").toString(), QString("기타보조금"));
    QCOMPARE(combo(s3.get(), "cb_use_yn")->currentText(), QString("N"));
}

void TestBudgCode::parentMissingRefusesSave_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("withGwan");
    QTest::newRow("항 without any 관") << 3 << false;
    QTest::newRow("목 without any 관") << 4 << false;
    QTest::newRow("목 under a 관 without 항") << 4 << true;
}

// Each row leaves the parent combo empty; the screen must refuse the save with an info before
// asking the save question, and must keep the typed name.
void TestBudgCode::parentMissingRefusesSave()
{
    QFETCH(int, level);
    QFETCH(bool, withGwan);
    if (withGwan)
        QVERIFY(budg(*m_db, "000001", "10", "10", "2", "00001", "00000", "01", "관", 1));
    auto s = make(level);
    QVERIFY(open(s.get()));
    QVERIFY(s->parentKey().isEmpty());
    typeInto(edit(s.get(), "edtName"), "고아");
    button(s.get(), "BitBtnSave")->click();
    QCOMPARE(m_ui->infos, QStringList{"상위 과목을 먼저 등록하세요."});
    QVERIFY(m_ui->questions.isEmpty());
    QCOMPARE(m_db->count("t_budg_code", "budg_nm = '고아'"), 0);
    QCOMPARE(edit(s.get(), "edtName")->text(), QString("고아"));
}

void TestBudgCode::deleteRefusedWhileReferenced_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("관 with a 항") << 2;
    QTest::newRow("항 with a 목") << 3;
    QTest::newRow("목 with an account code") << 4;
}

// Builds a full expenditure chain, 관 00001, 항 00002 and 목 00003, with an account code under the 목,
// so every level has something below it.
void TestBudgCode::deleteRefusedWhileReferenced()
{
    QFETCH(int, level);
    QVERIFY(budg(*m_db, "000001", "10", "20", "2", "00001", "00000", "01", "인건비", 1));
    QVERIFY(budg(*m_db, "000001", "10", "20", "3", "00002", "00001", "011", "급여", 1));
    QVERIFY(budg(*m_db, "000001", "10", "20", "4", "00003", "00002", "01101", "기본급", 1));
    QVERIFY(acc(*m_db, "000001", "10", "00003", "011010001", "0001", "기본급", 1));
    // A budget document naming the 목 does not hold it.
    QVERIFY(m_db->exec("insert into t_budg_mst(gb_comp_no, busi_cd, chld_cd, acc_no) "
                       "values('000001', '10', '00003', '202601050001')"));
    auto s = make(level);
    QVERIFY(open(s.get()));
    // The seeded rows are all in class 20, so the screen switches to index 1 and stands on the
    // only row of its level.
    combo(s.get(), "cb_clss_cd")->setCurrentIndex(1);
    const QString name = grid(s.get())->currentValue("budg_nm").toString();
    QCOMPARE(name, QString(level == 2 ? "인건비" : level == 3 ? "급여" : "기본급"));

    m_ui->answers = {true};
    button(s.get(), "BitBtnDelete")->click();
    // The confirmation comes first; the refusal follows as an info, and the row stays.
    QCOMPARE(m_ui->questions, QStringList{'"' + name + "\" 자료를 삭제하시겠습니까?"});
    QCOMPARE(m_ui->infos, QStringList{'"' + name + "\" 연결된 자료가 있어 삭제할 수 없습니다."});
    QCOMPARE(m_db->count("t_budg_code", "budg_nm = ?", {name}), 1);

    // Once the level below is gone the item goes.
    if (level == 4)
        QVERIFY(m_db->exec("delete from t_acc_code"));
    else
        QVERIFY(
            m_db->exec("delete from t_budg_code where lvl_cd = ?", {QString::number(level + 1)}));
    m_ui->answers = {true};
    button(s.get(), "BitBtnDelete")->click();
    // Still one info: the second delete went through without another message, and the count label
    // dropped to 0.
    QCOMPARE(m_ui->infos.size(), 1);
    QCOMPARE(m_db->count("t_budg_code", "budg_nm = ?", {name}), 0);
    QCOMPARE(label(s.get(), "LblCnt")->text(), QString("0"));
}

void TestBudgCode::childAddedAfterTheCheckKeepsTheItem_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("관 gets a 항") << 2;
    QTest::newRow("항 gets a 목") << 3;
    QTest::newRow("목 gets an account code") << 4;
}

// The screen's check finds no child; the rival inserts one before the delete runs. The item must
// survive and the user must get the same refusal as when the child was there from the start.
void TestBudgCode::childAddedAfterTheCheckKeepsTheItem()
{
    QFETCH(int, level);
    QVERIFY(budg(*m_db, "000001", "10", "20", "2", "00001", "00000", "01", "인건비", 1));
    if (level >= 3)
        QVERIFY(budg(*m_db, "000001", "10", "20", "3", "00002", "00001", "011", "급여", 1));
    if (level == 4)
        QVERIFY(budg(*m_db, "000001", "10", "20", "4", "00003", "00002", "01101", "기본급", 1));
    // Level 2 targets 00001, level 3 targets 00002 and level 4 targets 00003, matching the
    // identifiers seeded above for each level.
    const QString item = QString::number(level - 1).rightJustified(5, '0');
    auto rival = [&] {
        if (level == 4)
            QVERIFY(acc(*m_db, "000001", "10", item, "011010001", "0001", "기본급", 1));
        else
            QVERIFY(budg(*m_db, "000001", "10", "20", QString::number(level + 1), "00009", item,
                         "999", "새 하위", 1));
    };
    // Held through the base type; the wrapper derives from the concrete screen, so the test drives
    // it like any other.
    std::unique_ptr<BudgCodeScreen> s;
    if (level == 2)
        s = std::make_unique<ChildAddedAfterCheck<TFBudg_code20>>(&m_mod->dm, rival);
    else if (level == 3)
        s = std::make_unique<ChildAddedAfterCheck<TFBudg_code30>>(&m_mod->dm, rival);
    else
        s = std::make_unique<ChildAddedAfterCheck<TFBudg_code40>>(&m_mod->dm, rival);
    QVERIFY(open(s.get()));
    combo(s.get(), "cb_clss_cd")->setCurrentIndex(1);
    const QString name = grid(s.get())->currentValue("budg_nm").toString();
    m_ui->answers = {true};
    button(s.get(), "BitBtnDelete")->click();
    // The item stays with its new child, and the user is told why.
    QCOMPARE(m_ui->infos, QStringList{'"' + name + "\" 연결된 자료가 있어 삭제할 수 없습니다."});
    QCOMPARE(m_db->count("t_budg_code", "chld_cd = ?", {item}), 1);
    QCOMPARE(label(s.get(), "LblCnt")->text(), QString("1"));
}

void TestBudgCode::overlongNumbersAreRefused_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Codes are limited to 18 digits and orders to 9; each case must stop the save with its
    // message and put focus on the offending box.
    QTest::newRow("government code of 20 digits")
        << "12345678901234567890"
        << "1"
        << "정부코드가 너무 깁니다. 숫자 18자리까지 입력하세요."
        << "edtGovCd";
    QTest::newRow("order of 20 digits") << "01"
                                        << "98765432109876543210"
                                        << "정렬 순서가 너무 큽니다. 숫자 9자리까지 입력하세요."
                                        << "edtSort";
    // 3000000000 has ten digits and lies above 2147483647, the largest signed 32-bit integer.
    QTest::newRow("order past the integer column")
        << "01"
        << "3000000000"
        << "정렬 순서가 너무 큽니다. 숫자 9자리까지 입력하세요."
        << "edtSort";
}

void TestBudgCode::overlongNumbersAreRefused()
{
    QFETCH(QString, gov);
    QFETCH(QString, sort);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto s = make(2);
    QVERIFY(open(s.get()));
    QLineEdit* govBox = edit(s.get(), "edtGovCd");
    typeInto(govBox, gov);
    leave(govBox);
    // Not taken for "no number" and replaced by a proposal.
    QCOMPARE(govBox->text(), gov);
    typeInto(edit(s.get(), "edtName"), "긴 번호");
    typeInto(edit(s.get(), "edtSort"), sort);
    leave(edit(s.get(), "edtSort"));
    QCOMPARE(edit(s.get(), "edtSort")->text(), sort);
    button(s.get(), "BitBtnSave")->click();
    QCOMPARE(m_ui->infos, QStringList{message});
    QVERIFY(m_ui->questions.isEmpty());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // Nothing was written and no question was asked, so the refusal happens before the
    // confirmation.
    QCOMPARE(m_db->count("t_budg_code", "gb_comp_no = '000001'"), 0);
}

void TestBudgCode::deleteRepositionsOnPriorRow()
{
    // Four 관 with orders 1 to 4, so the list shows 관1 to 관4 in that order.
    for (int i = 1; i <= 4; ++i)
        QVERIFY(budg(*m_db, "000001", "10", "10", "2", QString::number(i).rightJustified(5, '0'),
                     "00000", "0" + QString::number(i), "관" + QString::number(i), i));
    auto s = make(2);
    QVERIFY(open(s.get()));
    DataGrid* g = grid(s.get());
    // Clicks the third row, 관3, to make it current before loading it.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(2, 0)).center());
    // Loaded for editing first: delete leaves mode and editors alone.
    doubleClickRow(g, 2);
    QCOMPARE(label(s.get(), "gb")->text(), QString("2"));
    m_ui->answers = {true};
    button(s.get(), "BitBtnDelete")->click();
    // After deleting 관3, the list stands on the row before it, while the mode stays 2 and the
    // editors still hold the deleted item's values.
    QCOMPARE(column(g, "budg_nm"), (QStringList{"관1", "관2", "관4"}));
    QCOMPARE(g->currentValue("budg_nm").toString(), QString("관2"));
    QCOMPARE(label(s.get(), "gb")->text(), QString("2"));
    QCOMPARE(edit(s.get(), "edtName")->text(), QString("관3"));
}

// The level-3 list in class 10 holds 국고보조금 and then 지방보조금, so row 1 is the 항 with identifier
// 00005.
void TestBudgCode::editUpdatesByIdentity()
{
    addTree();
    QVERIFY(budg(*m_db, "000001", "10", "10", "3", "00005", "00001", "012", "지방보조금", 2));
    auto s = make(3);
    QVERIFY(open(s.get()));
    QCOMPARE(s->windowTitle(), QString("항(항목) 등록"));
    doubleClickRow(grid(s.get()), 1);
    const QString id = m_db->scalar("select my_id from t_budg_code where chld_cd = '00005'");
    QCOMPARE(label(s.get(), "gb")->text(), QString("2"));
    // lblId shows the row's my_id, which is the key the update goes by.
    QCOMPARE(label(s.get(), "lblId")->text(), id);
    QCOMPARE(edit(s.get(), "edtGovCd")->text(), QString("012"));
    QCOMPARE(edit(s.get(), "edtName")->text(), QString("지방보조금"));
    QCOMPARE(QApplication::focusWidget(), edit(s.get(), "edtName"));
    // Code, name and remarks all change, while the parent and the identifier must not.
    typeInto(edit(s.get(), "edtGovCd"), "019");
    typeInto(edit(s.get(), "edtName"), "시도보조금");
    typeInto(edit(s.get(), "edtDesc"), "변경");
    m_ui->answers = {true};
    button(s.get(), "BitBtnSave")->click();
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("select gov_cd, budg_nm, remarks, prts_cd, chld_cd from t_budg_code where "
                   "my_id = " +
                   id));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("019"));
    QCOMPARE(q.value(1).toString(), QString("시도보조금"));
    QCOMPARE(q.value(2).toString(), QString("변경"));
    QCOMPARE(q.value(3).toString(), QString("00001"));
    QCOMPARE(q.value(4).toString(), QString("00005"));
    // A save returns the screen to mode 1 and keeps the list on the edited row.
    QCOMPARE(label(s.get(), "gb")->text(), QString("1"));
    QCOMPARE(grid(s.get())->currentValue("my_id").toString(), id);
    // Four rows from addTree plus 00005: the edit added no row.
    QCOMPARE(m_db->count("t_budg_code"), 5);
}

void TestBudgCode::refusedWritesKeepInput_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("관") << 2;
    QTest::newRow("항") << 3;
    QTest::newRow("목") << 4;
}

// refuse makes the server turn away one kind of write on the table; allow lifts it again, so the
// update half starts with inserts allowed.
void TestBudgCode::refusedWritesKeepInput()
{
    QFETCH(int, level);
    addTree();
    QVERIFY(budg(*m_db, "000001", "10", "10", "4", "00005", "00002", "01101", "국비", 1));
    auto s = make(level);
    QVERIFY(open(s.get()));
    const int rows = grid(s.get())->rowCount();

    // Everything typed for the new row must survive the refused insert, and the list must keep its
    // row count.
    QVERIFY(refuse(*m_db, "t_budg_code", "INSERT"));
    typeInto(edit(s.get(), "edtGovCd"), "099");
    typeInto(edit(s.get(), "edtName"), "거절될 과목");
    typeInto(edit(s.get(), "edtSort"), "7");
    m_ui->answers = {true};
    button(s.get(), "BitBtnSave")->click();
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains("refused by the server"),
             qPrintable(m_ui->infos.first()));
    QCOMPARE(edit(s.get(), "edtGovCd")->text(), QString("099"));
    QCOMPARE(edit(s.get(), "edtName")->text(), QString("거절될 과목"));
    QCOMPARE(edit(s.get(), "edtSort")->text(), QString("7"));
    QCOMPARE(label(s.get(), "gb")->text(), QString("1"));
    QCOMPARE(grid(s.get())->rowCount(), rows);
    QVERIFY(allow(*m_db, "t_budg_code", "INSERT"));

    // Now an update is refused: row 0 is loaded for editing, and after the refusal the mode stays
    // 2 with the edited name in place.
    QVERIFY(refuse(*m_db, "t_budg_code", "UPDATE"));
    doubleClickRow(grid(s.get()), 0);
    typeInto(edit(s.get(), "edtName"), "고친 이름");
    m_ui->answers = {true};
    button(s.get(), "BitBtnSave")->click();
    QCOMPARE(m_ui->infos.size(), 2);
    QVERIFY(m_ui->infos.last().contains("refused by the server"));
    QCOMPARE(label(s.get(), "gb")->text(), QString("2"));
    QCOMPARE(edit(s.get(), "edtName")->text(), QString("고친 이름"));
    QCOMPARE(m_db->count("t_budg_code", "budg_nm = '고친 이름'"), 0);
}

// Level 4 opened on class 10 lists only the revenue 목; switching to class 20 must rebuild both
// parent combos and the list.
void TestBudgCode::classSwitchShowsOtherTree()
{
    addTree();
    QVERIFY(budg(*m_db, "000001", "10", "10", "4", "00005", "00002", "01101", "국비", 1));
    QVERIFY(budg(*m_db, "000001", "10", "20", "4", "00006", "00004", "01101", "기본급", 1));
    auto s = make(4);
    QVERIFY(open(s.get()));
    QCOMPARE(column(grid(s.get()), "budg_nm"), QStringList{"국비"});
    // Text typed into the code box before the switch must be cleared by it, and focus returns to
    // that box.
    typeInto(edit(s.get(), "edtGovCd"), "123");
    combo(s.get(), "cb_clss_cd")->setFocus();
    combo(s.get(), "cb_clss_cd")->setCurrentIndex(1);
    QCOMPARE(items(combo(s.get(), "cb_budg_cd02")), QStringList{"01)인건비"});
    QCOMPARE(items(combo(s.get(), "cb_budg_cd03")), QStringList{"011)급여"});
    QCOMPARE(column(grid(s.get()), "budg_nm"), QStringList{"기본급"});
    QVERIFY(edit(s.get(), "edtGovCd")->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit(s.get(), "edtGovCd"));
    QCOMPARE(s->clssValue(), QString("20"));
}

// The same 관 is saved under businesses 10 and 20: each business proposes code 01 on its own, while
// identifiers run on across both, 00001 and then 00002.
void TestBudgCode::businessesShareGovCodesNotIdentifiers()
{
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, use_yn) "
                       "values('000001', '20', '둘째사업', 2, 'Y')"));
    // A second module for business 20 of the same organisation.
    TestModule second(*m_db, "000001", "20");
    for (TFDM* dm : {&m_mod->dm, &second.dm}) {
        auto s = make(2, dm);
        QVERIFY(open(s.get()));
        leave(edit(s.get(), "edtGovCd"));
        QCOMPARE(edit(s.get(), "edtGovCd")->text(), QString("01"));
        typeInto(edit(s.get(), "edtName"), "사업수입");
        typeInto(edit(s.get(), "edtSort"), "1");
        m_ui->answers = {true};
        button(s.get(), "BitBtnSave")->click();
        QCOMPARE(column(grid(s.get()), "budg_nm"), QStringList{"사업수입"});
    }
    QCOMPARE(m_db->scalar("select chld_cd from t_budg_code where busi_cd = '10'"),
             QString("00001"));
    QCOMPARE(m_db->scalar("select chld_cd from t_budg_code where busi_cd = '20'"),
             QString("00002"));
    QCOMPARE(m_db->count("t_budg_code", "gov_cd = '01'"), 2);
    // Points the TFDM instance back at the module from init, since second is a local and is
    // destroyed when this function returns.
    TFDM::setInstance(&m_mod->dm);
}

// Rows of organisation 000002 use identifiers 00007 and 00008 and code 05, and none of them may
// leak into organisation 000001.
void TestBudgCode::organisationsStayApart()
{
    QVERIFY(budg(*m_db, "000002", "10", "10", "2", "00007", "00000", "05", "남의관", 1));
    QVERIFY(budg(*m_db, "000002", "10", "10", "3", "00008", "00007", "051", "남의항", 1));
    auto s = make(4);
    QVERIFY(open(s.get()));
    // With no 관 or 항 of its own, the level-4 screen gets empty parent combos.
    QCOMPARE(combo(s.get(), "cb_budg_cd02")->count(), 0);
    QCOMPARE(combo(s.get(), "cb_budg_cd03")->count(), 0);
    auto s2 = make(2);
    QVERIFY(open(s2.get()));
    QCOMPARE(grid(s2.get())->rowCount(), 0);
    leave(edit(s2.get(), "edtGovCd"));
    // 01, not the next code after the other organisation's 05.
    QCOMPARE(edit(s2.get(), "edtGovCd")->text(), QString("01"));
    typeInto(edit(s2.get(), "edtName"), "우리관");
    typeInto(edit(s2.get(), "edtSort"), "1");
    m_ui->answers = {true};
    button(s2.get(), "BitBtnSave")->click();
    // Identifiers are numbered within the organisation.
    QCOMPARE(m_db->scalar("select chld_cd from t_budg_code where gb_comp_no = '000001'"),
             QString("00001"));
}

// QTEST_MAIN builds the QApplication that the widget and focus checks need.
QTEST_MAIN(TestBudgCode)
#include "tst_budgcode.moc"
