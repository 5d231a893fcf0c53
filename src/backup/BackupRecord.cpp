/*
 * Reads and writes the signed-in organisation's last backup time and file in t_my_office. Both
 * statements are narrowed by the login's organisation clause, and the time is stored as text in
 * one fixed format that reading must parse back.
 */
#include "backup/BackupRecord.h"

#include "data/TFDM.h"
#include "data/UnitOfWork.h"

#include <QSqlQuery>

namespace {

// Used both to write the time and to parse it back; a stored text in any other format parses to an
// invalid QDateTime, which reads as no backup.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

namespace BackupRecordSql {

SqlStatement last(const LoginScope& scope)
{
    return scope.statement(
        QStringLiteral("select backup_time, backup_file from t_my_office where 1=1") +
        scope.organisationClause());
}

SqlStatement record(const LoginScope& scope, const QString& file, const QDateTime& when)
{
    SqlStatement st = scope.statement(
        QStringLiteral("update t_my_office set backup_time = :when, backup_file = :file "
                       "where 1=1") +
        scope.organisationClause());
    return st.bind(QStringLiteral(":when"), when.toString(kTimeFormat))
        .bind(QStringLiteral(":file"), file);
}

} // namespace BackupRecordSql

LastBackup LastBackupOf(TFDM& dm)
{
    bool ok = false;
    QSqlQuery q = dm.runQuery(BackupRecordSql::last(LoginScope::of(dm.login())), &ok);
    // A failed query and a missing office row both give an empty LastBackup, whose invalid time
    // means none was made.
    if (!ok || !q.next())
        return {};
    return {QDateTime::fromString(q.value(0).toString(), kTimeFormat), q.value(1).toString()};
}

bool RecordBackup(TFDM& dm, const QString& file, const QDateTime& when, QString* error)
{
    UnitOfWork work(dm);
    // Counts only once committed; if opening, executing or committing fails, the unit of work's
    // last error is what the caller gets.
    if (work.isOpen() &&
        work.exec(BackupRecordSql::record(LoginScope::of(dm.login()), file, when)) && work.commit())
        return true;
    if (error)
        *error = work.lastError();
    return false;
}
