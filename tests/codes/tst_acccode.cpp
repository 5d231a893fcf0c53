/*
 * Drives the account-code (세목) screen TFAcc_code and its overview window TFAcc_code_list_show
 * against a fresh database for every test. init builds two organisations and, for organisation
 * 000001 business "10", an expenditure and a revenue budget tree, then a module bound to that
 * organisation and a ScriptedUi that records questions, infos, warnings, the clipboard and opened
 * files and hands out the scripted answers. Each test adds account rows with acc, acts through
 * keys, clicks and buttons, and checks both the widgets and the stored rows. cleanup clears the
 * overview's exec hook, fails the test on any unexpected dialog, and tears down in reverse order
 * of creation.
 */
#include "CodeScreenTest.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "codes/AccCode.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

using namespace screen;

// The account-code screen and its overview against a real database.
class TestAccCode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnFirstItemsOfExpenditure();
    void codesRunAcrossEveryMok();
    void choosingParentsRefillsAndReloads();
    void editChangesOnlyNameOrderFlagRemarks();
    void deletingOnlyCodeLeavesEmptyListAndNextCode();
    void mokMissingRefusesSave();
    void refusedWritesKeepInput();
    void codeTakenByAnotherWorkstation();
    void overviewListsEveryMok();
    void overviewNotShownWithoutMok();
    void organisationsStayApart();
    void worksAsChildWindow();
    void codeTitleIsNotClipped();

private:
    // Recreated in init for every test. cleanup resets them UI first, then module, then database,
    // because the module is built on the database.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
};

void TestAccCode::initTestCase()
{
    // The whole class is skipped, with TestDb's own reason, when that reason is non-empty.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestAccCode::init()
{
    // A new database per test, so codes proposed in one test never depend on rows left by another.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    QVERIFY(m_db->addOrganisation("000002", "둘째복지관", "second01", "pw1234"));
    const QString org = "000001";
    // Expenditure: 관 01 인건비 > 항 011 급여 > 목 01101 기본급, 01102 수당;
    //              관 01 > 항 012 복리후생 > 목 01201 건강보험;  관 02 운영비 without 항.
    QVERIFY(budg(*m_db, org, "10", "20", "2", "00001", "00000", "01", "인건비", 1));
    QVERIFY(budg(*m_db, org, "10", "20", "3", "00002", "00001", "011", "급여", 1));
    QVERIFY(budg(*m_db, org, "10", "20", "4", "00003", "00002", "01101", "기본급", 1));
    QVERIFY(budg(*m_db, org, "10", "20", "4", "00004", "00002", "01102", "수당", 2));
    QVERIFY(budg(*m_db, org, "10", "20", "3", "00005", "00001", "012", "복리후생", 2));
    QVERIFY(budg(*m_db, org, "10", "20", "4", "00006", "00005", "01201", "건강보험", 1));
    QVERIFY(budg(*m_db, org, "10", "20", "2", "00007", "00000", "02", "운영비", 2));
    // Revenue tree of the same business.
    QVERIFY(budg(*m_db, org, "10", "10", "2", "00010", "00000", "01", "보조금", 1));
    QVERIFY(budg(*m_db, org, "10", "10", "3", "00011", "00010", "011", "국고보조금", 1));
    QVERIFY(budg(*m_db, org, "10", "10", "4", "00012", "00011", "01101", "국비", 1));
    // The module works in organisation 000001 and business "10"; the rows under business "20" or
    // organisation 000002 are there to show they are ignored.
    m_mod = std::make_unique<TestModule>(*m_db, org, "10");
    m_ui = std::make_unique<ScriptedUi>();
}

void TestAccCode::cleanup()
{
    // The hook is reachable from every test; clearing it keeps a lambda that captured a finished
    // test's locals from running in the next one.
    TFAcc_code_list_show::execHook() = nullptr;
    // Any dialog the ScriptedUi was not prepared for fails the test here, after its own checks.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(" | ")));
    m_ui.reset();
    m_mod.reset();
    m_db.reset();
}

void TestAccCode::opensOnFirstItemsOfExpenditure()
{
    // One code, 0001, under 목 01101 (chld_cd 00003), so the screen should propose 0002 as the next
    // code.
    QVERIFY(acc(*m_db, "000001", "10", "00003", "011010001", "0001", "기본급", 1));
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    QCOMPARE(s.windowTitle(), QString("계정(세목)코드등록"));
    // The screen opens on 세출 with the classification locked, and each parent list starts on its
    // first entry: 관 01, 항 011, 목 01101.
    QCOMPARE(combo(&s, "cb_clss_cd")->currentText(), QString("세출"));
    QVERIFY(!combo(&s, "cb_clss_cd")->isEnabled());
    QCOMPARE(items(combo(&s, "cb_budg_cd02")), (QStringList{"01)인건비", "02)운영비"}));
    QCOMPARE(items(combo(&s, "cb_budg_cd03")), (QStringList{"011)급여", "012)복리후생"}));
    QCOMPARE(items(combo(&s, "cb_budg_cd04")), (QStringList{"01101)기본급", "01102)수당"}));
    QCOMPARE(column(grid(&s), "budg_nm"), QStringList{"01101)기본급"});
    QCOMPARE(label(&s, "LblCnt")->text(), QString("1"));
    QCOMPARE(label(&s, "gb")->text(), QString("1"));
    // The focus starts on the read-only code field; Enter from there moves through name, order and
    // remarks to the save button.
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtAccCd"));
    QVERIFY(edit(&s, "edtAccCd")->isReadOnly());
    // Enter walks the editors in their order.
    const QList<QWidget*> order = {edit(&s, "edtAccNm"), edit(&s, "edtSort"), edit(&s, "edtDesc"),
                                   button(&s, "BitBtnSave")};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Walking past the code field fills in the next code: one above the highest, 0001, gives 0002.
    QCOMPARE(edit(&s, "edtAccCd")->text(), QString("0002"));
}

void TestAccCode::codesRunAcrossEveryMok()
{
    // Other businesses and organisations number on their own.
    QVERIFY(acc(*m_db, "000001", "20", "00099", "9", "0007", "딴사업", 1));
    QVERIFY(acc(*m_db, "000002", "10", "00003", "9", "0009", "딴기관", 1));
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    leave(edit(&s, "edtAccCd"));
    QCOMPARE(edit(&s, "edtAccCd")->text(), QString("0001"));
    typeInto(edit(&s, "edtAccNm"), "기본급(정규직)");
    // Leaving an empty order field fills in 1, as no code exists yet under this 목.
    leave(edit(&s, "edtSort"));
    QCOMPARE(edit(&s, "edtSort")->text(), QString("1"));
    // The save asks a question first; the scripted "yes" lets it go ahead.
    m_ui->answers = {true};
    QTest::mouseClick(button(&s, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->questions, QStringList{"저장하시겠습니까?"});
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("select gov_cd, chld_cd, clss_cd, busi_cd, acc_nm, sort_no, use_yn from "
                   "t_acc_code where gb_comp_no = '000001' and acc_cd = '0001'"));
    QVERIFY(q.next());
    // gov_cd joins the 목 code and the account code: 01101 + 0001 gives 011010001.
    QCOMPARE(q.value(0).toString(), QString("011010001"));
    QCOMPARE(q.value(1).toString(), QString("00003"));
    QCOMPARE(q.value(2).toString(), QString("20"));
    QCOMPARE(q.value(3).toString(), QString("10"));
    QCOMPARE(q.value(4).toString(), QString("기본급(정규직)"));
    QCOMPARE(q.value(5).toInt(), 1);
    QCOMPARE(q.value(6).toString(), QString("Y"));
    q.finish(); // SQLite: an unfinished read keeps this connection on an old snapshot
    // After saving, the grid selects the new row and the editors clear, ready for the next entry.
    QCOMPARE(grid(&s)->currentValue("acc_cd").toString(), QString("0001"));
    QVERIFY(edit(&s, "edtAccCd")->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtAccCd"));

    // Another 목 proposes its name. Cancel then clears the editors and leaves the focus on
    // the list, so a click straight into the name skips the code box: the code is made on
    // saving.
    combo(&s, "cb_budg_cd04")->setCurrentIndex(1);
    QCOMPARE(edit(&s, "edtAccNm")->text(), QString("수당"));
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtAccNm"));
    QCOMPARE(label(&s, "LblCnt")->text(), QString("0"));
    QTest::mouseClick(button(&s, "BitBtnCancel"), Qt::LeftButton);
    QVERIFY(edit(&s, "edtAccCd")->text().isEmpty());
    typeInto(edit(&s, "edtAccNm"), "수당");
    typeInto(edit(&s, "edtSort"), "3");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    // Under 목 01102 the next code is still 0002, because numbering runs across every 목 of the
    // business; gov_cd is 01102 + 0002 and chld_cd is that 목's key 00004.
    QCOMPARE(m_db->scalar("select acc_cd || '/' || gov_cd || '/' || chld_cd from t_acc_code "
                          "where acc_nm = '수당'"),
             QString("0002/011020002/00004"));
    // A new code that no other workstation took saves without any message.
    QVERIFY2(m_ui->infos.isEmpty(), qPrintable(m_ui->infos.join("|")));
    QCOMPARE(column(grid(&s), "acc_nm"), QStringList{"수당"});
    QCOMPARE(column(grid(&s), "budg_nm"), QStringList{"01102)수당"});
    QVERIFY(m_ui->infos.isEmpty());
}

void TestAccCode::choosingParentsRefillsAndReloads()
{
    QVERIFY(acc(*m_db, "000001", "10", "00006", "012010001", "0001", "직장건강보험", 1));
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    leave(edit(&s, "edtAccCd"));
    typeInto(edit(&s, "edtAccNm"), "입력중");
    // Choosing 항 012 refills the 목 list with its only 목 and reloads the grid for it, clearing the
    // proposed code.
    combo(&s, "cb_budg_cd03")->setCurrentIndex(1);
    QCOMPARE(items(combo(&s, "cb_budg_cd04")), QStringList{"01201)건강보험"});
    QCOMPARE(column(grid(&s), "acc_nm"), QStringList{"직장건강보험"});
    QVERIFY(edit(&s, "edtAccCd")->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtAccCd"));
    // Refilling the 목 list is not a choice of 목: no name is proposed.
    QCOMPARE(edit(&s, "edtAccNm")->text(), QString("입력중"));

    // 관 02 has no 항, so both lower lists empty out and no 목 key is left to save under.
    combo(&s, "cb_budg_cd02")->setCurrentIndex(1);
    QCOMPARE(combo(&s, "cb_budg_cd03")->count(), 0);
    QCOMPARE(combo(&s, "cb_budg_cd04")->count(), 0);
    QVERIFY(s.chldKey().isEmpty());
    QCOMPARE(label(&s, "LblCnt")->text(), QString("0"));
    // gb stays "1": changing parents leaves the screen in entry mode.
    QCOMPARE(label(&s, "gb")->text(), QString("1"));
}

void TestAccCode::editChangesOnlyNameOrderFlagRemarks()
{
    QVERIFY(acc(*m_db, "000001", "10", "00003", "011010001", "0001", "기본급", 1));
    QVERIFY(acc(*m_db, "000001", "10", "00003", "011010002", "0002", "상여금", 2));
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    // Row 1 is the second code, 0002; the double-click switches the screen to edit mode, gb "2",
    // and loads that row's id and fields.
    doubleClickRow(grid(&s), 1);
    const QString id = m_db->scalar("select my_id from t_acc_code where acc_cd = '0002'");
    QCOMPARE(label(&s, "gb")->text(), QString("2"));
    QCOMPARE(label(&s, "lblId")->text(), id);
    QCOMPARE(edit(&s, "edtAccCd")->text(), QString("0002"));
    QCOMPARE(edit(&s, "edtAccNm")->text(), QString("상여금"));
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtAccCd"));
    typeInto(edit(&s, "edtAccNm"), "정기상여금");
    typeInto(edit(&s, "edtSort"), "0");
    leave(edit(&s, "edtSort"));
    // An order of 0 is replaced on leaving with one above the highest order under this 목: the rows
    // hold 1 and 2, so 3.
    QCOMPARE(edit(&s, "edtSort")->text(), QString("3"));
    combo(&s, "cb_use_yn")->setCurrentText("N");
    typeInto(edit(&s, "edtDesc"), "연 2회");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    // Only name, order, use flag and remarks change; the code and gov_cd of the row are kept.
    QCOMPARE(m_db->scalar("select acc_cd || '/' || gov_cd || '/' || acc_nm || '/' || sort_no || "
                          "'/' || use_yn || '/' || remarks from t_acc_code where my_id = ?",
                          {id.toLongLong()}),
             QString("0002/011010002/정기상여금/3/N/연 2회"));
    // Editing updates the row in place: still two rows, no insert.
    QCOMPARE(m_db->count("t_acc_code"), 2);
    QCOMPARE(grid(&s)->currentValue("my_id").toString(), id);
    // After the save the screen returns to entry mode and the use flag goes back to its default
    // "Y".
    QCOMPARE(label(&s, "gb")->text(), QString("1"));
    QCOMPARE(combo(&s, "cb_use_yn")->currentText(), QString("Y"));
}

void TestAccCode::deletingOnlyCodeLeavesEmptyListAndNextCode()
{
    // A second code, 0005, sits under another 목, so deleting 0001 empties this 목's list while the
    // next code stays above 0005.
    QVERIFY(acc(*m_db, "000001", "10", "00003", "011010001", "0001", "기본급", 1));
    QVERIFY(acc(*m_db, "000001", "10", "00006", "012010005", "0005", "건강보험료", 1));
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    m_ui->answers = {true};
    // The N1 action deletes the selected row; its question names the code's name and is shown as a
    // warning.
    find<QAction>(&s, "N1")->trigger();
    QCOMPARE(m_ui->questions, QStringList{"\"기본급\" 자료를 삭제하시겠습니까?"});
    QCOMPARE(m_ui->warnings, QList<bool>{true});
    QCOMPARE(m_db->count("t_acc_code"), 1);
    QVERIFY(grid(&s)->isEmpty());
    QCOMPARE(label(&s, "LblCnt")->text(), QString("0"));
    // With 0005 still stored elsewhere in the business, the proposal after the delete is 0006.
    QCOMPARE(edit(&s, "edtAccCd")->text(), QString("0006"));
    QCOMPARE(label(&s, "gb")->text(), QString("1"));
    // Nothing more to delete: no question.
    button(&s, "BitBtnDelete")->click();
    QCOMPARE(m_ui->questions.size(), 1);
}

void TestAccCode::mokMissingRefusesSave()
{
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    combo(&s, "cb_budg_cd02")->setCurrentIndex(1); // 운영비: no 항, no 목
    typeInto(edit(&s, "edtAccNm"), "소모품");
    button(&s, "BitBtnSave")->click();
    // Without a 목 the save stops before its question and keeps the typed name.
    QCOMPARE(m_ui->infos, QStringList{"상위 과목을 먼저 등록하세요."});
    QVERIFY(m_ui->questions.isEmpty());
    QCOMPARE(m_db->count("t_acc_code"), 0);
    QCOMPARE(edit(&s, "edtAccNm")->text(), QString("소모품"));

    // A blank name is refused before the question too.
    combo(&s, "cb_budg_cd02")->setCurrentIndex(0);
    // A name of spaces only counts as blank: the save refuses it, puts the focus back on the name,
    // and asks nothing.
    typeInto(edit(&s, "edtAccNm"), "  ");
    button(&s, "BitBtnSave")->click();
    QCOMPARE(m_ui->infos.last(), QString("재질명이 입력되지않았습니다."));
    QCOMPARE(QApplication::focusWidget(), edit(&s, "edtAccNm"));
    QVERIFY(m_ui->questions.isEmpty());
}

void TestAccCode::refusedWritesKeepInput()
{
    QVERIFY(acc(*m_db, "000001", "10", "00003", "011010001", "0001", "기본급", 1));
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    // From here every insert into t_acc_code fails with the trigger's message, as a constraint or
    // permission would.
    QVERIFY(refuse(*m_db, "t_acc_code", "INSERT"));
    leave(edit(&s, "edtAccCd"));
    typeInto(edit(&s, "edtAccNm"), "거절될 세목");
    typeInto(edit(&s, "edtSort"), "5");
    m_ui->answers = {true};
    button(&s, "BitBtnSave")->click();
    // The server's own message reaches the user in one info; the typed code, name and order stay
    // in the editors, and the screen stays in entry mode.
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains("refused by the server"),
             qPrintable(m_ui->infos.first()));
    QCOMPARE(edit(&s, "edtAccCd")->text(), QString("0002"));
    QCOMPARE(edit(&s, "edtAccNm")->text(), QString("거절될 세목"));
    QCOMPARE(edit(&s, "edtSort")->text(), QString("5"));
    QCOMPARE(label(&s, "gb")->text(), QString("1"));
    // The insert trigger is dropped again before the delete trigger is added, so the two refusals
    // are tested one at a time.
    QVERIFY(allow(*m_db, "t_acc_code", "INSERT"));

    QVERIFY(refuse(*m_db, "t_acc_code", "DELETE"));
    m_ui->answers = {true};
    // The refused delete leaves the row listed and keeps the name still typed in the editor.
    button(&s, "BitBtnDelete")->click();
    QVERIFY(m_ui->infos.last().startsWith("삭제하지 못했습니다."));
    QCOMPARE(label(&s, "LblCnt")->text(), QString("1"));
    QCOMPARE(edit(&s, "edtAccNm")->text(), QString("거절될 세목"));
}

void TestAccCode::codeTakenByAnotherWorkstation()
{
    // Screen a proposes 0001 while the table is still empty.
    TFAcc_code a(&m_mod->dm);
    QVERIFY(open(&a));
    leave(edit(&a, "edtAccCd"));
    QCOMPARE(edit(&a, "edtAccCd")->text(), QString("0001"));

    // Another workstation shows the same code and saves it first.
    TestModule other(*m_db, "000001", "10");
    TFAcc_code b(&other.dm);
    QVERIFY(open(&b));
    leave(edit(&b, "edtAccCd"));
    QCOMPARE(edit(&b, "edtAccCd")->text(), QString("0001"));
    typeInto(edit(&b, "edtAccNm"), "먼저");
    typeInto(edit(&b, "edtSort"), "1");
    m_ui->answers = {true};
    button(&b, "BitBtnSave")->click();

    // Reopening a makes it the active window again, so the keys typed next go to its editors.
    QVERIFY(open(&a));
    typeInto(edit(&a, "edtAccNm"), "나중");
    typeInto(edit(&a, "edtSort"), "2");
    m_ui->answers = {true};
    button(&a, "BitBtnSave")->click();
    // a's save finds 0001 taken, stores 0002 with gov_cd 011010002 built from the new code, and
    // reports both codes in a single info.
    QCOMPARE(m_db->count("t_acc_code", "acc_cd = '0001'"), 1);
    QCOMPARE(m_db->scalar("select acc_cd || '/' || gov_cd from t_acc_code where acc_nm = '나중'"),
             QString("0002/011010002"));
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains("\"0001\"") && m_ui->infos.first().contains("\"0002\""),
             qPrintable(m_ui->infos.first()));
    // The list shows both workstations' rows, with a's new row selected.
    QCOMPARE(column(grid(&a), "acc_nm"), (QStringList{"먼저", "나중"}));
    QCOMPARE(grid(&a)->currentValue("acc_cd").toString(), QString("0002"));
    // Points TFDM's instance back at this test's module before other goes out of scope.
    TFDM::setInstance(&m_mod->dm);
}

void TestAccCode::overviewListsEveryMok()
{
    // Codes are inserted out of order (0002 before 0001) to show the overview sorts them.
    QVERIFY(acc(*m_db, "000001", "10", "00003", "011010002", "0002", "상여금", 2));
    QVERIFY(acc(*m_db, "000001", "10", "00003", "011010001", "0001", "기본급", 1));
    QVERIFY(acc(*m_db, "000001", "10", "00006", "012010003", "0003", "건강보험료", 1));
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));

    int shown = 0;
    // The hook replaces running the overview as a dialog; the checks run inside it while the
    // window is on screen.
    TFAcc_code_list_show::execHook() = [&](TFAcc_code_list_show& w) {
        ++shown;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("계정코드 목록"));
        QVERIFY(find<QRadioButton>(&w, "RadioButton2")->isChecked());
        DataGrid* g = grid(&w);
        // One row per code, plus one per 목 that has none: 01102 appears once with an empty code,
        // and rows follow 목 then code order.
        QCOMPARE(column(g, "budg_nm04"),
                 (QStringList{"01101)기본급", "01101)기본급", "01102)수당", "01201)건강보험"}));
        QCOMPARE(column(g, "acc_cd"), (QStringList{"0001", "0002", "", "0003"}));
        QCOMPARE(column(g, "budg_nm02"), QStringList(4, "01)인건비"));
        QCOMPARE(column(g, "budg_nm03"),
                 (QStringList{"011)급여", "011)급여", "011)급여", "012)복리후생"}));
        QCOMPARE(column(g, "clss_nm"), QStringList(4, "세출"));
        QCOMPARE(label(&w, "LblCount")->text(), QString("4 건"));

        // Double-clicking a row does nothing; "엑셀" sends the list.
        doubleClickRow(g, 0);
        QCOMPARE(g->rowCount(), 4);
        // The export puts tab-separated text on the clipboard (title line, header line, then one
        // line per row) and opens one file.
        button(&w, "BitBtnExcel")->click();
        const QStringList lines = m_ui->clipboard.split('\n');
        QVERIFY2(lines.size() >= 6, qPrintable(m_ui->clipboard));
        QCOMPARE(lines.at(0).trimmed(), QString("계정코드 목록"));
        QCOMPARE(lines.at(1), QString("구분\t관\t항\t목\t세목코드\t세목명\t비고\t"));
        QVERIFY2(lines.at(2).startsWith("세출\t01)인건비\t011)급여\t01101)기본급\t0001\t기본급\t"),
                 qPrintable(lines.at(2)));
        QCOMPARE(m_ui->opened.size(), 1);

        // Revenue: its 목 with empty account columns.
        QTest::mouseClick(find<QRadioButton>(&w, "RadioButton1"), Qt::LeftButton);
        QCOMPARE(column(g, "budg_nm04"), QStringList{"01101)국비"});
        QCOMPARE(column(g, "acc_cd"), QStringList{""});
        QCOMPARE(column(g, "clss_nm"), QStringList{"세입"});
        QCOMPARE(label(&w, "LblCount")->text(), QString("1 건"));
        button(&w, "BitBtnClose")->click();
        // Close rejects the window; shown confirms the hook ran exactly once.
        QCOMPARE(w.result(), int(QDialog::Rejected));
    };
    QTest::mouseClick(button(&s, "SpeedButtonAccCdList"), Qt::LeftButton);
    QCOMPARE(shown, 1);
}

void TestAccCode::overviewNotShownWithoutMok()
{
    // Removing every expenditure 목 leaves nothing to list, so ShowAccCodeList returns false and
    // never runs the window.
    QVERIFY(m_db->exec("delete from t_budg_code where clss_cd = '20' and lvl_cd = '4'"));
    int shown = 0;
    TFAcc_code_list_show::execHook() = [&](TFAcc_code_list_show&) { ++shown; };
    QVERIFY(!TFAcc_code_list_show::ShowAccCodeList(&m_mod->dm, nullptr));
    QCOMPARE(shown, 0);

    // And with an empty list the export sends nothing.
    TFAcc_code_list_show w(&m_mod->dm);
    // loadList returns the number of rows it loaded; with none, the export puts nothing on the
    // clipboard and opens no file.
    QCOMPARE(w.loadList(), 0);
    QCOMPARE(label(&w, "LblCount")->text(), QString("0 건"));
    button(&w, "BitBtnExcel")->click();
    QVERIFY(m_ui->clipboard.isEmpty());
    QVERIFY(m_ui->opened.isEmpty());
}

void TestAccCode::organisationsStayApart()
{
    // A full tree and code for organisation 000002 under the same business and keys as
    // organisation 000001's rows.
    QVERIFY(budg(*m_db, "000002", "10", "20", "2", "00001", "00000", "09", "남의관", 1));
    QVERIFY(budg(*m_db, "000002", "10", "20", "3", "00002", "00001", "091", "남의항", 1));
    QVERIFY(budg(*m_db, "000002", "10", "20", "4", "00003", "00002", "09101", "남의목", 1));
    QVERIFY(acc(*m_db, "000002", "10", "00003", "091010001", "0001", "남의세목", 1));
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    // Only organisation 000001's 관 appear, its grid stays empty, and numbering starts at 0001
    // despite the other organisation's code.
    QCOMPARE(items(combo(&s, "cb_budg_cd02")), (QStringList{"01)인건비", "02)운영비"}));
    QVERIFY(grid(&s)->isEmpty());
    leave(edit(&s, "edtAccCd"));
    QCOMPARE(edit(&s, "edtAccCd")->text(), QString("0001"));

    TFAcc_code_list_show w(&m_mod->dm);
    // Three rows: organisation 000001's three expenditure 목, none of them with a code.
    QCOMPARE(w.loadList(), 3);
    QVERIFY(!column(grid(&w), "budg_nm04").contains("09101)남의목"));
}

void TestAccCode::worksAsChildWindow()
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 700);
    // The MDI area takes ownership; WA_DeleteOnClose and the QPointer let the test see the screen
    // actually destroyed on close.
    auto* s = new TFAcc_code(&m_mod->dm);
    QMdiSubWindow* sub = area->addSubWindow(s);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TFAcc_code> alive(s);
    QVERIFY(open(&main));
    sub->show();
    QCOMPARE(QApplication::focusWidget(), edit(s, "edtAccCd"));
    // Enter in the empty code field fills in 0001 and moves to the name, as in a top-level window.
    QTest::keyClick(edit(s, "edtAccCd"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(s, "edtAccNm"));
    QCOMPARE(edit(s, "edtAccCd")->text(), QString("0001"));
    QTest::mouseClick(button(s, "BitBtnClose"), Qt::LeftButton);
    // Deletion on close is deferred, so the check retries until the pointer clears.
    QTRY_VERIFY(alive.isNull());
    QVERIFY(area->subWindowList().isEmpty());
}

void TestAccCode::codeTitleIsNotClipped()
{
    // "세목코드" is declared 40 pixels wide, narrower than its title.
    TFAcc_code s(&m_mod->dm);
    QVERIFY(open(&s));
    DataGrid* g = grid(&s);
    const QFontMetrics fm = g->horizontalHeader()->fontMetrics();
    QCOMPARE(g->columns().at(1).title, QString("세목코드"));
    QVERIFY(g->columnWidth(1) > fm.horizontalAdvance("세목코드"));
    // A column wider than its title keeps its width.
    QCOMPARE(g->columnWidth(0), 200);
}

QTEST_MAIN(TestAccCode)
#include "tst_acccode.moc"
