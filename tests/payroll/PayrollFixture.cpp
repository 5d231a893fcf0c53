/*
 * Gives each test a MariaDB payroll database of its own and drops it afterwards. The constructor
 * reads the server's address and account from environment variables and opens a Qt connection
 * named after a freshly made database, then creates the demo tables in it. The destructor drops
 * that database and any program account, then removes the connection. Between the two, the row
 * helpers insert through prepared statements with positional binds, scalar reads one value back as
 * text, and killWritingSession, serverGone and serverBack end or block other sessions. The helpers
 * reach the server through db(), which reopens the connection when it was closed.
 */
#include "PayrollFixture.h"

#include "payroll/demo/PayrollDemo.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Statements of account administration, sent as they are.
bool direct(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    // Returns true on success; on failure it logs the server's error text together with the
    // statement.
    if (q.exec(sql))
        return true;
    qWarning("PayrollFixture: %s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
}

// The values bind to the '?' placeholders in list order, so their count and order must match the
// statement. The query is returned even on failure, so callers must check *ok before reading rows.
QSqlQuery prepared(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, bool* ok)
{
    QSqlQuery q(db);
    *ok = q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    *ok = *ok && q.exec();
    // Because of the short-circuit, exec runs only when prepare succeeded; a failure at either
    // step is logged here with the statement.
    if (!*ok)
        qWarning("PayrollFixture: %s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
    return q;
}

} // namespace

QString PayrollFixture::skipReason()
{
    // qEnvironmentVariableIntValue gives 0 both when the variable is unset and when it is not a
    // number, so an unparsable port also skips the run.
    if (qEnvironmentVariableIntValue("NURISEM_MARIADB_PORT") == 0)
        return QStringLiteral("NURISEM_MARIADB_PORT is not set: no MariaDB server for this run");
    return QString();
}

PayrollFixture::PayrollFixture()
{
    // Stops before any connection is added, so m_ok stays false and error() carries the skip
    // reason; m_connName stays empty, and the destructor then finds no connection to clean up.
    if (!skipReason().isEmpty()) {
        m_error = skipReason();
        return;
    }
    m_settings.host = qEnvironmentVariable("NURISEM_MARIADB_HOST", QStringLiteral("127.0.0.1"));
    m_settings.port = qEnvironmentVariableIntValue("NURISEM_MARIADB_PORT");
    m_settings.user = qEnvironmentVariable("NURISEM_MARIADB_USER", QStringLiteral("nurisem"));
    m_settings.password =
        qEnvironmentVariable("NURISEM_MARIADB_PASSWORD", QStringLiteral("nurisem"));
    // Id128 gives 32 hex digits with no braces or hyphens; taking 16 yields a 19-character name of
    // letters and digits. That name can be put into SQL text unquoted, and it differs for each
    // fixture, so parallel or repeated runs never share rows.
    m_settings.database =
        QStringLiteral("zp_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    m_connName = QStringLiteral("payroll-fixture-") + m_settings.database;

    // No database name is set on the connection: the database does not exist yet, so this session
    // selects it with "use" only after creating it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connName);
    db.setHostName(m_settings.host);
    db.setPort(m_settings.port);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("create database ") + m_settings.database +
                QStringLiteral(" character set utf8mb4")) ||
        !q.exec(QStringLiteral("use ") + m_settings.database)) {
        m_error = q.lastError().text();
        return;
    }
    // ok() turns true only when the tables were created; on failure createTables fills m_error.
    m_ok = PayrollDemo::createTables(db, &m_error);
}

PayrollFixture::~PayrollFixture()
{
    if (!QSqlDatabase::contains(m_connName))
        return;
    {
        // The handle is fetched without opening it, because the session may have been closed. It
        // is reopened only to drop the database and the program's account.
        QSqlDatabase db = QSqlDatabase::database(m_connName, false);
        if (db.isOpen() || db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("drop database if exists ") + m_settings.database);
            if (!m_programUser.isEmpty())
                q.exec(QStringLiteral("drop user if exists '%1'@'%'").arg(m_programUser));
        }
        db.close();
    }
    // The handle lives in the inner block so it is destroyed before removeDatabase; Qt warns about
    // connections that are removed while still in use.
    QSqlDatabase::removeDatabase(m_connName);
}

QSqlDatabase PayrollFixture::db() const
{
    QSqlDatabase d = QSqlDatabase::database(m_connName, false);
    // A reopened session has no default database, because none is set on the connection, so the
    // "use" has to be repeated. If open fails, the closed handle is returned and the caller's
    // query fails and is logged.
    if (!d.isOpen() && d.open()) {
        QSqlQuery q(d);
        q.exec(QStringLiteral("use ") + m_settings.database);
    }
    return d;
}

bool PayrollFixture::exec(const QString& sql, const QVariantList& binds) const
{
    bool ok = false;
    prepared(db(), sql, binds, &ok);
    return ok;
}

QString PayrollFixture::scalar(const QString& sql, const QVariantList& binds) const
{
    bool ok = false;
    QSqlQuery q = prepared(db(), sql, binds, &ok);
    // A failed query, no row and a null value all come back as an empty string, which the tests
    // read as "no such line".
    if (!ok || !q.next())
        return QString();
    // Decimals come back as doubles: whole won as plain digits.
    const QVariant v = q.value(0);
    // QString::number(2500000.0) on its own would give "2.5e+06"; the cast to qint64 turns it into
    // "2500000" and drops any fraction toward zero.
    if (v.typeId() == QMetaType::Double && !v.isNull())
        return QString::number(qint64(v.toDouble()));
    return v.toString();
}

bool PayrollFixture::company(const QString& compno, const QString& name) const
{
    return exec(QStringLiteral("insert into company (compno, compnm) values (?, ?)"),
                {compno, name});
}

bool PayrollFixture::closing(const QString& year, const QString& month, const QString& compno,
                             const QString& closeYn) const
{
    // replace rather than insert, so that a second call for the same key overwrites closeyn
    // instead of failing.
    return exec(QStringLiteral("replace into payclose (smyear, smmonth, compno, closeyn) "
                               "values (?, ?, ?, ?)"),
                {year, month, compno, closeYn});
}

bool PayrollFixture::employee(int suppid, const QString& compno, const QString& name,
                              const QString& birth) const
{
    // Name and birth date are stored encoded with PayrollDemo::encode, the same form in which the
    // program reads them.
    return exec(QStringLiteral("insert into supporter (suppid, compno, suppnm, perno) "
                               "values (?, ?, ?, ?)"),
                {suppid, compno, PayrollDemo::encode(name), PayrollDemo::encode(birth)});
}

bool PayrollFixture::payRecord(const QString& year, const QString& month, int suppid,
                               const QString& compno, qint64 base, qint64 allowance,
                               qint64 deductions, qint64 input) const
{
    const QString line = QStringLiteral(
        "insert into paymentslv (acccd, smyear, smmonth, suppid, compno, origmon, paymon, "
        "tmpvalue) values (?, ?, ?, ?, ?, ?, ?, ?)");
    // A null of integer type is bound as tmpvalue when there is no input. Example: input -1 gives
    // NULL, and input 120000 gives 120000.
    const QVariant noInput = input < 0 ? QVariant(QMetaType(QMetaType::LongLong)) : input;
    if (!exec(line, {QStringLiteral("01"), year, month, suppid, compno, base, base, QVariant()}))
        return false;
    if (allowance >= 0 && !exec(line, {QStringLiteral("05"), year, month, suppid, compno, allowance,
                                       allowance, noInput}))
        return false;
    // Gross is the base plus the allowance, if there is one. Example: base 1,800,000 and allowance
    // 100,000 give gross 1,900,000; with deductions of 150,000, homemon is 1,750,000. With
    // allowance -1, gross is the base alone.
    const qint64 gross = base + qMax<qint64>(allowance, 0);
    return exec(QStringLiteral("insert into paymentmst (smyear, smmonth, suppid, compno, "
                               "paytotmon, dedtotmon, homemon) values (?, ?, ?, ?, ?, ?, ?)"),
                {year, month, suppid, compno, gross, deductions, gross - deductions});
}

bool PayrollFixture::killWritingSession() const
{
    bool ok = false;
    QSqlQuery list = prepared(
        db(), QStringLiteral("select trx_mysql_thread_id from information_schema.innodb_trx"), {},
        &ok);
    int killed = 0;
    // Each open InnoDB transaction's thread is killed through a fresh query while the list is
    // still being read; the result is true when at least one kill succeeded.
    while (ok && list.next()) {
        QSqlQuery kill(db());
        if (kill.exec(QStringLiteral("kill connection ") + list.value(0).toString()))
            ++killed;
    }
    return killed > 0;
}

PayrollSettings PayrollFixture::programAccount()
{
    // Names and passwords are this fixture's own (letters and digits), not user input.
    m_programUser = QStringLiteral("zu_") + m_settings.database.mid(3, 12);
    PayrollSettings program = m_settings;
    program.user = m_programUser;
    program.password = QStringLiteral("pw") + m_settings.database.mid(3, 8);
    const QString account = QStringLiteral("'%1'@'%'").arg(m_programUser);
    // A failure is only logged, and the settings are returned anyway, so a test that goes on will
    // fail at login.
    if (!direct(
            db(),
            QStringLiteral("create user %1 identified by '%2'").arg(account, program.password)) ||
        !direct(
            db(),
            QStringLiteral("grant all privileges on %1.* to %2").arg(m_settings.database, account)))
        qWarning("PayrollFixture: the program's account was not made");
    return program;
}

bool PayrollFixture::serverGone() const
{
    // The account is locked first so that no new session can log in; killing its sessions first
    // would let the program reconnect in between.
    if (!direct(db(), QStringLiteral("alter user '%1'@'%' account lock").arg(m_programUser)))
        return false;
    bool ok = false;
    QSqlQuery list = prepared(
        db(), QStringLiteral("select id from information_schema.processlist where user = ?"),
        {m_programUser}, &ok);
    // A failed kill stops the loop and makes the result false; when the user has no sessions at
    // all, the result is true.
    while (ok && list.next())
        ok = direct(db(), QStringLiteral("kill connection ") + list.value(0).toString());
    return ok;
}

bool PayrollFixture::serverBack() const
{
    // Unlocking does not restore the killed sessions, so the program has to connect anew.
    return direct(db(), QStringLiteral("alter user '%1'@'%' account unlock").arg(m_programUser));
}
