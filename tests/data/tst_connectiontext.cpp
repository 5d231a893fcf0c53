/*
 * Checks ConnectionText end to end: texts composed for SQL Server, PostgreSQL and SQLite must pass
 * through EncodeSettings and DecodeSettings unchanged, parse back to the same values and reach a
 * QSqlDatabase through configure untouched. For SQL Server, the ODBC string set as the database
 * name is taken apart by parseOdbc, so its quoting is judged by ODBC's rules rather than by the
 * program's own parser. TLS settings are checked in three ways: their stored form, libpq's quoting
 * in the connect options, and the refusals tlsProblem gives before connecting. SqlDialect's
 * explain is then fed libpq's TLS refusals in English and Korean.
 */
#include "common/CommonUtil.h"
#include "data/ConnectionText.h"
#include "data/SqlDialect.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

// The four ways a text is composed; the two SQL Server forms differ only in the integrated flag
// passed to sqlServer.
enum class Form
{
    SqlServerLogin,
    SqlServerIntegrated,
    PostgreSQL,
    SQLite
};

// ODBC's rules, read independently of the program: "KEY=value;" or "KEY={value};" with "}}"
// standing for "}" inside braces. Keys in upper case.
QMap<QString, QString> parseOdbc(const QString& text)
{
    QMap<QString, QString> result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // Text with no further '=' ends the parse, so trailing text without a key is dropped and a
        // text with none yields an empty map.
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        // Keys are trimmed and upper-cased; a repeated key replaces the earlier one, because
        // QMap::insert overwrites.
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        i = eq + 1;
        QString value;
        // A braced value runs to the first lone '}', and each "}}" gives one '}'. For example,
        // {p}}w}}}}} reads p, }}, w, }}, }} and the closing brace, giving p}w}}.
        if (i < n && text.at(i) == u'{') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'}') {
                    if (i + 1 < n && text.at(i + 1) == u'}') {
                        value += u'}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
            // Only ';' or the end may follow the closing brace; anything else turns the whole
            // result into a single ERROR entry naming the leftover text.
            if (i < n && text.at(i) != u';')
                return {{"ERROR", "text after a closing brace: " + text.mid(i)}};
            // Steps over the ';', or past the end, which stops the loop.
            ++i;
        } else {
            // A bare value runs to the next ';' or the end and is taken as written, with no
            // unescaping.
            const qsizetype semi = text.indexOf(u';', i);
            value = text.mid(i, (semi < 0 ? n : semi) - i);
            i = semi < 0 ? n : semi + 1;
        }
        result.insert(key, value);
    }
    return result;
}

// Qt's driver name for each form; both SQL Server forms connect through QODBC.
QString driverOf(Form form)
{
    switch (form) {
    case Form::SqlServerLogin:
    case Form::SqlServerIntegrated:
        return "QODBC";
    case Form::PostgreSQL:
        return "QPSQL";
    case Form::SQLite:
        return "QSQLITE";
    }
    return QString();
}

} // namespace

// Registers Form so that it can be a QTest data column.
Q_DECLARE_METATYPE(Form)

class TestConnectionText : public QObject
{
    Q_OBJECT
private slots:
    void sqlServerForms();
    void storedTextsOfEarlierVersionsParse_data();
    void storedTextsOfEarlierVersionsParse();
    void roundTrips_data();
    void roundTrips();
    void unknownProvider();
    void tlsSettingsRoundTrip();
    void tlsSettingsChecked_data();
    void tlsSettingsChecked();
    void tlsRefusalsExplained_data();
    void tlsRefusalsExplained();
};

void TestConnectionText::sqlServerForms()
{
    // The login form trims server, user and password and writes the values bare, with no trailing
    // ';'. The integrated form ignores user and password and ends in ';'.
    QCOMPARE(ConnectionText::sqlServer(" SERVER-0001 ", " sa ", " pw ", "acc_db", false),
             QString("Provider=SQLOLEDB.1;Password=pw;Persist Security Info=True;User ID=sa;"
                     "Initial Catalog=acc_db;Data Source=SERVER-0001"));
    QCOMPARE(ConnectionText::sqlServer("MYCOMPUTER1", "ignored", "ignored", "acc_db", true),
             QString("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                     "Initial Catalog=acc_db;Data Source=MYCOMPUTER1;"));
    // Parsing composed text: lookups ignore key case, so "user id" finds User ID, and an empty
    // password reads back as an empty string.
    const ConnectionText ct =
        ConnectionText::parse(ConnectionText::sqlServer("SERVER-0001", "sa", "", "acc_db", false));
    QCOMPARE(ct.backend(), Backend::SqlServer);
    QCOMPARE(ct.value("user id"), QString("sa"));
    QCOMPARE(ct.value("Password"), QString());
    QCOMPARE(ct.value("Data Source"), QString("SERVER-0001"));
}

// Files written before values were quoted hold them bare: they read as they always did.
void TestConnectionText::storedTextsOfEarlierVersionsParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");
    QTest::newRow("plain") << "Provider=SQLOLEDB.1;Password=pw;Persist Security Info=True;"
                              "User ID=sa;Initial Catalog=acc_db;Data Source=SERVER-0001"
                           << "pw"
                           << "acc_db";
    // In a bare stored value, braces and '=' are literal rather than ODBC quoting, and the blank
    // inside the database name is kept.
    QTest::newRow("braces and equals bare") << "Provider=SQLOLEDB.1;Password=a}b{=c;Persist "
                                               "Security Info=True;User ID=sa;"
                                               "Initial Catalog=acc db;Data Source=SERVER-0001"
                                            << "a}b{=c"
                                            << "acc db";
    QTest::newRow("quote inside a bare value") << "Provider=SQLOLEDB.1;Password=it's\"x;"
                                                  "User ID=sa;Initial Catalog=acc_db;"
                                                  "Data Source=SERVER-0001"
                                               << "it's\"x"
                                               << "acc_db";
}

void TestConnectionText::storedTextsOfEarlierVersionsParse()
{
    QFETCH(QString, text);
    QFETCH(QString, password);
    QFETCH(QString, database);
    const ConnectionText ct = ConnectionText::parse(text);
    QCOMPARE(ct.backend(), Backend::SqlServer);
    QCOMPARE(ct.value("Password"), password);
    QCOMPARE(ct.value("User ID"), QString("sa"));
    QCOMPARE(ct.value("Initial Catalog"), database);
    QCOMPARE(ct.value("Data Source"), QString("SERVER-0001"));
}

// Composed as the settings dialog and nurisem-admin compose it, stored as the settings file
// stores it, read back, and handed to a connection: every value arrives unchanged.
void TestConnectionText::roundTrips_data()
{
    // Crosses the eight value sets with the four forms, giving 32 rows named "form: set". The
    // values carry ';', braces, '=', quotes, edge blanks, Hangul and an empty password.
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");

    struct Values
    {
        const char* name;
        QString host, user, password, database;
    };
    const QList<Values> values = {
        {"plain", "SERVER-0001", "sa", "secret", "acc_db"},
        {"semicolon", "db.local", "acc;user", "a;b;", "acc;db"},
        {"closing brace", "SERVER-0001", "u}", "p}w}}", "acc}db"},
        {"opening brace and equals", "SERVER-0001", "{sa}", "{=x=}", "a=b"},
        {"blanks inside", "SERVER-0001", "sa", "a b  c", "회계 자료"},
        {"quotes", "10.0.0.5", "o'neil", "a\"b'c\"\"", "\"acc\""},
        {"korean and all of it", "SERVER-0001", "관리자", "비밀;번호}{=\" ", " nuri "},
        {"empty password", "SERVER-0001", "sa", "", "acc_db"},
    };
    const QList<QPair<const char*, Form>> forms = {
        {"sqlserver", Form::SqlServerLogin},
        {"sqlserver-sspi", Form::SqlServerIntegrated},
        {"postgresql", Form::PostgreSQL},
        {"sqlite", Form::SQLite},
    };
    for (const auto& f : forms)
        for (const Values& v : values)
            QTest::addRow("%s: %s", f.first, v.name)
                << f.second << v.host << v.user << v.password << v.database;
}

void TestConnectionText::roundTrips()
{
    QFETCH(Form, form);
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, database);

    QString composed;
    switch (form) {
    case Form::SqlServerLogin:
    case Form::SqlServerIntegrated:
        composed = ConnectionText::sqlServer(host, user, password, database,
                                             form == Form::SqlServerIntegrated);
        // The SQL Server form takes login and password trimmed, as the dialog always did.
        user = user.trimmed();
        password = password.trimmed();
        break;
    case Form::PostgreSQL:
        // Port 5433 rather than libpq's default 5432, so db.port() shows that the port was carried
        // rather than defaulted.
        composed = ConnectionText::postgreSql(host, 5433, database, user, password);
        break;
    case Form::SQLite:
        // For SQLite the database becomes an absolute path under a Hangul directory, the only
        // value this form carries.
        database = "/home/사용자/" + database + ".db";
        composed = ConnectionText::sqlite(database);
        break;
    }

    bool decoded = false;
    // The text goes through the settings file's encoding and must decode, and come back identical,
    // before it is parsed.
    const QString stored = DecodeSettings(EncodeSettings(composed), &decoded);
    QVERIFY(decoded);
    QCOMPARE(stored, composed);
    const ConnectionText ct = ConnectionText::parse(stored);

    // A fresh UUID name keeps each data row's connection apart in Qt's registry. The inner scope
    // drops the handle before removeDatabase, which Qt warns about while a handle is still alive.
    const QString name = "ct-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverOf(form), name);
        ct.configure(db);
        switch (form) {
        case Form::SqlServerLogin:
        case Form::SqlServerIntegrated: {
            QCOMPARE(ct.backend(), Backend::SqlServer);
            // With QODBC the database name is the ODBC connection string itself. It is parsed by
            // ODBC's rules, and each field is compared with the host and database as given and
            // with the trimmed login.
            QCOMPARE(db.databaseName(), ct.odbcConnectionString());
            const QMap<QString, QString> odbc = parseOdbc(db.databaseName());
            QCOMPARE(odbc.value("ERROR"), QString());
            QCOMPARE(odbc.value("DRIVER"), QString("FreeTDS"));
            QCOMPARE(odbc.value("SERVER"), host);
            QCOMPARE(odbc.value("DATABASE"), database);
            // Integrated security sends TRUSTED_CONNECTION=yes and neither UID nor PWD, whatever
            // user and password were given.
            if (form == Form::SqlServerIntegrated) {
                QCOMPARE(odbc.value("TRUSTED_CONNECTION"), QString("yes"));
                QVERIFY(!odbc.contains("UID") && !odbc.contains("PWD"));
            } else {
                QCOMPARE(odbc.value("UID"), user);
                QCOMPARE(odbc.value("PWD"), password);
            }
            break;
        }
        case Form::PostgreSQL:
            QCOMPARE(ct.backend(), Backend::PostgreSQL);
            QCOMPARE(db.hostName(), host);
            QCOMPARE(db.port(), 5433);
            QCOMPARE(db.userName(), user);
            QCOMPARE(db.password(), password);
            QCOMPARE(db.databaseName(), database);
            // Only SQL Server texts produce an ODBC string.
            QCOMPARE(ct.odbcConnectionString(), QString());
            break;
        case Form::SQLite:
            QCOMPARE(ct.backend(), Backend::SQLite);
            QCOMPARE(ct.sqliteFile(), database);
            QCOMPARE(db.databaseName(), database);
            break;
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void TestConnectionText::unknownProvider()
{
    // A provider the parser does not know, and an empty text, both give Backend::None; a text
    // without any '=' yields no values at all.
    QCOMPARE(ConnectionText::parse("Provider=Oracle;Data Source=x").backend(), Backend::None);
    QCOMPARE(ConnectionText::parse("").backend(), Backend::None);
    QCOMPARE(ConnectionText::parse("garbage without equals").values.size(), 0);
}

// Written by the dialog or nurisem-admin, stored, read back: the TLS settings come back as
// given and reach the driver's options in libpq's quoting (the server test connects with them).
void TestConnectionText::tlsSettingsRoundTrip()
{
    // The root path mixes Hangul, an apostrophe, a backslash and double quotes. The certificate
    // and key paths each have a leading or trailing blank that must survive.
    const ConnectionText::Tls tls = {"verify-full", "/etc/누리셈/it's \\ \"root\".crt",
                                     " /home/a b/client.crt", "/home/a b/client.key "};
    const QString text = ConnectionText::postgreSql("db1", 5432, "nuri", "acc", "pw", tls);
    bool decoded = false;
    const ConnectionText ct = ConnectionText::parse(DecodeSettings(EncodeSettings(text), &decoded));
    QVERIFY(decoded);
    QCOMPARE(ct.tls().mode, tls.mode);
    QCOMPARE(ct.tls().rootCert, tls.rootCert);
    QCOMPARE(ct.tls().cert, tls.cert);
    QCOMPARE(ct.tls().key, tls.key);
    QCOMPARE(ct.value("Password"), QString("pw"));
    // Without settings the text is the one every earlier version wrote.
    QCOMPARE(ConnectionText::postgreSql("db1", 5432, "nuri", "acc", "pw"),
             QString("Provider=PostgreSQL;Data Source=db1;Port=5432;Initial Catalog=nuri;"
                     "User ID=acc;Password=pw"));

    const QString name = "ct-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        ct.configure(db);
        // configure always starts with connect_timeout=150 and single-quotes each TLS value in
        // libpq's manner. An apostrophe gets a backslash in front, a backslash is doubled, and
        // double quotes and blanks stay as they are.
        QCOMPARE(db.connectOptions(),
                 QString("connect_timeout=150;sslmode='verify-full';"
                         "sslrootcert='/etc/누리셈/it\\'s \\\\ \"root\".crt';"
                         "sslcert=' /home/a b/client.crt';sslkey='/home/a b/client.key '"));
        // A text without TLS settings leaves libpq's defaults.
        ConnectionText::parse(ConnectionText::postgreSql("db1", 5432, "nuri", "acc", "pw"))
            .configure(db);
        // configure on the same database replaces the options wholesale, leaving only the timeout
        // when the text has no TLS settings.
        QCOMPARE(db.connectOptions(), QString("connect_timeout=150"));
    }
    QSqlDatabase::removeDatabase(name);
}

// What is refused before any connection is tried, with the sentence the user reads.
void TestConnectionText::tlsSettingsChecked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // empty: accepted

    // Static, so the directory and root.crt outlive the data function and still exist when
    // tlsSettingsChecked runs. The rows below accept that empty file as a root, certificate and
    // key.
    static QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath("root.crt");
    QFile file(root);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString pg = "Provider=PostgreSQL;Data Source=db1;Initial Catalog=nuri;User ID=acc;";

    QTest::newRow("none") << pg << "";
    QTest::newRow("verify-full with its root") << pg + "sslmode=verify-full;sslrootcert=" + root
                                               << "";
    QTest::newRow("every mode libpq knows")
        << pg + "sslmode=verify-ca;sslrootcert=" + root + ";sslcert=" + root + ";sslkey=" + root
        << "";
    QTest::newRow("an empty mode is libpq's default") << pg + "sslmode=" << "";
    QTest::newRow("mode misspelt") << pg + "sslmode=verify_full"
                                   << "sslmode 값이 올바르지 않습니다: verify_full (disable, allow, "
                                      "prefer, require, verify-ca, verify-full 중 하나)";
    // The key SSLMODE is found regardless of case, but the mode value must be in lower case, so
    // Require is refused.
    QTest::newRow("mode in capitals") << pg + "SSLMODE=Require"
                                      << "sslmode 값이 올바르지 않습니다: Require";
    QTest::newRow("relative root") << pg + "sslmode=verify-full;sslrootcert=certs/root.crt"
                                   << "루트 인증서(sslrootcert) 파일은 절대 경로로 적어야 합니다: "
                                      "certs/root.crt";
    QTest::newRow("missing root") << pg + "sslrootcert=" + dir.filePath("none.crt")
                                  << "루트 인증서(sslrootcert) 파일이 없습니다: " +
                                         dir.filePath("none.crt");
    // A directory given as the root is reported as a missing file.
    QTest::newRow("a folder for the root") << pg + "sslrootcert=" + dir.path()
                                           << "루트 인증서(sslrootcert) 파일이 없습니다: " +
                                                  dir.path();
    // Even inside double quotes, a ';' in a path is refused.
    QTest::newRow("semicolon in a path") << pg + "sslrootcert=\"" + root + ";x\""
                                         << "루트 인증서(sslrootcert) 파일 이름에 ; 나 제어 문자를 "
                                            "쓸 수 없습니다";
    QTest::newRow("certificate without its key") << pg + "sslcert=" + root
                                                 << "클라이언트 인증서(sslcert)와 그 개인 "
                                                    "키(sslkey)는 함께 적어야 합니다.";
    // problem is matched by containment, so this row checks only the end of the sentence that the
    // row above gives in full.
    QTest::newRow("key without its certificate") << pg + "sslkey=" + root
                                                 << "함께 적어야 합니다.";
    QTest::newRow("missing key") << pg + "sslcert=" + root + ";sslkey=" + dir.filePath("k")
                                 << "클라이언트 개인 키(sslkey) 파일이 없습니다: " +
                                        dir.filePath("k");
    // TLS keys are refused on SQLite and SQL Server texts alike.
    QTest::newRow("on SQLite") << "Provider=SQLite;Data Source=/tmp/x.db;sslmode=require"
                               << "sslmode, sslrootcert, sslcert, sslkey는 PostgreSQL 연결에만 "
                                  "쓸 수 있습니다.";
    QTest::newRow("on SQL Server")
        << ConnectionText::sqlServer("SERVER-0001", "sa", "pw", "acc_db", false) +
               ";sslrootcert=" + root
        << "PostgreSQL 연결에만";
}

void TestConnectionText::tlsSettingsChecked()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    // An empty tlsProblem means the text is accepted; otherwise the expected fragment must appear
    // in it.
    const QString found = ConnectionText::parse(text).tlsProblem();
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

// libpq answers in the user's language where it has a translation: the English texts the
// server test meets, and the Korean ones of libpq's catalogue, are explained alike.
void TestConnectionText::tlsRefusalsExplained_data()
{
    QTest::addColumn<QString>("libpq");
    QTest::addColumn<QString>("explanation"); // the start of the sentence put first

    // A prefix in libpq's connection-failure form; each row appends a message as libpq gives it,
    // in English or Korean.
    const QString at = "connection to server at \"db1\" (192.168.0.10), port 5432 failed: ";
    const QString name = "서버 인증서에 적힌 이름이 연결한 서버 이름과 다르므로";
    const QString authority = "서버 인증서를 확인하지 못해 연결하지 않았습니다";
    const QString noTls = "서버가 TLS(SSL) 연결을 받지 않습니다";
    const QString root = "루트 인증서 파일을 찾거나 읽지 못했습니다";
    QTest::newRow("name, English")
        << at + "server certificate for \"localhost\" (and 1 other name) does not match host "
                "name \"db1\""
        << name;
    QTest::newRow("name, Korean")
        << at + "서버 인증서의 이름 \"localhost\"이(가) 호스트 이름 \"db1\"과(와) 일치하지 않음"
        << name;
    QTest::newRow("authority") << at + "SSL error: certificate verify failed" << authority;
    QTest::newRow("authority, Korean") << at + "SSL 오류: certificate verify failed" << authority;
    QTest::newRow("no TLS, English") << at + "server does not support SSL, but SSL was required"
                                     << noTls;
    QTest::newRow("no TLS, Korean")
        << at + "서버가 SSL 기능을 지원하지 않는데, SSL 기능을 요구했음" << noTls;
    QTest::newRow("root file, English")
        << at + "root certificate file \"/root/.postgresql/root.crt\" does not exist\nEither "
                "provide the file or change sslmode to disable server certificate verification."
        << root;
    QTest::newRow("root file, Korean")
        << at + "루트 인증서 파일 \"/root/.postgresql/root.crt\"이(가) 없습니다." << root;
    QTest::newRow("client certificate")
        << at + "FATAL:  connection requires a valid client certificate"
        << "서버가 클라이언트 인증서를 요구합니다";
    QTest::newRow("plain connection refused")
        << at + "FATAL:  pg_hba.conf rejects connection for host \"192.168.0.7\", user "
                "\"nurisem\", database \"nurisem\", no encryption"
        << "서버가 암호화하지 않은 연결을 받지 않습니다";
    // Rows with an empty explanation expect nothing put first: the text must start with the
    // QSqlError's driver text, "Unable to connect".
    QTest::newRow("wrong password: the server's text alone")
        << at + "FATAL:  password authentication failed for user \"nurisem\"" << "";
    QTest::newRow("no server: the server's text alone")
        << at + "Connection refused\n\tIs the server running on that host and accepting TCP/IP "
                "connections?"
        << "";
}

void TestConnectionText::tlsRefusalsExplained()
{
    QFETCH(QString, libpq);
    QFETCH(QString, explanation);
    // The driver text is "Unable to connect" and the database text is the libpq message, typed as
    // a connection error. The SQLite check below passes trivially for rows with an empty
    // explanation.
    const QSqlError error("Unable to connect", libpq, QSqlError::ConnectionError);
    const QString text = SqlDialect(Backend::PostgreSQL).explain(error);
    QVERIFY2(text.contains(libpq), qPrintable(text)); // the server's words stay
    if (explanation.isEmpty())
        QVERIFY2(text.startsWith("Unable to connect"), qPrintable(text));
    else
        QVERIFY2(text.startsWith(explanation), qPrintable(text));
    // Another backend's error with the same words is not a TLS matter.
    QVERIFY(!SqlDialect(Backend::SQLite).explain(error).startsWith(explanation) ||
            explanation.isEmpty());
}

QTEST_MAIN(TestConnectionText)
#include "tst_connectiontext.moc"
