#include "common/DialogHooks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallDialogHooks();
    return 0;
}
