// Passwords stay out of command lines, files in clear, messages and the log: nurisem-admin
// reads them from standard input or a file descriptor, the settings files hold them
// encoded and private, and a failed connection names no password.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/AppHooks.h"
#include "app/MainWindow.h"
#include "common/CommonUtil.h"
#include "data/PasswordHash.h"
#include "data/TFDM.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// Each test slot runs between init and cleanup, so every test gets its own temporary directory,
// home variable and freshly created SQLite database.
class TestSecrets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void adminPasswordNotOnTheCommandLine_data();
    void adminPasswordNotOnTheCommandLine();
    void settingsFilesHoldNoClearPassword();
    void failedConnectionNamesNoPassword();

private:
    // The exit code is -1 when the process never started or did not exit normally; out holds
    // standard output and error together.
    struct Run
    {
        int code = -1;
        QString out;
    };
    // nurisem-admin through a shell, so that a test can open extra descriptors.
    Run admin(const QString& shellArgs, const QByteArray& input);
    // Reads emp_pw for one employee straight from the SQLite file, bypassing the program, and
    // returns an empty string when the file, query or row is missing.
    QString storedHash(const QString& id) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_connection;
};

namespace {

// The tests search outputs, files, logs and messages for this exact text, and the ini check also
// searches for its percent-encoded form.
const QString kSecret = QStringLiteral("Zq-비밀7x");

// Wraps the text in single quotes for /bin/sh; an embedded quote closes, escapes and reopens, so
// it's becomes 'it'\''s'.
QString shellQuote(const QString& s)
{
    QString q = s;
    q.replace("'", "'\\''");
    return "'" + q + "'";
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything the program logs while alive.
QStringList g_log;
// This is installed as the message handler only while the main window starts up in
// failedConnectionNamesNoPassword; the type and context are dropped.
void keepLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_log << text;
}

} // namespace

void TestSecrets::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The variable is set in this process before admin starts the tool, so the tool and the
    // settings calls below see the same home directory.
    qputenv("NURISEM_HOME", m_dir->filePath("home").toUtf8());
    m_connection = "Provider=SQLite;Data Source=" + m_dir->filePath("회계.db");
    const Run init = admin("init-db " + shellQuote(m_connection), {});
    QVERIFY2(init.code == 0, qPrintable(init.out));
}

void TestSecrets::cleanup()
{
    // Unsetting comes first; resetting the pointer deletes the temporary directory with the
    // database and settings files in it.
    qunsetenv("NURISEM_HOME");
    m_dir.reset();
}

TestSecrets::Run TestSecrets::admin(const QString& shellArgs, const QByteArray& input)
{
    QProcess p;
    // With merged channels, one search of out covers both standard output and standard error.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("/bin/sh", {"-c", QString("exec %1 %2").arg(shellQuote(NURISEM_ADMIN_EXE), shellArgs)});
    if (!p.waitForStarted())
        return {};
    // Closing the write channel gives the tool end of input; with empty input it gets end of input
    // at once, which the "nothing on standard input" row relies on.
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    // A crash or kill reports -1, which matches no expected code in the table.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

QString TestSecrets::storedHash(const QString& id) const
{
    // A private connection name keeps this check apart from any other connection; the handle is
    // dropped before removeDatabase so no copy is still in use.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "secrets-check");
    db.setDatabaseName(m_dir->filePath("회계.db"));
    QString hash;
    if (db.open()) {
        QSqlQuery q(db);
        q.prepare("select emp_pw from t_employee where emp_id = ?");
        q.addBindValue(id);
        if (q.exec() && q.next())
            hash = q.value(0).toString();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("secrets-check");
    return hash;
}

void TestSecrets::adminPasswordNotOnTheCommandLine_data()
{
    QTest::addColumn<QString>("how"); // the arguments after the connection
    QTest::addColumn<QByteArray>("stdinText");
    QTest::addColumn<int>("code");
    // Refused rows expect exit code 2 and this fragment in the output.
    QTest::addColumn<QString>("message"); // part of what the tool says when it refuses
    const QByteArray line = kSecret.toUtf8() + "\n";
    QTest::newRow("standard input") << "" << line << 0 << "";
    QTest::newRow("standard input, Windows line end") << "" << kSecret.toUtf8() + "\r\n" << 0 << "";
    // Descriptor 3 is opened on the secret file while standard input holds different text, so a
    // stored hash for kSecret proves the descriptor was read.
    QTest::newRow("file descriptor")
        << "--password-fd 3 3<" + shellQuote("@secret") << QByteArray("not this\n") << 0 << "";
    // The "@dash" marker is expanded in the test body into the connection "-" with both lines on
    // standard input.
    QTest::newRow("connection and password from standard input")
        << "@dash" << QByteArray() << 0 << "";
    QTest::newRow("nothing on standard input") << "" << QByteArray() << 2 << "표준 입력";
    QTest::newRow("blank password") << "" << QByteArray("   \n") << 2 << "비어 있습니다";
    // The shell never opens descriptor 7, so reading from it must fail.
    QTest::newRow("descriptor not open") << "--password-fd 7" << line << 2 << "파일 설명자 7";
    QTest::newRow("both ways at once")
        << "--password-fd 0 --admin-password x" << line << 2 << "함께 쓸 수 없습니다";
}

void TestSecrets::adminPasswordNotOnTheCommandLine()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, stdinText);
    QFETCH(int, code);
    QFETCH(QString, message);
    // The file is written for every row but used only where how contains the "@secret"
    // placeholder.
    const QString secretFile = m_dir->filePath("pw.txt");
    {
        QFile f(secretFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kSecret.toUtf8() + "\n");
    }
    QString connection = shellQuote(m_connection);
    if (how == "@dash") {
        connection = "-";
        // Standard input carries the connection text on the first line and the password on the
        // second.
        stdinText = m_connection.toUtf8() + "\n" + kSecret.toUtf8() + "\n";
        how.clear();
    }
    // The placeholder already sits inside single quotes, so a path containing blanks stays one
    // shell word.
    how.replace("@secret", secretFile);
    const Run run =
        admin("add-org " + connection + " --name 비밀복지관 --admin-id boss01 " + how, stdinText);
    QVERIFY2(run.code == code, qPrintable(run.out));
    // This runs on refused rows too: an error message must not echo the secret.
    QVERIFY2(!run.out.contains(kSecret), qPrintable(run.out));
    if (code != 0) {
        QVERIFY2(run.out.contains(message), qPrintable(run.out));
        // A refused run must leave no admin row behind.
        QCOMPARE(storedHash("boss01"), QString());
        return;
    }
    const QString hash = storedHash("boss01");
    QVERIFY(IsPasswordHash(hash));
    QVERIFY(VerifyPassword(hash, kSecret));
    // In the descriptor row, "not this" was on standard input; it must not match the stored hash.
    QVERIFY(!VerifyPassword(hash, "not this"));
}

void TestSecrets::settingsFilesHoldNoClearPassword()
{
    const QString pg = "Provider=PostgreSQL;Data Source=db.local;Port=5432;Initial Catalog=n;"
                       "User ID=u;Password=" +
                       kSecret;
    const Run run = admin("write-settings -", pg.toUtf8() + "\n");
    QVERIFY2(run.code == 0, qPrintable(run.out));
    QVERIFY(!run.out.contains(kSecret));
    const QString settings = SettingsFilePath();
    bool ok = false;
    // The encoded file must decode back exactly to the input, and ok must report that decoding
    // succeeded.
    QCOMPARE(DecodeSettings(ReadSettingsFile(settings), &ok), pg);
    QVERIFY(ok);
    QVERIFY(!readAll(settings).contains(kSecret.toUtf8()));
    QVERIFY(!readAll(settings).contains(QByteArray("Password")));
    // Masking with the group and other read bits must leave nothing, so only the owner can read
    // the file.
    QCOMPARE(QFile::permissions(settings) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());

    // The payroll connection: an older installation kept its password encoded in the ini
    // file; it is still read, and the next save moves it out.
    IniWrite("ZOR_DB", "host", "pay.local");
    IniWrite("ZOR_DB", "password", EncodeSettings("old-pw"));
    QCOMPARE(PayrollSettings::load().password, QString("old-pw"));
    PayrollSettings payroll = PayrollSettings::load();
    payroll.password = kSecret;
    payroll.save();
    QCOMPARE(PayrollSettings::load().password, kSecret);
    QCOMPARE(PayrollSettings::load().host, QString("pay.local"));
    const QByteArray ini = readAll(IniFilePath());
    QVERIFY(ini.contains("ZOR_DB"));
    // The lower-case check catches a password key under any capitalisation.
    QVERIFY2(!ini.toLower().contains("password"), ini.constData());
    QVERIFY(!ini.contains(kSecret.toUtf8()));
    QVERIFY(!ini.contains(QUrl::toPercentEncoding(kSecret)));
    const QString payrollFile = QFileInfo(IniFilePath()).absolutePath() + "/zor.net";
    QVERIFY(!readAll(payrollFile).contains(kSecret.toUtf8()));
    QCOMPARE(QFile::permissions(payrollFile) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    // No password, no file.
    payroll.password.clear();
    payroll.save();
    // After the password is cleared and saved, the zor.net file must be gone.
    QVERIFY(!QFile::exists(payrollFile));
    QCOMPARE(PayrollSettings::load().password, QString());
}

void TestSecrets::failedConnectionNamesNoPassword()
{
    // A server that is not there, with a password that must not come back in any message.
    const QString pg = "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=n;"
                       "User ID=u;Password=" +
                       kSecret;
    // A connection that must fail is stored before start-up, so runStartUp meets it.
    QVERIFY(WriteSettingsFile(EncodeSettings(pg), SettingsFilePath()));
    ScriptedUi ui;
    QStringList dialogs;
    appHooks().executeServerSetting = [&](const QString&, const QString& initial) {
        dialogs << initial;
        return QString();
    };
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    LoginContext login;
    TFDM dm(login);
    {
        TFAcc_main window(&dm);
        QVERIFY(!window.runStartUp());
    }
    qInstallMessageHandler(previous);
    ResetAppHooks();
    QVERIFY2(ui.infos.size() >= 2, qPrintable(ui.infos.join(" / ")));
    QCOMPARE(ui.infos.last(), QString("서버 설정을 다시 해주세요."));
    // Info and error dialogs, the captured log and the data module's last error are each searched
    // for the secret.
    for (const QString& text : ui.infos + ui.errors + g_log + QStringList{dm.lastError()})
        QVERIFY2(!text.contains(kSecret), qPrintable(text));
}

QTEST_MAIN(TestSecrets)
#include "tst_secrets.moc"
