// Runs one nurisem-admin command line in process and keeps what it printed.
#pragma once

#include "AdminCommands.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct AdminRun
{
    int code = -1;
    QString out;
    QString err;

    static AdminRun of(const QStringList& args)
    {
        AdminRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        AdminCommands commands(out, err);
        r.code = commands.run(args);
        out.flush();
        err.flush();
        return r;
    }
};
