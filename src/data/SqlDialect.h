// The few fragments of SQL that differ between the backends, and how each backend's driver
// reports a key clash or a lost connection. One object per connection: the payroll
// connection speaks MariaDB's dialect whatever the main database is.
#pragma once

#include "data/ConnectionText.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlError;

class SqlDialect
{
public:
    explicit SqlDialect(Backend backend = Backend::SQLite) : m_backend(backend) {}
    Backend backend() const { return m_backend; }

    // a + b + c  (SQL Server)  /  concat(a, b, c)  (MariaDB)  /  a || b || c
    QString concat(const QStringList& parts) const;
    // substring(expr, start, length), 1-based
    QString substr(const QString& expr, int start, int length) const;
    // Character length of a text.
    QString length(const QString& expr) const;
    // Whole number with thousands separators and no decimals, as text, alike everywhere.
    QString formatN0(const QString& expr) const;
    // Any value as text.
    QString toText(const QString& expr) const;
    // Appended to an ascending ORDER BY term so NULL sorts first on every backend.
    QString nullsFirst() const;
    // "select" + top(n) + ... + limit(n): one of the two is empty.
    QString top(int n) const;
    QString limit(int n) const;
    // Qt driver name.
    QString driver() const;
    // Appended to a select inside a unit of work so that the rows read stay locked until it
    // ends (PostgreSQL). SQLite's write transaction already holds the whole file; SQL
    // Server would need a table hint, which this form cannot place.
    QString forUpdate() const;

    // Begins a write transaction. SQLite takes the write lock at once: a transaction that
    // read first could not take it later while another workstation writes (the busy wait
    // does not cover that upgrade), and the save would fail as "database is locked".
    bool beginWrite(QSqlDatabase& db, QSqlError* error) const;

    // Savepoints inside an open transaction (SQL Server has no release).
    QString savepoint(const QString& name) const;
    QString releaseSavepoint(const QString& name) const; // empty when there is none
    QString rollbackToSavepoint(const QString& name) const;

    // A unique or primary key refused the row.
    bool isUniqueViolation(const QSqlError& error) const;
    // The session is gone (server stopped, session ended, network): reconnect, not retry.
    bool isConnectionLost(const QSqlError& error) const;
    // Another connection holds the lock that was waited for (SQLite: the file is busy).
    bool isBusy(const QSqlError& error) const;
    // What the server or the file answered, with a Korean sentence first where the answer
    // is one a user can act on (a busy or unreadable file, a full disk).
    QString explain(const QSqlError& error) const;

private:
    Backend m_backend;
};
