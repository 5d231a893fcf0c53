/*
 * Reads the per-backend DDL script built into the program's resources, splits it into statements,
 * and runs them against a database that does not yet hold the accounting tables. create uses
 * statements for the DDL and exists for the check it makes before writing anything.
 */
#include "data/Schema.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this file-level helper does it for
// statements.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace Schema {

QStringList statements(Backend backend)
{
    initSchemaResources();
    QString name;
    switch (backend) {
    case Backend::SQLite:
        name = QStringLiteral("sqlite");
        break;
    case Backend::PostgreSQL:
        name = QStringLiteral("postgresql");
        break;
    case Backend::SqlServer:
        name = QStringLiteral("sqlserver");
        break;
    case Backend::None:
        return {};
    }
    QFile f(QStringLiteral(":/schema/") + name + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    QString current;
    // A line whose trimmed text ends with ";" closes a statement, and that ";" is dropped; lines
    // starting with "--" are skipped. "CREATE TABLE a (\n x INT\n);" thus becomes one statement,
    // and trailing text with no ";" is discarded.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            result << current;
            current.clear();
        }
    }
    return result;
}

bool exists(const QSqlDatabase& db)
{
    const QStringList tables = db.tables();
    return tables.contains(QStringLiteral("t_my_office"), Qt::CaseInsensitive);
}

bool create(QSqlDatabase& db, Backend backend, QString* error)
{
    const QStringList list = statements(backend);
    if (list.isEmpty()) {
        if (error)
            *error = QStringLiteral("이 연결 방식의 스키마가 없습니다.");
        return false;
    }
    if (exists(db)) {
        if (error)
            *error = QStringLiteral("이미 테이블이 있는 데이터베이스입니다.");
        return false;
    }
    // SQL Server runs without a transaction; elsewhere, if transaction() fails, the statements run
    // one by one with nothing to roll back.
    const bool transactional = backend != Backend::SqlServer && db.transaction();
    QSqlQuery q(db);
    for (const QString& sql : list) {
        if (!q.exec(sql)) {
            if (error)
                *error = q.lastError().text() + QStringLiteral("\n") + sql.left(200);
            if (transactional)
                db.rollback();
            return false;
        }
    }
    if (transactional && !db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace Schema
