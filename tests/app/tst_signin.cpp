/*
 * Drives the sign-in dialog TFIdLogIn and the password-change dialog TFPassChan against a fresh
 * test database for each test, with a ScriptedUi that records info messages and questions and
 * supplies scripted answers. init seeds two organisations with one account each, and the tests
 * then read back the module's login context, the rows of t_login_hist and the stored emp_pw to see
 * what the dialogs did. Failure counting rests on the 'N' rows of t_login_hist per login id, and
 * refuseHistory adds a database trigger that makes one kind of history write fail. cleanup fails
 * any test in which the UI was asked something the script did not expect, then releases UI, module
 * and database in that order.
 */
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/LoginDialog.h"
#include "app/PassChange.h"
#include "common/CommonUtil.h"
#include "data/PasswordHash.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Sign-in and password change, driven through their dialogs on a real database.
class TestSignIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signInFillsTheContext();
    void failuresLockAfterTheFourth_data();
    void failuresLockAfterTheFourth();
    void successResetsTheFailureCount();
    void unknownOrDisabledUsers_data();
    void unknownOrDisabledUsers();
    void plainPasswordIsStoredAgainAsHash();
    void keysAndRememberedId();
    void linkedIniIsNotWritten();
    void historyThatCannotBeWritten_data();
    void historyThatCannotBeWritten();
    void passwordChange_data();
    void passwordChange();
    void passwordChangeAcceptsLongPasswords();
    void viewOnlyAccountKeepsItsOwnAccount();

private:
    // Types id and password into a fresh dialog and presses OK.
    bool attempt(const QString& id, const QString& password, TFIdLogIn** keep = nullptr);
    // The server refuses one kind of write to the sign-in history: "N" or "Y" rows, or
    // the update that resets the failure count.
    bool refuseHistory(const QString& which);
    // Counts 'N' rows for the id across all organisations, so it sees both the failures the dialog
    // writes and rows inserted directly with an empty organisation code.
    int failures(const QString& id) const
    {
        return m_db->count("t_login_hist", "login_id = ? and succ_yn = 'N'", {id});
    }

    // Created together with the test object and removed when that object is destroyed after the
    // last test; its path is exported in initTestCase.
    QTemporaryDir m_home;
    // Recreated in init and released in cleanup, so each test function and each data row starts
    // with its own database, module and scripted UI.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
};

void TestSignIn::initTestCase()
{
    // Skips every test of the class, with the reason TestDb gives, when no test database can be
    // used.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    // Set once for the whole run, before any dialog exists, because environment variables are
    // process-wide.
    qputenv("NURISEM_HOME", m_home.path().toUtf8());
}

void TestSignIn::init()
{
    m_db = std::make_unique<TestDb>();
    // When the database cannot be opened, its error text is printed and the rest of the setup is
    // not run.
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // admin01 signs in to the first organisation and other01 to the second, which
    // plainPasswordIsStoredAgainAsHash checks through the company code.
    QVERIFY(m_db->addOrganisation("000001", "행복복지관", "admin01", "pass01", "10"));
    QVERIFY(m_db->addOrganisation("000002", "다른복지관", "other01", "pass02", "20"));
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm) values "
                       "('000001', '11', '재가복지')"));
    // The organisation works in business 11; the employee's own business is 10.
    QVERIFY(
        m_db->exec("update t_my_office set busi_cd = '11', zr_comp_cd = 'Z9', acc_year = '2026' "
                   "where gb_comp_no = '000001'"));
    m_mod = std::make_unique<TestModule>(*m_db);
    // Every test starts signed out, so signedIn() and the context fields show only that test's own
    // sign-ins.
    m_mod->login.clear();
    m_ui = std::make_unique<ScriptedUi>();
}

void TestSignIn::cleanup()
{
    // Any message or question the scripted UI was not prepared for fails the test here, with all
    // of them listed.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(" / ")));
    // The UI goes first, then the module, then the database, so nothing still holds the database
    // when it is released.
    m_ui.reset();
    m_mod.reset();
    m_db.reset();
}

// Returns the dialog's gCheck after the OK click. With keep, the dialog stays alive for inspection
// and the caller must delete it; without keep, it is deleted here. Either way every attempt runs
// on a new dialog.
bool TestSignIn::attempt(const QString& id, const QString& password, TFIdLogIn** keep)
{
    auto* dialog = new TFIdLogIn(&m_mod->dm);
    dialog->edtID->setText(id);
    dialog->edtPass->setText(password);
    QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
    const bool ok = dialog->gCheck;
    if (keep)
        *keep = dialog;
    else
        delete dialog;
    return ok;
}

void TestSignIn::signInFillsTheContext()
{
    TFIdLogIn* dialog = nullptr;
    // The password is padded with spaces and still accepted, so sign-in trims it, while the
    // password change does not trim its current password.
    QVERIFY(attempt("admin01", "  pass01  ", &dialog));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    delete dialog;
    // The business code, accounting year and zr code all come from the office row changed in init,
    // not from the employee.
    const LoginContext& l = m_mod->login;
    QCOMPARE(l.gComp_no, QString("000001"));
    QCOMPARE(l.gComp_nm, QString("행복복지관"));
    QCOMPARE(l.gEmp_id, QString("admin01"));
    QCOMPARE(l.gEmp_nm, QString("관리자"));
    QCOMPARE(l.gAcc_year, QString("2026"));
    QCOMPARE(l.gAdmin_cd, QString("10"));
    QCOMPARE(l.gBusi_cd, QString("11"));
    QCOMPARE(l.gZr_comp_cd, QString("Z9"));
    // Exactly one success row, stamped with the organisation that was signed into.
    QCOMPARE(m_db->count("t_login_hist", "login_id = 'admin01' and succ_yn = 'Y' and gb_comp_no = "
                                         "'000001'"),
             1);
    // A successful sign-in shows no message.
    QVERIFY(m_ui->infos.isEmpty());
}

void TestSignIn::failuresLockAfterTheFourth_data()
{
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("failuresAfter");
    // With three earlier failures the right password still signs in and the count drops to 0,
    // while a wrong one makes it 4. With four earlier failures even the right password is refused,
    // and no row is added, so the count stays at 4.
    QTest::newRow("3 failures, right password") << 3 << "pass01" << true << "" << 0;
    QTest::newRow("3 failures, wrong password")
        << 3 << "nope" << false << "비밀번호가 다릅니다." << 4;
    QTest::newRow("4 failures lock, also right")
        << 4 << "pass01" << false << "비빌번호 오류 3회를 초과하였습니다." << 4;
}

void TestSignIn::failuresLockAfterTheFourth()
{
    QFETCH(int, earlier);
    QFETCH(QString, password);
    QFETCH(bool, signedIn);
    QFETCH(QString, message);
    QFETCH(int, failuresAfter);
    // The earlier failures go straight into the table with an empty organisation code, so the
    // dialog must count them by login id alone.
    for (int i = 0; i < earlier; ++i)
        QVERIFY(m_db->exec("insert into t_login_hist(gb_comp_no, login_id, succ_yn) values "
                           "('', 'admin01', 'N')"));
    TFIdLogIn* dialog = nullptr;
    QCOMPARE(attempt("admin01", password, &dialog), signedIn);
    QCOMPARE(m_ui->lastInfo(), message);
    QCOMPARE(failures("admin01"), failuresAfter);
    // The lock ends the dialog as rejected. A plain wrong password keeps it open with the password
    // box cleared.
    if (message.contains("초과"))
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    if (message.contains("다릅니다")) {
        QVERIFY2(dialog->edtPass->text().isEmpty(), "the password box is emptied");
        // The new failure row also carries an empty organisation code, so seeded and new failures
        // together match the expected count.
        QCOMPARE(m_db->count("t_login_hist", "gb_comp_no = '' and succ_yn = 'N'"), failuresAfter);
    }
    delete dialog;
    // Checked after the dialog is deleted, which shows the context outlives the dialog.
    QCOMPARE(m_mod->login.signedIn(), signedIn);
}

void TestSignIn::successResetsTheFailureCount()
{
    // Each attempt uses a new dialog, so the failures build up in the table and not in one
    // dialog's state.
    QVERIFY(!attempt("admin01", "x1"));
    QVERIFY(!attempt("admin01", "x2"));
    QCOMPARE(failures("admin01"), 2);
    QVERIFY(attempt("admin01", "pass01"));
    // The reset deletes nothing: the two failure rows stay, changed so they no longer count as
    // 'N', and together with the success row they make three.
    QCOMPARE(failures("admin01"), 0);
    QCOMPARE(m_db->count("t_login_hist", "login_id = 'admin01'"), 3);
}

void TestSignIn::unknownOrDisabledUsers_data()
{
    QTest::addColumn<QString>("change");
    // An empty change means no database change and the unknown id ghost01 in place of admin01.
    QTest::newRow("unknown id") << "";
    QTest::newRow("disabled employee")
        << "update t_employee set use_yn = 'N' where emp_id = 'admin01'";
    QTest::newRow("disabled organisation")
        << "update t_my_office set use_yn = 'N' where gb_comp_no = '000001'";
}

void TestSignIn::unknownOrDisabledUsers()
{
    QFETCH(QString, change);
    const QString id = change.isEmpty() ? "ghost01" : "admin01";
    if (!change.isEmpty())
        QVERIFY(m_db->exec(change));
    // All three cases get the unknown-user message, and no history row of either kind is written.
    QVERIFY(!attempt(id, "pass01"));
    QCOMPARE(m_ui->lastInfo(), QString("등록된 사용자가 아닙니다."));
    QCOMPARE(m_db->count("t_login_hist"), 0);
}

void TestSignIn::plainPasswordIsStoredAgainAsHash()
{
    // Gives other01 a password kept as plain text, as for an account whose password was never
    // hashed.
    QVERIFY(m_db->exec("update t_employee set emp_pw = 'plain9' where emp_id = 'other01'"));
    // A wrong password leaves the plain value as it was, so only a matching sign-in rewrites it.
    QVERIFY(!attempt("other01", "wrong9"));
    QCOMPARE(m_db->scalar("select emp_pw from t_employee where emp_id = 'other01'"),
             QString("plain9"));
    // The match against the plain value succeeds and replaces it with an argon2id hash of the same
    // password, which VerifyPassword accepts.
    QVERIFY(attempt("other01", "plain9"));
    const QString stored = m_db->scalar("select emp_pw from t_employee where emp_id = 'other01'");
    QVERIFY2(stored.startsWith("$argon2id$"), qPrintable(stored));
    QVERIFY(VerifyPassword(stored, "plain9"));
    // Signed out again, the next sign-in is checked against the hash and lands in the second
    // organisation.
    m_mod->login.clear();
    QVERIFY(attempt("other01", "plain9"));
    QCOMPARE(m_mod->login.gComp_no, QString("000002"));
}

void TestSignIn::keysAndRememberedId()
{
    // An id stored in the ini file beforehand appears in the id box of a new dialog.
    IniWrite("login", "user", "admin01");
    TFIdLogIn dialog(&m_mod->dm);
    QCOMPARE(dialog.edtID->text(), QString("admin01"));
    // The password box hides what is typed, and its length limit PasswordMaxLength is the same one
    // the change dialog's boxes use.
    QCOMPARE(dialog.edtPass->maxLength(), PasswordMaxLength);
    QCOMPARE(dialog.edtPass->echoMode(), QLineEdit::Password);
    dialog.show();
    // Focus moves only within an active window, so the test waits for the window to become active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.edtID->setFocus();
    // Return in the id box moves focus to the password box, and Return there signs in just as the
    // OK button does.
    QTest::keyClick(dialog.edtID, Qt::Key_Return);
    QVERIFY(dialog.edtPass->hasFocus());
    QTest::keyClicks(dialog.edtPass, "pass01");
    QTest::keyClick(dialog.edtPass, Qt::Key_Return);
    QVERIFY(dialog.gCheck);
    QCOMPARE(m_mod->login.gEmp_id, QString("admin01"));

    // A second dialog closed by reject still stores the typed id, so the id is remembered even
    // without a sign-in.
    TFIdLogIn second(&m_mod->dm);
    second.edtID->setText("someone2");
    second.reject();
    QCOMPARE(IniRead("login", "user"), QString("someone2"));
}

// The remembered id was written through an ini file that is a link, replacing the file it
// pointed at at every sign-in.
void TestSignIn::linkedIniIsNotWritten()
{
    // A file outside the home directory whose contents must survive the dialog.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("own.txt");
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[notes]\nkeep=this\n");
    }
    const QString ini = IniFilePath();
    // The ini file is replaced by a symbolic link to that file before the dialog writes the id.
    QFile::remove(ini);
    QVERIFY(QFile::link(victim, ini));
    // Removes the link whatever the outcome, so later tests find an ordinary ini file again.
    const auto restore = qScopeGuard([&ini] { QFile::remove(ini); });
    TFIdLogIn dialog(&m_mod->dm);
    dialog.edtID->setText("someone3");
    // Rejecting would store someone3. Instead the single info message names the ini path and the
    // write does not happen.
    dialog.reject();
    QCOMPARE(m_ui->infos, QStringList{"설정 파일이 심볼릭 링크라서 쓰지 않습니다: " + ini});
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The linked file keeps its bytes and the link itself stays in place.
    QCOMPARE(f.readAll(), QByteArray("[notes]\nkeep=this\n"));
    QVERIFY(QFileInfo(ini).isSymLink());
}

bool TestSignIn::refuseHistory(const QString& which)
{
    // Creates a trigger on t_login_hist in the test database. "reset" refuses every update, while
    // "N" or "Y" refuses only inserts whose succ_yn matches it. On both backends the statement
    // fails with the text 'history refused', which the dialog is expected to pass on.
    QSqlQuery q(m_db->db());
    const bool update = which == "reset";
    // SQLite raises the error from the trigger body. PostgreSQL needs a plpgsql function to be
    // created first, so the row trigger can execute it.
    if (m_db->backend() == Backend::SQLite) {
        const QString when = update ? QString() : " when new.succ_yn = '" + which + "'";
        return q.exec("create trigger refuse_hist before " + QString(update ? "update" : "insert") +
                      " on t_login_hist" + when +
                      " begin select raise(abort, 'history refused'); end");
    }
    const QString when = update ? QString() : " when (new.succ_yn = '" + which + "')";
    return q.exec("create function refuse_hist() returns trigger language plpgsql as "
                  "$$ begin raise exception 'history refused'; end $$") &&
           q.exec("create trigger refuse_hist before " + QString(update ? "update" : "insert") +
                  " on t_login_hist for each row" + when + " execute function refuse_hist()");
}

void TestSignIn::historyThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("a failure") << "N"
                               << "wrong1"
                               << "로그인 기록을 저장하지 못해 로그인할 수 없습니다.";
    QTest::newRow("the success") << "Y"
                                 << "pass01"
                                 << "로그인 기록을 저장하지 못했습니다.";
    QTest::newRow("the reset of the count") << "reset"
                                            << "pass01"
                                            << "로그인 기록을 저장하지 못했습니다.";
}

void TestSignIn::historyThatCannotBeWritten()
{
    QFETCH(QString, refused);
    QFETCH(QString, password);
    QFETCH(QString, message);
    // One failure already stored, so that the reset has a row to refuse.
    QVERIFY(!attempt("admin01", "wrong0"));
    QCOMPARE(failures("admin01"), 1);
    // Clears the wrong-password message so that only the message about the refused write is
    // counted.
    m_ui->infos.clear();
    QVERIFY(refuseHistory(refused));

    TFIdLogIn dialog(&m_mod->dm);
    // finished fires with the dialog's result whichever path closes it, so its single emission
    // proves the dialog ended once.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.edtID->setText("admin01");
    dialog.edtPass->setText(password);
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    // The sign-in ends, refused, and the user is told why with the server's text.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QVERIFY(!dialog.gCheck);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.at(0).startsWith(message), qPrintable(m_ui->infos.at(0)));
    QVERIFY2(m_ui->infos.at(0).contains("history refused"), qPrintable(m_ui->infos.at(0)));
    // Even with the right password the context stays empty, because the sign-in does not count
    // when its record could not be stored.
    QVERIFY(!m_mod->login.signedIn());
    QVERIFY(m_mod->login.gEmp_nm.isEmpty());
    // A refused success leaves the earlier failure counted.
    QCOMPARE(failures("admin01"), 1);
}

void TestSignIn::passwordChange_data()
{
    // confirm is the scripted answer to the confirmation question, and signsInWith is the password
    // the stored hash must still verify afterwards.
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("signsInWith");
    QTest::newRow("changed") << true << "pass01"
                             << "newpw7"
                             << "newpw7"
                             << "변경하였습니다."
                             << "newpw7";
    QTest::newRow("answered no") << false << "pass01"
                                 << "newpw7"
                                 << "newpw7"
                                 << ""
                                 << "pass01";
    // A new password made only of spaces counts as blank.
    QTest::newRow("blank new") << true << "pass01"
                               << "   "
                               << "   "
                               << "\"비밀번호\"를 입력하세요."
                               << "pass01";
    QTest::newRow("wrong current") << true << "pass99"
                                   << "newpw7"
                                   << "newpw7"
                                   << "현재비밀번호가 다릅니다."
                                   << "pass01";
    // A leading space makes the current password wrong, unlike sign-in, which accepts padded
    // passwords.
    QTest::newRow("current is not trimmed") << true << " pass01"
                                            << "newpw7"
                                            << "newpw7"
                                            << "현재비밀번호가 다릅니다."
                                            << "pass01";
    QTest::newRow("repeat differs") << true << "pass01"
                                    << "newpw7"
                                    << "newpw8"
                                    << "비밀번호가 일치하지않습니다."
                                    << "pass01";
}

void TestSignIn::passwordChange()
{
    QFETCH(bool, confirm);
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    QFETCH(QString, signsInWith);
    // The change dialog uses the id in the login context, so the id is set without signing in.
    m_mod->login.gEmp_id = "admin01";
    TFPassChan dialog(&m_mod->dm);
    QCOMPARE(dialog.windowTitle(), QString("비밀변호변경"));
    dialog.p1->setText(current);
    dialog.p2->setText(fresh);
    dialog.p3->setText(repeat);
    m_ui->answers = {confirm};
    QTest::mouseClick(dialog.BitBtnSave, Qt::LeftButton);
    // The question is asked in every row, including those refused for a blank, wrong or mismatched
    // password, so it comes before those checks.
    QCOMPARE(m_ui->questions, QStringList{"비밀번호를 변경하시겠습니까?"});
    QCOMPARE(m_ui->lastInfo(), message);
    // A wrong current password clears all three boxes, while a mismatched repeat keeps the current
    // password and clears the new one.
    if (message.contains("현재"))
        QVERIFY(dialog.p1->text().isEmpty() && dialog.p2->text().isEmpty() &&
                dialog.p3->text().isEmpty());
    if (message.contains("일치"))
        QVERIFY(dialog.p1->text() == current && dialog.p2->text().isEmpty());
    // In every row the stored value is still a hash, and it verifies the new password only when
    // the change went through.
    const QString stored = m_db->scalar("select emp_pw from t_employee where emp_id = 'admin01'");
    QVERIFY(IsPasswordHash(stored));
    QVERIFY(VerifyPassword(stored, signsInWith));
}

void TestSignIn::passwordChangeAcceptsLongPasswords()
{
    // Twenty characters, stored as the current password's hash, so the dialog must accept it typed
    // in full.
    const QString longer = "a-much-longer-pass20";
    QVERIFY(m_db->exec("update t_employee set emp_pw = ? where emp_id = 'admin01'",
                       {HashPassword(longer)}));
    m_mod->login.gEmp_id = "admin01";
    TFPassChan dialog(&m_mod->dm);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.p1->setFocus();
    QTest::keyClicks(dialog.p1, longer);
    // No character was cut off by the box's length limit.
    QCOMPARE(dialog.p1->text(), longer);
    for (QLineEdit* box : {dialog.p1, dialog.p2, dialog.p3})
        QCOMPARE(box->maxLength(), PasswordMaxLength);
    // Return moves to the next box, as it does in the sign-in dialog.
    QTest::keyClick(dialog.p1, Qt::Key_Return);
    QVERIFY(dialog.p2->hasFocus());
    QTest::keyClicks(dialog.p2, "second-long-pass");
    // keyClicks sends the keys to p3 itself, so no focus change is needed first.
    QTest::keyClicks(dialog.p3, "second-long-pass");
    m_ui->answers = {true};
    QTest::mouseClick(dialog.BitBtnSave, Qt::LeftButton);
    QCOMPARE(m_ui->lastInfo(), QString("변경하였습니다."));
    // The sign-in dialog then accepts the new long password.
    QVERIFY(attempt("admin01", "second-long-pass"));
}

void TestSignIn::viewOnlyAccountKeepsItsOwnAccount()
{
    // Signed in as view-only: the data module refuses its writes, but not to its own
    // password and sign-in history.
    m_mod->login.gComp_no = "000001";
    m_mod->login.gEmp_id = "admin01";
    m_mod->login.gAdmin_cd = "30";
    // Checked first, so the password and history writes below are shown to pass while general
    // writes are refused.
    QVERIFY(!m_mod->dm.canWrite());
    TFPassChan dialog(&m_mod->dm);
    dialog.p1->setText("pass01");
    dialog.p2->setText("mine22");
    dialog.p3->setText("mine22");
    m_ui->answers = {true};
    QTest::mouseClick(dialog.BitBtnSave, Qt::LeftButton);
    QCOMPARE(m_ui->lastInfo(), QString("변경하였습니다."));
    QVERIFY(VerifyPassword(m_db->scalar("select emp_pw from t_employee where emp_id = 'admin01'"),
                           "mine22"));
    // The failed attempt still records its failure and the later success resets it, so history
    // writes go through for this account too.
    QVERIFY(!attempt("admin01", "wrong"));
    QCOMPARE(m_ui->lastInfo(), QString("비밀번호가 다릅니다."));
    QCOMPARE(failures("admin01"), 1);
    QVERIFY(attempt("admin01", "mine22"));
    QCOMPARE(failures("admin01"), 0);
}

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
