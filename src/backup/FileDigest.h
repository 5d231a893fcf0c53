// The digests of a SQLite database's tables, read by several threads at once: each thread has
// a connection of its own and takes the next run of rowids of any table until none is left.
// A digest is a sum, so the runs add up to the table's whole digest.
#pragma once

#include "backup/TableCopy.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Backup {

struct DigestedTable
{
    const SchemaModel::Table* table = nullptr;
    QStringList present; // the columns the database has
    qint64 rows = 0;
    QString digest;
};

// Fills rows and digest of every entry, reading a file nobody writes meanwhile. `progress` is
// called on the calling thread with the runs done of all. False with the reason when the file
// or a table cannot be read.
bool digestFile(const QString& path, QList<DigestedTable>* tables, QString* error,
                const std::function<void(int done, int total)>& progress = {});

} // namespace Backup
