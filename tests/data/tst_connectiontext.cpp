#include "data/ConnectionText.h"

#include <QtTest>

class TestConnectionText : public QObject
{
    Q_OBJECT
private slots:
    void sqlServerForms();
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

void TestConnectionText::roundTrips_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "db.local"
                           << "secret"
                           << "/var/lib/nurisem/acc.db";
    QTest::newRow("semicolon and quote") << "10.0.0.5"
                                         << "a;b\"c"
                                         << "/tmp/a;b.db";
    QTest::newRow("korean path") << "localhost"
                                 << ""
                                 << "/home/사용자/회계 자료/nuri.db";
}

void TestConnectionText::roundTrips()
{
    QFETCH(QString, host);
    QFETCH(QString, password);
    QFETCH(QString, file);
    const ConnectionText pg =
        ConnectionText::parse(ConnectionText::postgreSql(host, 5433, "nuri", "acc", password));
    QCOMPARE(pg.backend(), Backend::PostgreSQL);
    QCOMPARE(pg.value("Data Source"), host);
    QCOMPARE(pg.value("Port"), QString("5433"));
    QCOMPARE(pg.value("Initial Catalog"), QString("nuri"));
    QCOMPARE(pg.value("User ID"), QString("acc"));
    QCOMPARE(pg.value("Password"), password);
    const ConnectionText lite = ConnectionText::parse(ConnectionText::sqlite(file));
    QCOMPARE(lite.backend(), Backend::SQLite);
    QCOMPARE(lite.sqliteFile(), file);
}

void TestConnectionText::unknownProvider()
{
    QCOMPARE(ConnectionText::parse("Provider=Oracle;Data Source=x").backend(), Backend::None);
    QCOMPARE(ConnectionText::parse("").backend(), Backend::None);
    QCOMPARE(ConnectionText::parse("garbage without equals").values.size(), 0);
}

QTEST_MAIN(TestConnectionText)
#include "tst_connectiontext.moc"
