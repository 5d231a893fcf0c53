// The employee (user account) screen driven by widget name against a real database.
#include "MasterDataFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include "codes/Employee.h"
#include "data/PasswordHash.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace fixture;

namespace {

// Drives the employee screen through its widget object names, as a user would, against a freshly
// seeded database, and checks both the widgets and the stored rows. Each test gets its own
// database with two organisations, a data module for this workstation and a ScriptedUi. The
// ScriptedUi records questions, infos and warnings, and hands out queued answers. Tests fill the
// editors with fillNew, confirm with save, and read columns back through stored. OvertakenEmployee
// runs a callback right after its first number read, so a second workstation can write in between
// the read and the save.
const QString kOrg = QStringLiteral("000001");
// Second organisation, which owns admin02. It shows that IDs must be unique across organisations
// and that deletes and lists stay within one organisation.
const QString kOther = QStringLiteral("000002");

// Employee numbers start with this eight-digit year-month-day string, followed by two running
// digits. If this returns D, the seeded administrator holds D + "01".
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// Shorthand for finding a push button by object name under the screen.
QPushButton* button(const QWidget* s, const char* name)
{
    return ui::find<QPushButton>(s, name);
}

// A screen whose number reading is overtaken: right after it read the next running
// number, another workstation (its own data module) saves an employee.
class OvertakenEmployee : public TFEmployee
{
public:
    OvertakenEmployee(TFDM* dm, std::function<void()> rival) : TFEmployee(dm), m_rival(rival) {}

protected:
    // Reads the number through the base class first, and only then runs the rival. The number it
    // returns is therefore already taken when the screen uses it. The post-increment test fires
    // the rival on the first read only, so any later read sees the real next number. A null
    // callback is skipped.
    QString nextSeqNo() const override
    {
        const QString seq = TFEmployee::nextSeqNo();
        if (m_reads++ == 0 && m_rival)
            m_rival();
        return seq;
    }

private:
    // Runs the other workstation's save; called at most once.
    std::function<void()> m_rival;
    // Counts reads; mutable because nextSeqNo is const.
    mutable int m_reads = 0;
};

} // namespace

// Each slot runs between init and cleanup, so every test starts from the same two organisations
// and an empty dialog record.
class TestEmployee : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole suite when TestDb reports why no database is available.
    void initTestCase();
    void init();
    void cleanup();

    void opensInNewModeOnTheOrganisationsEmployees();
    void numbering_data();
    void numbering();
    void savesANewAccount();
    void refusedBeforeSaving_data();
    void refusedBeforeSaving();
    void editKeepsRoleBusinessAndPassword_data();
    void editKeepsRoleBusinessAndPassword();
    void editStoresATypedPasswordAsHash();
    void deleteRules();
    void refusedWritesKeepTheInput();
    void racingWritersTakeTheNextNumbers();
    void idTakenByARivalMeanwhile();
    void sixthOfTheDayWithEarlierEntryDates();
    void editKeepsTheCodeOfADeletedBusiness();
    void passwordBoxTakesTheSignInLimit();
    void editOfAnEmployeeDeletedMeanwhile();

private:
    // Fills the new-employee editors as a user would and saves with Yes.
    void fillNew(QWidget* s, const QString& id, const QString& name, const QString& pw);
    // Queues a Yes before clicking, because the screen asks its confirmation question inside the
    // click handler.
    void save(QWidget* s);
    // Only the ID is bound as a parameter; the column name is pasted into the SQL. The lookup is
    // by emp_id alone, with no organisation filter.
    QString stored(const QString& column, const QString& id) const
    {
        return m_db->scalar(QStringLiteral("select ") + column +
                                QStringLiteral(" from t_employee where emp_id = ?"),
                            {id});
    }

    // The database, data module and scripted dialogs are released by cleanup in the reverse of the
    // order init creates them.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_module;
    std::unique_ptr<ScriptedUi> m_ui;
    // The data module of the workstation under test; racing tests build a second one for the
    // rival.
    TFDM* dm() { return &m_module->dm; }
};

void TestEmployee::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestEmployee::init()
{
    // A new database per test, so rows written by one test never reach another.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    TestDb& db = *m_db;
    // each organisation starts with its administrator: running number 00001, today's 01
    QVERIFY(db.addOrganisation(kOrg, QStringLiteral("가나복지관"), QStringLiteral("admin01"),
                               QStringLiteral("pw")));
    QVERIFY(db.addOrganisation(kOther, QStringLiteral("다라복지관"), QStringLiteral("admin02"),
                               QStringLiteral("pw")));
    // Only kOrg gets business 20. The combo test expects it as the second item, after "10) 일반사업".
    QVERIFY(business(db, kOrg, u"20", u"재가복지사업", 2));
    // Built after the seed rows are in place.
    m_module = std::make_unique<TestModule>(db);
    m_ui = std::make_unique<ScriptedUi>();
}

void TestEmployee::cleanup()
{
    // Any dialog the test did not expect fails the test, with the dialogs joined by '/'.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'/')));
    m_ui.reset();
    m_module.reset();
    m_db.reset();
}

void TestEmployee::fillNew(QWidget* s, const QString& id, const QString& name, const QString& pw)
{
    // leaving the number box proposes the number
    QLineEdit* number = ui::edit(s, "edtEmp_no");
    // The focus must be inside the number box before Tab, otherwise there is nothing to leave and
    // no number is proposed.
    number->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(number, Qt::Key_Tab);
    // Name, ID and password are typed after the proposal, so the number is in place before save.
    ui::type(ui::edit(s, "edtEmp_name"), name);
    ui::type(ui::edit(s, "edtID"), id);
    ui::type(ui::edit(s, "edtPW"), pw);
}

void TestEmployee::save(QWidget* s)
{
    m_ui->answers << true;
    QTest::mouseClick(button(s, "BitBtnSave"), Qt::LeftButton);
}

// The grid lists only kOrg's employees, so admin02 of the other organisation must not appear. The
// label "gb" reads "1" in new mode and "2" while a row is loaded. In new mode the role combo is
// locked on the operator role.
void TestEmployee::opensInNewModeOnTheOrganisationsEmployees()
{
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    QCOMPARE(s.windowTitle(), QStringLiteral("사원정보 등록"));
    DataGrid* grid = ui::find<DataGrid>(&s, "DBGrid1");
    QCOMPARE(ui::column(grid, QStringLiteral("emp_id")), list({"admin01"}));
    QCOMPARE(ui::column(grid, QStringLiteral("admin_nm")), list({"관리자"}));
    QCOMPARE(ui::find<QLabel>(&s, "LblCount")->text(), QStringLiteral("1 명"));
    QCOMPARE(ui::find<QLabel>(&s, "gb")->text(), QStringLiteral("1"));
    QComboBox* role = ui::combo(&s, "Cb_adm_cd");
    QVERIFY(!role->isEnabled());
    QCOMPARE(role->currentText(), QStringLiteral("2.운영자"));
    QCOMPARE(ui::combo(&s, "cb_use_yn")->currentText(), QStringLiteral("Y"));
    QComboBox* busi = ui::combo(&s, "cb_busi_cd");
    QCOMPARE(ui::items(busi), list({"10) 일반사업", "20) 재가복지사업"}));
    QCOMPARE(busi->currentIndex(), 0);
    QCOMPARE(ui::edit(&s, "edtPW")->echoMode(), QLineEdit::Password);
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("생년월일"));
    // At least the specified width, and as wide as the employee number it shows.
    QVERIFY(grid->columnWidth(0) >= 69);
    QVERIFY(grid->columnWidth(0) >
            grid->fontMetrics().horizontalAdvance(grid->model()->index(0, 0).data().toString()));
    // No grid column may be headed with the raw password column name.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        QVERIFY(grid->model()->headerData(c, Qt::Horizontal).toString() != QLatin1String("emp_pw"));
}

void TestEmployee::numbering_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("storedNo");
    QTest::addColumn<QString>("seq");
    QTest::addColumn<QStringList>("infos");
    const QString t = today();
    // The administrator holds D01, so the next number is D02 and the running number is 00002.
    QTest::newRow("second of the day") << "" << t + "02" << t + "02"
                                       << "00002" << QStringList{};
    // With no employees left in kOrg, numbering restarts at D01 and 00001.
    QTest::newRow("first of an empty organisation")
        << "delete from t_employee where gb_comp_no = '000001'" << t + "01" << t + "01"
        << "00001" << QStringList{};
    // The administrator moved to D09 gives D10, so the two digits are counted up as a number. The
    // running number is still 00002, because it counts rows separately from the date number.
    QTest::newRow("after 09 comes 10")
        << "update t_employee set emp_no = '" + t + "09' where gb_comp_no = '000001'" << t + "10"
        << t + "10"
        << "00002" << QStringList{};
    // The number is today's date and the next two digits, whenever the holder entered: one
    // who entered on another day but was registered today still counts, so the number
    // proposed is free and nobody is told of another workstation.
    QTest::newRow("entered another day")
        << "update t_employee set ent_date = '20200101' where gb_comp_no = '000001'" << t + "02"
        << t + "02"
        << "00002" << QStringList{};
}

void TestEmployee::numbering()
{
    QFETCH(QString, setup);
    QFETCH(QString, proposed);
    QFETCH(QString, storedNo);
    QFETCH(QString, seq);
    QFETCH(QStringList, infos);
    // The setup SQL runs before the screen opens, so the screen's first read already sees it.
    if (!setup.isEmpty())
        QVERIFY(m_db->exec(setup));
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    // On open, the focus starts in the number box, ready for the proposal.
    QCOMPARE(QApplication::focusWidget(), ui::edit(&s, "edtEmp_no"));
    fillNew(&s, QStringLiteral("newuser1"), QStringLiteral("새사원"), QStringLiteral("secret1"));
    QCOMPARE(ui::edit(&s, "edtEmp_no")->text(), proposed);
    ui::type(ui::edit(&s, "edtEnt_date"), today());
    save(&s);
    // Every row expects no messages, so a number conflict would show up here as an unexpected
    // info.
    QCOMPARE(m_ui->infos, infos);
    QCOMPARE(stored(QStringLiteral("emp_no"), QStringLiteral("newuser1")), storedNo);
    QCOMPARE(stored(QStringLiteral("seq_no"), QStringLiteral("newuser1")), seq);
    // The new row is stored under the organisation of this workstation's data module.
    QCOMPARE(stored(QStringLiteral("gb_comp_no"), QStringLiteral("newuser1")), kOrg);
    // the list stands on the new employee, the editors are empty again
    DataGrid* grid = ui::find<DataGrid>(&s, "DBGrid1");
    QCOMPARE(grid->currentValue(QStringLiteral("emp_id")).toString(), QStringLiteral("newuser1"));
    QCOMPARE(ui::edit(&s, "edtEmp_name")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), ui::edit(&s, "edtEmp_no"));
}

void TestEmployee::savesANewAccount()
{
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    fillNew(&s, QStringLiteral("hong01"), QStringLiteral("홍길동"), QStringLiteral("Secret 9"));
    QLineEdit* perNo = ui::edit(&s, "edtPer_no");
    perNo->setFocus(Qt::MouseFocusReason);
    // Moves the cursor to the start of the masked box, so the typed digits fill the mask from its
    // first position.
    perNo->home(false);
    QTest::keyClicks(perNo, QStringLiteral("900101-1234567"));
    ui::type(ui::edit(&s, "edtZipNo"), QStringLiteral("04001"));
    ui::type(ui::edit(&s, "edtMp"), QStringLiteral("010-1111-2222"));
    ui::combo(&s, "cb_busi_cd")->setCurrentIndex(1);
    ui::combo(&s, "cb_use_yn")->setCurrentIndex(1);
    ui::type(ui::edit(&s, "edtEnt_date"), QStringLiteral("20240315"));
    save(&s);
    QCOMPARE(m_ui->questions, list({"저장하시겠습니까?"}));
    // The mask's dash is shown in the editor but not stored: 14 typed characters become 13 digits.
    QCOMPARE(stored(QStringLiteral("per_no"), QStringLiteral("hong01")),
             QStringLiteral("9001011234567"));
    QCOMPARE(stored(QStringLiteral("zip_no"), QStringLiteral("hong01")), QStringLiteral("04001"));
    // The role combo is locked on the operator role in new mode, so the stored role is 20.
    QCOMPARE(stored(QStringLiteral("admin_cd"), QStringLiteral("hong01")), QStringLiteral("20"));
    QCOMPARE(stored(QStringLiteral("busi_cd"), QStringLiteral("hong01")), QStringLiteral("20"));
    // Index 1 of the use combo is stored as "N", the other choice after the default "Y".
    QCOMPARE(stored(QStringLiteral("use_yn"), QStringLiteral("hong01")), QStringLiteral("N"));
    QCOMPARE(stored(QStringLiteral("ent_date"), QStringLiteral("hong01")),
             QStringLiteral("20240315"));
    const QString pw = stored(QStringLiteral("emp_pw"), QStringLiteral("hong01"));
    QVERIFY(IsPasswordHash(pw));
    QVERIFY(!pw.contains(QStringLiteral("Secret 9")));
    bool plain = true;
    // The out flag comes back false here, which the test requires for a value stored as a hash.
    QVERIFY(VerifyPassword(pw, QStringLiteral("Secret 9"), &plain));
    QVERIFY(!plain);
    QCOMPARE(ui::find<QLabel>(&s, "LblCount")->text(), QStringLiteral("2 명"));

    // loading it back: the mask shows the dash, the password box stays empty
    DataGrid* grid = ui::find<DataGrid>(&s, "DBGrid1");
    // A double-click loads the row into the editors and switches to edit mode ("gb" 2). Number and
    // ID cannot be changed there.
    ui::doubleClickRow(grid, grid->currentRow());
    QCOMPARE(perNo->displayText(), QStringLiteral("900101-1234567"));
    QCOMPARE(ui::edit(&s, "edtZipNo")->text(), QStringLiteral("04001"));
    QCOMPARE(ui::edit(&s, "edtPW")->text(), QString());
    QCOMPARE(ui::combo(&s, "cb_busi_cd")->currentText(), QStringLiteral("20) 재가복지사업"));
    QCOMPARE(ui::find<QLabel>(&s, "gb")->text(), QStringLiteral("2"));
    QVERIFY(!ui::edit(&s, "edtEmp_no")->isEnabled());
    QVERIFY(!ui::edit(&s, "edtID")->isEnabled());
}

void TestEmployee::refusedBeforeSaving_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("pw");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Five characters is one short of the six the message asks for.
    QTest::newRow("ID of 5") << "abcde"
                             << "pw1"
                             << "이름"
                             << "ID는 6자리이상 영문또는 숫자로 입력하세요"
                             << "edtID";
    // This ID has a space and a '!', yet the message is about the password, so the empty password
    // is reported before the ID's characters.
    QTest::newRow("no password") << "ab cd!"
                                 << ""
                                 << "이름"
                                 << "비빌번호는 영문또는 숫자로 입력하세요"
                                 << "edtPW";
    // A name of spaces only counts as blank.
    QTest::newRow("blank name") << "abcdef"
                                << "pw1"
                                << "  "
                                << "성명을 입력하세요"
                                << "edtEmp_name";
    // admin02 belongs to kOther, so an ID is refused even when another organisation uses it.
    QTest::newRow("ID of another organisation") << "admin02"
                                                << "pw1"
                                                << "이름"
                                                << "이미 사용중인 ID입니다."
                                                << "edtID";
    QTest::newRow("ID of this organisation") << "admin01"
                                             << "pw1"
                                             << "이름"
                                             << "이미 사용중인 ID입니다."
                                             << "edtID";
}

// No answer is queued before the click. The empty question list proves the checks run before the
// confirmation is asked. The focus lands on the offending editor, the two seeded administrators
// stay the only rows, and the typed ID is kept.
void TestEmployee::refusedBeforeSaving()
{
    QFETCH(QString, id);
    QFETCH(QString, pw);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    fillNew(&s, id, name, pw);
    QTest::mouseClick(button(&s, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos, QStringList{message});
    QVERIFY(m_ui->questions.isEmpty());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(m_db->count(QStringLiteral("t_employee")), 2);
    QCOMPARE(ui::edit(&s, "edtID")->text(), id);
}

void TestEmployee::editKeepsRoleBusinessAndPassword_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("roleText");
    QTest::newRow("administrator") << "10"
                                   << "1.관리자";
    QTest::newRow("operator") << "20"
                              << "2.운영자";
    QTest::newRow("viewer 30") << "30"
                               << "3.조회자";
    // Role codes 30 and 40 both show as the same viewer text, yet each must be stored back
    // unchanged.
    QTest::newRow("viewer 40") << "40"
                               << "3.조회자";
}

// The row is inserted with a ready hash. Saving with an empty password box must leave that hash,
// the role, the business and the running number as they were. Only the phone number changes.
void TestEmployee::editKeepsRoleBusinessAndPassword()
{
    QFETCH(QString, role);
    QFETCH(QString, roleText);
    const QString hash = HashPassword(QStringLiteral("oldpass"));
    QVERIFY(m_db->exec(QStringLiteral("insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm, "
                                      "emp_id, emp_pw, admin_cd, busi_cd, use_yn, phone_no) "
                                      "values(?, '00002', '2024031501', '이운영', 'oper01', ?, ?, "
                                      "'20', 'Y', '02-000')"),
                       {kOrg, hash, role}));
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    DataGrid* grid = ui::find<DataGrid>(&s, "DBGrid1");
    QVERIFY(grid->locate(QStringLiteral("emp_id"), QStringLiteral("oper01")));
    ui::doubleClickRow(grid, grid->currentRow());
    QCOMPARE(ui::combo(&s, "Cb_adm_cd")->currentText(), roleText);
    QCOMPARE(ui::edit(&s, "edtPW")->text(), QString());
    // While a row is loaded, Delete and Add are disabled.
    QVERIFY(!button(&s, "BitBtnDelete")->isEnabled());
    QVERIFY(!button(&s, "BitBtnAdd")->isEnabled());
    ui::type(ui::edit(&s, "edtPhone"), QStringLiteral("02-999-8888"));
    save(&s);
    QVERIFY(m_ui->infos.isEmpty());
    QCOMPARE(stored(QStringLiteral("phone_no"), QStringLiteral("oper01")),
             QStringLiteral("02-999-8888"));
    QCOMPARE(stored(QStringLiteral("admin_cd"), QStringLiteral("oper01")), role);
    QCOMPARE(stored(QStringLiteral("busi_cd"), QStringLiteral("oper01")), QStringLiteral("20"));
    QCOMPARE(stored(QStringLiteral("emp_pw"), QStringLiteral("oper01")), hash);
    QCOMPARE(stored(QStringLiteral("seq_no"), QStringLiteral("oper01")), QStringLiteral("00002"));
    QCOMPARE(m_db->count(QStringLiteral("t_employee")), 3);
    // back in new mode; after 취소 too the delete button works again
    QCOMPARE(ui::find<QLabel>(&s, "gb")->text(), QStringLiteral("1"));
    QVERIFY(button(&s, "BitBtnDelete")->isEnabled());
}

void TestEmployee::editStoresATypedPasswordAsHash()
{
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    // Row 0 is admin01, seeded with the password "pw".
    ui::doubleClickRow(ui::find<DataGrid>(&s, "DBGrid1"), 0);
    ui::type(ui::edit(&s, "edtPW"), QStringLiteral("newpass7"));
    save(&s);
    const QString pw = stored(QStringLiteral("emp_pw"), QStringLiteral("admin01"));
    QVERIFY(IsPasswordHash(pw));
    // The typed password replaces the old one: the new one verifies and "pw" no longer does.
    QVERIFY(VerifyPassword(pw, QStringLiteral("newpass7")));
    QVERIFY(!VerifyPassword(pw, QStringLiteral("pw")));
}

// oper01 gets a number that is not of today, so it cannot clash with any proposal.
void TestEmployee::deleteRules()
{
    QVERIFY(m_db->exec(QStringLiteral("insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm, "
                                      "emp_id, emp_pw, admin_cd, use_yn) "
                                      "values(?, '00002', '9999999901', '이운영', 'oper01', 'x', "
                                      "'20', 'Y')"),
                       {kOrg}));
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    DataGrid* grid = ui::find<DataGrid>(&s, "DBGrid1");
    // an administrator stays
    grid->setCurrentRow(0);
    // The administrator in row 0 is refused at once, before any question is asked.
    QTest::mouseClick(button(&s, "BitBtnDelete"), Qt::LeftButton);
    QCOMPARE(m_ui->infos, list({"관리자는 삭제할 수 없습니다."}));
    QVERIFY(m_ui->questions.isEmpty());
    // a loaded row disables the button; 취소 enables it on the grid's current row
    ui::doubleClickRow(grid, 1);
    QVERIFY(!button(&s, "BitBtnDelete")->isEnabled());
    QTest::mouseClick(button(&s, "BitBtnCancel"), Qt::LeftButton);
    QVERIFY(button(&s, "BitBtnDelete")->isEnabled());
    grid->setCurrentRow(1);
    // Only one Yes is queued, for the delete question.
    m_ui->answers = {true};
    QTest::mouseClick(button(&s, "BitBtnDelete"), Qt::LeftButton);
    QCOMPARE(m_ui->questions, list({"\"이운영\" 의 사원을 삭제 하시겠습니까?"}));
    // The delete question is recorded with the warning flag true.
    QCOMPARE(m_ui->warnings, QList<bool>{true});
    QCOMPARE(m_db->count(QStringLiteral("t_employee"), QStringLiteral("emp_id = 'oper01'")), 0);
    QCOMPARE(ui::column(grid, QStringLiteral("emp_id")), list({"admin01"}));
    QCOMPARE(ui::find<QLabel>(&s, "LblCount")->text(), QStringLiteral("1 명"));
    // kOther's administrator is untouched, so the delete is limited to the one row.
    QCOMPARE(m_db->count(QStringLiteral("t_employee"), QStringLiteral("gb_comp_no = ?"), {kOther}),
             1);
}

// refuse makes the server reject one kind of statement on the table. Each rejected write must show
// one message and leave the screen and the table as they were.
void TestEmployee::refusedWritesKeepTheInput()
{
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    QVERIFY(refuse(*m_db, u"t_employee", u"INSERT"));
    fillNew(&s, QStringLiteral("refused1"), QStringLiteral("거절사원"), QStringLiteral("pw1234"));
    save(&s);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains(QStringLiteral("refused by the server")),
             qPrintable(m_ui->infos.first()));
    QCOMPARE(ui::edit(&s, "edtEmp_name")->text(), QStringLiteral("거절사원"));
    QCOMPARE(ui::edit(&s, "edtID")->text(), QStringLiteral("refused1"));
    QCOMPARE(ui::edit(&s, "edtPW")->text(), QStringLiteral("pw1234"));
    // A refused insert keeps the screen in new mode, with all the typed input still in place.
    QCOMPARE(ui::find<QLabel>(&s, "gb")->text(), QStringLiteral("1"));
    QCOMPARE(m_db->count(QStringLiteral("t_employee")), 2);

    m_ui->infos.clear();
    QVERIFY(refuse(*m_db, u"t_employee", u"UPDATE"));
    ui::doubleClickRow(ui::find<DataGrid>(&s, "DBGrid1"), 0);
    ui::type(ui::edit(&s, "edtEmp_name"), QStringLiteral("바뀐이름"));
    save(&s);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("refused by the server")));
    // A refused update stays in edit mode, and the stored name is unchanged.
    QCOMPARE(ui::find<QLabel>(&s, "gb")->text(), QStringLiteral("2"));
    QCOMPARE(ui::edit(&s, "edtEmp_name")->text(), QStringLiteral("바뀐이름"));
    QCOMPARE(stored(QStringLiteral("emp_nm"), QStringLiteral("admin01")), QStringLiteral("관리자"));

    m_ui->infos.clear();
    QVERIFY(allow(*m_db, u"t_employee", u"INSERT"));
    QVERIFY(m_db->exec(QStringLiteral("insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm, "
                                      "emp_id, admin_cd) values(?, '00002', '9999999901', "
                                      "'이운영', 'oper01', '20')"),
                       {kOrg}));
    QVERIFY(refuse(*m_db, u"t_employee", u"DELETE"));
    QTest::mouseClick(button(&s, "BitBtnCancel"), Qt::LeftButton);
    // The row was inserted behind the screen's back, so the list must be read again before the
    // grid can find it.
    s.reloadList();
    DataGrid* grid = ui::find<DataGrid>(&s, "DBGrid1");
    QVERIFY(grid->locate(QStringLiteral("emp_id"), QStringLiteral("oper01")));
    m_ui->answers = {true};
    QTest::mouseClick(button(&s, "BitBtnDelete"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("refused by the server")));
    // The grid stays on the row whose delete was refused, and the row is still in the table.
    QCOMPARE(grid->currentValue(QStringLiteral("emp_id")).toString(), QStringLiteral("oper01"));
    QCOMPARE(m_db->count(QStringLiteral("t_employee"), QStringLiteral("emp_id = 'oper01'")), 1);
}

void TestEmployee::racingWritersTakeTheNextNumbers()
{
    // Another workstation of the same organisation, on its own connections.
    TestModule rivalModule(*m_db, kOrg);
    // Makes this workstation's module the shared instance while the rival module also exists.
    TFDM::setInstance(dm());
    std::unique_ptr<TFEmployee> rival;
    // Runs during this screen's fillNew, when its first number read proposes a number. The rival
    // opens, fills and saves its own employee. prepend puts the rival's Yes at the front of the
    // queue, so the rival's confirmation consumes it even if another answer is already queued.
    OvertakenEmployee s(dm(), [&] {
        rival = std::make_unique<TFEmployee>(&rivalModule.dm);
        ui::open(rival.get());
        fillNew(rival.get(), QStringLiteral("rival01"), QStringLiteral("먼저온사원"),
                QStringLiteral("pw1234"));
        m_ui->answers.prepend(true);
        QTest::mouseClick(button(rival.get(), "BitBtnSave"), Qt::LeftButton);
    });
    QVERIFY(ui::open(&s));
    fillNew(&s, QStringLiteral("late01"), QStringLiteral("늦은사원"), QStringLiteral("pw1234"));
    // The proposal D02 is stale, because the rival stored D02 right after the read.
    QCOMPARE(ui::edit(&s, "edtEmp_no")->text(), today() + QStringLiteral("02"));
    save(&s);

    QCOMPARE(stored(QStringLiteral("emp_no"), QStringLiteral("rival01")),
             today() + QStringLiteral("02"));
    QCOMPARE(stored(QStringLiteral("seq_no"), QStringLiteral("rival01")), QStringLiteral("00002"));
    // On saving, the late screen takes the next free pair, D03 and 00003, and tells the user the
    // number it used, in double quotes.
    QCOMPARE(stored(QStringLiteral("emp_no"), QStringLiteral("late01")),
             today() + QStringLiteral("03"));
    QCOMPARE(stored(QStringLiteral("seq_no"), QStringLiteral("late01")), QStringLiteral("00003"));
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY(m_ui->infos.first().contains(u'"' + today() + QStringLiteral("03\"")));
}

// The rival is in the other organisation, and takes the same ID while this screen is proposing its
// number.
void TestEmployee::idTakenByARivalMeanwhile()
{
    TestModule rivalModule(*m_db, kOther);
    TFDM::setInstance(dm());
    std::unique_ptr<TFEmployee> rival;
    OvertakenEmployee s(dm(), [&] {
        rival = std::make_unique<TFEmployee>(&rivalModule.dm);
        ui::open(rival.get());
        fillNew(rival.get(), QStringLiteral("sameid1"), QStringLiteral("다른기관사원"),
                QStringLiteral("pw1234"));
        m_ui->answers.prepend(true);
        QTest::mouseClick(button(rival.get(), "BitBtnSave"), Qt::LeftButton);
    });
    QVERIFY(ui::open(&s));
    fillNew(&s, QStringLiteral("sameid1"), QStringLiteral("우리사원"), QStringLiteral("pw1234"));
    save(&s);
    QCOMPARE(m_ui->infos, list({"이미 사용중인 ID입니다."}));
    // The ID stays with kOther's employee, and this screen keeps its typed name while kOrg keeps
    // only its administrator.
    QCOMPARE(stored(QStringLiteral("gb_comp_no"), QStringLiteral("sameid1")), kOther);
    QCOMPARE(ui::edit(&s, "edtEmp_name")->text(), QStringLiteral("우리사원"));
    QCOMPARE(m_db->count(QStringLiteral("t_employee"), QStringLiteral("gb_comp_no = ?"), {kOrg}),
             1);
}

void TestEmployee::sixthOfTheDayWithEarlierEntryDates()
{
    // Registered today with earlier entry dates: today's numbers 01 (the administrator)
    // to 05 are taken.
    QVERIFY(m_db->exec(QStringLiteral("update t_employee set ent_date = '20200101'")));
    // n runs from 2 to 5. It gives running numbers 00002 to 00005 and numbers D02 to D05, all with
    // entry dates earlier than today. The format strings only hold for one-digit n.
    for (int n = 2; n <= 5; ++n)
        QVERIFY(m_db->exec(
            QStringLiteral("insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm, emp_id, "
                           "emp_pw, admin_cd, busi_cd, use_yn, ent_date) "
                           "values(?, ?, ?, ?, ?, 'x', '20', '10', 'Y', '20190301')"),
            {kOrg, QStringLiteral("0000%1").arg(n), today() + QStringLiteral("0%1").arg(n),
             QStringLiteral("사원%1").arg(n), QStringLiteral("early0%1").arg(n)}));
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    fillNew(&s, QStringLiteral("sixth01"), QStringLiteral("여섯째"), QStringLiteral("pw1234"));
    QCOMPARE(ui::edit(&s, "edtEmp_no")->text(), today() + QStringLiteral("06"));
    // An early entry date on the new employee must not change the number already proposed.
    ui::type(ui::edit(&s, "edtEnt_date"), QStringLiteral("20180101"));
    save(&s);
    QCOMPARE(m_ui->infos, QStringList{});
    QCOMPARE(stored(QStringLiteral("emp_no"), QStringLiteral("sixth01")),
             today() + QStringLiteral("06"));
    QCOMPARE(stored(QStringLiteral("seq_no"), QStringLiteral("sixth01")), QStringLiteral("00006"));
}

void TestEmployee::editKeepsTheCodeOfADeletedBusiness()
{
    QVERIFY(m_db->exec(
        QStringLiteral("insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm, emp_id, "
                       "emp_pw, admin_cd, busi_cd, use_yn) "
                       "values(?, '00002', '2020010101', '옛사업사원', 'oldbusi1', 'x', '20', "
                       "'30', 'Y')"),
        {kOrg}));
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    DataGrid* grid = ui::find<DataGrid>(&s, "DBGrid1");
    QVERIFY(grid->locate(QStringLiteral("emp_id"), QStringLiteral("oldbusi1")));
    ui::doubleClickRow(grid, grid->currentRow());
    // Business 30 is in no item of the combo.
    QCOMPARE(ui::combo(&s, "cb_busi_cd")->currentIndex(), -1);
    ui::type(ui::edit(&s, "edtEmp_name"), QStringLiteral("고친이름"));
    save(&s);
    QCOMPARE(m_ui->infos, QStringList{});
    QCOMPARE(stored(QStringLiteral("emp_nm"), QStringLiteral("oldbusi1")),
             QStringLiteral("고친이름"));
    // Saving with no combo item selected keeps the stored code 30 rather than clearing it.
    QCOMPARE(stored(QStringLiteral("busi_cd"), QStringLiteral("oldbusi1")), QStringLiteral("30"));
}

void TestEmployee::passwordBoxTakesTheSignInLimit()
{
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    QLineEdit* pw = ui::edit(&s, "edtPW");
    QCOMPARE(pw->maxLength(), PasswordMaxLength);
    // What is typed past the limit is not taken, so every stored password can be typed
    // into the sign-in box; the stored one is trimmed as sign-in trims.
    fillNew(&s, QStringLiteral("longpw01"), QStringLiteral("긴암호"),
            QStringLiteral(" abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(pw->text().size(), PasswordMaxLength);
    save(&s);
    const QString hash = stored(QStringLiteral("emp_pw"), QStringLiteral("longpw01"));
    QVERIFY(VerifyPassword(hash, QStringLiteral("abcdefghijklmnopqrs")));
}

void TestEmployee::editOfAnEmployeeDeletedMeanwhile()
{
    TFEmployee s(dm());
    QVERIFY(ui::open(&s));
    // The employee is first saved through the screen, so its row is loaded the normal way before
    // it is deleted behind the screen's back.
    fillNew(&s, QStringLiteral("gone0001"), QStringLiteral("지워질사원"), QStringLiteral("pw1234"));
    save(&s);
    DataGrid* grid = ui::find<DataGrid>(&s, "DBGrid1");
    QVERIFY(grid->locate(QStringLiteral("emp_id"), QStringLiteral("gone0001")));
    ui::doubleClickRow(grid, grid->currentRow());
    QVERIFY(m_db->exec(QStringLiteral("delete from t_employee where emp_id = 'gone0001'")));
    ui::type(ui::edit(&s, "edtEmp_name"), QStringLiteral("고친사원"));
    save(&s);
    // The update matches no row, and the screen reports that the record was deleted elsewhere.
    QCOMPARE(m_ui->infos, list({"수정할 자료가 없습니다. 다른 곳에서 삭제되었습니다."}));
    // New mode, the list read again, the input kept.
    QCOMPARE(ui::find<QLabel>(&s, "gb")->text(), QStringLiteral("1"));
    QCOMPARE(ui::find<QLabel>(&s, "LblCount")->text(), QStringLiteral("1 명"));
    QCOMPARE(ui::edit(&s, "edtEmp_name")->text(), QStringLiteral("고친사원"));
    // ID editing and Add are back, as in new mode.
    QVERIFY(ui::edit(&s, "edtID")->isEnabled());
    QVERIFY(button(&s, "BitBtnAdd")->isEnabled());
}

// Creates the application object the widgets need and runs every private slot. The moc include is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEmployee)
#include "tst_employee.moc"
