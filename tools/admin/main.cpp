#include "AdminCommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--version") || args[0] == QLatin1String("-v"))) {
        out << "nurisem-admin " NURISEM_VERSION "\n";
        return 0;
    }
    QTextStream err(stderr);
    AdminCommands commands(out, err);
    return commands.run(args);
}
