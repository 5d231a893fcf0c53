/*
 * Groups writes into one transaction on the data module's write connection, and runs each
 * statement under its own numbered savepoint so that one refused statement can be undone while the
 * rest stay. A unit either begins the transaction and registers itself in the module's slot for
 * its target, or joins the unit already in that slot and shares its connection. A joined unit
 * never commits or rolls back the server transaction itself; it only marks the outer unit failed
 * or spoiled. On the main target, writes to audited tables are read before and after, checked
 * against closed months and budget versions, and recorded in the trail inside the same savepoint.
 */
#include "data/UnitOfWork.h"

#include "data/AuditTrail.h"
#include "data/BoundText.h"
#include "data/TFDM.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>
#include <optional>

UnitOfWork::UnitOfWork(TFDM& dm, Target target) : m_dm(dm), m_target(target)
{
    // A reference to the module's slot: assigning it at the end registers this unit, so the
    // module's own writes and reads go through it.
    UnitOfWork*& open = target == Target::Main ? dm.m_work : dm.m_payWork;
    if (open) {
        // Joins the unit of work already open; that one commits or rolls back.
        m_outer = open;
        m_db = open->m_db;
        // A joined unit takes the outer unit's state, so joining an outer unit that has already
        // failed gives a unit that fails from the start.
        m_state = open->m_state == State::Open ? State::Open : State::Failed;
        return;
    }
    // On refusal the state stays Failed and nothing is registered; the destructor's rollback then
    // sends nothing, because m_begun is still false.
    const QString refused = dm.writeRefusal();
    if (!refused.isEmpty()) {
        m_lastError = refused;
        return;
    }
    const QString name = target == Target::Main ? dm.m_writeName : dm.m_payWriteName;
    if (!dm.openConnection(m_db, name)) {
        m_lastError = dm.lastError();
        return;
    }
    if (target == Target::Main) {
        m_lastError = dm.replacedFileRefusal(m_db);
        if (!m_lastError.isEmpty())
            return;
    }
    QSqlError error;
    const SqlDialect& dialect = target == Target::Main ? dm.m_dialect : dm.m_payDialect;
    bool begun = dm.beginWrite(m_db, dialect, &error);
    // A session ended while idle is opened afresh: nothing was sent, nothing can double.
    if (!begun && dialect.isConnectionLost(error)) {
        m_db.close();
        // Only one retry. If the reopen itself fails the connection is closed, and the module's
        // open error stands in as a connection error.
        begun = dm.openConnection(m_db, name) && dm.beginWrite(m_db, dialect, &error);
        if (!begun && !m_db.isOpen())
            error = QSqlError(dm.lastError(), QString(), QSqlError::ConnectionError);
    }
    if (!begun) {
        m_lastError = dialect.explain(error);
        m_lost = true;
        dm.dropIfLost(m_db, target == Target::Main ? dm.m_dialect : dm.m_payDialect, error);
        return;
    }
    m_state = State::Open;
    m_begun = true;
    // Registered only once begin succeeded, so a unit that failed to open never holds the slot.
    open = this;
}

UnitOfWork::~UnitOfWork()
{
    if (m_outer) {
        // An inner unit given up spoils the outer one.
        if (m_state == State::Open)
            m_outer->m_innerRolledBack = true;
        return;
    }
    // Whatever happened, a unit not committed rolls back and leaves the module free.
    if (m_state != State::Done)
        rollback();
}

bool UnitOfWork::fail(const QString& text)
{
    m_lastError = text;
    return false;
}

bool UnitOfWork::run(const QString& sql)
{
    // An empty text counts as success, so a dialect that gives no savepoint text lets statements
    // run without one.
    if (sql.isEmpty())
        return true;
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    // Kept so that callers can ask the dialect whether the savepoint statement failed because the
    // session was lost.
    m_runError = q.lastError();
    m_lastError = TFDM::errorText(m_runError);
    return false;
}

void UnitOfWork::spoil(const QString& text)
{
    // Both this unit and the root are marked, so the root's commit fails and every joined unit's
    // next exec stops.
    UnitOfWork& root = m_outer ? *m_outer : *this;
    root.m_lastError = m_lastError = text;
    root.m_state = m_state = State::Failed;
}

bool UnitOfWork::exec(const SqlStatement& st, int* rowsAffected)
{
    const bool ok = execStatement(st, rowsAffected);
    // The module tells the same as the unit, whichever of the two a caller asks.
    m_dm.m_lastError = ok ? QString() : m_lastError;
    m_dm.m_lastKeyClash = !ok && m_keyClash;
    return ok;
}

bool UnitOfWork::execStatement(const SqlStatement& st, int* rowsAffected)
{
    m_keyClash = false;
    // Checked on every statement: a failure in the outer unit or in a sibling joined unit stops
    // this one too.
    if (m_outer && m_outer->m_state != State::Open)
        m_state = State::Failed;
    if (m_state != State::Open)
        return fail(m_lastError.isEmpty() ? QStringLiteral("저장 작업이 열려 있지 않습니다.")
                                          : m_lastError);
    const QString refused = m_dm.writeRefusal();
    if (!refused.isEmpty())
        return fail(refused);
    // Refused before its savepoint: the unit stays usable.
    if (boundtext::holdsNul(st))
        return fail(boundtext::nulMessage());
    const SqlDialect& dialect = m_target == Target::Main ? m_dm.m_dialect : m_dm.m_payDialect;
    UnitOfWork& root = m_outer ? *m_outer : *this;
    if (!m_db.isOpen()) {
        spoil(QStringLiteral("서버와의 연결이 끊어졌습니다."));
        m_lost = true;
        return false;
    }
    // The counter lives on the root so that joined units never reuse a name: the outer's first
    // statement takes nurisem_sp1, and a joined unit's next takes nurisem_sp2.
    const QString savepoint = QStringLiteral("nurisem_sp%1").arg(++root.m_savepoints);
    if (!run(dialect.savepoint(savepoint))) {
        m_lost = dialect.isConnectionLost(m_runError);
        spoil(m_lastError);
        if (m_lost)
            m_dm.dropIfLost(m_db, dialect, m_runError);
        return false;
    }
    // Writes of the audited tables are checked against closed months and recorded in the
    // trail under the statement's own savepoint: a refused or failed write leaves neither.
    std::optional<AuditedWrite> audit;
    if (m_target == Target::Main) {
        WriteShape shape = WriteShape::of(st);
        if (AuditTrail::isAudited(shape.table)) {
            // An audited write whose table and keys cannot be read from the statement is refused
            // rather than stored untracked.
            if (!shape.understood)
                return undoAudit(savepoint, AuditTrail::unreadableMessage(shape.table));
            audit.emplace(
                std::move(shape),
                [this](const SqlStatement& read, AuditedWrite::Rows* rows, QString* error) {
                    return readRows(read, rows, error);
                },
                m_dm.backend());
            QString error;
            if (!audit->readBefore(&error))
                return undoAudit(savepoint, error);
            // The error text is checked before the refusal, because a check that failed gives no
            // answer about the month.
            const QString closed = audit->closedMonthRefusal(&error, m_dm.login().isAdmin());
            if (!error.isEmpty())
                return undoAudit(savepoint, error);
            if (!closed.isEmpty())
                return undoAudit(savepoint, closed);
            const QString adopted = audit->budgetVersionRefusal(&error);
            if (!error.isEmpty())
                return undoAudit(savepoint, error);
            if (!adopted.isEmpty())
                return undoAudit(savepoint, adopted);
        }
    }
    QSqlQuery q(m_db);
    bool ok = q.prepare(st.sql);
    if (ok) {
        TFDM::bindValues(q, st);
        ok = q.exec();
    }
    if (ok) {
        // Read before finish(), which releases the result.
        const int rows = q.numRowsAffected();
        q.finish();
        if (audit) {
            QString error;
            if (!audit->readAfter(&error))
                return undoAudit(savepoint, error);
            // One timestamp for every trail row of this statement.
            const QString when =
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            for (const SqlStatement& row : audit->trail(m_dm.login(), when))
                if (!writeRow(row, &error))
                    return undoAudit(savepoint, QStringLiteral("변경 이력을 기록하지 못해 "
                                                               "저장하지 않았습니다: ") +
                                                    error);
        }
        if (rowsAffected)
            *rowsAffected = rows;
        // When the release fails, the rows and the trail stay in the transaction and the unit
        // stays Open, but false is returned with the server's text.
        return run(dialect.releaseSavepoint(savepoint)) || fail(m_lastError);
    }
    const QSqlError error = q.lastError();
    q.finish();
    m_lastError = dialect.explain(error);
    // Lets the caller try again with another number while the unit stays usable.
    m_keyClash = dialect.isUniqueViolation(error);
    // If the rollback to the savepoint succeeds, only this statement is undone and the unit stays
    // Open.
    if (dialect.isConnectionLost(error) || !run(dialect.rollbackToSavepoint(savepoint))) {
        // Nothing of this unit can be kept: the server has rolled it back or is gone.
        m_lost = dialect.isConnectionLost(error);
        // Set again because the failed rollback statement overwrote it with its own text.
        m_lastError = dialect.explain(error);
        m_state = State::Failed;
        root.m_state = State::Failed;
        if (m_lost)
            m_dm.dropIfLost(m_db, dialect, error);
    }
    return false;
}

bool UnitOfWork::readRows(const SqlStatement& st, QList<QVariantMap>* rows, QString* error)
{
    QSqlQuery q(m_db);
    // The rows are read once, in order.
    q.setForwardOnly(true);
    if (!q.prepare(st.sql)) {
        *error = TFDM::errorText(q.lastError());
        return false;
    }
    TFDM::bindValues(q, st);
    if (!q.exec()) {
        *error = TFDM::errorText(q.lastError());
        return false;
    }
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toLower(), r.value(i));
        rows->append(row);
    }
    return true;
}

bool UnitOfWork::writeRow(const SqlStatement& st, QString* error)
{
    QSqlQuery q(m_db);
    if (q.prepare(st.sql)) {
        TFDM::bindValues(q, st);
        if (q.exec())
            return true;
    }
    *error = TFDM::errorText(q.lastError());
    return false;
}

bool UnitOfWork::undoAudit(const QString& savepoint, const QString& text)
{
    // The main dialect is used because only the main-target audit path calls this.
    const SqlDialect& dialect = m_dm.m_dialect;
    UnitOfWork& root = m_outer ? *m_outer : *this;
    if (!run(dialect.rollbackToSavepoint(savepoint))) {
        m_lost = dialect.isConnectionLost(m_runError);
        m_state = State::Failed;
        root.m_state = State::Failed;
        if (m_lost)
            m_dm.dropIfLost(m_db, dialect, m_runError);
    }
    return fail(text);
}

QSqlQuery UnitOfWork::query(const SqlStatement& st, bool* ok)
{
    QSqlQuery q(m_db);
    bool done = false;
    // On a unit that is not Open, the query comes back unexecuted with ok false, and lastError()
    // is left as it was.
    if (m_state == State::Open) {
        const SqlDialect& dialect =
            m_target == Target::Main ? m_dm.m_dialect : m_dm.m_payDialect;
        done = m_dm.readOn(m_db, dialect, q, st);
        if (!done)
            m_lastError = m_dm.lastError();
    }
    if (ok)
        *ok = done;
    return q;
}

QString UnitOfWork::lookup(const SqlStatement& st, bool* ok)
{
    bool done = false;
    QSqlQuery q = query(st, &done);
    if (ok)
        *ok = done;
    // A failed read and a read with no rows both give the empty text; only ok tells them apart.
    return done && q.next() ? q.value(0).toString() : QString();
}

bool UnitOfWork::commit()
{
    if (m_outer) {
        // Its part is done; the outer unit commits it with its own (or not at all).
        if (m_state != State::Open || m_outer->m_state != State::Open)
            return fail(m_lastError.isEmpty() ? QStringLiteral("저장하지 못했습니다.")
                                              : m_lastError);
        m_state = State::Done;
        return true;
    }
    if (m_state != State::Open)
        return fail(m_lastError.isEmpty() ? QStringLiteral("저장하지 못했습니다.") : m_lastError);
    UnitOfWork*& open = m_target == Target::Main ? m_dm.m_work : m_dm.m_payWork;
    // The slot is cleared and m_begun reset before ending the transaction, so a failed commit
    // still leaves the module free and the destructor sends no second rollback.
    open = nullptr;
    m_begun = false;
    // A file deleted or replaced meanwhile would take the committed rows with it.
    const QString gone = m_target == Target::Main ? m_dm.replacedFileRefusal(m_db) : QString();
    if (!gone.isEmpty())
        m_lastError = gone;
    // An inner unit given up makes the whole transaction roll back, even when every statement
    // succeeded.
    if (m_innerRolledBack || !gone.isEmpty()) {
        m_db.rollback();
        m_state = State::Failed;
        return fail(m_lastError.isEmpty() ? QStringLiteral("저장하지 못했습니다.") : m_lastError);
    }
    if (!m_db.commit()) {
        const SqlDialect& dialect = m_target == Target::Main ? m_dm.m_dialect : m_dm.m_payDialect;
        const QSqlError error = m_db.lastError();
        m_lastError = dialect.explain(error);
        m_db.rollback();
        m_state = State::Failed;
        // Tells the caller whether the failure was a lost session, so that nothing of the unit was
        // stored.
        m_lost = dialect.isConnectionLost(error);
        m_dm.dropIfLost(m_db, dialect, error);
        return false;
    }
    m_state = State::Done;
    return true;
}

void UnitOfWork::rollback()
{
    if (m_outer) {
        // An inner unit still Open when rolled back makes the outer unit's commit roll back.
        if (m_state == State::Open)
            m_outer->m_innerRolledBack = true;
        m_state = State::Failed;
        return;
    }
    UnitOfWork*& open = m_target == Target::Main ? m_dm.m_work : m_dm.m_payWork;
    // Cleared only if this unit holds the slot, since a unit that never began never registered.
    if (open == this)
        open = nullptr;
    // Sent only for a transaction actually begun on a connection still open.
    if (m_begun && m_db.isOpen())
        m_db.rollback();
    m_begun = false;
    m_state = State::Failed;
}
