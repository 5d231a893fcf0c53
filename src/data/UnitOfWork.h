// Writes that belong together: one transaction on the write connection, rolled back unless
// committed. While it is open the data module's own writes join it and its reads run on the
// write connection, so they see the rows written so far.
//
//   UnitOfWork work(*dm);
//   if (!work.exec(header) || !work.exec(line) || !work.commit())
//       ShowInfo(work.lastError());
//
// Every statement runs under a savepoint: a refused statement (a key clash, say) leaves the
// transaction usable, so the caller may try again with another number.
#pragma once

#include "data/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

class TFDM;

class UnitOfWork
{
public:
    enum class Target
    {
        Main,   // the accounting database
        Payroll // the payroll database
    };

    explicit UnitOfWork(TFDM& dm, Target target = Target::Main);
    ~UnitOfWork(); // rolls back unless committed
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // False when the transaction could not be begun (lastError() says why).
    bool isOpen() const { return m_state == State::Open; }
    // Joined an outer unit of work: commit() leaves the decision to the outer one.
    bool isNested() const { return m_outer != nullptr; }

    bool exec(const SqlStatement& st, int* rowsAffected = nullptr);
    bool exec(const QString& sql, const QVariantList& binds = {}, int* rowsAffected = nullptr)
    {
        return exec(SqlStatement(sql, binds), rowsAffected);
    }
    // A read on the write connection (sees this unit's own rows). All rows are fetched.
    QSqlQuery query(const SqlStatement& st, bool* ok = nullptr);
    // First column of the first row, empty when there is none.
    QString lookup(const SqlStatement& st, bool* ok = nullptr);

    bool commit();
    void rollback();

    QString lastError() const { return m_lastError; }
    // The last failed statement was refused by a unique key.
    bool lastWasKeyClash() const { return m_keyClash; }
    // The connection was lost: nothing of this unit was stored.
    bool connectionLost() const { return m_lost; }

private:
    friend class TFDM;
    // A read inside the unit failed: on some servers the transaction is lost with it.
    void spoil(const QString& text);
    enum class State
    {
        Failed,
        Open,
        Done
    };
    bool fail(const QString& text);
    bool run(const QString& sql); // a statement without values (savepoints)
    bool execStatement(const SqlStatement& st, int* rowsAffected);
    // For the audit trail: reads and writes on this unit's connection, inside a savepoint.
    bool readRows(const SqlStatement& st, QList<QVariantMap>* rows, QString* error);
    bool writeRow(const SqlStatement& st, QString* error);
    // Gives up the statement's savepoint (nothing of it stays) and fails with `text`.
    bool undoAudit(const QString& savepoint, const QString& text);

    TFDM& m_dm;
    Target m_target;
    QSqlDatabase m_db;
    UnitOfWork* m_outer = nullptr;
    State m_state = State::Failed;
    int m_savepoints = 0;
    QString m_lastError;
    bool m_keyClash = false;
    bool m_lost = false;
    bool m_innerRolledBack = false;
    bool m_begun = false;     // the transaction was begun and not yet ended
    QSqlError m_runError;     // of the last failed savepoint statement
};
