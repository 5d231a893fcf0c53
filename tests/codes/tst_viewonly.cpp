// The view-only role on every code screen that writes: its writing buttons and popup items
// stay disabled whatever the user does, and the screen says 조회전용. The data module
// refuses such writes itself; these screens must not even offer them.
#include "CodeScreenTest.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include "codes/AccCode.h"
#include "codes/AccYearChange.h"
#include "codes/BudgCode.h"
#include "codes/BusiCode.h"
#include "codes/Company.h"
#include "codes/Employee.h"
#include "codes/MyOffice.h"

#include <QAction>
#include <QtTest>
#include <functional>
#include <memory>

using namespace screen;

namespace {

using Factory = std::function<QWidget*(TFDM*)>;

// One screen under test: how to build it on the data module, the object names of its writing
// buttons and of its writing popup actions, and whether it has a grid whose rows can be loaded.
struct ScreenCase
{
    Factory make;
    QStringList writingButtons;
    QStringList writingItems;
    // False makes the test stop after the opening check; the settings and year switch screens set
    // it.
    bool hasList = true;
};

} // namespace

// Lets ScreenCase be a QTest data column, which addColumn and QFETCH require.
Q_DECLARE_METATYPE(ScreenCase)

class TestViewOnly : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writingControlsFollowTheRole_data();
    void writingControlsFollowTheRole();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
};

// Skips the whole test case when TestDb reports a reason, so no row runs without a database.
void TestViewOnly::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestViewOnly::init()
{
    // init runs before every data row, so each row starts with a fresh database, module and
    // scripted UI.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    // One row on every list, so that a row can be loaded for editing.
    QVERIFY(budg(*m_db, "000001", "10", "10", "2", "00001", "00000", "01", "보조금수입", 1));
    // Each row names the previous row's code as its parent, building two three-row chains under
    // groups 10 and 20.
    QVERIFY(budg(*m_db, "000001", "10", "10", "3", "00002", "00001", "011", "국고보조금", 1));
    QVERIFY(budg(*m_db, "000001", "10", "10", "4", "00003", "00002", "01101", "국고", 1));
    QVERIFY(budg(*m_db, "000001", "10", "20", "2", "00004", "00000", "01", "인건비", 1));
    QVERIFY(budg(*m_db, "000001", "10", "20", "3", "00005", "00004", "011", "급여", 1));
    QVERIFY(budg(*m_db, "000001", "10", "20", "4", "00006", "00005", "01101", "기본급", 1));
    // The account row hangs under 00006, the last budget row, so the account list has a row to
    // load.
    QVERIFY(acc(*m_db, "000001", "10", "00006", "011010001", "0001", "기본급", 1));
    QVERIFY(fixture::partner(*m_db, "000001", "000001", "가나상사"));
    // The module is opened for the same organisation and the same "10" that the fixture rows use.
    m_mod = std::make_unique<TestModule>(*m_db, "000001", "10");
    m_ui = std::make_unique<ScriptedUi>();
}

void TestViewOnly::cleanup()
{
    // Any dialog the UI was not scripted for ends up in unexpected and fails the row, listed
    // joined by " | ".
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(" | ")));
    // Torn down in the reverse order of creation, because the module was built on *m_db.
    m_ui.reset();
    m_mod.reset();
    m_db.reset();
}

void TestViewOnly::writingControlsFollowTheRole_data()
{
    QTest::addColumn<ScreenCase>("screen");
    QTest::addColumn<QString>("role");
    const QStringList saveDelete = {"BitBtnSave", "BitBtnDelete"};
    // The row names of the three budget screens are their level names as they stand.
    const QList<std::pair<const char*, ScreenCase>> screens = {
        {"business names", {[](TFDM* dm) { return new TFBusi_code(dm); }, saveDelete, {"N1"}}},
        {"관", {[](TFDM* dm) { return new TFBudg_code20(dm); }, saveDelete, {"N1"}}},
        {"항", {[](TFDM* dm) { return new TFBudg_code30(dm); }, saveDelete, {"N1"}}},
        {"목", {[](TFDM* dm) { return new TFBudg_code40(dm); }, saveDelete, {"N1"}}},
        {"account codes", {[](TFDM* dm) { return new TFAcc_code(dm); }, saveDelete, {"N1"}}},
        {"partners",
         {[](TFDM* dm) { return new TFCompany(dm); },
          {"BitBtnSave", "BitBtnAdd", "BitBtnDelete"},
          {"N_use", "N_stop"}}},
        {"employees",
         {[](TFDM* dm) { return new TFEmployee(dm); },
          {"BitBtnSave", "BitBtnAdd", "BitBtnDelete"},
          {}}},
        {"settings", {[](TFDM* dm) { return new TFMy_office(dm); }, {"BitBtnSave"}, {}, false}},
        {"year switch",
         {[](TFDM* dm) { return new TFAcc_year_change(QStringLiteral("2026"), dm); },
          {"BitBtnOk"},
          {},
          false}},
    };
    // Every screen gets two rows: role "30", which must be view-only, and role "20", which must
    // keep all writing controls enabled.
    for (const auto& [name, screen] : screens) {
        QTest::addRow("%s, viewer 30", name) << screen << "30";
        QTest::addRow("%s, operator 20", name) << screen << "20";
    }
}

void TestViewOnly::writingControlsFollowTheRole()
{
    QFETCH(ScreenCase, screen);
    QFETCH(QString, role);
    // The role is set before the screen is built, so the screen sees it as it opens.
    m_mod->login.gAdmin_cd = role;
    // Only "30" counts as a viewer; for any other role the controls must be enabled and the notice
    // hidden.
    const bool viewer = role == "30";
    std::unique_ptr<QWidget> s(screen.make(&m_mod->dm));
    QVERIFY(open(s.get()));

    // isEnabled() != viewer demands disabled controls for the viewer and enabled ones for the
    // operator; the notice must exist and read 조회전용 for both, but be visible only to the viewer.
    auto check = [&](const char* when) {
        for (const QString& b : screen.writingButtons) {
            QAbstractButton* w = button(s.get(), qPrintable(b));
            QVERIFY2(w, qPrintable(b));
            QVERIFY2(w->isEnabled() != viewer, qPrintable(b + " " + when));
        }
        for (const QString& i : screen.writingItems) {
            QAction* a = find<QAction>(s.get(), qPrintable(i));
            QVERIFY2(a, qPrintable(i));
            QVERIFY2(a->isEnabled() != viewer, qPrintable(i + " " + when));
        }
        QLabel* notice = label(s.get(), "lblViewOnly");
        QVERIFY(notice);
        QCOMPARE(notice->text(), QString("조회전용"));
        QCOMPARE(notice->isVisible(), viewer);
    };
    check("on opening");
    if (!screen.hasList)
        return;
    // Loading a row and going back to new mode re-enable nothing for the viewer.
    DataGrid* g = grid(s.get());
    QVERIFY(g->rowCount() > 0);
    doubleClickRow(g, 0);
    // Cancel is clicked only on screens that have such a button.
    if (QAbstractButton* cancel = button(s.get(), "BitBtnCancel"))
        cancel->click();
    // The operator row ends here, so its controls are not checked again after a row was loaded.
    if (!viewer)
        return;
    check("after a row was loaded and cancelled");
    // Nothing is written even when the handler is reached another way.
    m_ui->answers = {true};
    // Calls the save handler by name, bypassing the disabled button.
    QMetaObject::invokeMethod(s.get(), "BitBtnSaveClick");
    QCOMPARE(m_ui->infos, QStringList{TFDM::viewOnlyMessage()});
    QVERIFY(m_ui->questions.isEmpty());
    m_ui->answers.clear();
}

QTEST_MAIN(TestViewOnly)
#include "tst_viewonly.moc"
