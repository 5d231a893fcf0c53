// The audit trail: every insert, update and delete of the audited tables is recorded in
// the unit of work that sends it (who, when, which row, the changed values before and
// after). UnitOfWork drives an AuditedWrite around each write statement; screens never
// write the trail themselves.
#pragma once

#include "data/ConnectionText.h"
#include "data/LoginContext.h"
#include "data/WriteShape.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace AuditTrail {

inline constexpr char16_t Inserted = u'I';
inline constexpr char16_t Updated = u'U';
inline constexpr char16_t Deleted = u'D';

// Documents, lines, calculation details, codes, partners, employees, organisation
// settings and month closings.
bool isAudited(const QString& table);
const QStringList& auditedTables();
// Password columns: never written to the trail, only that they changed.
bool isSecret(const QString& column);
QString secretMark();
// A write of an audited table in a form the trail cannot follow.
QString unreadableMessage(const QString& table);
// "입력", "수정", "삭제" for an action code.
QString actionName(const QString& code);

} // namespace AuditTrail

// One write statement on an audited table, inside a unit of work.
class AuditedWrite
{
public:
    using Row = QVariantMap; // column (lower case) → value
    using Rows = QList<Row>;
    // Runs a read on the unit's connection.
    using Reader = std::function<bool(const SqlStatement&, Rows*, QString* error)>;

    AuditedWrite(WriteShape shape, Reader read, Backend backend = Backend::SQLite);

    // The rows the statement is about to write, read before it is sent.
    bool readBefore(QString* error);
    // Empty when no document date the statement touches lies in a closed month; else the
    // message that refuses it. Called after readBefore.
    QString closedMonthRefusal(QString* error, bool administrator = false);
    // Empty when no budget document the statement touches belongs to a confirmed version
    // (or to none that is open); else the message that refuses it. Called after readBefore.
    QString budgetVersionRefusal(QString* error);
    // The rows as the statement left them.
    bool readAfter(QString* error);
    // The trail rows of the change (none when nothing changed).
    QList<SqlStatement> trail(const LoginContext& login, const QString& when) const;

    const QStringList& diffKey() const { return m_key; }

private:
    bool read(const SqlStatement& st, Rows* rows, QString* error) const;
    SqlStatement byKeys(const Rows& rows) const;
    QString keyOf(const Row& row) const;

    WriteShape m_shape;
    Reader m_read;
    Backend m_backend;
    QStringList m_key;     // how rows before and after are paired
    QStringList m_display; // the row key as the trail shows it
    QString m_insertCondition;
    Rows m_before;
    Rows m_after;
};
