#include "common/CommonUtil.h"
#include "data/ConnectionText.h"

#include <QSqlDatabase>
#include <QUuid>
#include <QtTest>

namespace {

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
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        i = eq + 1;
        QString value;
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
            if (i < n && text.at(i) != u';')
                return {{"ERROR", "text after a closing brace: " + text.mid(i)}};
            ++i;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            value = text.mid(i, (semi < 0 ? n : semi) - i);
            i = semi < 0 ? n : semi + 1;
        }
        result.insert(key, value);
    }
    return result;
}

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
};

void TestConnectionText::sqlServerForms()
{
    QCOMPARE(ConnectionText::sqlServer(" SERVER-0001 ", " sa ", " pw ", "acc_db", false),
             QString("Provider=SQLOLEDB.1;Password=pw;Persist Security Info=True;User ID=sa;"
                     "Initial Catalog=acc_db;Data Source=SERVER-0001"));
    QCOMPARE(ConnectionText::sqlServer("MYCOMPUTER1", "ignored", "ignored", "acc_db", true),
             QString("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                     "Initial Catalog=acc_db;Data Source=MYCOMPUTER1;"));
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
        composed = ConnectionText::postgreSql(host, 5433, database, user, password);
        break;
    case Form::SQLite:
        database = "/home/사용자/" + database + ".db";
        composed = ConnectionText::sqlite(database);
        break;
    }

    bool decoded = false;
    const QString stored = DecodeSettings(EncodeSettings(composed), &decoded);
    QVERIFY(decoded);
    QCOMPARE(stored, composed);
    const ConnectionText ct = ConnectionText::parse(stored);

    const QString name = "ct-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverOf(form), name);
        ct.configure(db);
        switch (form) {
        case Form::SqlServerLogin:
        case Form::SqlServerIntegrated: {
            QCOMPARE(ct.backend(), Backend::SqlServer);
            QCOMPARE(db.databaseName(), ct.odbcConnectionString());
            const QMap<QString, QString> odbc = parseOdbc(db.databaseName());
            QCOMPARE(odbc.value("ERROR"), QString());
            QCOMPARE(odbc.value("DRIVER"), QString("FreeTDS"));
            QCOMPARE(odbc.value("SERVER"), host);
            QCOMPARE(odbc.value("DATABASE"), database);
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
    QCOMPARE(ConnectionText::parse("Provider=Oracle;Data Source=x").backend(), Backend::None);
    QCOMPARE(ConnectionText::parse("").backend(), Backend::None);
    QCOMPARE(ConnectionText::parse("garbage without equals").values.size(), 0);
}

QTEST_MAIN(TestConnectionText)
#include "tst_connectiontext.moc"
