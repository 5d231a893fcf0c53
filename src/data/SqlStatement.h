// A statement with its values: builders return these, the data module binds and runs them.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

struct SqlStatement
{
    QString sql;
    QVariantList binds; // for "?" placeholders, in order
    QVariantMap named;  // for ":name" placeholders (used instead of binds when not empty)

    SqlStatement() = default;
    SqlStatement(QString text, QVariantList values = {})
        : sql(std::move(text)), binds(std::move(values))
    {
    }
    static SqlStatement withNames(QString text, QVariantMap values)
    {
        SqlStatement st(std::move(text));
        st.named = std::move(values);
        return st;
    }
    SqlStatement& bind(const QString& name, const QVariant& value)
    {
        named.insert(name, value);
        return *this;
    }
};
