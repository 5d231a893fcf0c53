// TLS to a shared PostgreSQL server, against the test server the test script starts with a
// certificate for "localhost" signed by its own authority ($NURISEM_PG_TLS holds that
// authority's root.crt, another authority's other-root.crt and the certificate role's
// client.crt/client.key). The connection is made as the program makes it: the settings
// dialog's check (Setup), nurisem-admin's opening (Setup) and the data module's read and
// write connections (TFDM).
#include "TestDb.h"
#include "data/Setup.h"
#include "data/TFDM.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>

namespace {

QString tlsFile(const QString& name)
{
    return qEnvironmentVariable("NURISEM_PG_TLS") + u'/' + name;
}

int pgPort()
{
    return qEnvironmentVariableIntValue("NURISEM_PG_PORT");
}

QString pgText(const QString& host, const QString& database, const ConnectionText::Tls& tls,
               const QString& user = QStringLiteral("postgres"))
{
    return ConnectionText::postgreSql(host, pgPort(), database, user, QString(), tls);
}

// One statement on a connection of the text's own, opened as nurisem-admin opens it; the
// first column of the first row in *value (none is expected without it), or the refusal in
// *error.
bool ask(const QString& text, const QString& sql, QString* value, QString* error)
{
    const QString name = QStringLiteral("tls-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db;
        if (Setup::open(text, name, &db, error)) {
            QSqlQuery q(db);
            ok = q.exec(sql) && (!value || q.next());
            if (!ok)
                *error = q.lastError().text();
            else if (value)
                *value = q.value(0).toString();
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

const QString kSessionTls =
    QStringLiteral("select ssl::text from pg_stat_ssl where pid = pg_backend_pid()");

// The server's ssl setting, asked on a new session (a reload reaches new sessions first).
QString serverSsl()
{
    QString value, error;
    ask(pgText(QStringLiteral("127.0.0.1"), QStringLiteral("postgres"), {"disable", "", "", ""}),
        QStringLiteral("show ssl"), &value, &error);
    return value;
}

// The setting lives in the server's configuration file, so ALTER SYSTEM and a reload turn
// it off and back on without a restart.
bool setServerSsl(bool on)
{
    QString error;
    const QString admin = pgText(QStringLiteral("127.0.0.1"), QStringLiteral("postgres"),
                                 {"disable", "", "", ""});
    const QString change = on ? QStringLiteral("alter system reset ssl")
                              : QStringLiteral("alter system set ssl = off");
    if (!ask(admin, change, nullptr, &error) ||
        !ask(admin, QStringLiteral("select pg_reload_conf()"), nullptr, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    const QString wanted = on ? QStringLiteral("on") : QStringLiteral("off");
    QDeadlineTimer deadline(20000);
    while (serverSsl() != wanted) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

} // namespace

class TestTls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void serverCertificate_data();
    void serverCertificate();
    void dataModuleRefusesAForeignCertificate();
    void clientCertificate();
    void serverWithoutTls();

private:
    std::unique_ptr<TestDb> m_db;
    QString m_database;
    QTemporaryDir m_dir;
};

void TestTls::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    if (TestDb::testBackend() != Backend::PostgreSQL)
        QSKIP("TLS is a matter of the PostgreSQL server");
    if (qEnvironmentVariable("NURISEM_PG_TLS").isEmpty())
        QSKIP("NURISEM_PG_TLS is not set: the test server has no certificate");
    QVERIFY(QFile::exists(tlsFile("root.crt")));
    QVERIFY(m_dir.isValid());
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    m_database = ConnectionText::parse(m_db->connectionText()).value("Initial Catalog");
    QCOMPARE(serverSsl(), QString("on"));
}

// The session's own view of its connection (pg_stat_ssl) shows whether TLS was really used:
// a setting the driver never received would leave libpq's default (prefer) in force.
void TestTls::serverCertificate_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rootCert");
    QTest::addColumn<QString>("sessionTls"); // "true"/"false"; empty: refused
    QTest::addColumn<QString>("refusal");

    const QString root = tlsFile("root.crt");
    const QString other = tlsFile("other-root.crt");
    // A folder name that libpq's option syntax must quote: blanks, a quote, a backslash.
    const QString odd = m_dir.filePath("인증서 it's a \\ folder");
    QVERIFY(QDir().mkpath(odd));
    QFile::remove(odd + "/root.crt");
    QVERIFY(QFile::copy(root, odd + "/root.crt"));

    const QString wrongName = "인증서에 적힌 이름이 연결한 서버 이름과 다르므로";
    const QString wrongAuthority = "루트 인증서(sslrootcert)가 서명한 인증서가 아닙니다";
    QTest::newRow("verify-full, its authority, its name")
        << "localhost" << "verify-full" << root << "true" << "";
    QTest::newRow("verify-full, a root certificate under an odd folder name")
        << "localhost" << "verify-full" << odd + "/root.crt" << "true" << "";
    QTest::newRow("verify-full, another authority")
        << "localhost" << "verify-full" << other << "" << wrongAuthority;
    QTest::newRow("verify-full, an address the certificate does not name")
        << "127.0.0.1" << "verify-full" << root << "" << wrongName;
    QTest::newRow("verify-ca checks the authority, not the name")
        << "127.0.0.1" << "verify-ca" << root << "true" << "";
    QTest::newRow("verify-ca, another authority")
        << "127.0.0.1" << "verify-ca" << other << "" << wrongAuthority;
    QTest::newRow("disable reaches the driver") << "localhost" << "disable" << "" << "false" << "";
    QTest::newRow("no settings: TLS where the server offers it")
        << "localhost" << "" << "" << "true" << "";
    QTest::newRow("a root certificate that is not there")
        << "localhost" << "verify-full" << m_dir.filePath("absent.crt") << ""
        << "루트 인증서(sslrootcert) 파일이 없습니다: " + m_dir.filePath("absent.crt");
    QTest::newRow("a mode libpq does not know")
        << "localhost" << "verify_full" << root << "" << "sslmode 값이 올바르지 않습니다: verify_full";
}

void TestTls::serverCertificate()
{
    QFETCH(QString, host);
    QFETCH(QString, mode);
    QFETCH(QString, rootCert);
    QFETCH(QString, sessionTls);
    QFETCH(QString, refusal);
    const QString text = pgText(host, m_database, {mode, rootCert, "", ""});

    QString value, error;
    const bool connected = ask(text, kSessionTls, &value, &error);
    QCOMPARE(connected, !sessionTls.isEmpty());
    if (connected) {
        QCOMPARE(value, sessionTls);
    } else {
        QVERIFY2(error.contains(refusal), qPrintable(error));
    }
    // The settings dialog's check says the same.
    QString checkError;
    QCOMPARE(Setup::testConnection(text, &checkError), connected);
    if (!connected)
        QVERIFY2(checkError.contains(refusal), qPrintable(checkError));
}

// Both of the data module's connections take the text's TLS settings: a server whose
// certificate does not name the host is refused for reading and for writing, with the
// reason; the same server under its own name is read over TLS.
void TestTls::dataModuleRefusesAForeignCertificate()
{
    const ConnectionText::Tls tls = {"verify-full", tlsFile("root.crt"), "", ""};
    {
        TestModule m(*m_db);
        QVERIFY(m.dm.setConnectionText(pgText("127.0.0.1", m_database, tls)));
        QVERIFY(!m.dm.openMain());
        QVERIFY2(m.dm.lastError().contains("인증서에 적힌 이름이 연결한 서버 이름과 다르므로"),
                 qPrintable(m.dm.lastError()));
        QVERIFY(!m.dm.ExecSQL_Query("update t_my_office set comp_nm = comp_nm where 1 = 0"));
        QVERIFY2(m.dm.lastError().contains("인증서에 적힌 이름이"), qPrintable(m.dm.lastError()));
    }
    {
        TestModule m(*m_db);
        QVERIFY(m.dm.setConnectionText(pgText("localhost", m_database, tls)));
        QVERIFY2(m.dm.openMain(), qPrintable(m.dm.lastError()));
        QCOMPARE(m.dm.lookup(kSessionTls), QString("true"));
        QVERIFY2(m.dm.ExecSQL_Query("update t_my_office set comp_nm = comp_nm where 1 = 0"),
                 qPrintable(m.dm.lastError()));
    }
    // A text whose TLS settings cannot be used is refused before any connection.
    TestModule m(*m_db);
    QVERIFY(!m.dm.setConnectionText(
        pgText("localhost", m_database, {"verify-full", "", tlsFile("client.crt"), ""})));
    QVERIFY2(m.dm.lastError().contains("sslcert"), qPrintable(m.dm.lastError()));
}

// The certificate role signs in by its certificate alone (the server's rules refuse it
// any other way): sslcert and sslkey reach the driver.
void TestTls::clientCertificate()
{
    const QString cert = tlsFile("client.crt");
    const QString key = tlsFile("client.key");
    QString value, error;
    QVERIFY2(ask(pgText("localhost", m_database, {"verify-full", tlsFile("root.crt"), cert, key},
                        "nurisem_cert"),
                 "select current_user::text || ' ' || ssl::text from pg_stat_ssl "
                 "where pid = pg_backend_pid()",
                 &value, &error),
             qPrintable(error));
    QCOMPARE(value, QString("nurisem_cert true"));

    QVERIFY(!ask(pgText("localhost", m_database, {"verify-full", tlsFile("root.crt"), "", ""},
                        "nurisem_cert"),
                 kSessionTls, &value, &error));
    QVERIFY2(error.contains("서버가 클라이언트 인증서를 요구합니다"), qPrintable(error));
}

// The same server with TLS turned off for a while: a text that asks for TLS is refused
// with the reason, and a text without TLS settings still connects (as every text written
// before these settings existed).
void TestTls::serverWithoutTls()
{
    struct Restore
    {
        ~Restore() { setServerSsl(true); }
    } restore;
    QVERIFY(setServerSsl(false));

    QString value, error;
    for (const QString& mode : {QStringLiteral("require"), QStringLiteral("verify-full")}) {
        const QString root = mode == QLatin1String("require") ? QString() : tlsFile("root.crt");
        const QString text = pgText("localhost", m_database, {mode, root, "", ""});
        QVERIFY2(!ask(text, kSessionTls, &value, &error), qPrintable(mode));
        QVERIFY2(error.contains("서버가 TLS(SSL) 연결을 받지 않습니다"), qPrintable(error));
        QVERIFY(!Setup::testConnection(text, &error));
        QVERIFY2(error.contains("서버가 TLS(SSL) 연결을 받지 않습니다"), qPrintable(error));
    }
    QVERIFY2(ask(pgText("localhost", m_database, {}), kSessionTls, &value, &error),
             qPrintable(error));
    QCOMPARE(value, QString("false"));

    QVERIFY(setServerSsl(true));
    QVERIFY2(ask(pgText("localhost", m_database, {"require", "", "", ""}), kSessionTls, &value,
                 &error),
             qPrintable(error));
    QCOMPARE(value, QString("true"));
}

QTEST_MAIN(TestTls)
#include "tst_tls.moc"
