// The trading-partner screen driven by widget name against a real database.
#include "MasterDataFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include "codes/Company.h"
#include "codes/Pickers.h"
#include "export/WorkbookReader.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace fixture;

namespace {

// Organisation the screens work for; init's partners 000001, 000002 and 000004 belong to it.
const QString kOrg = QStringLiteral("000001");
// The other organisation, holding partner 000003.
const QString kOther = QStringLiteral("000002");

QPushButton* button(const QWidget* s, const char* name)
{
    return ui::find<QPushButton>(s, name);
}

// Clicks the middle of the header section whose title matches, as a user would.
void clickTitle(DataGrid* grid, const QString& title)
{
    QHeaderView* header = grid->horizontalHeader();
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (grid->model()->headerData(i, Qt::Horizontal).toString() == title) {
            // The x offset is the section's viewport position plus half its width; y 5 lies inside
            // the header.
            const int x = header->sectionViewportPosition(i) + header->sectionSize(i) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
            return;
        }
    // QFAIL here records the failure and returns from the helper only; the caller carries on.
    QFAIL(qPrintable(QStringLiteral("no column titled ") + title));
}

// A screen whose code reading is overtaken: right after it read the next code, another
// workstation (its own data module) saves a partner and takes that very code.
class OvertakenCompany : public TFCompany
{
public:
    // rival runs on the first code read only; a null rival makes this a plain TFCompany.
    OvertakenCompany(TFDM* dm, std::function<void()> rival) : TFCompany(dm), m_rival(rival) {}
    // Mutable because nextCompNo is const; counts code reads.
    mutable int reads = 0;

protected:
    // Reads the code through the base class first, then lets the rival save, so the code returned
    // is already taken by the time the screen uses it.
    QString nextCompNo() const override
    {
        const QString code = TFCompany::nextCompNo();
        if (reads++ == 0 && m_rival)
            m_rival();
        return code;
    }

private:
    std::function<void()> m_rival;
};

} // namespace

class TestCompany : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnTheOrganisationsPartnersByName();
    void businessNumberStoredWithoutDashes_data();
    void businessNumberStoredWithoutDashes();
    void newCodeFollowsTheWholeTable_data();
    void newCodeFollowsTheWholeTable();
    void titleClicksToggleTheOrder();
    void saveRefusals_data();
    void saveRefusals();
    void editModeUpdatesAndReturnsToNew();
    void refusedWritesKeepTheInput();
    void deleteRepositions_data();
    void deleteRepositions();
    void refusedDeleteKeepsTheList();
    void searchWithF5_data();
    void searchWithF5();
    void enterWalksTheEditors();
    void exportsTheList();
    void racingWritersNeverShareACode();

private:
    // Creates the screen owned by m_screen, replacing any earlier one, and opens it.
    TFCompany* makeScreen();
    // The column name is joined into the SQL text; the partner code is bound.
    QString stored(const QString& column, const QString& code) const
    {
        return m_db->scalar(QStringLiteral("select ") + column +
                                QStringLiteral(" from t_company where comp_no = ?"),
                            {code});
    }

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_module;
    std::unique_ptr<ScriptedUi> m_ui;
    // Reset first in cleanup, before the module it was built on.
    std::unique_ptr<TFCompany> m_screen;
    TFDM* dm() { return &m_module->dm; }
};

void TestCompany::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

// Organisation 000001 gets three partners and 000002 one, so codes 000001 to 000004 are all taken
// across the table.
void TestCompany::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    TestDb& db = *m_db;
    QVERIFY(db.addOrganisation(kOrg, QStringLiteral("가나복지관"), QStringLiteral("admin01"),
                               QStringLiteral("pw")));
    QVERIFY(db.addOrganisation(kOther, QStringLiteral("다라복지관"), QStringLiteral("admin02"),
                               QStringLiteral("pw")));
    QVERIFY(partner(db, kOrg, u"000001", u"나눔마트", u"정나눔", u"2208112345"));
    QVERIFY(partner(db, kOrg, u"000002", u"가람문구", u"최가람", u"1234567890"));
    QVERIFY(partner(db, kOrg, u"000004", u"다솜인쇄", u"오다솜"));
    QVERIFY(partner(db, kOther, u"000003", u"남의상사", u"김남"));
    m_module = std::make_unique<TestModule>(db);
    m_ui = std::make_unique<ScriptedUi>();
}

// The screen goes first, then the UI check and the rest; ResetPickerHooks clears the picker hook
// searchWithF5 installs, so it cannot reach the next test.
void TestCompany::cleanup()
{
    m_screen.reset();
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'/')));
    m_ui.reset();
    m_module.reset();
    m_db.reset();
    ResetPickerHooks();
}

// A failed open only warns; the test's own checks then fail.
TFCompany* TestCompany::makeScreen()
{
    m_screen = std::make_unique<TFCompany>(dm());
    if (!ui::open(m_screen.get()))
        qWarning("screen not active");
    return m_screen.get();
}

// The list opens in name order: 가람문구 000002, 나눔마트 000001, 다솜인쇄 000004.
void TestCompany::opensOnTheOrganisationsPartnersByName()
{
    TFCompany* s = makeScreen();
    QCOMPARE(s->windowTitle(), QStringLiteral("거래처 등록"));
    DataGrid* grid = ui::find<DataGrid>(s, "DBGrid1");
    QCOMPARE(ui::column(grid, QStringLiteral("comp_no")), list({"000002", "000001", "000004"}));
    QCOMPARE(ui::find<QLabel>(s, "LblCnt")->text(), QStringLiteral("3"));
    // In new mode the code label is empty until a save assigns one.
    QCOMPARE(ui::find<QLabel>(s, "code")->text(), QString());
    QVERIFY(!button(s, "BitBtnCancel")->isEnabled());
    QVERIFY(button(s, "BitBtnAdd")->isEnabled());
    QVERIFY(button(s, "BitBtnDelete")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), ui::edit(s, "edtCompany"));
    // column titles and widths as the list shows them
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("거래처명"));
    QCOMPARE(grid->columnWidth(1), 161);
    QCOMPARE(grid->model()->headerData(16, Qt::Horizontal).toString(), QStringLiteral("비고"));
    // the popup menu's items
    QStringList popup;
    for (QAction* a : ui::find<QMenu>(s, "PopupMenu1")->actions())
        if (!a->isSeparator())
            popup << a->text();
    QCOMPARE(popup, list({"사용", "중지", "찾                 기", "엑셀로 자료 보냄"}));
}

// A business number typed with or without dashes is stored as ten digits only.
void TestCompany::businessNumberStoredWithoutDashes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("with dashes") << "123-45-67890";
    QTest::newRow("digits only") << "1234567890";
}

void TestCompany::businessNumberStoredWithoutDashes()
{
    QFETCH(QString, typed);
    TFCompany* s = makeScreen();
    ui::type(ui::edit(s, "edtCompany"), QStringLiteral("새거래처"));
    QLineEdit* busiNo = ui::edit(s, "edtBusi_no");
    // The cursor is set to the start so the typed characters fill the editor from its first
    // position.
    busiNo->setFocus(Qt::MouseFocusReason);
    busiNo->home(false);
    QTest::keyClicks(busiNo, typed);
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->questions, list({"저장하시겠습니까?"}));
    // 000005 is the next code after the table's highest, 000004.
    QCOMPARE(stored(QStringLiteral("busi_no"), QStringLiteral("000005")),
             QStringLiteral("1234567890"));
    // after the save: new mode, the list by name and on the saved partner
    QCOMPARE(busiNo->text(), QStringLiteral("--"));
    DataGrid* grid = ui::find<DataGrid>(s, "DBGrid1");
    QCOMPARE(grid->currentValue(QStringLiteral("comp_no")).toString(), QStringLiteral("000005"));
    ui::doubleClickRow(grid, grid->currentRow());
    // Loading the row shows the stored digits with dashes again.
    QCOMPARE(busiNo->displayText(), QStringLiteral("123-45-67890"));
    QCOMPARE(ui::find<QLabel>(s, "code")->text(), QStringLiteral("000005"));
}

// New codes follow the highest in the whole table, not the organisation's own.
void TestCompany::newCodeFollowsTheWholeTable_data()
{
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QString>("expected");
    // the other organisation holds 000003 and, here, 000009
    QTest::newRow("after the other organisation's highest") << false << "000010";
    // With no partners at all the first code is 000001.
    QTest::newRow("first partner of an empty table") << true << "000001";
}

void TestCompany::newCodeFollowsTheWholeTable()
{
    QFETCH(bool, emptyTable);
    QFETCH(QString, expected);
    if (emptyTable)
        QVERIFY(m_db->exec(QStringLiteral("delete from t_company")));
    else
        QVERIFY(partner(*m_db, kOther, u"000009", u"남의문구"));
    TFCompany* s = makeScreen();
    ui::type(ui::edit(s, "edtCompany"), QStringLiteral("새거래처"));
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
    // The row is stored for 000001 whatever code it gets.
    QCOMPARE(stored(QStringLiteral("gb_comp_no"), expected), kOrg);
    QCOMPARE(stored(QStringLiteral("comp_nm"), expected), QStringLiteral("새거래처"));
    QCOMPARE(stored(QStringLiteral("reg_date"), expected),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(m_ui->infos.isEmpty());
}

// A single direction flips with every title click whichever column it is on, and a save resets it:
// the first click sorts descending, the next ascending, the next descending.
void TestCompany::titleClicksToggleTheOrder()
{
    // 000004's representative is renamed to sort first, so both directions are visible.
    QVERIFY(m_db->exec(QStringLiteral("update t_company set ceo_nm = ? where comp_no = ?"),
                       {QStringLiteral("가대표"), QStringLiteral("000004")}));
    TFCompany* s = makeScreen();
    DataGrid* grid = ui::find<DataGrid>(s, "DBGrid1");
    clickTitle(grid, QStringLiteral("거래처명"));
    // First click: names descending.
    QCOMPARE(ui::column(grid, QStringLiteral("comp_nm")),
             list({"다솜인쇄", "나눔마트", "가람문구"}));
    clickTitle(grid, QStringLiteral("대표"));
    // Second click, another column: representatives ascending.
    QCOMPARE(ui::column(grid, QStringLiteral("ceo_nm")), list({"가대표", "정나눔", "최가람"}));
    clickTitle(grid, QStringLiteral("대표"));
    // Third click: descending.
    QCOMPARE(ui::column(grid, QStringLiteral("ceo_nm")), list({"최가람", "정나눔", "가대표"}));

    // a save puts the list back in name order, on the saved partner
    grid->setCurrentRow(1);
    ui::doubleClickRow(grid, 1);
    QCOMPARE(ui::edit(s, "edtCompany")->text(), QStringLiteral("나눔마트"));
    ui::type(ui::edit(s, "edtPhone"), QStringLiteral("02-1111-2222"));
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(ui::column(grid, QStringLiteral("comp_no")), list({"000002", "000001", "000004"}));
    // After the save the list is back in name order and row 1 is 나눔마트, the saved partner.
    QCOMPARE(grid->currentRow(), 1);
    // and the first title click after it is descending again
    clickTitle(grid, QStringLiteral("코드"));
    // The first click after the save is descending again.
    QCOMPARE(ui::column(grid, QStringLiteral("comp_no")), list({"000004", "000002", "000001"}));
}

// A blank name is refused with a notice and no question; a real name answered no asks and stores
// nothing.
void TestCompany::saveRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("infos");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("blank name") << "   " << false << list({"거래처명이 입력되지않았습니다."})
                                << QStringList{};
    QTest::newRow("answered no") << "새거래처" << false << QStringList{}
                                 << list({"저장하시겠습니까?"});
}

void TestCompany::saveRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, answer);
    QFETCH(QStringList, infos);
    QFETCH(QStringList, questions);
    TFCompany* s = makeScreen();
    ui::type(ui::edit(s, "edtCompany"), name);
    ui::type(ui::edit(s, "edtPhone"), QStringLiteral("02-123"));
    if (!questions.isEmpty())
        m_ui->answers = {answer};
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos, infos);
    QCOMPARE(m_ui->questions, questions);
    // Still four partners: three of 000001 and one of 000002.
    QCOMPARE(m_db->count(QStringLiteral("t_company")), 4);
    // The phone typed beforehand stays either way.
    QCOMPARE(ui::edit(s, "edtPhone")->text(), QStringLiteral("02-123"));
    if (!infos.isEmpty())
        QCOMPARE(QApplication::focusWidget(), ui::edit(s, "edtCompany"));
}

// Edits partner 000004 and checks that the stored reg_date and upd_date are left as they were.
void TestCompany::editModeUpdatesAndReturnsToNew()
{
    QVERIFY(m_db->exec(QStringLiteral("update t_company set reg_date = '2020-02-02', "
                                      "upd_date = '2020-03-03' where comp_no = '000004'")));
    TFCompany* s = makeScreen();
    DataGrid* grid = ui::find<DataGrid>(s, "DBGrid1");
    // Row 2 in name order is 다솜인쇄, 000004.
    ui::doubleClickRow(grid, 2);
    QCOMPARE(ui::find<QLabel>(s, "code")->text(), QStringLiteral("000004"));
    QCOMPARE(ui::edit(s, "edtFax")->text(), QStringLiteral("F000004"));
    QVERIFY(button(s, "BitBtnCancel")->isEnabled());
    // Edit mode turns Cancel on and Add and Delete off.
    QVERIFY(!button(s, "BitBtnAdd")->isEnabled());
    QVERIFY(!button(s, "BitBtnDelete")->isEnabled());
    // A single quote in the name must be stored as typed.
    ui::type(ui::edit(s, "edtCompany"), QStringLiteral("다솜'인쇄"));
    ui::type(ui::edit(s, "edtZip_no"), QStringLiteral("04001"));
    ui::type(ui::edit(s, "edtAddr2"), QStringLiteral("2층"));
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("comp_nm"), QStringLiteral("000004")),
             QStringLiteral("다솜'인쇄"));
    QCOMPARE(stored(QStringLiteral("zip_no"), QStringLiteral("000004")), QStringLiteral("04001"));
    QCOMPARE(stored(QStringLiteral("addr2"), QStringLiteral("000004")), QStringLiteral("2층"));
    QCOMPARE(stored(QStringLiteral("reg_date"), QStringLiteral("000004")),
             QStringLiteral("2020-02-02"));
    QCOMPARE(stored(QStringLiteral("upd_date"), QStringLiteral("000004")),
             QStringLiteral("2020-03-03"));
    QCOMPARE(m_db->count(QStringLiteral("t_company")), 4);
    QVERIFY(!button(s, "BitBtnCancel")->isEnabled());
    QCOMPARE(ui::edit(s, "edtCompany")->text(), QString());
    // After the update the editors are cleared and the grid stays on 000004.
    QCOMPARE(grid->currentValue(QStringLiteral("comp_no")).toString(), QStringLiteral("000004"));

    // "추가" and "취소" both clear a loaded row
    ui::doubleClickRow(grid, 0);
    QTest::mouseClick(button(s, "BitBtnAdd"), Qt::LeftButton); // disabled: nothing
    QCOMPARE(ui::edit(s, "edtCompany")->text(), QStringLiteral("가람문구"));
    QTest::mouseClick(button(s, "BitBtnCancel"), Qt::LeftButton);
    QCOMPARE(ui::edit(s, "edtCompany")->text(), QString());
    QCOMPARE(ui::find<QLabel>(s, "code")->text(), QString());
    QVERIFY(button(s, "BitBtnAdd")->isEnabled());
}

// A refused insert and a refused update each report the server's text and keep the input; the
// insert then succeeds unchanged once allowed.
void TestCompany::refusedWritesKeepTheInput()
{
    TFCompany* s = makeScreen();
    // insert
    QVERIFY(refuse(*m_db, u"t_company", u"INSERT"));
    ui::type(ui::edit(s, "edtCompany"), QStringLiteral("거절될거래처"));
    ui::type(ui::edit(s, "edtMp"), QStringLiteral("010-1234-5678"));
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    // The insert notice starts with the screen's prefix and a line break before the server's text.
    QVERIFY(m_ui->infos.first().startsWith(QStringLiteral("네트워크 에러!!\n")));
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("refused by the server")));
    QCOMPARE(ui::edit(s, "edtCompany")->text(), QStringLiteral("거절될거래처"));
    QCOMPARE(ui::edit(s, "edtMp")->text(), QStringLiteral("010-1234-5678"));
    QVERIFY(!s->isEditMode());
    QCOMPARE(m_db->count(QStringLiteral("t_company")), 4);
    // the same input saves once the server accepts it
    QVERIFY(allow(*m_db, u"t_company", u"INSERT"));
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
    // The retried insert gets 000005.
    QCOMPARE(stored(QStringLiteral("mp_no"), QStringLiteral("000005")),
             QStringLiteral("010-1234-5678"));

    // update
    m_ui->infos.clear();
    QVERIFY(refuse(*m_db, u"t_company", u"UPDATE"));
    DataGrid* grid = ui::find<DataGrid>(s, "DBGrid1");
    // Row 0 by name is 가람문구, 000002.
    ui::doubleClickRow(grid, 0);
    ui::type(ui::edit(s, "edtCompany"), QStringLiteral("바뀐이름"));
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("refused by the server")));
    // A refused update stays in edit mode with Cancel on.
    QVERIFY(s->isEditMode());
    QVERIFY(button(s, "BitBtnCancel")->isEnabled());
    QCOMPARE(ui::edit(s, "edtCompany")->text(), QStringLiteral("바뀐이름"));
    QCOMPARE(stored(QStringLiteral("comp_nm"), QStringLiteral("000002")),
             QStringLiteral("가람문구"));
}

// After a delete the current row is the next row, or the row before when the last row is deleted.
void TestCompany::deleteRepositions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("current");
    // by name: 가람문구 000002, 나눔마트 000001, 다솜인쇄 000004
    QTest::newRow("first row") << 0 << list({"000001", "000004"}) << "000001";
    // Deleting 000004 moves to 000001, the row before it.
    QTest::newRow("last row") << 2 << list({"000002", "000001"}) << "000001";
}

// Deletes the partner at the given row after a yes and checks the question, the list, the current
// row and the count label.
void TestCompany::deleteRepositions()
{
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(QString, current);
    TFCompany* s = makeScreen();
    DataGrid* grid = ui::find<DataGrid>(s, "DBGrid1");
    grid->setCurrentRow(row);
    const QString name = grid->currentValue(QStringLiteral("comp_nm")).toString();
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnDelete"), Qt::LeftButton);
    QCOMPARE(m_ui->questions,
             QStringList{u'"' + name + QStringLiteral("\" 거래처를 삭제하시겠습니까?")});
    QCOMPARE(m_ui->warnings, QList<bool>{true});
    QCOMPARE(ui::column(grid, QStringLiteral("comp_no")), left);
    QCOMPARE(grid->currentValue(QStringLiteral("comp_no")).toString(), current);
    QCOMPARE(ui::find<QLabel>(s, "LblCnt")->text(), QStringLiteral("2"));
    // the other organisation's partner is never touched
    QCOMPARE(m_db->count(QStringLiteral("t_company"), QStringLiteral("gb_comp_no = ?"), {kOther}),
             1);
}

// A refused delete reports the server's text and leaves the list and its current row as they were.
void TestCompany::refusedDeleteKeepsTheList()
{
    QVERIFY(refuse(*m_db, u"t_company", u"DELETE"));
    TFCompany* s = makeScreen();
    DataGrid* grid = ui::find<DataGrid>(s, "DBGrid1");
    grid->setCurrentRow(1);
    m_ui->answers = {true};
    QTest::mouseClick(button(s, "BitBtnDelete"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    // The delete notice's prefix ends in three exclamation marks, the insert's in two and a line
    // break.
    QVERIFY(m_ui->infos.first().startsWith(QStringLiteral("네트워크 에러!!!")));
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("refused by the server")));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->currentRow(), 1);
}

// Each row scripts the search input box and the picker's answer, and gives the texts the picker
// must receive and the code current afterwards.
void TestCompany::searchWithF5_data()
{
    QTest::addColumn<QString>("input"); // null: the input box is cancelled
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("pickerCalls");
    QTest::addColumn<QString>("current");
    QTest::newRow("found") << "다솜"
                           << "000004|다솜인쇄|오다솜||||||" << list({"다솜"}) << "000004";
    // An empty answer leaves the list on 000002, its first row by name.
    QTest::newRow("picker closed") << "다솜"
                                   << "" << list({"다솜"}) << "000002";
    // A cancelled input box and spaces only both skip the picker.
    QTest::newRow("input cancelled") << QString() << "" << QStringList{} << "000002";
    QTest::newRow("only spaces") << "   "
                                 << "" << QStringList{} << "000002";
}

void TestCompany::searchWithF5()
{
    QFETCH(QString, input);
    QFETCH(QString, answer);
    QFETCH(QStringList, pickerCalls);
    QFETCH(QString, current);
    QStringList calls;
    // Records every text the picker is asked for and answers only when called with this fixture's
    // data module.
    pickerHooks().company = [&](const QString& text, TFDM* d) {
        calls << text;
        return d == dm() ? answer : QString();
    };
    TFCompany* s = makeScreen();
    m_ui->inputs = {input};
    // F5 from inside an editor
    QLineEdit* phone = ui::edit(s, "edtPhone");
    phone->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(phone, Qt::Key_F5);
    // The scripted input was consumed, so F5 opened the input box.
    QVERIFY(m_ui->inputs.isEmpty());
    QCOMPARE(calls, pickerCalls);
    QCOMPARE(ui::find<DataGrid>(s, "DBGrid1")->currentValue(QStringLiteral("comp_no")).toString(),
             current);
}

// Return from the name walks the other thirteen editors and ends on Save; an empty list then makes
// F5 show nothing.
void TestCompany::enterWalksTheEditors()
{
    TFCompany* s = makeScreen();
    QCOMPARE(ui::enterChain(ui::edit(s, "edtCompany"), 14),
             list({"edtCeo_nm", "edtBusi_no", "edtPhone", "edtMp", "edtFax", "edtManager",
                   "edtTypes", "edtItems", "edtEmail", "edtZip_no", "edtAddr1", "edtAddr2",
                   "edtDesc", "BitBtnSave"}));
    // and on an empty list F5 asks nothing
    QVERIFY(m_db->exec(QStringLiteral("delete from t_company")));
    // Reloads after the rows were deleted, so the screen sees an empty list.
    s->reloadList();
    QTest::keyClick(ui::edit(s, "edtCompany"), Qt::Key_F5);
    // No dialog was shown that the test did not script.
    QVERIFY(m_ui->unexpected.isEmpty());
}

// The popup item asks before exporting and a no exports nothing; the button exports the list in
// its current order to a workbook in a temporary directory.
void TestCompany::exportsTheList()
{
    QTemporaryDir dir;
    // The export directory comes from this environment variable; it is unset again once the button
    // has run.
    qputenv("NURISEM_EXPORT_DIR", dir.path().toUtf8());
    TFCompany* s = makeScreen();
    // the popup item asks first; No sends nothing
    m_ui->answers = {false};
    ui::find<QAction>(s, "N_excel")->trigger();
    QCOMPARE(m_ui->questions, list({"자료를 엑셀로 보내시겠습니다."}));
    QVERIFY(m_ui->opened.isEmpty());
    // the button sends the list as it is ordered
    clickTitle(ui::find<DataGrid>(s, "DBGrid1"), QStringLiteral("거래처명"));
    QTest::mouseClick(button(s, "BitBtnExcel"), Qt::LeftButton);
    qunsetenv("NURISEM_EXPORT_DIR");
    QCOMPARE(m_ui->opened.size(), 1);
    WorkbookReader book;
    QVERIFY2(book.open(m_ui->opened.first()), qPrintable(book.errorString()));
    const WorkbookSheet& sheet = book.activeSheet();
    // Row 1 holds the title, row 2 the print date, row 3 the column titles, and data starts at row
    // 4.
    QCOMPARE(sheet.text(1, 1), QStringLiteral("거래처 목록"));
    // No period: the date alone, without a leading comma.
    QCOMPARE(sheet.text(2, 1), QStringLiteral("출력일: ") +
                                   QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(sheet.text(3, 2), QStringLiteral("거래처명"));
    QCOMPARE(sheet.text(4, 1), QStringLiteral("000004"));
    QCOMPARE(sheet.text(4, 2), QStringLiteral("다솜인쇄"));
    // Row 6 is the last name, 가람문구, whose business number sits in column 4.
    QCOMPARE(sheet.text(6, 4), QStringLiteral("1234567890"));
    // Three heading rows plus three partners.
    QCOMPARE(sheet.rowCount(), 6);
}

// A rival workstation of 000002 saves a partner in the middle of 000001's save; the two partners
// must end up with different codes.
void TestCompany::racingWritersNeverShareACode()
{
    // A second workstation of the other organisation, on its own connections.
    TestModule rivalModule(*m_db, kOther);
    // Makes this fixture's data module the shared TFDM instance before either screen is built.
    TFDM::setInstance(dm());
    std::unique_ptr<TFCompany> rival;
    // The rival opens its own screen, types a name and saves, all inside the first code read of
    // the screen under test.
    OvertakenCompany screen(dm(), [&] {
        rival = std::make_unique<TFCompany>(&rivalModule.dm);
        ui::open(rival.get());
        ui::type(ui::edit(rival.get(), "edtCompany"), QStringLiteral("먼저온거래처"));
        // Prepended so the rival's save question takes the first yes and the late screen's own
        // answer stays queued behind it.
        m_ui->answers.prepend(true);
        QTest::mouseClick(button(rival.get(), "BitBtnSave"), Qt::LeftButton);
    });
    QVERIFY(ui::open(&screen));
    ui::type(ui::edit(&screen, "edtCompany"), QStringLiteral("늦은거래처"));
    m_ui->answers = {true};
    QTest::mouseClick(button(&screen, "BitBtnSave"), Qt::LeftButton);

    QCOMPARE(m_db->scalar(QStringLiteral("select comp_no from t_company where comp_nm = ?"),
                          {QStringLiteral("먼저온거래처")}),
             QStringLiteral("000005"));
    QCOMPARE(m_db->scalar(QStringLiteral("select comp_no from t_company where comp_nm = ?"),
                          {QStringLiteral("늦은거래처")}),
             QStringLiteral("000006"));
    QCOMPARE(stored(QStringLiteral("gb_comp_no"), QStringLiteral("000006")), kOrg);
    QCOMPARE(m_ui->infos.size(), 1);
    // One notice naming both the taken code and the code used.
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("\"000005\"")));
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("\"000006\"")));
    // each organisation's list shows its own partner only
    DataGrid* mine = ui::find<DataGrid>(&screen, "DBGrid1");
    QVERIFY(ui::column(mine, QStringLiteral("comp_no")).contains(QStringLiteral("000006")));
    QVERIFY(!ui::column(mine, QStringLiteral("comp_no")).contains(QStringLiteral("000005")));
    // 000002's list shows its own 000003 and the new 000005 only.
    QCOMPARE(ui::column(ui::find<DataGrid>(rival.get(), "DBGrid1"), QStringLiteral("comp_no")),
             list({"000003", "000005"}));
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT test class is
// declared in this .cpp file.
QTEST_MAIN(TestCompany)
#include "tst_company.moc"
