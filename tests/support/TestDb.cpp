/*
 * Makes a throwaway database for each TestDb. On SQLite it is a file in the object's own temporary
 * folder. On PostgreSQL it is a new, uniquely named database, created through a short admin
 * connection to the "postgres" database. The constructor opens it under a unique connection name
 * through Setup::open and creates the schema, and the destructor closes that connection and drops
 * the PostgreSQL database. Environment variables choose the backend, host, user and port.
 * TestModule signs a TFDM in to one organisation and business, with accounting year 2026, and
 * registers it as the TFDM instance.
 */
#include "TestDb.h"

#include "data/Schema.h"
#include "data/Setup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString pgHost()
{
    const QString h = qEnvironmentVariable("NURISEM_PG_HOST");
    return h.isEmpty() ? QStringLiteral("127.0.0.1") : h;
}

QString pgUser()
{
    const QString u = qEnvironmentVariable("NURISEM_PG_USER");
    return u.isEmpty() ? QStringLiteral("postgres") : u;
}

bool pgAdmin(const QString& sql, QString* error)
{
    const QString name = QStringLiteral("pg-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // The handle lives in this inner block so that it is destroyed before removeDatabase. A
        // QSqlDatabase still alive would leave the connection in use when it is removed.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        admin.setHostName(pgHost());
        // The port is 0 when NURISEM_PG_PORT is unset; skipReason reports exactly that case, and
        // the constructor stops before reaching here.
        admin.setPort(qEnvironmentVariableIntValue("NURISEM_PG_PORT"));
        admin.setUserName(pgUser());
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery q(admin);
            ok = q.exec(sql);
            if (!ok && error)
                *error = q.lastError().text();
            admin.close();
        } else if (error) {
            *error = admin.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

Backend TestDb::testBackend()
{
    const QString b = qEnvironmentVariable("NURISEM_TEST_BACKEND");
    if (b == QLatin1String("postgresql"))
        return Backend::PostgreSQL;
    return Backend::SQLite;
}

QString TestDb::skipReason()
{
    if (testBackend() == Backend::PostgreSQL &&
        qEnvironmentVariableIntValue("NURISEM_PG_PORT") == 0)
        return QStringLiteral("NURISEM_PG_PORT is not set: no PostgreSQL server for this run");
    return QString();
}

TestDb::TestDb(Contents contents)
{
    m_backend = testBackend();
    m_connName = QStringLiteral("testdb-") + QUuid::createUuid().toString(QUuid::Id128);
    if (m_backend == Backend::PostgreSQL) {
        if (!skipReason().isEmpty()) {
            m_error = skipReason();
            return;
        }
        // "nt_" plus 16 hex digits of a fresh UUID gives a name that starts with a letter, so it
        // works unquoted in CREATE and DROP.
        m_pgDatabase = QStringLiteral("nt_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        if (!pgAdmin(QStringLiteral("CREATE DATABASE ") + m_pgDatabase +
                         QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"),
                     &m_error)) {
            // Cleared so that the destructor does not try to drop a database that was never
            // created.
            m_pgDatabase.clear();
            return;
        }
        m_connectionText =
            ConnectionText::postgreSql(pgHost(), qEnvironmentVariableIntValue("NURISEM_PG_PORT"),
                                       m_pgDatabase, pgUser(), QString());
    } else {
        m_connectionText = ConnectionText::sqlite(m_dir.filePath(QStringLiteral("test.db")));
    }
    QSqlDatabase database;
    if (!Setup::open(m_connectionText, m_connName, &database, &m_error))
        return;
    // With Contents::Empty the object is ok as soon as the connection opens, and no tables are
    // made.
    m_ok = contents == Contents::Empty || Schema::create(database, m_backend, &m_error);
}

TestDb::~TestDb()
{
    if (QSqlDatabase::contains(m_connName)) {
        // database(name, false) fetches the handle without opening it, so the close here never
        // opens a connection first.
        QSqlDatabase::database(m_connName, false).close();
        QSqlDatabase::removeDatabase(m_connName);
    }
    // WITH (FORCE) drops the database even while other sessions, such as the TestModule's own
    // connection, are still on it.
    if (!m_pgDatabase.isEmpty())
        pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase +
                    QStringLiteral(" WITH (FORCE)"),
                nullptr);
}

QSqlDatabase TestDb::db() const
{
    return QSqlDatabase::database(m_connName);
}

bool TestDb::exec(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("TestDb::exec: %s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
        return false;
    }
    return true;
}

QString TestDb::scalar(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("TestDb::scalar: %s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
        return QString();
    }
    // Returns the first column of the first row. A failed query or an empty result gives an empty
    // string, and count turns that into 0.
    return q.next() ? q.value(0).toString() : QString();
}

int TestDb::count(const QString& table, const QString& where, const QVariantList& binds) const
{
    return scalar(QStringLiteral("select count(*) from ") + table +
                      (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                  binds)
        .toInt();
}

bool TestDb::addOrganisation(const QString& compNo, const QString& name, const QString& adminId,
                             const QString& adminPw, const QString& busiCd)
{
    Setup::Organisation org;
    org.compNo = compNo;
    org.compNm = name;
    org.adminId = adminId;
    org.adminPw = adminPw;
    org.busiCd = busiCd;
    QSqlDatabase database = db();
    QString error;
    if (!Setup::addOrganisation(database, &org, &error)) {
        qWarning("addOrganisation: %s", qPrintable(error));
        return false;
    }
    return true;
}

// login is declared before dm, so it exists when dm takes it. Its fields are filled in only after
// dm is constructed.
TestModule::TestModule(const TestDb& db, const QString& compNo, const QString& busiCd) : dm(login)
{
    login.gComp_no = compNo;
    login.gBusi_cd = busiCd;
    login.gAcc_year = QStringLiteral("2026");
    login.gAdmin_cd = QStringLiteral("10");
    dm.setConnectionText(db.connectionText());
    TFDM::setInstance(&dm);
}
