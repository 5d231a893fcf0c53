// Which screen each menu item opens, and how.
#include "app/MainWindow.h"

#include <QAction>

void TFAcc_main::connectScreens()
{
    // Items whose screens are not built yet stay visible but cannot be chosen.
    static const char* const pending[] = {
        "N1_1", "N1_2", "N2_1", "N2_2", "N2_3", "N2_4", "N3_1", "N3_2", "N3_3",
        "N5_1", "N6_1", "N7_1", "N7_2_1", "N7_2_2", "N7_2_3", "N7_3", "N7_5",
        "N8_2", "N8_3", "N8_5"};
    for (const char* name : pending)
        if (QAction* a = action(QString::fromLatin1(name)))
            a->setEnabled(false);
}
