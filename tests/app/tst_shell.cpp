/*
 * Drives the main window TFAcc_main, its start-up sequence, the server settings dialog
 * TFSetMssqlServer and the first-use dialog against a TestDb database. Every prompt is answered
 * through ScriptedUi, and the sign-in and server dialogs are replaced by hooks. For each test,
 * init builds a fresh home directory, database, login context and data module, and installs hooks
 * that cancel the server dialog and sign in as admin01. Tests override these with
 * scriptServerDialog and scriptSignIn, whose hooks record what each call saw in m_aliases,
 * m_initials, m_fileAtDialog and m_loginOrgs for later comparison. cleanup fails a test that left
 * unexpected prompts and tears everything down in dependency order.
 */
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/AppHooks.h"
#include "app/FirstUseDialog.h"
#include "app/MainWindow.h"
#include "app/ServerSetting.h"
#include "codes/AccYearChange.h"
#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "data/PasswordHash.h"
#include "data/Setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// The main window, the start-up sequence and the server settings dialog.
class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuCaptionsAndToolBar();
    void startUpSignsInAndShowsTheOrganisation_data();
    void startUpSignsInAndShowsTheOrganisation();
    void startUpWithoutSettingsFile_data();
    void startUpWithoutSettingsFile();
    void startUpWithUnusableSettingsFile_data();
    void startUpWithUnusableSettingsFile();
    void startUpWithUnreachableDatabase();
    void startUpRefusesLinkedSettingsFiles_data();
    void startUpRefusesLinkedSettingsFiles();
    void startUpRefusesForeignDatabase_data();
    void startUpRefusesForeignDatabase();
    void startUpSaysALockedDatabaseIsBusy();
    void mainWindowFitsTheScreen_data();
    void mainWindowFitsTheScreen();
    void closeAsksOnlyOnceSignedIn();
    void screensOpenAsNewInstances();
    void captionFollowsYearAndBusinessChange();
    void codeMenusOpenTheirScreens_data();
    void codeMenusOpenTheirScreens();
    void keptInside_data();
    void keptInside();
    void subWindowsOpenInsideTheMainWindow();
    void yearChangeFromMenuAndToolBar();
    void scopeChangeClosesOpenScreens_data();
    void scopeChangeClosesOpenScreens();

    void serverDialogChecks_data();
    void serverDialogChecks();
    void serverDialogBuildsTexts();
    void serverDialogConnect();
    void serverDialogHintsFollowTheProvider();
    void serverDialogStartsFromGivenText_data();
    void serverDialogStartsFromGivenText();
    void serverDialogCreatesFirstDatabase();
    void firstUseChecks();

private:
    void writeSettings(const QString& connectionText)
    {
        // Stores the text the way start-up reads it: encoded, then written to SettingsFilePath().
        // A failing QVERIFY here returns only from this helper, so the test is marked failed but
        // the caller carries on.
        QVERIFY(WriteSettingsFile(EncodeSettings(connectionText), SettingsFilePath()));
    }
    // The sign-in as the dialog would do it for this id, without the dialog.
    void scriptSignIn(const QString& id);
    // The server settings dialog gives these texts in turn, then nothing (Cancel); each
    // call notes the text it was started from and the settings file as it was then.
    void scriptServerDialog(const QStringList& answers);
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        // Returns the whole file, or an empty array when it cannot be opened, so a missing file
        // and an empty one compare equal.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Each of these members is rebuilt in init and dropped in cleanup, so no test sees another
    // test's database or settings.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<LoginContext> m_login;
    // m_dm is built on *m_login and keeps using it, so m_login must outlive m_dm; cleanup resets
    // them in that order.
    std::unique_ptr<TFDM> m_dm;
    std::unique_ptr<ScriptedUi> m_ui;
    QStringList m_aliases;
    QStringList m_initials;
    // Holds the settings file's bytes at each server dialog call. Tests use it to show the file
    // was not rewritten before a working text was found.
    QList<QByteArray> m_fileAtDialog;
    // Holds the organisation name passed to each sign-in call; its length counts the sign-in
    // attempts.
    QStringList m_loginOrgs;
};

void TestShell::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestShell::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    // Points NURISEM_HOME at the fresh directory. The link test shows SettingsFilePath() resolves
    // inside it, so no test touches real settings.
    qputenv("NURISEM_HOME", m_home->path().toUtf8());
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // Creates organisation 000001 with administrator admin01; the operator inserted below belongs
    // to the same organisation.
    QVERIFY(m_db->addOrganisation("000001", "행복복지관", "admin01", "pass01"));
    // A second account in the same organisation, with admin_cd 20. Its password is stored through
    // HashPassword, as a hash.
    QVERIFY(m_db->exec("insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm, emp_id, emp_pw, "
                       "admin_cd, busi_cd, use_yn) values('000001', '00002', '2026010102', "
                       "'이운영', 'oper01', ?, '20', '10', 'Y')",
                       {HashPassword("pass02")}));
    m_login = std::make_unique<LoginContext>();
    m_dm = std::make_unique<TFDM>(*m_login);
    m_ui = std::make_unique<ScriptedUi>();
    m_aliases.clear();
    m_initials.clear();
    m_fileAtDialog.clear();
    m_loginOrgs.clear();
    // Defaults: the server dialog cancels every time and sign-in succeeds as admin01. Tests
    // replace either hook when they need something else.
    scriptServerDialog({});
    scriptSignIn("admin01");
    // A recent backup: the administrator's reminder at sign-in is tested in tests/backup.
    QVERIFY(m_db->exec("update t_my_office set backup_time = ? where gb_comp_no = '000001'",
                       {QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")}));
}

void TestShell::cleanup()
{
    // Anything recorded in unexpected fails the test that caused it, with the entries joined into
    // the message.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(" / ")));
    // The hooks capture this, so they are cleared before the members they reach are destroyed.
    ResetAppHooks();
    m_ui.reset();
    m_dm.reset();
    m_login.reset();
    m_db.reset();
    qunsetenv("NURISEM_HOME");
}

void TestShell::scriptServerDialog(const QStringList& answers)
{
    // For the n-th call, logs the alias, the initial text and the settings file, then returns
    // answers[n-1]. Past the end, QStringList::value gives an empty string, which start-up treats
    // as Cancel. With {wrong, good}, call 1 returns wrong, call 2 returns good, and a third call
    // would cancel.
    appHooks().executeServerSetting = [this, answers](const QString& alias,
                                                      const QString& initial) {
        m_aliases << alias;
        m_initials << initial;
        m_fileAtDialog << fileBytes(SettingsFilePath());
        return answers.value(m_aliases.size() - 1);
    };
}

void TestShell::scriptSignIn(const QString& id)
{
    // Stands in for the sign-in dialog. An empty id means a cancelled sign-in. Otherwise it joins
    // the employee to its organisation, fills the login context as a sign-in would, and fails when
    // no row matches.
    appHooks().executeLogin = [this, id](TFDM* dm, const QString& orgName) {
        m_loginOrgs << orgName;
        if (id.isEmpty())
            return false;
        QSqlQuery& q = dm->Open_Query(
            "select A.gb_comp_no, B.comp_nm, B.acc_year, B.busi_cd, A.emp_nm, A.admin_cd "
            "from t_employee A, t_my_office B where A.gb_comp_no = B.gb_comp_no and A.emp_id = ?",
            {id});
        if (!q.next())
            return false;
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

void TestShell::menuCaptionsAndToolBar()
{
    TFAcc_main window(m_dm.get());
    QStringList tops;
    // Top-level menu captions are compared exactly, spacing included.
    for (QAction* a : window.menuBar()->actions())
        tops << a->text();
    QCOMPARE(tops, (QStringList{" 1. 입          력", "  2. 원          장  ", " 3. 결          산",
                                " 4. 급여관리", " 5.  4대보험신고", "6 조르(미로)",
                                " 7. 코 드 관 리", " 8. Admin"}));
    QCOMPARE(window.action("NExit")->text(), QString("종                 료"));
    QCOMPARE(window.action("N8_1")->text(), QString("8.1 전  기  이  월"));
    QCOMPARE(window.action("N7_2_3")->text(), QString("7.2.3 목(항목) 등록"));
    QCOMPARE(window.windowTitle(), QString("예산회계 \"누리셈\" Ver 1.1.14"));

    const QStringList captions{"예산액입력", "결의서입력", "입금전표",   "매출집계표",
                               "매출원장",   "현금출납부", "거래처관리", "사업명변경"};
    QList<QPushButton*> buttons =
        window.findChild<QToolBar*>("ToolBar1")->findChildren<QPushButton*>();
    // findChildren gives no layout order, so the buttons are sorted by x to read them left to
    // right.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList shown;
    for (QPushButton* b : buttons) {
        shown << b->text();
        QCOMPARE(b->size(), QSize(120, 27));
    }
    QCOMPARE(shown, captions);
    // These three buttons are disabled in a newly built window.
    for (const char* disabled : {"btnReceiptSlip", "btnSalesSummary", "btnSalesLedger"})
        QVERIFY(!window.findChild<QPushButton*>(disabled)->isEnabled());
    // A tool button is usable exactly when its menu item is.
    for (const auto& [button, item] :
         {std::pair{"btnBudgetEntry", "N1_1"}, std::pair{"btnPartners", "N7_5"},
          std::pair{"btnYearChange", "N8_5"}})
        QCOMPARE(window.findChild<QPushButton*>(button)->isEnabled(),
                 window.action(item)->isEnabled());
}

void TestShell::startUpSignsInAndShowsTheOrganisation_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("adminMenu");
    QTest::addColumn<QString>("name");
    QTest::newRow("administrator") << "admin01" << true << "관리자";
    QTest::newRow("operator") << "oper01" << false << "이운영";
}

void TestShell::startUpSignsInAndShowsTheOrganisation()
{
    QFETCH(QString, id);
    QFETCH(bool, adminMenu);
    QFETCH(QString, name);
    writeSettings(m_db->connectionText());
    // The stored last user is oper01 even in the administrator row, so the caption must follow the
    // account that actually signed in.
    IniWrite("company", "user", "oper01");
    scriptSignIn(id);
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    // Sign-in is attempted once and is given the organisation's name.
    QCOMPARE(m_loginOrgs, QStringList{"행복복지관"});
    QCOMPARE(window.windowTitle(),
             "예산회계 \"누리셈\" Ver 1.1.14 - [ 업체명: 행복복지관, " + name + " ]");
    QCOMPARE(window.lblYear->text(), QString::number(QDate::currentDate().year()));
    QCOMPARE(window.lblBusi_nm->text(), QString("일반사업"));
    // The admin menu is visible for admin01 and hidden for oper01.
    QCOMPARE(window.adminMenu()->menuAction()->isVisible(), adminMenu);
    // 1350 by 900 where the screen has room, and never past its available area.
    const QRect available = window.screen()->availableGeometry();
    // boundedTo takes the smaller of each side, so an available area of 1440x872 would give
    // 1350x872.
    QCOMPARE(window.size(), QSize(1350, 900).boundedTo(available.size()));
    QVERIFY2(available.contains(window.frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())));
    // A working settings file never calls the server dialog, and with the recent backup no message
    // is shown.
    QVERIFY(m_aliases.isEmpty());
    QVERIFY(m_ui->infos.isEmpty());
}

void TestShell::startUpWithoutSettingsFile_data()
{
    QTest::addColumn<bool>("dialogGivesText");
    QTest::addColumn<bool>("signInSucceeds");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("message");
    // Cancelling the dialog ends start-up with the request to set the server again, yet the
    // settings file is still created, empty.
    QTest::newRow("dialog cancelled") << false << true << false << "서버 설정을 다시 해주세요.";
    // The dialog gives a text but sign-in is cancelled. Start-up fails without a message, yet the
    // text has already been saved.
    QTest::newRow("sign-in cancelled") << true << false << false << "";
    QTest::newRow("configured and signed in") << true << true << true << "";
}

void TestShell::startUpWithoutSettingsFile()
{
    QFETCH(bool, dialogGivesText);
    QFETCH(bool, signInSucceeds);
    QFETCH(bool, ready);
    QFETCH(QString, message);
    const QString text = m_db->connectionText();
    scriptServerDialog({dialogGivesText ? text : QString()});
    if (!signInSucceeds)
        scriptSignIn(QString());
    TFAcc_main window(m_dm.get());
    QCOMPARE(window.runStartUp(), ready);
    // The dialog is shown exactly once, under the alias vellum.
    QCOMPARE(m_aliases, QStringList{"vellum"});
    QCOMPARE(m_ui->lastInfo(), message);
    QVERIFY2(QFile::exists(SettingsFilePath()), "a missing settings file is created");
    QCOMPARE(DecodeSettings(ReadSettingsFile(SettingsFilePath())),
             dialogGivesText ? text : QString());
    // The stored form takes two bytes per UTF-8 byte of the text, so a 40-byte text gives an
    // 80-byte file. A cancelled dialog leaves 0 bytes.
    QCOMPARE(ReadSettingsFile(SettingsFilePath()).size(),
             dialogGivesText ? text.toUtf8().size() * 2 : 0);
}

void TestShell::startUpWithUnusableSettingsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("initial");
    const QString typed = ConnectionText::sqlite("/nowhere/typed.db");
    // Content not in the encoded form gives the dialog nothing to start from.
    QTest::newRow("garbage") << QByteArray("not an encoded text\n") << QString();
    // A connection text written in plain form is not accepted as settings, but the dialog starts
    // from it.
    QTest::newRow("plain text typed into it") << typed.toUtf8() << typed;
}

void TestShell::startUpWithUnusableSettingsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, initial);
    {
        QFile f(SettingsFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString backup = SettingsFilePath() + ".bak";
    const QString good = m_db->connectionText();
    // Two start-ups follow: in the first the dialog cancels, in the second it gives a working
    // text.
    scriptServerDialog({QString(), good});
    {
        // Cancelled: the file stays as it was.
        TFAcc_main window(m_dm.get());
        QVERIFY(!window.runStartUp());
        // The first message names the unreadable file; the second asks for the server setting
        // again.
        QCOMPARE(m_ui->infos.size(), 2);
        QVERIFY2(m_ui->infos.at(0).contains(SettingsFilePath()), "the message names the file");
        QCOMPARE(m_ui->infos.at(1), QString("서버 설정을 다시 해주세요."));
        QCOMPARE(fileBytes(SettingsFilePath()), content);
        // Cancelling makes no backup; only a working replacement moves the old bytes to .bak.
        QVERIFY(!QFile::exists(backup));
    }
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    // The second start-up asks again with the same initial text as the first, since the file was
    // not changed.
    QCOMPARE(m_aliases, (QStringList{"vellum", "vellum"}));
    QCOMPARE(m_initials, (QStringList{initial, initial}));
    QCOMPARE(DecodeSettings(ReadSettingsFile(SettingsFilePath())), good);
    // The old content, garbage or plain, is kept byte for byte in the backup.
    QCOMPARE(fileBytes(backup), content);
}

void TestShell::startUpRefusesLinkedSettingsFiles_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("vellum.net") << "vellum.net";
    QTest::newRow("vellum.net.bak") << "vellum.net.bak";
}

// The server dialog's text is stored only where no link sends it elsewhere: before, the file
// a link named was replaced (and its mode changed) by the settings or by their backup.
void TestShell::startUpRefusesLinkedSettingsFiles()
{
    QFETCH(QString, link);
    // The link's target lives outside the home directory and has a known mode. Any write or
    // permission change made through the link would show up here.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("own.txt");
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Provider=SQLite;Data Source=mine.db\n");
    }
    QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther));
    const QString path = m_home->filePath(link);
    // For the .bak row a real settings file must exist, so start-up has something it would back
    // up.
    if (link == "vellum.net.bak") {
        writeSettings("Provider=SQLite;Data Source=" + m_home->filePath("moved-away.db"));
    }
    // path is the settings file or its backup, made into a symbolic link to the victim file.
    QVERIFY(QFile::link(victim, path));
    const QByteArray settingsBefore = fileBytes(SettingsFilePath());
    const auto mode = QFile::permissions(victim);
    scriptServerDialog({m_db->connectionText()});
    TFAcc_main window(m_dm.get());
    // Even with a working text from the dialog, start-up gives up rather than write through the
    // link.
    QVERIFY(!window.runStartUp());
    QVERIFY(!m_ui->infos.isEmpty());
    QCOMPARE(m_ui->infos.last(), "설정 파일이 심볼릭 링크라서 쓰지 않습니다: " + path);
    QCOMPARE(fileBytes(victim), QByteArray("Provider=SQLite;Data Source=mine.db\n"));
    // Permissions are compared too, because replacing a file can change its mode without changing
    // its bytes.
    QCOMPARE(QFile::permissions(victim), mode);
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(fileBytes(SettingsFilePath()), settingsBefore);
}

void TestShell::startUpWithUnreachableDatabase()
{
    // Both SQLite files are absent, so each of these texts is unreachable.
    const QString moved = ConnectionText::sqlite(m_home->filePath("moved-away.db"));
    const QString wrong = ConnectionText::sqlite(m_home->filePath("typo.db"));
    writeSettings(moved);
    const QByteArray original = fileBytes(SettingsFilePath());
    const QString good = m_db->connectionText();
    // The first answer is another missing file; the second is the test database.
    scriptServerDialog({wrong, good});
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    QCOMPARE(m_ui->infos.size(), 2);
    QVERIFY2(m_ui->infos.at(0).contains("moved-away.db"), qPrintable(m_ui->infos.at(0)));
    QVERIFY2(m_ui->infos.at(1).contains("typo.db"), qPrintable(m_ui->infos.at(1)));
    // The dialog starts from the text that failed; the file is left alone until one works.
    QCOMPARE(m_initials, (QStringList{moved, wrong}));
    QCOMPARE(m_fileAtDialog, (QList<QByteArray>{original, original}));
    // No attempt creates the missing database files.
    QVERIFY(!QFile::exists(m_home->filePath("moved-away.db")));
    QVERIFY(!QFile::exists(m_home->filePath("typo.db")));
    QCOMPARE(DecodeSettings(ReadSettingsFile(SettingsFilePath())), good);
    // The first unusable text is what goes to the backup, since the file held it until a working
    // text replaced it.
    QCOMPARE(fileBytes(SettingsFilePath() + ".bak"), original);
    QCOMPARE(m_login->gComp_no, QString("000001"));

    // And a server that is not there at all, given up by the user.
    m_ui->infos.clear();
    m_aliases.clear();
    // Port 1 on the loopback address; nothing answers there.
    const QString nowhere = ConnectionText::postgreSql("127.0.0.1", 1, "none", "none", "");
    writeSettings(nowhere);
    const QByteArray kept = fileBytes(SettingsFilePath());
    scriptServerDialog({});
    // A second data module on the same login context. The context is cleared first, so signedIn()
    // below reflects only this start-up.
    TFDM second(*m_login);
    m_login->clear();
    TFAcc_main other(&second);
    // The dialog cancels, so start-up fails with two messages and leaves the settings file as it
    // was written.
    QVERIFY(!other.runStartUp());
    QCOMPARE(m_ui->infos.size(), 2);
    QVERIFY(m_ui->infos.at(0).startsWith("데이터베이스에 연결할 수 없습니다."));
    QCOMPARE(m_ui->infos.at(1), QString("서버 설정을 다시 해주세요."));
    QCOMPARE(m_initials.last(), nowhere);
    QCOMPARE(fileBytes(SettingsFilePath()), kept);
    QVERIFY(!m_login->signedIn());
}

void TestShell::startUpRefusesForeignDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("0-byte file") << "empty file";
    QTest::newRow("text file") << "text file";
    QTest::newRow("another program's database") << "foreign database";
}

void TestShell::startUpRefusesForeignDatabase()
{
    QFETCH(QString, kind);
    QString foreign;
    QString file;
    std::unique_ptr<TestDb> other;
    // On a server backend the empty TestDb has no file, so file stays empty and only the database
    // wording applies.
    if (kind == "foreign database") {
        other = std::make_unique<TestDb>(TestDb::Contents::Empty);
        QVERIFY2(other->ok(), qPrintable(other->error()));
        // A table of its own makes this a real database with the wrong contents.
        QVERIFY(QSqlQuery(other->db()).exec("create table notes (line varchar(40))"));
        foreign = other->connectionText();
        if (other->backend() == Backend::SQLite)
            file = ConnectionText::parse(foreign).sqliteFile();
    } else {
        // A SQLite text pointing at a file of 0 bytes or of plain text.
        file = m_home->filePath("회의록.db");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == "text file")
            f.write("2026-12-12 운영위원회\n");
        foreign = ConnectionText::sqlite(file);
    }
    // The foreign file's bytes before start-up, to show afterwards that it was left as it was.
    const QByteArray before = file.isEmpty() ? QByteArray() : fileBytes(file);
    writeSettings(foreign);
    const QByteArray settings = fileBytes(SettingsFilePath());
    // The user first picks the same database again, then ours.
    scriptServerDialog({foreign, m_db->connectionText()});
    TFAcc_main window(m_dm.get());
    // Start-up succeeds with the dialog's second answer.
    QVERIFY(window.runStartUp());

    // A database without a file gets a one-line notice; a file gets its path and a request to pick
    // or create a database file. Each message only has to start with this text.
    const QString said = file.isEmpty()
                             ? QString("이 데이터베이스는 누리셈 데이터베이스가 아닙니다.\n")
                             : "이 파일은 누리셈 데이터베이스가 아닙니다.\n" + file +
                                   "\n누리셈 데이터베이스 파일을 고르거나 새로 만드십시오.";
    QCOMPARE(m_ui->infos.size(), 2);
    for (const QString& info : m_ui->infos)
        QVERIFY2(info.startsWith(said), qPrintable(info));
    // Both dialogs start from the refused text, and the settings file still holds it each time.
    QCOMPARE(m_initials, (QStringList{foreign, foreign}));
    QCOMPARE(m_fileAtDialog, (QList<QByteArray>{settings, settings}));
    // Sign-in runs only once, for the database that passed the check.
    QCOMPARE(m_loginOrgs.size(), 1);
    if (!file.isEmpty()) {
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(QFileInfo(file).size(), qint64(before.size()));
        // No WAL or shared-memory file was created next to the refused file.
        for (const char* suffix : {"-wal", "-shm"})
            QVERIFY2(!QFile::exists(file + suffix), suffix);
    }
}

// Another program writes the file (a rollback journal, BEGIN EXCLUSIVE) as the program
// starts: the database is busy, not foreign, and the user is told so; once it is free the
// same settings sign in.
void TestShell::startUpSaysALockedDatabaseIsBusy()
{
    if (m_db->backend() != Backend::SQLite)
        QSKIP("a server answers whatever another session holds");
    const QString text = m_db->connectionText();
    writeSettings(text);
    const QString name = "shell-holder";
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", name);
        holder.setDatabaseName(ConnectionText::parse(text).sqliteFile());
        QVERIFY(holder.open());
        QSqlQuery h(holder);
        // Rollback-journal mode is needed because in WAL mode SQLite lets readers continue during
        // an exclusive write, and the check would not be blocked.
        QVERIFY(h.exec("PRAGMA journal_mode=DELETE") && h.next());
        QCOMPARE(h.value(0).toString(), QString("delete"));
        h.finish();
        QVERIFY(h.exec("BEGIN EXCLUSIVE"));
        // The dialog cancels, so start-up has no way past the busy database.
        scriptServerDialog({});
        TFAcc_main window(m_dm.get());
        QVERIFY(!window.runStartUp());
        QVERIFY(h.exec("ROLLBACK"));
        holder.close();
    }
    // Called only after the block ended, so no QSqlDatabase copy of the connection remains.
    QSqlDatabase::removeDatabase(name);
    QCOMPARE(m_ui->infos.size(), 2);
    const QString said = m_ui->infos.at(0);
    // The message must say the database cannot be read and that it is locked, and must not call it
    // foreign.
    QVERIFY2(said.startsWith("데이터베이스를 읽을 수 없습니다.") && said.contains("잠그고") &&
                 !said.contains("누리셈 데이터베이스가 아닙니다"),
             qPrintable(said));
    // Start-up still offers the dialog once, starting from the same text.
    QCOMPARE(m_initials, QStringList{text});

    m_ui->infos.clear();
    m_initials.clear();
    // With the lock released, the same settings file signs in without any message.
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    QVERIFY2(m_ui->infos.isEmpty(), qPrintable(m_ui->infos.join(" | ")));
}

void TestShell::mainWindowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("client");
    const QSize wanted(1350, 900);
    // Roomy screen: the window is centred, with x = (1920-1350)/2 = 285 and y = (1080-900)/2 = 90.
    QTest::newRow("roomy screen") << wanted << QMargins() << QRect(0, 0, 1920, 1080)
                                  << QRect(285, 90, 1350, 900);
    // With frame margins 4,30,4,4 the client height is 872-30-4 = 838. The framed width of 1358 is
    // centred as (1440-1358)/2 = 41, plus the left margin gives x 45, and y is 28+30 = 58.
    QTest::newRow("1440x900 with a top panel and a frame")
        << wanted << QMargins(4, 30, 4, 4) << QRect(0, 28, 1440, 872) << QRect(45, 58, 1350, 838);
    // Too small both ways, so the client takes the whole available area.
    QTest::newRow("small screen") << wanted << QMargins() << QRect(0, 0, 800, 600)
                                  << QRect(0, 0, 800, 600);
    // Width is bounded to 1280 at x 1920; a height of 900 centred in 1024 gives y = 1024-900 =
    // 124, halved to 62.
    QTest::newRow("second screen to the right")
        << wanted << QMargins() << QRect(1920, 0, 1280, 1024) << QRect(1920, 62, 1280, 900);
}

void TestShell::mainWindowFitsTheScreen()
{
    QFETCH(QSize, wanted);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, client);
    const QRect fitted = TFAcc_main::fittedGeometry(wanted, frame, available);
    QCOMPARE(fitted, client);
    // The framed rectangle, not just the client area, must lie within the available area.
    QVERIFY(available.contains(fitted.marginsAdded(frame)));
}

void TestShell::closeAsksOnlyOnceSignedIn()
{
    {
        TFAcc_main window(m_dm.get());
        // autoStart is off so that showing the window does not run the start-up sequence.
        window.autoStart = false;
        window.show();
        // Not signed in, so close asks nothing.
        QVERIFY(window.close());
        QVERIFY(m_ui->questions.isEmpty());
    }
    // Setting a company number counts as signed in, which makes close ask first.
    m_login->gComp_no = "000001";
    TFAcc_main window(m_dm.get());
    window.autoStart = false;
    window.show();
    // No keeps the window open; Yes then closes it, so the same question is asked twice.
    m_ui->answers = {false};
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    m_ui->answers = {true};
    QVERIFY(window.close());
    QCOMPARE(m_ui->questions,
             (QStringList{"\"누리셈\"을 종료하시겠습니까?", "\"누리셈\"을 종료하시겠습니까?"}));
}

namespace {
class TallScreen : public QWidget
{
public:
    // A minimum height of 650 makes this screen tall, to check where a tall sub-window is placed.
    explicit TallScreen(TFDM*) { setMinimumSize(400, 650); }
};
class SmallScreen : public QWidget
{
public:
    explicit SmallScreen(TFDM*) { setFixedSize(300, 200); }
};
} // namespace

void TestShell::screensOpenAsNewInstances()
{
    TFAcc_main window(m_dm.get());
    window.autoStart = false;
    window.resize(1350, 900);
    window.show();
    auto* a = window.IsCreateForm<SmallScreen>("작은 화면");
    // The same class and caption twice still give two windows; IsCreateForm does not reuse an open
    // one.
    auto* b = window.IsCreateForm<SmallScreen>("작은 화면");
    QVERIFY(a != b);
    QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
    QCOMPARE(a->windowTitle(), QString("작은 화면"));
    auto* tall = window.IsCreateForm<TallScreen>("큰 화면");
    // The tall screen's sub-window sits 10 pixels from the top of the area.
    QCOMPARE(tall->parentWidget()->y(), 10);
    // Separate opens a top-level window that is not added to the MDI area, so the count stays at
    // 3.
    auto* separate = window.IsCreateForm<SmallScreen>("따로", TFAcc_main::Kind::Separate);
    QVERIFY(separate->isWindow());
    QVERIFY(separate->isVisible());
    QCOMPARE(window.mdiArea()->subWindowList().size(), 3);
    separate->close();
}

void TestShell::captionFollowsYearAndBusinessChange()
{
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm) values "
                       "('000001', '11', '재가복지')"));
    writeSettings(m_db->connectionText());
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    // The login context is changed directly, then the refresh hook must show the new year and the
    // name of business 11.
    m_login->gAcc_year = "2027";
    m_login->gBusi_cd = "11";
    uiHooks().refreshMainCaption();
    QCOMPARE(window.lblYear->text(), QString("2027"));
    QCOMPARE(window.lblBusi_nm->text(), QString("재가복지"));
}

void TestShell::codeMenusOpenTheirScreens_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("separate");
    // The last column says whether the item opens a top-level window of its own rather than an MDI
    // sub-window.
    QTest::newRow("7.1") << "N7_1"
                         << "TFBusi_code"
                         << "사업명 등록" << true;
    QTest::newRow("7.2.1") << "N7_2_1"
                           << "TFBudg_code20"
                           << "관(항목) 등록" << true;
    QTest::newRow("7.2.2") << "N7_2_2"
                           << "TFBudg_code30"
                           << "항(항목) 등록" << true;
    QTest::newRow("7.2.3") << "N7_2_3"
                           << "TFBudg_code40"
                           << "목(항목) 등록" << true;
    QTest::newRow("7.3") << "N7_3"
                         << "TFAcc_code"
                         << "계정(세목)코드등록" << false;
    QTest::newRow("7.5") << "N7_5"
                         << "TFCompany"
                         << "거래처 등록" << false;
    QTest::newRow("8.2") << "N8_2"
                         << "TFMy_office"
                         << "환 경 설 정" << false;
    QTest::newRow("8.3") << "N8_3"
                         << "TFEmployee"
                         << "사원정보 등록" << false;
}

void TestShell::codeMenusOpenTheirScreens()
{
    QFETCH(QString, item);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(bool, separate);
    writeSettings(m_db->connectionText());
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    window.show();
    QVERIFY(window.action(item)->isEnabled());
    // Triggered twice to show that each trigger opens a new instance of the screen.
    window.action(item)->trigger();
    window.action(item)->trigger();
    QList<QWidget*> screens;
    // Screens are found by class name among all widgets, which includes top-level windows.
    for (QWidget* w : QApplication::allWidgets())
        if (className == QLatin1String(w->metaObject()->className()))
            screens << w;
    QCOMPARE(screens.size(), 2);
    for (QWidget* screen : screens) {
        QCOMPARE(screen->windowTitle(), caption);
        QCOMPARE(screen->isWindow(), separate);
        QVERIFY(screen->isVisible());
    }
    // Separate screens add no sub-windows; the others add one each.
    QCOMPARE(window.mdiArea()->subWindowList().size(), separate ? 0 : 2);
    if (item == "N7_5")
        QCOMPARE(window.findChild<QPushButton*>("btnPartners")->isEnabled(), true);
    // Closed here so no instance stays open, and any scripted answers left over are dropped
    // afterwards.
    for (QWidget* screen : screens)
        screen->close();
    m_ui->answers.clear();
}

void TestShell::keptInside_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("kept");
    // in an area of 1000 x 700 at the origin
    QTest::newRow("inside stays") << QRect(100, 50, 400, 300) << QRect(100, 50, 400, 300);
    // Moved back until its right and bottom edges meet the area's: x = 1000-400 = 600 and y =
    // 700-300 = 400.
    QTest::newRow("past the lower right") << QRect(800, 600, 400, 300) << QRect(600, 400, 400, 300);
    QTest::newRow("above and left") << QRect(-30, -5, 400, 300) << QRect(0, 0, 400, 300);
    // The height is cut to 700 and the window moved to the top; the x, which fits, is kept.
    QTest::newRow("taller than the area") << QRect(200, 10, 400, 900) << QRect(200, 0, 400, 700);
    QTest::newRow("larger both ways") << QRect(50, 50, 1400, 900) << QRect(0, 0, 1000, 700);
}

void TestShell::keptInside()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, kept);
    QCOMPARE(TFAcc_main::keptInside(rect, QRect(0, 0, 1000, 700)), kept);
    // The same cases in an area offset by 20,30 must give results offset alike, so the area's
    // origin is respected.
    QCOMPARE(TFAcc_main::keptInside(rect.translated(20, 30), QRect(20, 30, 1000, 700)),
             kept.translated(20, 30));
}

// 8.6 and 8.7 opened again and again (the area cascades each new one further down and right)
// stay wholly within the main window's area.
void TestShell::subWindowsOpenInsideTheMainWindow()
{
    writeSettings(m_db->connectionText());
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    window.autoStart = false; // signed in above; showing must not start again
    window.resize(1100, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Six openings, N8_6 for even i and N8_7 for odd i. Each newest sub-window must fit in the
    // viewport even as the area cascades them.
    for (int i = 0; i < 6; ++i) {
        window.action(i % 2 ? "N8_7" : "N8_6")->trigger();
        QMdiSubWindow* sub = window.mdiArea()->subWindowList().last();
        const QRect area = window.mdiArea()->viewport()->rect();
        QVERIFY2(area.contains(sub->geometry()),
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                                .arg(i)
                                .arg(sub->x())
                                .arg(sub->y())
                                .arg(sub->width())
                                .arg(sub->height())
                                .arg(area.width())
                                .arg(area.height())));
    }
    window.mdiArea()->closeAllSubWindows();
}

void TestShell::yearChangeFromMenuAndToolBar()
{
    writeSettings(m_db->connectionText());
    QVERIFY(m_db->exec("update t_my_office set acc_year = '2024' where gb_comp_no = '000001'"));
    QStringList years;
    // Records the year it is given and sets the login's year to 2025, but reports a saved change
    // only on its second call.
    accYearChangeHook() = [&](const QString& stored, TFDM* dm) {
        years << stored;
        dm->login().gAcc_year = "2025";
        return years.size() == 2;
    };
    TFAcc_main window(m_dm.get());
    QVERIFY(window.runStartUp());
    window.action("N8_5")->trigger();
    // The first call reported no change, so the label keeps 2024 although the login's year was
    // already set to 2025.
    QCOMPARE(window.lblYear->text(), QString("2024"));
    QTest::mouseClick(window.findChild<QPushButton*>("btnYearChange"), Qt::LeftButton);
    // Both calls receive 2024, even after the first call changed the login's year.
    QCOMPARE(years, (QStringList{"2024", "2024"}));
    QCOMPARE(window.lblYear->text(), QString("2025"));
    // Drops the scripted hook, which captures locals of this test.
    ResetAccYearChangeHook();
}

void TestShell::scopeChangeClosesOpenScreens_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("closed");
    QTest::newRow("business switched") << "business" << true;
    QTest::newRow("fiscal year switched") << "year" << true;
    QTest::newRow("switch cancelled") << "cancel" << false;
    QTest::newRow("settings screen stores another business") << "settings" << true;
}

void TestShell::scopeChangeClosesOpenScreens()
{
    QFETCH(QString, change);
    QFETCH(bool, closed);
    // A second business, 11, for the switch.
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, use_yn) values "
                       "('000001', '11', '재가복지', 'Y')"));
    writeSettings(m_db->connectionText());
    // The year-change dialog itself, driven as the user would.
    accYearChangeHook() = [&](const QString& stored, TFDM* dm) {
        TFAcc_year_change dialog(stored, dm);
        auto* busi = dialog.findChild<QComboBox*>("cb_busi_cd");
        auto* year = dialog.findChild<QComboBox*>("cb_year");
        // The business row picks the entry starting with 11; the year row picks the first year in
        // the list.
        if (change == "business")
            busi->setCurrentIndex(busi->findText("11", Qt::MatchStartsWith));
        if (change == "year")
            year->setCurrentIndex(0);
        if (change == "cancel") {
            QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtnCancel"), Qt::LeftButton);
        } else {
            // Answers Yes to the dialog's confirmation before OK is clicked.
            m_ui->answers = {true};
            QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtnOk"), Qt::LeftButton);
        }
        // gSaveOk tells the window whether the scope changed.
        return dialog.gSaveOk;
    };
    TFAcc_main window(m_dm.get());
    window.autoStart = false;
    QVERIFY(window.runStartUp());
    window.show();
    // The scope before the change, as business/year, compared once the switch is done.
    const QString before = m_login->gBusi_cd + "/" + m_login->gAcc_year;
    window.action("N7_3")->trigger();   // a sub-window of the frame
    window.action("N7_2_2")->trigger(); // a window of its own
    // Lists the visible test screens by class name, sorted, covering both the sub-window and the
    // separate window.
    auto screens = [] {
        QStringList open;
        for (QWidget* w : QApplication::allWidgets()) {
            const QString name = QString::fromLatin1(w->metaObject()->className());
            if ((name == "TFAcc_code" || name == "TFBudg_code30") && w->isVisible())
                open << name;
        }
        open.sort();
        return open;
    };
    QCOMPARE(screens(), (QStringList{"TFAcc_code", "TFBudg_code30"}));

    if (change == "settings") {
        // The organisation settings screen changes the business too, and closes itself.
        window.action("N8_2")->trigger();
        // The settings screen is found inside the MDI area by its object name.
        QWidget* settings = window.mdiArea()->findChild<QWidget*>("FMy_office");
        QVERIFY(settings);
        auto* busi = settings->findChild<QComboBox*>("cb_busi_cd");
        busi->setCurrentIndex(busi->findText("11", Qt::MatchStartsWith));
        m_ui->answers = {true};
        QTest::mouseClick(settings->findChild<QPushButton*>("BitBtnSave"), Qt::LeftButton);
    } else {
        QTest::mouseClick(window.findChild<QPushButton*>("btnYearChange"), Qt::LeftButton);
    }
    // Closed screens may be deleted later; flushing deferred deletes first makes the list below
    // reflect only what is really left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetAccYearChangeHook();

    // The scope differs from before exactly when the screens should have been closed; a cancelled
    // switch keeps both.
    QCOMPARE(m_login->gBusi_cd + "/" + m_login->gAcc_year == before, !closed);
    const QStringList stillOpen =
        closed ? QStringList() : QStringList{"TFAcc_code", "TFBudg_code30"};
    QCOMPARE(screens(), stillOpen);
    // When nothing was closed, the N7_3 sub-window remains, so the count is 1.
    QCOMPARE(window.mdiArea()->subWindowList().size(), closed ? 0 : 1);
    // The notice about closing the open screens appears only when they were closed.
    QCOMPARE(m_ui->infos.contains("회계년도 또는 사업이 바뀌어 열려 있던 화면을 닫았습니다."),
             closed);
    if (change == "business" || change == "settings")
        QCOMPARE(window.lblBusi_nm->text(), QString("재가복지"));

    // Screens opened after the switch work under the new scope and stay open.
    window.action("N7_3")->trigger();
    window.MainCaptionVerionUp();
    // The new N7_3 is added to whatever remained: 1 after a close, 2 otherwise.
    QCOMPARE(window.mdiArea()->subWindowList().size(), closed ? 1 : 2);
    m_ui->answers.clear();
    // Everything left is closed so no screen carries over into later tests.
    for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
        sub->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (QString::fromLatin1(w->metaObject()->className()) == "TFBudg_code30")
            w->close();
}

void TestShell::serverDialogChecks_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // A 9-character server name is refused, while the next row's 10 characters pass.
    QTest::newRow("9 characters") << "SERVER-01" << false << "sa"
                                  << "acc_db"
                                  << "please input your \"server name\""
                                  << "edtServerName";
    QTest::newRow("10 characters") << "SERVER-001" << false << "sa"
                                   << "acc_db"
                                   << ""
                                   << "";
    // A login made only of spaces counts as none when local is off.
    QTest::newRow("no login") << "SERVER-001" << false << "   "
                              << "acc_db"
                              << "please input your \"LogIn ID\""
                              << "edtLogIn";
    // Local mode accepts an empty login.
    QTest::newRow("local needs no login") << "SERVER-001" << true << ""
                                          << "acc_db"
                                          << ""
                                          << "";
    // A 3-character database name is refused even in local mode.
    QTest::newRow("short database") << "SERVER-001" << true << ""
                                    << "acc"
                                    << "please input your \"Database\""
                                    << "edtDB";
}

void TestShell::serverDialogChecks()
{
    QFETCH(QString, server);
    QFETCH(bool, local);
    QFETCH(QString, login);
    QFETCH(QString, database);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TFSetMssqlServer dialog;
    dialog.prepare("vellum");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Server Setting(vellum)"));
    dialog.edtServerName->setText(server);
    dialog.Ch_local->setChecked(local);
    dialog.edtLogIn->setText(login);
    dialog.edtPass->setText("pw");
    dialog.edtDB->setText(database);
    // Valid rows: OK asks to save. No keeps the dialog open with nothing stored; Yes accepts it
    // and builds a SQL Server text.
    if (message.isEmpty()) {
        m_ui->answers = {false, true};
        QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
        QCOMPARE(m_ui->questions, QStringList{"Are you sure to save this infomation?"});
        QVERIFY2(dialog.isVisible() && dialog.gSetValue.isEmpty(), "No keeps the dialog open");
        QCOMPARE(dialog.edtServerName->text(), server);
        QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.gSetValue, ConnectionText::sqlServer(server, login, "pw", database, local));
        QVERIFY(m_ui->infos.isEmpty());
        return;
    }
    // Invalid rows: Enter in the server name moves focus on, then OK shows the row's message
    // without a question and focuses the field at fault.
    dialog.edtServerName->setFocus();
    QTest::keyClick(dialog.edtServerName, Qt::Key_Return);
    QVERIFY2(dialog.Ch_local->hasFocus(), "Enter moves to the next control");
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    QCOMPARE(m_ui->infos, QStringList{message});
    QVERIFY(m_ui->questions.isEmpty());
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // Connect validates the same way and repeats the message.
    QTest::mouseClick(dialog.BitBtnConnect, Qt::LeftButton);
    QCOMPARE(m_ui->infos, (QStringList{message, message}));
}

void TestShell::serverDialogBuildsTexts()
{
    TFSetMssqlServer dialog;
    dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::PostgreSQL);
    dialog.edtServerName->setText("db1");
    dialog.edtPort->setText("5433");
    dialog.edtLogIn->setText("acc");
    // The password holds a semicolon, the separator between a text's fields, and must come through
    // buildConnectionText unchanged.
    dialog.edtPass->setText("s;cret");
    dialog.edtDB->setText("nuri");
    QVERIFY(dialog.validate());
    QCOMPARE(dialog.buildConnectionText(),
             ConnectionText::postgreSql("db1", 5433, "nuri", "acc", "s;cret"));
    dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::SQLite);
    // An empty file name fails validation with the Database message.
    dialog.edtFile->clear();
    QVERIFY(!dialog.validate());
    QCOMPARE(m_ui->lastInfo(), QString("please input your \"Database\""));
    dialog.edtFile->setText("/var/lib/nurisem/acc.db");
    QCOMPARE(dialog.buildConnectionText(), ConnectionText::sqlite("/var/lib/nurisem/acc.db"));

    // A stored text's TLS settings have no boxes; saving the dialog keeps them.
    TFSetMssqlServer stored;
    const ConnectionText::Tls tls = {"verify-full", "/etc/nurisem/root.crt", "", ""};
    // A stored text with TLS settings; below, only the rootCert field is read back by name.
    stored.fillFrom(ConnectionText::postgreSql("db1", 5432, "nuri", "acc", "old", tls));
    stored.edtPass->setText("new");
    // Changing only the password must keep the TLS part of the text.
    QCOMPARE(stored.buildConnectionText(),
             ConnectionText::postgreSql("db1", 5432, "nuri", "acc", "new", tls));
    QCOMPARE(ConnectionText::parse(stored.buildConnectionText()).tls().rootCert,
             QString("/etc/nurisem/root.crt"));
}

void TestShell::serverDialogConnect()
{
    TFSetMssqlServer dialog;
    const ConnectionText ct = ConnectionText::parse(m_db->connectionText());
    // The dialog is filled from the test database's own settings, whichever backend is in use.
    if (m_db->backend() == Backend::SQLite) {
        dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::SQLite);
        dialog.edtFile->setText(ct.sqliteFile());
    } else {
        dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::PostgreSQL);
        dialog.edtServerName->setText(ct.value("Data Source"));
        dialog.edtPort->setText(ct.value("Port"));
        dialog.edtLogIn->setText(ct.value("User ID"));
        dialog.edtDB->setText(ct.value("Initial Catalog"));
    }
    QTest::mouseClick(dialog.BitBtnConnect, Qt::LeftButton);
    QCOMPARE(m_ui->infos, QStringList{"Successful connection"});
    // A successful connect only reports success; it does not set the dialog's result text.
    QVERIFY(dialog.gSetValue.isEmpty());

    dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::PostgreSQL);
    dialog.edtServerName->setText("127.0.0.1");
    dialog.edtPort->setText("1");
    dialog.edtLogIn->setText("nobody");
    dialog.edtDB->setText("nothing");
    QTest::mouseClick(dialog.BitBtnConnect, Qt::LeftButton);
    QCOMPARE(m_ui->lastInfo(), QString("failed to Connect!!!"));
    // A failure shows a fixed message and puts details in the status bar.
    QVERIFY(!dialog.StatusBar1->currentMessage().isEmpty());

    dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::SQLite);
    dialog.edtFile->setText(m_home->filePath("absent.db"));
    QTest::mouseClick(dialog.BitBtnConnect, Qt::LeftButton);
    QCOMPARE(m_ui->lastInfo(), QString("failed to Connect!!!"));
    QVERIFY2(!QFile::exists(m_home->filePath("absent.db")), "a test connection creates no file");
}

void TestShell::serverDialogHintsFollowTheProvider()
{
    TFSetMssqlServer dialog;
    dialog.prepare("vellum");
    auto* hint = dialog.findChild<QLabel*>("Panel2");
    const QString sqlServerHint = "Local 일 때는 Server Name에 컴퓨터명 입력";
    QCOMPARE(hint->text(), sqlServerHint);
    // The server name's tooltip mentions Localhost only for SQL Server.
    QVERIFY(dialog.edtServerName->toolTip().contains("Localhost"));
    for (int provider : {int(TFSetMssqlServer::PostgreSQL), int(TFSetMssqlServer::SQLite)}) {
        dialog.cbProvider->setCurrentIndex(provider);
        QVERIFY2(hint->text() != sqlServerHint && !hint->text().isEmpty(),
                 qPrintable(hint->text()));
        QVERIFY(!dialog.edtServerName->toolTip().contains("Localhost"));
    }
    dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::SqlServer);
    QCOMPARE(hint->text(), sqlServerHint);
    {
        // Started on the SQLite panel, the dialog is no taller than its one row needs.
        TFSetMssqlServer onFile;
        onFile.fillFrom(ConnectionText::sqlite(m_home->filePath("x.db")));
        onFile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&onFile));
        // Four pixels of slack are allowed over the minimum size hint.
        QVERIFY2(
            onFile.height() <= onFile.minimumSizeHint().height() + 4,
            qPrintable(
                QString("%1 > %2").arg(onFile.height()).arg(onFile.minimumSizeHint().height())));
    }

    // A missing file is reported, and the report goes once the input changes.
    dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::SQLite);
    dialog.edtFile->setText(m_home->filePath("later.db"));
    QTest::mouseClick(dialog.BitBtnConnect, Qt::LeftButton);
    QVERIFY2(dialog.StatusBar1->currentMessage().contains("파일이 없습니다"),
             qPrintable(dialog.StatusBar1->currentMessage()));
    dialog.edtFile->setFocus();
    // Any edit to the file name clears the missing-file report.
    QTest::keyClick(dialog.edtFile, Qt::Key_Backspace);
    QVERIFY(dialog.StatusBar1->currentMessage().isEmpty());

    // An existing file that is not ours connects, and the status bar says what it is.
    const QString foreign = m_home->filePath("empty.db");
    // An empty file is created for the connect below.
    QFile(foreign).open(QIODevice::WriteOnly);
    dialog.edtFile->setText(foreign);
    QTest::mouseClick(dialog.BitBtnConnect, Qt::LeftButton);
    QCOMPARE(m_ui->lastInfo(), QString("Successful connection"));
    QVERIFY2(dialog.StatusBar1->currentMessage().contains("누리셈 데이터베이스가 아닙니다"),
             qPrintable(dialog.StatusBar1->currentMessage()));
    // The test connection leaves the empty file at 0 bytes.
    QCOMPARE(QFileInfo(foreign).size(), qint64(0));
}

void TestShell::serverDialogStartsFromGivenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("provider");
    QTest::addColumn<QStringList>("fields"); // server, port, login, password, database, file
    QTest::addColumn<bool>("local");
    QTest::newRow("SQL Server login")
        << ConnectionText::sqlServer("SERVER-001", "sa", "pw1", "acc_db", false)
        << int(TFSetMssqlServer::SqlServer)
        << QStringList{"SERVER-001", "5432", "sa", "pw1", "acc_db", ""} << false;
    QTest::newRow("SQL Server integrated")
        << ConnectionText::sqlServer("SERVER-002", "", "", "acc_db", true)
        << int(TFSetMssqlServer::SqlServer)
        << QStringList{"SERVER-002", "5432", "", "", "acc_db", ""} << true;
    QTest::newRow("PostgreSQL") << ConnectionText::postgreSql("db1", 5433, "nuri", "acc", "sx")
                                << int(TFSetMssqlServer::PostgreSQL)
                                << QStringList{"db1", "5433", "acc", "sx", "nuri", ""} << false;
    QTest::newRow("SQLite") << ConnectionText::sqlite("/srv/nuri/acc.db")
                            << int(TFSetMssqlServer::SQLite)
                            << QStringList{"", "5432", "", "", "", "/srv/nuri/acc.db"} << false;
    // Text that cannot be parsed leaves the dialog on SQL Server with empty fields.
    QTest::newRow("nothing usable") << "garbage" << int(TFSetMssqlServer::SqlServer)
                                    << QStringList{"", "5432", "", "", "", ""} << false;
}

void TestShell::serverDialogStartsFromGivenText()
{
    QFETCH(QString, text);
    QFETCH(int, provider);
    QFETCH(QStringList, fields);
    QFETCH(bool, local);
    TFSetMssqlServer dialog;
    dialog.prepare("vellum");
    dialog.fillFrom(text);
    QCOMPARE(int(dialog.provider()), provider);
    const QStringList shown{dialog.edtServerName->text(), dialog.edtPort->text(),
                            dialog.edtLogIn->text(),      dialog.edtPass->text(),
                            dialog.edtDB->text(),         dialog.edtFile->text()};
    QCOMPARE(shown, fields);
    QCOMPARE(dialog.Ch_local->isChecked(), local);
    // What was filled in builds the same text again.
    if (text != "garbage")
        QCOMPARE(dialog.buildConnectionText(), text);
}

void TestShell::serverDialogCreatesFirstDatabase()
{
    const QString folder = m_home->filePath("새 폴더");
    const QString file = folder + "/nuri.db";
    QStringList asked;
    // Drives the real first-use dialog with fixed answers. It returns the dialog's organisation,
    // or nothing when the dialog is not accepted.
    appHooks().executeFirstUse = [&](const QString& path) -> std::optional<Setup::Organisation> {
        asked << path;
        TFFirstUse dialog(path);
        dialog.edtOrgName->setText("새싹지역아동센터");
        dialog.edtAdminId->setText("boss001");
        dialog.edtAdminPw->setText("secret1");
        dialog.edtAdminPw2->setText("secret1");
        QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        return dialog.organisation();
    };
    TFSetMssqlServer dialog;
    dialog.prepare("vellum");
    dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::SQLite);
    dialog.edtFile->setText(file);
    // No to making a new database: the first-use dialog is not even shown.
    m_ui->answers = {false};
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    QVERIFY(asked.isEmpty());
    QVERIFY(dialog.gSetValue.isEmpty());

    // No to the confirmation after the first-use dialog: nothing at all is written.
    m_ui->answers = {true, false};
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    QCOMPARE(asked, QStringList{file});
    QCOMPARE(m_ui->questions.last(), QString("Are you sure to save this infomation?"));
    QVERIFY(dialog.gSetValue.isEmpty());
    // Neither the file nor the folder made for it exists, and no ini value records a new user.
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(IniRead("company", "user").isEmpty());
    QVERIFY(IniRead("login", "user").isEmpty());
    QVERIFY(m_ui->infos.isEmpty());

    // Yes to both questions: the database is created, the dialog is accepted and the administrator
    // is stored as the company user.
    m_ui->answers = {true, true};
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(m_ui->infos, QStringList{"데이터베이스를 만들었습니다."});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.gSetValue, ConnectionText::sqlite(file));
    QCOMPARE(IniRead("company", "user"), QString("boss001"));
    QVERIFY(dialog.StatusBar1->currentMessage().isEmpty());

    // The new database signs its administrator in.
    LoginContext login;
    TFDM dm(login);
    // A fresh login context and data module opened on the stored text show that the database
    // really holds the organisation.
    QVERIFY(dm.setConnectionText(dialog.gSetValue));
    QCOMPARE(dm.get_my_office2("comp_nm", "boss001"), QString("새싹지역아동센터"));
    const QString hash = dm.lookup("select emp_pw from t_employee where emp_id = ?", {"boss001"});
    // The password is stored as a hash, and the hash verifies against it.
    QVERIFY(VerifyPassword(hash, "secret1") && IsPasswordHash(hash));
    // The administrator made at first use gets admin_cd 10.
    QCOMPARE(dm.lookup("select admin_cd from t_employee where emp_id = ?", {"boss001"}),
             QString("10"));
}

void TestShell::firstUseChecks()
{
    const QString file = m_home->filePath("first.db");
    TFFirstUse dialog(file);
    struct Case
    {
        const char* field;
        const char* value;
        const char* message;
    };
    dialog.edtOrgName->setText("센터");
    dialog.edtAdminId->setText("boss001");
    dialog.edtAdminPw->setText("pw1");
    dialog.edtAdminPw2->setText("pw1");
    // The password box allows exactly PasswordMaxLength characters.
    QCOMPARE(dialog.edtAdminPw->maxLength(), PasswordMaxLength);
    // Each case breaks one field, expects its message and a rejected dialog, then restores the
    // field so the next case tests only its own field.
    const Case cases[] = {
        {"edtYear", "26", "결산년도를 4자리로 입력하세요."},
        {"edtBusiCd", "A1", "사업코드는 숫자 2~3자리로 입력하세요."},
        {"edtAdminId", "ab", "ID는 영문또는 숫자 6자리 이상으로 입력하세요."},
        {"edtAdminPw2", "other", "비밀번호가 일치하지않습니다."},
    };
    for (const Case& c : cases) {
        auto* box = dialog.findChild<QLineEdit*>(c.field);
        const QString kept = box->text();
        box->setText(c.value);
        QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
        QCOMPARE(m_ui->lastInfo(), QString::fromUtf8(c.message));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        box->setText(kept);
    }
    // The dialog only collects: accepting it writes nothing.
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!QFile::exists(file));

    // Creating the database is a separate step from the dialog, and it writes the file.
    QVERIFY(TFFirstUse::createDatabase(file, dialog.organisation()));
    QVERIFY(QFile::exists(file));
    // A second attempt on the existing file fails and reports why.
    QVERIFY2(!TFFirstUse::createDatabase(file, dialog.organisation()),
             "an existing file is never overwritten");
    QVERIFY(m_ui->lastInfo().startsWith("데이터베이스를 만들지 못했습니다."));

    // A database that cannot be made leaves neither the file nor the folders made for it.
    const QString deep = m_home->filePath("a/b/c/second.db");
    // An organisation without a name cannot be created, and the folders a/b/c it would have needed
    // must not be left behind.
    Setup::Organisation nameless = dialog.organisation();
    nameless.compNm.clear();
    QVERIFY(!TFFirstUse::createDatabase(deep, nameless));
    QVERIFY(!QFileInfo::exists(m_home->filePath("a")));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
