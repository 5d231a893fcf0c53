// nurisem-admin audit: the audit trail of an organisation over a period, as CSV text on
// standard output or in a file.
//   audit CONNECTION --org KEY --from yyyy-MM-dd --to yyyy-MM-dd [--out FILE]
#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The options as the command line gives them.
struct AuditOptions
{
    QString org;
    QString from; // yyyy-MM-dd
    QString to;
    QString out; // empty: standard output
};

namespace AuditCommand {

// args: what follows "audit", read as `nurisem-admin audit ARGS` reads them (the one
// argument parser of every command). The exit code of AdminCommands.
int run(const QStringList& args, QTextStream& out, QTextStream& err);
QString usage();

} // namespace AuditCommand
