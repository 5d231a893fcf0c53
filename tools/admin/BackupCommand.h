// nurisem-admin backup, restore and migrate:
//   backup CONNECTION --out FILE
//   restore FILE CONNECTION [--replace]
//   migrate FROM TO
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class QTextStream;

namespace BackupCommand {

bool handles(const QString& command);
// What the shared argument parser is to accept for the command.
QStringList valueOptions(const QString& command);
QStringList flagOptions(const QString& command);
int positionalCount(const QString& command);

// positional: the parsed arguments (a connection given as "-" past the first is read here
// from the next line of standard input). The exit codes of AdminCommands.
int run(const QString& command, QStringList positional, const QHash<QString, QString>& values,
        const QSet<QString>& flags, QTextStream& out, QTextStream& err);

QString usage();

} // namespace BackupCommand
