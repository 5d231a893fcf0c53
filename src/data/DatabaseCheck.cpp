#include "data/DatabaseCheck.h"

#include "data/ConnectionText.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace DatabaseCheck {

QStringList programTables()
{
    return {QStringLiteral("t_my_office"),  QStringLiteral("t_employee"),
            QStringLiteral("t_login_hist"), QStringLiteral("t_busi_code"),
            QStringLiteral("t_budg_code"),  QStringLiteral("t_acc_code"),
            QStringLiteral("t_company"),    QStringLiteral("t_budg_mst"),
            QStringLiteral("t_budg_dtl"),   QStringLiteral("t_acc_mst"),
            QStringLiteral("t_acc_dtl")};
}

namespace {

Result inspect(QSqlDatabase& db, const SqlDialect& dialect)
{
    if (!db.open())
        return {Verdict::Unreachable, dialect.explain(db.lastError())};
    QStringList present;
    QString error;
    // A file that is not a database at all holds none of the tables; any other failure to
    // list them says nothing about what the database holds.
    if (!Schema::listTables(db, &present, &error) &&
        !error.contains(QLatin1String("file is not a database")))
        return {Verdict::Unreadable, error};
    QStringList missing;
    for (const QString& table : programTables())
        if (!present.contains(table))
            missing << table;
    if (!missing.isEmpty())
        return {Verdict::Foreign,
                QStringLiteral("없는 테이블: ") + missing.join(QStringLiteral(", "))};
    return {Verdict::Usable, QString()};
}

} // namespace

Result check(const QString& connectionText)
{
    const ConnectionText ct = ConnectionText::parse(connectionText);
    const Backend backend = ct.backend();
    // Only the accounting database's providers; the payroll backend has no connection text.
    if (backend != Backend::SQLite && backend != Backend::PostgreSQL &&
        backend != Backend::SqlServer)
        return {Verdict::Unreachable, QStringLiteral("알 수 없는 연결 방식입니다.")};
    if (backend == Backend::SQLite) {
        const QFileInfo file(ct.sqliteFile());
        if (!file.exists())
            return {Verdict::Unreachable,
                    QStringLiteral("데이터베이스 파일이 없습니다: ") + ct.sqliteFile()};
        if (!file.isFile())
            return {Verdict::Foreign, QStringLiteral("파일이 아닙니다: ") + ct.sqliteFile()};
    }
    if (const QString problem = ct.tlsProblem(); !problem.isEmpty())
        return {Verdict::Unreachable, problem};

    const QString name =
        QStringLiteral("nurisem-check-") + QUuid::createUuid().toString(QUuid::Id128);
    Result result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqlDialect(backend).driver(), name);
        ct.configure(db);
        // Read-only, and no journal mode is set: the file stays exactly as it is.
        if (backend == Backend::SQLite)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        result = inspect(db, SqlDialect(backend));
        db.close();
    }
    if (backend == Backend::SQLite && result.verdict == Verdict::Unreadable) {
        // SQLite needs to make its -wal and -shm files beside the database.
        const QFileInfo folder(QFileInfo(ct.sqliteFile()).absolutePath());
        if (!folder.isWritable())
            result.error = QStringLiteral("데이터베이스 파일이 있는 폴더에 쓸 수 없습니다: ") +
                           folder.absoluteFilePath() + u'\n' + result.error;
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace DatabaseCheck
