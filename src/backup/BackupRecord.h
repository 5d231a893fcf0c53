// The organisation's last backup, kept with its settings (t_my_office) so that every
// workstation knows of it, whichever made it.
#pragma once

#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QDateTime>
#include <QString>

class TFDM;

namespace BackupRecordSql {

SqlStatement last(const LoginScope& scope);
SqlStatement record(const LoginScope& scope, const QString& file, const QDateTime& when);

} // namespace BackupRecordSql

struct LastBackup
{
    QDateTime when; // invalid when none was made
    QString file;
};
// The signed-in organisation's last backup.
LastBackup LastBackupOf(TFDM& dm);
// Records a backup in the organisation's settings (one unit of work, in the audit trail).
bool RecordBackup(TFDM& dm, const QString& file, const QDateTime& when, QString* error);
