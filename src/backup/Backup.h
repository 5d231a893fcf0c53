// Backups, restores and moves between backends of a whole database, through the schema
// description: every table it lists, whatever it lists when this is built.
//
// A backup file is a SQLite file holding the schema's tables, a table saying when, from where
// and by which version it was made (nurisem_backup) and each table's row count and digest
// (nurisem_backup_table). It is the same whatever backend it came from.
#pragma once

#include "data/ConnectionText.h"

#include <QList>
#include <QString>

#include <functional>

namespace Backup {

// What this build writes; a file of a greater format is refused.
inline constexpr int kFormatVersion = 1;

struct TableCheck
{
    QString table;
    qint64 rows = 0;
    QString digest;
    // After a restore or a move: what the target holds (-1 before it was read).
    qint64 targetRows = -1;
    QString targetDigest;
    bool equal() const { return rows == targetRows && digest == targetDigest; }
};

struct FileHeader
{
    int format = 0;
    QString madeAt;  // UTC, ISO 8601
    QString source;  // backend and where, never a password
    QString program; // the version of nurisem that made it
    QList<TableCheck> tables;
};

// what: the table being copied or checked; done of total steps.
using Progress = std::function<void(const QString& what, int done, int total)>;

// Where a connection points, for messages and the backup's header. Never the password.
QString describeConnection(const QString& connection);

// A consistent snapshot of the database in `file`, written under a hidden name beside it and
// renamed once whole and verified. The source keeps working meanwhile.
bool backup(const QString& connection, const QString& file, FileHeader* header, QString* error,
            const Progress& progress = {});

// Reads and checks a backup file: its structure (SQLite's quick check), its header and every
// row against the table's row count and digest. A file that is not a backup, or a damaged
// one, is refused with the reason. Depth::Written is for a file this program has just
// written: its header and every table's row count, read back.
enum class Depth
{
    Written,
    Digests
};
bool checkFile(const QString& file, FileHeader* header, QString* error,
               const Progress& progress = {}, Depth depth = Depth::Digests);

enum class TargetState
{
    NoTables, // an empty database: the tables are created
    Empty,    // the program's tables, without a row
    HasRows,  // refused unless replaced
};
// What the target holds; false with the reason when it cannot be used at all (unreachable,
// another program's tables).
bool inspectTarget(const QString& connection, TargetState* state, qint64* rows, QString* error);

// Restores the backup into the target in one transaction: the file is checked before anything
// is written, the restored tables after, and a failure leaves the target as it was. A target
// with rows is refused unless `replace`, which empties it in the same transaction.
bool restore(const QString& file, const QString& connection, bool replace,
             QList<TableCheck>* tables, QString* error, const Progress& progress = {});

// Copies one database into another, empty one, in one transaction on the target, and compares
// every table's rows and digest afterwards.
bool migrate(const QString& from, const QString& to, QList<TableCheck>* tables, QString* error,
             const Progress& progress = {});

} // namespace Backup
