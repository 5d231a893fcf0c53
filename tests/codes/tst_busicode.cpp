/*
 * Drives the business-names screen TFBusi_code against a real test database and checks the
 * code-list behaviour the other code screens share with it: the code proposed on opening, Enter
 * walking the editors, the sort order proposed on leaving its field, saving, editing, cancelling,
 * deleting with the list repositioned, refused server writes, a code taken by another workstation,
 * and codes at 100 and past 999. init builds a fresh TestDb with two organisations, empties the
 * first one's businesses and binds a TestModule to organisation 000001. Each test seeds rows with
 * addBusiness, opens a screen on the module's data module, scripts answers into the ScriptedUi,
 * acts through widget names, then compares the recorded questions, warnings and infos with what
 * the database holds.
 */
#include "CodeScreenTest.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "codes/BusiCode.h"

#include <QAction>
#include <QDate>
#include <QtTest>

using namespace screen;

// The business-names screen, and with it the code-list pattern every code screen shares.
class TestBusiCode : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every test; a non-empty TestDb::skipReason skips the whole class instead of
    // failing each test.
    void initTestCase();
    // Runs before each test function and each of its data rows, so no test sees rows or dialogs
    // left by another.
    void init();
    void cleanup();

    void opensWithNextCodeAndList_data();
    void opensWithNextCodeAndList();
    void enterMovesThroughTabOrder();
    void orderProposedWhenLeft_data();
    void orderProposedWhenLeft();
    void savesNewBusiness();
    void blankNameOrNoSendsNothing_data();
    void blankNameOrNoSendsNothing();
    void editLoadsAndUpdates();
    void doubleClickOnEmptyListDoesNothing();
    void deleteRepositions_data();
    void deleteRepositions();
    void refusedWritesKeepInput();
    void editOfRowDeletedMeanwhileIsNotLost();
    void codeTakenByAnotherWorkstation();
    void savesPast100();
    void codesPast999AreRefused();
    void overlongOrderIsRefused();
    void organisationsStayApart();

private:
    // Seeds one business row; org defaults to the fixture's own organisation, so only rows meant
    // for the other one pass 000002.
    void addBusiness(const QString& code, const QString& name, int sort,
                     const QString& org = "000001");
    // Created in init and released in cleanup in reverse order, because the module and the screens
    // it serves are built on this database.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
};

void TestBusiCode::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

// Rebuilds database, module and scripted UI from scratch for every test and data row.
void TestBusiCode::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // Two organisations, so the list, the code allocation, the proposed order and deletes can be
    // shown to stay within 000001.
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    QVERIFY(m_db->addOrganisation("000002", "둘째복지관", "second01", "pw1234"));
    // Each test lays out the businesses it needs.
    QVERIFY(m_db->exec("delete from t_busi_code where gb_comp_no = '000001'"));
    // Binds the module to organisation 000001; every screen built on m_mod->dm works in that
    // scope.
    m_mod = std::make_unique<TestModule>(*m_db, "000001", "10");
    m_ui = std::make_unique<ScriptedUi>();
}

// Checks the ScriptedUi before tearing down, so a dialog the test did not script fails the test
// that caused it.
void TestBusiCode::cleanup()
{
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(" | ")));
    // Released UI first, then the module, then the database, so nothing is left holding the
    // database after it is gone.
    m_ui.reset();
    m_mod.reset();
    m_db.reset();
}

// Values are bound, not spliced into the text; use_yn is always 'Y' and remarks empty, and tests
// that need other values update the row afterwards.
void TestBusiCode::addBusiness(const QString& code, const QString& name, int sort,
                               const QString& org)
{
    // A QVERIFY failing inside this helper records the failure and returns from the helper only;
    // the calling test carries on.
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, use_yn, "
                       "remarks) values(?, ?, ?, ?, 'Y', '')",
                       {org, code, name, sort}));
}

// Each row gives the codes already stored and the code the screen must propose: numeric successor
// of the highest, but never below 10.
void TestBusiCode::opensWithNextCodeAndList_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("shown");
    // An empty list starts at 10.
    QTest::newRow("no business yet") << QStringList{} << "10";
    QTest::newRow("after 10") << QStringList{"10"} << "11";
    // "09" is read as 9, so its successor would be 10 in any case.
    QTest::newRow("after 09") << QStringList{"09"} << "10";
    // "99" and "10" give 100: the highest is taken as a number, and the new code may grow to three
    // digits.
    QTest::newRow("after 99") << QStringList{"10", "99"} << "100";
    // A one-digit maximum of 5 would give 6, but the proposal is raised to the floor of 10.
    QTest::newRow("one-digit maximum") << QStringList{"5"} << "10";
    // Ninety-one codes, 10 through 100, so the expected 101 can only come from comparing them as
    // numbers.
    QStringList upTo100;
    for (int c = 10; c <= 100; ++c)
        upTo100 << QString::number(c);
    // Compared as text "99" is the greatest and "100" would come again.
    QTest::newRow("after 10..99 and 100") << upTo100 << "101";
}

// Seeds the row's codes with sort orders 1, 2, 3 and so on, then checks the freshly opened screen
// in new mode.
void TestBusiCode::opensWithNextCodeAndList()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, shown);
    // Pre-increment below makes the first seeded sort order 1, not 0.
    int sort = 0;
    for (const QString& c : codes)
        addBusiness(c, "사업" + c, ++sort);
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    QCOMPARE(s.windowTitle(), QString("사업명 등록"));
    // The code is proposed by the screen and read-only: the user never types it.
    QCOMPARE(edit(&s, "edtCode")->text(), shown);
    QVERIFY(edit(&s, "edtCode")->isReadOnly());
    QCOMPARE(label(&s, "LblCnt")->text(), QString::number(codes.size()));
    QCOMPARE(grid(&s)->rowCount(), codes.size());
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtName"));
    // In new mode Cancel is off and Delete is on; edit mode swaps both, see editLoadsAndUpdates.
    QVERIFY(!button(&s, "BitBtnCancel")->isEnabled());
    QVERIFY(button(&s, "BitBtnDelete")->isEnabled());
}

// On an empty list, Return moves focus along name, sort, description, then Save, each step taken
// from wherever focus is at the moment.
void TestBusiCode::enterMovesThroughTabOrder()
{
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    // Focus starts on the read-only code editor, so the first Return must leave it for the name.
    edit(&s, "edtCode")->setFocus();
    const QList<QWidget*> expected = {edit(&s, "edtName"), edit(&s, "edtSort"), edit(&s, "edtDesc"),
                                      button(&s, "BitBtnSave")};
    for (QWidget* next : expected) {
        // The key goes to the current focus widget, not to a fixed editor, so a wrong hop shows up
        // at the very next comparison.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Enter in the name is swallowed: nothing typed, nothing saved.
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 0);
    // Reaching Save by Return must not press it: no save question was asked.
    QVERIFY(m_ui->questions.isEmpty());
}

// One business of 000001 at order 7 and one of 000002 at order 40; an empty, zero or non-numeric
// order becomes 8, one past the organisation's own highest, while a typed number is kept.
void TestBusiCode::orderProposedWhenLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty") << ""
                           << "8";
    QTest::newRow("zero") << "0"
                          << "8";
    QTest::newRow("letters") << "abc"
                             << "8";
    QTest::newRow("a number stays") << "5"
                                    << "5";
}

void TestBusiCode::orderProposedWhenLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, after);
    addBusiness("10", "가", 7);
    // The other organisation's larger order 40 must not count; otherwise the proposal would be 41.
    addBusiness("11", "둘째 기관의 더 큰 순서", 40, "000002");
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    QLineEdit* sort = edit(&s, "edtSort");
    typeInto(sort, typed);
    // Leaving the field is what triggers the proposal, and focus then lands on the description.
    leave(sort);
    QCOMPARE(sort->text(), after);
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtDesc"));
}

// Saves a new business after one existing row at code 10 and order 1, and checks every stored
// column and the screen state after the save.
void TestBusiCode::savesNewBusiness()
{
    addBusiness("10", "기존사업", 1);
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    QCOMPARE(edit(&s, "edtCode")->text(), QString("11"));
    // Single quotes in name and remarks must reach the database unchanged.
    typeInto(edit(&s, "edtName"), "O'Brien 지원사업");
    QTest::keyClick(edit(&s, "edtName"), Qt::Key_Return);
    // Return on the empty order field proposes 2, one past the only stored order 1.
    QTest::keyClick(edit(&s, "edtSort"), Qt::Key_Return); // proposes 2
    QCOMPARE(edit(&s, "edtSort")->text(), QString("2"));
    typeInto(edit(&s, "edtDesc"), "비고 '따옴표'");
    combo(&s, "cb_use_yn")->setCurrentText("N");
    // One yes answer for the one save question.
    m_ui->answers = {true};
    QTest::mouseClick(button(&s, "BitBtnSave"), Qt::LeftButton);

    QCOMPARE(m_ui->questions, QStringList{"저장하시겠습니까?"});
    // The save question is not flagged as a warning, unlike the delete questions in
    // deleteRepositions.
    QCOMPARE(m_ui->warnings, QList<bool>{false});
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("select busi_nm, sort_no, remarks, use_yn, reg_date from t_busi_code "
                   "where gb_comp_no = '000001' and busi_cd = '11'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("O'Brien 지원사업"));
    QCOMPARE(q.value(1).toInt(), 2);
    QCOMPARE(q.value(2).toString(), QString("비고 '따옴표'"));
    QCOMPARE(q.value(3).toString(), QString("N"));
    // reg_date is stored as today's date in yyyy-MM-dd form.
    QCOMPARE(q.value(4).toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    // Back to new mode on the list's last row, the next code shown.
    QCOMPARE(label(&s, "LblCnt")->text(), QString("2"));
    QCOMPARE(grid(&s)->currentValue("busi_cd").toString(), QString("11"));
    QCOMPARE(edit(&s, "edtCode")->text(), QString("12"));
    QVERIFY(edit(&s, "edtName")->text().isEmpty());
    QVERIFY(edit(&s, "edtSort")->text().isEmpty());
    QVERIFY(!s.isEditMode());
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtName"));
    // A successful save shows no notice.
    QVERIFY(m_ui->infos.isEmpty());
}

// Two ways a save stops before writing: a name of spaces only is refused with a notice and no
// question; a real name answered no asks and then writes nothing.
void TestBusiCode::blankNameOrNoSendsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asked");
    QTest::newRow("spaces only") << "   " << false;
    QTest::newRow("answered no") << "새사업" << true;
}

// Whichever way it stops, the typed name and order stay and the proposed code stays 10, since
// nothing was stored.
void TestBusiCode::blankNameOrNoSendsNothing()
{
    QFETCH(QString, name);
    QFETCH(bool, asked);
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    typeInto(edit(&s, "edtName"), name);
    typeInto(edit(&s, "edtSort"), "3");
    // An answer is scripted only for the row that is expected to ask.
    if (asked)
        m_ui->answers = {false};
    button(&s, "BitBtnSave")->click();
    // init removes only 000001's businesses, so the single row counted here belongs to 000002.
    QCOMPARE(m_db->count("t_busi_code"), 1); // the other organisation's
    QCOMPARE(m_ui->questions.size(), asked ? 1 : 0);
    QCOMPARE(m_ui->infos, asked ? QStringList{} : QStringList{"사업명을 하세요."});
    QCOMPARE(edit(&s, "edtName")->text(), name);
    QCOMPARE(edit(&s, "edtSort")->text(), QString("3"));
    QCOMPARE(edit(&s, "edtCode")->text(), QString("10"));
    if (!asked)
        QCOMPARE(QApplication::focusWidget(), edit(&s, "edtName"));
}

// Loads the second row into the editors, updates it, then loads the first row and cancels,
// checking that the cancel writes nothing.
void TestBusiCode::editLoadsAndUpdates()
{
    addBusiness("10", "첫사업", 1);
    addBusiness("11", "둘째사업", 2);
    // Sets use_yn and remarks on row 11 so the load can be seen to fill the combo and the
    // description as well.
    QVERIFY(m_db->exec("update t_busi_code set use_yn = 'N', remarks = '메모' where busi_cd = '11' "
                       "and gb_comp_no = '000001'"));
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    // Row 1 in code order is business 11.
    doubleClickRow(grid(&s), 1);
    QVERIFY(s.isEditMode());
    QCOMPARE(edit(&s, "edtCode")->text(), QString("11"));
    QCOMPARE(edit(&s, "edtName")->text(), QString("둘째사업"));
    QCOMPARE(edit(&s, "edtSort")->text(), QString("2"));
    QCOMPARE(edit(&s, "edtDesc")->text(), QString("메모"));
    QCOMPARE(combo(&s, "cb_use_yn")->currentText(), QString("N"));
    // Edit mode turns Cancel on and Delete off, the reverse of new mode.
    QVERIFY(button(&s, "BitBtnCancel")->isEnabled());
    QVERIFY(!button(&s, "BitBtnDelete")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtName"));

    typeInto(edit(&s, "edtName"), "고친사업");
    // "1,000" is stored as 1000: the thousands separator is dropped.
    typeInto(edit(&s, "edtSort"), "1,000");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    QCOMPARE(m_db->scalar("select busi_nm from t_busi_code where busi_cd = '11' and gb_comp_no = "
                          "'000001'"),
             QString("고친사업"));
    QCOMPARE(m_db->scalar("select sort_no from t_busi_code where busi_cd = '11' and gb_comp_no = "
                          "'000001'"),
             QString("1000"));
    // Still two rows: the save updated row 11 and inserted nothing.
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 2);
    QVERIFY(!s.isEditMode());
    // After the update the screen is back in new mode proposing 12, with the grid kept on the
    // updated row 11.
    QCOMPARE(edit(&s, "edtCode")->text(), QString("12"));
    QVERIFY(!button(&s, "BitBtnCancel")->isEnabled());
    QCOMPARE(grid(&s)->currentValue("busi_cd").toString(), QString("11"));

    // Cancel leaves edit mode without writing.
    doubleClickRow(grid(&s), 0);
    typeInto(edit(&s, "edtName"), "버릴 이름");
    button(&s, "BitBtnCancel")->click();
    QVERIFY(!s.isEditMode());
    QVERIFY(edit(&s, "edtName")->text().isEmpty());
    // Cancel puts focus on the grid, not on the name editor.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid(&s)));
    QCOMPARE(m_db->scalar("select busi_nm from t_busi_code where busi_cd = '10' and gb_comp_no = "
                          "'000001'"),
             QString("첫사업"));
}

// A double click on an empty list must neither enter edit mode nor clear what is being typed.
void TestBusiCode::doubleClickOnEmptyListDoesNothing()
{
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    typeInto(edit(&s, "edtName"), "입력중");
    // The point (20, 10) in the viewport of an empty grid hits no row.
    QTest::mouseDClick(grid(&s)->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(!s.isEditMode());
    QCOMPARE(edit(&s, "edtName")->text(), QString("입력중"));
    // The proposed code 10 is untouched.
    QCOMPARE(edit(&s, "edtCode")->text(), QString("10"));
}

// Four rows, codes 10 to 13; after a delete the current row is the one before the deleted row, or
// the new first row when the first is deleted.
void TestBusiCode::deleteRepositions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("viaPopup");
    QTest::addColumn<QString>("after");
    // Deleting 10 leaves 11 as the new first row.
    QTest::newRow("first row, button") << 0 << false << "11";
    // Deleting 12 moves to 11, the row before it.
    QTest::newRow("third row, button") << 2 << false << "11";
    // Deleting the last row 13 moves to 12; this row deletes through the popup item while in edit
    // mode.
    QTest::newRow("last row, popup") << 3 << true << "12";
}

// Asks twice for the same row, no then yes, and checks the count label, the current row and that
// the mode is unchanged.
void TestBusiCode::deleteRepositions()
{
    QFETCH(int, row);
    QFETCH(bool, viaPopup);
    QFETCH(QString, after);
    addBusiness("10", "가사업", 1);
    addBusiness("11", "나사업", 2);
    addBusiness("12", "다사업", 3);
    addBusiness("13", "라사업", 4);
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    const QStringList before = column(grid(&s), "busi_nm");
    // Clicks the centre of the row's first cell to make that row current.
    QTest::mouseClick(grid(&s)->viewport(), Qt::LeftButton, {},
                      grid(&s)->visualRect(grid(&s)->model()->index(row, 0)).center());
    // The name is taken from the list before the delete, since the question quotes it.
    const QString name = before.at(row);

    // "No" first: nothing is deleted.
    m_ui->answers = {false};
    button(&s, "BitBtnDelete")->click();
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 4);

    m_ui->answers = {true};
    if (viaPopup) {
        // The popup item works even while the delete button is disabled (edit mode).
        doubleClickRow(grid(&s), row);
        QVERIFY(!button(&s, "BitBtnDelete")->isEnabled());
        find<QAction>(&s, "N1")->trigger();
    } else {
        button(&s, "BitBtnDelete")->click();
    }
    // The question quotes the business name, e.g. "나사업" for row 1.
    const QString question = '"' + name + "\" 자료를 삭제하시겠습니까?";
    // Two identical questions: the one answered no and the one answered yes.
    QCOMPARE(m_ui->questions, (QStringList{question, question}));
    // Both delete questions are flagged as warnings.
    QCOMPARE(m_ui->warnings, (QList<bool>{true, true}));
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001' and busi_nm = ?", {name}), 0);
    // The count label follows the delete: four rows become three.
    QCOMPARE(label(&s, "LblCnt")->text(), QString("3"));
    QCOMPARE(grid(&s)->currentValue("busi_cd").toString(), after);
    // Mode and editors are left alone.
    QCOMPARE(s.isEditMode(), viaPopup);
}

// Refuses insert, update and delete in turn and checks that each refusal is reported and that the
// input and mode are kept for a retry.
void TestBusiCode::refusedWritesKeepInput()
{
    addBusiness("10", "가사업", 1);
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));

    // A refused insert: the server's text, input and new mode kept.
    QVERIFY(refuse(*m_db, "t_busi_code", "INSERT"));
    typeInto(edit(&s, "edtName"), "거절될 사업");
    typeInto(edit(&s, "edtSort"), "4");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    // One notice carrying the server's refusal text.
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains("refused by the server"),
             qPrintable(m_ui->infos.first()));
    QCOMPARE(edit(&s, "edtName")->text(), QString("거절될 사업"));
    QCOMPARE(edit(&s, "edtSort")->text(), QString("4"));
    // A refused insert stays in new mode.
    QVERIFY(!s.isEditMode());
    // The same input saves once inserts are allowed again.
    QVERIFY(allow(*m_db, "t_busi_code", "INSERT"));
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    QCOMPARE(m_db->count("t_busi_code", "busi_nm = '거절될 사업'"), 1);

    // A refused update: the change is not lost in silence.
    QVERIFY(refuse(*m_db, "t_busi_code", "UPDATE"));
    // Row 0 in code order is business 10.
    doubleClickRow(grid(&s), 0);
    typeInto(edit(&s, "edtName"), "고친 이름");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    QCOMPARE(m_ui->infos.size(), 2);
    QVERIFY(m_ui->infos.last().contains("refused by the server"));
    // A refused update stays in edit mode with the changed name, so a second save can retry it.
    QVERIFY(s.isEditMode());
    QCOMPARE(edit(&s, "edtName")->text(), QString("고친 이름"));
    QVERIFY(allow(*m_db, "t_busi_code", "UPDATE"));
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    QCOMPARE(m_db->scalar("select busi_nm from t_busi_code where busi_cd = '10' and gb_comp_no = "
                          "'000001'"),
             QString("고친 이름"));
    // The retried update succeeds and returns the screen to new mode.
    QVERIFY(!s.isEditMode());

    // A refused delete says so and keeps the row in the list.
    QVERIFY(refuse(*m_db, "t_busi_code", "DELETE"));
    m_ui->answers = {true};
    // The delete notice is the screen's own prefix; the count label stays at 2, so the row is
    // still listed.
    button(&s, "BitBtnDelete")->click();
    QVERIFY(m_ui->infos.last().startsWith("삭제하지 못했습니다."));
    QCOMPARE(label(&s, "LblCnt")->text(), QString("2"));
}

// Loads business 11 for editing, deletes it through the popup while its editors are still filled,
// then saves.
void TestBusiCode::editOfRowDeletedMeanwhileIsNotLost()
{
    addBusiness("10", "가사업", 1);
    addBusiness("11", "나사업", 2);
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    // Row 1 is business 11; double-clicking enters edit mode on it.
    doubleClickRow(grid(&s), 1);
    m_ui->answers = {true};
    // The popup item deletes the row being edited; only business 10 is left.
    find<QAction>(&s, "N1")->trigger();
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 1);
    typeInto(edit(&s, "edtName"), "고친 나사업");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    // The update finds no row and says it was deleted elsewhere.
    QCOMPARE(m_ui->infos, QStringList{"수정할 자료가 없습니다. 다른 곳에서 삭제되었습니다."});
    // Back to new mode with a fresh code and the list read again; the input stays.
    QVERIFY(!s.isEditMode());
    QVERIFY(!button(&s, "BitBtnCancel")->isEnabled());
    // With only 10 stored, 11 is free again and is proposed.
    QCOMPARE(edit(&s, "edtCode")->text(), QString("11"));
    QCOMPARE(edit(&s, "edtName")->text(), QString("고친 나사업"));
    QCOMPARE(label(&s, "LblCnt")->text(), QString("1"));
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 1);
    // The next save stores the kept input as a new business.
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    // Still one notice: the second save goes through as an insert without a new message.
    QCOMPARE(m_ui->infos.size(), 1);
    QCOMPARE(m_db->scalar("select busi_nm from t_busi_code where gb_comp_no = '000001' and "
                          "busi_cd = '11'"),
             QString("고친 나사업"));
}

// Screen a proposes 11; a second module for the same organisation saves 11 first; a's own save
// must then land under another code instead of failing.
void TestBusiCode::codeTakenByAnotherWorkstation()
{
    addBusiness("10", "가사업", 1);
    TFBusi_code a(&m_mod->dm);
    QVERIFY(open(&a));
    QCOMPARE(edit(&a, "edtCode")->text(), QString("11"));

    // Another workstation, its own module and connections, saves "11" first.
    TestModule other(*m_db, "000001", "10");
    // A separate TestModule for the same organisation, with its own data module.
    TFBusi_code b(&other.dm);
    QVERIFY(open(&b));
    typeInto(edit(&b, "edtName"), "먼저 저장");
    typeInto(edit(&b, "edtSort"), "2");
    // One yes for b's save question.
    m_ui->answers = {true};
    button(&b, "BitBtnSave")->click();

    // Screen a is opened again before saving.
    QVERIFY(open(&a));
    typeInto(edit(&a, "edtName"), "나중 저장");
    typeInto(edit(&a, "edtSort"), "3");
    m_ui->answers = {true};
    button(&a, "BitBtnSave")->click();
    QCOMPARE(m_db->scalar("select busi_nm from t_busi_code where gb_comp_no = '000001' and "
                          "busi_cd = '12'"),
             QString("나중 저장"));
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 3);
    // One notice naming both codes: 11, which was taken, and 12, under which a's row was stored.
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains("\"11\"") && m_ui->infos.first().contains("\"12\""),
             qPrintable(m_ui->infos.first()));
    // Points the shared TFDM instance back at the fixture's data module before `other` is
    // destroyed at the end of this function.
    TFDM::setInstance(&m_mod->dm);
}

// Ninety-one businesses, codes 10 through 100; the new one must be stored as 101 and the next
// proposal must be 102.
void TestBusiCode::savesPast100()
{
    for (int c = 10; c <= 100; ++c)
        addBusiness(QString::number(c), "사업" + QString::number(c), c);
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    typeInto(edit(&s, "edtName"), "백한번째");
    typeInto(edit(&s, "edtSort"), "200");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    // No notice at all: the save met no duplicate code.
    QVERIFY2(m_ui->infos.isEmpty(), qPrintable(m_ui->infos.join(" | ")));
    QCOMPARE(m_db->scalar("select busi_nm from t_busi_code where gb_comp_no = '000001' and "
                          "busi_cd = '101'"),
             QString("백한번째"));
    QCOMPARE(edit(&s, "edtCode")->text(), QString("102"));
}

// With 999 stored the allocator has no code left, so the code editor is empty from opening, and
// saving stops with the allocator's notice and sends nothing.
void TestBusiCode::codesPast999AreRefused()
{
    addBusiness("999", "마지막", 1);
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    QVERIFY(edit(&s, "edtCode")->text().isEmpty());
    typeInto(edit(&s, "edtName"), "넘치는 사업");
    typeInto(edit(&s, "edtSort"), "2");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    // The allocator's own message, not the server's; nothing sent.
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains("사업코드를 더 만들 수 없습니다") &&
                 m_ui->infos.first().contains("999"),
             qPrintable(m_ui->infos.first()));
    // The notice is not a database unique-key error.
    QVERIFY(!m_ui->infos.first().contains("UNIQUE", Qt::CaseInsensitive));
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 1);
    // The typed name stays for the user.
    QCOMPARE(edit(&s, "edtName")->text(), QString("넘치는 사업"));
}

// Twenty digits typed into the order field are kept as typed on leaving it, and the save is
// refused with the nine-digit notice before any question.
void TestBusiCode::overlongOrderIsRefused()
{
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    typeInto(edit(&s, "edtName"), "새사업");
    QLineEdit* sort = edit(&s, "edtSort");
    typeInto(sort, "12345678901234567890");
    leave(sort);
    // Not taken for "no number": the typed digits stay ...
    QCOMPARE(sort->text(), QString("12345678901234567890"));
    button(&s, "BitBtnSave")->click();
    // ... and are refused before the question, instead of being stored as 0.
    QCOMPARE(m_ui->infos, QStringList{"정렬 순서가 너무 큽니다. 숫자 9자리까지 입력하세요."});
    QVERIFY(m_ui->questions.isEmpty());
    // Focus goes back to the order field for correction.
    QCOMPARE(QApplication::focusWidget(), sort);
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 0);
}

// Businesses of 000002 neither appear in 000001's list nor block its codes, and a delete from the
// list removes 000001's row only.
void TestBusiCode::organisationsStayApart()
{
    addBusiness("10", "우리사업", 1);
    addBusiness("12", "남의사업", 1, "000002");
    addBusiness("13", "남의둘째", 2, "000002");
    TFBusi_code s(&m_mod->dm);
    QVERIFY(open(&s));
    QCOMPARE(column(grid(&s), "busi_nm"), QStringList{"우리사업"});
    // 11 is proposed although 000002 holds 12 and 13: codes are counted per organisation.
    QCOMPARE(edit(&s, "edtCode")->text(), QString("11"));
    m_ui->answers = {true};
    button(&s, "BitBtnDelete")->click();
    // 000002 keeps its three rows: the one it already had plus 12 and 13.
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000002'"), 3);
    QCOMPARE(m_db->count("t_busi_code", "gb_comp_no = '000001'"), 0);
}

// QTEST_MAIN supplies main(); the generated .moc is included because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestBusiCode)
#include "tst_busicode.moc"
