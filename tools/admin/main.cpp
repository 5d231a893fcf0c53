#include "AdminCommands.h"
#include "common/QtKorean.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

#if NURISEM_ADMIN_PDF_MODULE
#include <QApplication>
#else
#include <QByteArray>
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// The commands with an application made; the version asked alone needs none of them.
int runCommands()
{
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

} // namespace

#if NURISEM_ADMIN_PDF_MODULE

// A report written as PDF lays out and paints text and draws charts (graphics items), which
// need an application with widgets; on the offscreen platform that needs no display.
extern "C" Q_DECL_EXPORT int nurisem_admin_pdf_main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runCommands();
}

#else

namespace {

bool writesPdf(int argc, char** argv)
{
    if (argc < 2 || QByteArray(argv[1]) != "report")
        return false;
    for (int i = 2; i < argc; ++i)
        if (QByteArray(argv[i]).toLower().endsWith(".pdf"))
            return true;
    return false;
}

// The folder of this program's file, with its final slash.
QByteArray programDir()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return QByteArray();
    const QByteArray file(path, n);
    return file.left(file.lastIndexOf('/') + 1);
}

// The PDF report in the module that holds Qt's painting: beside the program (the build
// tree), else in its installed place.
int runPdfModule(int argc, char** argv)
{
    const QByteArray dir = programDir();
    QByteArray tried;
    for (const QByteArray& place :
         {dir + "nurisem-admin-pdf.so", dir + NURISEM_ADMIN_MODULE_DIR "/nurisem-admin-pdf.so"}) {
        void* module = dlopen(place.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            tried += QByteArray("\n  ") + dlerror();
            continue;
        }
        using Entry = int (*)(int, char**);
        if (auto entry = reinterpret_cast<Entry>(dlsym(module, "nurisem_admin_pdf_main")))
            return entry(argc, argv);
        tried += "\n  " + place + ": nurisem_admin_pdf_main 없음";
    }
    std::fprintf(stderr, "%s%s\n", "report: PDF를 쓰는 모듈을 열지 못했습니다:", tried.constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (writesPdf(argc, argv))
        return runPdfModule(argc, argv);
    QCoreApplication app(argc, argv);
    return runCommands();
}

#endif
