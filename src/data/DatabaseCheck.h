// Whether a connection text leads to a database of this program, found out before the data
// module opens it: the data module sets a SQLite file to WAL, which would turn any file it
// is pointed at into a database.
#pragma once

#include <QString>
#include <QStringList>

namespace DatabaseCheck {

enum class Verdict
{
    Usable,      // reachable and holds the program's tables
    Unreachable, // no connection (server, credentials, missing file, unknown provider)
    Foreign,     // reachable, but not a database of this program
    Unreadable   // reachable, but its tables could not be read (a busy or unreadable file)
};

struct Result
{
    Verdict verdict = Verdict::Unreachable;
    QString error; // the server's text, or which tables are missing, or why none was read
};

// Opens the database on a connection of its own and closes it again. Writes nothing: a
// SQLite file is opened read-only and must exist already.
Result check(const QString& connectionText);

// The tables the program reads from its first screen on.
QStringList programTables();

} // namespace DatabaseCheck
