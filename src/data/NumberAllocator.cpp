/*
 * Hands out numbers shaped as a prefix plus digits for a table column, under a set of column
 * conditions. NumberSpec formats, bounds and parses that shape. propose() reads the greatest
 * stored number through greatest() and adds one. allocate() tries a write with a number; when the
 * write fails on a unique-key clash that taken() confirms is this number, it re-reads the greatest
 * and tries the next. Reads and error texts go through the unit of work when there is one, else
 * the data module, else the plain connection, where insert() wraps each try in a savepoint.
 */
#include "data/NumberAllocator.h"

#include "data/SqlLike.h"
#include "data/TFDM.h"
#include "data/UnitOfWork.h"

#include <QSqlQuery>

QString NumberSpec::format(qint64 n) const
{
    const QString digits = QString::number(n);
    // Prefix "A", width 3 and n 7 give "A007", or "A7" when not padded; a number with more digits
    // than width is not cut.
    return prefix + (padded ? digits.rightJustified(width, u'0') : digits);
}

qint64 NumberSpec::last() const
{
    qint64 n = 0;
    // Width 3 gives 999; at most 18 nines are used, which still fit a qint64, and width 0 gives 0.
    for (int i = 0; i < width && i < 18; ++i)
        n = n * 10 + 9;
    return n;
}

std::optional<qint64> NumberSpec::parse(const QString& text) const
{
    if (!text.startsWith(prefix))
        return std::nullopt;
    const QString digits = text.mid(prefix.size());
    // With width 3, "A07" is refused when padded (two digits, not three) and read as 7 when not;
    // "A1000" is refused either way.
    if (digits.isEmpty() || digits.size() > width || (padded && digits.size() != width))
        return std::nullopt;
    // Only ASCII digits are accepted; a sign or blank among the digits refuses the text.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return digits.toLongLong();
}

QString NumberAllocator::exhaustedMessage(const NumberSpec& numbering)
{
    const QString what = numbering.label.isEmpty() ? QStringLiteral("번호") : numbering.label;
    // The last number is shown in the spec's own format, for example "99" for width 2.
    return QStringLiteral("%1를 더 만들 수 없습니다. %2까지 모두 사용되었습니다.")
        .arg(what, numbering.format(numbering.last()));
}

NumberAllocator::NumberAllocator(TFDM& dm, UnitOfWork* work)
    : m_dm(&dm), m_work(work), m_dialect(dm.dialect())
{
}

QSqlQuery NumberAllocator::read(const SqlStatement& st, bool* ok)
{
    // The unit of work comes first, so numbers written earlier in it are seen; the plain
    // connection is used only when neither is set.
    if (m_work)
        return m_work->query(st, ok);
    if (m_dm)
        return m_dm->runQuery(st, ok);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    *ok = q.prepare(st.sql);
    if (*ok) {
        TFDM::bindValues(q, st);
        *ok = q.exec();
    }
    // Cleared on success, so readError() and lastWriteClashed() describe only the latest
    // statement.
    m_plainError = *ok ? QSqlError() : q.lastError();
    return q;
}

QString NumberAllocator::readError() const
{
    if (m_work)
        return m_work->lastError();
    if (m_dm)
        return m_dm->lastError();
    return m_dialect.explain(m_plainError);
}

std::optional<qint64> NumberAllocator::greatest(const NumberSpec& numbering)
{
    const SqlDialect& d = m_dialect;
    // Longest first, then greatest text: "100" comes before "99". Only numbers of this
    // numbering's shape count, so a hand-typed code of another shape cannot stop the sequence.
    QString sql = QStringLiteral("select ") + d.top(20) + numbering.column + QStringLiteral(" from ") +
                  numbering.table + QStringLiteral(" where ") + numbering.column + QStringLiteral(" like ?");
    // The prefix is escaped with '!' for LIKE, and % matches whatever follows it.
    SqlStatement st(QString(), {LikeEscape(numbering.prefix) + u'%'});
    sql += QStringLiteral(" escape '!'");
    for (const auto& [column, value] : numbering.scope) {
        sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
        st.binds << value;
    }
    // Texts longer than prefix plus width cannot have this shape; leaving them out keeps them from
    // sorting first by length.
    sql += QStringLiteral(" and ") + d.length(numbering.column) + QStringLiteral(" <= ?");
    st.binds << int(numbering.prefix.size() + numbering.width);
    sql += QStringLiteral(" order by ") + d.length(numbering.column) + QStringLiteral(" desc, ") +
           numbering.column + QStringLiteral(" desc") + d.limit(20);
    st.sql = sql;

    bool ok = false;
    QSqlQuery q = read(st, &ok);
    if (!ok) {
        m_error = readError();
        return std::nullopt;
    }
    // When no row parses, first − 1 comes back, so the proposal starts at first.
    qint64 best = numbering.first - 1;
    while (q.next()) {
        // Rows of another shape, such as a shorter unpadded code under a padded spec, are skipped.
        if (const auto n = numbering.parse(q.value(0).toString().trimmed())) {
            best = std::max(best, *n);
            break; // ordered: the first of the right shape is the greatest
        }
    }
    return best;
}

std::optional<QString> NumberAllocator::propose(const NumberSpec& numbering)
{
    m_error.clear();
    const auto max = greatest(numbering);
    if (!max)
        return std::nullopt;
    // first also bounds from below: with first 10 and 3 stored, 10 is proposed; with 42 stored, 43
    // is.
    const qint64 next = std::max(*max + 1, numbering.first);
    if (next > numbering.last()) {
        m_error = exhaustedMessage(numbering);
        return std::nullopt;
    }
    return numbering.format(next);
}

std::optional<bool> NumberAllocator::taken(const NumberSpec& numbering, const QString& number)
{
    QString sql = QStringLiteral("select count(*) from ") + numbering.table + QStringLiteral(" where ") +
                  numbering.column + QStringLiteral(" = ?");
    SqlStatement st(QString(), {number});
    for (const auto& [column, value] : numbering.scope) {
        sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
        st.binds << value;
    }
    st.sql = sql;
    bool ok = false;
    QSqlQuery q = read(st, &ok);
    if (!ok) {
        m_error = readError();
        return std::nullopt;
    }
    // No row counts as not taken.
    return q.next() && q.value(0).toLongLong() > 0;
}

bool NumberAllocator::lastWriteClashed() const
{
    if (m_work)
        return m_work->lastWasKeyClash();
    if (m_dm)
        return m_dm->lastErrorWasKeyClash();
    return m_dialect.isUniqueViolation(m_plainError);
}

QString NumberAllocator::lastWriteError() const
{
    if (m_work)
        return m_work->lastError();
    if (m_dm)
        return m_dm->lastError();
    return m_dialect.explain(m_plainError);
}

bool NumberAllocator::execPlain(const SqlStatement& st)
{
    QSqlQuery q(m_db);
    // A savepoint statement the dialect gives as empty is skipped and counts as done.
    const auto run = [&q](const QString& sql) { return sql.isEmpty() || q.exec(sql); };
    // A refused row must not take the caller's transaction with it (PostgreSQL would refuse
    // every later statement of it).
    static const QString savepoint = QStringLiteral("nurisem_number");
    if (!run(m_dialect.savepoint(savepoint))) {
        m_plainError = q.lastError();
        return false;
    }
    bool ok = q.prepare(st.sql);
    if (ok) {
        TFDM::bindValues(q, st);
        ok = q.exec();
    }
    // The release runs only after the insert succeeded, and a failed release is handled like a
    // failed insert.
    if (ok && run(m_dialect.releaseSavepoint(savepoint))) {
        m_plainError = QSqlError();
        return true;
    }
    // The error is kept before the rollback, which runs on its own query so its outcome does not
    // replace it.
    m_plainError = q.lastError();
    QSqlQuery undo(m_db);
    undo.exec(m_dialect.rollbackToSavepoint(savepoint));
    return false;
}

NumberAllocator::Result
NumberAllocator::insert(const NumberSpec& numbering,
                        const std::function<SqlStatement(const QString&)>& statementFor,
                        const QString& first)
{
    return allocate(
        numbering, [&](const QString& number) { return execPlain(statementFor(number)); }, first);
}

NumberAllocator::Result NumberAllocator::allocate(const NumberSpec& numbering,
                                                  const std::function<bool(const QString&)>& write,
                                                  const QString& first)
{
    Result result;
    QString candidate = first;
    // A given first number is used only when it has this shape; otherwise the proposal is used.
    if (candidate.isEmpty() || !numbering.parse(candidate)) {
        const auto proposed = propose(numbering);
        if (!proposed) {
            result.error = m_error;
            return result;
        }
        candidate = *proposed;
    }
    for (;;) {
        if (write(candidate)) {
            result.ok = true;
            result.number = candidate;
            return result;
        }
        // Read before taken() and greatest(), whose reads replace the last error.
        const QString why = lastWriteError();
        // Only a clash on this very number is ours to move past; any other refusal
        // (another key, a lost connection, a closed month) goes back to the caller.
        if (!lastWriteClashed()) {
            result.error = why;
            return result;
        }
        const auto isTaken = taken(numbering, candidate);
        // A clash while the number is not stored means another unique key refused the row, so the
        // write's error goes back; a failed check returns the read's error.
        if (!isTaken || !*isTaken) {
            result.error = isTaken ? why : m_error;
            return result;
        }
        const auto max = greatest(numbering);
        if (!max) {
            result.error = m_error;
            return result;
        }
        // The candidate is included so next passes it even if greatest() misses it among its 20
        // rows. candidate always parses, since it comes from parse() or from format() of a number
        // within last().
        const qint64 next = std::max(*max, *numbering.parse(candidate)) + 1;
        if (next > numbering.last()) {
            result.error = exhaustedMessage(numbering);
            return result;
        }
        candidate = numbering.format(next);
        // Tells the caller that the stored number differs from the one first tried.
        result.moved = true;
    }
}
