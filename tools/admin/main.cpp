#include "AdminCommands.h"
#include "common/QtKorean.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// A report written as PDF lays out and paints text and draws charts (graphics items), which
// need an application with widgets; on the offscreen platform that needs no display. Every
// other command stays a console program.
bool writesPdf(int argc, char** argv)
{
    if (argc < 2 || QByteArray(argv[1]) != "report")
        return false;
    for (int i = 2; i < argc; ++i)
        if (QByteArray(argv[i]).toLower().endsWith(".pdf"))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> app;
    if (writesPdf(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Qt's own texts the tool passes on (a driver's or a file's error) read in Korean too.
    InstallQtKorean();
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
