/*
 * Holds the program's database access: two named QtSql connections for reading and writing the
 * main database, two more for a separate MySQL payroll database, and shared query objects that
 * callers receive by reference. setConnectionText must be called first; after that, connections
 * open lazily on first use through openDatabase or openPayroll, and they reopen after a lost
 * session. Reads pass through openShared or readQuery into readOn, which prepares, binds and may
 * retry once. Writes pass through ExecSQL_Query, which may refuse, hand the statement to an active
 * unit of work, wrap an audited table in a unit of its own, or run execOn with its own
 * transaction. Payroll connection settings are loaded from and saved to the ini file plus a
 * separate password file.
 */
#include "data/TFDM.h"

#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "data/AuditTrail.h"
#include "data/BoundText.h"
#include "data/DatabaseCheck.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// A function-local static, so it is created on the first call and then shared by every caller in
// the process.
LoginContext& gLogin()
{
    static LoginContext context;
    return context;
}

namespace {

// The first TFDM constructed registers itself here. setInstance can replace it, and the destructor
// clears it only if it still points at that object.
TFDM* g_instance = nullptr;

const QStringList& officeColumns()
{
    // The only column names that get_my_office2 and getMyOfficeField splice into their SQL text;
    // any other name makes them return an empty string without querying.
    static const QStringList columns = {
        QStringLiteral("gb_comp_no"), QStringLiteral("comp_nm"),  QStringLiteral("busi_no"),
        QStringLiteral("ceo_nm"),     QStringLiteral("phone_no"), QStringLiteral("fax_no"),
        QStringLiteral("email"),      QStringLiteral("zip_no"),   QStringLiteral("addr1"),
        QStringLiteral("type_nm"),    QStringLiteral("item_nm"),  QStringLiteral("acc_year"),
        QStringLiteral("busi_cd"),    QStringLiteral("user_id"),  QStringLiteral("appr_line"),
        QStringLiteral("remarks"),    QStringLiteral("use_yn"),   QStringLiteral("zr_comp_cd"),
        QStringLiteral("zr_conn_cd"), QStringLiteral("reg_date"), QStringLiteral("upd_date")};
    return columns;
}

// The identity of the file at a path, read without opening it (closing any descriptor of
// the database file would drop the process's SQLite locks).
bool fileIdentity(const QString& path, quint64* device, quint64* inode)
{
#ifdef Q_OS_UNIX
    // On Unix, device plus inode identify the file, so a file deleted and recreated at the same
    // path no longer compares equal in replacedFileRefusal.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *device = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return true;
#else
    // Elsewhere an open file cannot be deleted or replaced.
    *device = *inode = 0;
    return QFileInfo::exists(path);
#endif
}

// A null QString would be bound as NULL; callers mean the empty text (NULL is QVariant()).
QVariant bindable(const QVariant& v)
{
    // For example, QString() becomes "", while QVariant() is left as it is and still binds as
    // NULL.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

} // namespace

// ------------------------------------------------------------------ payroll settings

namespace {

// The payroll password, encoded as the settings file is, in a file of its own beside the
// ini file that only its owner may read; never in the ini file.
QString payrollPasswordPath()
{
    return SettingsDir() + QStringLiteral("zor.net");
}

} // namespace

PayrollSettings PayrollSettings::load()
{
    PayrollSettings s;
    // Each value is read from the ZOR_DB section of the ini file. An empty value keeps the default
    // that PayrollSettings was built with.
    const QString host = IniRead(QStringLiteral("ZOR_DB"), QStringLiteral("host"));
    const QString port = IniRead(QStringLiteral("ZOR_DB"), QStringLiteral("port"));
    const QString db = IniRead(QStringLiteral("ZOR_DB"), QStringLiteral("database"));
    const QString user = IniRead(QStringLiteral("ZOR_DB"), QStringLiteral("user"));
    // The password lives in a file of its own, readable by its owner only; older
    // installations kept it (encoded) in the ini file.
    QString pw;
    // A missing or zero-length password file counts as absent, and the ini key is used instead.
    if (QFileInfo(payrollPasswordPath()).size() > 0)
        pw = ReadSettingsFile(payrollPasswordPath());
    else
        pw = IniRead(QStringLiteral("ZOR_DB"), QStringLiteral("password"));
    if (!host.isEmpty())
        s.host = host;
    // A port that does not parse to a positive number (such as "abc", whose toInt gives 0) keeps
    // the default port.
    if (port.toInt() > 0)
        s.port = port.toInt();
    if (!db.isEmpty())
        s.database = db;
    if (!user.isEmpty())
        s.user = user;
    if (!pw.isEmpty())
        s.password = DecodeSettings(pw);
    return s;
}

bool PayrollSettings::save(QString* error) const
{
    // Both files are asked first, so that a refused one leaves the other as it was.
    const QString passwordFile = payrollPasswordPath();
    // The refusal check runs for both files before either one is written.
    for (const QString& file : {passwordFile, IniFilePath()}) {
        const QString refusal = SettingsFileRefusal(file);
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
    }
    // An empty password deletes the file. Because the ini key is removed as well, load then reads
    // an empty password.
    if (password.isEmpty())
        QFile::remove(passwordFile);
    else if (!WriteSettingsFile(EncodeSettings(password), passwordFile, error))
        return false;
    // The password key is removed from the ini file on every save, so a stale encoded copy can
    // never be used again.
    return IniChange(
        [this](QSettings& ini) {
            ini.setValue(QStringLiteral("ZOR_DB/host"), host);
            ini.setValue(QStringLiteral("ZOR_DB/port"), QString::number(port));
            ini.setValue(QStringLiteral("ZOR_DB/database"), database);
            ini.setValue(QStringLiteral("ZOR_DB/user"), user);
            // Older installations kept the password here.
            ini.remove(QStringLiteral("ZOR_DB/password"));
        },
        error);
}

// ------------------------------------------------------------------ module

TFDM::TFDM(LoginContext& login, QObject* parent) : QObject(parent), m_login(login)
{
    // A fresh UUID for each instance keeps the four connection names unique in QtSql's
    // process-wide registry, even with several TFDM objects alive. Id128 gives 32 hex digits with
    // no braces.
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    m_readName = QStringLiteral("nurisem-read-") + id;
    m_writeName = QStringLiteral("nurisem-write-") + id;
    m_payReadName = QStringLiteral("nurisem-pay-read-") + id;
    m_payWriteName = QStringLiteral("nurisem-pay-write-") + id;
    m_payroll = PayrollSettings::load();
    if (!g_instance)
        g_instance = this;
}

TFDM::~TFDM()
{
    // The queries are emptied before their connections are removed, because QtSql warns when a
    // connection is removed while a query still uses it.
    for (QSqlQuery* q : {&m_mt, &m_tmp, &m_excel, &m_uni})
        *q = QSqlQuery();
    for (const QString& name : {m_readName, m_writeName, m_payReadName, m_payWriteName}) {
        if (QSqlDatabase::contains(name)) {
            // database(name, false) fetches the connection without trying to open it.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
    if (g_instance == this)
        g_instance = nullptr;
}

TFDM* TFDM::instance()
{
    return g_instance;
}

void TFDM::setInstance(TFDM* dm)
{
    g_instance = dm;
}

QString TFDM::errorText(const QSqlError& e)
{
    // For example, driver text "Unable to execute statement" and database text "no such table: x"
    // give "Unable to execute statement: no such table: x". The driver text is not prefixed when
    // the database text already contains it. Only the driver text is returned when the database
    // text is empty.
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        return d;
    if (!d.isEmpty() && !t.contains(d))
        t = d + QStringLiteral(": ") + t;
    return t;
}

void TFDM::bindValues(QSqlQuery& q, const SqlStatement& st)
{
    // Positional values are used only when no named value is given; the two are never mixed.
    if (st.named.isEmpty()) {
        for (const QVariant& v : st.binds)
            q.addBindValue(bindable(v));
        return;
    }
    // Only the names the text uses: a builder may offer more (the scope's :busi, say).
    for (auto it = st.named.cbegin(); it != st.named.cend(); ++it) {
        // A key without its colon gets one, so "busi" is searched for as ":busi".
        const QString name = it.key().startsWith(u':') ? it.key() : u':' + it.key();
        static const QRegularExpression wordEnd(QStringLiteral("[A-Za-z0-9_]"));
        // Every occurrence of the name is checked. A match counts as used only if it is followed
        // by a non-word character or by the end of the text. So ":busi" in text that holds only
        // ":busi_cd" stays unbound, and QtSql never sees a placeholder that the text lacks.
        qsizetype at = st.sql.indexOf(name);
        bool used = false;
        while (at >= 0 && !used) {
            const qsizetype end = at + name.size();
            used = end >= st.sql.size() || !wordEnd.match(QString(st.sql.at(end))).hasMatch();
            at = st.sql.indexOf(name, end);
        }
        if (used)
            q.bindValue(name, bindable(it.value()));
    }
}

bool TFDM::setConnectionText(const QString& text, Access access)
{
    // The access mode is stored before any check, and the old connections are closed even when the
    // new text is then rejected.
    m_access = access;
    closeConnections();
    const ConnectionText ct = ConnectionText::parse(text);
    const Backend backend = ct.backend();
    if (backend == Backend::None) {
        m_lastError =
            QStringLiteral("알 수 없는 연결 방식입니다: ") + ct.value(QStringLiteral("Provider"));
        return false;
    }
    if (const QString problem = ct.tlsProblem(); !problem.isEmpty()) {
        m_lastError = problem;
        return false;
    }
    m_dialect = SqlDialect(backend);
    if (!QSqlDatabase::isDriverAvailable(m_dialect.driver())) {
        m_lastError = m_dialect.driver() + QStringLiteral(" 드라이버가 없습니다.");
        return false;
    }
    m_connectionText = text;
    // Only the connections are configured here; nothing is opened until openDatabase first needs
    // them.
    for (const QString& name : {m_readName, m_writeName}) {
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect.driver(), name);
        ct.configure(db);
        // A read-only SQLite open also gets the busy timeout, so a reader waits for a writer
        // instead of failing at once.
        if (access == Access::ReadOnly && backend == Backend::SQLite)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                                     .arg(kSqliteBusyTimeoutMs));
    }
    return true;
}

bool TFDM::openReadOnly(const QString& text)
{
    // The database is checked before setConnectionText, so a refused database leaves the current
    // connections untouched.
    const DatabaseCheck::Result check = DatabaseCheck::check(text);
    switch (check.verdict) {
    case DatabaseCheck::Verdict::Usable:
        break;
    case DatabaseCheck::Verdict::Foreign:
        m_lastError = QStringLiteral("누리셈 데이터베이스가 아닙니다 (") + check.error + u')';
        return false;
    case DatabaseCheck::Verdict::Unreadable:
        m_lastError = QStringLiteral("데이터베이스를 읽을 수 없습니다: ") + check.error;
        return false;
    case DatabaseCheck::Verdict::Unreachable:
        m_lastError = check.error;
        return false;
    }
    // From here on, a failure leaves the read-only configuration in place.
    if (!setConnectionText(text, Access::ReadOnly) || !openMain())
        return false;
    // Reports read columns an older database lacks; they never alter it themselves.
    QStringList missing;
    QString error;
    // In this mode, upgradeStatements only reports columns that are missing. If any are missing,
    // the connections are closed, so nothing half-usable stays open.
    if (!Schema::upgradeStatements(readDatabase(), backend(), &missing, &error)) {
        m_lastError = QStringLiteral("데이터베이스를 읽을 수 없습니다: ") + error;
        return false;
    }
    if (!missing.isEmpty()) {
        m_lastError = outdatedMessage();
        closeConnections();
        return false;
    }
    return true;
}

QString TFDM::outdatedMessage()
{
    return QStringLiteral("이전 판의 누리셈이 만든 데이터베이스입니다. 먼저 프로그램을 한 번 "
                          "시작하거나 nurisem-admin upgrade-db 로 새 판에 맞추십시오.");
}

bool TFDM::upgradeSchema(bool* changed)
{
    // *changed is cleared first, so it reads false on every path that changes nothing.
    if (changed)
        *changed = false;
    // In read-only mode the schema is only compared, never changed. An outdated schema is reported
    // as a failure.
    if (isReadOnly()) {
        QStringList missing;
        QString error;
        if (!Schema::upgradeStatements(readDatabase(), backend(), &missing, &error)) {
            m_lastError = error;
            return false;
        }
        if (missing.isEmpty())
            return true;
        m_lastError = outdatedMessage();
        return false;
    }
    QSqlDatabase db;
    // The upgrade runs on the write connection.
    if (!openConnection(db, m_writeName))
        return false;
    QString error;
    if (!Schema::upgrade(db, backend(), &error, changed)) {
        m_lastError = QStringLiteral("데이터베이스를 새 판에 맞추지 못했습니다: ") + error;
        return false;
    }
    return true;
}

bool TFDM::isMainConnectionOpen() const
{
    // The contains test comes first, so a name that was never configured gives false instead of
    // touching an unknown connection.
    return QSqlDatabase::contains(m_readName) && QSqlDatabase::database(m_readName, false).isOpen();
}

void TFDM::closeConnections()
{
    // The shared objects stay (callers may hold them); only their rows go.
    for (QSqlQuery* q : {&m_mt, &m_tmp, &m_excel})
        *q = QSqlQuery();
    for (const QString& name : {m_readName, m_writeName})
        if (QSqlDatabase::contains(name))
            QSqlDatabase::database(name, false).close();
}

bool TFDM::openDatabase(QSqlDatabase& db, const QString& name)
{
    // Only a connection added by setConnectionText can be opened; the name alone is not enough.
    if (!QSqlDatabase::contains(name)) {
        m_lastError = QStringLiteral("서버 설정이 없습니다.");
        return false;
    }
    db = QSqlDatabase::database(name, false);
    // An already open connection is returned as it is; the settings below apply only at a fresh
    // open.
    if (db.isOpen())
        return true;
    // SQLite would quietly create an empty file where the database was expected.
    if (backend() == Backend::SQLite && !QFileInfo::exists(db.databaseName())) {
        m_lastError = QStringLiteral("데이터베이스 파일이 없습니다: ") + db.databaseName();
        return false;
    }
    if (!db.open()) {
        m_lastError = m_dialect.explain(db.lastError());
        return false;
    }
    // Decimals come back exactly (as text where the driver has no exact type), never cut.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (m_access == Access::ReadOnly) {
        // Reports never write: on a server every transaction of the session is read-only.
        if (backend() == Backend::PostgreSQL) {
            QSqlQuery session(db);
            if (!session.exec(
                    QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"))) {
                m_lastError = errorText(session.lastError());
                // The session query is released before close, so the connection is not closed
                // while that query still uses it.
                session = QSqlQuery();
                db.close();
                return false;
            }
        }
    } else if (backend() == Backend::SQLite) {
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // The file's identity is recorded per connection name when the connection opens;
        // replacedFileRefusal compares against it before each direct write.
        FileId id;
        id.path = QFileInfo(db.databaseName()).absoluteFilePath();
        if (fileIdentity(id.path, &id.device, &id.inode))
            m_fileIds.insert(name, id);
        else
            m_fileIds.remove(name);
    }
    return true;
}

QString TFDM::replacedFileRefusal(const QSqlDatabase& db) const
{
    // No refusal is ever given for a server backend, or for a connection whose identity was never
    // recorded.
    if (backend() != Backend::SQLite)
        return QString();
    const auto known = m_fileIds.constFind(db.connectionName());
    if (known == m_fileIds.cend())
        return QString();
    quint64 device = 0, inode = 0;
    // The identity must still exist and match. If the stat fails, the file is also treated as
    // gone.
    if (fileIdentity(known->path, &device, &inode) && device == known->device &&
        inode == known->inode)
        return QString();
    return QStringLiteral("데이터베이스 파일이 지워졌거나 다른 파일로 바뀌었습니다.\n") +
           known->path +
           QStringLiteral("\n저장하지 않았습니다. 파일을 되돌리고 프로그램을 다시 시작하십시오.");
}

bool TFDM::isReplacedFileMessage(const QString& text)
{
    // Matches the first line of the message built in replacedFileRefusal, so the two texts must
    // change together.
    return text.startsWith(
        QStringLiteral("데이터베이스 파일이 지워졌거나 다른 파일로 바뀌었습니다."));
}

bool TFDM::openConnection(QSqlDatabase& db, const QString& name)
{
    // The two payroll names go to the MySQL path; every other name is a main-database connection.
    return (name == m_payReadName || name == m_payWriteName) ? openPayroll(db, name)
                                                             : openDatabase(db, name);
}

bool TFDM::openMain()
{
    QSqlDatabase db;
    return openDatabase(db, m_readName);
}

QSqlDatabase TFDM::readDatabase()
{
    QSqlDatabase db;
    // The result is returned even when opening fails; callers must check isOpen or the error.
    openDatabase(db, m_readName);
    return db;
}

QString TFDM::readConnectionName(bool payroll) const
{
    // While a unit of work is set, reads go on its write connection instead of the read one.
    if (payroll)
        return m_payWork ? m_payWriteName : m_payReadName;
    return m_work ? m_writeName : m_readName;
}

void TFDM::fail(const QString& message)
{
    // Every read failure both stores its text and signals it, so callers that only test isActive
    // still see the error shown.
    m_lastError = message;
    emit queryFailed(message);
}

void TFDM::dropIfLost(QSqlDatabase& db, const SqlDialect& dialect, const QSqlError& error)
{
    if (!db.isOpen())
        return;
    // After a lost session the connection is closed, so the next openDatabase or openPayroll call
    // opens it again.
    if (dialect.isConnectionLost(error) || (db.driver() && db.driver()->isOpenError()))
        db.close(); // the next statement reconnects
}

bool TFDM::readOn(QSqlDatabase& db, const SqlDialect& dialect, QSqlQuery& q, const SqlStatement& st,
                  bool forwardOnly)
{
    // A failed read inside a unit of work may have cost it its transaction.
    UnitOfWork* work = db.connectionName() == m_writeName      ? m_work
                       : db.connectionName() == m_payWriteName ? m_payWork
                                                               : nullptr;
    // A value holding a NUL character is refused before anything is sent.
    if (boundtext::holdsNul(st)) {
        fail(boundtext::nulMessage());
        return false;
    }
    bool ok = false;
    // At most two attempts are made. The second happens only on the first attempt, outside a unit
    // of work, after a lost connection that reopens successfully.
    for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
        q.setForwardOnly(forwardOnly);
        ok = q.prepare(st.sql);
        if (ok) {
            bindValues(q, st);
            ok = q.exec();
        }
        // A session the server ended while idle (a restart, an administrator) is opened
        // afresh and the read repeated once; a read changes nothing, so nothing is doubled.
        if (ok || work || attempt > 0 || !dialect.isConnectionLost(q.lastError()))
            break;
        const QString name = db.connectionName();
        db.close();
        if (!openConnection(db, name))
            break;
        // The old query is bound to the closed connection, so a new one is made on the reopened
        // one.
        q = QSqlQuery(db);
    }
    if (!ok) {
        const QSqlError error = q.lastError();
        // The work is spoiled, so it cannot commit after a statement inside it failed.
        if (work)
            work->spoil(errorText(error));
        dropIfLost(db, dialect, error);
        fail(errorText(error));
        return false;
    }
    // SQLite keeps a read snapshot while a statement is unfinished: read every row now,
    // so the next query of this connection sees what the write connection committed. A
    // forward-only caller reads to the end itself straight away.
    if (dialect.backend() == Backend::SQLite && q.isSelect() && !forwardOnly) {
        while (q.next()) {
        }
        q.seek(-1);
    }
    return true;
}

QSqlQuery& TFDM::openShared(QSqlQuery& query, bool payroll, const SqlStatement& st)
{
    // The read and payroll connections are chosen the same way as everywhere else, so a unit of
    // work redirects these reads too.
    const QString connection = readConnectionName(payroll);
    QSqlDatabase db;
    if (!openConnection(db, connection)) {
        // On failure the shared query is emptied, and its isActive() returns false, which is what
        // callers test.
        query = QSqlQuery();
        fail(m_lastError);
        return query;
    }
    // A fresh result every time: a copy a caller keeps (an export's snapshot) stays intact.
    query = QSqlQuery(db);
    readOn(db, payroll ? m_payDialect : m_dialect, query, st);
    return query;
}

QSqlQuery& TFDM::Open_Query(const QString& sql, const QVariantList& binds)
{
    // m_mt, m_tmp and m_excel are three separate slots, so a result in one survives a call that
    // uses another.
    return openShared(m_mt, false, SqlStatement(sql, binds));
}

QSqlQuery& TFDM::Open_Query(const SqlStatement& st)
{
    return openShared(m_mt, false, st);
}

QSqlQuery& TFDM::Open_QueryTmp(const QString& sql, const QVariantList& binds)
{
    return openShared(m_tmp, false, SqlStatement(sql, binds));
}

QSqlQuery& TFDM::Open_QueryTmp(const SqlStatement& st)
{
    return openShared(m_tmp, false, st);
}

QSqlQuery& TFDM::Open_QueryExcel(const QString& sql, const QVariantList& binds)
{
    return openShared(m_excel, false, SqlStatement(sql, binds));
}

QSqlQuery& TFDM::Open_QueryExcel(const SqlStatement& st)
{
    return openShared(m_excel, false, st);
}

QSqlQuery TFDM::runQuery(const QString& sql, const QVariantList& binds, bool* ok)
{
    return runQuery(SqlStatement(sql, binds), ok);
}

QSqlQuery TFDM::runQuery(const SqlStatement& st, bool* ok)
{
    // Returns a copy, so it does not disturb the shared query objects.
    return readQuery(st, false, ok);
}

QSqlQuery TFDM::streamQuery(const SqlStatement& st, bool* ok)
{
    // Forward-only results are not buffered on SQLite; the caller must read to the end before the
    // next query on the connection sees new commits.
    return readQuery(st, true, ok);
}

QSqlQuery TFDM::readQuery(const SqlStatement& st, bool forwardOnly, bool* ok)
{
    QSqlDatabase db;
    QSqlQuery q;
    // Always the main database, never payroll.
    bool done = openDatabase(db, readConnectionName(false));
    if (done) {
        q = QSqlQuery(db);
        done = readOn(db, m_dialect, q, st, forwardOnly);
    } else {
        fail(m_lastError);
    }
    if (ok)
        *ok = done;
    return q;
}

QString TFDM::lookup(const QString& sql, const QVariantList& binds)
{
    return lookup(SqlStatement(sql, binds));
}

QString TFDM::lookup(const SqlStatement& st, bool* ok)
{
    // Uses m_tmp, so any result a caller still holds from Open_QueryTmp is replaced.
    QSqlQuery& q = Open_QueryTmp(st);
    QString value;
    // Only the first column of the first row is read. No row gives an empty string with *ok true,
    // while a failed query gives *ok false.
    if (q.isActive() && q.next())
        value = q.value(0).toString();
    if (ok)
        *ok = q.isActive();
    return value;
}

QString TFDM::viewOnlyMessage()
{
    return QStringLiteral("조회전용 사용자는 자료를 저장하거나 삭제할 수 없습니다.");
}

QString TFDM::writeRefusal() const
{
    // Read-only access refuses every write, whoever is signed in.
    if (m_access == Access::ReadOnly)
        return QStringLiteral("읽기 전용으로 연 데이터베이스에는 쓰지 않습니다.");
    // Nobody signed in, or m_ownAccount set, allows the write.
    if (!m_login.signedIn() || m_ownAccount)
        return QString();
    // Only these two admin codes may write; any other code gets the view-only message.
    if (m_login.gAdmin_cd == QLatin1String("10") || m_login.gAdmin_cd == QLatin1String("20"))
        return QString();
    return viewOnlyMessage();
}

bool TFDM::beginWrite(QSqlDatabase& db, const SqlDialect& dialect, QSqlError* error)
{
    // Server backends start the transaction at once. The two-step wait below is only for SQLite.
    if (dialect.backend() != Backend::SQLite)
        return dialect.beginWrite(db, error);
    // Asked for without waiting first, so that only a real wait is shown.
    QSqlQuery pragma(db);
    // With a zero timeout a busy database fails at once, so the message is shown only when there
    // is really a wait.
    pragma.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    bool begun = dialect.beginWrite(db, error);
    // The normal timeout is restored before the outcome is examined, whether or not the first
    // attempt worked.
    pragma.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kSqliteBusyTimeoutMs));
    if (begun || !dialect.isBusy(*error))
        return begun;
    uiHooks().waiting(
        QStringLiteral("다른 사용자가 저장하는 중입니다. 끝나기를 기다리고 있습니다…"));
    begun = dialect.beginWrite(db, error);
    // The empty text clears the waiting message after the second attempt, whether or not that
    // attempt succeeded.
    uiHooks().waiting(QString());
    return begun;
}

bool TFDM::execOn(QSqlDatabase db, const SqlDialect& dialect, const SqlStatement& st,
                  int* rowsAffected)
{
    // Cleared on every call, so a key clash is never left over from an earlier statement.
    m_lastKeyClash = false;
    if (boundtext::holdsNul(st)) {
        m_lastError = boundtext::nulMessage();
        return false;
    }
    QSqlError error;
    bool begun = beginWrite(db, dialect, &error);
    // A session ended while idle is opened afresh: nothing was sent, nothing can double.
    if (!begun && dialect.isConnectionLost(error)) {
        db.close();
        // One reconnect is made only for a lost session. If the reopen itself fails, the open
        // error replaces the begin error.
        begun = db.open() && beginWrite(db, dialect, &error);
        if (!begun && !db.isOpen())
            error = db.lastError();
    }
    if (!begun) {
        m_lastError = dialect.explain(error);
        dropIfLost(db, dialect, error);
        return false;
    }
    QSqlQuery q(db);
    bool ok = q.prepare(st.sql);
    if (ok) {
        bindValues(q, st);
        ok = q.exec();
    }
    error = q.lastError();
    // The row count is taken before finish and commit, while the result still holds it.
    const int rows = ok ? q.numRowsAffected() : 0;
    q.finish();
    // A failed commit counts as a failed statement, and it is rolled back like one.
    if (ok && !db.commit()) {
        ok = false;
        error = db.lastError();
    }
    if (!ok) {
        m_lastError = dialect.explain(error);
        // The key-clash flag lets a caller tell a unique-key violation apart from other failures.
        m_lastKeyClash = dialect.isUniqueViolation(error);
        db.rollback();
        dropIfLost(db, dialect, error);
        return false;
    }
    if (rowsAffected)
        *rowsAffected = rows;
    m_lastError.clear();
    return true;
}

bool TFDM::ExecSQL_Query(const QString& sql, const QVariantList& binds)
{
    return ExecSQL_Query(SqlStatement(sql, binds));
}

bool TFDM::ExecSQL_Query(const SqlStatement& st, int* rowsAffected)
{
    // Checks are made in order: refusal, active unit of work, audited table, then a direct write.
    const QString refused = writeRefusal();
    if (!refused.isEmpty()) {
        m_lastError = refused;
        m_lastKeyClash = false;
        return false;
    }
    if (m_work) {
        const bool ok = m_work->exec(st, rowsAffected);
        m_lastError = m_work->lastError();
        m_lastKeyClash = m_work->lastWasKeyClash();
        return ok;
    }
    // The table is taken from WriteShape's reading of the statement text.
    if (AuditTrail::isAudited(WriteShape::of(st).table)) {
        // An audited write is recorded in the same transaction: a unit of its own.
        UnitOfWork work(*this);
        const bool ok = work.exec(st, rowsAffected) && work.commit();
        m_lastError = ok ? QString() : work.lastError();
        m_lastKeyClash = !ok && work.lastWasKeyClash();
        return ok;
    }
    QSqlDatabase db;
    if (!openDatabase(db, m_writeName))
        return false;
    // Only the direct path checks for a replaced SQLite file here.
    if (const QString gone = replacedFileRefusal(db); !gone.isEmpty()) {
        m_lastError = gone;
        m_lastKeyClash = false;
        return false;
    }
    return execOn(db, m_dialect, st, rowsAffected);
}

// ------------------------------------------------------------------ lookups

bool TFDM::isOfficeColumn(const QString& field)
{
    // The match is exact and case-sensitive, so "Comp_nm" is rejected.
    return officeColumns().contains(field);
}

QString TFDM::get_year()
{
    // The year is read for the signed-in company code.
    return lookup(QStringLiteral(" select acc_year  from t_my_office  where gb_comp_no = ? "),
                  {m_login.gComp_no});
}

QString TFDM::getBusiName(const QString& sBusi_cd)
{
    return lookup(QStringLiteral(" select busi_nm  from t_busi_code  where busi_cd = ? "
                                 " and gb_comp_no = ? "),
                  {sBusi_cd, m_login.gComp_no});
}

QString TFDM::get_my_office2(const QString& sField, const QString& sEmp_id)
{
    // Rejected before the column name is spliced into the SQL text.
    if (!isOfficeColumn(sField))
        return QString();
    return lookup(QStringLiteral(" select ") + sField +
                      QStringLiteral(" name from t_my_office  where gb_comp_no in (select "
                                     "gb_comp_no from t_employee where emp_id = ?) "),
                  {sEmp_id});
}

QString TFDM::getMyOfficeField(const QString& sField)
{
    if (!isOfficeColumn(sField))
        return QString();
    return lookup(QStringLiteral(" select ") + sField +
                      QStringLiteral(" name from t_my_office  where gb_comp_no = ? "),
                  {m_login.gComp_no});
}

QString TFDM::getSeqChldCd()
{
    // Over no rows, max() gives NULL, which lookup returns as an empty string.
    const QString max = lookup(
        QStringLiteral(" select max(chld_cd) as chld_cd  from t_budg_code  where gb_comp_no=? "),
        {m_login.gComp_no});
    return IncZeroPad(5, 1, max);
}

SqlStatement TFDM::getAccNoSQL(const QString& sClss_cd, const QString& sAcc_no) const
{
    SqlStatement st;
    st.sql = QStringLiteral(
        " select A.my_id, \n"
        "\t      E.chld_cd as chld_cd02, E.budg_nm as budg_nm02, \n"
        "\t      D.chld_cd as chld_cd03, D.budg_nm as budg_nm03, \n"
        "\t      C.chld_cd as chld_cd04, C.budg_nm as budg_nm04, \n"
        "\t      C.gov_cd, B.chld_cd, B.acc_cd, F.acc_nm, H.busi_nm, \n"
        "\t      A.acc_no, A.seq_no, A.summary, A.in_mon, A.comp_no, G.comp_nm, \n"
        "        B.in_date, B.appr_date, B.cash_date, B.incm_date, B.remarks \n"
        " from t_acc_dtl A \n"
        " left join t_acc_mst B on(B.acc_no = A.acc_no and B.busi_cd = A.busi_cd and "
        "B.gb_comp_no = A.gb_comp_no) \n"
        " left join t_budg_code C on(C.lvl_cd = '4' and C.chld_cd = B.chld_cd \n"
        " and C.busi_cd = B.busi_cd and C.gb_comp_no = B.gb_comp_no) \n"
        " left join t_budg_code D on(D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
        " and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no ) \n"
        " left join t_budg_code E on(E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
        " and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no ) \n"
        " left join t_acc_code F on(F.clss_cd = B.clss_cd and F.acc_cd = B.acc_cd \n"
        " and F.busi_cd = E.busi_cd and F.gb_comp_no = B.gb_comp_no) \n"
        " left join t_company G on(G.comp_no = A.comp_no and G.gb_comp_no = A.gb_comp_no) \n"
        " left join t_busi_code H on(H.busi_cd = A.busi_cd and H.gb_comp_no = A.gb_comp_no) \n"
        " where A.acc_no = ? \n"
        " and B.clss_cd = ? \n"
        " and A.busi_cd = ? \n"
        " and A.gb_comp_no = ? \n"
        " order by seq_no \n");
    // The binds follow the order of the four "?" in the where clause, so sAcc_no comes before
    // sClss_cd even though the parameters list them the other way round.
    st.binds = {sAcc_no, sClss_cd, m_login.gBusi_cd, m_login.gComp_no};
    return st;
}

bool TFDM::InsertIntoMstTable(const QString& sClss_cd, const QString& sChld_cd,
                              const QString& sAcc_cd, const QString& sAcc_no,
                              const QString& sIn_date, const QString& sEmp_no)
{
    // An account number shorter than 8 characters is rejected without any query.
    if (sAcc_no.size() < 8)
        return false;
    QSqlQuery& q = Open_Query(
        QStringLiteral(" select acc_no from t_acc_mst  where acc_no = ?  and clss_cd = ? "
                       " and busi_cd = ?  and gb_comp_no = ? "),
        {sAcc_no, sClss_cd, m_login.gBusi_cd, m_login.gComp_no});
    // A failed lookup returns false; an existing row returns true without inserting.
    if (!q.isActive())
        return false;
    if (q.next())
        return true;
    // Today's date, for example "2024-03-05" in yyyy-MM-dd form, fills reg_date. sIn_date fills
    // all four date columns.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return ExecSQL_Query(
        QStringLiteral(" insert into t_acc_mst \n"
                       " (gb_comp_no, busi_cd, clss_cd, chld_cd, acc_cd, acc_no, in_date, "
                       "appr_date, cash_date, \n"
                       "   incm_date, emp_no, reg_date) \n"
                       " values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) \n"),
        {m_login.gComp_no, m_login.gBusi_cd, sClss_cd, sChld_cd, sAcc_cd, sAcc_no, sIn_date,
         sIn_date, sIn_date, sIn_date, sEmp_no, today});
}

QStringList TFDM::busiComboItems(bool byCode)
{
    // Both forms label each row as busi_cd, ") ", busi_nm through the dialect's concatenation, for
    // example "01) Main". byCode orders them by code, the other form by sort_no.
    const QString sql =
        byCode ? QStringLiteral(" select ") +
                     m_dialect.concat({QStringLiteral("busi_cd"), QStringLiteral("') '"),
                                       QStringLiteral("busi_nm")}) +
                     QStringLiteral(" as name  from t_busi_code  where gb_comp_no = ? "
                                    " order by busi_cd ")
               : QStringLiteral(" select busi_cd, ") +
                     m_dialect.concat({QStringLiteral("busi_cd"), QStringLiteral("') '"),
                                       QStringLiteral("busi_nm")}) +
                     QStringLiteral(" as name, sort_no  from t_busi_code  where gb_comp_no = ? \n"
                                    " order by sort_no ");
    QStringList items;
    QSqlQuery& q = Open_QueryTmp(sql, {m_login.gComp_no});
    // A failed query gives an empty list, because isActive is false.
    while (q.isActive() && q.next())
        items << q.value(QStringLiteral("name")).toString().trimmed();
    return items;
}

QString TFDM::BusiCodeToComboBox()
{
    QString text;
    // Each item is followed by '\r', the last one included, so ["01) A", "02) B"] gives "01)
    // A\r02) B\r".
    for (const QString& item : busiComboItems(true))
        text += item + u'\r';
    return text;
}

// ------------------------------------------------------------------ payroll

void TFDM::setPayrollSettings(const PayrollSettings& settings)
{
    m_payroll = settings;
    // The payroll result is dropped before the connections are removed. The next open then builds
    // them from the new settings.
    m_uni = QSqlQuery();
    for (const QString& name : {m_payReadName, m_payWriteName})
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
}

bool TFDM::openPayroll(QSqlDatabase& db, const QString& name)
{
    // A connection is added with the current settings only the first time its name is used. Later
    // calls reuse it until setPayrollSettings removes it.
    if (!QSqlDatabase::contains(name)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(m_payroll.host);
        db.setPort(m_payroll.port);
        db.setDatabaseName(m_payroll.database);
        db.setUserName(m_payroll.user);
        db.setPassword(m_payroll.password);
        // Opening waits at most 15 seconds for the server.
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15"));
    }
    db = QSqlDatabase::database(name, false);
    if (db.isOpen())
        return true;
    if (!db.open()) {
        m_lastError = errorText(db.lastError());
        return false;
    }
    // Decimals come back exactly, as they do on the main connections.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return true;
}

bool TFDM::ExecSQL_UniQuery(const QString& sql, const QVariantList& binds)
{
    return ExecSQL_UniQuery(SqlStatement(sql, binds));
}

bool TFDM::ExecSQL_UniQuery(const SqlStatement& st, int* rowsAffected)
{
    // The same refusal rules as the main database apply, but there is no audit or replaced-file
    // check on this path.
    const QString refused = writeRefusal();
    if (!refused.isEmpty()) {
        m_lastError = refused;
        m_lastKeyClash = false;
        return false;
    }
    if (m_payWork) {
        const bool ok = m_payWork->exec(st, rowsAffected);
        m_lastError = m_payWork->lastError();
        m_lastKeyClash = m_payWork->lastWasKeyClash();
        return ok;
    }
    QSqlDatabase db;
    if (!openPayroll(db, m_payWriteName))
        return false;
    return execOn(db, m_payDialect, st, rowsAffected);
}

QSqlQuery& TFDM::Open_UniQuery(const QString& sql, const QVariantList& binds)
{
    return openShared(m_uni, true, SqlStatement(sql, binds));
}

QSqlQuery& TFDM::Open_UniQuery(const SqlStatement& st)
{
    return openShared(m_uni, true, st);
}

bool TFDM::openPayrollConnection()
{
    QSqlDatabase db;
    // Opens the connection that payroll reads would use now: the write one while m_payWork is set.
    return openPayroll(db, readConnectionName(true));
}

QString TFDM::getUniConnCompany(const QString& sCode)
{
    QSqlQuery& q =
        Open_UniQuery(QStringLiteral(" select compnm from company  where compno = ? "), {sCode});
    // An empty string is returned when no company matches the code or the query fails.
    if (q.isActive() && q.next())
        return q.value(0).toString();
    return QString();
}
