// nurisem-admin audit: the audit trail of an organisation over a period, as CSV text on
// standard output or in a file.
//   audit CONNECTION --org KEY --from yyyy-MM-dd --to yyyy-MM-dd [--out FILE]
#pragma once

#include <QStringList>

class QTextStream;

namespace AuditCommand {

// args: what follows "audit". The exit code of AdminCommands (0 done, 1 failed, 2 bad
// usage, 3 no such organisation).
int run(const QStringList& args, QTextStream& out, QTextStream& err);
QString usage();

} // namespace AuditCommand
