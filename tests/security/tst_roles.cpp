// Roles and organisations, through the main window as a user reaches the screens: the
// view-only role is offered no write on any screen, operators reach no Admin item (menu,
// tool button or shortcut), and an organisation neither sees nor changes another's rows.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/AppHooks.h"
#include "app/MainWindow.h"
#include "codes/AccYearChange.h"
#include "codes/Employee.h"
#include "codes/MyOffice.h"
#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "data/PasswordHash.h"
#include "data/SchemaModel.h"
#include "entry/EntryHooks.h"
#include "entry/Form01.h"
#include "entry/Form02.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// Signs in as chosen accounts through a replaced login hook, opens screens from the main window's
// menus, and checks buttons, shown texts and stored rows; init builds a fresh home folder,
// database, login context and data module for every test, and cleanup undoes them in reverse.
class TestRoles : public QObject
{
    Q_OBJECT
private slots:
    // Skips every test of the class when TestDb reports a reason, so nothing below runs without
    // its database.
    void initTestCase();
    void init();
    void cleanup();

    void adminItemsOnlyForAdministrators_data();
    void adminItemsOnlyForAdministrators();
    void viewOnlyRoleIsOfferedNoWrite();
    void organisationsSeeAndChangeOnlyTheirRows_data();
    void organisationsSeeAndChangeOnlyTheirRows();

private:
    // Logs nobody in by itself: it only replaces the login hook, so it has to run before the
    // window's runStartUp, which is where that hook is reached.
    void signInAs(const QString& id);
    // Menu items of screens, in menu order, Admin items included when `admin`.
    QList<QAction*> screenItems(TFAcc_main& window, bool admin) const;
    // The screen the item opened: a new sub-window or a new window of its own.
    QWidget* openFrom(TFAcc_main& window, QAction* item);
    // Every text a screen shows: grid cells, lists, boxes, labels.
    static QStringList shownTexts(const QWidget* screen);
    // All rows of one organisation, table by table, in a stable order.
    QStringList rowsOf(const QString& org) const;
    // Budget codes, an account, a partner, a budget document and a resolution, every name
    // starting with `mark`; the same keys in every organisation.
    bool fill(const QString& org, const QString& mark);

    // Temporary folder that NURISEM_HOME points to while a test runs; the settings file is written
    // there in init.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<LoginContext> m_login;
    std::unique_ptr<TFDM> m_dm;
    std::unique_ptr<ScriptedUi> m_ui;
    // Counts calls of the replaced year-change hook: an administrator's click must make it 1, and
    // everything an operator tries must leave it 0.
    int m_yearChanges = 0;
    // Top-level widgets that existed before the test; QPointer turns an entry null if its widget
    // is destroyed meanwhile, and cleanup deletes every widget not in this list.
    QList<QPointer<QWidget>> m_before;
};

namespace {

// Worked out once when the program starts, e.g. "20260315"; fill uses it for every date and for
// the document number it builds.
const QString kToday = QDate::currentDate().toString("yyyyMMdd");

// Buttons that store or delete something, by the names every screen gives them.
const QStringList kWritingButtons{"BitBtnSave", "BitBtnDelete", "BitBtnAdd", "BitBtnOk",
                                  "BitBtnInsert"};

// A label counts only when visible within the screen itself, so a hidden label does not pass,
// whether or not the screen is shown yet.
bool showsViewOnly(const QWidget* screen)
{
    for (const QLabel* l : screen->findChildren<QLabel*>())
        if (l->isVisibleTo(screen) && l->text().contains("조회전용"))
            return true;
    for (const QStatusBar* bar : screen->findChildren<QStatusBar*>())
        if (bar->currentMessage().contains("조회전용"))
            return true;
    return false;
}

} // namespace

// Nothing else happens here; per-test setup is in init.
void TestRoles::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

// NURISEM_HOME is set before SettingsFilePath is asked for, so the settings file lands in this
// test's own folder.
void TestRoles::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("NURISEM_HOME", m_home->path().toUtf8());
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // Two organisations, each with its own administrator; the operator and view-only accounts
    // below go into 000001 only.
    QVERIFY(m_db->addOrganisation("000001", "갑복지관", "admin01", "pass01"));
    QVERIFY(m_db->addOrganisation("000002", "을복지관", "admin02", "pass02"));
    // Each account is a sequence, a sign-in id and a role code; for "00002" the employee number
    // becomes "202600002", the name "oper01님", and the password is the hash of "pw".
    const struct
    {
        const char* seq;
        const char* id;
        const char* role;
    } accounts[] = {{"00002", "oper01", "20"}, {"00003", "view01", "30"}};
    for (const auto& a : accounts)
        QVERIFY(m_db->exec("insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm, emp_id, "
                           "emp_pw, admin_cd, busi_cd, use_yn) values('000001', ?, ?, ?, ?, ?, "
                           "?, '10', 'Y')",
                           {a.seq, QString("2026%1").arg(a.seq), QString(a.id) + "님", a.id,
                            HashPassword("pw"), a.role}));
    // Both organisations get the same keys, differing only in the mark in names, so a statement
    // without the organisation condition would match rows of both.
    QVERIFY(fill("000001", "ORGA"));
    QVERIFY(fill("000002", "ORGB"));
    // The test database's connection text, encoded as the settings file holds it, is written where
    // the application reads its settings.
    QVERIFY(WriteSettingsFile(EncodeSettings(m_db->connectionText()), SettingsFilePath()));
    m_login = std::make_unique<LoginContext>();
    m_dm = std::make_unique<TFDM>(*m_login);
    m_ui = std::make_unique<ScriptedUi>();
    m_yearChanges = 0;
    // The year change is replaced by a counter that returns false, so the test sees whether it was
    // reached without running it.
    accYearChangeHook() = [this](const QString&, TFDM*) {
        ++m_yearChanges;
        return false;
    };
    for (QWidget* w : QApplication::topLevelWidgets())
        m_before << w;
}

// Windows opened by the test go first, then hooks are reset, then objects in reverse order of
// creation: m_dm before the m_login it was constructed from.
void TestRoles::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!m_before.contains(w))
            delete w;
    m_before.clear();
    ResetAppHooks();
    ResetAccYearChangeHook();
    ResetEntryHooks();
    m_ui.reset();
    m_dm.reset();
    m_login.reset();
    m_db.reset();
    qunsetenv("NURISEM_HOME");
}

// Because each step is written "ok && ...", the first failed insert skips all later ones and fill
// returns false.
bool TestRoles::fill(const QString& org, const QString& mark)
{
    const QString busi = "10";
    bool ok = true;
    // Each row is class, level, child code, parent code and a name suffix; each level's parent is
    // the level above it, e.g. 010101 under 0101 under 01, for class 10 and for class 20.
    const char* codes[][5] = {
        {"10", "2", "01", "", "수입관"},         {"10", "3", "0101", "01", "수입항"},
        {"10", "4", "010101", "0101", "수입목"}, {"20", "2", "02", "", "지출관"},
        {"20", "3", "0201", "02", "지출항"},     {"20", "4", "020101", "0201", "지출목"}};
    for (const auto& c : codes)
        ok = ok && m_db->exec("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, "
                              "chld_cd, prts_cd, gov_cd, budg_nm, sort_no, use_yn) "
                              "values(?, ?, ?, ?, ?, ?, '', ?, 1, 'Y')",
                              {org, busi, c[0], c[1], c[2], c[3], mark + c[4]});
    // Account 2001 hangs under the class-20 code 020101 made just above.
    ok =
        ok && m_db->exec("insert into t_acc_code(gb_comp_no, busi_cd, clss_cd, chld_cd, acc_cd, "
                         "acc_nm, sort_no, use_yn) values(?, ?, '20', '020101', '2001', ?, 1, 'Y')",
                         {org, busi, mark + "기본급"});
    // Partner numbers are unique across organisations.
    ok = ok && m_db->exec("insert into t_company(gb_comp_no, comp_no, comp_nm, ceo_nm) "
                          "values(?, ?, ?, ?)",
                          {org, org, mark + "상사", mark + "대표"});
    // A second business code, 11, besides the 10 used for every other row.
    ok = ok && m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, use_yn) "
                          "values(?, '11', ?, 2, 'Y')",
                          {org, mark + "재가사업"});
    // For the date "20260315" this gives "202603150001"; the budget and the resolution share it in
    // both organisations.
    const QString docNo = kToday + "0001";
    // A revenue budget: the 세입예산서 lists revenue items only.
    ok = ok && m_db->exec("insert into t_budg_mst(gb_comp_no, busi_cd, chld_cd, acc_no, in_date, "
                          "emp_no, reg_date) values(?, ?, '010101', ?, ?, '', '2026-01-01')",
                          {org, busi, docNo, kToday});
    ok = ok && m_db->exec("insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, summary, "
                          "pri_mon, in_mon, reg_date) values(?, ?, ?, '01', ?, 500000, 0, "
                          "'2026-01-01')",
                          {org, busi, docNo, mark + "예산"});
    ok = ok && m_db->exec("insert into t_acc_mst(gb_comp_no, busi_cd, clss_cd, acc_no, chld_cd, "
                          "acc_cd, in_date, appr_date, cash_date, incm_date, emp_no, reg_date) "
                          "values(?, ?, '20', ?, '020101', '2001', ?, ?, ?, ?, '', '2026-01-01')",
                          {org, busi, docNo, kToday, kToday, kToday, kToday});
    // The partner number is the organisation number itself, matching the t_company row inserted
    // above.
    ok = ok && m_db->exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                          "summary, in_mon, comp_no, comp_nm, reg_date) values(?, ?, '20', ?, "
                          "'01', ?, 12000, ?, '', '2026-01-01')",
                          {org, busi, docNo, mark + "결의", org});
    return ok;
}

void TestRoles::signInAs(const QString& id)
{
    appHooks().executeLogin = [id](TFDM* dm, const QString&) {
        // Joins the employee to its organisation's office row by organisation number and uses the
        // first match for this id.
        QSqlQuery& q = dm->Open_Query(
            "select A.gb_comp_no, B.comp_nm, B.acc_year, B.busi_cd, A.emp_nm, A.admin_cd "
            "from t_employee A, t_my_office B where A.gb_comp_no = B.gb_comp_no and A.emp_id = ?",
            {id});
        // An id with no row makes the login hook fail.
        if (!q.next())
            return false;
        // The signed-in organisation, year, business code, name and role all come from that one
        // row; the id is taken as given.
        LoginContext& l = dm->login();
        l.gComp_no = q.value(0).toString();
        l.gComp_nm = q.value(1).toString();
        l.gAcc_year = q.value(2).toString();
        l.gBusi_cd = q.value(3).toString();
        l.gEmp_nm = q.value(4).toString();
        l.gAdmin_cd = q.value(5).toString();
        l.gEmp_id = id;
        return true;
    };
}

// Recurses into submenus and keeps leaf items whose names start with N, except NExit and disabled
// ones; the Admin menu's tree is skipped entirely unless admin is true.
QList<QAction*> TestRoles::screenItems(TFAcc_main& window, bool admin) const
{
    QList<QAction*> items;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && a->objectName().startsWith('N') &&
                     a->objectName() != "NExit" && a->isEnabled())
                items << a;
        }
    };
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() && (admin || top->menu() != window.adminMenu()))
            walk(top->menu());
    return items;
}

// Whatever the trigger created is found by comparing lists taken before and after: a new MDI
// sub-window wins, else a new visible top-level widget, else nullptr.
QWidget* TestRoles::openFrom(TFAcc_main& window, QAction* item)
{
    const QList<QMdiSubWindow*> subBefore = window.mdiArea()->subWindowList();
    const QWidgetList topBefore = QApplication::topLevelWidgets();
    item->trigger();
    for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
        if (!subBefore.contains(sub))
            return sub->widget();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!topBefore.contains(w) && w->isVisible())
            return w;
    return nullptr;
}

// Grid cells are read from the model, every row and column including hidden columns, with the
// default display role.
QStringList TestRoles::shownTexts(const QWidget* screen)
{
    QStringList texts;
    for (const DataGrid* g : screen->findChildren<DataGrid*>()) {
        const QAbstractItemModel* m = g->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                texts << m->index(r, c).data().toString();
    }
    for (const QComboBox* box : screen->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    for (const QLineEdit* e : screen->findChildren<QLineEdit*>())
        texts << e->text();
    for (const QLabel* l : screen->findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

// Each row becomes "table: v1|v2|...", selected and ordered by all columns, so two calls on
// unchanged data give equal lists.
QStringList TestRoles::rowsOf(const QString& org) const
{
    QStringList rows;
    for (const SchemaModel::Table& t : SchemaModel::tables()) {
        // Tables without an organisation column cannot belong to one organisation and are left
        // out.
        if (!t.column("gb_comp_no"))
            continue;
        QStringList columns;
        for (const SchemaModel::Column& c : t.columns)
            columns << c.name;
        QSqlQuery q(m_db->db());
        q.prepare(QString("select %1 from %2 where gb_comp_no = ? order by %1")
                      .arg(columns.join(", "), t.name));
        q.addBindValue(org);
        // A failed query adds its table and query text instead of rows.
        if (!q.exec()) {
            rows << t.name + ": " + q.lastQuery();
            continue;
        }
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i)
                values << q.value(i).toString();
            rows << t.name + ": " + values.join('|');
        }
    }
    return rows;
}

void TestRoles::adminItemsOnlyForAdministrators_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrator") << "admin01" << true;
    QTest::newRow("operator") << "oper01" << false;
    QTest::newRow("view only") << "view01" << false;
}

// The Admin menu is visible only to administrators, and each of its items is enabled exactly when
// the account is one; N8_5 must be among them.
void TestRoles::adminItemsOnlyForAdministrators()
{
    QFETCH(QString, id);
    QFETCH(bool, admin);
    signInAs(id);
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    window.show();
    QCOMPARE(window.adminMenu()->menuAction()->isVisible(), admin);
    QStringList adminItems;
    for (QAction* a : window.adminMenu()->actions()) {
        if (a->isSeparator())
            continue;
        adminItems << a->objectName();
        // A disabled item is what keeps its tool button and any shortcut dead too.
        QVERIFY2(a->isEnabled() == admin, qPrintable(a->objectName()));
    }
    QVERIFY(adminItems.contains("N8_5"));

    // Every tool button that runs an Admin item follows it.
    const QList<QPushButton*> buttons =
        window.findChild<QToolBar*>("ToolBar1")->findChildren<QPushButton*>();
    // Only btnYearChange counts as an Admin tool button, and exactly one must exist.
    int adminButtons = 0;
    for (QPushButton* b : buttons) {
        if (b->objectName() != "btnYearChange")
            continue;
        ++adminButtons;
        QCOMPARE(b->isEnabled(), admin);
    }
    QCOMPARE(adminButtons, 1);
    // The administrator's click must reach the hook once, showing the enabled state checked above
    // is what decides it.
    if (admin) {
        QTest::mouseClick(window.findChild<QPushButton*>("btnYearChange"), Qt::LeftButton);
        QCOMPARE(m_yearChanges, 1); // the check above can tell a live button from a dead one
        return;
    }

    // What an operator can still try: every tool button, every shortcut of the window, and
    // the Admin items themselves.
    for (QPushButton* b : buttons)
        if (b->objectName() == "btnYearChange")
            QTest::mouseClick(b, Qt::LeftButton);
    for (QAction* a : window.findChildren<QAction*>())
        for (const QKeySequence& keys : a->shortcuts())
            QTest::keySequence(&window, keys);
    // Key_1 through Key_9 are consecutive values, so this presses Alt with each digit.
    for (int digit = Qt::Key_1; digit <= Qt::Key_9; ++digit)
        QTest::keyClick(&window, Qt::Key(digit), Qt::AltModifier);
    for (QAction* a : window.adminMenu()->actions())
        if (!a->isSeparator())
            a->trigger();
    // None of the attempts above may reach the year change or leave an office or employee screen
    // anywhere in the application.
    QCOMPARE(m_yearChanges, 0);
    for (QWidget* w : QApplication::allWidgets())
        QVERIFY2(!qobject_cast<TFMy_office*>(w) && !qobject_cast<TFEmployee*>(w),
                 qPrintable(w->objectName()));
}

void TestRoles::viewOnlyRoleIsOfferedNoWrite()
{
    signInAs("view01");
    // The lists open their entry screens for reading; those must refuse writes too.
    QStringList entryScreens;
    // Records any writing button still enabled and a missing 조회전용 notice, then records the
    // screen's name, deletes the screen and returns "CNL".
    auto checkEntry = [&entryScreens](TEntryScreen* screen, const QString& what) {
        screen->show();
        for (const QString& name : kWritingButtons)
            if (auto* b = screen->findChild<QAbstractButton*>(name))
                if (b->isEnabled())
                    entryScreens << what + " " + name + " enabled";
        // Either a visible label or status-bar message counts, or the screen's own first status
        // text.
        if (!showsViewOnly(screen) && !screen->statusText(0).contains("조회전용"))
            entryScreens << what + " does not say 조회전용";
        entryScreens << what;
        delete screen;
        return QStringLiteral("CNL");
    };
    entryHooks().form01 = [&](const QString& clss, const QString& accNo, TFDM* dm) {
        return checkEntry(new TForm01(clss, accNo, dm), "budget entry");
    };
    entryHooks().form02 = [&](const QString& clss, const QString& accNo, TFDM* dm) {
        return checkEntry(new TForm02(clss, accNo, dm), "resolution entry");
    };

    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    window.show();
    QStringList writingScreens;
    for (QAction* item : screenItems(window, false)) {
        // Eight "no" answers are queued for whatever the screen asks while it opens.
        m_ui->answers = QList<bool>(8, false);
        QWidget* screen = openFrom(window, item);
        if (!screen)
            continue;
        QStringList writing;
        // Any writing button a screen has must be disabled, and a screen with at least one must
        // show 조회전용.
        for (const QString& name : kWritingButtons) {
            auto* b = screen->findChild<QAbstractButton*>(name);
            if (!b)
                continue;
            writing << name;
            QVERIFY2(!b->isEnabled(), qPrintable(item->objectName() + " " + name));
        }
        if (!writing.isEmpty()) {
            writingScreens << item->objectName();
            QVERIFY2(showsViewOnly(screen), qPrintable(item->objectName()));
        }
        // A stored document opened from a list.
        if (auto* grid = screen->findChild<DataGrid*>("DBGrid1");
            grid && (item->objectName() == "N1_1" || item->objectName() == "N1_2")) {
            if (auto* search = screen->findChild<QAbstractButton*>("BitBtnSearch"))
                QTest::mouseClick(search, Qt::LeftButton);
            // fill gave each organisation a document, so an empty list here means the search did
            // not reach it.
            QVERIFY2(grid->rowCount() > 0, qPrintable(item->objectName()));
            const QRect r = grid->visualRect(grid->model()->index(0, 1));
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        }
    }
    // The screens that write were all seen: lists, codes, partners, the allowance import.
    for (const char* expected : {"N1_1", "N1_2", "N7_1", "N7_3", "N7_5", "N6_1"})
        QVERIFY2(writingScreens.contains(expected), qPrintable(writingScreens.join(' ')));
    QVERIFY2(entryScreens.contains("budget entry") && entryScreens.contains("resolution entry"),
             qPrintable(entryScreens.join(" / ")));
    // Faults are the entries checkEntry marked with " enabled" or "does not"; plain names only
    // prove the screen was reached.
    const QStringList faults = entryScreens.filter(" enabled") + entryScreens.filter("does not");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(" / ")));
}

void TestRoles::organisationsSeeAndChangeOnlyTheirRows_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("otherOrg");
    QTest::newRow("first organisation") << "admin01"
                                        << "ORGA"
                                        << "ORGB"
                                        << "000002";
    QTest::newRow("second organisation") << "admin02"
                                         << "ORGB"
                                         << "ORGA"
                                         << "000001";
}

void TestRoles::organisationsSeeAndChangeOnlyTheirRows()
{
    QFETCH(QString, id);
    QFETCH(QString, own);
    QFETCH(QString, other);
    QFETCH(QString, otherOrg);
    // fill alone adds thirteen rows per organisation, so more than ten shows its rows are present
    // before anything is opened.
    const QStringList otherRows = rowsOf(otherOrg);
    QVERIFY(otherRows.size() > 10);
    signInAs(id);
    // Entry screens are not opened at all here; both hooks answer "CNL" straight away.
    entryHooks().form01 = [](const QString&, const QString&, TFDM*) {
        return QStringLiteral("CNL");
    };
    entryHooks().form02 = [](const QString&, const QString&, TFDM*) {
        return QStringLiteral("CNL");
    };
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    window.show();

    QStringList showedOwn;
    for (QAction* item : screenItems(window, true)) {
        // N8_4 is the password change, a modal dialog about the signed-in user only.
        if (item->objectName() == "N8_4")
            continue; // the password change is a modal dialog about the signed-in user only
        // Every question is answered yes, so any write a screen offers goes ahead.
        m_ui->answers = QList<bool>(8, true);
        QWidget* screen = openFrom(window, item);
        if (!screen)
            continue;
        // Each enabled 조회 button is clicked so lists load their rows before the texts are read.
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
            if (b->text() == "조회" && b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton);
        const QStringList texts = shownTexts(screen);
        // No shown text may carry the other organisation's mark.
        QVERIFY2(texts.filter(other).isEmpty(),
                 qPrintable(item->objectName() + ": " + texts.filter(other).join(", ")));
        if (!texts.filter(own).isEmpty())
            showedOwn << item->objectName();

        // Store the first row again and delete it: a statement missing the organisation
        // would reach the other organisation's row under the same key.
        auto* grid = screen->findChild<DataGrid*>("DBGrid1");
        auto* save = screen->findChild<QAbstractButton*>("BitBtnSave");
        // Only screens with a grid, at least one row and a save button take part in the
        // store-and-delete attempt.
        if (grid && grid->rowCount() > 0 && save) {
            int column = 0;
            // Skips hidden columns but stops at the last one, e.g. with columns 0 and 1 hidden,
            // column 2 is clicked.
            while (column < grid->model()->columnCount() - 1 && grid->isColumnHidden(column))
                ++column;
            const QRect r = grid->visualRect(grid->model()->index(0, column));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
            m_ui->answers = QList<bool>(8, true);
            if (save->isEnabled())
                QTest::mouseClick(save, Qt::LeftButton);
            if (auto* del = screen->findChild<QAbstractButton*>("BitBtnDelete");
                del && del->isEnabled()) {
                m_ui->answers = QList<bool>(8, true);
                QTest::mouseClick(del, Qt::LeftButton);
            }
        }
        // The screen is closed before the next item is triggered.
        screen->close();
    }
    // After every screen stored and deleted what it could, the other organisation's rows must be
    // byte for byte unchanged.
    QCOMPARE(rowsOf(otherOrg), otherRows);
    // These screens must have shown rows of the signed-in organisation, so the check above cannot
    // pass by showing nothing.
    for (const char* expected :
         {"N1_1", "N1_2", "N2_3", "N3_1", "N7_1", "N7_2_1", "N7_3", "N7_5", "N8_3"})
        QVERIFY2(showedOwn.contains(expected), qPrintable(showedOwn.join(' ')));
}

// A full QApplication, not the GUI-less one, since these tests create and click real widgets.
QTEST_MAIN(TestRoles)
#include "tst_roles.moc"
