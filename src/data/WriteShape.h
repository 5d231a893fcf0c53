// What a write statement touches, read from its own text: the table, the action, the
// condition of the rows an update or delete writes and the values an insert or update
// assigns. The audit trail and the month closing use it so that no builder has to repeat
// what its statement already says.
#pragma once

#include "data/SqlStatement.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

struct WriteShape
{
    enum class Action
    {
        None, // not a write (or not one of ours)
        Insert,
        Update,
        Delete
    };

    Action action = Action::None;
    QString table; // lower case; set whenever the text writes a table
    QString alias;
    // False when the text writes a table in a form not read here (insert ... select,
    // update ... from): a write that must be audited is then refused.
    bool understood = false;
    QString condition; // update/delete: the statement's own condition, empty = all rows
    QList<QPair<QString, QString>> assigned; // column (lower case) → expression text
    // The statement as named binds only: positional "?" become ":_p1", ":_p2", ...
    SqlStatement named;

    static WriteShape of(const SqlStatement& st);

    bool assigns(const QString& column) const;
    QString expression(const QString& column) const;
    // The value a column is given when that is a bind or a quoted literal.
    std::optional<QVariant> valueOf(const QString& column) const;
};
