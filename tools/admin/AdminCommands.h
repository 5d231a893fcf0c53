// The commands of nurisem-admin. The program itself never creates tables, so an
// installation starts here: schema, first organisation, demo data, settings file.
// Kept apart from main() so that tests drive the commands without a process.
#pragma once

#include "data/Setup.h"

#include "AuditCommand.h"
#include "GenerateCommand.h"
#include "ReportCommand.h"

#include <QString>
#include <QStringList>

class QTextStream;

class AdminCommands
{
public:
    enum ExitCode
    {
        Ok = 0,
        Failed = 1,
        BadUsage = 2,
        // The organisation, business or key a report names does not exist.
        NotFound = 3
    };

    // Results go to out, every complaint to err.
    AdminCommands(QTextStream& out, QTextStream& err);

    // args: the command line without the program name.
    int run(const QStringList& args);

    int initDb(const QString& connection);
    int upgradeDb(const QString& connection);
    int addOrg(const QString& connection, Setup::Organisation org);
    int demo(const QString& path, bool force);
    // An empty dir means SettingsDir(), where the program looks.
    int writeSettings(const QString& connection, const QString& dir);
    int generate(const QString& connection, const GenerateOptions& options);
    int report(const QString& connection, const ReportOptions& options);
    int audit(const QString& connection, const AuditOptions& options);

    static QString usage();
    // The report names with what each holds, for the help.
    static QString reportUsage();

private:
    int badUsage(const QString& message);
    int failed(const QString& message);
    int notFound(const QString& message);
    // Checks the text names a backend we know; complains on err otherwise.
    bool checkConnection(const QString& connection);

    QTextStream& m_out;
    QTextStream& m_err;
};
