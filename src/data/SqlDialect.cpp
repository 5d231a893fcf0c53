#include "data/SqlDialect.h"

QString SqlDialect::concat(const QStringList& parts) const
{
    return parts.join(m_backend == Backend::SqlServer ? QStringLiteral(" + ")
                                                      : QStringLiteral(" || "));
}

QString SqlDialect::substr(const QString& expr, int start, int length) const
{
    return QStringLiteral("substring(%1, %2, %3)").arg(expr).arg(start).arg(length);
}

QString SqlDialect::formatN0(const QString& expr) const
{
    switch (m_backend) {
    case Backend::SqlServer:
        return QStringLiteral("FORMAT(%1, 'N0')").arg(expr);
    case Backend::PostgreSQL:
        return QStringLiteral("trim(to_char(%1, 'FM999,999,999,999,999,990'))").arg(expr);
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
    default:
        return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    }
}

QString SqlDialect::nullsFirst() const
{
    return m_backend == Backend::PostgreSQL ? QStringLiteral(" NULLS FIRST") : QString();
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
    case Backend::None:
        break;
    }
    return QString();
}
