// The few fragments of SQL that differ between the backends.
#pragma once

#include "data/ConnectionText.h"

#include <QString>
#include <QStringList>

class SqlDialect
{
public:
    explicit SqlDialect(Backend backend = Backend::SQLite) : m_backend(backend) {}
    Backend backend() const { return m_backend; }

    // a + b + c  (SQL Server)  /  a || b || c
    QString concat(const QStringList& parts) const;
    // substring(expr, start, length), 1-based
    QString substr(const QString& expr, int start, int length) const;
    // Whole number with thousands separators, as text.
    QString formatN0(const QString& expr) const;
    // Any value as text.
    QString toText(const QString& expr) const;
    // Appended to an ascending ORDER BY term so NULL sorts first on every backend.
    QString nullsFirst() const;
    // Qt driver name.
    QString driver() const;

private:
    Backend m_backend;
};
