/*
 * Builds the SQL fragments whose syntax differs between backends, and sorts driver errors into key
 * clashes, lost connections and busy locks. Each method switches on the one stored backend, and
 * the default branches cover SQLite along with any backend not named. The error checks compare the
 * trimmed native error code and search the database and driver texts joined by a space, since
 * drivers report the same fault either way. explain builds on isBusy and serverText to give a
 * Korean reason before the server's own words. beginWrite opens a transaction that the caller must
 * end with the driver's commit or rollback.
 */
#include "data/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// For {"a", "b"}, SQL Server gets "a + b", MariaDB "concat(a, b)", and PostgreSQL and SQLite "a ||
// b".
QString SqlDialect::concat(const QStringList& parts) const
{
    switch (m_backend) {
    case Backend::SqlServer:
        return parts.join(QStringLiteral(" + "));
    case Backend::MariaDB:
        return QStringLiteral("concat(") + parts.join(QStringLiteral(", ")) + u')';
    default:
        return parts.join(QStringLiteral(" || "));
    }
}

QString SqlDialect::substr(const QString& expr, int start, int length) const
{
    // The same text on every backend; substr("name", 3, 2) gives "substring(name, 3, 2)".
    return QStringLiteral("substring(%1, %2, %3)").arg(expr).arg(start).arg(length);
}

QString SqlDialect::length(const QString& expr) const
{
    switch (m_backend) {
    case Backend::SqlServer:
        return QStringLiteral("len(%1)").arg(expr);
    case Backend::MariaDB:
        return QStringLiteral("char_length(%1)").arg(expr);
    default:
        return QStringLiteral("length(%1)").arg(expr);
    }
}

// "%,d" is not a Qt placeholder, so arg fills only %1. SQLite's printf reads the comma flag as
// thousands separators, so 1234567 gives "1,234,567".
QString SqlDialect::formatN0(const QString& expr) const
{
    switch (m_backend) {
    case Backend::SqlServer:
        return QStringLiteral("FORMAT(%1, 'N0')").arg(expr);
    case Backend::PostgreSQL:
        // FM drops the padding for sign and blanks, and the final 0 keeps one digit, so 0 prints
        // as "0", not empty.
        return QStringLiteral("trim(to_char(%1, 'FM999,999,999,999,999,990'))").arg(expr);
    case Backend::MariaDB:
        return QStringLiteral("format(%1, 0)").arg(expr);
    default:
        return QStringLiteral("printf('%,d', %1)").arg(expr);
    }
}

QString SqlDialect::toText(const QString& expr) const
{
    switch (m_backend) {
    case Backend::SqlServer:
        return QStringLiteral("CONVERT(nvarchar, %1)").arg(expr);
    case Backend::PostgreSQL:
        return QStringLiteral("CAST(%1 AS varchar)").arg(expr);
    case Backend::MariaDB:
        return QStringLiteral("CAST(%1 AS CHAR)").arg(expr);
    default:
        return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    }
}

QString SqlDialect::nullsFirst() const
{
    // Only PostgreSQL sorts NULL last in ascending order, so only it needs the clause.
    return m_backend == Backend::PostgreSQL ? QStringLiteral(" NULLS FIRST") : QString();
}

QString SqlDialect::forUpdate() const
{
    return m_backend == Backend::PostgreSQL ? QStringLiteral(" for update") : QString();
}

QString SqlDialect::top(int n) const
{
    // Used in pairs with limit: "select" + top(5) + "a from t" + limit(5) gives "select top 5 a
    // from t" on SQL Server and "selecta from t limit 5 " elsewhere. The caller must supply the
    // space after "select" on other backends.
    return m_backend == Backend::SqlServer ? QStringLiteral(" top %1 ").arg(n) : QString();
}

QString SqlDialect::limit(int n) const
{
    return m_backend == Backend::SqlServer ? QString() : QStringLiteral(" limit %1 ").arg(n);
}

QString SqlDialect::driver() const
{
    switch (m_backend) {
    case Backend::SqlServer:
        return QStringLiteral("QODBC");
    case Backend::PostgreSQL:
        return QStringLiteral("QPSQL");
    case Backend::SQLite:
        return QStringLiteral("QSQLITE");
    case Backend::MariaDB:
        return QStringLiteral("QMYSQL");
    // Backend::None has no driver and gives an empty name.
    case Backend::None:
        break;
    }
    return QString();
}

bool SqlDialect::beginWrite(QSqlDatabase& db, QSqlError* error) const
{
    // Other backends use the driver's own transaction; error must not be null, since it is written
    // without a check.
    if (m_backend != Backend::SQLite) {
        if (db.transaction())
            return true;
        *error = db.lastError();
        return false;
    }
    // The driver's commit and rollback end it as they end their own.
    QSqlQuery begin(db);
    // IMMEDIATE takes the write lock when the statement runs, not at the first write.
    if (begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    *error = begin.lastError();
    return false;
}

QString SqlDialect::savepoint(const QString& name) const
{
    // The name is appended as is, with no quoting, so it must be a plain identifier.
    return m_backend == Backend::SqlServer ? QStringLiteral("SAVE TRANSACTION ") + name
                                           : QStringLiteral("SAVEPOINT ") + name;
}

QString SqlDialect::releaseSavepoint(const QString& name) const
{
    // Callers must skip running the empty string that SQL Server gets.
    return m_backend == Backend::SqlServer ? QString() : QStringLiteral("RELEASE SAVEPOINT ") + name;
}

QString SqlDialect::rollbackToSavepoint(const QString& name) const
{
    return m_backend == Backend::SqlServer ? QStringLiteral("ROLLBACK TRANSACTION ") + name
                                           : QStringLiteral("ROLLBACK TO SAVEPOINT ") + name;
}

namespace {

// Exact, case-sensitive match against each listed code.
bool codeIn(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

} // namespace

bool SqlDialect::isUniqueViolation(const QSqlError& error) const
{
    const QString code = error.nativeErrorCode().trimmed();
    const QString text = error.databaseText() + u' ' + error.driverText();
    switch (m_backend) {
    case Backend::PostgreSQL:
        // 23505 is unique_violation; the text is not consulted on PostgreSQL.
        return code == QLatin1String("23505");
    case Backend::SQLite:
        // 2067 and 1555 are the extended codes; older drivers report 19 with the text.
        return codeIn(code, {"2067", "1555"}) ||
               text.contains(QLatin1String("UNIQUE constraint failed")) ||
               text.contains(QLatin1String("PRIMARY KEY must be unique")) ||
               text.contains(QLatin1String("is not unique"));
    case Backend::MariaDB:
        // MariaDB is judged by the code alone.
        return codeIn(code, {"1062", "1586"});
    case Backend::SqlServer:
        // Native numbers, or the ODBC state of an integrity violation with the number in it.
        return codeIn(code, {"2627", "2601"}) || text.contains(QLatin1String("2627")) ||
               text.contains(QLatin1String("2601")) ||
               (code == QLatin1String("23000") &&
                (text.contains(QLatin1String("UNIQUE KEY")) ||
                 text.contains(QLatin1String("PRIMARY KEY")) ||
                 text.contains(QLatin1String("duplicate key"))));
    case Backend::None:
        break;
    }
    return false;
}

bool SqlDialect::isConnectionLost(const QSqlError& error) const
{
    // The SQLite driver files every failed step (a key clash too) as a connection error; a
    // database file has no connection to lose.
    if (error.type() == QSqlError::ConnectionError && m_backend != Backend::SQLite)
        return true;
    const QString code = error.nativeErrorCode().trimmed();
    const QString text = error.databaseText() + u' ' + error.driverText();
    // SQLite and None fall through to false even for a ConnectionError, so a file error is never
    // treated as a lost connection.
    switch (m_backend) {
    case Backend::PostgreSQL:
        // Class 08 (connection), 57P01..57P03 (server shutting down or terminated).
        return code.startsWith(QLatin1String("08")) || codeIn(code, {"57P01", "57P02", "57P03"}) ||
               text.contains(QLatin1String("server closed the connection")) ||
               text.contains(QLatin1String("terminating connection")) ||
               text.contains(QLatin1String("no connection to the server"));
    case Backend::MariaDB:
        // Client errors "server has gone away", "lost connection", and the killed session.
        return codeIn(code, {"2002", "2003", "2006", "2013", "2055", "1927", "1053", "4031"});
    case Backend::SqlServer:
        // ODBC states of class 08 (communication link failure and friends).
        return code.startsWith(QLatin1String("08")) ||
               text.contains(QLatin1String("Communication link failure"));
    case Backend::SQLite:
    case Backend::None:
        break;
    }
    return false;
}

namespace {

// SQLite's primary result code of an error (extended codes keep it in the low byte).
int sqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().trimmed().toInt(&ok);
    // Keeps the primary code from the low byte: 2067 & 0xff = 19 (constraint). A code that is not
    // a number gives -1, which matches no case in isBusy or explain.
    return ok ? code & 0xff : -1;
}

// Joins both texts: driver "Unable to fetch row" with database "disk I/O error" gives "Unable to
// fetch row: disk I/O error". When the database text already contains the driver text, only the
// database text is kept; when the database text is empty, only the driver text is returned.
QString serverText(const QSqlError& error)
{
    QString t = error.databaseText().trimmed();
    const QString d = error.driverText().trimmed();
    if (t.isEmpty())
        return d;
    if (!d.isEmpty() && !t.contains(d))
        t = d + QStringLiteral(": ") + t;
    return t;
}

// What libpq says when a TLS connection cannot be made, in English or in its Korean
// translation (it follows the user's locale), and what the user can do about it.
QString explainPostgresTls(const QString& text)
{
    // English fragments match in any case; the Korean ones are compared as written.
    const auto has = [&text](const char* fragment) {
        return text.contains(QLatin1String(fragment), Qt::CaseInsensitive);
    };
    const bool certificate = has("certificate") || text.contains(QStringLiteral("인증서"));
    // The first test that matches wins, so this order decides the sentence when a message holds
    // several fragments.
    if (has("does not match host name") ||
        (certificate && text.contains(QStringLiteral("호스트 이름")) &&
         text.contains(QStringLiteral("일치하지 않"))))
        return QStringLiteral("서버 인증서에 적힌 이름이 연결한 서버 이름과 다르므로 연결하지 "
                              "않았습니다 (sslmode=verify-full). 연결 문자열의 Data Source에 "
                              "인증서에 적힌 서버 이름을 그대로 적으십시오.");
    if (has("certificate verify failed"))
        return QStringLiteral("서버 인증서를 확인하지 못해 연결하지 않았습니다: 루트 "
                              "인증서(sslrootcert)가 서명한 인증서가 아닙니다. 루트 인증서 "
                              "파일이 맞는지, 다른 서버에 연결되지 않았는지 확인하십시오.");
    if (has("server does not support SSL") ||
        text.contains(QStringLiteral("서버가 SSL 기능을 지원하지 않는데")))
        return QStringLiteral("서버가 TLS(SSL) 연결을 받지 않습니다. 연결 문자열이 암호화된 "
                              "연결을 요구합니다(sslmode); 서버의 ssl 설정을 켜십시오.");
    if (has("root certificate file") || text.contains(QStringLiteral("루트 인증서 파일")))
        return QStringLiteral("루트 인증서 파일을 찾거나 읽지 못했습니다. 연결 문자열의 "
                              "sslrootcert에 서버 인증서를 서명한 루트 인증서 파일을 적으십시오.");
    if (has("requires a valid client certificate"))
        return QStringLiteral("서버가 클라이언트 인증서를 요구합니다. 연결 문자열의 sslcert와 "
                              "sslkey에 이 컴퓨터의 인증서와 개인 키 파일을 적으십시오.");
    if (has("pg_hba.conf") && has("no encryption"))
        return QStringLiteral("서버가 암호화하지 않은 연결을 받지 않습니다. 연결 문자열의 "
                              "sslmode를 verify-full로 하십시오.");
    // An empty result leaves explain with the server's text alone.
    return QString();
}

} // namespace

bool SqlDialect::isBusy(const QSqlError& error) const
{
    if (m_backend == Backend::SQLite) {
        const int code = sqliteCode(error);
        // 5 is busy and 6 is locked. Extended codes reduce to these, for example 261 & 0xff = 5.
        // The text test catches drivers that report no usable code.
        return code == 5 || code == 6 ||
               error.databaseText().contains(QLatin1String("database is locked"));
    }
    if (m_backend == Backend::PostgreSQL)
        return error.nativeErrorCode().trimmed() == QLatin1String("55P03");
    return false;
}

QString SqlDialect::explain(const QSqlError& error) const
{
    const QString text = serverText(error);
    QString why;
    // Busy is tested first, so a locked SQLite file gets the lock sentence even though its code is
    // not in the switch below.
    if (isBusy(error)) {
        why = QStringLiteral("다른 사용자나 프로그램이 데이터베이스를 잠그고 있어 기다렸지만 "
                             "풀리지 않았습니다. 잠시 후 다시 하십시오.");
    } else if (m_backend == Backend::SQLite) {
        switch (sqliteCode(error)) {
        case 8: // SQLITE_READONLY
            why = QStringLiteral("데이터베이스 파일에 쓸 수 없습니다 (읽기 전용).");
            break;
        case 10: // SQLITE_IOERR
            why = QStringLiteral("데이터베이스 파일을 읽거나 쓰지 못했습니다.");
            break;
        case 11: // SQLITE_CORRUPT
            why = QStringLiteral("데이터베이스 파일이 손상되었습니다.");
            break;
        case 13: // SQLITE_FULL
            why = QStringLiteral("디스크가 가득 찼습니다.");
            break;
        case 14: // SQLITE_CANTOPEN
            why = QStringLiteral("데이터베이스 파일이나 그 옆의 -wal, -shm 파일을 열 수 "
                                 "없습니다. 파일이 있는 폴더에 쓸 수 있는지 확인하십시오.");
            break;
        case 26: // SQLITE_NOTADB
            why = QStringLiteral("데이터베이스 파일이 아닙니다.");
            break;
        default:
            break;
        }
    } else if (m_backend == Backend::PostgreSQL) {
        // 53100 is disk_full. Only connection errors go to the TLS check, so a failed query never
        // gets a certificate sentence.
        if (error.nativeErrorCode().trimmed() == QLatin1String("53100"))
            why = QStringLiteral("서버의 디스크가 가득 찼습니다.");
        else if (error.type() == QSqlError::ConnectionError)
            why = explainPostgresTls(text);
    }
    if (why.isEmpty())
        return text;
    // For example, a full disk on SQLite becomes "디스크가 가득 찼습니다. (database or disk is full)". When
    // there is no server text, only the reason is returned.
    return text.isEmpty() ? why : why + QStringLiteral(" (") + text + u')';
}
